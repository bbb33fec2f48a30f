// Frame k of every reader is the k-th picture shown, whatever order the codec stores its pictures in: clips
// made by ffmpeg at test time with B pictures (MPEG-4 Part 2 and H.264 in AVI and QuickTime, MPEG-1 in a
// system stream) and without (MJPEG, raw, Cinepak), whose frames carry their number in a pattern that a
// wrong frame or a flipped one does not match.  Random reads give the pictures of sequential reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "converter/convert_video_to_swf.h"
#include "converter/reader_factory.h"
#include "video_fixtures.h"

namespace vodrel {
namespace {

struct OrderCase {
    const char* name;
    const char* file;  // its extension chooses the reader
    const char* rate;  // QuickTime movies are sampled ten times a second: made at 10 frames per second
    std::vector<std::string> encode;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

const std::vector<OrderCase>& OrderCases() {
    static const std::vector<OrderCase> cases = {
        {"mpeg4_b_frames_avi", "clip.avi", "25", {"-c:v", "mpeg4", "-bf", "2", "-g", "12", "-q:v", "2"}},
        {"mpeg4_b_frames_closed_gop_avi",
         "clip.avi",
         "25",
         {"-c:v", "mpeg4", "-bf", "2", "-g", "9", "-flags", "+cgop", "-sc_threshold", "1000000000", "-q:v",
          "2"}},
        {"h264_b_frames_avi",
         "clip.avi",
         "25",
         {"-c:v", "libx264", "-bf", "3", "-g", "12", "-crf", "10", "-pix_fmt", "yuv420p"}},
        {"h264_b_frames_mov",
         "clip.mov",
         "10",
         {"-c:v", "libx264", "-bf", "3", "-g", "12", "-crf", "10", "-pix_fmt", "yuv420p"}},
        {"mpeg4_b_frames_mov", "clip.mov", "10", {"-c:v", "mpeg4", "-bf", "2", "-g", "12", "-q:v", "2"}},
        {"mjpeg_avi", "clip.avi", "25", {"-c:v", "mjpeg", "-q:v", "2", "-pix_fmt", "yuvj420p"}},
        {"raw_avi", "clip.avi", "25", {"-c:v", "rawvideo", "-pix_fmt", "bgr24"}},
        {"cinepak_avi", "clip.avi", "25", {"-c:v", "cinepak", "-pix_fmt", "rgb24"}},
        {"mpeg1_b_frames_system_stream",
         "clip.mpg",
         "25",
         {"-c:v", "mpeg1video", "-bf", "2", "-g", "12", "-q:v", "2", "-f", "mpeg"}},
    };
    return cases;
}

constexpr int kFrames = 40;
constexpr int kWidth = 6 * kStripeWidth;  // six bits of frame number
constexpr int kHeight = 32;

class DisplayOrder : public ScratchFolderTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(DisplayOrder, FrameKIsTheKthPictureShownInAnyReadOrder) {
    const OrderCase& c = GetParam();
    std::vector<std::string> args = {"ffmpeg",    "-v",
                                     "error",     "-y",
                                     "-f",        "lavfi",
                                     "-i",        IndexPatternSource(kWidth, kHeight, c.rate),
                                     "-frames:v", std::to_string(kFrames)};
    args.insert(args.end(), c.encode.begin(), c.encode.end());
    args.push_back(c.file);
    ASSERT_EQ(RunProgram(args), 0) << "ffmpeg could not make " << c.name;

    std::unique_ptr<FrameReader> sequential = CreateFrameReader(c.file);
    ASSERT_EQ(sequential->Open(0, c.file), 0);
    ASSERT_EQ(sequential->GetFrameCount(), kFrames);
    std::vector<std::vector<uint8_t>> pictures;
    for (int k = 0; k < kFrames; ++k) {
        FrameBuffer frame;
        ASSERT_EQ(sequential->ReadFrame(&frame, k, 0), 0) << "frame " << k;
        EXPECT_EQ(FrameIndexPatternNumber(frame), k);
        pictures.push_back(frame.pixels);
    }

    std::vector<int> order;
    for (int k = 0; k < kFrames; ++k) order.push_back(k);
    std::mt19937 rng(18);
    std::shuffle(order.begin(), order.end(), rng);
    order.insert(order.end(), {kFrames - 1, 0, 13, 12, 11, 10, 25, 24, 2, 1});
    std::unique_ptr<FrameReader> random = CreateFrameReader(c.file);
    ASSERT_EQ(random->Open(0, c.file), 0);
    for (int k : order) {
        FrameBuffer frame;
        ASSERT_EQ(random->ReadFrame(&frame, k, 0), 0) << "frame " << k;
        EXPECT_TRUE(frame.pixels == pictures[size_t(k)])
            << "frame " << k << " shows " << FrameIndexPatternNumber(frame);
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, DisplayOrder, ::testing::ValuesIn(OrderCases()),
                         [](const ::testing::TestParamInfo<OrderCase>& p) { return p.param.name; });

// The whole conversion of a DivX-style AVI: every output frame shows the source frame of its moment.
TEST_F(ScratchFolderTest, BFrameAviConvertsWithEveryFrameInPlace) {
    MakeStripeVideo("divx.avi", 280, 32, "25", 60, {"-c:v", "mpeg4", "-bf", "2", "-q:v", "2"});
    std::vector<std::string> lines;
    ASSERT_EQ(ConvertVideoToSwf("divx.avi", [&lines](const std::string& l) { lines.push_back(l); }), 0);
    EXPECT_TRUE(lines.empty()) << lines.front();
    std::vector<int> expected;
    for (int i = 0; i < 60 * 8 / 25; ++i) expected.push_back(i * 25 / 8);
    EXPECT_EQ(SwfStripeNumbers(kMovieFileName, 280, 32), expected);
}

}  // namespace
}  // namespace vodrel
