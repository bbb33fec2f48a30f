// The QuickTime reader on movies made by ffmpeg at test time: sampling at ten pictures a second, the movie's
// size and sound description, refusals.
#include "converter/quicktime_reader.h"

#include <gtest/gtest.h>

#include "video_fixtures.h"

namespace vodrel {
namespace {

using QuickTimeReaderTest = ScratchFolderTest;

TEST_F(QuickTimeReaderTest, SamplesTheMovieTenTimesASecond) {
    MakeStripeVideo("one_second.mov", 320, 240, "25", 25, {"-c:v", "qtrle"});
    QuickTimeReader reader;
    ASSERT_EQ(reader.Open(0, "one_second.mov"), 0);
    EXPECT_EQ(reader.GetFrameCount(), 10);
    int size[2] = {0, 0};
    ASSERT_EQ(reader.GetSize(size), 0);
    EXPECT_EQ(size[0], 320);
    EXPECT_EQ(size[1], 240);
    float rate = 0;
    ASSERT_EQ(reader.GetFrameRate(&rate), 0);
    EXPECT_EQ(rate, 10.0f);
    double seconds = 0;
    ASSERT_EQ(reader.GetDuration(&seconds), 0);
    EXPECT_DOUBLE_EQ(seconds, 1.0);
    int ms = 0;
    ASSERT_EQ(reader.FrameIndexToMs(3, &ms), 0);
    EXPECT_EQ(ms, 300);
    std::string text;
    ASSERT_EQ(reader.GetVideoDescription(&text), 0);
    EXPECT_EQ(text.rfind("320 x 240, ", 0), 0u) << text;
    // Sample n is the picture at n / 10 seconds: source frame trunc(n x 2.5).
    for (int n : {0, 1, 3, 9, 4}) {
        FrameBuffer frame;
        ASSERT_EQ(reader.ReadFrame(&frame, n, 0), 0) << n;
        EXPECT_EQ(frame.index, n);
        EXPECT_EQ(FrameStripeNumber(frame), n * 5 / 2) << n;
    }
    FrameBuffer frame;
    EXPECT_EQ(reader.ReadFrame(&frame, 10, 0), kReaderIndexOutOfRange);
    EXPECT_EQ(reader.ReadFrame(&frame, -1, 0), kReaderIndexOutOfRange);
    // No sound track.
    int a = 0, b = 0, c = 0, d = 0;
    EXPECT_EQ(reader.GetAudioInfo(&a, &b, &c, &d, 0), kReaderNoAudio);
    EXPECT_EQ(reader.GetAudioDescription(&text), kReaderNoAudio);
    EXPECT_EQ(reader.AudioSampleToMs(10, &ms), kReaderNoAudio);
}

TEST_F(QuickTimeReaderTest, DescribesTheSoundTrackAndReopensWithAnotherMovie) {
    ASSERT_EQ(
        RunProgram({"ffmpeg", "-v", "error", "-y", "-t", "2", "-f", "lavfi", "-i", StripeSource(64, 48, "10"),
                    "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=22050:duration=2", "-c:v", "qtrle",
                    "-c:a", "pcm_s16be", "sound.mov"}),
        0);
    MakeStripeVideo("other.mov", 128, 96, "10", 10, {"-c:v", "qtrle"});
    QuickTimeReader reader;
    ASSERT_EQ(reader.Open(0, "sound.mov"), 0);
    std::string text;
    ASSERT_EQ(reader.GetAudioDescription(&text), 0);
    EXPECT_EQ(text, "twos, 22050Hz, 16Bit, Mono");
    int length = 0, channels = 0, bits = 0, rate = 0;
    ASSERT_EQ(reader.GetAudioInfo(&length, &channels, &bits, &rate, 0), 0);
    EXPECT_EQ(length, 44100);
    WaveFormat format;
    int formatSize = 0;
    ASSERT_EQ(reader.GetAudioFormat(&format, &formatSize), 0);
    EXPECT_EQ(formatSize, 18);
    EXPECT_EQ(format.formatTag, 1);
    EXPECT_EQ(format.blockAlign, 2);
    EXPECT_EQ(format.avgBytesPerSec, 44100u);
    int ms = 0;
    ASSERT_EQ(reader.AudioSampleToMs(11025, &ms), 0);
    EXPECT_EQ(ms, 500);
    int bytesRead = 7, samplesRead = 7;
    uint8_t buffer[16];
    EXPECT_EQ(reader.ReadAudio(0, 4, buffer, 16, &bytesRead, &samplesRead, 1), 0);
    EXPECT_EQ(bytesRead + samplesRead, 0);

    ASSERT_EQ(reader.Open(0, "other.mov"), 0);
    int size[2] = {0, 0};
    ASSERT_EQ(reader.GetSize(size), 0);
    EXPECT_EQ(size[0], 128);
    EXPECT_EQ(reader.GetFrameCount(), 10);
    FrameBuffer frame;
    ASSERT_EQ(reader.ReadFrame(&frame, 7, 0), 0);
    EXPECT_EQ(FrameStripeNumber(frame), 7);
}

TEST_F(QuickTimeReaderTest, RefusesWhatIsNoMovie) {
    { std::ofstream("text.mov") << "not a movie"; }
    ASSERT_EQ(
        RunProgram({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=duration=1", "sound_only.mov"}),
        0);
    const struct {
        std::string path;
        int result;
    } cases[] = {{"", kReaderNoPath},
                 {"missing.mov", kReaderMovieOpenFailed},
                 {"text.mov", kReaderMovieOpenFailed},
                 {"sound_only.mov", kReaderNoMovie}};
    for (const auto& c : cases) {
        QuickTimeReader reader;
        EXPECT_EQ(reader.Open(0, c.path), c.result) << c.path;
        int size[2];
        FrameBuffer frame;
        EXPECT_EQ(reader.GetSize(size), kReaderNotOpen);
        EXPECT_EQ(reader.ReadFrame(&frame, 0, 0), kReaderNotOpen);
    }
}

}  // namespace
}  // namespace vodrel
