#include "converter/mpeg_color.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "converter/vector_clones.h"

namespace vodrel {

namespace {
inline uint8_t Clip255(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// The 6-tap half-sample filters: sample i gives output 2i from s[i-3..i+2] and output 2i+1 from the mirrored
// taps over s[i-2..i+3]; the taps sum to 256, and each output is (sum + 128) >> 8 clipped to 0..255.
// Vertical (4:2:0 to 4:2:2) taps 3 -16 67 227 -32 7, horizontal (4:2:2 to 4:4:4) taps 5 -21 70 228 -37 11.

// (sum + 128) >> 8 clipped to 0..255, of a 6-tap sum in 16-bit arithmetic (vector code with twice the
// lanes of 32-bit arithmetic): `side` is the sum of the five outer taps (within -58 x 255 .. 86 x 255) and
// `centre` the centre tap times its sample. With centre + 128 = 256 h + l, (side + centre + 128) >> 8 = h +
// ((side + l) >> 8) exactly, and every term fits 16 bits.
inline uint8_t RoundTapSum(int16_t side, uint16_t centre) {
    const uint16_t c = static_cast<uint16_t>(centre + 128);
    const int16_t r = static_cast<int16_t>((c >> 8) + (static_cast<int16_t>(side + (c & 255)) >> 8));
    return static_cast<uint8_t>(std::clamp<int16_t>(r, 0, 255));
}

// BT.601 in 16.16 fixed point.
constexpr int kLuma = 76309;
constexpr int kCrToRed = 104597;
constexpr int kCbToBlue = 132201;
constexpr int kCbToGreen = 25675;
constexpr int kCrToGreen = 53279;
}  // namespace

// The loops below are written so that the compiler turns them into vector code (this file is compiled with
// -O3; on x86-64 each loop also has an AVX2 version chosen at run time).  Their sums are those of the
// definitions, only split so that the parts fit 16 bits; every output byte is that of a pixel-by-pixel
// evaluation of the definitions (tests/converter/mpeg_color_test.cpp keeps one as its reference).

namespace {

// Output rows 2i and 2i+1 of the vertical filter from the seven input rows i-3..i+3 (edge rows repeated).
VODREL_VECTOR_CLONES
void UpsampleRowPair(const uint8_t* __restrict m3, const uint8_t* __restrict m2, const uint8_t* __restrict m1,
                     const uint8_t* __restrict z, const uint8_t* __restrict p1, const uint8_t* __restrict p2,
                     const uint8_t* __restrict p3, int w, uint8_t* __restrict even, uint8_t* __restrict odd) {
    // The vertical taps 3 -16 67 [227] -32 7, as RoundTapSum takes them.
    for (int x = 0; x < w; ++x) {
        const uint16_t centre = static_cast<uint16_t>(227 * z[x]);
        even[x] = RoundTapSum(
            static_cast<int16_t>(3 * m3[x] - 16 * m2[x] + 67 * m1[x] - 32 * p1[x] + 7 * p2[x]), centre);
        odd[x] = RoundTapSum(
            static_cast<int16_t>(3 * p3[x] - 16 * p2[x] + 67 * p1[x] - 32 * m1[x] + 7 * m2[x]), centre);
    }
}

// One row of the horizontal filter: s points at sample 0 of a row with three edge samples before it and
// three after its w samples.  Even and odd outputs are worked out as two plain rows (`even`, `odd`, w
// bytes each) and then interleaved, which vector code does far better than stores two bytes apart.
VODREL_VECTOR_CLONES
void UpsampleRow(const uint8_t* __restrict s, int w, uint8_t* __restrict even, uint8_t* __restrict odd,
                 uint8_t* __restrict out) {
    // The horizontal taps 5 -21 70 [228] -37 11, as RoundTapSum takes them.
    for (int j = 0; j < w; ++j) {
        const uint16_t centre = static_cast<uint16_t>(228 * s[j]);
        even[j] = RoundTapSum(static_cast<int16_t>(5 * s[j - 3] - 21 * s[j - 2] + 70 * s[j - 1] -
                                                   37 * s[j + 1] + 11 * s[j + 2]),
                              centre);
        odd[j] = RoundTapSum(static_cast<int16_t>(5 * s[j + 3] - 21 * s[j + 2] + 70 * s[j + 1] -
                                                  37 * s[j - 1] + 11 * s[j - 2]),
                             centre);
    }
    for (int j = 0; j < w; ++j) {
        out[2 * j] = even[j];
        out[2 * j + 1] = odd[j];
    }
}

// Copies a row of w samples behind three copies of its first sample and before three of its last.
void PadRow(const uint8_t* in, int w, uint8_t* padded) {
    std::memset(padded, in[0], 3);
    std::memcpy(padded + 3, in, static_cast<size_t>(w));
    std::memset(padded + 3 + w, in[w - 1], 3);
}

// n pixels of one row from full-resolution Y, Cb, Cr into blue, green, red bytes.
VODREL_VECTOR_CLONES
void ConvertRow(const uint8_t* __restrict y, const uint8_t* __restrict cb, const uint8_t* __restrict cr,
                int n, uint8_t* __restrict bgr) {
    // Each coefficient as a multiple of 65536 plus a part that fits 16 bits, so that the products are 16 by
    // 16 bits (cheap in vector code); the sums are those of the 16.16 coefficients exactly.
    static_assert(kLuma == 65536 + 10773 && kCbToBlue == 2 * 65536 + 1129 && kCbToGreen == 25675 &&
                      kCrToGreen == 65536 - 12257 && kCrToRed == 2 * 65536 - 26475,
                  "the split coefficients are those of BT.601");
    for (int x = 0; x < n; ++x) {
        const int16_t y16 = static_cast<int16_t>(y[x] - 16);
        const int16_t u = static_cast<int16_t>(cb[x] - 128);
        const int16_t v = static_cast<int16_t>(cr[x] - 128);
        const int l = y16 * 65536 + int16_t(10773) * y16 + 32768;
        bgr[3 * x] = Clip255((l + u * 131072 + int16_t(1129) * u) >> 16);
        bgr[3 * x + 1] = Clip255((l - int16_t(25675) * u - v * 65536 + int16_t(12257) * v) >> 16);
        bgr[3 * x + 2] = Clip255((l + v * 131072 - int16_t(26475) * v) >> 16);
    }
}

}  // namespace

void UpsampleChromaVertical(const uint8_t* src, int w, int h, uint8_t* dst) {
    auto row = [&](int k) { return src + static_cast<size_t>(std::clamp(k, 0, h - 1)) * w; };
    for (int i = 0; i < h; ++i) {
        uint8_t* even = dst + static_cast<size_t>(2 * i) * w;
        UpsampleRowPair(row(i - 3), row(i - 2), row(i - 1), row(i), row(i + 1), row(i + 2), row(i + 3), w,
                        even, even + w);
    }
}

void UpsampleChromaHorizontal(const uint8_t* src, int w, int h, uint8_t* dst) {
    std::vector<uint8_t> line(static_cast<size_t>(w) * 3 + 6);  // padded row, even and odd outputs
    for (int y = 0; y < h; ++y) {
        PadRow(src + static_cast<size_t>(y) * w, w, line.data());
        UpsampleRow(line.data() + 3, w, line.data() + w + 6, line.data() + 2 * w + 6,
                    dst + static_cast<size_t>(2 * w) * y);
    }
}

void YCbCrToBgr(int y, int cb, int cr, uint8_t bgr[3]) {
    const uint8_t Y = static_cast<uint8_t>(y), Cb = static_cast<uint8_t>(cb), Cr = static_cast<uint8_t>(cr);
    ConvertRow(&Y, &Cb, &Cr, 1, bgr);
}

bool ConvertPlanesToBgr(const MpegPlanes& planes, int width, int height, uint8_t* out, int stride,
                        MpegChromaScratch& scratch) {
    const int cw = planes.codedWidth / 2;
    const int ch = planes.codedHeight / 2;
    try {
        scratch.cb422.resize(static_cast<size_t>(cw) * ch * 2);
        scratch.cr422.resize(scratch.cb422.size());
        // Per row: the padded 4:2:2 row, its even and odd outputs and the full-resolution row of each
        // chroma plane.
        scratch.cb444.resize(static_cast<size_t>(cw) * 5 + 6);
        scratch.cr444.resize(scratch.cb444.size());
    } catch (const std::bad_alloc&) {
        return false;
    }
    UpsampleChromaVertical(planes.cb, cw, ch, scratch.cb422.data());
    UpsampleChromaVertical(planes.cr, cw, ch, scratch.cr422.data());
    uint8_t* cbLine = scratch.cb444.data();
    uint8_t* crLine = scratch.cr444.data();
    uint8_t* cbRow = cbLine + 3 * cw + 6;
    uint8_t* crRow = crLine + 3 * cw + 6;
    for (int row = 0; row < height; ++row) {
        PadRow(scratch.cb422.data() + static_cast<size_t>(row) * cw, cw, cbLine);
        PadRow(scratch.cr422.data() + static_cast<size_t>(row) * cw, cw, crLine);
        UpsampleRow(cbLine + 3, cw, cbLine + cw + 6, cbLine + 2 * cw + 6, cbRow);
        UpsampleRow(crLine + 3, cw, crLine + cw + 6, crLine + 2 * cw + 6, crRow);
        uint8_t* dst = out + static_cast<size_t>(height - 1 - row) * stride;
        ConvertRow(planes.y + static_cast<size_t>(row) * planes.codedWidth, cbRow, crRow, width, dst);
        std::memset(dst + 3 * width, 0, static_cast<size_t>(stride - 3 * width));
    }
    return true;
}

}  // namespace vodrel
