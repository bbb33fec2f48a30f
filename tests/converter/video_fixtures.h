// Test helpers: programs started with an argument list (never through a shell), videos made at test time
// by the ffmpeg command-line tool, and movies read back by ffmpeg's own SWF demuxer.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "converter/frame_reader.h"
#include "support/run_program.h"

namespace vodrel {

// Runs `args` (args[0] found on PATH), its output to `outputFile` (both streams); returns the exit status,
// or -1 when it could not be started or did not exit normally.
inline int RunProgram(const std::vector<std::string>& args, const std::string& outputFile = "/dev/null") {
    return orvane::testing::RunProgram(args, outputFile, orvane::testing::ErrorOutput::WithStandardOutput);
}

inline std::vector<uint8_t> ReadBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool FileExists(const std::string& name) {
    struct stat s;
    return stat(name.c_str(), &s) == 0;
}

// Stripe width of the frame-index pattern: stripe k (from the left) is white when bit k of the frame
// number is set.  Wide flat stripes survive Cinepak and JPEG.
constexpr int kStripeWidth = 40;

// The ffmpeg source of the frame-index pattern at width x height and `rate` frames per second.
inline std::string StripeSource(int width, int height, const std::string& rate) {
    return "nullsrc=size=" + std::to_string(width) + "x" + std::to_string(height) + ":rate=" + rate +
           ",format=gray,geq=lum='if(bitand(N,pow(2,trunc(X/" + std::to_string(kStripeWidth) + "))),235,16)'";
}

// Makes `file` with ffmpeg: the stripe pattern, `frames` frames, then `encode` (codec options).
inline void MakeStripeVideo(const std::string& file, int width, int height, const std::string& rate,
                            int frames, const std::vector<std::string>& encode) {
    std::vector<std::string> args = {"ffmpeg",    "-v",
                                     "error",     "-y",
                                     "-f",        "lavfi",
                                     "-i",        StripeSource(width, height, rate),
                                     "-frames:v", std::to_string(frames)};
    args.insert(args.end(), encode.begin(), encode.end());
    args.push_back(file);
    ASSERT_EQ(RunProgram(args), 0) << "ffmpeg could not make " << file;
}

// The ffmpeg source of the two-half index pattern: the top half is the stripe pattern of the frame number,
// the bottom half its negative, so that a wrong frame, a frame upside down and a mirrored frame all read
// differently from the right one.
inline std::string IndexPatternSource(int width, int height, const std::string& rate) {
    const std::string bit = "bitand(N,pow(2,trunc(X/" + std::to_string(kStripeWidth) + ")))";
    return "nullsrc=size=" + std::to_string(width) + "x" + std::to_string(height) + ":rate=" + rate +
           ",format=gray,geq=lum='if(lt(Y,H/2),if(" + bit + ",235,16),if(" + bit + ",16,235))'";
}

// Reads the frame number back from a top-down grey picture of the stripe pattern.
inline int StripeNumber(const uint8_t* grey, int width, int height) {
    int n = 0;
    for (int k = 0; (k + 1) * kStripeWidth <= width && k < 16; ++k) {
        if (grey[size_t(height / 2) * width + k * kStripeWidth + kStripeWidth / 2] > 128) n |= 1 << k;
    }
    return n;
}

// Reads the frame number back from a decoded frame (bottom-up BGR rows; the pattern is the same on every
// row).
inline int FrameStripeNumber(const FrameBuffer& frame) {
    std::vector<uint8_t> green(size_t(frame.width) * frame.height);
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            green[size_t(y) * frame.width + x] = frame.pixels[size_t(y) * frame.stride + 3 * x + 1];
    return StripeNumber(green.data(), frame.width, frame.height);
}

// Reads the frame number back from a decoded frame (bottom-up BGR rows) of the two-half index pattern;
// -1 when the bottom half is not the negative of the top half (a flipped or damaged picture).
inline int FrameIndexPatternNumber(const FrameBuffer& frame) {
    auto greenAt = [&frame](int x, int topDownRow) {
        return frame.pixels[size_t(frame.height - 1 - topDownRow) * frame.stride + 3 * x + 1];
    };
    int top = 0, bottom = 0;
    for (int k = 0; (k + 1) * kStripeWidth <= frame.width && k < 16; ++k) {
        const int x = k * kStripeWidth + kStripeWidth / 2;
        if (greenAt(x, frame.height / 4) > 128) top |= 1 << k;
        if (greenAt(x, frame.height * 3 / 4) < 128) bottom |= 1 << k;
    }
    return top == bottom ? top : -1;
}

// Decodes every picture of an SWF movie with ffmpeg's SWF demuxer and reads their stripe numbers.
inline std::vector<int> SwfStripeNumbers(const std::string& movie, int width, int height) {
    const std::string raw = movie + ".grey";
    std::vector<int> numbers;
    EXPECT_EQ(RunProgram({"ffmpeg", "-v", "error", "-y", "-i", movie, "-f", "rawvideo", "-pix_fmt", "gray",
                          "-fps_mode", "passthrough", raw}),
              0);
    const std::vector<uint8_t> grey = ReadBytes(raw);
    const size_t frameBytes = size_t(width) * height;
    for (size_t offset = 0; offset + frameBytes <= grey.size(); offset += frameBytes)
        numbers.push_back(StripeNumber(grey.data() + offset, width, height));
    return numbers;
}

// Runs a test in a folder of its own (named after the test) under the test program's working folder.
class ScratchFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        home_ = cwd;
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string folder = std::string(info->test_suite_name()) + "." + info->name();
        std::replace(folder.begin(), folder.end(), '/', '_');  // names of parameterised tests
        RunProgram({"rm", "-rf", folder});
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
        ASSERT_EQ(chdir(folder.c_str()), 0);
    }
    void TearDown() override { ASSERT_EQ(chdir(home_.c_str()), 0); }

  private:
    std::string home_;
};

}  // namespace vodrel
