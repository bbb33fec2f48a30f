// The converter end to end: videos made by ffmpeg at test time, converted by the vodrel program or the
// driver, and the movies read back by ffmpeg's SWF demuxer and by a header reader of the test's own.
#include "converter/convert_video_to_swf.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <set>

#include "converter/swf_tags.h"
#include "jpeg_decode.h"
#include "swf_reading.h"
#include "video_fixtures.h"

namespace vodrel {
namespace {

const std::string kVodrel = std::string(ORVANE_BIN_DIR) + "/vodrel";

struct SwfHeader {
    int version = 0;
    uint32_t fileLength = 0;
    int64_t xmax = 0, ymax = 0;
    int rate = 0;
    int frameCount = 0;
    size_t size = 0;  // bytes of the header: the tags start here
};

// Reads the header of an SWF file bit by bit, as the format describes it.
SwfHeader ReadSwfHeader(const std::vector<uint8_t>& file) {
    SwfHeader h;
    if (file.size() < 21 || file[0] != 'F' || file[1] != 'W' || file[2] != 'S') return h;
    h.version = file[3];
    h.fileLength = file[4] | (file[5] << 8) | (file[6] << 16) | (uint32_t(file[7]) << 24);
    size_t bit = 64;
    auto bits = [&file, &bit](int n) {
        int64_t v = 0;
        for (int i = 0; i < n; ++i, ++bit) v = (v << 1) | ((file[bit / 8] >> (7 - bit % 8)) & 1);
        return v;
    };
    const int nbits = int(bits(5));
    bits(nbits);
    h.xmax = bits(nbits);
    bits(nbits);
    h.ymax = bits(nbits);
    const size_t next = (bit + 7) / 8;
    h.rate = file[next + 1];
    h.frameCount = file[next + 2] | (file[next + 3] << 8);
    h.size = next + 4;
    return h;
}

std::vector<int> Expected(int outputFrames, const std::function<int(int)>& sourceFrame) {
    std::vector<int> v;
    for (int i = 0; i < outputFrames; ++i) v.push_back(sourceFrame(i));
    return v;
}

using ConverterProgram = ScratchFolderTest;

TEST_F(ConverterProgram, CinepakAviGivesOneFrameForEachEighthOfASecond) {
    MakeStripeVideo("clip.avi", 280, 60, "25", 100, {"-c:v", "cinepak", "-pix_fmt", "rgb24"});
    ASSERT_EQ(RunProgram({kVodrel, "clip.avi"}), 0);
    EXPECT_EQ(ReadSwfHeader(ReadBytes("Sample.swf")).frameCount, 32);
    // Output frame i shows the source frame at i / 8 seconds: 0, 3, 6, 9, 12, 15, 18, 21, 25, ...
    EXPECT_EQ(SwfStripeNumbers("Sample.swf", 280, 60), Expected(32, [](int i) { return i * 25 / 8; }));
}

TEST_F(ConverterProgram, UncompressedAviAtEightFramesPerSecondKeepsEveryFrame) {
    MakeStripeVideo("clip.AVI", 320, 240, "8", 12, {"-c:v", "rawvideo", "-pix_fmt", "bgr24"});
    ASSERT_EQ(RunProgram({kVodrel, "clip.AVI"}), 0);
    const std::vector<uint8_t> file = ReadBytes("Sample.swf");
    const SwfHeader h = ReadSwfHeader(file);
    EXPECT_EQ(h.version, 4);
    EXPECT_EQ(h.fileLength, file.size());
    EXPECT_EQ(h.xmax, 6400);
    EXPECT_EQ(h.ymax, 4800);
    EXPECT_EQ(h.rate, 8);
    EXPECT_EQ(h.frameCount, 12);
    EXPECT_EQ(SwfStripeNumbers("Sample.swf", 320, 240), Expected(12, [](int i) { return i; }));
}

TEST_F(ConverterProgram, QuickTimeMovieIsSampledTenTimesASecond) {
    // Three seconds at 25 frames per second: 30 samples, 24 output frames; output frame i takes sample
    // trunc(i x 1.25), the picture at that many tenths of a second.
    MakeStripeVideo("clip.mov", 320, 240, "25", 75, {"-c:v", "qtrle"});
    ASSERT_EQ(RunProgram({kVodrel, "clip.mov"}), 0);
    EXPECT_EQ(SwfStripeNumbers("Sample.swf", 320, 240),
              Expected(24, [](int i) { return (i * 5 / 4) * 25 / 10; }));
}

TEST_F(ConverterProgram, MpegVideoGoesThroughTheMpegReader) {
    MakeStripeVideo("clip.Mpg", 320, 48, "25", 50, {"-c:v", "mpeg1video", "-q:v", "2"});
    ASSERT_EQ(RunProgram({kVodrel, "clip.Mpg"}), 0);
    EXPECT_EQ(SwfStripeNumbers("Sample.swf", 320, 48), Expected(16, [](int i) { return i * 25 / 8; }));
}

TEST_F(ConverterProgram, FramesWiderThanTheFixedHeaderFieldsStillMakeAValidMovie) {
    MakeStripeVideo("wide.avi", 1000, 880, "8", 3, {"-c:v", "rawvideo", "-pix_fmt", "bgr24"});
    ASSERT_EQ(RunProgram({kVodrel, "wide.avi"}), 0);
    const std::vector<uint8_t> file = ReadBytes("Sample.swf");
    const SwfHeader h = ReadSwfHeader(file);
    EXPECT_EQ(h.xmax, 20000);
    EXPECT_EQ(h.ymax, 17600);
    EXPECT_EQ(h.frameCount, 3);
    EXPECT_EQ(h.fileLength, file.size());
    EXPECT_EQ(SwfStripeNumbers("Sample.swf", 1000, 880), (std::vector<int>{0, 1, 2}));
}

TEST_F(ConverterProgram, FramesOf3300PixelsMakeAMovieWhoseShapesParse) {
    MakeStripeVideo("wide.avi", 3300, 16, "8", 2, {"-c:v", "rawvideo", "-pix_fmt", "bgr24"});
    ASSERT_EQ(RunProgram({kVodrel, "wide.avi"}), 0);
    const std::vector<uint8_t> file = ReadBytes("Sample.swf");
    const SwfHeader h = ReadSwfHeader(file);
    EXPECT_EQ(h.xmax, 66000);
    EXPECT_EQ(h.fileLength, file.size());
    int shapes = 0;
    for (const TagView& tag : ReadTags(file, h.size)) {
        if (tag.code != 32) continue;
        ++shapes;
        const ShapeOutline shape = ReadShape3(tag.body);
        ASSERT_TRUE(shape.parsed);
        EXPECT_EQ(shape.xmax, 66000);
        EXPECT_EQ(shape.points.back(), std::make_pair(int64_t(0), int64_t(0)));
        int64_t right = 0;
        for (const auto& p : shape.points) right = std::max(right, p.first);
        EXPECT_EQ(right, 66001);
    }
    EXPECT_EQ(shapes, 2);
    EXPECT_EQ(SwfStripeNumbers("Sample.swf", 3300, 16), (std::vector<int>{0, 1}));
}

TEST_F(ConverterProgram, WritesNothingAndFailsForWhatItCannotConvert) {
    {
        std::ofstream text("notes.avi");
        text << "not a video\n";
    }
    std::ofstream("empty.mov").close();
    MakeStripeVideo("clip.mpeg", 64, 48, "25", 2, {"-c:v", "mpeg1video"});
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{kVodrel}, "Usage: vodrel VIDEO"},
        {{kVodrel, ""}, "Vodrel: No video file given."},
        {{kVodrel, "clip.mpeg", "extra.avi"}, "Vodrel: Too many arguments"},
        {{kVodrel, "-h", "extra"}, "Vodrel: Too many arguments"},
        {{kVodrel, "notes.avi"}, "Vodrel: Cannot open notes.avi"},
        {{kVodrel, "empty.mov"}, "Vodrel: Cannot open empty.mov"},
        {{kVodrel, "missing.avi"}, "Vodrel: Cannot open missing.avi"},
        {{kVodrel, "clip.mpeg"}, "Vodrel: Unsupported video file type: clip.mpeg"},
        {{kVodrel, "clip.qt"}, "Vodrel: Unsupported video file type: clip.qt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunProgram(c.args, "messages.txt"), 1) << c.message;
        const std::vector<uint8_t> out = ReadBytes("messages.txt");
        EXPECT_EQ(std::string(out.begin(), out.end()).rfind(c.message, 0), 0u) << c.message;
        EXPECT_FALSE(FileExists("Sample.swf")) << c.message;
    }
}

TEST_F(ConverterProgram, HelpOptionsPrintTheUsageLineAndSucceed) {
    for (const char* option : {"-h", "--help"}) {
        EXPECT_EQ(RunProgram({kVodrel, option}, "messages.txt"), 0) << option;
        const std::vector<uint8_t> out = ReadBytes("messages.txt");
        const std::string text(out.begin(), out.end());
        EXPECT_EQ(text.rfind("Usage: vodrel VIDEO", 0), 0u) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        EXPECT_FALSE(FileExists("Sample.swf"));
    }
}

TEST_F(ConverterProgram, AMovieThatCannotBeWrittenIsAFailure) {
    MakeStripeVideo("clip.avi", 64, 48, "8", 2, {"-c:v", "rawvideo", "-pix_fmt", "bgr24"});
    ASSERT_EQ(mkdir("Sample.swf", 0755), 0);  // the name is taken by a folder
    EXPECT_EQ(RunProgram({kVodrel, "clip.avi"}, "messages.txt"), 1);
    const std::vector<uint8_t> out = ReadBytes("messages.txt");
    EXPECT_EQ(std::string(out.begin(), out.end()), "Vodrel: Cannot write Sample.swf: not a regular file\n");
}

// A reader whose frames carry the stripe pattern of their index, with failures on demand.
class StubReader : public FrameReader {
  public:
    StubReader(int frames, float rate, int width, int height) : rate_(rate), width_(width), height_(height) {
        FrameCount = frames;
        IsOpen = true;
    }
    std::set<int> failing;
    int sizeResult = 0;
    int rateResult = 0;

    int Open(int, const std::string&) override { return 0; }
    int ReadFrame(FrameBuffer* out, int index, int) override {
        if (failing.count(index) != 0) return kReaderFrameUnavailable;
        if (!out->Allocate(width_, height_)) return kReaderOutOfMemory;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                const int k = x / kStripeWidth;
                std::fill_n(&out->pixels[size_t(y) * out->stride + 3 * x], 3,
                            uint8_t((index >> k) & 1 ? 235 : 16));
            }
        }
        return 0;
    }
    int GetSize(int size[2]) override {
        size[0] = width_;
        size[1] = height_;
        return sizeResult;
    }
    int GetFrameByteSize() override { return 0; }
    int GetVideoDescription(std::string*) override { return 0; }
    int GetAudioDescription(std::string*) override { return kReaderNoAudio; }
    int GetDuration(double*) override { return 0; }
    int GetBitsPerPixel() override { return 24; }
    int GetFrameRate(float* rate) override {
        *rate = rate_;
        return rateResult;
    }

  private:
    float rate_;
    int width_, height_;
};

using ConverterDriver = ScratchFolderTest;

TEST_F(ConverterDriver, UnusableSizesAndFrameRatesWriteNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const struct {
        float rate;
        int rateResult, sizeResult, width;
        std::string message;
    } cases[] = {
        {0.0f, 0, 0, 160, "Vodrel: Invalid frame rate in clip.avi"},
        {-8.0f, 0, 0, 160, "Vodrel: Invalid frame rate in clip.avi"},
        {nan, 0, 0, 160, "Vodrel: Invalid frame rate in clip.avi"},
        {inf, 0, 0, 160, "Vodrel: Invalid frame rate in clip.avi"},
        {8.0f, kReaderNotOpen, 0, 160, "Vodrel: Invalid frame rate in clip.avi: no video open (error -501)"},
        {8.0f, 0, kReaderNotOpen, 160,
         "Vodrel: Cannot take the frame size of clip.avi: no video open (error -501)"},
        {8.0f, 0, 0, kMaxFrameDimension + 1, "Vodrel: Cannot take the frame size of clip.avi"},
    };
    for (const auto& c : cases) {
        StubReader reader(10, c.rate, c.width, 120);
        reader.rateResult = c.rateResult;
        reader.sizeResult = c.sizeResult;
        std::vector<std::string> lines;
        EXPECT_EQ(
            ConvertFramesToSwf(&reader, "clip.avi", [&lines](const std::string& l) { lines.push_back(l); }),
            1);
        EXPECT_EQ(lines, std::vector<std::string>{c.message});
        EXPECT_FALSE(FileExists("Sample.swf"));
    }
}

TEST_F(ConverterDriver, UnreadableFramesNeverShowAPictureFromAnEarlierRun) {
    // A stale scratch JPEG of another picture lies in the folder.
    StubReader other(1, 8.0f, 160, 120);
    ASSERT_EQ(ConvertFramesToSwf(&other, "other.avi", [](const std::string&) {}), 0);
    ASSERT_TRUE(FileExists(kScratchJpegName));
    std::remove(kMovieFileName);

    StubReader reader(6, 8.0f, 160, 120);
    reader.failing = {0, 3, 4};
    std::vector<std::string> lines;
    ASSERT_EQ(ConvertFramesToSwf(&reader, "clip.avi", [&lines](const std::string& l) { lines.push_back(l); }),
              0);
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{
            "Vodrel: Warning! frame 0 of clip.avi cannot be read: frame not available (error -510); no "
            "picture is shown in its place.",
            "Vodrel: Warning! frames 3 to 4 of clip.avi cannot be read: frame not available (error -510); "
            "frame 2 is shown in their place."}));
    EXPECT_EQ(ReadSwfHeader(ReadBytes(kMovieFileName)).frameCount, 6);
    // Frame 0 has no picture (nothing of this run to show); frames 3 and 4 repeat frame 2's picture.
    EXPECT_EQ(SwfStripeNumbers(kMovieFileName, 160, 120), (std::vector<int>{1, 2, 2, 2, 5}));
}

TEST_F(ConverterDriver, LongVideosAreCutAtTheMovieFrameLimit) {
    StubReader reader(kMaxMovieFrames + 100, 8.0f, 8, 8);
    for (int i = 1; i < kMaxMovieFrames + 100; ++i)
        reader.failing.insert(i);  // one picture, repeated: the count matters
    std::vector<std::string> lines;
    ASSERT_EQ(ConvertFramesToSwf(&reader, "long.avi", [&lines](const std::string& l) { lines.push_back(l); }),
              0);
    // The unreadable frames are told once, as one run.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Vodrel: Warning! Only the first 32767 frames of long.avi are converted.",
                         "Vodrel: Warning! frames 1 to 32766 of long.avi cannot be read: frame not available "
                         "(error -510); frame 0 is shown in their place."}));
    EXPECT_EQ(ReadSwfHeader(ReadBytes(kMovieFileName)).frameCount, kMaxMovieFrames);
}

TEST_F(ConverterDriver, AMovieWithoutAPictureIsNotWrittenAndSaysWhy) {
    const std::string from = "Vodrel: No picture from clip.avi: ";
    const std::string notWritten = "; Sample.swf is not written.";
    const std::string shorter = " less than one movie frame (1/8 s)" + notWritten;
    const std::string unreadable = ": frame not available (error -510)";
    const struct {
        int frames;
        float rate;
        bool readable;
        std::vector<std::string> lines;
    } cases[] = {
        {0, 25.0f, true, {from + "the video holds no frames" + notWritten}},
        {3, 25.0f, true, {from + "3 frames at 25 frames per second last" + shorter}},
        {1, 29.97f, true, {from + "1 frame at 29.97 frames per second lasts" + shorter}},
        {2,
         8.0f,
         false,
         {"Vodrel: Warning! frames 0 to 1 of clip.avi cannot be read" + unreadable +
              "; no picture is shown in their place.",
          from + "none of the 2 frames tried could be read" + notWritten}},
    };
    std::ofstream(kMovieFileName) << "an earlier movie";
    for (const auto& c : cases) {
        StubReader reader(c.frames, c.rate, 160, 120);
        for (int i = 0; !c.readable && i < c.frames; ++i) reader.failing.insert(i);
        std::vector<std::string> lines;
        EXPECT_EQ(
            ConvertFramesToSwf(&reader, "clip.avi", [&lines](const std::string& l) { lines.push_back(l); }),
            1);
        EXPECT_EQ(lines, c.lines);
        const std::vector<uint8_t> movie = ReadBytes(kMovieFileName);
        EXPECT_EQ(std::string(movie.begin(), movie.end()), "an earlier movie");
    }
}

// What another process puts in place of the scratch JPEG.
enum class Intruder { kLinkToAFile, kLinkToNothing, kNamedPipe, kFolder, kOtherFile };

// Puts the intruder at "test.jpg" as another process would: made under a name of its own and renamed over
// it in one step (a folder cannot be renamed over a file: the name is removed, then the folder made).
bool PutIntruder(Intruder intruder) {
    const char* made = "intruder.made";
    switch (intruder) {
        case Intruder::kLinkToAFile:
            if (symlink("victim.txt", made) != 0) return false;
            break;
        case Intruder::kLinkToNothing:
            if (symlink("nowhere.txt", made) != 0) return false;
            break;
        case Intruder::kNamedPipe:
            if (mkfifo(made, 0644) != 0) return false;
            break;
        case Intruder::kFolder:
            std::remove(kScratchJpegName);
            return mkdir(kScratchJpegName, 0755) == 0;
        case Intruder::kOtherFile:
            std::ofstream(made) << "another process's file\n";
            break;
    }
    return std::rename(made, kScratchJpegName) == 0;
}

// What "test.jpg" is, without following a link: "a link to victim.txt", "a named pipe", "a folder", "a
// regular file holding <its text>".
std::string Describe(const std::string& name) {
    struct stat status {};
    if (lstat(name.c_str(), &status) != 0) return "nothing";
    char target[64] = {};
    if (S_ISLNK(status.st_mode) && readlink(name.c_str(), target, sizeof target - 1) > 0)
        return "a link to " + std::string(target);
    if (S_ISFIFO(status.st_mode)) return "a named pipe";
    if (S_ISDIR(status.st_mode)) return "a folder";
    const std::vector<uint8_t> bytes = ReadBytes(name);
    return "a regular file holding " + std::string(bytes.begin(), bytes.end());
}

// The stripe number of the picture in a JPEG file; -1 when it holds no JPEG.
int JpegFileStripeNumber(const std::string& name, int width, int height) {
    const DecodedJpeg jpeg = DecodeJpegFile(name);
    if (!jpeg.ok || jpeg.width != width || jpeg.height != height) return -1;
    std::vector<uint8_t> grey;
    for (size_t i = 0; i < jpeg.rgb.size(); i += 3) grey.push_back(jpeg.rgb[i + 1]);
    return StripeNumber(grey.data(), width, height);
}

// A reader that puts an intruder at the scratch JPEG's name when it reads frame `from`.
class IntrudingReader : public StubReader {
  public:
    IntrudingReader(int frames, int from, Intruder intruder)
        : StubReader(frames, 8.0f, 160, 120), from_(from), intruder_(intruder) {}
    int ReadFrame(FrameBuffer* out, int index, int reserved) override {
        if (index == from_) put = PutIntruder(intruder_);
        return StubReader::ReadFrame(out, index, reserved);
    }
    bool put = false;

  private:
    int from_;
    Intruder intruder_;
};

// Whatever takes the scratch JPEG's name, before the first picture, between two of them or before the last,
// costs the movie nothing: every movie frame shows its own source frame, and the run succeeds.  What is not a
// regular file is told once as test.jpg not written, and left as it was put, never followed nor written
// through; another process's regular file is a leftover to replace, like test.jpg of an earlier run.
TEST_F(ConverterDriver, WhateverTakesTheScratchJpegsNameTheMovieTakesEveryPicture) {
    const std::string notWritten = "; test.jpg is not written, the movie takes every picture all the same.";
    const std::string link = "Vodrel: Warning! Cannot open test.jpg: not a regular file (a symbolic link)";
    const std::string other = "Vodrel: Warning! Cannot open test.jpg: not a regular file";
    const struct {
        const char* what;
        Intruder intruder;
        std::vector<std::string> lines;
        std::string left;  // what "test.jpg" is after the run; empty: the last picture
    } cases[] = {
        {"a link to a file", Intruder::kLinkToAFile, {link + notWritten}, "a link to victim.txt"},
        {"a link to nothing", Intruder::kLinkToNothing, {link + notWritten}, "a link to nowhere.txt"},
        {"a named pipe", Intruder::kNamedPipe, {other + notWritten}, "a named pipe"},
        {"a folder", Intruder::kFolder, {other + notWritten}, "a folder"},
        {"another file", Intruder::kOtherFile, {}, ""},
    };
    constexpr int kFrames = 6;
    for (const auto& c : cases) {
        for (const int from : {0, 2, kFrames - 1}) {
            SCOPED_TRACE(std::string(c.what) + " at test.jpg from frame " + std::to_string(from));
            RunProgram({"rm", "-rf", kScratchJpegName, kMovieFileName, "nowhere.txt"});
            std::ofstream("victim.txt") << "the user's own file\n";
            IntrudingReader reader(kFrames, from, c.intruder);
            std::vector<std::string> lines;
            EXPECT_EQ(ConvertFramesToSwf(&reader, "clip.avi",
                                         [&lines](const std::string& l) { lines.push_back(l); }),
                      0);
            ASSERT_TRUE(reader.put) << std::strerror(errno);
            EXPECT_EQ(lines, c.lines);
            EXPECT_EQ(SwfStripeNumbers(kMovieFileName, 160, 120), (std::vector<int>{0, 1, 2, 3, 4, 5}));
            if (c.left.empty()) {
                EXPECT_EQ(JpegFileStripeNumber(kScratchJpegName, 160, 120), kFrames - 1);
            } else {
                EXPECT_EQ(Describe(kScratchJpegName), c.left);
            }
            EXPECT_EQ(Describe("victim.txt"), "a regular file holding the user's own file\n");
            EXPECT_FALSE(FileExists("nowhere.txt"));
        }
    }
    RunProgram({"rm", "-rf", kScratchJpegName});
}

// A compressor that fails on the calls it is told, with libjpeg's words for running out of memory.
JpegCompressor FailingOn(std::set<int> calls) {
    auto call = std::make_shared<int>(0);
    return [calls, call](const uint8_t* dib, size_t size, int quality, std::vector<uint8_t>* jpeg,
                         std::string* error) {
        if (calls.count((*call)++) == 0) return CompressDibToJpeg(dib, size, quality, jpeg, error);
        *error = "Insufficient memory (case 4)";
        return false;
    };
}

// A picture that cannot be compressed is the one picture the movie goes without: told once, its movie frame
// repeats the last picture taken, and an unreadable frame after it names that picture, not the lost one.
// With no picture compressed at all, nothing is written and the reason says so.
TEST_F(ConverterDriver, APictureThatCannotBeCompressedIsToldOnceAndTheLastPictureRepeats) {
    const std::string cannot =
        " of clip.avi cannot be compressed as JPEG: Insufficient memory (case 4); frames "
        "without a new picture repeat the last one.";
    const struct {
        std::set<int> failingCalls;
        std::set<int> unreadable;
        int exitCode;
        std::vector<std::string> lines;
        std::vector<int> shown;
    } cases[] = {
        {{2}, {}, 0, {"Vodrel: Warning! frame 2" + cannot}, {0, 1, 1, 3, 4, 5}},
        {{0}, {}, 0, {"Vodrel: Warning! frame 0" + cannot}, {1, 2, 3, 4, 5}},
        {{5}, {}, 0, {"Vodrel: Warning! frame 5" + cannot}, {0, 1, 2, 3, 4, 4}},
        // Calls 2 and 3 are frames 2 and 3; frame 4 is not read, so call 4 is frame 5's.
        {{2, 3},
         {4},
         0,
         {"Vodrel: Warning! frame 2" + cannot,
          "Vodrel: Warning! frame 4 of clip.avi cannot be read: frame not available (error -510); frame 1 is "
          "shown in its place."},
         {0, 1, 1, 1, 1, 5}},
        {{0, 1, 2, 3, 4, 5},
         {},
         1,
         {"Vodrel: Warning! frame 0" + cannot,
          "Vodrel: No picture from clip.avi: no picture could be compressed as JPEG; Sample.swf is not "
          "written."},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("compression failing on " + std::to_string(c.failingCalls.size()) + " calls from " +
                     std::to_string(*c.failingCalls.begin()));
        std::ofstream(kMovieFileName) << "an earlier movie";
        StubReader reader(6, 8.0f, 160, 120);
        reader.failing = c.unreadable;
        std::vector<std::string> lines;
        EXPECT_EQ(ConvertFramesToSwf(
                      &reader, "clip.avi", [&lines](const std::string& l) { lines.push_back(l); },
                      FailingOn(c.failingCalls)),
                  c.exitCode);
        EXPECT_EQ(lines, c.lines);
        if (c.exitCode == 0) {
            EXPECT_EQ(SwfStripeNumbers(kMovieFileName, 160, 120), c.shown);
        } else {
            const std::vector<uint8_t> movie = ReadBytes(kMovieFileName);
            EXPECT_EQ(std::string(movie.begin(), movie.end()), "an earlier movie");
        }
    }
}

}  // namespace
}  // namespace vodrel
