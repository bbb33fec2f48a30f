// libFuzzer target: the MPEG-1 reader (stream recognition, system layer, picture index, decoding and the
// colour output) on arbitrary bytes.  Every frame it delivers must be a whole frame of the stream's size.
#include <algorithm>
#include <cstdlib>

#include "converter/mpeg_reader.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vodrel;
    static const std::string path = fuzzing::InputPath(".mpg");
    fuzzing::WriteInput(path, data, size);
    MpegReader reader;
    if (reader.Open(0, path) != kReaderOk) return 0;
    int frameSize[2] = {0, 0};
    if (reader.GetSize(frameSize) != kReaderOk) std::abort();
    // Large pictures are opened but not decoded, to keep every input quick.
    if (int64_t(frameSize[0]) * frameSize[1] > 256 * 256) return 0;
    const int frames = std::min(reader.GetFrameCount(), 10);
    auto read = [&](int k) {
        FrameBuffer frame;
        if (reader.ReadFrame(&frame, k, 0) != kReaderOk) return;
        if (frame.width != frameSize[0] || frame.height != frameSize[1] ||
            frame.pixels.size() != size_t(FrameBuffer::StrideFor(frame.width)) * frame.height)
            std::abort();
    };
    for (int k = 0; k < frames; ++k) read(k);
    for (int k : {frames - 1, 0, frames / 2, frames}) read(k);  // random access, and one past the end
    return 0;
}
