// The MPEG-1 decoder against FFmpeg's decode of the same ffmpeg-made streams, picture by picture.
#include "converter/mpeg_decoder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "mpeg_test_support.h"

namespace vodrel {
namespace {

using mpegtest::FfmpegDecode;
using mpegtest::MakeClip;
using mpegtest::Psnr;
using mpegtest::YuvPicture;

struct ClipCase {
    const char* name;
    const char* source;
    int frames;
    std::vector<std::string> codec;
    const char* format;
};

void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

const std::vector<ClipCase>& Clips() {
    static const std::vector<ClipCase> clips = {
        {"ip_elementary", "testsrc2=size=176x144:rate=25", 30, {"-bf", "0", "-g", "12", "-q:v", "4"}, "mpeg1video"},
        {"ipb_elementary", "testsrc2=size=176x144:rate=25", 40, {"-bf", "2", "-g", "12", "-q:v", "3"},
         "mpeg1video"},
        {"ipb_system_2997", "testsrc2=size=200x120:rate=30000/1001", 40, {"-bf", "2", "-g", "15", "-q:v", "5"},
         "mpeg"},
        {"odd_size_system", "mandelbrot=size=202x98:rate=25", 30, {"-bf", "3", "-g", "9", "-b:v", "400k"}, "mpeg"},
        {"fast_motion_fcode", "testsrc2=size=320x240:rate=25,scroll=h=0.05:v=0.03", 24,
         {"-bf", "2", "-g", "24", "-q:v", "2", "-me_range", "64"}, "mpeg"},
        {"intra_only_matrix", "testsrc=size=96x64:rate=24", 8, {"-g", "1", "-q:v", "8", "-intra_matrix",
         "8,16,19,22,26,27,29,34,16,16,22,24,27,29,34,37,19,22,26,27,29,34,34,38,22,22,26,27,29,34,37,40,"
         "22,26,27,29,32,35,40,48,26,27,29,32,35,40,48,58,26,27,29,34,38,46,56,69,27,29,35,38,46,56,69,90"},
         "mpeg1video"},
    };
    return clips;
}

std::string FixtureDir() {
    const std::string dir = "mpeg_fixtures";
    mkdir(dir.c_str(), 0755);
    return dir + "/";
}

class MpegAgainstFfmpeg : public ::testing::TestWithParam<ClipCase> {};

TEST_P(MpegAgainstFfmpeg, EveryPictureWithin50dB) {
    const ClipCase& c = GetParam();
    const std::string path = FixtureDir() + c.name + ".mpg";
    ASSERT_TRUE(MakeClip(path, c.source, c.frames, c.codec, c.format));
    MpegDecoder decoder;
    ASSERT_EQ(decoder.OpenStream(path), 0);
    ASSERT_EQ(decoder.BuildPictureIndex(), 0);
    ASSERT_FALSE(decoder.IsMpeg2());
    ASSERT_EQ(decoder.InitSequence(), 0);
    const int w = decoder.Sequence().horizontalSize, h = decoder.Sequence().verticalSize;
    const std::vector<YuvPicture> expected = FfmpegDecode(path, w, h);
    ASSERT_EQ(decoder.PictureCount(), c.frames);
    ASSERT_EQ(static_cast<int>(expected.size()), c.frames);
    double worst = 99;
    for (int n = 0; n < c.frames; ++n) {
        MpegPlanes p;
        ASSERT_EQ(decoder.DecodePlanes(n, p), 0);
        const int cw = (w + 1) / 2, ch = (h + 1) / 2;
        const double y = Psnr(p.y, p.codedWidth, expected[n].y, w, h);
        const double cb = Psnr(p.cb, p.codedWidth / 2, expected[n].cb, cw, ch);
        const double cr = Psnr(p.cr, p.codedWidth / 2, expected[n].cr, cw, ch);
        EXPECT_GE(std::min({y, cb, cr}), 50.0) << "picture " << n << ": Y " << y << " Cb " << cb << " Cr " << cr;
        worst = std::min({worst, y, cb, cr});
    }
    // Rising display order decodes every picture exactly once.
    EXPECT_EQ(decoder.PicturesDecoded(), c.frames);
    RecordProperty("worst_psnr_db", std::to_string(worst));
}

// FNV-1a over bytes, continuing from h.
uint64_t Fnv1a(const uint8_t* p, size_t n, uint64_t h) {
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    return h;
}

// The hashes recorded for each clip: of the clip's bytes (ffmpeg's encoder, single-threaded), of every
// decoded picture's three coded planes in display order, and of those of the damaged elementary clip (in
// which one picture lost its start code: its frame is lost, at its place, the pictures after it keep
// theirs, and the picture before it ends at its last macroblock, its lost neighbour's slices not decoded
// over it). Speed work on the decoder must not change a byte; a clip made by another ffmpeg build is not
// the recorded one, and the case is skipped then.
struct RecordedDecode {
    const char* name;
    uint64_t clip;
    uint64_t planes;
    uint64_t damagedPlanes;
};
const RecordedDecode kRecorded[] = {
    {"ip_elementary", 0x9D47E63B22CCAFCFull, 0x2791EE30AD8014F7ull, 0x97D51CCB8130DCDAull},
    {"ipb_elementary", 0x06B0BCDF6C6C68BCull, 0xBFB1BCD421CC8D6Eull, 0x5A97392807986051ull},
    {"ipb_system_2997", 0xD01FEAD0DA094280ull, 0x8860F73F1DE25431ull, 0},
    {"odd_size_system", 0xA2FAE9B82FA094B7ull, 0x3BACEC340A3FB9B5ull, 0},
    {"fast_motion_fcode", 0x44D2ACC892668318ull, 0xCB16F3F70D5A712Eull, 0},
    {"intra_only_matrix", 0x1B8FD4C48D215832ull, 0x98414171960BD7A9ull, 0x6F250749B929EBCEull},
};

// Makes the golden clip of case c (single-threaded encoder) and returns its hash.
uint64_t MakeGoldenClip(const ClipCase& c, const std::string& path) {
    std::vector<std::string> codec = c.codec;
    codec.insert(codec.end(), {"-threads", "1"});
    EXPECT_TRUE(MakeClip(path, c.source, c.frames, codec, c.format));
    const std::vector<uint8_t> bytes = mpegtest::ReadFileBytes(path);
    return Fnv1a(bytes.data(), bytes.size(), 0xCBF29CE484222325ull);
}

// Hash of every picture's three coded planes (or its result code where it fails) in display order.
uint64_t HashOfDecodedPlanes(const std::string& path) {
    MpegDecoder decoder;
    EXPECT_EQ(decoder.OpenStream(path), 0);
    EXPECT_EQ(decoder.BuildPictureIndex(), 0);
    EXPECT_EQ(decoder.InitSequence(), 0);
    uint64_t planes = 0xCBF29CE484222325ull;
    for (int n = 0; n < decoder.PictureCount(); ++n) {
        MpegPlanes p;
        const int result = decoder.DecodePlanes(n, p);
        if (result != 0) {
            planes = Fnv1a(reinterpret_cast<const uint8_t*>(&result), sizeof result, planes);
            continue;
        }
        const size_t luma = static_cast<size_t>(p.codedWidth) * p.codedHeight;
        planes = Fnv1a(p.y, luma, planes);
        planes = Fnv1a(p.cb, luma / 4, planes);
        planes = Fnv1a(p.cr, luma / 4, planes);
    }
    return planes;
}

TEST_P(MpegAgainstFfmpeg, DecodedPlanesAreByteForByteTheRecordedOnes) {
    const ClipCase& c = GetParam();
    const std::string path = FixtureDir() + c.name + "_golden.mpg";
    const uint64_t clip = MakeGoldenClip(c, path);
    const auto* r = std::find_if(std::begin(kRecorded), std::end(kRecorded),
                                 [&](const RecordedDecode& d) { return std::string(d.name) == c.name; });
    ASSERT_NE(r, std::end(kRecorded));
    if (clip != r->clip) GTEST_SKIP() << "ffmpeg made another clip than the recorded one";
    EXPECT_EQ(HashOfDecodedPlanes(path), r->planes);
}

// The same for damaged clips: one byte in every 397 after the first 64 inverted (but none in the 24 bytes
// after a start code prefix), so that slices end early
// on invalid codes, blocks overrun, and vectors point far outside the picture.
TEST_P(MpegAgainstFfmpeg, DamagedClipDecodesByteForByteAsRecorded) {
    const ClipCase& c = GetParam();
    if (std::string(c.format) != "mpeg1video") GTEST_SKIP() << "elementary streams only";
    const std::string path = FixtureDir() + c.name + "_damaged.mpg";
    const uint64_t clip = MakeGoldenClip(c, path);
    const auto* r = std::find_if(std::begin(kRecorded), std::end(kRecorded),
                                 [&](const RecordedDecode& d) { return std::string(d.name) == c.name; });
    ASSERT_NE(r, std::end(kRecorded));
    if (clip != r->clip) GTEST_SKIP() << "ffmpeg made another clip than the recorded one";
    std::vector<uint8_t> bytes = mpegtest::ReadFileBytes(path);
    const auto nearStartCode = [&](size_t at) {  // keeps headers and the system layer readable
        for (size_t k = at >= 24 ? at - 24 : 0; k + 2 <= at; ++k)
            if (bytes[k] == 0 && bytes[k + 1] == 0 && bytes[k + 2] == 1) return true;
        return false;
    };
    for (size_t at = 64; at < bytes.size(); at += 397)
        if (!nearStartCode(at)) bytes[at] = static_cast<uint8_t>(~bytes[at]);
    mpegtest::WriteFileBytes(path, bytes);
    EXPECT_EQ(HashOfDecodedPlanes(path), r->damagedPlanes);
}

INSTANTIATE_TEST_SUITE_P(Clips, MpegAgainstFfmpeg, ::testing::ValuesIn(Clips()),
                         [](const ::testing::TestParamInfo<ClipCase>& p) { return p.param.name; });

// Two streams joined end to end, the second with an intra matrix of its own: every picture decodes with the
// matrices of its own sequence, read in order, backwards, and again through the kept index of the path.
TEST(MpegSequences, JoinedSequencesDecodeWithTheirOwnQuantiserMatrices) {
    const std::string first = FixtureDir() + "joined_first.m1v", second = FixtureDir() + "joined_second.m1v";
    const std::string source = "testsrc2=size=176x144:rate=25";
    ASSERT_TRUE(MakeClip(first, source, 14, {"-bf", "2", "-g", "6", "-q:v", "3"}, "mpeg1video"));
    std::string coarse = "8";
    for (int i = 1; i < 64; ++i) coarse += i < 8 ? ",20" : ",60";
    ASSERT_TRUE(MakeClip(second, "testsrc2=size=176x144:rate=25,hflip,vflip", 14,
                         {"-bf", "2", "-g", "6", "-q:v", "3", "-intra_matrix", coarse}, "mpeg1video"));
    std::vector<uint8_t> joined = mpegtest::ReadFileBytes(first);
    const std::vector<uint8_t> tail = mpegtest::ReadFileBytes(second);
    joined.insert(joined.end(), tail.begin(), tail.end());
    const std::string path = FixtureDir() + "joined.mpg";
    mpegtest::WriteFileBytes(path, joined);
    const std::vector<YuvPicture> expected = FfmpegDecode(path, 176, 144);
    ASSERT_EQ(expected.size(), 28u);

    for (int pass = 0; pass < 2; ++pass) {  // the second pass takes the kept index
        MpegDecoder decoder;
        ASSERT_EQ(decoder.OpenStream(path), 0);
        ASSERT_EQ(decoder.BuildPictureIndex(), 0);
        ASSERT_EQ(decoder.InitSequence(), 0);
        ASSERT_EQ(decoder.PictureCount(), 28);
        EXPECT_EQ(decoder.Index().matrices.size(), 2u);
        std::vector<int> order;
        for (int n = 0; n < 28; ++n) order.push_back(pass == 0 ? n : 27 - n);
        for (int n : order) {
            MpegPlanes p;
            ASSERT_EQ(decoder.DecodePlanes(n, p), 0);
            EXPECT_GE(Psnr(p.y, p.codedWidth, expected[n].y, 176, 144), 50.0) << "pass " << pass << " picture " << n;
            EXPECT_GE(Psnr(p.cb, p.codedWidth / 2, expected[n].cb, 88, 72), 50.0) << "pass " << pass << " picture " << n;
        }
    }
}

}  // namespace
}  // namespace vodrel
