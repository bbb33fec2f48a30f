#include "converter/mpeg_vlc.h"

#include <cassert>

namespace vodrel {

MpegVlcTable::MpegVlcTable(int bits, const std::vector<MpegVlcCode>& codes, MpegVlcSelect select)
    : bits_(bits), entries_(static_cast<size_t>(1) << bits) {
    for (const MpegVlcCode& c : codes) {
        uint32_t code = 0;
        int length = 0;
        int leadingZeros = 0;
        for (const char* p = c.bits; *p; ++p) {
            if (*p == ' ') continue;
            code = (code << 1) | static_cast<uint32_t>(*p - '0');
            ++length;
            if (code == 0) ++leadingZeros;
        }
        const bool prefixed = leadingZeros >= kMpegVlcZeroPrefix && length > kMpegVlcZeroPrefix;
        if (select == MpegVlcSelect::kWithoutZeroPrefix && prefixed) continue;
        if (select == MpegVlcSelect::kZeroPrefixStripped) {
            if (!prefixed) continue;
            length -= kMpegVlcZeroPrefix;
        }
        assert(length <= bits && "code longer than its table");
        const uint32_t first = code << (bits - length);
        const uint32_t count = 1u << (bits - length);
        for (uint32_t i = 0; i < count; ++i) {
            MpegVlcEntry& e = entries_[first + i];
            assert(e.length == 0 && "two codes share a prefix");
            e.value = static_cast<int16_t>(c.value);
            e.length = static_cast<uint8_t>(length);
        }
    }
}

const MpegVlcTable& MacroblockAddressIncrementTable() {
    static const MpegVlcTable table(11, {
        {"1", 1},              {"011", 2},            {"010", 3},
        {"0011", 4},           {"0010", 5},           {"0001 1", 6},
        {"0001 0", 7},         {"0000 111", 8},       {"0000 110", 9},
        {"0000 1011", 10},     {"0000 1010", 11},     {"0000 1001", 12},
        {"0000 1000", 13},     {"0000 0111", 14},     {"0000 0110", 15},
        {"0000 0101 11", 16},  {"0000 0101 10", 17},  {"0000 0101 01", 18},
        {"0000 0101 00", 19},  {"0000 0100 11", 20},  {"0000 0100 10", 21},
        {"0000 0100 011", 22}, {"0000 0100 010", 23}, {"0000 0100 001", 24},
        {"0000 0100 000", 25}, {"0000 0011 111", 26}, {"0000 0011 110", 27},
        {"0000 0011 101", 28}, {"0000 0011 100", 29}, {"0000 0011 011", 30},
        {"0000 0011 010", 31}, {"0000 0011 001", 32}, {"0000 0011 000", 33},
        {"0000 0001 111", kMbaStuffing},              {"0000 0001 000", kMbaEscape},
    });
    return table;
}

const MpegVlcTable& MacroblockTypeTable(int pictureCodingType) {
    static const MpegVlcTable intra(2, {
        {"1", kMbIntra},
        {"01", kMbIntra | kMbQuant},
    });
    static const MpegVlcTable predicted(6, {
        {"1", kMbMotionForward | kMbPattern},
        {"01", kMbPattern},
        {"001", kMbMotionForward},
        {"0001 1", kMbIntra},
        {"0001 0", kMbMotionForward | kMbPattern | kMbQuant},
        {"0000 1", kMbPattern | kMbQuant},
        {"0000 01", kMbIntra | kMbQuant},
    });
    static const MpegVlcTable bidirectional(6, {
        {"10", kMbMotionForward | kMbMotionBackward},
        {"11", kMbMotionForward | kMbMotionBackward | kMbPattern},
        {"010", kMbMotionBackward},
        {"011", kMbMotionBackward | kMbPattern},
        {"0010", kMbMotionForward},
        {"0011", kMbMotionForward | kMbPattern},
        {"0001 1", kMbIntra},
        {"0001 0", kMbMotionForward | kMbMotionBackward | kMbPattern | kMbQuant},
        {"0000 11", kMbMotionForward | kMbPattern | kMbQuant},
        {"0000 10", kMbMotionBackward | kMbPattern | kMbQuant},
        {"0000 01", kMbIntra | kMbQuant},
    });
    static const MpegVlcTable dcOnly(1, {
        {"1", kMbIntra},
    });
    switch (pictureCodingType) {
        case 2: return predicted;
        case 3: return bidirectional;
        case 4: return dcOnly;
        default: return intra;
    }
}

const MpegVlcTable& CodedBlockPatternTable() {
    static const MpegVlcTable table(9, {
        {"111", 60},         {"1101", 4},         {"1100", 8},         {"1011", 16},
        {"1010", 32},        {"1001 1", 12},      {"1001 0", 48},      {"1000 1", 20},
        {"1000 0", 40},      {"0111 1", 28},      {"0111 0", 44},      {"0110 1", 52},
        {"0110 0", 56},      {"0101 1", 1},       {"0101 0", 61},      {"0100 1", 2},
        {"0100 0", 62},      {"0011 11", 24},     {"0011 10", 36},     {"0011 01", 3},
        {"0011 00", 63},     {"0010 111", 5},     {"0010 110", 9},     {"0010 101", 17},
        {"0010 100", 33},    {"0010 011", 6},     {"0010 010", 10},    {"0010 001", 18},
        {"0010 000", 34},    {"0001 1111", 7},    {"0001 1110", 11},   {"0001 1101", 19},
        {"0001 1100", 35},   {"0001 1011", 13},   {"0001 1010", 49},   {"0001 1001", 21},
        {"0001 1000", 41},   {"0001 0111", 14},   {"0001 0110", 50},   {"0001 0101", 22},
        {"0001 0100", 42},   {"0001 0011", 15},   {"0001 0010", 51},   {"0001 0001", 23},
        {"0001 0000", 43},   {"0000 1111", 25},   {"0000 1110", 37},   {"0000 1101", 26},
        {"0000 1100", 38},   {"0000 1011", 29},   {"0000 1010", 45},   {"0000 1001", 53},
        {"0000 1000", 57},   {"0000 0111", 30},   {"0000 0110", 46},   {"0000 0101", 54},
        {"0000 0100", 58},   {"0000 0011 1", 31}, {"0000 0011 0", 47}, {"0000 0010 1", 55},
        {"0000 0010 0", 59}, {"0000 0001 1", 27}, {"0000 0001 0", 39},
    });
    return table;
}

const MpegVlcTable& MotionCodeTable() {
    // Each magnitude's code is followed by a sign bit: 0 positive, 1 negative.
    static const MpegVlcTable table(11, {
        {"1", 0},
        {"010", 1},            {"011", -1},
        {"0010", 2},           {"0011", -2},
        {"0001 0", 3},         {"0001 1", -3},
        {"0000 110", 4},       {"0000 111", -4},
        {"0000 1010", 5},      {"0000 1011", -5},
        {"0000 1000", 6},      {"0000 1001", -6},
        {"0000 0110", 7},      {"0000 0111", -7},
        {"0000 0101 10", 8},   {"0000 0101 11", -8},
        {"0000 0101 00", 9},   {"0000 0101 01", -9},
        {"0000 0100 10", 10},  {"0000 0100 11", -10},
        {"0000 0100 010", 11}, {"0000 0100 011", -11},
        {"0000 0100 000", 12}, {"0000 0100 001", -12},
        {"0000 0011 110", 13}, {"0000 0011 111", -13},
        {"0000 0011 100", 14}, {"0000 0011 101", -14},
        {"0000 0011 010", 15}, {"0000 0011 011", -15},
        {"0000 0011 000", 16}, {"0000 0011 001", -16},
    });
    return table;
}

const MpegVlcTable& DctDcSizeLuminanceTable() {
    static const MpegVlcTable table(7, {
        {"100", 0},    {"00", 1},      {"01", 2},       {"101", 3},       {"110", 4},
        {"1110", 5},   {"1111 0", 6},  {"1111 10", 7},  {"1111 110", 8},
    });
    return table;
}

const MpegVlcTable& DctDcSizeChrominanceTable() {
    static const MpegVlcTable table(8, {
        {"00", 0},      {"01", 1},       {"10", 2},        {"110", 3},        {"1110", 4},
        {"1111 0", 5},  {"1111 10", 6},  {"1111 110", 7},  {"1111 1110", 8},
    });
    return table;
}

namespace {
constexpr int RunLevel(int run, int level) { return (level << 8) | run; }

// dct_coeff_next without the sign bit. "1s" (run 0, level 1) of dct_coeff_first is handled by the caller.
const std::vector<MpegVlcCode>& DctCodes() {
    static const std::vector<MpegVlcCode> codes = {
        {"10", kDctEndOfBlock},
        {"0000 01", kDctEscape},
        {"11", RunLevel(0, 1)},
        {"011", RunLevel(1, 1)},
        {"0100", RunLevel(0, 2)},
        {"0101", RunLevel(2, 1)},
        {"0010 1", RunLevel(0, 3)},
        {"0011 1", RunLevel(3, 1)},
        {"0011 0", RunLevel(4, 1)},
        {"0001 10", RunLevel(1, 2)},
        {"0001 11", RunLevel(5, 1)},
        {"0001 01", RunLevel(6, 1)},
        {"0001 00", RunLevel(7, 1)},
        {"0000 110", RunLevel(0, 4)},
        {"0000 100", RunLevel(2, 2)},
        {"0000 111", RunLevel(8, 1)},
        {"0000 101", RunLevel(9, 1)},
        {"0010 0110", RunLevel(0, 5)},
        {"0010 0001", RunLevel(0, 6)},
        {"0010 0101", RunLevel(1, 3)},
        {"0010 0100", RunLevel(3, 2)},
        {"0010 0111", RunLevel(10, 1)},
        {"0010 0011", RunLevel(11, 1)},
        {"0010 0010", RunLevel(12, 1)},
        {"0010 0000", RunLevel(13, 1)},
        {"0000 0010 10", RunLevel(0, 7)},
        {"0000 0011 00", RunLevel(1, 4)},
        {"0000 0010 11", RunLevel(2, 3)},
        {"0000 0011 11", RunLevel(4, 2)},
        {"0000 0010 01", RunLevel(5, 2)},
        {"0000 0011 10", RunLevel(14, 1)},
        {"0000 0011 01", RunLevel(15, 1)},
        {"0000 0010 00", RunLevel(16, 1)},
        {"0000 0001 1101", RunLevel(0, 8)},
        {"0000 0001 1000", RunLevel(0, 9)},
        {"0000 0001 0011", RunLevel(0, 10)},
        {"0000 0001 0000", RunLevel(0, 11)},
        {"0000 0001 1011", RunLevel(1, 5)},
        {"0000 0001 0100", RunLevel(2, 4)},
        {"0000 0001 1100", RunLevel(3, 3)},
        {"0000 0001 0010", RunLevel(4, 3)},
        {"0000 0001 1110", RunLevel(6, 2)},
        {"0000 0001 0101", RunLevel(7, 2)},
        {"0000 0001 0001", RunLevel(8, 2)},
        {"0000 0001 1111", RunLevel(17, 1)},
        {"0000 0001 1010", RunLevel(18, 1)},
        {"0000 0001 1001", RunLevel(19, 1)},
        {"0000 0001 0111", RunLevel(20, 1)},
        {"0000 0001 0110", RunLevel(21, 1)},
        {"0000 0000 1101 0", RunLevel(0, 12)},
        {"0000 0000 1100 1", RunLevel(0, 13)},
        {"0000 0000 1100 0", RunLevel(0, 14)},
        {"0000 0000 1011 1", RunLevel(0, 15)},
        {"0000 0000 1011 0", RunLevel(1, 6)},
        {"0000 0000 1010 1", RunLevel(1, 7)},
        {"0000 0000 1010 0", RunLevel(2, 5)},
        {"0000 0000 1001 1", RunLevel(3, 4)},
        {"0000 0000 1001 0", RunLevel(5, 3)},
        {"0000 0000 1000 1", RunLevel(9, 2)},
        {"0000 0000 1000 0", RunLevel(10, 2)},
        {"0000 0000 1111 1", RunLevel(22, 1)},
        {"0000 0000 1111 0", RunLevel(23, 1)},
        {"0000 0000 1110 1", RunLevel(24, 1)},
        {"0000 0000 1110 0", RunLevel(25, 1)},
        {"0000 0000 1101 1", RunLevel(26, 1)},
        {"0000 0000 0111 11", RunLevel(0, 16)},
        {"0000 0000 0111 10", RunLevel(0, 17)},
        {"0000 0000 0111 01", RunLevel(0, 18)},
        {"0000 0000 0111 00", RunLevel(0, 19)},
        {"0000 0000 0110 11", RunLevel(0, 20)},
        {"0000 0000 0110 10", RunLevel(0, 21)},
        {"0000 0000 0110 01", RunLevel(0, 22)},
        {"0000 0000 0110 00", RunLevel(0, 23)},
        {"0000 0000 0101 11", RunLevel(0, 24)},
        {"0000 0000 0101 10", RunLevel(0, 25)},
        {"0000 0000 0101 01", RunLevel(0, 26)},
        {"0000 0000 0101 00", RunLevel(0, 27)},
        {"0000 0000 0100 11", RunLevel(0, 28)},
        {"0000 0000 0100 10", RunLevel(0, 29)},
        {"0000 0000 0100 01", RunLevel(0, 30)},
        {"0000 0000 0100 00", RunLevel(0, 31)},
        {"0000 0000 0011 000", RunLevel(0, 32)},
        {"0000 0000 0010 111", RunLevel(0, 33)},
        {"0000 0000 0010 110", RunLevel(0, 34)},
        {"0000 0000 0010 101", RunLevel(0, 35)},
        {"0000 0000 0010 100", RunLevel(0, 36)},
        {"0000 0000 0010 011", RunLevel(0, 37)},
        {"0000 0000 0010 010", RunLevel(0, 38)},
        {"0000 0000 0010 001", RunLevel(0, 39)},
        {"0000 0000 0010 000", RunLevel(0, 40)},
        {"0000 0000 0011 111", RunLevel(1, 8)},
        {"0000 0000 0011 110", RunLevel(1, 9)},
        {"0000 0000 0011 101", RunLevel(1, 10)},
        {"0000 0000 0011 100", RunLevel(1, 11)},
        {"0000 0000 0011 011", RunLevel(1, 12)},
        {"0000 0000 0011 010", RunLevel(1, 13)},
        {"0000 0000 0011 001", RunLevel(1, 14)},
        {"0000 0000 0001 0011", RunLevel(1, 15)},
        {"0000 0000 0001 0010", RunLevel(1, 16)},
        {"0000 0000 0001 0001", RunLevel(1, 17)},
        {"0000 0000 0001 0000", RunLevel(1, 18)},
        {"0000 0000 0001 0100", RunLevel(6, 3)},
        {"0000 0000 0001 1010", RunLevel(11, 2)},
        {"0000 0000 0001 1001", RunLevel(12, 2)},
        {"0000 0000 0001 1000", RunLevel(13, 2)},
        {"0000 0000 0001 0111", RunLevel(14, 2)},
        {"0000 0000 0001 0110", RunLevel(15, 2)},
        {"0000 0000 0001 0101", RunLevel(16, 2)},
        {"0000 0000 0001 1111", RunLevel(27, 1)},
        {"0000 0000 0001 1110", RunLevel(28, 1)},
        {"0000 0000 0001 1101", RunLevel(29, 1)},
        {"0000 0000 0001 1100", RunLevel(30, 1)},
        {"0000 0000 0001 1011", RunLevel(31, 1)},
    };
    return codes;
}

}  // namespace

const MpegVlcTable& DctCoefficientTableTop() {
    static const MpegVlcTable table(10, DctCodes(), MpegVlcSelect::kWithoutZeroPrefix);
    return table;
}

const MpegVlcTable& DctCoefficientTableLow() {
    static const MpegVlcTable table(10, DctCodes(), MpegVlcSelect::kZeroPrefixStripped);
    return table;
}

const uint8_t kMpegZigzag[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
    12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
    35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
    58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

const uint8_t kMpegDefaultIntraMatrix[64] = {
    8,  16, 19, 22, 26, 27, 29, 34,
    16, 16, 22, 24, 27, 29, 34, 37,
    19, 22, 26, 27, 29, 34, 34, 38,
    22, 22, 26, 27, 29, 34, 37, 40,
    22, 26, 27, 29, 32, 35, 40, 48,
    26, 27, 29, 32, 35, 40, 48, 58,
    26, 27, 29, 34, 38, 46, 56, 69,
    27, 29, 35, 38, 46, 56, 69, 83,
};

}  // namespace vodrel
