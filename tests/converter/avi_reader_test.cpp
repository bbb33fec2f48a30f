// The AVI reader and the media layer under it, on files made by ffmpeg at test time; ffmpeg's own decoding
// of the same files is the reference for pictures and sound.
#include "converter/avi_reader.h"

#include <gtest/gtest.h>

#include "converter/media_file.h"
#include "video_fixtures.h"

namespace vodrel {
namespace {

// Each test has ffmpeg write a small clip, opens it through AviReader, or through MediaFile where
// the seek count matters, and checks the results against known numbers or ffmpeg's own decoding.
// Frames are told apart by a stripe pattern that encodes their index, so a wrong picture shows up
// as a wrong number. Sound is compared byte for byte with raw 16-bit stereo output, where sample n
// starts at byte 4n. Some answers depend on earlier calls: the frame byte size needs a frame read
// first, and the audio ratio needs the conversion prepared.
const std::string kStereoTone = "aevalsrc=sin(440*2*PI*t)|0.5*sin(660*2*PI*t):s=44100:d=4";

// The output name must be the last argument, since the failure message takes it from there. A
// failed assertion leaves only this helper, so the calling test carries on and fails again at its
// next step.
void Ffmpeg(std::vector<std::string> args) {
    args.insert(args.begin(), {"ffmpeg", "-v", "error", "-y"});
    ASSERT_EQ(RunProgram(args), 0) << "ffmpeg could not make " << args.back();
}

// 100 Cinepak frames at 25 per second (four seconds) after a PCM sound stream (the video is the file's second
// stream).
class AviReaderTest : public ScratchFolderTest {
  protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        Ffmpeg({"-t",       "4",     "-f",        "lavfi",     "-i",      StripeSource(280, 32, "25"),
                "-f",       "lavfi", "-i",        kStereoTone, "-map",    "1:a",
                "-map",     "0:v",   "-frames:v", "100",       "-c:v",    "cinepak",
                "-pix_fmt", "rgb24", "-c:a",      "pcm_s16le", "clip.avi"});
    }
};

TEST_F(AviReaderTest, DescribesTheFirstVideoStreamAndReadsItsFrames) {
    AviReader reader;
    ASSERT_EQ(reader.Open(0, "clip.avi"), 0);
    int size[2] = {0, 0};
    ASSERT_EQ(reader.GetSize(size), 0);
    EXPECT_EQ(size[0], 280);
    EXPECT_EQ(size[1], 32);
    EXPECT_EQ(reader.GetFrameCount(), 100);
    float rate = 0;
    ASSERT_EQ(reader.GetFrameRate(&rate), 0);
    EXPECT_EQ(rate, 25.0f);
    double seconds = 0;
    ASSERT_EQ(reader.GetDuration(&seconds), 0);
    EXPECT_DOUBLE_EQ(seconds, 4.0);
    int ms = 0;
    // At 25 frames per second a frame lasts 40 ms, so frame 3 starts at 120 ms.
    ASSERT_EQ(reader.FrameIndexToMs(3, &ms), 0);
    EXPECT_EQ(ms, 120);
    std::string text;
    ASSERT_EQ(reader.GetVideoDescription(&text), 0);
    EXPECT_EQ(text, "280 x 32, 24 Bits, 100 Frames,  25.000 Frames/Sec");
    ASSERT_EQ(reader.GetAudioDescription(&text), 0);
    EXPECT_EQ(text, "PCM, 44100Hz, 16Bit, Stereo");

    EXPECT_EQ(reader.GetFrameByteSize(), 0);  // nothing read yet
    // The order covers stepping on by one, jumping ahead, the last frame and a jump back. Each
    // pass uses a new FrameBuffer, so an index or picture left from the previous read cannot
    // satisfy the checks.
    for (int index : {0, 1, 2, 50, 99, 12}) {
        FrameBuffer frame;
        ASSERT_EQ(reader.ReadFrame(&frame, index, 0), 0) << index;
        EXPECT_EQ(frame.index, index);
        EXPECT_EQ(reader.GetCurrentIndex(), index);
        EXPECT_EQ(FrameStripeNumber(frame), index);
    }
    EXPECT_EQ(reader.GetBitsPerPixel(), 24);
    // A row of 280 x 3 = 840 bytes is already a multiple of four, so no padding enters the total
    // of 26880.
    EXPECT_EQ(reader.GetFrameByteSize(), 280 * 3 * 32);
    FrameBuffer frame;
    // Index 100 is one past the last frame. Too high and negative indexes give different codes.
    EXPECT_EQ(reader.ReadFrame(&frame, 100, 0), kReaderIndexOutOfRange);
    EXPECT_EQ(reader.ReadFrame(&frame, -1, 0), kReaderFrameUnavailable);
}

TEST_F(AviReaderTest, SteppingForwardDecodesOnwardWithoutSeeking) {
    MediaFile media;
    ASSERT_TRUE(media.Open("clip.avi"));
    ASSERT_EQ(media.Stream(1).type, MediaStreamType::kVideo);
    ASSERT_TRUE(media.OpenVideo(1));
    const uint8_t* dib = nullptr;
    size_t size = 0;
    // The count must still be zero after all 100 reads, so even the first read of frame 0 may not
    // seek.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(media.VideoFrameAt(i, false, &dib, &size), MediaFile::FrameResult::kOk);
    EXPECT_EQ(media.VideoSeekCount(), 0);
    // Going back repositions once and still finds the right picture.
    AviReader reader;
    ASSERT_EQ(reader.Open(0, "clip.avi"), 0);
    FrameBuffer frame;
    ASSERT_EQ(reader.ReadFrame(&frame, 90, 0), 0);
    ASSERT_EQ(reader.ReadFrame(&frame, 7, 0), 0);
    EXPECT_EQ(FrameStripeNumber(frame), 7);
}

TEST_F(AviReaderTest, ReadsPcmAsStored) {
    // The raw file has no header, so sample offsets map straight to byte offsets in it.
    Ffmpeg({"-i", "clip.avi", "-map", "0:a", "-f", "s16le", "reference.pcm"});
    const std::vector<uint8_t> reference = ReadBytes("reference.pcm");
    AviReader reader;
    ASSERT_EQ(reader.Open(0, "clip.avi"), 0);
    int length = 0, channels = 0, bits = 0, rate = 0;
    // With a last argument of 0 the length is in stored units, with 1 in converted PCM samples.
    // Here both are 44100 x 4 = 176400.
    ASSERT_EQ(reader.GetAudioInfo(&length, &channels, &bits, &rate, 0), 0);
    EXPECT_EQ(length, 176400);
    int converted = 0;
    ASSERT_EQ(reader.GetAudioInfo(&converted, &channels, &bits, &rate, 1), 0);
    EXPECT_EQ(converted, 176400);  // PCM needs no conversion: one source sample per sample
    EXPECT_EQ(reader.AudioSampleRatio(), 1.0);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(bits, 16);
    EXPECT_EQ(rate, 44100);
    int ms = 0;
    ASSERT_EQ(reader.AudioSampleToMs(22050, &ms), 0);
    EXPECT_EQ(ms, 500);

    // 500 samples take 2000 bytes, so the requested count limits these reads, not the buffer.
    std::vector<uint8_t> buffer(4096);
    int bytesRead = 0, samplesRead = 0;
    for (int first : {100000, 1000, 176000}) {  // forward, back, then up to the end
        ASSERT_EQ(
            reader.ReadAudio(first, 500, buffer.data(), int(buffer.size()), &bytesRead, &samplesRead, 0), 0);
        // From 176000 only 400 samples remain, so the read comes back short with 1600 bytes and
        // still succeeds.
        const int expected = std::min(500, 176400 - first);
        ASSERT_EQ(samplesRead, expected) << first;
        ASSERT_EQ(bytesRead, expected * 4);
        EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + bytesRead, reference.begin() + first * 4))
            << first;
    }
}

TEST_F(AviReaderTest, ConvertsCompressedAudioToPcm) {
    Ffmpeg({"-t", "4", "-f", "lavfi", "-i", StripeSource(64, 48, "8"), "-f", "lavfi", "-i", kStereoTone,
            "-frames:v", "32", "-c:v", "rawvideo", "-pix_fmt", "bgr24", "-c:a", "adpcm_ms", "adpcm.avi"});
    Ffmpeg({"-i", "adpcm.avi", "-map", "0:a", "-f", "s16le", "reference.pcm"});
    const std::vector<uint8_t> reference = ReadBytes("reference.pcm");
    AviReader reader;
    ASSERT_EQ(reader.Open(0, "adpcm.avi"), 0);
    std::string text;
    ASSERT_EQ(reader.GetAudioDescription(&text), 0);
    // Only the start of the text is checked; rfind from position 0 matches nothing but a prefix.
    EXPECT_EQ(text.rfind("ADPCM, 44100Hz, ", 0), 0u) << text;
    int length = 0, channels = 0, bits = 0, rate = 0;
    int sourceLength = 0;
    ASSERT_EQ(reader.GetAudioInfo(&sourceLength, &channels, &bits, &rate, 0), 0);
    EXPECT_EQ(reader.AudioSampleRatio(), 1.0);  // nothing prepared yet
    // This call, with 1 as its last argument, prepares the conversion; the ratio and format checks
    // below depend on it having run.
    ASSERT_EQ(reader.GetAudioInfo(&length, &channels, &bits, &rate, 1), 0);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(bits, 16);
    EXPECT_EQ(rate, 44100);
    EXPECT_NEAR(length, int(reference.size() / 4), 2048);  // the stored blocks' worth, within a block
    // Source units (ADPCM blocks) per PCM sample: ffmpeg's decoded samples times the ratio give the stored
    // blocks, within one.
    EXPECT_LT(reader.AudioSampleRatio(), 0.01);
    EXPECT_NEAR(reader.AudioSampleRatio() * double(reference.size() / 4), sourceLength, 1.0);
    WaveFormat format;
    int formatSize = 0;
    ASSERT_EQ(reader.GetAudioFormat(&format, &formatSize), 0);
    // Tag 1 is PCM, and two channels of two bytes make a block of 4. The format describes the
    // converted sound, not the ADPCM in the file.
    EXPECT_EQ(format.formatTag, 1);
    EXPECT_EQ(format.blockAlign, 4);
    EXPECT_EQ(formatSize, 18);
    int ms = 0;
    ASSERT_EQ(reader.AudioSampleToMs(44100, &ms), 0);
    EXPECT_EQ(ms, 1000);

    // The whole converted stream in small reads equals ffmpeg's own decoding; a read from the start again
    // gives the same samples.
    std::vector<uint8_t> all, buffer(3000);
    int bytesRead = 0, samplesRead = 0;
    // A count of 0 leaves the buffer to set the limit: 3000 bytes hold at most 750 samples. Each
    // read starts where the last one ended.
    for (int first = 0; first < length; first += samplesRead) {
        ASSERT_EQ(reader.ReadAudio(first, 0, buffer.data(), int(buffer.size()), &bytesRead, &samplesRead, 1),
                  0);
        // The length may exceed what can be decoded by part of a block; without this exit an empty
        // read would repeat forever.
        if (samplesRead == 0) break;
        all.insert(all.end(), buffer.begin(), buffer.begin() + bytesRead);
    }
    const size_t common = std::min(all.size(), reference.size());
    // Fewer than 8192 bytes, or 2048 stereo samples, may be missing at the end. Without this check
    // an empty result would pass the comparison below.
    EXPECT_GT(common, reference.size() - 8192);
    EXPECT_TRUE(std::equal(all.begin(), all.begin() + common, reference.begin()));
    ASSERT_EQ(reader.ReadAudio(0, 0, buffer.data(), int(buffer.size()), &bytesRead, &samplesRead, 1), 0);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + bytesRead, reference.begin()));
}

TEST(AviReader, SourceDepthsBecomeBgrRows) {
    // 82 pixels wide: rows padded to 248 bytes; two stripes, frame 1 has the left one white.
    for (const char* pixelFormat : {"pal8", "rgb555le", "bgra", "bgr24"}) {
        const std::string file = std::string("depth_") + pixelFormat + ".avi";
        Ffmpeg({"-f", "lavfi", "-i", StripeSource(82, 6, "8"), "-frames:v", "2", "-c:v", "rawvideo",
                "-pix_fmt", pixelFormat, file});
        // The flip puts the bottom row first, the order in which the reader delivers rows. The
        // reference rows are packed at 246 bytes, without padding.
        Ffmpeg({"-i", file, "-vf", "vflip", "-f", "rawvideo", "-pix_fmt", "bgr24", file + ".bgr"});
        const std::vector<uint8_t> reference = ReadBytes(file + ".bgr");
        AviReader reader;
        ASSERT_EQ(reader.Open(0, file), 0) << pixelFormat;
        FrameBuffer frame;
        ASSERT_EQ(reader.ReadFrame(&frame, 1, 0), 0) << pixelFormat;
        EXPECT_EQ(frame.stride, 248);
        // The reference must hold both frames, 2952 bytes, before the loop indexes into the
        // second.
        ASSERT_EQ(reference.size(), 2u * 82 * 6 * 3);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 82 * 3; ++x) {
                // 5-bit channels keep their low three bits zero; the reference may fill them.
                EXPECT_NEAR(frame.pixels[size_t(y) * 248 + x], reference[82 * 6 * 3 + size_t(y) * 82 * 3 + x],
                            7)
                    << pixelFormat << " at " << x << ", " << y;
            }
        }
    }
}

TEST(AviReader, RefusesWhatHoldsNoReadableVideo) {
    // This is a valid AVI file, so it must fail for lack of a video stream and not as unopenable.
    Ffmpeg({"-f", "lavfi", "-i", kStereoTone, "-t", "1", "-c:a", "pcm_s16le", "sound_only.avi"});
    { std::ofstream("text.avi") << "not a video"; }
    const struct {
        std::string path;
        int result;
    } cases[] = {{"", kReaderNoPath},
                 {"missing.avi", kReaderAviOpenFailed},
                 {"text.avi", kReaderAviOpenFailed},
                 {"sound_only.avi", kReaderNoVideoStream}};
    for (const auto& c : cases) {
        AviReader reader;
        EXPECT_EQ(reader.Open(0, c.path), c.result) << c.path;
        int size[2];
        FrameBuffer frame;
        std::string text;
        // After a failed Open the reader counts as not open, whatever code Open itself returned.
        EXPECT_EQ(reader.GetSize(size), kReaderNotOpen);
        EXPECT_EQ(reader.ReadFrame(&frame, 0, 0), kReaderNotOpen);
        EXPECT_EQ(reader.GetVideoDescription(&text), kReaderNotOpen);
    }
    // A video without sound answers the audio questions with "no audio".
    Ffmpeg(
        {"-f", "lavfi", "-i", StripeSource(64, 48, "8"), "-frames:v", "2", "-c:v", "rawvideo", "silent.avi"});
    AviReader reader;
    ASSERT_EQ(reader.Open(0, "silent.avi"), 0);
    int a = 0, b = 0, c = 0, d = 0;
    std::string text;
    EXPECT_EQ(reader.GetAudioInfo(&a, &b, &c, &d, 1), kReaderNoAudio);
    EXPECT_EQ(reader.GetAudioDescription(&text), kReaderNoAudio);
    // Unlike the two calls above, the time conversion answers "not open" here, although the video
    // is open.
    EXPECT_EQ(reader.AudioSampleToMs(0, &a), kReaderNotOpen);
}

}  // namespace
}  // namespace vodrel
