#pragma once
// The variable-length code tables of MPEG-1 video (ISO/IEC 11172-2 Annex B) as lookup tables indexed by
// the next bits of the stream, with the zigzag scan and the default quantiser matrices.

#include <cstdint>
#include <vector>

#include "converter/mpeg_bit_reader.h"

namespace vodrel {

// One slot of a lookup table: the decoded value and the code's length (0: no code starts so).
struct MpegVlcEntry {
    int16_t value = 0;
    uint8_t length = 0;
};

// A code written as its bits ("0000 0101 11", spaces ignored) and the value it stands for.
struct MpegVlcCode {
    const char* bits;
    int value;
};

// Which codes of a list a table takes: all, or split by a prefix of kMpegVlcZeroPrefix zero bits (the
// long codes then lose that prefix and are looked up by the bits after it).
constexpr int kMpegVlcZeroPrefix = 6;
enum class MpegVlcSelect { kAll, kWithoutZeroPrefix, kZeroPrefixStripped };

// A table indexed by the next `bits` bits; every code it takes is at most that long.
class MpegVlcTable {
public:
    MpegVlcTable(int bits, const std::vector<MpegVlcCode>& codes, MpegVlcSelect select = MpegVlcSelect::kAll);
    int Bits() const { return bits_; }
    const MpegVlcEntry& Lookup(uint32_t next) const { return entries_[next]; }
    const MpegVlcEntry* Entries() const { return entries_.data(); }

private:
    int bits_;
    std::vector<MpegVlcEntry> entries_;
};

constexpr int kMpegVlcInvalid = -32768;

// Decodes one code of `table`; returns kMpegVlcInvalid (consuming nothing) when no code matches.
inline int DecodeMpegVlc(MpegBitReader& reader, const MpegVlcTable& table) {
    const MpegVlcEntry& e = table.Lookup(reader.Show(table.Bits()));
    if (e.length == 0) return kMpegVlcInvalid;
    reader.Skip(e.length);
    return e.value;
}

// macroblock_address_increment (B.1): 1..33, plus these two.
constexpr int kMbaStuffing = 34;
constexpr int kMbaEscape = 35;
const MpegVlcTable& MacroblockAddressIncrementTable();

// macroblock_type (B.2), as flags.
enum MpegMacroblockFlags {
    kMbQuant = 1,
    kMbMotionForward = 2,
    kMbMotionBackward = 4,
    kMbPattern = 8,
    kMbIntra = 16,
};
// The table for picture_coding_type 1 (I), 2 (P), 3 (B) or 4 (D).
const MpegVlcTable& MacroblockTypeTable(int pictureCodingType);

const MpegVlcTable& CodedBlockPatternTable();  // B.3: 1..63
const MpegVlcTable& MotionCodeTable();         // B.4: -16..16
const MpegVlcTable& DctDcSizeLuminanceTable();    // B.5a: 0..8
const MpegVlcTable& DctDcSizeChrominanceTable();  // B.5b: 0..8

// dct_coeff_first and dct_coeff_next (B.5c to B.5g), sign bit not included. Values are
// (level << 8) | run, or one of these.
constexpr int kDctEndOfBlock = -1;
constexpr int kDctEscape = -2;
// Codes not starting with six zeros, indexed by the next 10 bits.
const MpegVlcTable& DctCoefficientTableTop();
// Codes starting with six zeros, indexed by the 10 bits after them.
const MpegVlcTable& DctCoefficientTableLow();

// Raster position of the i-th coefficient of the zigzag scan.
extern const uint8_t kMpegZigzag[64];
// Default intra quantiser matrix, raster order; the default non-intra matrix is 16 everywhere.
extern const uint8_t kMpegDefaultIntraMatrix[64];

}  // namespace vodrel
