// The BITMAPINFOHEADER at the front of a packed device-independent bitmap, read from and written as its
// 40 little-endian bytes, with the layout arithmetic that the frame readers and the JPEG export share.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vodrel {

constexpr int kDibInfoHeaderSize = 40;

struct DibInfoHeader {
    uint32_t biSize = kDibInfoHeaderSize;
    int32_t biWidth = 0;
    int32_t biHeight = 0;  // positive: rows stored bottom-up; negative: top-down
    uint16_t biPlanes = 1;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0;  // 0 = BI_RGB
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};

// Reads the header from the first 40 bytes of `dib` (`size` bytes readable).  False when fewer than 40 bytes
// are given or biSize is below 40 or beyond `size`.
bool ReadDibInfoHeader(const uint8_t* dib, size_t size, DibInfoHeader* header);

// Writes the header as 40 little-endian bytes at `out`.
void WriteDibInfoHeader(const DibInfoHeader& header, uint8_t* out);

// Bytes from one stored row to the next for `width` pixels of `bitCount` bits: rounded up to 4 bytes.
// Computed in 64 bits so that untrusted sizes cannot wrap.
inline int64_t DibRowBytes(int64_t width, int64_t bitCount) { return ((width * bitCount + 31) / 32) * 4; }

// Palette entries that a DIB of `bitCount` bits carries by default: 2, 16 or 256 for 1, 4 and 8 bits, none
// for deeper pixels.
inline int DefaultPaletteEntries(int bitCount) {
    return bitCount == 1 ? 2 : bitCount == 4 ? 16 : bitCount == 8 ? 256 : 0;
}

inline uint16_t ReadLe16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t ReadLe32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline void WriteLe16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void WriteLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

}  // namespace vodrel
