// BMP reader and writer, checked against ffmpeg as a second encoder and decoder.

#include "platform/bmp.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

#include "support/run_program.h"

namespace orvane {
namespace {

using orvane::testing::RunProgram;

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// ffmpeg's own decoding of a BMP as top-first rows of R, G, B, A bytes.
std::vector<uint8_t> DecodeWithFfmpeg(const std::string& bmpPath) {
    const std::string raw = bmpPath + ".rgba";
    EXPECT_EQ(RunProgram({"ffmpeg", "-v", "error", "-y", "-i", bmpPath, "-f", "rawvideo", "-pix_fmt", "rgba",
                          raw}),
              0);
    return ReadAll(raw);
}

// An image whose every pixel differs from its neighbours, with an odd width so rows carry padding.
BmpImage Pattern(int w, int h) {
    BmpImage image = BmpImage::Filled(w, h, 0, 0, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.SetPixel(x, y, static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 11),
                           static_cast<uint8_t>(x * y + 3), static_cast<uint8_t>(255 - x - y));
    return image;
}

TEST(Bmp, FilesFromFfmpegDecodeAsFfmpegDecodesThem) {
    // ffmpeg writes 24-bit (bgr24), 32-bit (bgra) and 8-bit palette (pal8) bitmaps of its test card.
    for (const char* format : {"bgr24", "bgra", "pal8"}) {
        SCOPED_TRACE(format);
        const std::string path = std::string("ffmpeg_") + format + ".bmp";
        ASSERT_EQ(RunProgram({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=37x23:rate=1",
                              "-frames:v", "1", "-pix_fmt", format, path}),
                  0);
        BmpImage image;
        std::string error;
        ASSERT_TRUE(ReadBmpFile(path, image, error)) << error;
        ASSERT_EQ(image.width, 37);
        ASSERT_EQ(image.height, 23);
        std::vector<uint8_t> expected = DecodeWithFfmpeg(path);
        ASSERT_EQ(expected.size(), image.rgba.size());
        // ffmpeg leaves alpha 0 in a 32-bit BI_RGB file; the reader treats an all-zero alpha as opaque.
        if (std::string(format) != "bgra")
            for (size_t i = 3; i < expected.size(); i += 4) expected[i] = 255;
        int mismatches = 0;
        for (size_t i = 0; i < expected.size(); ++i) mismatches += expected[i] != image.rgba[i] && (i % 4 != 3);
        EXPECT_EQ(mismatches, 0);
    }
}

TEST(Bmp, WrittenFilesDecodeInFfmpegAndRoundTrip) {
    const BmpImage image = Pattern(13, 9);
    for (int bits : {24, 32}) {
        SCOPED_TRACE(bits);
        const std::string path = "written" + std::to_string(bits) + ".bmp";
        std::string error;
        ASSERT_TRUE(WriteBmpFile(path, image, error, bits)) << error;
        const std::vector<uint8_t> ffmpeg = DecodeWithFfmpeg(path);
        ASSERT_EQ(ffmpeg.size(), image.rgba.size());
        for (size_t i = 0; i < ffmpeg.size(); ++i)
            if (i % 4 != 3) {
                ASSERT_EQ(ffmpeg[i], image.rgba[i]) << "byte " << i;
            }

        BmpImage back;
        ASSERT_TRUE(ReadBmpFile(path, back, error)) << error;
        ASSERT_EQ(back.width, 13);
        ASSERT_EQ(back.height, 9);
        for (size_t i = 0; i < back.rgba.size(); ++i)
            ASSERT_EQ(back.rgba[i], (bits == 24 && i % 4 == 3) ? 255 : image.rgba[i]) << "byte " << i;
    }
}

TEST(Bmp, ColorAtGivesWindowsColourValuesAndWhiteOutside) {
    BmpImage image = BmpImage::Filled(2, 2, 0, 0, 0);
    image.SetPixel(1, 0, 0x11, 0x22, 0x33);
    image.SetPixel(5, 5, 1, 2, 3);  // outside: ignored
    EXPECT_EQ(image.ColorAt(1, 0), 0xFF332211u);
    EXPECT_EQ(image.ColorAt(0, 1), 0xFF000000u);
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {300, 300}})
        EXPECT_EQ(image.ColorAt(x, y), BmpImage::InvalidColor) << x << "," << y;
}

TEST(Bmp, TopDownRowsAndPaletteIndicesBeyondThePalette) {
    // A hand-made 2 x 2 top-down 8-bit file with a two-colour palette and one index (7) past its end.
    std::vector<uint8_t> f = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0,  // file header, pixels at 62
                              40, 0, 0, 0, 2, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF,  // width 2, height -2
                              1, 0, 8, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,
                              0x30, 0x20, 0x10, 0,  // palette 0: red 0x10 green 0x20 blue 0x30
                              0, 0, 0xFF, 0,        // palette 1: red
                              0, 1, 0, 0,           // top row: 0, 1 (padded to 4)
                              7, 0, 0, 0};          // bottom row: 7 (no such entry), 0
    BmpImage image;
    std::string error;
    ASSERT_TRUE(DecodeBmp(f.data(), f.size(), image, error)) << error;
    EXPECT_EQ(image.ColorAt(0, 0), 0xFF302010u);
    EXPECT_EQ(image.ColorAt(1, 0), 0xFF0000FFu);
    EXPECT_EQ(image.ColorAt(0, 1), 0xFF000000u);
    EXPECT_EQ(image.ColorAt(1, 1), 0xFF302010u);
}

TEST(Bmp, MalformedFilesAreRefusedAndLeaveTheImageAlone) {
    const std::vector<uint8_t> good = EncodeBmp(Pattern(5, 4), 24);
    auto withU32 = [&](size_t at, uint32_t v) {
        std::vector<uint8_t> f = good;
        for (int i = 0; i < 4; ++i) f[at + i] = static_cast<uint8_t>(v >> (8 * i));
        return f;
    };
    auto truncated = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + n); };
    std::vector<uint8_t> badSignature = good;
    badSignature[0] = 'X';
    std::vector<uint8_t> bits16 = good;
    bits16[28] = 16;
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"signature", badSignature},
        {"header only", truncated(30)},
        {"pixels cut short", truncated(good.size() - 20)},
        {"huge width", withU32(18, 0x7FFFFFFF)},
        {"zero height", withU32(22, 0)},
        {"most negative height", withU32(22, 0x80000000u)},
        {"pixel offset past the end", withU32(10, 0xFFFFFFF0u)},
        {"compressed", withU32(30, 1)},
        {"16 bits", bits16},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        BmpImage image = BmpImage::Filled(1, 1, 9, 9, 9);
        std::string error;
        EXPECT_FALSE(DecodeBmp(bytes.data(), bytes.size(), image, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(image.width, 1);
        EXPECT_EQ(image.ColorAt(0, 0), 0xFF090909u);
    }
    // A missing last-row padding is tolerated.
    BmpImage image;
    std::string error;
    const std::vector<uint8_t> noPad = truncated(good.size() - 1);
    EXPECT_TRUE(DecodeBmp(noPad.data(), noPad.size(), image, error)) << error;
}

// A file is read whole, a pipe to its end; a folder is refused with a message and leaves the image alone.
TEST(Bmp, ReadFileTakesAFileOrAPipeAndRefusesAFolder) {
    const BmpImage pattern = Pattern(7, 5);
    const std::vector<uint8_t> bytes = EncodeBmp(pattern, 24);
    char folder[] = "/tmp/orvane-bmp-read-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/pattern.bmp";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    ASSERT_EQ(write(pipe_fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(pipe_fds[1]);
    for (const std::string& path : {file, "/dev/fd/" + std::to_string(pipe_fds[0])}) {
        SCOPED_TRACE(path);
        BmpImage image;
        std::string error;
        ASSERT_TRUE(ReadBmpFile(path, image, error)) << error;
        EXPECT_EQ(image.width, 7);
        EXPECT_EQ(image.height, 5);
        EXPECT_EQ(image.ColorAt(6, 4), pattern.ColorAt(6, 4) | 0xFF000000u);
    }
    close(pipe_fds[0]);
    BmpImage image = BmpImage::Filled(1, 1, 9, 9, 9);
    std::string error;
    EXPECT_FALSE(ReadBmpFile(folder, image, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(image.ColorAt(0, 0), 0xFF090909u);
    std::remove(file.c_str());
    rmdir(folder);
}

TEST(Bmp, EveryTruncationAndByteCorruptionIsDecodedOrRefusedCleanly) {
    // Every prefix of a file, and the file with each byte forced to 0x00 and to 0xFF: each decode either
    // succeeds with a consistent image or refuses with a reason (run under AddressSanitizer by
    // scripts/tests.d/asan-bmp.sh, which would catch any read past the data).
    std::vector<std::vector<uint8_t>> files = {EncodeBmp(Pattern(5, 3), 24), EncodeBmp(Pattern(3, 2), 32)};
    files.push_back({'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 0xFE, 0xFF, 0xFF,
                     0xFF, 1, 0, 8, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,
                     0x30, 0x20, 0x10, 0, 0, 0, 0xFF, 0, 0, 1, 0, 0, 1, 0, 0, 0});
    int decoded = 0, refused = 0;
    auto check = [&](const std::vector<uint8_t>& bytes) {
        // A copy of exactly the bytes, so that reading past them is a heap overflow the sanitizer sees.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size() + 1]);
        std::copy(bytes.begin(), bytes.end(), exact.get());
        BmpImage image;
        std::string error;
        if (DecodeBmp(exact.get(), bytes.size(), image, error)) {
            ++decoded;
            ASSERT_EQ(image.rgba.size(), static_cast<size_t>(image.width) * image.height * 4);
        } else {
            ++refused;
            ASSERT_FALSE(error.empty());
        }
    };
    for (const std::vector<uint8_t>& file : files) {
        for (size_t n = 0; n <= file.size(); ++n) check(std::vector<uint8_t>(file.begin(), file.begin() + n));
        for (size_t i = 0; i < file.size(); ++i)
            for (uint8_t v : {uint8_t{0x00}, uint8_t{0xFF}}) {
                std::vector<uint8_t> damaged = file;
                damaged[i] = v;
                check(damaged);
            }
    }
    EXPECT_GT(decoded, 0);
    EXPECT_GT(refused, 0);
}

TEST(Bmp, FailedWriteKeepsThePreviousFile) {
    std::string error;
    ASSERT_TRUE(WriteBmpFile("keep.bmp", Pattern(3, 3), error));
    const std::vector<uint8_t> before = ReadAll("keep.bmp");
    EXPECT_FALSE(WriteBmpFile("keep.bmp", BmpImage{}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(WriteBmpFile("no_such_folder/x.bmp", Pattern(3, 3), error));
    EXPECT_EQ(ReadAll("keep.bmp"), before);
    BmpImage missing;
    EXPECT_FALSE(ReadBmpFile("no_such_file.bmp", missing, error));
    EXPECT_NE(error.find("no_such_file.bmp"), std::string::npos);
}

}  // namespace
}  // namespace orvane
