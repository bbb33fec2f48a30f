// MPEG-1 streams with a stretch of bytes zeroed, swept over its place and length, converted by the driver
// in process: no movie frame shows a source frame later than its time names, every frame whose picture
// and reference pictures the damage left whole (which ffmpeg then decodes exactly) is shown exactly, each
// run of frames that cannot be read is told once, with the picture before it shown, and a frame whose
// picture is gone is never shown as another one untold.  The clips are ffmpeg's, made at test time, their
// frames carrying their own number as stripes.  A second sweep damages streams at their very start and at
// ten places, with zeroed and random bytes, against ffmpeg's own decode of each damaged file.  Beside them,
// table tests of the picture index's placement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "converter/convert_video_to_swf.h"
#include "converter/mpeg_picture_index.h"
#include "converter/mpeg_reader.h"
#include "told_runs.h"
#include "video_fixtures.h"

namespace vodrel {
namespace {

constexpr int kWidth = 11 * kStripeWidth, kHeight = 32;  // eleven stripes: frame numbers up to 2047
constexpr int kRate = 25;

void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::string Output(const std::vector<std::string>& args) {
    const std::string file = "probe.txt";
    EXPECT_EQ(RunProgram(args, file), 0);
    const std::vector<uint8_t> bytes = ReadBytes(file);
    return std::string(bytes.begin(), bytes.end());
}

// One picture of the intact elementary stream, in display order.
struct Picture {
    char type = 'I';
    int64_t start = 0, end = 0;  // its bytes in the elementary stream: picture start code to the next one
};

// The pictures of an elementary stream, in display order, from ffprobe (types and packet positions) and
// the stream's own picture start codes.
std::vector<Picture> PicturesOf(const std::string& stream) {
    const std::vector<uint8_t> bytes = ReadBytes(stream);
    std::vector<int64_t> starts;
    for (size_t i = 0; i + 3 < bytes.size(); ++i)
        if (bytes[i] == 0 && bytes[i + 1] == 0 && bytes[i + 2] == 1 && bytes[i + 3] == 0)
            starts.push_back(int64_t(i));
    std::istringstream lines(Output({"ffprobe", "-v", "error", "-threads", "1", "-show_entries",
                                     "frame=pict_type,pkt_pos", "-of", "csv=p=0", stream}));
    std::vector<Picture> pictures;
    for (std::string line; std::getline(lines, line);) {
        if (line.find(',') == std::string::npos) continue;
        Picture p;
        const int64_t packet = std::stoll(line.substr(0, line.find(',')));
        p.type = line[line.find(',') + 1];
        const auto at = std::lower_bound(starts.begin(), starts.end(), packet);
        EXPECT_NE(at, starts.end());
        if (at == starts.end()) break;
        p.start = *at;
        p.end = at + 1 == starts.end() ? int64_t(bytes.size()) : *(at + 1);
        pictures.push_back(p);
    }
    return pictures;
}

// Where the bytes of an elementary stream lie in a system stream: the payload of each video packet, and
// where its packet starts (a packet whose header is damaged loses all of its payload).
struct Segment {
    int64_t stream = 0, file = 0, length = 0, packet = 0;
};

std::vector<Segment> VideoPayload(const std::vector<uint8_t>& b) {
    std::vector<Segment> segments;
    int64_t stream = 0;
    size_t i = 0;
    auto u16 = [&b](size_t at) { return size_t(b[at]) << 8 | b[at + 1]; };
    while (i + 6 <= b.size() && b[i] == 0 && b[i + 1] == 0 && b[i + 2] == 1) {
        const uint8_t code = b[i + 3];
        if (code == 0xB9) break;
        if (code == 0xBA) {
            i += 12;
            continue;
        }
        const size_t length = u16(i + 4), payloadEnd = i + 6 + length;
        if (code == 0xE0) {
            size_t h = i + 6;
            while (b[h] == 0xFF) ++h;
            if ((b[h] & 0xC0) == 0x40) h += 2;
            h += (b[h] & 0xF0) == 0x20 ? 5 : (b[h] & 0xF0) == 0x30 ? 10 : 1;
            segments.push_back({stream, int64_t(h), int64_t(payloadEnd - h), int64_t(i)});
            stream += int64_t(payloadEnd - h);
        }
        i = payloadEnd;
    }
    return segments;
}

// A clip of the sweep: the elementary stream its pictures are read from, and the file damaged.
struct Clip {
    std::string name;
    std::vector<Picture> pictures;  // display order
    std::vector<uint8_t> bytes;     // the intact file
    std::vector<Segment> payload;   // system streams: where the pictures' bytes lie; empty: they are the file
};

Clip MakeClip(const std::string& name, int frames, const std::vector<std::string>& encode, bool system) {
    Clip clip;
    clip.name = name;
    const std::string stream = name + ".m1v";
    std::vector<std::string> options = {"-c:v", "mpeg1video"};
    options.insert(options.end(), encode.begin(), encode.end());
    options.insert(options.end(), {"-f", "mpeg1video"});
    MakeStripeVideo(stream, kWidth, kHeight, std::to_string(kRate), frames, options);
    clip.pictures = PicturesOf(stream);
    EXPECT_EQ(int(clip.pictures.size()), frames);
    if (system) {
        EXPECT_EQ(RunProgram({"ffmpeg", "-v", "error", "-y", "-i", stream, "-c", "copy", "-f", "mpeg", name}),
                  0);
        clip.bytes = ReadBytes(name);
        clip.payload = VideoPayload(clip.bytes);
        EXPECT_EQ(clip.payload.empty() ? 0 : clip.payload.back().stream + clip.payload.back().length,
                  int64_t(ReadBytes(stream).size()));
    } else {
        clip.bytes = ReadBytes(stream);
    }
    return clip;
}

// The bytes of a clip that a damage changed, counted: changed(a, z) is true when one in [a, z) differs.
class Changes {
  public:
    Changes(const std::vector<uint8_t>& intact, const std::vector<uint8_t>& damaged)
        : before_(intact.size() + 1) {
        for (size_t i = 0; i < intact.size(); ++i) before_[i + 1] = before_[i] + (intact[i] != damaged[i]);
    }
    bool operator()(int64_t from, int64_t to) const {
        from = std::clamp<int64_t>(from, 0, int64_t(before_.size()) - 1);
        to = std::clamp<int64_t>(to, from, int64_t(before_.size()) - 1);
        return before_[size_t(to)] != before_[size_t(from)];
    }

  private:
    std::vector<int64_t> before_;
};

// Whether the damage changed bytes [from, to) of the elementary stream, or (with `packetHeaders`) the
// header of a system stream's packet that holds some of them.
bool Touched(const Clip& clip, int64_t from, int64_t to, const Changes& changed, bool packetHeaders = true) {
    if (clip.payload.empty()) return changed(from, to);
    for (const Segment& s : clip.payload) {
        const int64_t a = std::max(from, s.stream), z = std::min(to, s.stream + s.length);
        if (a >= z) continue;
        if ((packetHeaders && changed(s.packet, s.file)) ||
            changed(s.file + (a - s.stream), s.file + (z - s.stream)))
            return true;
    }
    return false;
}

// The frames whose picture and reference pictures the damage left as they were.
std::vector<bool> WholeFrames(const Clip& clip, const Changes& changed) {
    const int n = int(clip.pictures.size());
    std::vector<bool> whole(static_cast<size_t>(n));
    int previousReference = -1;
    for (int k = 0; k < n; ++k) {
        const Picture& p = clip.pictures[size_t(k)];
        whole[size_t(k)] = !Touched(clip, p.start, p.end, changed);
        if (p.type == 'P')
            whole[size_t(k)] = whole[size_t(k)] && previousReference >= 0 && whole[size_t(previousReference)];
        if (p.type != 'B') previousReference = k;
    }
    for (int k = 0, before = -1; k < n; ++k) {
        if (clip.pictures[size_t(k)].type != 'B') {
            before = k;
            continue;
        }
        int after = k + 1;
        while (after < n && clip.pictures[size_t(after)].type == 'B') ++after;
        whole[size_t(k)] =
            whole[size_t(k)] && before >= 0 && whole[size_t(before)] && after < n && whole[size_t(after)];
    }
    return whole;
}

// Zeroes `length` bytes of the clip at `at` and converts it; checks every movie frame against the
// frames the damage left whole.
void ExpectDamageToldAndNoLaterFrame(const Clip& clip, int64_t at, int64_t length) {
    SCOPED_TRACE(clip.name + ": " + std::to_string(length) + " bytes zeroed at " + std::to_string(at));
    const int64_t zeroTo = std::min<int64_t>(at + length, int64_t(clip.bytes.size()));
    std::vector<uint8_t> bytes = clip.bytes;
    std::fill(bytes.begin() + at, bytes.begin() + zeroTo, 0);
    const std::string file = "damaged_" + clip.name;
    WriteFile(file, bytes);

    // Frames whose picture is gone (its start code zeroed; the rest of a packet whose header was lost is
    // read), and frames the damage left whole.
    const Changes changed(clip.bytes, bytes);
    const int n = int(clip.pictures.size());
    std::vector<bool> gone(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        gone[size_t(k)] =
            Touched(clip, clip.pictures[size_t(k)].start, clip.pictures[size_t(k)].start + 4, changed, false);
    const std::vector<bool> whole = WholeFrames(clip, changed);

    MpegReader reader;
    ASSERT_EQ(reader.Open(0, file), kReaderOk);
    const int movieFrames = int(double(reader.GetFrameCount()) / kRate * 8);
    std::filesystem::remove("Sample.swf");
    std::vector<std::string> lines;
    ASSERT_EQ(ConvertVideoToSwf(file, [&lines](const std::string& line) { lines.push_back(line); }), 0);
    const std::vector<ToldRun> told = ParseToldRuns(lines, file);
    const std::vector<int> shown = SwfStripeNumbers("Sample.swf", kWidth, kHeight);
    ASSERT_LE(int(shown.size()), movieFrames);
    ASSERT_GE(int(shown.size()), movieFrames / 2);

    for (size_t r = 0; r < told.size(); ++r) {
        for (size_t q = 0; q < r; ++q)
            EXPECT_TRUE(told[q].last < told[r].first) << "runs told twice or out of order: " << told[q].first
                                                      << ".." << told[q].last << ", " << told[r].first;
        EXPECT_EQ(told[r].shown, told[r].first - 1) << "run " << told[r].first << ".." << told[r].last;
        for (int k = told[r].first; k <= told[r].last && k < n; ++k)
            EXPECT_FALSE(whole[size_t(k)]) << "frame " << k << " is whole but told";
    }
    // Movie frames before the first picture have none: the pictures are the last ones.
    const int firstShown = movieFrames - int(shown.size());
    for (int i = 0; i < movieFrames; ++i) {
        const int source = int(double(i) * double(float(kRate * 0.125)));
        const auto run = std::find_if(told.begin(), told.end(), [source](const ToldRun& t) {
            return t.first <= source && source <= t.last;
        });
        if (source < n && gone[size_t(source)]) {
            EXPECT_NE(run, told.end()) << "movie frame " << i << ": frame " << source << " is gone, untold";
        }
        if (i < firstShown) {
            EXPECT_TRUE(run != told.end() && run->first == 0) << "movie frame " << i << " has no picture";
            continue;
        }
        const int picture = shown[size_t(i - firstShown)];
        EXPECT_LE(picture, source) << "movie frame " << i;
        if (source < n && whole[size_t(source)]) {
            EXPECT_EQ(picture, source) << "movie frame " << i;
        }
        if (run != told.end() && run->shown >= 0 && whole[size_t(run->shown)]) {
            EXPECT_EQ(picture, run->shown) << "movie frame " << i;
        }
    }
}

using MpegDamageSweep = ScratchFolderTest;

// The frames the sweep takes for whole are ones ffmpeg decodes exactly from the damaged file (a check of
// the sweep's oracle, on an elementary stream with B pictures).
TEST_F(MpegDamageSweep, FramesLeftWholeAreOnesFfmpegDecodesExactly) {
    const Clip clip = MakeClip("bframes.mpg", 150, {"-bf", "2", "-g", "15"}, false);
    auto decode = [](const std::string& file) {
        const std::string grey = file + ".grey";
        EXPECT_EQ(RunProgram({"ffmpeg", "-v", "quiet", "-threads", "1", "-y", "-i", file, "-f", "rawvideo",
                              "-pix_fmt", "gray", "-fps_mode", "passthrough", grey}),
                  0);
        const std::vector<uint8_t> g = ReadBytes(grey);
        std::multimap<int, std::vector<uint8_t>> byNumber;
        const size_t frame = size_t(kWidth) * kHeight;
        for (size_t o = 0; o + frame <= g.size(); o += frame)
            byNumber.emplace(
                StripeNumber(g.data() + o, kWidth, kHeight),
                std::vector<uint8_t>(g.begin() + std::ptrdiff_t(o), g.begin() + std::ptrdiff_t(o + frame)));
        return byNumber;
    };
    const auto intact = decode(clip.name + ".m1v");
    for (const double place : {0.1, 0.3, 0.5, 0.7}) {
        std::vector<uint8_t> bytes = clip.bytes;
        const int64_t at = int64_t(double(bytes.size()) * place), length = int64_t(bytes.size()) / 50;
        std::fill(bytes.begin() + at, bytes.begin() + at + length, 0);
        WriteFile("damaged.m1v", bytes);
        const auto damaged = decode("damaged.m1v");
        const std::vector<bool> whole = WholeFrames(clip, Changes(clip.bytes, bytes));
        int checked = 0;
        for (int k = 0; k < int(whole.size()); ++k) {
            if (!whole[size_t(k)]) continue;
            const auto range = damaged.equal_range(k);
            EXPECT_TRUE(std::any_of(range.first, range.second,
                                    [&](const auto& d) { return d.second == intact.find(k)->second; }))
                << "frame " << k << " with " << length << " bytes zeroed at " << at;
            ++checked;
        }
        EXPECT_GT(checked, 100);
        EXPECT_LT(checked, 150);
    }
}

struct SweepCase {
    const char* name;
    int frames;
    std::vector<std::string> encode;
    bool system;
    std::vector<int64_t> lengths;  // bytes zeroed; negative: that many thousandths of the file
};

TEST_F(MpegDamageSweep, ZeroedStretchesShiftNoFrameAndAreToldOnce) {
    // clang-format off
    const SweepCase cases[] = {
        {"ip.mpg",     300,  {"-bf", "0", "-g", "12"}, false, {-4, -10, -30}},
        {"ipb.mpg",    300,  {"-bf", "2", "-g", "15"}, false, {-4, -10, -30}},
        {"system.mpg", 1000, {"-bf", "0", "-g", "12"}, true,  {300, 880, 2048}},
    };
    // clang-format on
    const double places[] = {0.0, 0.02, 0.1, 0.2, 0.3, 0.45, 0.6, 0.75, 0.9, 0.99};
    for (const SweepCase& c : cases) {
        const Clip clip = MakeClip(c.name, c.frames, c.encode, c.system);
        for (const int64_t wanted : c.lengths) {
            const int64_t length = wanted < 0 ? int64_t(clip.bytes.size()) * -wanted / 1000 : wanted;
            for (const double place : places) {
                const int64_t at =
                    std::min(int64_t(double(clip.bytes.size()) * place), int64_t(clip.bytes.size()) - length);
                ExpectDamageToldAndNoLaterFrame(clip, std::max<int64_t>(at, 64), length);
            }
        }
    }
}

// A file that is not MPEG-1 is refused whole, as before, however damaged an MPEG-1 system stream may be.
TEST_F(MpegDamageSweep, ASystemStreamDamagedAnywhereOpensAndNonMpegIsRefused) {
    MakeStripeVideo("mjpeg.mpg", kWidth, kHeight, "25", 10, {"-c:v", "mjpeg", "-f", "avi"});
    MpegReader notMpeg;
    EXPECT_EQ(notMpeg.Open(0, "mjpeg.mpg"), kReaderNotMpeg);
    const Clip clip = MakeClip("opens.mpg", 1000, {}, true);
    for (int64_t at = 2048; at + 2048 < int64_t(clip.bytes.size()); at += 6007) {
        std::vector<uint8_t> bytes = clip.bytes;
        std::fill(bytes.begin() + at, bytes.begin() + at + 2048, 0);
        WriteFile("damaged.mpg", bytes);
        MpegReader reader;
        ASSERT_EQ(reader.Open(0, "damaged.mpg"), kReaderOk) << at;
        EXPECT_EQ(reader.GetFrameCount(), 1000) << at;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Damage at the very start and at ten places, three lengths, zeroed and random bytes, against ffmpeg's own
// single-threaded decode of the same damaged file: the reader opens every file ffmpeg decodes frames from;
// every frame ffmpeg decodes exactly is delivered exactly, untold; every frame delivered untold is exactly
// the one the intact file holds; a frame that cannot be read is told, with the picture actually delivered
// named; and the driver tells each run once, naming that picture.

// A 64-bit hash of a delivered picture (FNV-1a).
uint64_t PictureHash(const FrameBuffer& frame) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < size_t(frame.byteSize); ++i) h = (h ^ frame.pixels[i]) * 1099511628211ull;
    return h;
}

// ffmpeg's single-threaded decode of `file` as grey frames (-threads 1), every frame it outputs.
std::vector<std::vector<uint8_t>> FfmpegGreyFrames(const std::string& file) {
    const std::string grey = file + ".grey";
    std::filesystem::remove(grey);
    RunProgram({"ffmpeg", "-v", "quiet", "-threads", "1", "-y", "-i", file, "-f", "rawvideo", "-pix_fmt",
                "gray", "-fps_mode", "passthrough", grey});
    const std::vector<uint8_t> g = ReadBytes(grey);
    std::vector<std::vector<uint8_t>> frames;
    const size_t size = size_t(kWidth) * kHeight;
    for (size_t o = 0; o + size <= g.size(); o += size)
        frames.emplace_back(g.begin() + std::ptrdiff_t(o), g.begin() + std::ptrdiff_t(o + size));
    return frames;
}

// A clip of the sweep and what is known of it intact: ffmpeg's frames by number, and the hash of every
// frame the reader delivers from it.
struct OracleClip {
    Clip clip;
    std::map<int, std::vector<uint8_t>> ffmpegFrames;
    std::vector<uint64_t> hashes;
};

OracleClip MakeOracleClip(const std::string& name, int frames, const std::vector<std::string>& encode,
                          bool system) {
    OracleClip oracle;
    oracle.clip = MakeClip(name, frames, encode, system);
    const std::string intact = "intact_" + name;
    WriteFile(intact, oracle.clip.bytes);
    for (std::vector<uint8_t>& f : FfmpegGreyFrames(intact)) {
        const int number = StripeNumber(f.data(), kWidth, kHeight);
        oracle.ffmpegFrames.emplace(number, std::move(f));
    }
    EXPECT_EQ(int(oracle.ffmpegFrames.size()), frames);
    MpegReader reader;
    EXPECT_EQ(reader.Open(0, intact), kReaderOk);
    FrameBuffer frame;
    for (int k = 0; k < reader.GetFrameCount(); ++k) {
        EXPECT_EQ(reader.ReadFrame(&frame, k, 0), kReaderOk);
        EXPECT_FALSE(reader.GetLastFrameLoss().lost);
        oracle.hashes.push_back(PictureHash(frame));
    }
    EXPECT_EQ(int(oracle.hashes.size()), frames);
    return oracle;
}

// The frames ffmpeg decoded from a damaged file exactly as from the intact one.
std::set<int> FramesFfmpegDecodedExactly(const OracleClip& oracle,
                                         const std::vector<std::vector<uint8_t>>& frames) {
    std::set<int> exact;
    for (const std::vector<uint8_t>& f : frames) {
        const int number = StripeNumber(f.data(), kWidth, kHeight);
        const auto intact = oracle.ffmpegFrames.find(number);
        if (intact != oracle.ffmpegFrames.end() && intact->second == f) exact.insert(number);
    }
    return exact;
}

// One read of a damaged file checked against the intact clip: a frame in `required` is delivered as it
// is, untold; one delivered untold is the intact frame; one told names the picture delivered. Returns
// whether the frame was delivered untold. `what` names the read in failures.
bool ExpectReadTrue(const OracleClip& oracle, MpegReader& reader, int k, const std::set<int>& required,
                    FrameBuffer& frame, const std::string& what) {
    const int r = reader.ReadFrame(&frame, k, 0);
    const FrameReader::FrameLoss loss = reader.GetLastFrameLoss();
    auto intactHash = [&oracle](int n) {
        return n >= 0 && n < int(oracle.hashes.size()) ? oracle.hashes[size_t(n)] : 0;
    };
    if (required.count(k)) {
        EXPECT_TRUE(r == kReaderOk && !loss.lost)
            << what << ": frame " << k << ", which ffmpeg decodes exactly, is not shown";
    }
    if (!loss.lost) {
        EXPECT_EQ(r, kReaderOk) << what << ": frame " << k << " fails untold";
        if (r != kReaderOk) return false;
        EXPECT_EQ(PictureHash(frame), intactHash(k))
            << what << ": frame " << k << " shown untold is not frame " << k;
        return true;
    }
    EXPECT_TRUE(loss.first <= k && k <= loss.last)
        << what << ": frame " << k << " told as " << loss.first << ".." << loss.last;
    if (r == kReaderOk) {
        EXPECT_TRUE(loss.shown >= 0 && loss.shown < loss.first)
            << what << ": frame " << k << " shows " << loss.shown;
        EXPECT_EQ(PictureHash(frame), intactHash(loss.shown))
            << what << ": frame " << k << " told as showing frame " << loss.shown << " shows another picture";
    } else {
        EXPECT_EQ(loss.shown, -1) << what << ": frame " << k;
    }
    return false;
}

// Failures reported so far in the running test: a case stops after its first few.
int FailuresSoFar() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

// Frames ffmpeg decodes exactly though the damage reached their reference pictures, so that it cannot be
// told from the file that they are whole (ffmpeg's stand-in for a lost picture happens to hold what they
// take from it), counted over the cases: the reader tells them as damaged.
struct Departures {
    int cases = 0, frames = 0;
};

// One damaged copy of a clip: what was done to it, its bytes, its file and ffmpeg's decode of it.
struct DamagedCopy {
    std::string what, file;
    std::vector<uint8_t> bytes;
    std::vector<std::vector<uint8_t>> ffmpegFrames;
};

void ExpectDamageMatchesFfmpeg(const OracleClip& oracle, const DamagedCopy& copy, Departures& departures) {
    SCOPED_TRACE(copy.what);
    const int failuresBefore = FailuresSoFar();
    auto tooMany = [failuresBefore]() { return FailuresSoFar() >= failuresBefore + 3; };
    const std::string& file = copy.file;
    const std::vector<uint8_t>& bytes = copy.bytes;
    const int decoded = int(copy.ffmpegFrames.size());
    const std::set<int> exact = FramesFfmpegDecodedExactly(oracle, copy.ffmpegFrames);
    // Every frame ffmpeg decodes exactly whose picture and reference pictures the damage left whole.
    const std::vector<bool> whole = WholeFrames(oracle.clip, Changes(oracle.clip.bytes, bytes));
    std::set<int> required;
    for (int k : exact)
        if (k < int(whole.size()) && whole[size_t(k)]) required.insert(k);
    MpegReader reader;
    const int opened = reader.Open(0, file);
    if (decoded > 0) {
        ASSERT_EQ(opened, kReaderOk) << "refused, though ffmpeg decodes " << decoded << " frames";
    } else if (opened != kReaderOk) {
        return;
    }
    FrameBuffer frame;
    // Every frame in order.
    int departed = 0;
    for (int k = 0; k < reader.GetFrameCount() && !tooMany(); ++k)
        if (!ExpectReadTrue(oracle, reader, k, required, frame, "in order") && exact.count(k)) ++departed;
    EXPECT_GE(reader.GetFrameCount(), exact.empty() ? 0 : *exact.rbegin() + 1);
    departures.frames += departed;
    departures.cases += departed > 0;

    // The movie's frames, as the driver reads them, and the driver's lines.
    std::vector<std::string> lines;
    ASSERT_EQ(ConvertVideoToSwf(file, [&lines](const std::string& line) { lines.push_back(line); }), 0);
    const std::vector<ToldRun> told = ParseToldRuns(lines, file);
    for (size_t r = 1; r < told.size(); ++r)
        EXPECT_LT(told[r - 1].last, told[r].first) << "runs told twice or out of order";
    MpegReader movie;
    ASSERT_EQ(movie.Open(0, file), kReaderOk);
    const int movieFrames = int(double(movie.GetFrameCount()) / kRate * 8);
    for (int i = 0; i < movieFrames && !tooMany(); ++i) {
        const int k = int(double(i) * double(float(kRate * 0.125)));
        ExpectReadTrue(oracle, movie, k, required, frame, "movie frame " + std::to_string(i));
        const FrameReader::FrameLoss loss = movie.GetLastFrameLoss();
        const auto run = std::find_if(told.begin(), told.end(),
                                      [k](const ToldRun& t) { return t.first <= k && k <= t.last; });
        if (!loss.lost) {
            EXPECT_EQ(run, told.end()) << "movie frame " << i << ": frame " << k << " is shown, yet told";
        } else if (run == told.end()) {
            ADD_FAILURE() << "movie frame " << i << ": frame " << k << " cannot be read, untold";
        } else {
            EXPECT_EQ(run->shown, loss.shown) << "movie frame " << i << ": the line names another picture";
        }
    }
}

struct FfmpegSweepClip {
    const char* name;
    int frames;
    std::vector<std::string> encode;
    bool system;
};

void PrintTo(const FfmpegSweepClip& c, std::ostream* os) { *os << c.name; }

class MpegDamageVersusFfmpeg : public ScratchFolderTest,
                               public ::testing::WithParamInterface<FfmpegSweepClip> {};

TEST_P(MpegDamageVersusFfmpeg, DamageAnywhereShowsEveryFrameFfmpegDecodesAndTellsTheRest) {
    const FfmpegSweepClip& c = GetParam();
    const double places[] = {0.0, 0.005, 0.02, 0.1, 0.2, 0.3, 0.45, 0.6, 0.75, 0.9, 0.99};
    const int64_t lengths[] = {300, 880, 2048};
    const OracleClip oracle = MakeOracleClip(std::string(c.name) + ".mpg", c.frames, c.encode, c.system);
    const int64_t size = int64_t(oracle.clip.bytes.size());
    std::vector<DamagedCopy> copies;
    for (const int64_t length : lengths) {
        for (const double place : places) {
            const int64_t at = std::min(int64_t(double(size) * place), size - length);
            for (const bool random : {false, true}) {
                DamagedCopy copy;
                copy.what = std::string(c.name) + ": " + std::to_string(length) +
                            (random ? " random" : " zeroed") + " bytes at " + std::to_string(at);
                copy.file = "damaged_" + std::to_string(copies.size()) + "_" + oracle.clip.name;
                copy.bytes = oracle.clip.bytes;
                std::mt19937 noise{uint32_t(at * 7 + length)};
                for (int64_t i = at; i < at + length; ++i)
                    copy.bytes[size_t(i)] = random ? uint8_t(noise()) : 0;
                WriteFile(copy.file, copy.bytes);
                copies.push_back(std::move(copy));
            }
        }
    }
    // ffmpeg's decodes, a few at a time: most of their time is ffmpeg starting.
    constexpr size_t kAtOnce = 4;
    for (size_t first = 0; first < copies.size(); first += kAtOnce) {
        std::vector<std::future<std::vector<std::vector<uint8_t>>>> decodes;
        for (size_t k = first; k < std::min(first + kAtOnce, copies.size()); ++k)
            decodes.push_back(std::async(std::launch::async, FfmpegGreyFrames, copies[k].file));
        for (size_t k = first; k < first + decodes.size(); ++k)
            copies[k].ffmpegFrames = decodes[k - first].get();
    }
    Departures departures;
    for (const DamagedCopy& copy : copies) ExpectDamageMatchesFfmpeg(oracle, copy, departures);
    RecordProperty("departed_cases", departures.cases);
    RecordProperty("departed_frames", departures.frames);
    std::printf("%s: in %d of %zu cases %d frames ffmpeg decodes exactly from damaged bytes are told\n",
                c.name, departures.cases, copies.size(), departures.frames);
    // Measured: 15 to 23 cases of 66; many more would be frames told that could be shown.
    EXPECT_LE(departures.cases, int(copies.size()) * 2 / 5);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Clips, MpegDamageVersusFfmpeg, ::testing::Values(
    FfmpegSweepClip{"elementary", 300,  {"-bf", "2", "-g", "15"}, false},
    FfmpegSweepClip{"system",     500,  {"-bf", "0", "-g", "12"}, true},
    FfmpegSweepClip{"systemb",    300,  {"-bf", "2", "-g", "15"}, true}),
    [](const ::testing::TestParamInfo<FfmpegSweepClip>& p) { return std::string(p.param.name); });
// clang-format on

// A stream whose start is damaged opens at its first sequence header or pack after the damage, as one
// damaged elsewhere goes on there: frames before it are lost, the others keep their places. So does one
// whose first sequence header kept its start code but lost its fields.
TEST_F(MpegDamageSweep, StreamsWhoseStartIsDamagedOpenAfterTheDamage) {
    for (const bool system : {false, true}) {
        const Clip clip =
            MakeClip(system ? "start.mpg" : "start.m1v.mpg", 300, {"-bf", "2", "-g", "15"}, system);
        size_t header = 0;  // the first sequence header's fields
        while (!(clip.bytes[header] == 0 && clip.bytes[header + 1] == 0 && clip.bytes[header + 2] == 1 &&
                 clip.bytes[header + 3] == 0xB3))
            ++header;
        header += 4;
        for (const size_t from : {size_t(0), header}) {
            for (const int64_t length : {300, 880, 2048}) {
                for (const bool random : {false, true}) {
                    SCOPED_TRACE(std::string(system ? "system" : "elementary") + ", " +
                                 std::to_string(length) + (random ? " random" : " zeroed") + " bytes at " +
                                 std::to_string(from));
                    std::vector<uint8_t> bytes = clip.bytes;
                    std::mt19937 noise{uint32_t(length)};
                    for (size_t i = from; i < from + size_t(length); ++i)
                        bytes[i] = random ? uint8_t(noise()) : 0;
                    const std::string file = "start_" + std::to_string(from) + "_" + std::to_string(length) +
                                             (random ? "r" : "z") + ".mpg";
                    WriteFile(file, bytes);
                    MpegReader reader;
                    ASSERT_EQ(reader.Open(0, file), kReaderOk);
                    EXPECT_EQ(reader.GetFrameCount(), 300);
                    FrameBuffer frame;
                    EXPECT_EQ(reader.ReadFrame(&frame, 0, 0), kReaderFrameUnavailable);
                    EXPECT_TRUE(reader.GetLastFrameLoss().lost);
                    // The second group of pictures starts at frame 15, in the first pack of the system stream
                    // (the rest of its packet is read though the packet's header is lost) unless all of that
                    // pack is lost.
                    const int firstShown = length == 2048 ? 30 : 15;
                    for (int k = firstShown; k < 300; ++k) {
                        ASSERT_EQ(reader.ReadFrame(&frame, k, 0), kReaderOk) << k;
                        EXPECT_FALSE(reader.GetLastFrameLoss().lost) << k;
                        EXPECT_EQ(FrameStripeNumber(frame), k);
                    }
                }
            }
        }
    }
}

// A picture whose header or first slice survives a damaged stretch that took the rest of its data and the
// start of the pictures after it is told, never shown as (or completed by) the picture whose slices come
// next (the stretch ends in the slices of the next picture, or of the next I picture, whose slices decode
// cleanly in its place).
TEST_F(MpegDamageSweep, APictureWhoseDataIsLostAfterItsHeaderIsTold) {
    for (const bool system : {false, true}) {
        const Clip clip =
            MakeClip(system ? "header.mpg" : "header.m1v.mpg", 100, {"-bf", "0", "-g", "12"}, system);
        // Every picture of the intact clip, as the reader delivers it.
        std::vector<uint64_t> intact;
        {
            WriteFile("intact_header.mpg", clip.bytes);
            MpegReader reader;
            ASSERT_EQ(reader.Open(0, "intact_header.mpg"), kReaderOk);
            FrameBuffer frame;
            for (int k = 0; k < reader.GetFrameCount(); ++k) {
                ASSERT_EQ(reader.ReadFrame(&frame, k, 0), kReaderOk);
                intact.push_back(PictureHash(frame));
            }
        }
        std::vector<size_t> pictures, iPictures;  // where their start codes lie in the file
        for (size_t i = 0; i + 5 < clip.bytes.size(); ++i) {
            const uint8_t* b = clip.bytes.data() + i;
            if (b[0] != 0 || b[1] != 0 || b[2] != 1 || b[3] != 0) continue;
            pictures.push_back(i);
            if (((b[5] >> 3) & 7) == 1) iPictures.push_back(i);
        }
        ASSERT_GE(iPictures.size(), 2u);
        // Also from the second slice of a picture to the second slice of the next: that one's second slice
        // would complete the first.
        auto secondSlice = [&clip](size_t from) {
            while (from + 4 < clip.bytes.size() && !(clip.bytes[from] == 0 && clip.bytes[from + 1] == 0 &&
                                                     clip.bytes[from + 2] == 1 && clip.bytes[from + 3] == 2))
                ++from;
            return from;
        };
        const std::pair<size_t, size_t> stretches[] = {{pictures[0] + 8, pictures[1] + 6},
                                                       {pictures[0] + 8, iPictures[1] + 6},
                                                       {secondSlice(pictures[3]), secondSlice(pictures[4])}};
        for (const auto& [from, end] : stretches) {
            for (const bool random : {false, true}) {
                SCOPED_TRACE(std::string(system ? "system" : "elementary") +
                             (random ? ", random" : ", zeroed") + " bytes from " + std::to_string(from) +
                             " up to " + std::to_string(end));
                std::vector<uint8_t> bytes = clip.bytes;
                std::mt19937 noise{uint32_t(end)};
                for (size_t i = from; i < end; ++i) bytes[i] = random ? uint8_t(noise()) : 0;
                const std::string file = "header_" + std::to_string(end) + (random ? "r" : "z") + ".mpg";
                WriteFile(file, bytes);
                MpegReader reader;
                ASSERT_EQ(reader.Open(0, file), kReaderOk);
                FrameBuffer frame;
                for (int k = 0; k < reader.GetFrameCount(); ++k) {
                    const int r = reader.ReadFrame(&frame, k, 0);
                    if (r == kReaderOk && !reader.GetLastFrameLoss().lost) {
                        EXPECT_TRUE(k < int(intact.size()) && PictureHash(frame) == intact[size_t(k)])
                            << "frame " << k << " shown untold is not frame " << k;
                    } else {
                        EXPECT_TRUE(reader.GetLastFrameLoss().lost) << "frame " << k;
                    }
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Placement of scanned pictures (PlacePictures), by tables of pictures in coded order.

// One scanned picture: type, temporal reference, group, and damage seen before it.
struct Scanned {
    char type;
    int tr;
    int group;
    bool damagedBefore = false;
};

struct PlacementCase {
    const char* what;
    std::vector<Scanned> pictures;
    std::vector<int64_t> timeCodes;  // per group (-1: unusable)
    std::string expected;            // display order: the types, '-' for a lost entry, lower case when
                                     // the picture's reference is lost (B: backward; P: forward)
};

std::string Placed(const PlacementCase& c) {
    std::vector<ScannedPicture> pictures;
    for (size_t i = 0; i < c.pictures.size(); ++i) {
        ScannedPicture p;
        p.fileOffset = int64_t(1000 * (i + 1));
        p.type = c.pictures[i].type == 'I' ? kIndexI : c.pictures[i].type == 'P' ? kIndexP : kIndexB;
        p.temporalReference = c.pictures[i].tr;
        p.group = c.pictures[i].group;
        p.damagedBefore = c.pictures[i].damagedBefore;
        pictures.push_back(p);
    }
    std::vector<ScannedGroup> groups;
    for (size_t g = 0; g < c.timeCodes.size(); ++g) {
        int64_t at = 0;
        for (size_t i = 0; i < c.pictures.size(); ++i)
            if (c.pictures[i].group == int(g)) {
                at = int64_t(1000 * (i + 1)) - 10;
                break;
            }
        groups.push_back({c.timeCodes[g], at});
    }
    std::string text;
    for (const PictureIndexEntry& e : PlacePictures(pictures, groups)) {
        char t = "-IPB"[e.type];
        if ((e.type == kIndexB && e.backwardLost) || (e.type == kIndexP && e.forwardLost))
            t = char(t + 'a' - 'A');
        text += t;
    }
    return text;
}

TEST(MpegPlacement, PicturesTakeTheirGroupsTimeCodeAndTemporalReference) {
    // clang-format off
    const PlacementCase cases[] = {
        {"intact, two groups", {{'I', 0, 0}, {'P', 3, 0}, {'B', 1, 0}, {'B', 2, 0}, {'I', 2, 1}, {'B', 0, 1}, {'B', 1, 1}},
         {0, 4}, "IBBPBBI"},
        {"a B picture lost", {{'I', 0, 0}, {'P', 3, 0}, {'B', 2, 0}, {'P', 6, 0}, {'B', 4, 0}, {'B', 5, 0}},
         {0}, "I-BPBBP"},
        {"a reference lost: the B pictures before it lose their backward reference",
         {{'I', 0, 0}, {'P', 3, 0}, {'B', 1, 0}, {'B', 2, 0}, {'B', 4, 0}, {'B', 5, 0}, {'P', 9, 0}, {'B', 7, 0}},
         {0}, "IBBPbb-B-p"},
        {"the pictures of a group lost at its end, told by the next time code",
         {{'I', 0, 0}, {'P', 1, 0}, {'P', 2, 0}, {'I', 0, 1}, {'P', 1, 1}}, {0, 6}, "IPP---IP"},
        {"no more lost frames than the bytes could hold", {{'I', 0, 0}, {'P', 1, 0}, {'I', 0, 1}}, {0, 900}, "IPI"},
        {"a stretch from one group into the next, its header lost: the rest meets the next time code",
         {{'I', 0, 0}, {'P', 1, 0}, {'P', 2, 0, true}, {'P', 3, 0}, {'P', 4, 0}, {'I', 0, 1}}, {0, 8}, "IP---pPPI"},
        {"a group's header and I picture lost, its B pictures kept: they show before the lost I picture",
         {{'I', 0, 0}, {'P', 3, 0}, {'B', 1, 0}, {'B', 2, 0}, {'B', 0, 0, true}, {'B', 1, 0},
          {'I', 2, 1}, {'B', 0, 1}, {'B', 1, 1}}, {0, 7}, "IBBPbb-BBI"},
        {"a group header lost, told by the temporal references going back",
         {{'I', 0, 0}, {'P', 1, 0}, {'P', 2, 0}, {'P', 1, 0}, {'P', 2, 0}}, {0}, "IPP-pP"},
        {"frames lost before the first group; a time code going back: counted on",
         {{'I', 0, 0}, {'P', 1, 0}, {'I', 0, 1}, {'P', 1, 1}}, {5, 0}, "-----IPIP"},
        {"no temporal references filled in: the order of arrival",
         {{'I', 0, 0}, {'P', 0, 0}, {'B', 0, 0}, {'B', 0, 0}, {'P', 0, 0}, {'B', 0, 0}, {'B', 0, 0}, {'P', 0, 0},
          {'B', 0, 0}, {'P', 0, 0}, {'B', 0, 0}}, {-1}, "IBBPBBPBPBP"},
    };
    // clang-format on
    for (const PlacementCase& c : cases) EXPECT_EQ(Placed(c), c.expected) << c.what;
}

TEST(MpegPlacement, TimeCodesCountDroppedFrameNumbersOut) {
    EXPECT_EQ(MpegTimeCodeFrames(false, 0, 0, 1, 7, 25), 32);
    EXPECT_EQ(MpegTimeCodeFrames(false, 1, 2, 3, 4, 30000.0 / 1001), ((60 + 2) * 60 + 3) * 30 + 4);
    // 00:01:00;02 is the first number of minute 1: 1800 numbers less the two skipped.
    EXPECT_EQ(MpegTimeCodeFrames(true, 0, 1, 0, 2, 30000.0 / 1001), 1800);
    EXPECT_EQ(MpegTimeCodeFrames(true, 0, 10, 0, 0, 30000.0 / 1001), 17982);
    EXPECT_EQ(MpegTimeCodeFrames(false, 0, 0, 0, 0, 0), -1);
}

}  // namespace
}  // namespace vodrel
