// Every picture in its place, whichever single packet of a clip is lost: clips with B pictures made by
// ffmpeg at test time (MPEG-4, H.264 with a pyramid of B pictures, H.264 with open groups), the data of each
// video packet in turn zeroed, converted in this process.  No movie frame shows the clean picture of a
// source frame later than its time names (a damaged picture reads as any number); every frame that
// `ffmpeg -threads 1` decodes from the damaged file exactly as from the intact one is shown at its own time
// and never told lost; the runs told are told once each and name the picture shown in their place.  The
// intact clips, with dropped frames too, convert frame for frame and tell nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>

#include "converter/convert_video_to_swf.h"
#include "jpeg_decode.h"
#include "swf_reading.h"
#include "told_runs.h"
#include "video_fixtures.h"

namespace vodrel {
namespace {

constexpr int kWidth = 9 * kStripeWidth;  // nine stripes: frame numbers up to 511
constexpr int kHeight = 16;

uint32_t Le32(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The data [offset, offset + size) of each video chunk with a picture that idx1 of an AVI file lists.
std::vector<std::pair<size_t, size_t>> VideoPackets(const std::vector<uint8_t>& bytes) {
    std::vector<std::pair<size_t, size_t>> packets;
    const auto at = [&bytes](const char* tag, size_t from) {
        const auto found = std::search(bytes.begin() + std::ptrdiff_t(from), bytes.end(), tag, tag + 4);
        return size_t(found - bytes.begin());
    };
    const size_t movi = at("movi", 0), index = at("idx1", movi);
    if (index + 8 > bytes.size()) return packets;
    for (size_t entry = index + 8; entry + 16 <= index + 8 + Le32(bytes, index + 4); entry += 16) {
        if (entry + 16 > bytes.size()) break;
        const size_t size = Le32(bytes, entry + 12);
        if (bytes[entry + 2] == 'd' && size > 0)
            packets.emplace_back(movi + Le32(bytes, entry + 8) + 8, size);
    }
    return packets;
}

// The luma planes of the pictures `ffmpeg -threads 1` decodes from each of `files`, in the order it hands
// them out: one ffmpeg process decodes many files (its start costs more than decoding a small clip).
std::vector<std::vector<std::vector<uint8_t>>> FfmpegPictures(const std::vector<std::string>& files) {
    std::vector<std::string> args = {"ffmpeg", "-v", "quiet", "-y", "-filter_threads", "1"};
    for (const std::string& file : files) args.insert(args.end(), {"-threads", "1", "-i", file});
    for (size_t k = 0; k < files.size(); ++k)
        args.insert(args.end(), {"-map", std::to_string(k) + ":v", "-c:v", "rawvideo", "-pix_fmt", "yuv420p",
                                 "-f", "rawvideo", "-fps_mode", "passthrough", files[k] + ".yuv"});
    EXPECT_EQ(RunProgram(args), 0);
    std::vector<std::vector<std::vector<uint8_t>>> pictures;
    const size_t luma = size_t(kWidth) * kHeight, frame = luma * 3 / 2;
    for (const std::string& file : files) {
        const std::vector<uint8_t> yuv = ReadBytes(file + ".yuv");
        std::remove((file + ".yuv").c_str());
        pictures.emplace_back();
        for (size_t offset = 0; offset + frame <= yuv.size(); offset += frame)
            pictures.back().emplace_back(yuv.begin() + std::ptrdiff_t(offset),
                                         yuv.begin() + std::ptrdiff_t(offset + luma));
    }
    return pictures;
}

// The source frames whose pictures ffmpeg decodes exactly as from the intact clip (`intact`: those
// pictures by frame number).  ffmpeg hands pictures out in display order, one for each frame at most: a
// picture with more pictures before it than frames come before the frame it looks like is a damaged
// picture of a later frame that happens to look like it.
std::set<int> IntactFrames(const std::vector<std::vector<uint8_t>>& decoded,
                           const std::map<int, std::vector<uint8_t>>& intact) {
    std::set<int> frames;
    for (size_t k = 0; k < decoded.size(); ++k) {
        const int n = StripeNumber(decoded[k].data(), kWidth, kHeight);
        const auto known = intact.find(n);
        if (known != intact.end() && known->second == decoded[k] && k <= size_t(n)) frames.insert(n);
    }
    return frames;
}

// What a movie frame shows: the number its stripes read (-1: no picture), and whether the picture is the
// clean stripe pattern of that number (a damaged picture mixes the stripes of several).
struct Shown {
    int number = -1;
    bool clean = false;
};

Shown ReadPicture(const DecodedJpeg& picture) {
    std::vector<uint8_t> green(size_t(kWidth) * kHeight);
    for (size_t k = 0; k < green.size(); ++k) green[k] = picture.rgb[3 * k + 1];
    Shown shown;
    shown.number = StripeNumber(green.data(), kWidth, kHeight);
    shown.clean = true;
    for (int stripe = 0; stripe < kWidth / kStripeWidth; ++stripe) {
        const bool white = (shown.number >> stripe & 1) != 0;
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = stripe * kStripeWidth + 4; x < (stripe + 1) * kStripeWidth - 4; ++x)
                wrong += (green[size_t(y) * kWidth + x] > 128) != white ? 1 : 0;
        if (wrong > kHeight * (kStripeWidth - 8) / 50) shown.clean = false;
    }
    return shown;
}

// What each movie frame of "Sample.swf" shows, read in this process.
std::vector<Shown> MovieFrames() {
    const std::vector<uint8_t> file = ReadBytes(kMovieFileName);
    std::vector<Shown> frames;
    Shown shown;
    for (const TagView& tag : ReadTags(file, SwfHeaderSize(file))) {
        if (tag.code == 21 && tag.body.size() > 6) {  // DefineBitsJPEG2: id, an empty table stream, image
            std::vector<uint8_t> jpeg(tag.body.begin() + 6, tag.body.end());
            std::FILE* in = fmemopen(jpeg.data(), jpeg.size(), "rb");
            DecodedJpeg picture;
            const bool ok = in != nullptr && jpeg_decode_detail::Decode(in, &picture);
            if (in != nullptr) std::fclose(in);
            EXPECT_TRUE(ok && picture.width == kWidth && picture.height == kHeight);
            if (!ok || picture.width != kWidth || picture.height != kHeight) return frames;
            shown = ReadPicture(picture);
        } else if (tag.code == 1) {
            frames.push_back(shown);
        }
    }
    return frames;
}

// The source frame movie frame i shows, as the converter computes it for a 25 frames-per-second clip.
int SourceFrame(int i) { return int(double(i) * double(float(25 * 0.125))); }

// Converts `clip` in this process and checks the movie against `intact` (the frames ffmpeg decodes intact
// from it).
void CheckConversion(const std::string& clip, const std::set<int>& intact, int movieFrames) {
    std::vector<std::string> lines;
    std::remove(kMovieFileName);
    ASSERT_EQ(ConvertVideoToSwf(clip, [&lines](const std::string& l) { lines.push_back(l); }), 0);
    const std::vector<Shown> shown = MovieFrames();
    ASSERT_EQ(shown.size(), size_t(movieFrames));
    const std::vector<ToldRun> told = ParseToldRuns(lines, clip);
    // ToldRun once: the runs are apart and in rising order.
    for (size_t k = 1; k < told.size(); ++k)
        EXPECT_LT(told[k - 1].last, told[k].first) << lines[k - 1] << " / " << lines[k];
    for (int i = 0; i < movieFrames; ++i) {
        const int source = SourceFrame(i);
        const Shown& s = shown[size_t(i)];
        // A damaged picture reads as any number; a clean one is that frame's picture.
        if (s.clean) {
            EXPECT_LE(s.number, source) << "movie frame " << i << " shows a later frame";
        }
        const auto run = std::find_if(told.begin(), told.end(), [source](const ToldRun& t) {
            return t.first <= source && source <= t.last;
        });
        if (intact.count(source) != 0) {
            EXPECT_TRUE(s.clean && s.number == source) << "movie frame " << i << " shows " << s.number
                                                       << (s.clean ? "" : " (damaged)") << " for " << source;
            EXPECT_TRUE(run == told.end()) << "frame " << source << " is read, yet told lost";
        }
        // The picture a told run names is the one shown in its place (where ffmpeg decodes that frame intact:
        // a damaged picture may look like another frame).
        if (run != told.end() && (run->shown < 0 || intact.count(run->shown) != 0)) {
            EXPECT_TRUE(s.number == run->shown && (run->shown < 0 || s.clean)) << "movie frame " << i;
        }
    }
}

struct SweepCase {
    const char* name;
    int frames;
    std::vector<std::string> encode;
};

void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.name; }

class PacketLossSweep : public ScratchFolderTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(PacketLossSweep, EveryLostPacketLeavesEveryReadablePictureInItsPlaceAndIsToldOnce) {
    const SweepCase& c = GetParam();
    MakeStripeVideo("intact.avi", kWidth, kHeight, "25", c.frames, c.encode);
    std::map<int, std::vector<uint8_t>> intactPictures;
    std::vector<std::vector<std::vector<uint8_t>>> decoded = FfmpegPictures({"intact.avi"});
    ASSERT_EQ(decoded.size(), 1u);
    for (std::vector<uint8_t>& picture : decoded.front())
        intactPictures[StripeNumber(picture.data(), kWidth, kHeight)] = std::move(picture);
    ASSERT_EQ(intactPictures.size(), size_t(c.frames));
    const int movieFrames = c.frames * 8 / 25;
    {
        SCOPED_TRACE("intact");
        std::vector<std::string> lines;
        ASSERT_EQ(ConvertVideoToSwf("intact.avi", [&lines](const std::string& l) { lines.push_back(l); }), 0);
        EXPECT_TRUE(lines.empty()) << lines.front();
        const std::vector<Shown> shown = MovieFrames();
        ASSERT_EQ(shown.size(), size_t(movieFrames));
        for (int i = 0; i < movieFrames; ++i)
            EXPECT_TRUE(shown[size_t(i)].clean && shown[size_t(i)].number == SourceFrame(i))
                << "movie frame " << i;
    }
    const std::vector<uint8_t> bytes = ReadBytes("intact.avi");
    const std::vector<std::pair<size_t, size_t>> packets = VideoPackets(bytes);
    ASSERT_EQ(packets.size(), size_t(c.frames));
    constexpr size_t kBatch = 50;  // damaged files decoded by one ffmpeg process
    for (size_t first = 0; first < packets.size(); first += kBatch) {
        std::vector<std::string> files;
        for (size_t k = first; k < std::min(first + kBatch, packets.size()); ++k) {
            std::vector<uint8_t> lost = bytes;
            std::fill_n(lost.begin() + std::ptrdiff_t(packets[k].first), packets[k].second, 0);
            files.push_back("lost" + std::to_string(k) + ".avi");
            WriteFile(files.back(), lost);
        }
        const std::vector<std::vector<std::vector<uint8_t>>> pictures = FfmpegPictures(files);
        ASSERT_EQ(pictures.size(), files.size());
        for (size_t k = first; k < first + files.size(); ++k) {
            SCOPED_TRACE("packet " + std::to_string(k) + " lost");
            CheckConversion(files[k - first], IntactFrames(pictures[k - first], intactPictures), movieFrames);
            std::remove(files[k - first].c_str());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Clips, PacketLossSweep,
    ::testing::Values(
        SweepCase{"mpeg4_two_b_frames", 200, {"-c:v", "mpeg4", "-bf", "2", "-g", "15", "-q:v", "4"}},
        SweepCase{
            "h264_three_b_frames", 200, {"-c:v", "libx264", "-bf", "3", "-g", "15", "-pix_fmt", "yuv420p"}},
        SweepCase{"h264_open_gop",
                  200,
                  {"-c:v", "libx264", "-bf", "3", "-g", "25", "-x264-params", "open-gop=1", "-pix_fmt",
                   "yuv420p"}}),
    [](const ::testing::TestParamInfo<SweepCase>& p) { return p.param.name; });

// Intact clips with B pictures and dropped frames (every seventh frame and a stretch of thirteen left out,
// the writer's empty chunks in their place): every movie frame shows the last source frame at or before
// its time, and nothing is told.
TEST_F(ScratchFolderTest, IntactBFrameClipsWithDroppedFramesShowEveryFrameExactly) {
    const struct {
        const char* name;
        std::vector<std::string> encode;
    } clips[] = {
        {"h264.avi", {"-c:v", "libx264", "-bf", "3", "-g", "25", "-pix_fmt", "yuv420p"}},
        {"mpeg4.avi", {"-c:v", "mpeg4", "-bf", "2", "-q:v", "4"}},
    };
    auto kept = [](int n) { return n % 7 != 3 && !(n >= 100 && n <= 112); };
    for (const auto& clip : clips) {
        SCOPED_TRACE(clip.name);
        std::vector<std::string> args = {
            "ffmpeg",    "-v",
            "error",     "-y",
            "-f",        "lavfi",
            "-i",        StripeSource(kWidth, kHeight, "25"),
            "-frames:v", "300",
            "-vf",       "select='not(eq(mod(n\\,7)\\,3))*not(between(n\\,100\\,112))'",
            "-fps_mode", "passthrough"};
        args.insert(args.end(), clip.encode.begin(), clip.encode.end());
        args.push_back(clip.name);
        ASSERT_EQ(RunProgram(args), 0);
        std::vector<std::string> lines;
        ASSERT_EQ(ConvertVideoToSwf(clip.name, [&lines](const std::string& l) { lines.push_back(l); }), 0);
        EXPECT_TRUE(lines.empty()) << lines.front();
        const std::vector<Shown> shown = MovieFrames();
        ASSERT_GT(shown.size(), 100u);
        for (size_t i = 0; i < shown.size(); ++i) {
            int expected = SourceFrame(int(i));
            while (expected > 0 && !kept(expected)) --expected;
            ASSERT_LT(expected, 1 << (kWidth / kStripeWidth));
            EXPECT_TRUE(shown[i].clean && shown[i].number == expected)
                << "movie frame " << i << " shows " << shown[i].number << " for " << expected;
        }
    }
}

}  // namespace
}  // namespace vodrel
