#include "converter/mpeg_color.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace vodrel {

namespace {
inline uint8_t Clip255(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// The 6-tap half-sample filter of one output pair: sample i gives output 2i from s[i-3..i+2] and output
// 2i+1 from the mirrored taps over s[i-2..i+3]; the taps sum to 256.
inline int EvenTap(const int t[6], int m3, int m2, int m1, int z, int p1, int p2) {
    return t[0] * m3 + t[1] * m2 + t[2] * m1 + t[3] * z + t[4] * p1 + t[5] * p2;
}
inline uint8_t Round256(int v) { return Clip255((v + 128) >> 8); }

constexpr int kVerticalTaps[6] = {3, -16, 67, 227, -32, 7};
constexpr int kHorizontalTaps[6] = {5, -21, 70, 228, -37, 11};

// BT.601 in 16.16 fixed point.
constexpr int kLuma = 76309;
constexpr int kCrToRed = 104597;
constexpr int kCbToBlue = 132201;
constexpr int kCbToGreen = 25675;
constexpr int kCrToGreen = 53279;
}  // namespace

// The loops below are written so that the compiler turns them into vector code (this file is compiled with
// -O3; on x86-64 each loop also has an AVX2 version chosen at run time).  The arithmetic is that of the
// definitions above, term for term, so every output byte is the same as a pixel-by-pixel evaluation.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__)
#define VODREL_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VODREL_VECTOR_CLONES
#endif

namespace {

// Output rows 2i and 2i+1 of the vertical filter from the seven input rows i-3..i+3 (edge rows repeated).
VODREL_VECTOR_CLONES
void UpsampleRowPair(const uint8_t* __restrict m3, const uint8_t* __restrict m2, const uint8_t* __restrict m1,
                     const uint8_t* __restrict z, const uint8_t* __restrict p1, const uint8_t* __restrict p2,
                     const uint8_t* __restrict p3, int w, uint8_t* __restrict even, uint8_t* __restrict odd) {
    const int* t = kVerticalTaps;
    for (int x = 0; x < w; ++x) {
        even[x] = Round256(EvenTap(t, m3[x], m2[x], m1[x], z[x], p1[x], p2[x]));
        odd[x] = Round256(EvenTap(t, p3[x], p2[x], p1[x], z[x], m1[x], m2[x]));
    }
}

// One row of the horizontal filter: s points at sample 0 of a row with three edge samples before it and
// three after its w samples.
VODREL_VECTOR_CLONES
void UpsampleRow(const uint8_t* __restrict s, int w, uint8_t* __restrict out) {
    const int* t = kHorizontalTaps;
    for (int j = 0; j < w; ++j) {
        out[2 * j] = Round256(EvenTap(t, s[j - 3], s[j - 2], s[j - 1], s[j], s[j + 1], s[j + 2]));
        out[2 * j + 1] = Round256(EvenTap(t, s[j + 3], s[j + 2], s[j + 1], s[j], s[j - 1], s[j - 2]));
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
    for (int x = 0; x < n; ++x) {
        const int l = kLuma * (y[x] - 16);
        const int u = cb[x] - 128;
        const int v = cr[x] - 128;
        bgr[3 * x] = Clip255((l + kCbToBlue * u + 32768) >> 16);
        bgr[3 * x + 1] = Clip255((l - kCbToGreen * u - kCrToGreen * v + 32768) >> 16);
        bgr[3 * x + 2] = Clip255((l + kCrToRed * v + 32768) >> 16);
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
    std::vector<uint8_t> line(static_cast<size_t>(w) + 6);
    for (int y = 0; y < h; ++y) {
        PadRow(src + static_cast<size_t>(y) * w, w, line.data());
        UpsampleRow(line.data() + 3, w, dst + static_cast<size_t>(2 * w) * y);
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
        // Per row: the padded 4:2:2 row and the full-resolution row of each chroma plane.
        scratch.cb444.resize(static_cast<size_t>(cw) * 3 + 6);
        scratch.cr444.resize(scratch.cb444.size());
    } catch (const std::bad_alloc&) {
        return false;
    }
    UpsampleChromaVertical(planes.cb, cw, ch, scratch.cb422.data());
    UpsampleChromaVertical(planes.cr, cw, ch, scratch.cr422.data());
    uint8_t* cbLine = scratch.cb444.data();
    uint8_t* crLine = scratch.cr444.data();
    uint8_t* cbRow = cbLine + cw + 6;
    uint8_t* crRow = crLine + cw + 6;
    for (int row = 0; row < height; ++row) {
        PadRow(scratch.cb422.data() + static_cast<size_t>(row) * cw, cw, cbLine);
        PadRow(scratch.cr422.data() + static_cast<size_t>(row) * cw, cw, crLine);
        UpsampleRow(cbLine + 3, cw, cbRow);
        UpsampleRow(crLine + 3, cw, crRow);
        uint8_t* dst = out + static_cast<size_t>(height - 1 - row) * stride;
        ConvertRow(planes.y + static_cast<size_t>(row) * planes.codedWidth, cbRow, crRow, width, dst);
        std::memset(dst + 3 * width, 0, static_cast<size_t>(stride - 3 * width));
    }
    return true;
}

}  // namespace vodrel
