// The frame bitmap and its JPEG export, decoded again with libjpeg's decompressor.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "converter/dib_frame.h"
#include "converter/dib_header.h"
#include "converter/write_dib_to_jpeg.h"
#include "file_size_limit.h"
#include "jpeg_decode.h"

namespace vodrel {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes MakeDib(int width, int height, int bits, const Bytes& palette, const Bytes& rows) {
    DibInfoHeader h;
    h.biWidth = width;
    h.biHeight = height;
    h.biBitCount = uint16_t(bits);
    Bytes dib(kDibInfoHeaderSize);
    WriteDibInfoHeader(h, dib.data());
    dib.insert(dib.end(), palette.begin(), palette.end());
    dib.insert(dib.end(), rows.begin(), rows.end());
    return dib;
}

// A width x height DIB of `bits` whose stored row r repeats the pixel bytes `rowPixel(r)`; padding bytes
// are filled with 0xEE so that reading them would show.  A negative height stores the rows top-down.
template <typename RowPixel>
Bytes UniformRowsDib(int width, int height, int bits, const Bytes& palette, RowPixel rowPixel) {
    const size_t rowBytes = size_t(DibRowBytes(width, bits));
    Bytes rows;
    for (int r = 0; r < std::abs(height); ++r) {
        Bytes row;
        const Bytes pixel = rowPixel(r);
        while (row.size() + pixel.size() <= size_t(width) * bits / 8 || row.empty())
            row.insert(row.end(), pixel.begin(), pixel.end());
        row.resize(rowBytes, 0xEE);
        rows.insert(rows.end(), row.begin(), row.end());
    }
    return MakeDib(width, height, bits, palette, rows);
}

void ExpectRgbNear(const uint8_t* p, int r, int g, int b, const std::string& what) {
    EXPECT_NEAR(p[0], r, 3) << what;
    EXPECT_NEAR(p[1], g, 3) << what;
    EXPECT_NEAR(p[2], b, 3) << what;
}

TEST(DibFrame, BuildsAHeaderedCopyOfTheFrame) {
    FrameBuffer frame;
    DibFrame dib;
    EXPECT_FALSE(dib.BuildFromFrame(nullptr));
    EXPECT_FALSE(dib.BuildFromFrame(&frame));  // no pixels
    EXPECT_EQ(dib.GetKind(), DibFrame::kEmpty);
    ASSERT_TRUE(frame.Allocate(320, 240));
    frame.pixels[0] = 7;
    ASSERT_TRUE(dib.BuildFromFrame(&frame));
    EXPECT_EQ(dib.GetKind(), DibFrame::kFromFrame);
    ASSERT_EQ(dib.DibSize(), 40u + 230400u);
    DibInfoHeader h;
    ASSERT_TRUE(ReadDibInfoHeader(dib.Dib(), dib.DibSize(), &h));
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 320);
    EXPECT_EQ(h.biHeight, 240);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, 24);
    EXPECT_EQ(h.biCompression, 0u);
    EXPECT_EQ(h.biSizeImage, 230400u);
    EXPECT_EQ(dib.Dib()[40], 7);
    frame.byteSize = 5;  // sizes that disagree with the buffer are refused
    EXPECT_FALSE(dib.BuildFromFrame(&frame));
    dib.Release();
    EXPECT_EQ(dib.Dib(), nullptr);
}

TEST(WriteDibToJpeg, FiveBitChannelTable) {
    const struct {
        unsigned in;
        int out;
    } cases[] = {{0, 0}, {1, 16}, {2, 24}, {30, 248}, {31, 255}};
    for (const auto& c : cases) EXPECT_EQ(ExpandFiveBitChannel(c.in), c.out) << c.in;
}

// Each depth, with the stored bottom row a different colour from the rest, so that both the colour
// conversion and the row order show in the decoded picture.  16 x 16 pixels keep JPEG blocks clean.
TEST(WriteDibToJpeg, EveryDepthDecodesToTheSameTopDownPicture) {
    const Bytes palette2 = {0x10, 0x20, 0x30, 0, 0xF0, 0xE0, 0xD0, 0};
    Bytes palette16(64, 0), palette256(1024, 0);
    std::copy(palette2.begin(), palette2.end(), palette16.begin());
    std::copy(palette2.begin(), palette2.end(), palette256.begin());
    const struct {
        int bits;
        Bytes palette;
        Bytes top, bottom;  // pixel bytes of the top rows and of the bottom row
        int topRgb[3], bottomRgb[3];
    } cases[] = {
        {1, palette2, {0x00}, {0xFF}, {0x30, 0x20, 0x10}, {0xD0, 0xE0, 0xF0}},
        {4, palette16, {0x00}, {0x11}, {0x30, 0x20, 0x10}, {0xD0, 0xE0, 0xF0}},
        {8, palette256, {0x00}, {0x01}, {0x30, 0x20, 0x10}, {0xD0, 0xE0, 0xF0}},
        {16, {}, {0xFF, 0x7F}, {0x21, 0x04}, {255, 255, 255}, {16, 16, 16}},
        {24, {}, {0x10, 0x20, 0x30}, {0xF0, 0xE0, 0xD0}, {0x30, 0x20, 0x10}, {0xD0, 0xE0, 0xF0}},
        {32, {}, {0x10, 0x20, 0x30, 0x99}, {0xF0, 0xE0, 0xD0, 0x99}, {0x30, 0x20, 0x10}, {0xD0, 0xE0, 0xF0}},
    };
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.bits) + " bits";
        const Bytes dib =
            UniformRowsDib(16, 16, c.bits, c.palette, [&c](int r) { return r < 8 ? c.bottom : c.top; });
        std::string error = "stale";
        ASSERT_TRUE(WriteDibToJpeg(dib.data(), dib.size(), 100, "depth.jpg", &error))
            << what << ": " << error;
        EXPECT_EQ(error, "");
        const DecodedJpeg jpeg = DecodeJpegFile("depth.jpg");
        ASSERT_TRUE(jpeg.ok) << what;
        ASSERT_EQ(jpeg.width, 16);
        ASSERT_EQ(jpeg.height, 16);
        ExpectRgbNear(jpeg.Pixel(4, 2), c.topRgb[0], c.topRgb[1], c.topRgb[2], what + " top");
        ExpectRgbNear(jpeg.Pixel(4, 13), c.bottomRgb[0], c.bottomRgb[1], c.bottomRgb[2], what + " bottom");
    }
}

TEST(WriteDibToJpeg, PaddingOfOddWidthsIsSkippedAndTopDownDibsKeepTheirOrder) {
    // 3 pixels wide: 9 bytes of pixels and 3 padding bytes of 0xEE per stored row.
    const Bytes dib = UniformRowsDib(3, 2, 24, {}, [](int) { return Bytes{0x40, 0x80, 0xC0}; });
    std::string error;
    ASSERT_TRUE(WriteDibToJpeg(dib.data(), dib.size(), 100, "odd.jpg", &error)) << error;
    DecodedJpeg jpeg = DecodeJpegFile("odd.jpg");
    ASSERT_TRUE(jpeg.ok);
    for (int x = 0; x < 3; ++x) ExpectRgbNear(jpeg.Pixel(x, 1), 0xC0, 0x80, 0x40, "odd width");

    // Negative height: the first stored row is the top.
    const Bytes topDown = UniformRowsDib(16, -16, 24, {}, [](int r) {
        return r < 8 ? Bytes{0, 0, 255} : Bytes{255, 0, 0};
    });
    ASSERT_TRUE(WriteDibToJpeg(topDown.data(), topDown.size(), 100, "topdown.jpg", &error)) << error;
    jpeg = DecodeJpegFile("topdown.jpg");
    ASSERT_EQ(jpeg.height, 16);
    ExpectRgbNear(jpeg.Pixel(8, 2), 255, 0, 0, "top");
    ExpectRgbNear(jpeg.Pixel(8, 13), 0, 0, 255, "bottom");
}

TEST(WriteDibToJpeg, RefusalsNameTheirCauseAndLeaveNoFile) {
    const Bytes good = UniformRowsDib(8, 8, 24, {}, [](int) { return Bytes{1, 2, 3}; });
    Bytes badDepth = good;
    badDepth[14] = 2;
    Bytes truncated(good.begin(), good.end() - 1);
    const struct {
        const Bytes* dib;
        int quality;
        std::string file;
        std::string error;
    } cases[] = {
        {&good, 101, "refused.jpg", "Invalid input data"},
        {&good, -1, "refused.jpg", "Invalid input data"},
        {nullptr, 50, "refused.jpg", "Invalid input data"},
        {&good, 50, "", "Invalid input data"},
        {&truncated, 50, "refused.jpg", "Invalid input data"},
        {&badDepth, 50, "refused.jpg", "Invalid bitmap bit count"},
        {&good, 50, "no_such_folder/x.jpg", "Cannot open no_such_folder/x.jpg: No such file or directory"},
        // A named pipe without a reader would keep an ordinary open waiting for ever.
        {&good, 50, "pipe.jpg", "Cannot open pipe.jpg: not a regular file"},
        // Symbolic links are not written through, whether their target is a file or not yet there.
        {&good, 50, "link.jpg", "Cannot open link.jpg: not a regular file (a symbolic link)"},
        {&good, 50, "dangling.jpg", "Cannot open dangling.jpg: not a regular file (a symbolic link)"},
    };
    for (const char* name : {"pipe.jpg", "link.jpg", "dangling.jpg", "victim.txt", "nowhere.jpg"})
        std::remove(name);
    ASSERT_EQ(mkfifo("pipe.jpg", 0644), 0);
    std::ofstream("victim.txt") << "the user's own file";
    ASSERT_EQ(symlink("victim.txt", "link.jpg"), 0);
    ASSERT_EQ(symlink("nowhere.jpg", "dangling.jpg"), 0);
    alarm(60);  // a writer that waits on the pipe ends this test program instead of hanging it
    for (const auto& c : cases) {
        std::remove("refused.jpg");
        std::string error;
        EXPECT_FALSE(WriteDibToJpeg(c.dib ? c.dib->data() : nullptr, c.dib ? c.dib->size() : 0, c.quality,
                                    c.file, &error));
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(DecodeJpegFile("refused.jpg").ok);
    }
    alarm(0);
    struct stat pipe {};
    EXPECT_TRUE(stat("pipe.jpg", &pipe) == 0 && S_ISFIFO(pipe.st_mode)) << "the pipe is left as it was";
    std::ifstream in("victim.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the user's own file");
    EXPECT_NE(access("nowhere.jpg", F_OK), 0);
    for (const char* name : {"link.jpg", "dangling.jpg"}) {
        struct stat link {};
        EXPECT_TRUE(lstat(name, &link) == 0 && S_ISLNK(link.st_mode)) << name << " is left as it was";
    }
    for (const char* name : {"pipe.jpg", "link.jpg", "dangling.jpg", "victim.txt"}) std::remove(name);
}

// The picture in memory is the file's picture byte for byte, and what the file writing refuses it refuses
// before compressing anything; a picture that cannot be compressed leaves no bytes behind.
TEST(WriteDibToJpeg, ThePictureInMemoryIsTheFilesPicture) {
    const Bytes dib = UniformRowsDib(24, 10, 24, {}, [](int r) { return Bytes{uint8_t(r * 20), 90, 200}; });
    std::string error;
    Bytes jpeg;
    ASSERT_TRUE(CompressDibToJpeg(dib.data(), dib.size(), 75, &jpeg, &error)) << error;
    ASSERT_TRUE(WriteDibToJpeg(dib.data(), dib.size(), 75, "picture.jpg", &error)) << error;
    std::ifstream file("picture.jpg", std::ios::binary);
    EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(file), {}), jpeg);
    EXPECT_TRUE(WriteJpegFile("again.jpg", jpeg, &error)) << error;
    std::ifstream again("again.jpg", std::ios::binary);
    EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(again), {}), jpeg);
    EXPECT_FALSE(WriteJpegFile("", jpeg, &error));
    EXPECT_EQ(error, "Invalid input data");

    Bytes badDepth = dib;
    badDepth[14] = 2;
    const struct {
        const Bytes* dib;
        int quality;
        std::string error;
    } refused[] = {
        {&dib, 101, "Invalid input data"},
        {nullptr, 50, "Invalid input data"},
        {&badDepth, 50, "Invalid bitmap bit count"},
    };
    for (const auto& c : refused) {
        jpeg = {1, 2, 3};
        EXPECT_FALSE(CompressDibToJpeg(c.dib ? c.dib->data() : nullptr, c.dib ? c.dib->size() : 0, c.quality,
                                       &jpeg, &error));
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(jpeg.empty());
    }
    for (const char* name : {"picture.jpg", "again.jpg"}) std::remove(name);
}

// Under a file-size limit with SIGXFSZ as a shell leaves it (its default action ends the process).
TEST(WriteDibToJpeg, AFileSizeLimitIsAFailureNotTheEndOfTheProcess) {
    const Bytes dib = UniformRowsDib(64, 64, 24, {}, [](int r) { return Bytes{uint8_t(r * 4), 7, 200}; });
    std::remove("full.jpg");
    std::string error;
    {
        FileSizeLimit limit(100);
        EXPECT_FALSE(WriteDibToJpeg(dib.data(), dib.size(), 90, "full.jpg", &error));
    }
    EXPECT_EQ(error, "Cannot write full.jpg: File too large");
    EXPECT_NE(access("full.jpg", F_OK), 0) << "no partial picture is left";
    std::string again;
    EXPECT_TRUE(WriteDibToJpeg(dib.data(), dib.size(), 90, "full.jpg", &again)) << again;
}

}  // namespace
}  // namespace vodrel
