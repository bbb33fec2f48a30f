#include "converter/mpeg_color.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace vodrel {

namespace {
inline uint8_t Clip255(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// The 6-tap half-sample filter: output 2i from s[i-3..i+2], output 2i+1 mirrored, taps summing to 256.
// `at(k)` reads sample k of the line with the index held inside 0..n-1 (nearest edge sample).
template <typename At>
inline void UpsampleLine(const int taps[6], int n, At at, uint8_t* even, uint8_t* odd, int step) {
    for (int i = 0; i < n; ++i) {
        const int e = taps[0] * at(i - 3) + taps[1] * at(i - 2) + taps[2] * at(i - 1) + taps[3] * at(i) +
                      taps[4] * at(i + 1) + taps[5] * at(i + 2);
        const int o = taps[0] * at(i + 3) + taps[1] * at(i + 2) + taps[2] * at(i + 1) + taps[3] * at(i) +
                      taps[4] * at(i - 1) + taps[5] * at(i - 2);
        even[2 * i * step] = Clip255((e + 128) >> 8);
        odd[2 * i * step] = Clip255((o + 128) >> 8);
    }
}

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
    for (int x = 0; x < w; ++x) {
        auto at = [&](int k) { return static_cast<int>(src[std::clamp(k, 0, h - 1) * w + x]); };
        UpsampleLine(kVerticalTaps, h, at, dst + x, dst + w + x, w);
    }
}

void UpsampleChromaHorizontal(const uint8_t* src, int w, int h, uint8_t* dst) {
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = src + y * w;
        auto at = [&](int k) { return static_cast<int>(row[std::clamp(k, 0, w - 1)]); };
        UpsampleLine(kHorizontalTaps, w, at, dst + 2 * w * y, dst + 2 * w * y + 1, 1);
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

bool ConvertPlanesToBgr(const MpegPlanes& planes, int width, int height, uint8_t* out, int stride) {
    const int cw = planes.codedWidth / 2;
    const int ch = planes.codedHeight / 2;
    std::vector<uint8_t> cb422, cr422, cb444, cr444;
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
