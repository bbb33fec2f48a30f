// Byte-exact encoding of the SWF bit writer, its records, tags and shapes.  Expected bytes were worked out by
// hand from the SWF file format (bit fields most significant first, numbers little-endian).
#include <gtest/gtest.h>

#include <cstdio>

#include "converter/swf_bit_writer.h"
#include "converter/swf_records.h"
#include "converter/swf_shape.h"
#include "converter/swf_tags.h"

namespace vodrel {
namespace {

using Bytes = std::vector<uint8_t>;

template <typename Tag>
Bytes Encode(Tag& tag) {
    SwfBitWriter out;
    tag.Write(&out);
    return out.Contents();
}

TEST(SwfBitWriter, BitFieldsNumbersAndAlignment) {
    SwfBitWriter w;
    w.WriteBits(0b101, 3);
    w.ByteAlign();
    w.ByteAlign();  // nothing pending: no byte
    w.WriteU16(0x1234);
    w.WriteU32(0xA1B2C3D4);
    w.WriteBits(uint32_t(-3), 4);  // two's complement 1101
    w.WriteBits(0x3FF, 6);         // only the low 6 bits: 111111
    w.WriteBits(0, 0);
    w.ByteAlign();
    EXPECT_EQ(w.Contents(), (Bytes{0xA0, 0x34, 0x12, 0xD4, 0xC3, 0xB2, 0xA1, 0xDF, 0xC0}));

    // A partly filled byte is not part of the contents until aligned.
    SwfBitWriter partial;
    partial.WriteBits(1, 1);
    EXPECT_EQ(partial.TotalLength(), 0);
}

TEST(SwfBitWriter, BitsNeededAndMaxAbs) {
    const struct {
        int64_t v;
        int extra;
        int bits;
    } cases[] = {{0, 1, 1}, {1, 1, 2},      {2, 0, 2},      {2, 1, 3}, {3, 1, 3},          {4, 1, 4},
                 {7, 1, 4}, {16383, 1, 15}, {16384, 1, 16}, {0, 0, 0}, {0xFFFFFFFF, 0, 32}};
    for (const auto& c : cases) EXPECT_EQ(BitsNeeded(c.v, c.extra), c.bits) << c.v << " " << c.extra;
    EXPECT_EQ(MaxAbs(3, -7, 5, 0), 7);
}

TEST(SwfBitWriter, ExternalBlocksKeepTheirPlaceThroughAppendAndFile) {
    const Bytes block = {0xEE, 0xEE, 0xEE};
    SwfBitWriter inner;
    inner.WriteU8(1);
    inner.AddExternalBlock(block.data(), block.size());
    inner.WriteU8(2);
    EXPECT_EQ(inner.TotalLength(), 5);

    SwfBitWriter outer;
    outer.WriteU8(9);
    outer.Append(inner);
    outer.WriteU8(3);
    EXPECT_EQ(outer.Contents(), (Bytes{9, 1, 0xEE, 0xEE, 0xEE, 2, 3}));
    EXPECT_EQ(inner.TotalLength(), 2);  // the block moved

    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(outer.WriteToFile(f));
    std::rewind(f);
    Bytes read(16);
    read.resize(std::fread(read.data(), 1, read.size(), f));
    std::fclose(f);
    EXPECT_EQ(read, (Bytes{9, 1, 0xEE, 0xEE, 0xEE, 2, 3}));
}

TEST(SwfTags, HeaderFormsAndControlTags) {
    for (int length : {62, 63, 5000}) {
        SwfBitWriter body, out;
        for (int i = 0; i < length; ++i) body.WriteU8(0x55);
        out.WriteTagHeader(9, body.TotalLength(), &body);
        const Bytes bytes = out.Contents();
        if (length < 63) {
            ASSERT_EQ(bytes.size(), size_t(length) + 2);
            EXPECT_EQ(bytes[0] | (bytes[1] << 8), 9 * 64 + length);
        } else {
            ASSERT_EQ(bytes.size(), size_t(length) + 6);
            EXPECT_EQ(bytes[0] | (bytes[1] << 8), 9 * 64 + 63);
            EXPECT_EQ(bytes[2] | (bytes[3] << 8) | (bytes[4] << 16) | (bytes[5] << 24), length);
        }
    }
    ShowFrameTag show;
    EXPECT_EQ(Encode(show), (Bytes{0x40, 0x00}));
    SwfBitWriter end;
    end.WriteTagHeader(kSwfTagEnd, 0, nullptr);
    EXPECT_EQ(end.Contents(), (Bytes{0x00, 0x00}));
    SetBackgroundColorTag red(SwfColor::Rgba(255, 0, 0, 17));  // written as RGB
    EXPECT_EQ(Encode(red), (Bytes{0x43, 0x02, 0xFF, 0x00, 0x00}));
    RemoveObjectTag remove(0x0102, 7);
    EXPECT_EQ(Encode(remove), (Bytes{0x44, 0x01, 0x02, 0x01, 0x07, 0x00}));
    PlaceObject2Tag place(5, 3, nullptr);
    EXPECT_EQ(Encode(place), (Bytes{0x85, 0x06, 0x02, 0x05, 0x00, 0x03, 0x00}));
}

TEST(SwfTags, JpegBitmapCarriesTheFileByReference) {
    ResetCharacterIds();
    Bytes jpeg(5000, 0x11);
    jpeg[0] = 0xFF, jpeg[1] = 0xD8, jpeg[4998] = 0xFF, jpeg[4999] = 0xD9;
    DefineBitsJpeg2Tag first(jpeg.data(), jpeg.size());
    DefineBitsJpeg2Tag second(jpeg.data(), jpeg.size());
    EXPECT_EQ(first.CharacterId(), 1);
    EXPECT_EQ(second.CharacterId(), 2);
    const Bytes bytes = Encode(first);
    ASSERT_EQ(bytes.size(), 6u + 5008u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 12),
              (Bytes{0x7F, 0x05, 0x90, 0x13, 0x00, 0x00, 0x01, 0x00, 0xFF, 0xD9, 0xFF, 0xD8}));
    EXPECT_TRUE(std::equal(jpeg.begin(), jpeg.end(), bytes.begin() + 12));
    EXPECT_EQ(Bytes(bytes.end() - 4, bytes.end()), (Bytes{0xFF, 0xD9, 0xFF, 0xD9}));
    ResetCharacterIds();
}

TEST(SwfRecords, ColourRectAndMatrix) {
    SwfBitWriter w;
    SwfColor::Rgba(1, 2, 3, 4).Write(&w);
    SwfColor::Rgb(1, 2, 3).Write(&w);
    SwfMatrix().Write(&w);                                // empty: one zero byte
    SwfMatrix(false, 0, 0, false, 0, 0, 0, 0).Write(&w);  // translation only, 1-bit fields: 2 bytes
    EXPECT_EQ(w.Contents(), (Bytes{1, 2, 3, 4, 1, 2, 3, 0x00, 0x02, 0x00}));

    SwfBitWriter r;
    SwfRect(0, 0, 20000, 18000).Write(&r);
    EXPECT_EQ(r.Contents(), (Bytes{0x80, 0x00, 0x02, 0x71, 0x00, 0x00, 0x02, 0x32, 0x80}));
}

TEST(SwfShapes, StylesAndRecords) {
    StyleList fills;
    for (int i = 0; i < 300; ++i) fills.Add(std::make_unique<SolidFillStyle>(SwfColor::Rgb(0, 0, 0)));
    SwfBitWriter array;
    fills.WriteArray(&array);
    const Bytes arrayBytes = array.Contents();
    EXPECT_EQ(Bytes(arrayBytes.begin(), arrayBytes.begin() + 3), (Bytes{0xFF, 0x2C, 0x01}));

    SwfBitWriter bitmap;
    BitmapFillStyle(false, 3, SwfMatrix()).Write(&bitmap);
    EXPECT_EQ(bitmap.Contents(), (Bytes{0x41, 0x03, 0x00, 0x00}));

    const StraightEdgeRecord vertical(0, 4800), horizontal(-6401, 0), general(3, -2);
    EXPECT_TRUE(vertical.verticalLine);
    EXPECT_EQ(vertical.numBits, 14);
    EXPECT_FALSE(horizontal.verticalLine || horizontal.generalLine);
    EXPECT_EQ(horizontal.numBits, 14);
    SwfBitWriter edges;
    horizontal.Write(&edges);  // 11 1100 0 0 then -6401 in 14 bits
    general.Write(&edges);     // 11 0001 1 011 110
    edges.ByteAlign();
    EXPECT_EQ(edges.Contents(), (Bytes{0xF0, 0x9B, 0xFF, 0x1B, 0xC0}));
}

TEST(SwfShapes, IndexFieldsFollowTheStyleCounts) {
    ResetCharacterIds();
    DefineShape3Tag shape(SwfRect(0, 0, 10, 10));
    EXPECT_EQ(shape.AddFillStyle(std::make_unique<SolidFillStyle>(SwfColor::Rgb(1, 1, 1))), 1);
    EXPECT_EQ(shape.AddFillStyle(std::make_unique<SolidFillStyle>(SwfColor::Rgb(2, 2, 2))), 2);
    shape.FinishStyles();
    EXPECT_EQ(shape.shape.fillBits, 2);
    EXPECT_EQ(shape.shape.lineBits, 0);
    // Selects fill 2 and line 1: the fill index is written as 10, the line index in no bits at all.
    auto record = std::make_unique<StyleChangeRecord>(false, true, true, false, false, 0, 0, 0, 2, 1);
    const StyleChangeRecord* change = record.get();
    shape.AddShapeRecord(std::move(record));
    SwfBitWriter w;
    change->Write(&w);
    w.ByteAlign();
    EXPECT_EQ(w.Contents(), (Bytes{0b00110010}));
    ResetCharacterIds();
}

// The shape the converter defines for a 320 x 240 frame (bitmap id 1, shape id 2).
TEST(SwfShapes, DefineShape3OfA320By240Frame) {
    ResetCharacterIds();
    const uint16_t bitmapId = NextCharacterId();
    DefineShape3Tag shape(SwfRect(0, 0, 6400, 4800));
    shape.AddFillStyle(std::make_unique<BitmapFillStyle>(
        false, 0xFFFF, SwfMatrix(true, 0xA0000, 0xA0000, false, 0, 0, 0, 0)));
    shape.AddFillStyle(std::make_unique<BitmapFillStyle>(
        false, bitmapId, SwfMatrix(true, 6401 * 65536 / 320, 4801 * 65536 / 240, false, 0, 0, 0, 0)));
    shape.FinishStyles();
    shape.AddShapeRecord(std::make_unique<StyleChangeRecord>(false, true, true, false, true, 0, 0, 0, 2, 1));
    shape.AddShapeRecord(std::make_unique<StraightEdgeRecord>(6401, 0));
    shape.AddShapeRecord(std::make_unique<StraightEdgeRecord>(0, 4801));
    shape.AddShapeRecord(std::make_unique<StraightEdgeRecord>(-6401, 0));
    shape.AddShapeRecord(std::make_unique<StraightEdgeRecord>(0, -4801));
    shape.AddShapeRecord(std::make_unique<EndShapeRecord>());
    EXPECT_EQ(shape.CharacterId(), 2);
    EXPECT_EQ(Encode(shape),
              (Bytes{0x30, 0x08, 0x02, 0x00, 0x70, 0x00, 0x0C, 0x80, 0x00, 0x00, 0x96, 0x00, 0x02,
                     0x41, 0xFF, 0xFF, 0xD5, 0x40, 0x00, 0x0A, 0x00, 0x00, 0x04, 0x41, 0x01, 0x00,
                     0xD9, 0x40, 0x0C, 0xC5, 0x00, 0x44, 0x41, 0x00, 0x00, 0x20, 0x34, 0x25, 0xE0,
                     0xC8, 0x0F, 0x8A, 0x58, 0x3E, 0x13, 0x7F, 0xF8, 0xDA, 0x7E, 0x00}));
    ResetCharacterIds();
}

}  // namespace
}  // namespace vodrel
