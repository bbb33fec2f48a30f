// libFuzzer target: the converter's readers of packed DIBs (the BITMAPINFOHEADER, palette and pixels that
// the media layer hands over) on arbitrary bytes: the shared conversion into a 24-bit frame and the JPEG
// export's row conversion.
#include <cstdlib>

#include "converter/frame_reader.h"
#include "converter/write_dib_to_jpeg.h"
#include "dib_reader_stub.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vodrel;
    DibReader reader;
    FrameBuffer frame;
    if (reader.Convert(data, size, &frame) == kReaderOk &&
        frame.pixels.size() != size_t(FrameBuffer::StrideFor(frame.width)) * frame.height)
        std::abort();
    static const std::string jpeg = fuzzing::InputPath(".jpg");
    std::string error;
    WriteDibToJpeg(data, size, 50, jpeg, &error);
    return 0;
}
