// The shared frame record and the DIB-to-frame conversion of the readers, the default reader operations and
// the choice of reader by file name.
#include "converter/frame_reader.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "converter/avi_reader.h"
#include "converter/dib_header.h"
#include "converter/mpeg_reader.h"
#include "converter/quicktime_reader.h"
#include "converter/reader_factory.h"
#include "dib_reader_stub.h"

namespace vodrel {
namespace {

// Packs a DIB: header, `palette` (4 bytes an entry), then `rows` as stored (each padded by the caller).
std::vector<uint8_t> MakeDib(int width, int height, int bits, const std::vector<uint8_t>& palette,
                             const std::vector<uint8_t>& rows, uint32_t clrUsed = 0) {
    DibInfoHeader h;
    h.biWidth = width;
    h.biHeight = height;
    h.biBitCount = uint16_t(bits);
    h.biClrUsed = clrUsed;
    std::vector<uint8_t> dib(kDibInfoHeaderSize);
    WriteDibInfoHeader(h, dib.data());
    dib.insert(dib.end(), palette.begin(), palette.end());
    dib.insert(dib.end(), rows.begin(), rows.end());
    return dib;
}

TEST(FrameBuffer, StrideIsTheDibRowAndAllocateRefusesBadSizes) {
    EXPECT_EQ(FrameBuffer::StrideFor(1), 4);
    EXPECT_EQ(FrameBuffer::StrideFor(3), 12);
    EXPECT_EQ(FrameBuffer::StrideFor(320), 960);
    EXPECT_EQ(FrameBuffer::StrideFor(351), 1056);

    FrameBuffer frame;
    EXPECT_EQ(frame.index, -1);
    EXPECT_TRUE(frame.pixels.empty());
    ASSERT_TRUE(frame.Allocate(320, 240));
    EXPECT_EQ(frame.byteSize, 230400);
    EXPECT_EQ(frame.bitsPerPixel, 24);
    for (auto [w, h] :
         {std::pair{0, 10}, {10, 0}, {-5, 10}, {kMaxFrameDimension + 1, 1}, {1, kMaxFrameDimension + 1}}) {
        EXPECT_FALSE(frame.Allocate(w, h)) << w << " x " << h;
        EXPECT_EQ(frame.width, 320);
    }
}

TEST(ConvertDibToFrame, EachSupportedDepthGivesBottomUpBgrRows) {
    DibReader reader;
    FrameBuffer frame;

    // 8 bits, 2 x 2, rows padded to 4 bytes; the palette is read from the entries after the header; an
    // index beyond a short palette (biClrUsed = 2) gives black.
    const std::vector<uint8_t> palette = {1, 2, 3, 0, 4, 5, 6, 0};
    ASSERT_EQ(reader.Convert(MakeDib(2, 2, 8, palette, {0, 1, 0, 0, 1, 7, 0, 0}, 2), &frame), 0);
    EXPECT_EQ(frame.stride, 8);
    EXPECT_EQ(std::vector<uint8_t>(frame.pixels.begin(), frame.pixels.begin() + 6),
              (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(std::vector<uint8_t>(frame.pixels.begin() + 8, frame.pixels.begin() + 14),
              (std::vector<uint8_t>{4, 5, 6, 0, 0, 0}));

    // 16 bits 5-5-5: channels shifted into the high bits, low 3 bits zero, bit 15 ignored.
    ASSERT_EQ(reader.Convert(MakeDib(2, 1, 16, {}, {0xFF, 0xFF, 0x21, 0x04}), &frame), 0);
    EXPECT_EQ(std::vector<uint8_t>(frame.pixels.begin(), frame.pixels.begin() + 6),
              (std::vector<uint8_t>{0xF8, 0xF8, 0xF8, 8, 8, 8}));

    // 32 bits: the fourth byte is dropped.
    ASSERT_EQ(reader.Convert(MakeDib(1, 1, 32, {}, {9, 8, 7, 99}), &frame), 0);
    EXPECT_EQ(std::vector<uint8_t>(frame.pixels.begin(), frame.pixels.begin() + 3),
              (std::vector<uint8_t>{9, 8, 7}));

    // 24 bits, 1 x 2 bottom-up: rows keep their stored order.
    ASSERT_EQ(reader.Convert(MakeDib(1, 2, 24, {}, {1, 2, 3, 0, 4, 5, 6, 0}), &frame), 0);
    EXPECT_EQ(frame.pixels, (std::vector<uint8_t>{1, 2, 3, 0, 4, 5, 6, 0}));

    // The same rows stored top-down (negative height) are flipped into bottom-up order.
    ASSERT_EQ(reader.Convert(MakeDib(1, -2, 24, {}, {1, 2, 3, 0, 4, 5, 6, 0}), &frame), 0);
    EXPECT_EQ(frame.height, 2);
    EXPECT_EQ(frame.pixels, (std::vector<uint8_t>{4, 5, 6, 0, 1, 2, 3, 0}));
}

TEST(ConvertDibToFrame, RefusesWhatItCannotConvertSafely) {
    DibReader reader;
    FrameBuffer frame;
    EXPECT_EQ(reader.Convert(MakeDib(2, 1, 4, std::vector<uint8_t>(64), {0x12, 0, 0, 0}), &frame),
              kReaderUnsupportedDepth);
    EXPECT_EQ(reader.Convert(MakeDib(2, 1, 24, {}, {}), nullptr), kReaderOutOfMemory);
    // Pixels missing at the end, a palette count that runs past the DIB, a header cut short, absurd sizes.
    EXPECT_EQ(reader.Convert(MakeDib(4, 4, 24, {}, std::vector<uint8_t>(47)), &frame), kReaderOutOfMemory);
    EXPECT_EQ(reader.Convert(MakeDib(1, 1, 8, {}, {0, 0, 0, 0}, 0xFFFFFFFFu), &frame), kReaderOutOfMemory);
    EXPECT_EQ(reader.Convert(std::vector<uint8_t>(39), &frame), kReaderOutOfMemory);
    EXPECT_EQ(reader.Convert(MakeDib(0x7FFFFFFF, 0x7FFFFFFF, 24, {}, {}), &frame), kReaderOutOfMemory);
    EXPECT_EQ(reader.Convert(MakeDib(1, int32_t(0x80000000), 24, {}, {}), &frame), kReaderOutOfMemory);
}

TEST(FrameReaderDefaults, FrameTimesAndAudioOperations) {
    DibReader reader;
    int ms = 0;
    EXPECT_EQ(reader.FrameIndexToMs(3, &ms), 0);
    EXPECT_EQ(ms, 120);
    reader.rate = 29.97f;
    EXPECT_EQ(reader.FrameIndexToMs(1000, &ms), 0);
    EXPECT_EQ(ms, 33366);
    reader.rateResult = kReaderNotOpen;
    EXPECT_EQ(reader.FrameIndexToMs(3, &ms), kReaderNotOpen);
    EXPECT_EQ(ms, -1);

    int a = 0, b = 0, c = 0, d = 0;
    WaveFormat format;
    EXPECT_EQ(reader.AudioSampleToMs(10, &ms), kReaderNotSupported);
    EXPECT_EQ(reader.GetAudioInfo(&a, &b, &c, &d, 1), kReaderNotSupported);
    EXPECT_EQ(reader.GetAudioFormat(&format, &a), kReaderNotSupported);
    EXPECT_EQ(reader.ReadAudio(0, 1, nullptr, 0, &a, &b, 0), kReaderNotSupported);
    EXPECT_EQ(reader.GetFirstFrameIndex(), 0);
    EXPECT_EQ(reader.GetLastFrameIndex(), -1);
}

TEST(CreateFrameReader, ChoosesByTheLastThreeCharactersWithoutCase) {
    for (const char* path : {"clip.avi", "CLIP.AVI", "avi", "dir.mov/x.aVi"}) {
        EXPECT_NE(dynamic_cast<AviReader*>(CreateFrameReader(path).get()), nullptr) << path;
    }
    for (const char* path : {"movie.MOV", "dir.avi/x.mov"}) {
        EXPECT_NE(dynamic_cast<QuickTimeReader*>(CreateFrameReader(path).get()), nullptr) << path;
    }
    EXPECT_NE(dynamic_cast<MpegReader*>(CreateFrameReader("a.Mpg").get()), nullptr);
    for (const char* path : {"", "clip.mpeg", "clip.qt", "av", "clip.avi ", "clip.mp4"}) {
        EXPECT_EQ(CreateFrameReader(path), nullptr) << path;
    }
}

}  // namespace
}  // namespace vodrel
