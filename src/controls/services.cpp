#include "controls/services.h"

#include <sys/stat.h>

#include <fstream>

namespace orvane {

bool FileIsReadable(const std::string& path) {
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

namespace {
int ShownFilter(const FileDialogOptions& options) { return options.filter_index > 0 ? options.filter_index : 1; }
}  // namespace

FileDialogResult DesktopServices::ChooseOpenFile(const FileDialogOptions& options) {
    return {OpenFileDialog(options), ShownFilter(options)};
}

FileDialogResult DesktopServices::ChooseSaveFile(const FileDialogOptions& options) {
    return {SaveFileDialog(options), ShownFilter(options)};
}

}  // namespace orvane
