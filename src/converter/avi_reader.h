// The frame reader for AVI files: the first video stream's frames by index, the first audio stream's
// description and samples, as stored or converted to PCM.
#pragma once

#include <string>
#include <vector>

#include "converter/frame_reader.h"
#include "converter/media_file.h"

namespace vodrel {

class AviReader final : public FrameReader {
  public:
    // At most this many streams of a file are looked at.
    static constexpr int kMaxStreams = 10;

    // Opens an AVI file (a regular file; no other container): 0; kReaderNoPath; kReaderAviOpenFailed (it
    // cannot be opened, is no AVI file or holds no stream); kReaderNoVideoStream (no video stream that can
    // be decoded).  The frame count is what the file holds (MediaStreamInfo::length); a header of the file
    // (avih, the video stream's strh, OpenDML's dmlh) that claims more leaves an open warning.
    int Open(int reserved, const std::string& path) override;
    int ReadFrame(FrameBuffer* out, int index, int reserved) override;
    int GetSize(int size[2]) override;
    int GetFrameByteSize() override { return SourceFrameByteSize(); }
    int GetVideoDescription(std::string* text) override;
    int GetAudioDescription(std::string* text) override;
    int GetDuration(double* seconds) override;
    int GetBitsPerPixel() override { return SourceBitsPerPixel; }
    int GetFrameRate(float* framesPerSecond) override;
    int FrameIndexToMs(int index, int* ms) override;
    int AudioSampleToMs(int sample, int* ms) override;
    int GetAudioInfo(int* length, int* channels, int* bitsPerSample, int* samplesPerSec,
                     int converted) override;
    int GetAudioFormat(WaveFormat* out, int* size) override;
    int ReadAudio(int first, int count, uint8_t* buffer, int bufferBytes, int* bytesRead, int* samplesRead,
                  int converted) override;

    // Source samples per converted PCM sample (1.0 until a conversion is prepared).
    double AudioSampleRatio() const { return audioSampleRatio_; }

  private:
    bool HasVideo() const { return IsOpen && videoStream_ >= 0; }
    bool HasAudio() const { return IsOpen && audioStream_ >= 0; }
    const MediaStreamInfo& VideoInfo() const { return media_.Stream(videoStream_); }
    const MediaStreamInfo& AudioInfo() const { return media_.Stream(audioStream_); }
    // Milliseconds from the start of a stream to its unit `unit`, truncated.
    static int64_t UnitToMs(const MediaStreamInfo& info, int64_t unit);
    // Decides on the PCM target of a compressed audio stream (once); false when it cannot be converted.
    bool PrepareAudioConversion();
    void CloseAviFile();

    MediaFile media_;
    int streamCount_ = 0;
    int videoStream_ = -1;
    int audioStream_ = -1;
    bool videoDecoderOpen_ = false;

    // Audio conversion: prepared lazily by the first converted query.
    bool audioPrepared_ = false;
    bool audioPrepareFailed_ = false;
    int conversionStages_ = 0;  // 0 when the source is PCM, else 1
    WaveFormat targetFormat_;
    double audioSampleRatio_ = 1.0;
    int audioReadMode_ = -1;  // which samples the media layer is set up to deliver: 0 source, 1 PCM
};

}  // namespace vodrel
