// `vodrel clip.mpg` on MPEG-1 streams made by the ffmpeg tool: the movie shows the source frames that fall
// on each eighth of a second, read back from a frame-number stripe pattern.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "video_fixtures.h"

namespace vodrel {
namespace {

const std::string kVodrel = std::string(ORVANE_BIN_DIR) + "/vodrel";

using VodrelMpeg = ScratchFolderTest;

// Makes clip.mpg (`frames` frames at `rate`, then `encode`), converts it and checks the movie's frames.
void ExpectEighthsOfASecond(int width, int height, const std::string& rate, float framesPerSecond, int frames,
                            const std::vector<std::string>& encode) {
    std::vector<std::string> options = {"-c:v", "mpeg1video", "-q:v", "2"};
    options.insert(options.end(), encode.begin(), encode.end());
    MakeStripeVideo("clip.mpg", width, height, rate, frames, options);
    ASSERT_EQ(RunProgram({kVodrel, "clip.mpg"}), 0);
    const float step = framesPerSecond * 0.125f;
    const int outputFrames = static_cast<int>(frames / double(framesPerSecond) * 8);
    std::vector<int> expected;
    for (int i = 0; i < outputFrames; ++i) expected.push_back(static_cast<int>(i * double(step)));
    EXPECT_EQ(SwfStripeNumbers("Sample.swf", width, height), expected);
}

TEST_F(VodrelMpeg, ElementaryStreamWithBPicturesAt2997) {
    ExpectEighthsOfASecond(330, 50, "30000/1001", 30000.0f / 1001, 45, {"-bf", "2", "-g", "9", "-f", "mpeg1video"});
}

TEST_F(VodrelMpeg, SystemStreamWithOpenGopsAt25) {
    ExpectEighthsOfASecond(344, 40, "25", 25.0f, 60, {"-bf", "3", "-g", "12", "-f", "mpeg"});
}

}  // namespace
}  // namespace vodrel
