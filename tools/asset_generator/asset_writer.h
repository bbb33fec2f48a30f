#pragma once
// The asset generator writes the application folder beside the programs: every image, model and prop the
// program reads, built deterministically from code, plus the text assets copied from resources/.
//
// Each family of assets lives in a file of its own that registers one function with ORVANE_ASSET_FAMILY; the
// generator runs every family in name order.  A family writes through AssetWriter, which creates folders as
// needed and leaves a file untouched when its content is already the same (so rebuilds stay quiet).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/bmp.h"

namespace orvane {
class OrvaneDynamicModel;
}

namespace orvane::assets {

class AssetWriter {
public:
    explicit AssetWriter(std::string root) : root_(std::move(root)) {}
    const std::string& Root() const { return root_; }

    // Writes `bytes` to `relative_path` below the root; throws std::runtime_error on failure.
    void WriteBytes(const std::string& relative_path, const std::vector<std::uint8_t>& bytes);
    void WriteText(const std::string& relative_path, const std::string& text);
    // Writes a BMP (24-bit, or 32-bit to keep the alpha channel).
    void WriteBmp(const std::string& relative_path, const BmpImage& image, int bits_per_pixel = 24);
    // Writes `model` through the program's own model writers as a native model file (format 1) or an EIN file
    // (format 2), or its triangles as a DRE file (format 3).  A native file's name line holds its path within
    // the application folder (forward slashes), nothing of the machine that built it.  Throws
    // std::runtime_error when the model writer refuses.
    void WriteModel(const std::string& relative_path, OrvaneDynamicModel& model, int format = 1);
    // Creates a folder below the root (and its parents).
    void MakeFolder(const std::string& relative_path);

    int FilesWritten() const { return written_; }

private:
    std::string root_;
    int written_ = 0;
};

using AssetFamilyFunction = void (*)(AssetWriter&);

// Registers a family at static initialisation; the generator is one executable, so every family file is linked.
struct AssetFamilyRegistration {
    AssetFamilyRegistration(const char* name, AssetFamilyFunction function);
};

struct AssetFamily {
    std::string name;
    AssetFamilyFunction function;
};
std::vector<AssetFamily>& RegisteredAssetFamilies();

}  // namespace orvane::assets

#define ORVANE_ASSET_FAMILY(name, function) \
    static const ::orvane::assets::AssetFamilyRegistration asset_family_registration_##name(#name, function)
