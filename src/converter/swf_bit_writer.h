// The lowest layer of the SWF writer: a growable byte buffer with most-significant-bit-first bit fields,
// little-endian numbers and byte blocks that are written by reference (JPEG data is never copied).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vodrel {

class SwfBitWriter {
  public:
    SwfBitWriter() { bytes_.reserve(1024); }
    SwfBitWriter(const SwfBitWriter&) = delete;
    SwfBitWriter& operator=(const SwfBitWriter&) = delete;

    // Appends the low n bits of value (n from 0 to 32), most significant first; a negative value is thus
    // written as its two's complement in n bits.
    void WriteBits(uint32_t value, int n);
    // Completes a partly filled byte with zero bits; nothing when no bit is pending.
    void ByteAlign();
    // The low 8, 16 or 32 bits of v, low byte first, through WriteBits (no alignment first).
    void WriteU8(uint32_t v) { WriteBits(v & 0xFF, 8); }
    void WriteU16(uint32_t v);
    void WriteU32(uint32_t v);
    // Records `size` bytes at `data` at the current completed-byte position without copying them; the
    // caller keeps them alive until this writer (or the writer it is appended to) is written to its file.
    void AddExternalBlock(const uint8_t* data, size_t size);
    // Completed bytes plus the sizes of all external blocks.
    int64_t TotalLength() const;
    // Moves other's completed bytes and external blocks to the end of this writer, each block keeping its
    // place among the bytes; other is left without blocks.
    void Append(SwfBitWriter& other);
    // Writes the completed bytes with every external block inserted at its position (a partly filled last
    // byte is not written) and forgets the blocks.  False when the file takes fewer bytes than given.
    bool WriteToFile(std::FILE* file);
    // Writes a tag header for `code` and a body of `length` bytes (the long form from 63 bytes on), then
    // appends body when given.
    void WriteTagHeader(int code, int64_t length, SwfBitWriter* body);

    // Everything WriteToFile would write, as one buffer (blocks copied in); for checks and tests.
    std::vector<uint8_t> Contents() const;

  private:
    struct ExternalBlock {
        size_t position;  // completed-byte count when the block was added
        const uint8_t* data;
        size_t size;
    };
    std::vector<uint8_t> bytes_;
    uint32_t current_ = 0;
    int freeBits_ = 8;
    std::vector<ExternalBlock> externalBlocks_;
};

// Field size for the value v: `extra` when v is 0, else extra + the smallest i >= 1 with v < 2^i (v taken as
// unsigned).  With extra = 1 this is the size of a signed field whose magnitude is v.
int BitsNeeded(int64_t v, int extra);
// The largest of |a|, |b|, |c|, |d|.
int64_t MaxAbs(int64_t a, int64_t b, int64_t c, int64_t d);
// Writes each character of text as a byte, then a 0 byte when addNull.
void WriteSwfString(const std::string& text, SwfBitWriter* out, bool addNull);

}  // namespace vodrel
