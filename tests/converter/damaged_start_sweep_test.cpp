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
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "converter/convert_video_to_swf.h"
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

// Overwrites [from, from + length) of `bytes`.
void Overwrite(std::vector<uint8_t>* bytes, size_t from, size_t length, Damage damage) {
    std::mt19937 random(42);
    for (size_t k = from; k < from + length && k < bytes->size(); ++k)
        (*bytes)[k] = damage == Damage::kZeroes ? 0 : uint8_t(random());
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

std::string LostLine(const std::string& clip, int first, int last) {
    return "Vodrel: Warning! " +
           (first == last ? "frame " + std::to_string(first)
                          : "frames " + std::to_string(first) + " to " + std::to_string(last)) +
           " of " + clip + " cannot be read; no picture is shown in " + (first == last ? "its" : "their") +
           " place.";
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
    for (const auto& clip : clips) {
        const std::string intact = std::string(clip.name) + ".avi";
        MakeNumberedClip(intact, clip.frames, clip.encode);
        const std::vector<uint8_t> bytes = ReadBytes(intact);
        const std::vector<Packet> packets = Packets(intact);
        ASSERT_EQ(packets.size(), size_t(clip.frames));
        const auto [dataStart, dataLength] = FrameData(bytes, true);
        const int movieFrames = clip.frames * 8 / 25;
        std::vector<std::pair<double, Damage>> damages;
        for (const double f : clip.zeroed) damages.emplace_back(f, Damage::kZeroes);
        for (const double f : clip.random) damages.emplace_back(f, Damage::kRandomBytes);
        for (const auto& [fraction, damage] : damages) {
            {
                const std::string name = std::string(clip.name) + "_" + std::to_string(int(fraction * 100)) +
                                         (damage == Damage::kZeroes ? "_zeroes" : "_random") + ".avi";
                SCOPED_TRACE(name);
                std::vector<uint8_t> damaged = bytes;
                const size_t lost = size_t(fraction * double(dataLength));
                Overwrite(&damaged, dataStart, lost, damage);
                WriteFile(name, damaged);
                // The first frame whose chunk (its 8-byte header and its data) is whole.
                int first = 0;
                while (first < clip.frames && size_t(packets[size_t(first)].pos) - 8 < dataStart + lost)
                    ++first;
                ASSERT_LT(first, clip.frames);
                // ffmpeg's reading of the damaged file, where the damage is a fifth (it is slow on these).
                const bool oracle = fraction == 0.20;
                const std::vector<int> decoded = oracle ? DecodedNumbers(name) : std::vector<int>();
                const std::set<int> readable(decoded.begin(), decoded.end());

                const Conversion c = Convert(name);
                EXPECT_EQ(c.exitCode, 0);
                EXPECT_EQ(c.lines, std::vector<std::string>{LostLine(name, 0, first - 1)});
                // Movie frames before the first frame left have no picture; every other one shows its own.
                int shown = 0;
                for (int i = 0; i < movieFrames; ++i)
                    shown += int(double(i) * double(float(25 * 0.125))) >= first;
                ASSERT_EQ(c.pictures.size(), size_t(shown));
                int wrong = 0, later = 0, checked = 0;
                for (size_t k = 0; k < c.pictures.size(); ++k) {
                    const int i = movieFrames - shown + int(k);
                    const int source = int(double(i) * double(float(25 * 0.125)));
                    // Every picture's frame is whole in the file: each shows its own frame, which ffmpeg's
                    // reading of the file confirms where it reads it.
                    wrong += c.pictures[k] != source;
                    later += c.pictures[k] > source;
                    checked += readable.count(source) != 0;
                }
                EXPECT_EQ(wrong, 0);
                EXPECT_EQ(later, 0);
                // ffmpeg reads the frames left too (it may read fewer: it places the index as damaged).
                if (oracle) {
                    EXPECT_GT(checked, shown / 2);
                }
            }
        }
    }
}

}  // namespace
}  // namespace vodrel
