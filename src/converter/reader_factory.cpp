#include "converter/reader_factory.h"

#include <cctype>

#include "converter/mpeg_reader.h"

namespace vodrel {
namespace {

// Stands in for a reader this build does not have yet: every Open fails with the reader's own open error,
// so the converter writes nothing for such a file.
class UnavailableReader final : public FrameReader {
  public:
    explicit UnavailableReader(int openError) : openError_(openError) {}
    int Open(int, const std::string& path) override { return path.empty() ? kReaderNoPath : openError_; }
    int ReadFrame(FrameBuffer*, int, int) override { return kReaderNotOpen; }
    int GetSize(int*) override { return kReaderNotOpen; }
    int GetFrameByteSize() override { return 0; }
    int GetVideoDescription(std::string*) override { return kReaderNotOpen; }
    int GetAudioDescription(std::string*) override { return kReaderNotOpen; }
    int GetDuration(double*) override { return kReaderNotOpen; }
    int GetBitsPerPixel() override { return 0; }
    int GetFrameRate(float*) override { return kReaderNotOpen; }

  private:
    int openError_;
};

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
    if (EndsWithNoCase(path, "avi")) return std::make_unique<UnavailableReader>(kReaderAviOpenFailed);
    if (EndsWithNoCase(path, "mpg")) return std::make_unique<MpegReader>();
    if (EndsWithNoCase(path, "mov")) return std::make_unique<UnavailableReader>(kReaderMovieOpenFailed);
    return nullptr;
}

}  // namespace vodrel
