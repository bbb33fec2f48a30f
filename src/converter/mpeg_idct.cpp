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
// by 181 (1/sqrt(2) in 8 bits); those are formed in two parts.
using Acc = int32_t;
// Times181 without 64 bits: with a = 256 * hi + lo (0 <= lo < 256), (181 * a + 128) >> 8 is
// 181 * hi + ((181 * lo + 128) >> 8) exactly, and both parts fit 32 bits.
inline Acc Times181Split(Acc a) { return 181 * (a >> 8) + ((181 * (a & 255) + 128) >> 8); }

// One 8-point pass of the transform on in[0], in[step], ..., in[7 * step] into out (same spacing). The row
// pass (kColumn false) leaves its results scaled by 8; the column pass rounds the products of its first two
// stages to 1/8, removes the scale and clips to -256..255.
template <bool kColumn>
inline void InversePass(const int32_t* in, int step, int32_t* out) {
    constexpr int kScale = kColumn ? 256 : 2048, kRound = kColumn ? 4 : 0, kDown = kColumn ? 3 : 0;
    constexpr int kOutShift = kColumn ? 14 : 8;
    Acc x1 = in[4 * step] * kScale, x2 = in[6 * step], x3 = in[2 * step], x4 = in[1 * step], x5 = in[7 * step],
        x6 = in[5 * step], x7 = in[3 * step];
    Acc x0 = in[0] * kScale + (kColumn ? 8192 : 128);  // rounding of the last stage
    // first stage
    Acc x8 = W7 * (x4 + x5) + kRound;
    x4 = (x8 + (W1 - W7) * x4) >> kDown;
    x5 = (x8 - (W1 + W7) * x5) >> kDown;
    x8 = W3 * (x6 + x7) + kRound;
    x6 = (x8 - (W3 - W5) * x6) >> kDown;
    x7 = (x8 - (W3 + W5) * x7) >> kDown;
    // second stage
    x8 = x0 + x1;
    x0 -= x1;
    x1 = W6 * (x3 + x2) + kRound;
    x2 = (x1 - (W2 + W6) * x2) >> kDown;
    x3 = (x1 + (W2 - W6) * x3) >> kDown;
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
    const Acc r[8] = {x7 + x1, x3 + x2, x0 + x4, x8 + x6, x8 - x6, x0 - x4, x3 - x2, x7 - x1};
    for (int k = 0; k < 8; ++k)
        out[k * step] = kColumn ? std::clamp<Acc>(r[k] >> kOutShift, -256, 255) : r[k] >> kOutShift;
}

// The eight rows side by side (each step one vector operation over the rows); the results are scaled by 8.
// A row whose AC terms are all 0 comes out as DC * 8 and a zero row as 0, as the full arithmetic gives them.
VODREL_VECTOR_CLONES
void InverseDctRows(const int32_t* __restrict in, int32_t* __restrict out) {
    for (int i = 0; i < 8; ++i) InversePass<false>(in + 8 * i, 1, out + 8 * i);
}

// The eight columns of the row results side by side; a column whose AC terms are all 0 comes out as
// clip((DC + 32) >> 6), as the full arithmetic gives it.
VODREL_VECTOR_CLONES
void InverseDctColumns(int32_t* __restrict b) {
    for (int i = 0; i < 8; ++i) InversePass<true>(b + i, 8, b + i);
}
}  // namespace

void InverseDct8x8(int32_t block[64]) { InverseDct8x8(block, block); }

void InverseDct8x8(const int32_t in[64], int32_t out[64]) {
    alignas(32) int32_t rows[64];
    InverseDctRows(in, rows);
    for (int i = 0; i < 64; ++i) out[i] = rows[i];
    InverseDctColumns(out);
}

}  // namespace vodrel
