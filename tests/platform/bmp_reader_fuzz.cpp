// libFuzzer target: the BMP reader on arbitrary bytes.  A refused file leaves the image as it was; an
// accepted one gives an image of its stated size.
#include <cstdlib>
#include <string>

#include "platform/bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    orvane::BmpImage image = orvane::BmpImage::Filled(2, 1, 1, 2, 3);
    const orvane::BmpImage before = image;
    std::string error;
    if (orvane::DecodeBmp(data, size, image, error)) {
        if (image.width < 1 || image.height < 1 || image.width > orvane::MaxBmpDimension ||
            image.height > orvane::MaxBmpDimension ||
            image.rgba.size() != size_t(image.width) * size_t(image.height) * 4)
            std::abort();
    } else if (error.empty() || image.width != before.width || image.height != before.height ||
               image.rgba != before.rgba) {
        std::abort();
    }
    return 0;
}
