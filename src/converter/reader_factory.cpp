#include "converter/reader_factory.h"

#include <cctype>

#include "converter/avi_reader.h"
#include "converter/mpeg_reader.h"
#include "converter/quicktime_reader.h"

namespace vodrel {
namespace {

bool EndsWithNoCase(const std::string& path, const char* ending3) {
    const std::string tail = path.size() < 3 ? path : path.substr(path.size() - 3);
    if (tail.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        if (std::tolower(static_cast<unsigned char>(tail[i])) != ending3[i]) return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<FrameReader> CreateFrameReader(const std::string& path) {
    if (EndsWithNoCase(path, "avi")) return std::make_unique<AviReader>();
    if (EndsWithNoCase(path, "mpg")) return std::make_unique<MpegReader>();
    if (EndsWithNoCase(path, "mov")) return std::make_unique<QuickTimeReader>();
    return nullptr;
}

}  // namespace vodrel
