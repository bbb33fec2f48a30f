#pragma once
// Output conversion of the MPEG-1 decoder: 4:2:0 YCbCr planes to 24-bit bottom-up BGR rows.
// Chroma is brought to full resolution by two fixed 6-tap filters (vertical 4:2:0 -> 4:2:2, then
// horizontal 4:2:2 -> 4:4:4) and converted with the ITU-R BT.601 coefficients in 16.16 fixed point.

#include <cstdint>
#include <vector>

namespace vodrel {

// One decoded picture in 4:2:0: luminance codedWidth x codedHeight bytes (rows codedWidth apart), each
// chroma plane codedWidth / 2 x codedHeight / 2 (rows codedWidth / 2 apart). Not owned.
struct MpegPlanes {
    const uint8_t* y = nullptr;
    const uint8_t* cb = nullptr;
    const uint8_t* cr = nullptr;
    int codedWidth = 0;
    int codedHeight = 0;
};

// Doubles the rows of a w x h plane into dst (w x 2h), taps 3 -16 67 227 -32 7 / 256.
void UpsampleChromaVertical(const uint8_t* src, int w, int h, uint8_t* dst);
// Doubles the columns of a w x h plane into dst (2w x h), taps 5 -21 70 228 -37 11 / 256.
void UpsampleChromaHorizontal(const uint8_t* src, int w, int h, uint8_t* dst);

// One pixel's BGR from Y, Cb, Cr (BT.601, 16.16 fixed point).
void YCbCrToBgr(int y, int cb, int cr, uint8_t bgr[3]);

// The temporary chroma planes of the conversion (the two 4:2:2 planes and one row of each plane at full
// resolution), kept between frames so that each frame does not map fresh memory.
struct MpegChromaScratch {
    std::vector<uint8_t> cb422, cr422, cb444, cr444;
};

// Writes the top-left width x height pixels of `planes` into `out` as rows from the bottom row of the
// picture up, each `stride` bytes apart (3 bytes per pixel, padding bytes 0). width and height must
// not exceed the coded sizes; out must hold stride * height bytes. Returns false when the temporary
// chroma planes cannot be allocated (out is then left unspecified).
bool ConvertPlanesToBgr(const MpegPlanes& planes, int width, int height, uint8_t* out, int stride,
                        MpegChromaScratch& scratch);

}  // namespace vodrel
