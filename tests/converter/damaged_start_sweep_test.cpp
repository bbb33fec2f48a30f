// Clips that lost their start, as a disk, a capture program or a download leaves them: every byte from the
// start of the frame data up to a fraction of it zeroed or overwritten with random bytes.  Each frame whose
// stored bytes survive is shown in its own place (checked against what ffmpeg decodes from the damaged file
// and against the bytes themselves), no movie frame shows a later source frame, and the lost run is told
// once with its numbers.  The clips are made by ffmpeg at test time; their frames carry their own number as
// stripes 10 pixels wide (16 bits across 160 pixels); the conversion runs in this process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "converter/convert_video_to_swf.h"
#include "told_runs.h"
#include "video_fixtures.h"

namespace vodrel {
namespace {

constexpr int kBitWidth = 10;  // pixels per stripe
constexpr int kWidth = 160, kHeight = 8;

void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Makes `file` with ffmpeg from `frames` grey pictures of 25 frames per second, frame n showing n in its
// stripes (written here: ffmpeg's expression filter would cost more than all the rest), then `encode`.
void MakeNumberedClip(const std::string& file, int frames, const std::vector<std::string>& encode) {
    std::vector<uint8_t> grey(size_t(kWidth) * kHeight * size_t(frames));
    for (int n = 0; n < frames; ++n) {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                grey[(size_t(n) * kHeight + size_t(y)) * kWidth + size_t(x)] =
                    (n >> (x / kBitWidth)) & 1 ? 235 : 16;
        }
    }
    const std::string pictures = file + ".pictures";
    WriteFile(pictures, grey);
    std::vector<std::string> args = {
        "ffmpeg",   "-v",       "error", "-y",    "-f",
        "rawvideo", "-pix_fmt", "gray",  "-s",    std::to_string(kWidth) + "x" + std::to_string(kHeight),
        "-r",       "25",       "-i",    pictures};
    args.insert(args.end(), encode.begin(), encode.end());
    args.push_back(file);
    ASSERT_EQ(RunProgram(args), 0) << "ffmpeg could not make " << file;
    std::remove(pictures.c_str());
}

// The numbers of the pictures ffmpeg decodes from `file` with one thread, in its order.
std::vector<int> DecodedNumbers(const std::string& file) {
    const std::string raw = file + ".grey";
    RunProgram({"ffmpeg", "-v", "quiet", "-threads", "1", "-y", "-i", file, "-f", "rawvideo", "-pix_fmt",
                "gray", "-fps_mode", "passthrough", raw});
    const std::vector<uint8_t> grey = ReadBytes(raw);
    std::vector<int> numbers;
    const size_t frameBytes = size_t(kWidth) * kHeight;
    for (size_t at = 0; at + frameBytes <= grey.size(); at += frameBytes) {
        int n = 0;
        for (int bit = 0; bit < kWidth / kBitWidth; ++bit) {
            if (grey[at + size_t(kHeight / 2) * kWidth + size_t(bit * kBitWidth + kBitWidth / 2)] > 128)
                n |= 1 << bit;
        }
        numbers.push_back(n);
    }
    std::remove(raw.c_str());
    return numbers;
}

// A video packet as ffprobe finds it in a file: where its bytes lie and whether it is a key frame.
struct Packet {
    int64_t pos = -1, size = -1;
    bool key = false;
};

// The video packets of `file`, in decoding order.
std::vector<Packet> Packets(const std::string& file) {
    const std::string out = file + ".packets";
    EXPECT_EQ(RunProgram({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                          "packet=pos,size,flags", "-of", "compact=p=0", file},
                         out),
              0);
    std::vector<Packet> packets;
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);) {
        Packet p;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '|');) {
            if (field.rfind("pos=", 0) == 0) p.pos = std::stoll(field.substr(4));
            if (field.rfind("size=", 0) == 0) p.size = std::stoll(field.substr(5));
            if (field.rfind("flags=", 0) == 0) p.key = field.size() > 6 && field[6] == 'K';
        }
        if (p.pos >= 0 && p.size >= 0) packets.push_back(p);
    }
    return packets;
}

enum class Damage { kZeroes, kRandomBytes };

// How a clip's frame data lose their start: the fraction lost, to what, and (in random bytes) what may look
// like a chunk header of the video stream ("00dc" and the bytes it claims) where the random bytes hold one.
struct StartDamage {
    double fraction = 0;
    Damage bytes = Damage::kZeroes;
    uint32_t seed = 42;  // of the random bytes
    struct BogusHeader {
        double at;      // where in the damaged stretch, as a fraction of it
        double claims;  // the bytes it claims, in chunks of the clip
    };
    std::vector<BogusHeader> headers;
};

// Overwrites [from, from + length) of `bytes` as `damage` says; `chunkBytes` is a chunk's length in the
// clip (for the bytes a bogus header claims).
void Overwrite(std::vector<uint8_t>* bytes, size_t from, size_t length, const StartDamage& damage,
               size_t chunkBytes) {
    std::mt19937 random(damage.seed);
    for (size_t k = from; k < from + length && k < bytes->size(); ++k)
        (*bytes)[k] = damage.bytes == Damage::kZeroes ? 0 : uint8_t(random());
    for (const StartDamage::BogusHeader& h : damage.headers) {
        // Inside the damaged stretch, header and all.
        const size_t at = from + std::min(size_t(h.at * double(length)), length - 8);
        const uint32_t claims = uint32_t(h.claims * double(chunkBytes));
        const uint8_t header[8] = {'0',
                                   '0',
                                   'd',
                                   'c',
                                   uint8_t(claims),
                                   uint8_t(claims >> 8),
                                   uint8_t(claims >> 16),
                                   uint8_t(claims >> 24)};
        std::copy(header, header + 8, bytes->begin() + ptrdiff_t(at));
    }
}

// Where the frame data of `bytes` start and how long they run: an AVI file's movi list (after its type), a
// QuickTime file's mdat box (after its header).
std::pair<size_t, size_t> FrameData(const std::vector<uint8_t>& bytes, bool avi) {
    const std::string tag = avi ? "movi" : "mdat";
    const auto at = std::search(bytes.begin(), bytes.end(), tag.begin(), tag.end());
    EXPECT_NE(at, bytes.end());
    const size_t start = size_t(at - bytes.begin()) + 4;
    const uint8_t* sizeField = &*at - 4;
    const size_t size = avi ? size_t(sizeField[0]) | size_t(sizeField[1]) << 8 | size_t(sizeField[2]) << 16 |
                                  size_t(sizeField[3]) << 24
                            : size_t(sizeField[0]) << 24 | size_t(sizeField[1]) << 16 |
                                  size_t(sizeField[2]) << 8 | size_t(sizeField[3]);
    return {start, size - (avi ? 4 : 8)};
}

struct Conversion {
    int exitCode = -1;
    std::vector<std::string> lines;
    std::vector<int>
        pictures;  // the movie's pictures, by their numbers; movie frames without one are left out
};

Conversion Convert(const std::string& clip) {
    Conversion c;
    std::remove(kMovieFileName);
    c.exitCode = ConvertVideoToSwf(clip, [&c](const std::string& line) { c.lines.push_back(line); });
    if (FileExists(kMovieFileName)) c.pictures = DecodedNumbers(kMovieFileName);
    return c;
}

// Each fraction of `zeroed` with zeroes, then each of `random` with random bytes.
std::vector<StartDamage> Damages(const std::vector<double>& zeroed, const std::vector<double>& random) {
    std::vector<StartDamage> damages;
    for (const double f : zeroed) damages.push_back({f, Damage::kZeroes, 42, {}});
    for (const double f : random) damages.push_back({f, Damage::kRandomBytes, 42, {}});
    return damages;
}

// Writes `intact` with its frame data [start, start + fraction of length) damaged to a file named after the
// clip and the damage (with `extension`); returns the name and the number of bytes damaged.
std::pair<std::string, size_t> WriteDamaged(const std::string& clip, const std::vector<uint8_t>& intact,
                                            std::pair<size_t, size_t> data, const StartDamage& damage,
                                            size_t chunkBytes, const std::string& extension) {
    std::string name = clip + "_" + std::to_string(int(damage.fraction * 100)) +
                       (damage.bytes == Damage::kZeroes ? "_zeroes" : "_random");
    if (damage.bytes == Damage::kRandomBytes && damage.seed != 42)
        name += "_seed" + std::to_string(damage.seed);
    for (const StartDamage::BogusHeader& h : damage.headers)
        name += "_header" + std::to_string(int(h.at * 100)) + "claims" + std::to_string(int(h.claims * 10));
    std::vector<uint8_t> damaged = intact;
    const size_t lost = size_t(damage.fraction * double(data.second));
    Overwrite(&damaged, data.first, lost, damage, chunkBytes);
    WriteFile(name + extension, damaged);
    return {name + extension, lost};
}

// Checks a movie of `movieFrames` frames, movie frame i standing for source frame sourceOf(i), whose frames
// from `first` on are whole in the file: movie frames before it have no picture, every other one shows its
// own frame.  Returns how many of those frames `readable` holds (ffmpeg's reading of the file).
int CheckPictures(const std::vector<int>& pictures, int movieFrames, int first,
                  const std::function<int(int)>& sourceOf, const std::set<int>& readable) {
    int shown = 0;
    for (int i = 0; i < movieFrames; ++i) shown += sourceOf(i) >= first;
    EXPECT_EQ(pictures.size(), size_t(shown));
    if (pictures.size() != size_t(shown)) return 0;
    int wrong = 0, later = 0, read = 0;
    for (size_t k = 0; k < pictures.size(); ++k) {
        const int source = sourceOf(movieFrames - shown + int(k));
        wrong += pictures[k] != source;
        later += pictures[k] > source;
        read += readable.count(source) != 0;
    }
    EXPECT_EQ(wrong, 0) << "of " << shown << " pictures";
    EXPECT_EQ(later, 0) << "of " << shown << " pictures";
    return read;
}

// Makes an AVI clip of `frames` frames with `encode`, writes it damaged by each of `damages` in turn and
// converts it: every frame whose chunk is whole is shown in its own place, the frames before it are told
// once as a run without a picture, nothing else is told.
void SweepAviClip(const std::string& clip, int frames, const std::vector<std::string>& encode,
                  const std::vector<StartDamage>& damages) {
    const std::string intact = clip + ".avi";
    MakeNumberedClip(intact, frames, encode);
    const std::vector<uint8_t> bytes = ReadBytes(intact);
    const std::vector<Packet> packets = Packets(intact);
    ASSERT_EQ(packets.size(), size_t(frames));
    const auto [dataStart, dataLength] = FrameData(bytes, true);
    const int movieFrames = frames * 8 / 25;
    auto sourceOf = [](int i) { return int(double(i) * double(float(25 * 0.125))); };
    for (const StartDamage& damage : damages) {
        const auto [name, lost] =
            WriteDamaged(clip, bytes, {dataStart, dataLength}, damage, dataLength / size_t(frames), ".avi");
        SCOPED_TRACE(name);
        // The first frame whose chunk (its 8-byte header and its data) is whole.
        int first = 0;
        while (first < frames && size_t(packets[size_t(first)].pos) - 8 < dataStart + lost) ++first;
        ASSERT_LT(first, frames);
        // ffmpeg's reading of the damaged file, where a fifth is lost to bytes that hold no chunk header (it
        // is slow on these; a bogus header has it read the damaged chunks, or lose those it claims).
        const bool oracle = damage.fraction == 0.20 && damage.headers.empty();
        const std::vector<int> decoded = oracle ? DecodedNumbers(name) : std::vector<int>();
        const std::set<int> readable(decoded.begin(), decoded.end());

        const Conversion c = Convert(name);
        EXPECT_EQ(c.exitCode, 0);
        EXPECT_EQ(c.lines, std::vector<std::string>{ToldRunLine({0, first - 1, -1}, name)});
        // Every frame from `first` on is whole in the file; ffmpeg reads them too (it may read fewer: it
        // places the index as the damage left it).
        const int read = CheckPictures(c.pictures, movieFrames, first, sourceOf, readable);
        if (oracle) {
            EXPECT_GT(read, int(c.pictures.size()) / 2);
        }
    }
}

using DamagedStartSweep = ScratchFolderTest;

// Rawvideo (chunks of equal size: every placement of the index a whole number of chunks off finds chunk
// headers) and MJPEG AVI clips, their movi data lost from the start to a fraction of it.
TEST_F(DamagedStartSweep, AviClipsShowEveryFrameLeftInItsPlaceAndTellTheLostRunOnce) {
    const std::vector<std::string> raw = {"-c:v", "rawvideo", "-pix_fmt", "bgr24"};
    const std::vector<std::string> mjpeg = {"-c:v", "mjpeg", "-pix_fmt", "yuvj420p"};
    const std::vector<double> all = {0.05, 0.10, 0.20, 0.25, 0.30, 0.50, 0.70};
    // Per clip the fractions lost to zeroes, and those lost to random bytes.
    const struct {
        const char* name;
        int frames;
        std::vector<std::string> encode;
        std::vector<double> zeroed, random;
    } clips[] = {
        {"raw1000", 1000, raw, all, {0.20, 0.50}},
        {"raw2000", 2000, raw, {0.05, 0.10, 0.25, 0.30, 0.50, 0.70}, {}},
        {"raw8000", 8000, raw, {0.20}, {}},
        {"mjpeg1000", 1000, mjpeg, all, {0.20}},
    };
    for (const auto& clip : clips)
        SweepAviClip(clip.name, clip.frames, clip.encode, Damages(clip.zeroed, clip.random));
}

// Rawvideo clips of every pixel format the reader turns into rows, and an MJPEG clip, their movi data lost
// from the start to random bytes (deterministic seeds).  Random bytes may hold what the demuxer takes for a
// chunk header of the video stream: taken for the first chunk, one that claims more than a chunk has it
// read every chunk where the index lists it, whatever the bytes there hold; one further on that claims
// more bytes than are left of the damage covers the first chunks left.  Neither shows a damaged chunk or
// hides an intact one.  The fractions are sampled per clip.
TEST_F(DamagedStartSweep, AviClipsUnderRandomBytesShowOnlyTheFramesLeft) {
    // pal8 first: the demuxer hands its palette out with the first chunk it reads, a damaged one here.
    const std::vector<const char*> formats = {"pal8", "bgr24", "rgb555le", "bgra", "gray", "mjpeg"};
    const std::vector<double> fractions = {0.05, 0.20, 0.40, 0.70};
    constexpr int kFrames = 300;
    for (size_t k = 0; k < formats.size(); ++k) {
        const std::string format = formats[k];
        const std::vector<std::string> encode =
            format == "mjpeg" ? std::vector<std::string>{"-c:v", "mjpeg", "-pix_fmt", "yuvj420p"}
                              : std::vector<std::string>{"-c:v", "rawvideo", "-pix_fmt", format};
        auto fraction = [&](size_t n) { return fractions[(k + n) % fractions.size()]; };
        const uint32_t seed = uint32_t(1000 + 10 * k);
        const std::vector<StartDamage> damages = {
            // A bogus first chunk that claims 40 chunks.
            {fraction(0), Damage::kRandomBytes, seed + 1, {{0.0, 40}}},
            // (MJPEG: the first chunk left claims more bytes than the index gives the first chunk, so the
            // demuxer reads by the index; its first packet, read before the index is placed, is a part of
            // that chunk.)
            {fraction(1), Damage::kRandomBytes, seed, {}},
            // A bogus first chunk that claims less than one, and one near the end that claims 60.
            {fraction(2), Damage::kRandomBytes, seed + 2, {{0.0, 0.5}, {0.97, 60}}},
            {0.20, Damage::kRandomBytes, seed + 3, {}},
            {fraction(3), Damage::kZeroes, 42, {}},
        };
        SweepAviClip("random_" + format, kFrames, encode, damages);
    }
}

// QuickTime movies, their index (moov) after the frame data or before it (faststart), the frame data (mdat)
// lost from its start.  The reader samples a movie ten times a second: sample j shows source frame 2.5 j.
// Samples before the first frame left (the first key frame whose bytes are whole: the pictures predicted
// from lost ones are not the file's) have no picture, and are told so: never as a later frame in their
// place.  No movie is refused whole for a damaged start.
TEST_F(DamagedStartSweep, QuickTimeMoviesShowNoLaterFrameAndTellTheLostSamples) {
    const struct {
        const char* name;
        std::vector<std::string> encode;
        std::vector<double> zeroed, random;
    } clips[] = {
        {"mjpeg_index_last", {"-c:v", "mjpeg", "-pix_fmt", "yuvj420p"}, {0.05, 0.20, 0.50}, {0.20}},
        {"mjpeg_index_first",
         {"-c:v", "mjpeg", "-pix_fmt", "yuvj420p", "-movflags", "+faststart"},
         {0.05, 0.20, 0.50},
         {0.20}},
        // Pictures predicted from earlier ones (no B pictures: decoding order is display order).
        {"mpeg4_index_first",
         {"-c:v", "mpeg4", "-g", "15", "-q:v", "4", "-movflags", "+faststart"},
         {0.05, 0.20, 0.50},
         {}},
        {"h264_index_last", {"-c:v", "libx264", "-bf", "0", "-g", "15", "-pix_fmt", "yuv420p"}, {0.20}, {}},
    };
    constexpr int kFrames = 500;
    constexpr int kSamples = kFrames * 10 / 25, kMovieFrames = kSamples * 8 / 10;
    auto sourceOfSample = [](int j) { return j * 5 / 2; };
    for (const auto& clip : clips) {
        const std::string intact = std::string(clip.name) + ".mov";
        MakeNumberedClip(intact, kFrames, clip.encode);
        const std::vector<uint8_t> bytes = ReadBytes(intact);
        const std::vector<Packet> packets = Packets(intact);
        ASSERT_EQ(packets.size(), size_t(kFrames));
        const auto [dataStart, dataLength] = FrameData(bytes, false);
        auto sourceOf = [&sourceOfSample](int i) { return sourceOfSample(int(double(i) * 1.25)); };
        for (const StartDamage& damage : Damages(clip.zeroed, clip.random)) {
            const auto [name, lost] =
                WriteDamaged(clip.name, bytes, {dataStart, dataLength}, damage, dataLength / kFrames, ".mov");
            SCOPED_TRACE(name);
            int first = 0;  // the first frame left: a key frame whose bytes are whole
            while (first < kFrames &&
                   (size_t(packets[size_t(first)].pos) < dataStart + lost || !packets[size_t(first)].key))
                ++first;
            ASSERT_LT(first, kFrames);
            int lastLost = 0;  // the last sample before it
            while (sourceOfSample(lastLost + 1) < first) ++lastLost;
            const std::vector<int> decoded = DecodedNumbers(name);
            const std::set<int> readable(decoded.begin(), decoded.end());

            const Conversion c = Convert(name);
            EXPECT_EQ(c.exitCode, 0);
            EXPECT_EQ(c.lines, std::vector<std::string>{ToldRunLine({0, lastLost, -1}, name)});
            // ffmpeg decodes every frame shown.
            EXPECT_EQ(CheckPictures(c.pictures, kMovieFrames, first, sourceOf, readable),
                      int(c.pictures.size()));
        }
    }
}

}  // namespace
}  // namespace vodrel
