#pragma once
// The 8 x 8 inverse DCT of the MPEG-1 decoder: a separable fast integer transform (rows, then columns)
// after Chen and Wang, with 11-bit constants 2048 * sqrt(2) * cos(k * pi / 16). It meets the accuracy
// of IEEE 1180 that ISO/IEC 11172-2 asks for.

#include <cstdint>

namespace vodrel {

// Transforms `block` (64 coefficients in -2048..2047, raster order) in place into 64 samples clipped to
// -256..255.
void InverseDct8x8(int32_t block[64]);
// Transforms `in` into `out` (which may be `in`).
void InverseDct8x8(const int32_t in[64], int32_t out[64]);

}  // namespace vodrel
