// orvane_assets <application folder> <resources folder>
// Writes the application folder: every registered asset family, then the text assets of the resources folder
// copied below it with their relative paths.  The Scripts folder holds the user's own scripts as well: its list
// and example scripts are copied only where missing, so a rebuild never replaces what the user saved there.
#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "asset_writer.h"

namespace fs = std::filesystem;
using orvane::assets::AssetWriter;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: orvane_assets <application folder> <resources folder>\n";
        return 2;
    }
    try {
        AssetWriter writer(argv[1]);
        auto families = orvane::assets::RegisteredAssetFamilies();
        std::sort(families.begin(), families.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
        for (const auto& family : families) family.function(writer);

        const fs::path resources = argv[2];
        if (fs::is_directory(resources)) {
            for (const auto& entry : fs::recursive_directory_iterator(resources)) {
                if (!entry.is_regular_file()) continue;
                const fs::path relative = fs::relative(entry.path(), resources);
                if (*relative.begin() == "Scripts" && fs::exists(fs::path(argv[1]) / relative)) continue;
                std::ifstream in(entry.path(), std::ios::binary);
                std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                writer.WriteBytes(relative.string(), bytes);
            }
        }
        std::cout << "orvane_assets: " << writer.FilesWritten() << " file(s) written to " << argv[1] << "\n";
    } catch (const std::exception& e) {
        std::cerr << "orvane_assets: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
