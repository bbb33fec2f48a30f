// Every picture in its place, whichever packet of a clip is lost: clips made by ffmpeg at test time (MPEG-4
// with two and three B pictures, H.264 without B pictures, with a pyramid of them and with open groups), the
// data of each video packet in turn zeroed, and of a deterministic sample of packets and neighbouring pairs
// zeroed or overwritten with random bytes, converted in this process.  Every frame that `ffmpeg -threads 1`
// decodes from the damaged file exactly as from the intact one (the picture made from that frame's own
// packet, by its position, with the same luma) is shown at its own time and never told lost; no movie frame
// shows the clean picture of a source frame later than its time names, where damage cannot make clean
// pictures of other frames; the runs told are told once each and name the picture shown in their place.
// After a lost H.264 key frame the converter tells the frames up to the next one lost, where ffmpeg may make
// some exactly from references it keeps: those are counted and printed.  So are the movie frames that show,
// untold, a picture libavcodec hands out as whole though it was predicted from a reference the damage took
// (it marks no such picture: neither its decode error flags nor the corrupt frame flag are set).  The intact
// clips, with dropped frames too, convert frame for frame and tell nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <tuple>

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

// A video chunk with a picture that idx1 of an AVI file lists: its data [offset, offset + size) and whether
// the index marks it a key frame.
struct VideoPacket {
    size_t offset, size;
    bool key;
};

std::vector<VideoPacket> VideoPackets(const std::vector<uint8_t>& bytes) {
    std::vector<VideoPacket> packets;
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
            packets.push_back(
                {movi + Le32(bytes, entry + 8) + 8, size, (Le32(bytes, entry + 4) & 0x10) != 0});
    }
    return packets;
}

// A picture `ffmpeg -threads 1` hands out: the position of the packet it was decoded from (libavcodec gives
// each picture its own packet's, as the showinfo filter tells) and the MD5 of its luma plane.  The filter's
// own plane checksum (Adler-32) is no identity here: the stripe patterns of two numbers with as many stripes
// set, at the same sum of stripe positions, share it (109 and 115), so a damaged picture that is the clean
// pattern of another frame would pass for its own.
struct DecodedPicture {
    int64_t pos = -1;
    std::string luma;
};

// The packet positions showinfo names in `log` for each of `count` inputs, in the order the pictures pass.
std::vector<std::vector<int64_t>> ShownPositions(const std::string& log, size_t count) {
    std::vector<std::vector<int64_t>> positions(count);
    std::ifstream in(log);
    const std::string filter = "[showinfo@in", pos = " pos:";
    for (std::string line; std::getline(in, line);) {
        const size_t named = line.find(filter), at = line.find(pos);
        if (named == std::string::npos || at == std::string::npos) continue;
        const size_t k = std::stoul(line.substr(named + filter.size()));
        if (k < count) positions[k].push_back(std::stoll(line.substr(at + pos.size())));
    }
    return positions;
}

// The hashes a framemd5 file lists, one a picture in order (the last field of each line not a comment).
std::vector<std::string> FrameHashes(const std::string& file) {
    std::vector<std::string> hashes;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const size_t last = line.rfind(' ');
        if (!line.empty() && line[0] != '#' && last != std::string::npos)
            hashes.push_back(line.substr(last + 1));
    }
    return hashes;
}

// The pictures ffmpeg decodes from each of `files`, in the order it hands them out: one ffmpeg process
// decodes many files (its start costs more than decoding a small clip).  Each picture passes showinfo (its
// packet's position) and then, its luma plane alone and none dropped or repeated, framemd5.
std::vector<std::vector<DecodedPicture>> FfmpegPictures(const std::vector<std::string>& files) {
    std::vector<std::string> args = {"ffmpeg",          "-v", "info", "-hide_banner", "-nostats", "-y",
                                     "-filter_threads", "1"};
    std::string graph;
    for (size_t k = 0; k < files.size(); ++k) {
        args.insert(args.end(), {"-threads", "1", "-i", files[k]});
        graph += (k == 0 ? "" : ";") + std::string("[") + std::to_string(k) + ":v]showinfo@in" +
                 std::to_string(k) + ",extractplanes=y[o" + std::to_string(k) + "]";
    }
    args.insert(args.end(), {"-filter_complex", graph});
    const auto hashFile = [](size_t k) { return "hashes" + std::to_string(k) + ".md5"; };
    for (size_t k = 0; k < files.size(); ++k)
        args.insert(args.end(), {"-map", "[o" + std::to_string(k) + "]", "-fps_mode", "passthrough", "-f",
                                 "framemd5", hashFile(k)});
    const std::string log = "showinfo.log";
    EXPECT_EQ(RunProgram(args, log), 0);
    const std::vector<std::vector<int64_t>> positions = ShownPositions(log, files.size());
    std::remove(log.c_str());
    std::vector<std::vector<DecodedPicture>> pictures(files.size());
    for (size_t k = 0; k < files.size(); ++k) {
        const std::vector<std::string> hashes = FrameHashes(hashFile(k));
        std::remove(hashFile(k).c_str());
        EXPECT_EQ(hashes.size(), positions[k].size()) << files[k];
        for (size_t n = 0; n < std::min(hashes.size(), positions[k].size()); ++n)
            pictures[k].push_back({positions[k][n], hashes[n]});
    }
    return pictures;
}

// The source frames ffmpeg decodes from a damaged clip exactly as from the intact one (`intact`: the
// pictures of the intact clip, frame k the k-th): a picture decoded from the packet of frame n with frame
// n's luma.  A picture decoded from another frame's packet that happens to look like frame n (a damaged
// picture of a later frame made from the wrong references) is not frame n.
std::set<int> IntactFrames(const std::vector<DecodedPicture>& decoded,
                           const std::vector<DecodedPicture>& intact) {
    std::map<int64_t, int> frameAt;
    for (size_t n = 0; n < intact.size(); ++n) frameAt[intact[n].pos] = int(n);
    std::set<int> frames;
    for (const DecodedPicture& picture : decoded) {
        const auto frame = frameAt.find(picture.pos);
        if (frame != frameAt.end() && intact[size_t(frame->second)].luma == picture.luma)
            frames.insert(frame->second);
    }
    return frames;
}

// The frames decoded from the packets after a damaged H.264 key frame, up to the next key frame: the
// converter starts the decoder afresh there and tells them lost, where ffmpeg's decoder may, from the
// references it keeps, make some of them exactly (`intact`: the pictures of the intact clip).
std::set<int> AfterLostKeyFrame(const std::vector<VideoPacket>& packets, const std::vector<size_t>& damaged,
                                const std::vector<DecodedPicture>& intact) {
    std::set<int64_t> positions;
    for (const size_t k : damaged) {
        if (!packets[k].key) continue;
        for (size_t after = k + 1; after < packets.size() && !packets[after].key; ++after)
            positions.insert(int64_t(packets[after].offset));
    }
    std::set<int> frames;
    for (size_t n = 0; n < intact.size(); ++n)
        if (positions.count(intact[n].pos) != 0) frames.insert(int(n));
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
// from it).  `laterFrames`: a clean picture of a later frame is one shown early (in a clip without B
// pictures every picture shows at its own packet's slot, and a P picture decoded from the wrong reference may
// be the clean pattern of another frame).  Returns how many movie frames show, untold, a picture that is not
// the clean one of the frame they stand for (a damaged picture libavcodec hands out as if whole).
int CheckConversion(const std::string& clip, const std::set<int>& intact, int movieFrames, bool laterFrames) {
    std::vector<std::string> lines;
    std::remove(kMovieFileName);
    EXPECT_EQ(ConvertVideoToSwf(clip, [&lines](const std::string& l) { lines.push_back(l); }), 0);
    const std::vector<Shown> shown = MovieFrames();
    EXPECT_EQ(shown.size(), size_t(movieFrames));
    if (shown.size() != size_t(movieFrames)) return 0;
    int untold = 0;
    const std::vector<ToldRun> told = ParseToldRuns(lines, clip);
    // ToldRun once: the runs are apart and in rising order.
    for (size_t k = 1; k < told.size(); ++k)
        EXPECT_LT(told[k - 1].last, told[k].first) << lines[k - 1] << " / " << lines[k];
    for (int i = 0; i < movieFrames; ++i) {
        const int source = SourceFrame(i);
        const Shown& s = shown[size_t(i)];
        // A damaged picture reads as any number; a clean one is that frame's picture.
        if (s.clean && laterFrames) {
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
        if (run == told.end() && !(s.clean && s.number == source)) ++untold;
    }
    return untold;
}

struct SweepCase {
    const char* name;
    int frames;
    bool bFrames;  // the clip has B pictures (H.264 ones with a pyramid of them, x264's default)
    bool h264;
    std::vector<std::string> encode;
};

// How each damaged file of a sweep is made: the data of one packet or of two neighbouring ones, zeroed or
// overwritten with random bytes, from every `stride`-th packet on (a deterministic sample of the larger
// sweeps).
struct Damage {
    const char* name;
    bool pair;
    bool random;
    size_t stride;
};

void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class PacketLossSweep : public ScratchFolderTest,
                        public ::testing::WithParamInterface<std::tuple<SweepCase, Damage>> {};

TEST_P(PacketLossSweep, EveryLostPacketLeavesEveryReadablePictureInItsPlaceAndIsToldOnce) {
    const SweepCase& c = std::get<0>(GetParam());
    const Damage& damage = std::get<1>(GetParam());
    MakeStripeVideo("intact.avi", kWidth, kHeight, "25", c.frames, c.encode);
    const std::vector<std::vector<DecodedPicture>> decoded = FfmpegPictures({"intact.avi"});
    ASSERT_EQ(decoded.size(), 1u);
    const std::vector<DecodedPicture>& intactPictures = decoded.front();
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
    const std::vector<VideoPacket> packets = VideoPackets(bytes);
    ASSERT_EQ(packets.size(), size_t(c.frames));
    // An H.264 picture decoded from the wrong references may be the clean pattern of another frame (frame
    // 118's own B picture reads as 122 where the two references before it are zeroed): a clean later number
    // tells a picture shown early only where the damage cannot make such pictures (MPEG-4, and single
    // H.264 packets zeroed in clips with B pictures).
    const bool laterFrames = !c.h264 || (c.bFrames && !damage.pair && !damage.random);
    size_t departures = 0, untold = 0, untoldFiles = 0;
    std::vector<size_t> firsts;
    for (size_t k = 0; k + (damage.pair ? 1 : 0) < packets.size(); k += damage.stride) firsts.push_back(k);
    constexpr size_t kBatch = 50;  // damaged files decoded by one ffmpeg process
    for (size_t batch = 0; batch < firsts.size(); batch += kBatch) {
        std::vector<std::string> files;
        for (size_t b = batch; b < std::min(batch + kBatch, firsts.size()); ++b) {
            std::vector<uint8_t> lost = bytes;
            std::mt19937 random{uint32_t(firsts[b])};
            for (size_t k = firsts[b]; k <= firsts[b] + (damage.pair ? 1 : 0); ++k) {
                const auto data = lost.begin() + std::ptrdiff_t(packets[k].offset);
                if (damage.random)
                    std::generate_n(data, packets[k].size, [&random] { return uint8_t(random()); });
                else
                    std::fill_n(data, packets[k].size, 0);
            }
            files.push_back("lost" + std::to_string(firsts[b]) + ".avi");
            WriteFile(files.back(), lost);
        }
        const std::vector<std::vector<DecodedPicture>> pictures = FfmpegPictures(files);
        ASSERT_EQ(pictures.size(), files.size());
        for (size_t b = batch; b < batch + files.size(); ++b) {
            SCOPED_TRACE("packet " + std::to_string(firsts[b]) + (damage.pair ? " and the next" : "") +
                         " lost");
            std::set<int> intact = IntactFrames(pictures[b - batch], intactPictures);
            if (c.h264 && c.bFrames) {
                std::vector<size_t> damaged = {firsts[b]};
                if (damage.pair) damaged.push_back(firsts[b] + 1);
                for (const int frame : AfterLostKeyFrame(packets, damaged, intactPictures))
                    departures += intact.erase(frame);
            }
            const int shownUntold = CheckConversion(files[b - batch], intact, movieFrames, laterFrames);
            untold += size_t(shownUntold);
            untoldFiles += shownUntold > 0 ? 1 : 0;
            std::remove(files[b - batch].c_str());
        }
    }
    // How many frames ffmpeg makes exactly after a lost H.264 key frame that the movie tells lost.
    RecordProperty("frames_told_lost_after_a_lost_key_frame", int(departures));
    std::printf("%zu frames ffmpeg makes after a lost H.264 key frame are told lost\n", departures);
    // How many movie frames show a damaged picture that libavcodec hands out as whole, nothing told.
    RecordProperty("movie_frames_showing_a_damaged_picture_untold", int(untold));
    std::printf("%zu movie frames in %zu of %zu damaged files show a damaged picture untold\n", untold,
                untoldFiles, firsts.size());
}

INSTANTIATE_TEST_SUITE_P(
    Clips, PacketLossSweep,
    ::testing::Combine(
        ::testing::Values(SweepCase{"mpeg4_two_b_frames",
                                    200,
                                    true,
                                    false,
                                    {"-c:v", "mpeg4", "-bf", "2", "-g", "15", "-q:v", "4"}},
                          SweepCase{"mpeg4_three_b_frames",
                                    230,
                                    true,
                                    false,
                                    {"-c:v", "mpeg4", "-bf", "3", "-g", "15", "-q:v", "4"}},
                          SweepCase{"h264_no_b_frames",
                                    230,
                                    false,
                                    true,
                                    {"-c:v", "libx264", "-bf", "0", "-g", "15", "-pix_fmt", "yuv420p"}},
                          SweepCase{"h264_three_b_frames",
                                    200,
                                    true,
                                    true,
                                    {"-c:v", "libx264", "-bf", "3", "-g", "15", "-pix_fmt", "yuv420p"}},
                          SweepCase{"h264_open_gop",
                                    200,
                                    true,
                                    true,
                                    {"-c:v", "libx264", "-bf", "3", "-g", "25", "-x264-params", "open-gop=1",
                                     "-pix_fmt", "yuv420p"}}),
        // Every packet zeroed alone; a deterministic sample of the rest.
        ::testing::Values(Damage{"zeroed", false, false, 1}, Damage{"random", false, true, 3},
                          Damage{"zeroed_pairs", true, false, 3}, Damage{"random_pairs", true, true, 4})),
    [](const ::testing::TestParamInfo<std::tuple<SweepCase, Damage>>& p) {
        return std::string(std::get<0>(p.param).name) + "_" + std::get<1>(p.param).name;
    });

// Intact clips with B pictures and dropped frames (frame 1, every seventh frame and a stretch of thirteen
// left out, the writer's empty chunks in their place): every movie frame shows the last source frame at or
// before its time, and nothing is told.
TEST_F(ScratchFolderTest, IntactBFrameClipsWithDroppedFramesShowEveryFrameExactly) {
    const struct {
        const char* name;
        std::vector<std::string> encode;
    } clips[] = {
        {"h264.avi", {"-c:v", "libx264", "-bf", "3", "-g", "25", "-pix_fmt", "yuv420p"}},
        {"mpeg4.avi", {"-c:v", "mpeg4", "-bf", "2", "-q:v", "4"}},
    };
    auto kept = [](int n) { return n != 1 && n % 7 != 3 && !(n >= 100 && n <= 112); };
    for (const auto& clip : clips) {
        SCOPED_TRACE(clip.name);
        std::vector<std::string> args = {
            "ffmpeg",    "-v",
            "error",     "-y",
            "-f",        "lavfi",
            "-i",        StripeSource(kWidth, kHeight, "25"),
            "-frames:v", "300",
            "-vf",       "select='not(eq(n\\,1))*not(eq(mod(n\\,7)\\,3))*not(between(n\\,100\\,112))'",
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
