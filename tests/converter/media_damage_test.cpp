// The AVI and QuickTime readers, and the media layer under them, on damaged files: clips made by ffmpeg at
// test time, cut short at many lengths and with bytes overwritten.  Every operation answers with a result
// code; scripts/tests.d/asan-mpeg.sh runs these cases under AddressSanitizer.
#include <gtest/gtest.h>

#include <random>

#include "converter/reader_factory.h"
#include "video_fixtures.h"

namespace vodrel {
namespace {

// The extension of `file` picks the container ffmpeg writes and is carried over to the damaged
// copy; `encode` goes after the inputs and before the output name, where ffmpeg takes its options
// for the output.
struct DamageCase {
    const char* name;
    const char* file;
    std::vector<std::string> encode;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

const std::vector<DamageCase>& DamageCases() {
    static const std::vector<DamageCase> cases = {
        {"mpeg4_b_frames_avi", "clip.avi", {"-c:v", "mpeg4", "-bf", "2", "-g", "6", "-q:v", "4"}},
        {"cinepak_with_sound_avi", "clip.avi", {"-c:v", "cinepak", "-pix_fmt", "rgb24", "-c:a", "pcm_s16le"}},
        {"mjpeg_avi", "clip.avi", {"-c:v", "mjpeg", "-pix_fmt", "yuvj420p"}},
        {"h264_b_frames_mov",
         "clip.mov",
         {"-c:v", "libx264", "-bf", "2", "-g", "6", "-pix_fmt", "yuv420p", "-c:a", "aac"}},
        {"qtrle_mov", "clip.mov", {"-c:v", "qtrle"}},
    };
    return cases;
}

// Reads everything a reader offers; the answers must be result codes, never a crash.
void ReadEverything(const std::string& file) {
    std::unique_ptr<FrameReader> reader = CreateFrameReader(file);
    // A refused open is a valid answer to a damaged file, so it ends the check without a failure.
    if (reader->Open(0, file) != kReaderOk) return;
    int size[2] = {0, 0};
    reader->GetSize(size);
    std::string text;
    reader->GetVideoDescription(&text);
    reader->GetAudioDescription(&text);
    // A damaged header may claim a huge number of frames; the cap bounds the time spent on one
    // file.
    const int frames = std::min(reader->GetFrameCount(), 200);
    // The order jumps about so that the reader has to seek both ways. With 20 frames it asks for
    // 19, 0, 10 and 1; with none it asks for -1, 0, 0 and 1, which must be answered by a code as
    // well.
    for (int k : {frames - 1, 0, frames / 2, 1}) {
        FrameBuffer frame;
        const int r = reader->ReadFrame(&frame, k, 0);
        // Error codes pass as long as they are not positive; only an ok result must bring a
        // picture whose sizes agree.
        EXPECT_LE(r, 0);
        if (r == kReaderOk) {
            EXPECT_EQ(frame.byteSize, frame.stride * frame.height);
            EXPECT_EQ(frame.pixels.size(), size_t(frame.byteSize));
        }
    }
    for (int k = 0; k < frames; k += 3) {
        FrameBuffer frame;
        EXPECT_LE(reader->ReadFrame(&frame, k, 0), 0);
    }
    int length = 0, channels = 0, bits = 0, rate = 0;
    if (reader->GetAudioInfo(&length, &channels, &bits, &rate, 1) == kReaderOk) {
        std::vector<uint8_t> buffer(8192);
        int bytes = 0, samples = 0;
        // Goes back to the start after the middle, at positions taken from the damaged file's own
        // length. The results are not looked at here: only a crash or a sanitizer report would
        // show.
        for (int first : {0, length / 2, 0})
            reader->ReadAudio(first, 0, buffer.data(), 8192, &bytes, &samples, 1);
        reader->ReadAudio(0, 100, buffer.data(), 8192, &bytes, &samples, 0);
    }
}

class MediaDamage : public ScratchFolderTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(MediaDamage, CutAndOverwrittenFilesEndInResultCodes) {
    const DamageCase& c = GetParam();
    std::vector<std::string> args = {
        "ffmpeg",    "-v",    "error", "-y",
        "-f",        "lavfi", "-i",    IndexPatternSource(160, 32, "25"),
        "-f",        "lavfi", "-i",    "sine=frequency=440:sample_rate=22050:duration=1",
        "-frames:v", "20"};
    args.insert(args.end(), c.encode.begin(), c.encode.end());
    // The sine input is there for each case, so one that names no audio codec needs -an, or ffmpeg
    // would add a sound track of its own choice.
    if (std::find(c.encode.begin(), c.encode.end(), "-c:a") == c.encode.end()) args.push_back("-an");
    args.push_back(c.file);
    ASSERT_EQ(RunProgram(args), 0) << "ffmpeg could not make " << c.name;
    const std::vector<uint8_t> whole = ReadBytes(c.file);
    // Keeps `whole.size() - 200` below from wrapping round.
    ASSERT_GT(whole.size(), 512u);
    // The pointer sum yields the extension: for "clip.mov" the dot is at 4, which gives
    // "damaged.mov".
    const std::string damaged = std::string("damaged") + (c.file + std::string(c.file).rfind('.'));
    auto write = [&damaged](const std::vector<uint8_t>& bytes) {
        std::ofstream out(damaged, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    // Cut short: inside the headers, the index and the frames.
    for (size_t length : {size_t(0), size_t(12), size_t(100), size_t(300), whole.size() / 4, whole.size() / 2,
                          whole.size() - 200, whole.size() - 1}) {
        SCOPED_TRACE("cut at " + std::to_string(length));
        write(std::vector<uint8_t>(whole.begin(), whole.begin() + std::min(length, whole.size())));
        ReadEverything(damaged);
    }
    // Overwritten: runs of random bytes and single flipped bits, anywhere in the file.
    std::mt19937 rng(1800);
    // Each round starts again from the intact bytes and makes six hits: one flipped bit each in
    // even rounds, up to 16 random bytes each in odd ones, fewer at the end of the file. The fixed
    // seed repeats the same damage in every run.
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE("damage round " + std::to_string(round));
        std::vector<uint8_t> bytes = whole;
        for (int hit = 0; hit < 6; ++hit) {
            const size_t at = rng() % bytes.size();
            if (round % 2 == 0) {
                bytes[at] ^= uint8_t(1u << (rng() % 8));
            } else {
                for (size_t i = at; i < std::min(bytes.size(), at + 16); ++i) bytes[i] = uint8_t(rng());
            }
        }
        write(bytes);
        ReadEverything(damaged);
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, MediaDamage, ::testing::ValuesIn(DamageCases()),
                         [](const ::testing::TestParamInfo<DamageCase>& p) { return p.param.name; });

}  // namespace
}  // namespace vodrel
