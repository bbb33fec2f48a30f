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

void UpsampleChromaVertical(const uint8_t* src, int w, int h, uint8_t* dst) {
    const int* t = kVerticalTaps;
    auto row = [&](int k) { return src + static_cast<size_t>(std::clamp(k, 0, h - 1)) * w; };
    for (int i = 0; i < h; ++i) {
        const uint8_t *m3 = row(i - 3), *m2 = row(i - 2), *m1 = row(i - 1), *z = row(i), *p1 = row(i + 1),
                      *p2 = row(i + 2), *p3 = row(i + 3);
        uint8_t* even = dst + static_cast<size_t>(2 * i) * w;
        uint8_t* odd = even + w;
        for (int x = 0; x < w; ++x) {
            even[x] = Round256(EvenTap(t, m3[x], m2[x], m1[x], z[x], p1[x], p2[x]));
            odd[x] = Round256(EvenTap(t, p3[x], p2[x], p1[x], z[x], m1[x], m2[x]));
        }
    }
}

void UpsampleChromaHorizontal(const uint8_t* src, int w, int h, uint8_t* dst) {
    const int* t = kHorizontalTaps;
    std::vector<int> line(static_cast<size_t>(w) + 6);  // the row with three edge samples on each side
    for (int y = 0; y < h; ++y) {
        const uint8_t* in = src + static_cast<size_t>(y) * w;
        for (int k = -3; k < w + 3; ++k) line[k + 3] = in[std::clamp(k, 0, w - 1)];
        const int* s = line.data() + 3;
        uint8_t* out = dst + static_cast<size_t>(2 * w) * y;
        for (int j = 0; j < w; ++j) {
            out[2 * j] = Round256(EvenTap(t, s[j - 3], s[j - 2], s[j - 1], s[j], s[j + 1], s[j + 2]));
            out[2 * j + 1] = Round256(EvenTap(t, s[j + 3], s[j + 2], s[j + 1], s[j], s[j - 1], s[j - 2]));
        }
    }
}

void YCbCrToBgr(int y, int cb, int cr, uint8_t bgr[3]) {
    const int l = kLuma * (y - 16);
    const int u = cb - 128;
    const int v = cr - 128;
    bgr[0] = Clip255((l + kCbToBlue * u + 32768) >> 16);
    bgr[1] = Clip255((l - kCbToGreen * u - kCrToGreen * v + 32768) >> 16);
    bgr[2] = Clip255((l + kCrToRed * v + 32768) >> 16);
}

bool ConvertPlanesToBgr(const MpegPlanes& planes, int width, int height, uint8_t* out, int stride,
                        MpegChromaScratch& scratch) {
    const int cw = planes.codedWidth / 2;
    const int ch = planes.codedHeight / 2;
    std::vector<uint8_t>& cb422 = scratch.cb422;
    std::vector<uint8_t>& cr422 = scratch.cr422;
    std::vector<uint8_t>& cb444 = scratch.cb444;
    std::vector<uint8_t>& cr444 = scratch.cr444;
    try {
        cb422.resize(static_cast<size_t>(cw) * ch * 2);
        cr422.resize(cb422.size());
        cb444.resize(cb422.size() * 2);
        cr444.resize(cb444.size());
    } catch (const std::bad_alloc&) {
        return false;
    }
    UpsampleChromaVertical(planes.cb, cw, ch, cb422.data());
    UpsampleChromaVertical(planes.cr, cw, ch, cr422.data());
    UpsampleChromaHorizontal(cb422.data(), cw, 2 * ch, cb444.data());
    UpsampleChromaHorizontal(cr422.data(), cw, 2 * ch, cr444.data());
    const int cw2 = 2 * cw;
    for (int row = 0; row < height; ++row) {
        const uint8_t* y = planes.y + static_cast<size_t>(row) * planes.codedWidth;
        const uint8_t* cb = cb444.data() + static_cast<size_t>(row) * cw2;
        const uint8_t* cr = cr444.data() + static_cast<size_t>(row) * cw2;
        uint8_t* dst = out + static_cast<size_t>(height - 1 - row) * stride;
        for (int x = 0; x < width; ++x) YCbCrToBgr(y[x], cb[x], cr[x], dst + 3 * x);
        std::memset(dst + 3 * width, 0, static_cast<size_t>(stride - 3 * width));
    }
    return true;
}

}  // namespace vodrel
