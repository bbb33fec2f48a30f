#include "converter/mpeg_idct.h"

#include <algorithm>

#include "converter/vector_clones.h"

namespace vodrel {

namespace {
constexpr int W1 = 2841;  // 2048 * sqrt(2) * cos(1 * pi / 16)
constexpr int W2 = 2676;  // 2048 * sqrt(2) * cos(2 * pi / 16)
constexpr int W3 = 2408;  // 2048 * sqrt(2) * cos(3 * pi / 16)
constexpr int W5 = 1609;  // 2048 * sqrt(2) * cos(5 * pi / 16)
constexpr int W6 = 1108;  // 2048 * sqrt(2) * cos(6 * pi / 16)
constexpr int W7 = 565;   // 2048 * sqrt(2) * cos(7 * pi / 16)

// Coefficients are saturated to -2048..2047, which keeps every sum inside 32 bits except the products
// by 181 (1/sqrt(2) in 8 bits); those are formed in 64 bits.
using Acc = int32_t;
inline Acc Times181(Acc a) { return static_cast<Acc>((INT64_C(181) * a + 128) >> 8); }

// One row; the result is scaled by 8 (a row with only a DC term becomes DC * 8).
inline void InverseDctRow(const int32_t* in, int32_t* b) {
    Acc x1 = static_cast<Acc>(in[4]) * 2048, x2 = in[6], x3 = in[2], x4 = in[1], x5 = in[7], x6 = in[5],
        x7 = in[3];
    if (!(x1 | x2 | x3 | x4 | x5 | x6 | x7)) {
        const int32_t v = in[0] * 8;
        for (int i = 0; i < 8; ++i) b[i] = v;
        return;
    }
    Acc x0 = static_cast<Acc>(in[0]) * 2048 + 128;  // rounding of the last stage
    // first stage
    Acc x8 = W7 * (x4 + x5);
    x4 = x8 + (W1 - W7) * x4;
    x5 = x8 - (W1 + W7) * x5;
    x8 = W3 * (x6 + x7);
    x6 = x8 - (W3 - W5) * x6;
    x7 = x8 - (W3 + W5) * x7;
    // second stage
    x8 = x0 + x1;
    x0 -= x1;
    x1 = W6 * (x3 + x2);
    x2 = x1 - (W2 + W6) * x2;
    x3 = x1 + (W2 - W6) * x3;
    x1 = x4 + x6;
    x4 -= x6;
    x6 = x5 + x7;
    x5 -= x7;
    // third stage
    x7 = x8 + x3;
    x8 -= x3;
    x3 = x0 + x2;
    x0 -= x2;
    x2 = Times181(x4 + x5);
    x4 = Times181(x4 - x5);
    // fourth stage
    b[0] = ((x7 + x1) >> 8);
    b[1] = ((x3 + x2) >> 8);
    b[2] = ((x0 + x4) >> 8);
    b[3] = ((x8 + x6) >> 8);
    b[4] = ((x8 - x6) >> 8);
    b[5] = ((x0 - x4) >> 8);
    b[6] = ((x3 - x2) >> 8);
    b[7] = ((x7 - x1) >> 8);
}

inline int32_t ClipSample(Acc v) { return std::clamp<Acc>(v, -256, 255); }

// Times181 without 64 bits: with a = 256 * hi + lo (0 <= lo < 256), (181 * a + 128) >> 8 is
// 181 * hi + ((181 * lo + 128) >> 8) exactly, and both parts fit 32 bits.
inline Acc Times181Split(Acc a) { return 181 * (a >> 8) + ((181 * (a & 255) + 128) >> 8); }

// The eight columns of the row results side by side, so that each step is one vector operation; removes the
// scale and clips. A column whose AC terms are all 0 comes out as clip((DC + 32) >> 6), as the full
// arithmetic gives it, so no column needs a shortcut.
VODREL_VECTOR_CLONES
void InverseDctColumns(int32_t* __restrict b) {
    for (int i = 0; i < 8; ++i) {
        Acc x1 = b[8 * 4 + i] * 256, x2 = b[8 * 6 + i], x3 = b[8 * 2 + i], x4 = b[8 * 1 + i], x5 = b[8 * 7 + i],
            x6 = b[8 * 5 + i], x7 = b[8 * 3 + i];
        Acc x0 = b[i] * 256 + 8192;
        // first stage
        Acc x8 = W7 * (x4 + x5) + 4;
        x4 = (x8 + (W1 - W7) * x4) >> 3;
        x5 = (x8 - (W1 + W7) * x5) >> 3;
        x8 = W3 * (x6 + x7) + 4;
        x6 = (x8 - (W3 - W5) * x6) >> 3;
        x7 = (x8 - (W3 + W5) * x7) >> 3;
        // second stage
        x8 = x0 + x1;
        x0 -= x1;
        x1 = W6 * (x3 + x2) + 4;
        x2 = (x1 - (W2 + W6) * x2) >> 3;
        x3 = (x1 + (W2 - W6) * x3) >> 3;
        x1 = x4 + x6;
        x4 -= x6;
        x6 = x5 + x7;
        x5 -= x7;
        // third stage
        x7 = x8 + x3;
        x8 -= x3;
        x3 = x0 + x2;
        x0 -= x2;
        x2 = Times181Split(x4 + x5);
        x4 = Times181Split(x4 - x5);
        // fourth stage
        b[8 * 0 + i] = ClipSample((x7 + x1) >> 14);
        b[8 * 1 + i] = ClipSample((x3 + x2) >> 14);
        b[8 * 2 + i] = ClipSample((x0 + x4) >> 14);
        b[8 * 3 + i] = ClipSample((x8 + x6) >> 14);
        b[8 * 4 + i] = ClipSample((x8 - x6) >> 14);
        b[8 * 5 + i] = ClipSample((x0 - x4) >> 14);
        b[8 * 6 + i] = ClipSample((x3 - x2) >> 14);
        b[8 * 7 + i] = ClipSample((x7 - x1) >> 14);
    }
}
}  // namespace

void InverseDct8x8(int32_t block[64]) { InverseDct8x8(block, 0xFF, block); }

void InverseDct8x8(const int32_t in[64], unsigned nonZeroRows, int32_t out[64]) {
    for (int i = 0; i < 8; ++i) {
        if (nonZeroRows & (1u << i))
            InverseDctRow(in + 8 * i, out + 8 * i);
        else
            for (int c = 0; c < 8; ++c) out[8 * i + c] = 0;  // what the row pass makes of a zero row
    }
    InverseDctColumns(out);
}

}  // namespace vodrel
