// Test helpers: an SWF reader of the tests' own, written from the file format and independent of the writer:
// the tag list of a file and the outline of a DefineShape3 character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vodrel {

struct TagView {
    int code;
    std::vector<uint8_t> body;
};

// Splits a file into its tags, starting at `offset` (the header's end).  A tag that runs past the end of the
// file ends the list.
inline std::vector<TagView> ReadTags(const std::vector<uint8_t>& file, size_t offset) {
    std::vector<TagView> tags;
    while (offset + 2 <= file.size()) {
        const int codeAndLength = file[offset] | (file[offset + 1] << 8);
        offset += 2;
        size_t length = codeAndLength & 63;
        if (length == 63) {
            if (offset + 4 > file.size()) break;
            length = file[offset] | (file[offset + 1] << 8) | (file[offset + 2] << 16) |
                     (size_t(file[offset + 3]) << 24);
            offset += 4;
        }
        if (length > file.size() - offset) break;
        tags.push_back({codeAndLength >> 6, std::vector<uint8_t>(file.begin() + offset,
                                                                 file.begin() + offset + length)});
        offset += length;
    }
    return tags;
}

// Bytes of a file's header (signature to frame count): the frame RECT's field size sets its length.
inline size_t SwfHeaderSize(const std::vector<uint8_t>& file) {
    if (file.size() < 9) return file.size();
    const int nbits = file[8] >> 3;
    return 8 + (5 + 4 * size_t(nbits) + 7) / 8 + 4;
}

// MSB-first bit fields over a byte string; reading past its end sets `overrun` and gives zero bits.
class SwfBitReader {
  public:
    explicit SwfBitReader(const std::vector<uint8_t>& bytes, size_t byteOffset = 0)
        : bytes_(bytes), bit_(byteOffset * 8) {}
    uint32_t Unsigned(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i, ++bit_) {
            const size_t byte = bit_ / 8;
            if (byte >= bytes_.size()) overrun = true;
            v = (v << 1) | (byte < bytes_.size() ? (bytes_[byte] >> (7 - bit_ % 8)) & 1 : 0);
        }
        return v;
    }
    int64_t Signed(int n) {
        if (n == 0) return 0;
        const int64_t v = Unsigned(n);
        return v >= (int64_t(1) << (n - 1)) ? v - (int64_t(1) << n) : v;
    }
    void Align() { bit_ = (bit_ + 7) / 8 * 8; }
    uint32_t U8() {
        Align();
        return Unsigned(8);
    }
    uint32_t U16() {
        const uint32_t lo = U8();
        return lo | (U8() << 8);
    }
    size_t BytePosition() const { return (bit_ + 7) / 8; }
    bool overrun = false;

  private:
    const std::vector<uint8_t>& bytes_;
    size_t bit_;
};

// What a DefineShape3 body says: its bounds, fill styles (bitmap ids of bitmap fills) and the pen positions
// its records visit from the shape's origin.
struct ShapeOutline {
    bool parsed = false;  // every record read, ending with the end record exactly at the body's end
    int characterId = 0;
    int64_t xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    std::vector<int> bitmapIds;
    std::vector<std::pair<int64_t, int64_t>> points;  // after the move-to, after each edge
    int edgeRecords = 0;
};

inline void SkipMatrix(SwfBitReader& r) {
    r.Align();
    if (r.Unsigned(1)) {
        const int n = int(r.Unsigned(5));
        r.Unsigned(2 * n);
    }
    if (r.Unsigned(1)) {
        const int n = int(r.Unsigned(5));
        r.Unsigned(2 * n);
    }
    const int n = int(r.Unsigned(5));
    r.Unsigned(2 * n);
}

// Reads a DefineShape3 body (code 32): RGBA colours, solid and bitmap fills, straight edges only.
inline ShapeOutline ReadShape3(const std::vector<uint8_t>& body) {
    ShapeOutline s;
    SwfBitReader r(body);
    s.characterId = int(r.U16());
    r.Align();
    const int rectBits = int(r.Unsigned(5));
    s.xmin = r.Signed(rectBits);
    s.xmax = r.Signed(rectBits);
    s.ymin = r.Signed(rectBits);
    s.ymax = r.Signed(rectBits);
    int fills = int(r.U8());
    if (fills == 0xFF) fills = int(r.U16());
    for (int i = 0; i < fills; ++i) {
        const uint32_t type = r.U8();
        if (type == 0x00) {
            r.Unsigned(32);  // RGBA
        } else if (type >= 0x40 && type <= 0x43) {
            s.bitmapIds.push_back(int(r.U16()));
            SkipMatrix(r);
        } else {
            return s;  // gradients are not used by the converter
        }
    }
    int lines = int(r.U8());
    if (lines == 0xFF) lines = int(r.U16());
    for (int i = 0; i < lines; ++i) r.Unsigned(16 + 32);
    r.Align();
    const int fillBits = int(r.Unsigned(4)), lineBits = int(r.Unsigned(4));
    int64_t x = 0, y = 0;
    for (;;) {
        if (r.overrun) return s;
        if (r.Unsigned(1) == 0) {
            const uint32_t flags = r.Unsigned(5);
            if (flags == 0) break;  // end record
            if (flags & 0x10) return s;  // new styles: not written by the converter
            if (flags & 0x01) {
                const int n = int(r.Unsigned(5));
                x = r.Signed(n);
                y = r.Signed(n);
                s.points.push_back({x, y});
            }
            if (flags & 0x02) r.Unsigned(fillBits);
            if (flags & 0x04) r.Unsigned(fillBits);
            if (flags & 0x08) r.Unsigned(lineBits);
            continue;
        }
        if (r.Unsigned(1) == 0) return s;  // curves are not written by the converter
        const int n = int(r.Unsigned(4)) + 2;
        if (r.Unsigned(1)) {
            x += r.Signed(n);
            y += r.Signed(n);
        } else if (r.Unsigned(1)) {
            y += r.Signed(n);
        } else {
            x += r.Signed(n);
        }
        ++s.edgeRecords;
        s.points.push_back({x, y});
    }
    r.Align();
    s.parsed = !r.overrun && r.BytePosition() == body.size();
    return s;
}

}  // namespace vodrel
