// The MPEG-1 decoder against FFmpeg's decode of the same ffmpeg-made streams, picture by picture.
#include "converter/mpeg_decoder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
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

INSTANTIATE_TEST_SUITE_P(Clips, MpegAgainstFfmpeg, ::testing::ValuesIn(Clips()),
                         [](const ::testing::TestParamInfo<ClipCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vodrel
