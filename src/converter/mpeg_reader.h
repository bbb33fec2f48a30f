#pragma once
// MpegReader: the frame reader for MPEG-1 video, as an elementary video stream or inside an MPEG-1 system
// stream. Any frame can be read in any order; frames come as 24-bit bottom-up BGR.

#include <memory>
#include <string>

#include "converter/frame_reader.h"
#include "converter/mpeg_decoder.h"

namespace vodrel {

class MpegReader final : public FrameReader {
  public:
    MpegReader() = default;
    ~MpegReader() override;

    // Opens `path`: 0; kReaderNoPath; kReaderOutOfMemory; the codes of MpegDecoder::OpenStream,
    // BuildPictureIndex and InitSequence; kReaderMpeg2Refused for MPEG-2 video. On failure the reader
    // stays closed and holds no decoder.
    int Open(int reserved, const std::string& path) override;
    // Reads display frame `index`: 0; kReaderNotOpen; kReaderIndexOutOfRange; kReaderFrameUnavailable
    // (the picture cannot be decoded); kReaderOutOfMemory. When the file lost the frame's picture, or it
    // is damaged (MpegDecoder::Soundness), the run of such frames around it is the last frame loss and
    // `out` holds the picture before the run (0), or none when the run starts the file
    // (kReaderFrameUnavailable).
    int ReadFrame(FrameBuffer* out, int index, int reserved) override;
    int GetSize(int size[2]) override;
    int GetFrameByteSize() override;
    int GetVideoDescription(std::string* text) override;
    int GetAudioDescription(std::string* text) override;
    int GetDuration(double* seconds) override;
    int GetBitsPerPixel() override { return 24; }
    int GetFrameRate(float* framesPerSecond) override;

    // The decoder, for inspection (null while closed).
    const MpegDecoder* Decoder() const { return decoder_.get(); }

  private:
    int ReadInPlaceOfLostRun(FrameBuffer& out, int index);
    FrameLoss LostRunAround(int index);

    static constexpr int kLongestRun = 4096;
    double frameRate_ = 0;
    FrameLoss lastRun_;  // the run of lost frames reported last
    std::unique_ptr<MpegDecoder> decoder_;
};

}  // namespace vodrel
