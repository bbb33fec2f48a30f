// The frame reader for QuickTime movies: the movie sampled at a fixed 10 frames per second, whatever its own
// frame rate; the sound track is described but never read.
#pragma once

#include <string>

#include "converter/frame_reader.h"
#include "converter/media_file.h"

namespace vodrel {

class QuickTimeReader final : public FrameReader {
  public:
    // Samples per second of the movie, whatever its own frame rate.
    static constexpr int kSamplesPerSecond = 10;
    // The movie clock: time units per second.
    static constexpr int64_t kTimeScale = 1000000;

    int Open(int reserved, const std::string& path) override;
    int ReadFrame(FrameBuffer* out, int index, int reserved) override;
    int GetSize(int size[2]) override;
    int GetFrameByteSize() override { return SourceFrameByteSize(); }
    int GetVideoDescription(std::string* text) override;
    int GetAudioDescription(std::string* text) override;
    int GetDuration(double* seconds) override;
    int GetBitsPerPixel() override { return SourceBitsPerPixel; }
    int GetFrameRate(float* framesPerSecond) override;
    int AudioSampleToMs(int sample, int* ms) override;
    int GetAudioInfo(int* length, int* channels, int* bitsPerSample, int* samplesPerSec,
                     int converted) override;
    int GetAudioFormat(WaveFormat* out, int* size) override;
    int ReadAudio(int first, int count, uint8_t* buffer, int bufferBytes, int* bytesRead, int* samplesRead,
                  int converted) override;

  private:
    // The time of sample `index` in the video track's units, and the first sample at or after `time`.
    int64_t SampleTime(int index) const;
    int FirstSampleAtOrAfter(int64_t time) const;

    MediaFile media_;
    bool movieOpen_ = false;
    int videoStream_ = -1;
    int soundStream_ = -1;
    int64_t duration_ = 0;  // in kTimeScale units
    double durationSeconds_ = 0.0;
};

}  // namespace vodrel
