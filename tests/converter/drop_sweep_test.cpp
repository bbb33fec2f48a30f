// Intact AVI clips with B pictures whose writer dropped frames: every frame of the first two groups of
// pictures dropped in turn, then neighbouring pairs, then every n-th frame, for MPEG-4 and H.264 clips of
// one to three B pictures (with and without a pyramid of them, and with open groups).  The clips are made
// by ffmpeg at test time, all drop patterns of one kind of clip by one ffmpeg process; their frames carry
// their number as stripes.  Every frame the reader gives (the movie takes its frames from these) is the
// last picture kept at or before its time, and no frame is told lost.
//
// An AVI file starts with its first picture: where the writer dropped frame 0, the file's frames count
// from the first frame it kept (its slots are those of an intact clip that starts there).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "converter/reader_factory.h"
#include "video_fixtures.h"

namespace vodrel {
namespace {

constexpr int kWidth = 7 * kStripeWidth;  // frame numbers up to 127
constexpr int kHeight = 16;

struct DropPattern {
    std::string name;
    std::set<int> dropped;
};

// The frames of the first two groups of pictures (`group` frames each) dropped one at a time, neighbouring
// pairs from each frame of the first group, then every n-th frame from frame 1 and from frame 0 up to
// `everyUpTo`.
std::vector<DropPattern> DropPatterns(int group, int everyUpTo) {
    std::vector<DropPattern> patterns;
    for (int n = 0; n < 2 * group; ++n) patterns.push_back({"frame " + std::to_string(n), {n}});
    for (int n = 0; n < group; ++n)
        patterns.push_back({"frames " + std::to_string(n) + " and " + std::to_string(n + 1), {n, n + 1}});
    for (const int every : {2, 3, 5, 7}) {
        for (const int from : {1, 0}) {
            DropPattern p{"every " + std::to_string(every) + "th frame from " + std::to_string(from), {}};
            for (int n = from; n < everyUpTo; n += every) p.dropped.insert(n);
            patterns.push_back(p);
        }
    }
    return patterns;
}

// The ffmpeg filter that keeps the frames `pattern` does not drop.
std::string Select(const DropPattern& pattern) {
    std::string dropped;
    for (const int n : pattern.dropped)
        dropped += (dropped.empty() ? "" : "+") + std::string("eq(n\\,") + std::to_string(n) + ")";
    return "select='not(" + dropped + ")'";
}

// Makes one clip per pattern ("drop<k>.avi") with one ffmpeg process: the stripe source split into a
// branch per pattern, each encoded with `encode`.
void MakeDroppedClips(const std::vector<DropPattern>& patterns, int frames,
                      const std::vector<std::string>& encode) {
    std::string graph =
        "[0:v]trim=end_frame=" + std::to_string(frames) + ",split=" + std::to_string(patterns.size());
    for (size_t k = 0; k < patterns.size(); ++k) graph += "[s" + std::to_string(k) + "]";
    for (size_t k = 0; k < patterns.size(); ++k)
        graph += ";[s" + std::to_string(k) + "]" + Select(patterns[k]) + "[o" + std::to_string(k) + "]";
    std::vector<std::string> args = {"ffmpeg",
                                     "-v",
                                     "error",
                                     "-y",
                                     "-filter_threads",
                                     "1",
                                     "-f",
                                     "lavfi",
                                     "-i",
                                     StripeSource(kWidth, kHeight, "25"),
                                     "-filter_complex",
                                     graph};
    for (size_t k = 0; k < patterns.size(); ++k) {
        args.insert(args.end(),
                    {"-map", "[o" + std::to_string(k) + "]", "-fps_mode", "passthrough", "-threads", "1"});
        args.insert(args.end(), encode.begin(), encode.end());
        args.push_back("drop" + std::to_string(k) + ".avi");
    }
    ASSERT_EQ(RunProgram(args), 0) << "ffmpeg could not make the clips";
}

// What the reader gives for every frame of `clip`, against the frames kept: a line for each frame that
// shows another picture or is told lost; empty when every frame is right.
std::string WrongFrames(const std::string& clip, const std::set<int>& kept) {
    std::unique_ptr<FrameReader> reader = CreateFrameReader(clip);
    if (reader->Open(0, clip.c_str()) != 0) return "cannot be opened";
    const int first = *kept.begin();
    std::ostringstream wrong;
    int shownWrong = 0;
    for (int index = 0; index < reader->GetFrameCount(); ++index) {
        // The last frame kept at or before this one's time, counted from the first one kept.
        const auto after = kept.upper_bound(index + first);
        const int expected = after == kept.begin() ? first : *std::prev(after);
        FrameBuffer frame;
        const int r = reader->ReadFrame(&frame, index, 0);
        const int shown = r == 0 ? FrameStripeNumber(frame) : -1;
        const FrameReader::FrameLoss& loss = reader->GetLastFrameLoss();
        if ((shown != expected || loss.lost) && ++shownWrong <= 4) {
            wrong << " [" << index << ": " << (r == 0 ? std::to_string(shown) : "none") << " for " << expected
                  << (loss.lost ? ", told lost" : "") << "]";
        }
    }
    if (shownWrong > 4) wrong << " and " << shownWrong - 4 << " more";
    return wrong.str();
}

struct DropClip {
    const char* name;
    int group;  // frames of one group of pictures
    // The pictures carry their times (MPEG-4).  The pictures a decoder hands out after the last packet
    // have no time of their own in an AVI file; H.264 order counts number the pictures kept, whatever was
    // dropped between them, so a clip without times keeps every frame of its last group.
    bool timed;
    std::vector<std::string> encode;
};

void PrintTo(const DropClip& c, std::ostream* os) { *os << c.name; }

class DroppedFrameSweep : public ScratchFolderTest, public ::testing::WithParamInterface<DropClip> {};

TEST_P(DroppedFrameSweep, EveryFrameIsTheLastKeptAtItsTimeAndNoneIsToldLost) {
    const DropClip& c = GetParam();
    const int frames = 4 * c.group;
    const std::vector<DropPattern> patterns = DropPatterns(c.group, c.timed ? frames : frames - c.group);
    MakeDroppedClips(patterns, frames, c.encode);
    int wrongPatterns = 0;
    for (size_t k = 0; k < patterns.size(); ++k) {
        std::set<int> kept;
        for (int n = 0; n < frames; ++n)
            if (patterns[k].dropped.count(n) == 0) kept.insert(n);
        const std::string wrong = WrongFrames("drop" + std::to_string(k) + ".avi", kept);
        if (!wrong.empty()) ++wrongPatterns;
        EXPECT_EQ(wrong, "") << patterns[k].name << " dropped";
    }
    EXPECT_EQ(wrongPatterns, 0) << "of " << patterns.size() << " drop patterns";
}

INSTANTIATE_TEST_SUITE_P(
    Clips, DroppedFrameSweep,
    ::testing::Values(
        DropClip{"mpeg4_one_b_frame", 15, true, {"-c:v", "mpeg4", "-bf", "1", "-g", "15", "-q:v", "4"}},
        DropClip{"mpeg4_two_b_frames", 15, true, {"-c:v", "mpeg4", "-bf", "2", "-g", "15", "-q:v", "4"}},
        DropClip{"mpeg4_three_b_frames", 15, true, {"-c:v", "mpeg4", "-bf", "3", "-g", "15", "-q:v", "4"}},
        DropClip{"h264_one_b_frame",
                 15,
                 false,
                 {"-c:v", "libx264", "-bf", "1", "-g", "15", "-pix_fmt", "yuv420p"}},
        DropClip{"h264_three_b_frames_pyramid",
                 15,
                 false,
                 {"-c:v", "libx264", "-bf", "3", "-g", "15", "-pix_fmt", "yuv420p"}},
        DropClip{"h264_three_b_frames_no_pyramid",
                 15,
                 false,
                 {"-c:v", "libx264", "-bf", "3", "-g", "15", "-x264-params", "b-pyramid=none", "-pix_fmt",
                  "yuv420p"}},
        DropClip{"h264_open_gop",
                 25,
                 false,
                 {"-c:v", "libx264", "-bf", "3", "-g", "25", "-x264-params", "open-gop=1", "-pix_fmt",
                  "yuv420p"}}),
    [](const ::testing::TestParamInfo<DropClip>& p) { return p.param.name; });

}  // namespace
}  // namespace vodrel
