#pragma once
// Test helper: a reader that serves a DIB handed in by the caller, to reach the readers' shared conversion
// (the tests and the DIB fuzz target).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "converter/frame_reader.h"

namespace vodrel {

class DibReader : public FrameReader {
  public:
    // Converts `dib` (`size` bytes) into `out` as a reader's ReadFrame does with its source frame.
    int Convert(const uint8_t* dib, size_t size, FrameBuffer* out) {
        SourceDib = dib;
        SourceDibSize = size;
        return ConvertDibToFrame(out);
    }
    int Convert(const std::vector<uint8_t>& dib, FrameBuffer* out) {
        return Convert(dib.data(), dib.size(), out);
    }
    float rate = 25.0f;  // what GetFrameRate answers
    int rateResult = 0;
    int Open(int, const std::string&) override { return 0; }
    int ReadFrame(FrameBuffer*, int, int) override { return 0; }
    int GetSize(int*) override { return 0; }
    int GetFrameByteSize() override { return 0; }
    int GetVideoDescription(std::string*) override { return 0; }
    int GetAudioDescription(std::string*) override { return 0; }
    int GetDuration(double*) override { return 0; }
    int GetBitsPerPixel() override { return 0; }
    int GetFrameRate(float* r) override {
        *r = rate;
        return rateResult;
    }
};

}  // namespace vodrel
