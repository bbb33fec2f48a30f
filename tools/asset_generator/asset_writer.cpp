#include "asset_writer.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "model/orvane_dynamic_model.h"

namespace orvane::assets {

namespace fs = std::filesystem;

void AssetWriter::MakeFolder(const std::string& relative_path) {
    fs::create_directories(fs::path(root_) / relative_path);
}

void AssetWriter::WriteBytes(const std::string& relative_path, const std::vector<std::uint8_t>& bytes) {
    const fs::path path = fs::path(root_) / relative_path;
    fs::create_directories(path.parent_path());
    {
        std::ifstream old(path, std::ios::binary);
        if (old) {
            std::vector<std::uint8_t> existing((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
            if (existing == bytes) return;
        }
    }
    const fs::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + temp.string());
    }
    fs::rename(temp, path);
    ++written_;
}

void AssetWriter::WriteText(const std::string& relative_path, const std::string& text) {
    WriteBytes(relative_path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void AssetWriter::WriteBmp(const std::string& relative_path, const BmpImage& image, int bits_per_pixel) {
    std::vector<std::uint8_t> bytes = EncodeBmp(image, bits_per_pixel);
    if (bytes.empty()) throw std::runtime_error("cannot encode " + relative_path);
    WriteBytes(relative_path, bytes);
}

void AssetWriter::WriteModel(const std::string& relative_path, OrvaneDynamicModel& model, int format) {
    // The model writers save to a path; write beside the target and hand the bytes on, so that an unchanged
    // file is left alone.
    const fs::path scratch = fs::path(root_) / (relative_path + ".generating");
    fs::create_directories(scratch.parent_path());
    const bool saved = format == 3 ? model.SaveTrianglesToDreiFile(scratch.string(), nullptr)
                                   : model.SaveToFile(scratch.string(), format, nullptr);
    if (!saved) throw std::runtime_error("cannot write " + relative_path);
    std::string text;
    {
        std::ifstream in(scratch, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    fs::remove(scratch);
    if (format == 1) {
        // The writer names the file after the path it was saved under, the scratch file here; the shipped file
        // names its place in the application folder instead.
        const std::string written = "\r\nName = " + scratch.string() + "\r\n";
        const std::size_t at = text.find(written);
        if (at == std::string::npos) throw std::runtime_error(relative_path + ": the model writer wrote no name line");
        text.replace(at, written.size(), "\r\nName = " + fs::path(relative_path).generic_string() + "\r\n");
    }
    WriteBytes(relative_path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::vector<AssetFamily>& RegisteredAssetFamilies() {
    static std::vector<AssetFamily> families;
    return families;
}

AssetFamilyRegistration::AssetFamilyRegistration(const char* name, AssetFamilyFunction function) {
    RegisteredAssetFamilies().push_back({name, function});
}

}  // namespace orvane::assets
