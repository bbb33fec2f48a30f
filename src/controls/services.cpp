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

void SaveFailureWatch::AppendLine(const std::string& line) {
    console_.AppendLine(line);
    static const std::string kError = "Error! ";
    const std::size_t at = line.find(kError);
    if (at != std::string::npos) failures_.push_back(line.substr(at + kError.size()));
}

void SaveFailureWatch::ShowFailures(DesktopServices& services, const std::string& caption,
                                    const std::string& fallback) const {
    std::string text;
    for (const std::string& failure : failures_) text += (text.empty() ? "" : "\n") + failure;
    services.MessageBox(text.empty() ? fallback : text, caption, MessageButtons::Ok, MessageIcon::Error);
}

bool SaveFromWindow(DesktopServices& services, ConsoleSink& console, const std::string& caption,
                    const std::function<bool(ConsoleSink& console)>& save) {
    SaveFailureWatch watch(console);
    const bool saved = save(watch);
    if (!saved) watch.ShowFailures(services, caption);
    return saved;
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
