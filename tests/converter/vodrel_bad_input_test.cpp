// The vodrel program on the inputs people end up with: a named pipe, a clip of one frame, a file damaged
// after its headers, a stream in the wrong container, a full disk.  The clips are made by ffmpeg at test
// time; every run is bounded in time (a hang is killed and fails the test) and each case checks the exit
// status, the messages and what is left in the folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bounded_run.h"
#include "converter/avi_header.h"
#include "converter/avi_reader.h"
#include "converter/reader_factory.h"
#include "video_fixtures.h"

namespace vodrel {
namespace {

const std::string kVodrel = std::string(ORVANE_BIN_DIR) + "/vodrel";
// Every run here takes well under a second; a run still going after this long is taken for a hang.
constexpr double kRunSeconds = 20;
const std::string kEarlierMovie = "an earlier movie";

std::set<std::string> FolderNames(const std::string& folder = ".") {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string ReadText(const std::string& name) {
    const std::vector<uint8_t> bytes = ReadBytes(name);
    return std::string(bytes.begin(), bytes.end());
}

void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Position of `tag` in `bytes` at or after `from`; the size of `bytes` when it is not there.
size_t Find(const std::vector<uint8_t>& bytes, const std::string& tag, size_t from = 0) {
    const std::vector<uint8_t> pattern(tag.begin(), tag.end());
    const auto at = std::search(bytes.begin() + std::min(from, bytes.size()), bytes.end(), pattern.begin(),
                                pattern.end());
    return size_t(at - bytes.begin());
}

// Overwrites bytes [from, to) of `file` with `value`: the headers stay real, the body is gone.
void DamageBody(const std::string& file, const std::string& fromTag, const std::string& toTag,
                uint8_t value) {
    std::vector<uint8_t> bytes = ReadBytes(file);
    const size_t from = Find(bytes, fromTag) + fromTag.size();
    const size_t to = toTag.empty() ? bytes.size() : Find(bytes, toTag, from);
    ASSERT_LT(from, to) << file;
    std::fill(bytes.begin() + from, bytes.begin() + to, value);
    WriteBytes(file, bytes);
}

// The frame counts an AVI file's headers give, as ffmpeg writes them: avih dwTotalFrames, the first video
// stream's strh dwLength, and OpenDML's dmlh dwTotalFrames (ffmpeg reserves "odml" "dmlh" in a JUNK chunk
// that only files beyond 1 GB turn into a LIST; here the JUNK becomes a LIST, so the header is read).
enum class AviHeader { kMain, kVideoStream, kOpenDml };

void SetAviHeaderFrameCount(std::vector<uint8_t>* bytes, AviHeader header, uint32_t count) {
    size_t field = bytes->size();
    if (header == AviHeader::kMain) {
        field = Find(*bytes, "avih") + 8 + 16;  // dwMicroSecPerFrame ... dwFlags before dwTotalFrames
    } else if (header == AviHeader::kVideoStream) {
        const size_t type = Find(*bytes, "vids");  // fccType, after "strh" and the chunk's size
        EXPECT_TRUE(type >= 8 && type < bytes->size() && Find(*bytes, "strh", type - 8) == type - 8);
        field = type + 32;  // fccType ... dwStart before dwLength
    } else {
        const size_t odml = Find(*bytes, "odmldmlh");
        EXPECT_TRUE(odml >= 8 && odml < bytes->size());
        std::copy_n("LIST", 4, bytes->begin() + std::ptrdiff_t(odml - 8));
        field = odml + 12;  // "odml", "dmlh" and its size before dwTotalFrames
    }
    ASSERT_LE(field + 4, bytes->size());
    for (int k = 0; k < 4; ++k) (*bytes)[field + size_t(k)] = uint8_t(count >> (8 * k));
}

// The frames ffprobe reads from the first video stream of `file` (packets, not the header's count).
int FfprobeFrameCount(const std::string& file) {
    const std::string out = file + ".count";
    EXPECT_EQ(RunProgram({"ffprobe", "-v", "error", "-count_packets", "-select_streams", "v:0",
                          "-show_entries", "stream=nb_read_packets", "-of", "csv=p=0", file},
                         out),
              0);
    std::ifstream in(out);
    int count = -1;
    in >> count;
    return count;
}

// Zeroes the data of the video chunks that idx1 of `file` lists and `damaged` picks by their number; chunk
// headers and the index stay real.
template <typename Pick>
void ZeroIndexedChunks(const std::string& file, Pick damaged) {
    std::vector<uint8_t> bytes = ReadBytes(file);
    const size_t movi = Find(bytes, "movi");
    const size_t index = Find(bytes, "idx1", movi);
    ASSERT_LT(index + 8, bytes.size());
    auto le32 = [&bytes](size_t at) {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
    };
    const size_t entries = le32(index + 4) / 16;
    for (size_t k = 0, chunk = 0; k < entries; ++k) {
        const size_t entry = index + 8 + 16 * k;
        if (bytes[entry + 2] != 'd') continue;  // "00dc", "00db": video
        // Offsets count from the "movi" tag; the data follow the chunk's 8-byte header.
        const size_t data = movi + le32(entry + 8) + 8, size = le32(entry + 12);
        ASSERT_LE(data + size, bytes.size());
        if (damaged(chunk++)) std::fill(bytes.begin() + data, bytes.begin() + data + size, 0);
    }
    WriteBytes(file, bytes);
}

using VodrelBadInput = ScratchFolderTest;

// The warning says what the file's own headers say, each read from the file: the demuxer's estimate of a
// stream's length (from the bytes left in a cut file) is not what the header claims.
TEST_F(VodrelBadInput, AHeaderClaimingMoreFramesThanTheFileHoldsIsNotBelieved) {
    constexpr int kWidth = 400;  // ten stripes: frame numbers up to 1023
    using H = AviHeader;
    // clang-format off
    const struct {
        std::string clip;
        int frames;
        std::string rate;
        std::vector<std::pair<AviHeader, uint32_t>> claims;
        bool index;           // false: idx1 renamed, so that the movi list alone tells the frames
        bool cut;             // the file cut in half (no index left, the last frame cut through)
        std::string claimed;  // what the warning says the file claims; empty: no warning
    } cases[] = {
        {"intact.avi",        20,   "8",  {},                        true,  false, ""},
        {"indexed.avi",       20,   "8",  {{H::kVideoStream, 2000}}, true,  false, "2000 frames in its header"},
        {"unindexed.avi",     20,   "8",  {{H::kVideoStream, 2000}}, false, false, "2000 frames in its header"},
        // One frame of 1/25 s makes no movie however many frames the header claims.
        {"one_frame.avi",     1,    "25", {{H::kVideoStream, 2000}}, true,  false, "2000 frames in its header"},
        {"flipped_byte.avi",  1,    "25", {{H::kVideoStream, 0x00D40001}}, true, false,
         "13893633 frames in its header"},
        // Every header says 1000; the demuxer would estimate about half that from what is left.
        {"cut_in_half.avi",   1000, "8",  {},                        true,  true,  "1000 frames in its header"},
        {"main_header.avi",   20,   "8",  {{H::kMain, 5000}},        true,  false, "5000 frames in its header"},
        {"opendml_header.avi", 20,  "8",  {{H::kOpenDml, 3000}},     true,  false, "3000 frames in its header"},
        {"three_headers.avi", 20,   "8",  {{H::kMain, 5000}, {H::kVideoStream, 2000}, {H::kOpenDml, 3000}}, true,
         false, "5000 frames in its main header, 2000 in its stream header and 3000 in its OpenDML header"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        MakeStripeVideo(c.clip, kWidth, 32, c.rate, c.frames, {"-c:v", "mjpeg", "-pix_fmt", "yuvj420p"});
        std::vector<uint8_t> bytes = ReadBytes(c.clip);
        for (const auto& [header, count] : c.claims) SetAviHeaderFrameCount(&bytes, header, count);
        if (!c.index) {
            const size_t index = Find(bytes, "idx1", Find(bytes, "movi"));
            ASSERT_LT(index, bytes.size());
            std::copy_n("JUNK", 4, bytes.begin() + std::ptrdiff_t(index));
        }
        if (c.cut) bytes.resize(bytes.size() / 2);
        WriteBytes(c.clip, bytes);
        const int stored = FfprobeFrameCount(c.clip);
        if (c.cut) {
            ASSERT_GT(stored, c.frames / 3);
            ASSERT_LT(stored, c.frames);
        } else {
            ASSERT_EQ(stored, c.frames);
        }

        AviReader reader;
        ASSERT_EQ(reader.Open(0, c.clip), kReaderOk);
        EXPECT_EQ(reader.GetFrameCount(), stored);
        const std::string warning = c.claimed.empty()
                                        ? std::string()
                                        : c.clip + " claims " + c.claimed + " but holds " +
                                              std::to_string(stored) + "; only those are converted.";
        EXPECT_EQ(reader.GetOpenWarning(), warning);

        std::ofstream("Sample.swf") << kEarlierMovie;
        const BoundedRun run = RunWithTimeLimit({kVodrel, c.clip}, kRunSeconds);
        EXPECT_FALSE(run.timedOut);
        std::vector<std::string> lines = Lines(run.output);
        if (!warning.empty()) {
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines[0], "Vodrel: Warning! " + warning);
            lines.erase(lines.begin());
        }
        if (c.rate == "8") {
            // Eight frames a second: one movie frame for every stored frame, each showing its own picture
            // (but for the frame the cut went through, which is told).
            EXPECT_EQ(run.exitCode, 0);
            if (c.cut) {
                const std::string last = std::to_string(stored - 1), before = std::to_string(stored - 2);
                EXPECT_EQ(lines, std::vector<std::string>{"Vodrel: Warning! frame " + last + " of " + c.clip +
                                                          " cannot be read; frame " + before +
                                                          " is shown in its place."});
            } else {
                EXPECT_TRUE(lines.empty()) << run.output;
            }
            std::vector<int> expected, shown = SwfStripeNumbers("Sample.swf", kWidth, 32);
            for (int k = 0; k < stored; ++k) expected.push_back(k);
            ASSERT_EQ(shown.size(), expected.size());
            if (c.cut) expected.pop_back(), shown.pop_back();
            EXPECT_EQ(shown, expected);
        } else {
            EXPECT_EQ(run.exitCode, 1);
            ASSERT_EQ(lines.size(), 1u) << run.output;
            EXPECT_EQ(lines[0],
                      "Vodrel: No picture from " + c.clip +
                          ": 1 frame at 25 frames per second lasts less than one movie frame (1/8 s); "
                          "Sample.swf is not written.");
            EXPECT_EQ(ReadText("Sample.swf"), kEarlierMovie);
        }
    }
}

// RIFF pieces for header lists made by hand: a chunk (padded to an even size) and a list of chunks.
std::string Le32(uint32_t v) {
    return {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
}
std::string Chunk(const std::string& tag, const std::string& body) {
    return tag + Le32(uint32_t(body.size())) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}
std::string List(const std::string& type, const std::string& chunks) { return Chunk("LIST", type + chunks); }
// A stream header of type `type` whose dwLength is `length` (56 bytes, as AVI files write it).
std::string StreamHeader(const std::string& type, uint32_t length) {
    return Chunk("strh", type + std::string(28, '\0') + Le32(length) + std::string(16, '\0'));
}
std::string MainHeader(uint32_t totalFrames) {
    return Chunk("avih", std::string(16, '\0') + Le32(totalFrames) + std::string(36, '\0'));
}

// The header counts are read from the bytes as they are: streams numbered as libavformat numbers them,
// padding streams left out; a chunk whose size runs past its list ends the reading there, and what a file
// does not have is not claimed.
TEST(AviHeaderFrameCounts, ReadFromTheHeadersAsTheyStand) {
    const std::string odml = List("odml", Chunk("dmlh", Le32(700) + std::string(244, '\0')));
    const std::string audio = List("strl", StreamHeader("auds", 90000));
    const std::string pads = List("strl", StreamHeader("pads", 80000));
    const std::string video = List("strl", StreamHeader("vids", 600));
    const struct {
        std::string what;
        std::string hdrl;  // the header list's chunks
        int stream;
        AviHeaderFrameCounts expected;
    } cases[] = {
        {"all three", MainHeader(500) + video + odml, 0, {500, 600, 700}},
        {"video after audio and padding", MainHeader(500) + audio + pads + video, 1, {500, 600, -1}},
        {"an audio stream's length is no frame count", MainHeader(500) + audio + video, 0, {500, -1, -1}},
        {"no such stream", MainHeader(500) + video, 3, {500, -1, -1}},
        {"odd-sized chunk before", Chunk("JUNK", "abc") + MainHeader(500) + video, 0, {500, 600, -1}},
        {"chunk size past the list", MainHeader(500) + "JUNK" + Le32(0xFFFFFFF0u) + video, 0, {500, -1, -1}},
        {"short stream header",
         MainHeader(500) + List("strl", Chunk("strh", "vids")) + video,
         1,
         {500, 600, -1}},
        {"nothing", "", 0, {-1, -1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = Chunk("RIFF", "AVI " + List("hdrl", c.hdrl) + List("movi", ""));
        std::ofstream("made.avi", std::ios::binary) << file;
        const AviHeaderFrameCounts counts = ReadAviHeaderFrameCounts("made.avi", c.stream);
        EXPECT_EQ(counts.mainHeader, c.expected.mainHeader);
        EXPECT_EQ(counts.streamHeader, c.expected.streamHeader);
        EXPECT_EQ(counts.openDmlHeader, c.expected.openDmlHeader);
        // Cut anywhere, a file claims no more than its bytes still say.
        for (size_t cut = 0; c.what == "all three" && cut < file.size(); ++cut) {
            std::ofstream("cut.avi", std::ios::binary | std::ios::trunc) << file.substr(0, cut);
            const AviHeaderFrameCounts some = ReadAviHeaderFrameCounts("cut.avi", c.stream);
            EXPECT_TRUE(some.mainHeader == -1 || some.mainHeader == c.expected.mainHeader) << cut;
            EXPECT_TRUE(some.streamHeader == -1 || some.streamHeader == c.expected.streamHeader) << cut;
            EXPECT_TRUE(some.openDmlHeader == -1 || some.openDmlHeader == c.expected.openDmlHeader) << cut;
        }
    }
    EXPECT_EQ(ReadAviHeaderFrameCounts("no_such.avi", 0).mainHeader, -1);
}

// A long clip whose frame data are zeroed is read through once, not once for every frame asked: a bound
// far above a single reading (well under a second here) and far below rereading the file for each of the
// 960 movie frames.  Where only the first half is zeroed, the movie shows the frames of the second half at
// their own times.
TEST_F(VodrelBadInput, ALongClipWithZeroedFrameDataIsNotReadAgainForEveryFrame) {
    constexpr int kFrames = 3000;  // 25 frames a second: 960 movie frames
    constexpr double kDamagedRunSeconds = 10;
    MakeStripeVideo("zeroed.avi", 480, 32, "25", kFrames, {"-c:v", "mjpeg", "-pix_fmt", "yuvj420p"});
    ASSERT_EQ(RunProgram({"cp", "zeroed.avi", "half.avi"}), 0);
    DamageBody("zeroed.avi", "movi", "idx1", 0x00);
    ZeroIndexedChunks("half.avi", [](size_t chunk) { return chunk < kFrames / 2; });

    const BoundedRun zeroed = RunWithTimeLimit({kVodrel, "zeroed.avi"}, kDamagedRunSeconds);
    EXPECT_FALSE(zeroed.timedOut) << "zeroed.avi was still being converted after " << kDamagedRunSeconds
                                  << " s";
    EXPECT_EQ(zeroed.exitCode, 1);
    // The unreadable frames are told once, as one run, not once for every movie frame.
    EXPECT_EQ(
        Lines(zeroed.output),
        (std::vector<std::string>{
            "Vodrel: Warning! frames 0 to 2999 of zeroed.avi cannot be read; no picture is shown in "
            "their place.",
            "Vodrel: No picture from zeroed.avi: none of the 960 frames tried could be read; Sample.swf "
            "is not written."}));

    const BoundedRun half = RunWithTimeLimit({kVodrel, "half.avi"}, kDamagedRunSeconds);
    EXPECT_FALSE(half.timedOut) << "half.avi was still being converted after " << kDamagedRunSeconds << " s";
    EXPECT_EQ(half.exitCode, 0);
    EXPECT_EQ(half.output,
              "Vodrel: Warning! frames 0 to 1499 of half.avi cannot be read; no picture is shown in their "
              "place.\n");
    // Movie frame i shows source frame i x 25 / 8; those before the first readable one have no picture.
    std::vector<int> expected;
    for (int i = 0; i < 960; ++i) {
        const int source = int(double(i) * double(float(25 * 0.125)));
        if (source >= kFrames / 2) expected.push_back(source);
    }
    EXPECT_EQ(SwfStripeNumbers("Sample.swf", 480, 32), expected);
}

// Where test.jpg or the movie's temporary file goes there is a named pipe: refused at once, whether or not
// something holds the pipe open to read it, and the pipe stays.  Without its temporary file the movie is not
// written and an earlier one is as it was; without test.jpg the movie takes every picture all the same.
TEST_F(VodrelBadInput, NamedPipesWhereItsOutputGoesAreRefusedAtOnce) {
    MakeStripeVideo("clip.avi", 64, 48, "25", 25, {"-c:v", "mjpeg", "-pix_fmt", "yuvj420p"});
    const struct {
        std::string pipe;
        int exitCode;
        std::vector<std::string> lines;
    } cases[] = {
        {"test.jpg",
         0,
         {"Vodrel: Warning! Cannot open test.jpg: not a regular file; test.jpg is not written, the movie "
          "takes "
          "every picture all the same."}},
        {"Sample.swf.part", 1, {"Vodrel: Cannot write Sample.swf: Sample.swf.part: not a regular file"}},
    };
    for (const auto& c : cases) {
        for (const bool reader : {false, true}) {
            SCOPED_TRACE(c.pipe + (reader ? " with a reader" : " without a reader"));
            std::ofstream("Sample.swf") << kEarlierMovie;
            ASSERT_EQ(mkfifo(c.pipe.c_str(), 0644), 0);
            const int fd = reader ? open(c.pipe.c_str(), O_RDONLY | O_NONBLOCK) : -1;
            if (reader) {
                ASSERT_GE(fd, 0);
            }
            const BoundedRun run = RunWithTimeLimit({kVodrel, "clip.avi"}, kRunSeconds);
            if (fd >= 0) close(fd);
            EXPECT_FALSE(run.timedOut);
            EXPECT_EQ(run.exitCode, c.exitCode);
            EXPECT_EQ(Lines(run.output), c.lines);
            struct stat pipe {};
            EXPECT_TRUE(stat(c.pipe.c_str(), &pipe) == 0 && S_ISFIFO(pipe.st_mode));
            EXPECT_EQ(ReadText("Sample.swf") == kEarlierMovie, c.exitCode == 1);
            std::remove(c.pipe.c_str());
        }
    }
}

// What a name in the folder is, without following a symbolic link: "a link to victim.txt", "a named pipe".
std::string Kind(const std::string& name) {
    struct stat status {};
    if (lstat(name.c_str(), &status) != 0) return "nothing";
    if (S_ISLNK(status.st_mode)) {
        char target[256] = {};
        return "a link to " + std::string(target, size_t(std::max<ssize_t>(
                                                      readlink(name.c_str(), target, sizeof target - 1), 0)));
    }
    if (S_ISFIFO(status.st_mode)) return "a named pipe";
    if (S_ISCHR(status.st_mode)) return "a character device";
    if (S_ISSOCK(status.st_mode)) return "a socket";
    if (S_ISDIR(status.st_mode)) return "a folder";
    return S_ISREG(status.st_mode) ? "a regular file" : "something else";
}

// Makes what a case puts at `name`; false when it cannot be made here (the case is then skipped).
using MakeOutputName = std::function<bool(const std::string& name)>;

MakeOutputName LinkTo(const std::string& target) {
    return [target](const std::string& name) { return symlink(target.c_str(), name.c_str()) == 0; };
}

bool MakeSocket(const std::string& name) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, name.c_str(), sizeof address.sun_path - 1);
    const bool bound = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) close(fd);
    return bound;
}

// Whatever is at an output's name that is not a regular file is refused at once, left as it is, and never
// written through: a symbolic link's target (a file of the user's, or a name not yet taken) keeps every
// byte.  Without the movie's temporary file an earlier movie stays; without test.jpg the movie is made all
// the same.  The movie's own name is checked before any work, so nothing is made.
TEST_F(VodrelBadInput, OutputNamesThatAreNotRegularFilesAreRefusedAndNeverWrittenThrough) {
    MakeStripeVideo("clip.avi", 64, 48, "25", 25, {"-c:v", "mjpeg", "-pix_fmt", "yuvj420p"});
    const std::string victim = "the user's own file\n";
    const std::string linkAtPart =
        "Vodrel: Cannot write Sample.swf: Sample.swf.part: not a regular file (a symbolic link)";
    const std::vector<std::string> linkAtJpeg = {
        "Vodrel: Warning! Cannot open test.jpg: not a regular file (a symbolic link); test.jpg is not "
        "written, "
        "the movie takes every picture all the same."};
    const std::string notRegularMovie = "Vodrel: Cannot write Sample.swf: not a regular file";
    const std::string linkAtMovie = notRegularMovie + " (a symbolic link)";
    const struct {
        std::string name;
        std::string what;
        MakeOutputName make;
        std::vector<std::string> lines;
    } cases[] = {
        {"Sample.swf.part", "a link to a file", LinkTo("victim.txt"), {linkAtPart}},
        {"Sample.swf.part", "a link to nothing", LinkTo("nowhere.txt"), {linkAtPart}},
        {"test.jpg", "a link to a file", LinkTo("victim.txt"), linkAtJpeg},
        {"test.jpg", "a link to nothing", LinkTo("nowhere.txt"), linkAtJpeg},
        {"Sample.swf",
         "a named pipe",
         [](const std::string& n) { return mkfifo(n.c_str(), 0644) == 0; },
         {notRegularMovie}},
        {"Sample.swf",
         "a device",
         [](const std::string& n) { return mknod(n.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
         {notRegularMovie}},
        {"Sample.swf", "a socket", MakeSocket, {notRegularMovie}},
        {"Sample.swf",
         "a folder",
         [](const std::string& n) { return mkdir(n.c_str(), 0755) == 0; },
         {notRegularMovie}},
        {"Sample.swf", "a link to /dev/null", LinkTo("/dev/null"), {linkAtMovie}},
        {"Sample.swf", "a link to a named pipe", LinkTo("pipe"), {linkAtMovie}},
        // A rename would put the movie in the link's place, not where it points: refused as well.
        {"Sample.swf", "a link to a file", LinkTo("victim.txt"), {linkAtMovie}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " is " + c.what);
        std::filesystem::remove_all(c.name);
        for (const char* name : {"Sample.swf", "Sample.swf.part", "test.jpg", "pipe", "nowhere.txt"})
            std::filesystem::remove(name);
        std::ofstream("victim.txt") << victim;
        ASSERT_EQ(mkfifo("pipe", 0644), 0);
        if (c.name != "Sample.swf") std::ofstream("Sample.swf") << kEarlierMovie;
        if (!c.make(c.name)) {
            std::cout << "skipped: " << c.name << " as " << c.what << " cannot be made here ("
                      << std::strerror(errno) << ")\n";
            continue;
        }
        const std::string kind = Kind(c.name);
        const std::set<std::string> before = FolderNames();

        const BoundedRun run = RunWithTimeLimit({kVodrel, "clip.avi"}, kRunSeconds);
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, c.name == "test.jpg" ? 0 : 1);
        EXPECT_EQ(Lines(run.output), c.lines);
        EXPECT_EQ(Kind(c.name), kind);
        EXPECT_EQ(ReadText("victim.txt"), victim);
        EXPECT_EQ(Kind("nowhere.txt"), "nothing");
        EXPECT_EQ(Kind("pipe"), "a named pipe");
        if (c.name == "Sample.swf.part") {
            EXPECT_EQ(ReadText("Sample.swf"), kEarlierMovie);
        } else if (c.name == "test.jpg") {
            EXPECT_EQ(ReadText("Sample.swf").substr(0, 3), "FWS");
        }
        // No temporary file left, nothing new but the last picture where the conversion ran.
        std::set<std::string> expected = before;
        if (c.name == "Sample.swf.part") expected.insert("test.jpg");
        EXPECT_EQ(FolderNames(), expected);
        EXPECT_EQ(Kind("/dev/null"), "a character device");
    }
}

// A regular file left under a scratch name by an earlier run is replaced by a new file, not written
// through: here each is another name (a hard link) for a file of the user's, which keeps every byte.
TEST_F(VodrelBadInput, LeftoverScratchFilesAreReplacedNotWrittenThrough) {
    MakeStripeVideo("clip.avi", 200, 32, "8", 8, {"-c:v", "mjpeg", "-pix_fmt", "yuvj420p"});
    const std::string victim = "the user's own file\n";
    for (const std::string name : {"Sample.swf.part", "test.jpg"}) {
        SCOPED_TRACE(name);
        std::ofstream("victim.txt") << victim;
        ASSERT_EQ(link("victim.txt", name.c_str()), 0);
        const BoundedRun run = RunWithTimeLimit({kVodrel, "clip.avi"}, kRunSeconds);
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(ReadText("victim.txt"), victim);
        struct stat status {};
        ASSERT_EQ(stat("victim.txt", &status), 0);
        EXPECT_EQ(status.st_nlink, 1u) << "the scratch name no longer names the user's file";
        EXPECT_EQ(FolderNames(), (std::set<std::string>{"clip.avi", "victim.txt", "Sample.swf", "test.jpg"}));
        EXPECT_EQ(SwfStripeNumbers("Sample.swf", 200, 32), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        for (const char* made : {"Sample.swf", "Sample.swf.grey", "test.jpg"}) std::remove(made);
        std::remove("victim.txt");
    }
}

TEST_F(VodrelBadInput, NamedPipesAndFoldersAreRefusedAtOnce) {
    MakeStripeVideo("source.avi", 64, 48, "25", 25, {"-c:v", "mjpeg", "-pix_fmt", "yuvj420p"});
    const std::vector<uint8_t> clip = ReadBytes("source.avi");
    for (const std::string name : {"stream.avi", "stream.mpg", "stream.MOV"}) {
        ASSERT_EQ(mkfifo(name.c_str(), 0644), 0);
        for (const bool writer : {false, true}) {
            SCOPED_TRACE(name + (writer ? " with a writer" : " without a writer"));
            // A writer holds the pipe open with the start of a real clip waiting in it.
            const int fd = writer ? open(name.c_str(), O_RDWR | O_NONBLOCK) : -1;
            if (writer) {
                ASSERT_GE(fd, 0);
                ASSERT_EQ(write(fd, clip.data(), 4096), 4096);
            }
            const std::set<std::string> before = FolderNames();
            const BoundedRun run = RunWithTimeLimit({kVodrel, name}, kRunSeconds);
            if (fd >= 0) close(fd);
            EXPECT_FALSE(run.timedOut);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.output, "Vodrel: Cannot open " + name + ": not a regular file\n");
            EXPECT_EQ(FolderNames(), before);
        }
    }
    ASSERT_EQ(mkdir("folder.avi", 0755), 0);
    const BoundedRun run = RunWithTimeLimit({kVodrel, "folder.avi"}, kRunSeconds);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "Vodrel: Cannot open folder.avi: not a regular file\n");
    EXPECT_FALSE(FileExists("Sample.swf"));
}

TEST_F(VodrelBadInput, ReadersRefuseANamedPipeWithoutWaiting) {
    const struct {
        std::string name;
        int result;
    } cases[] = {
        {"pipe.avi", kReaderAviOpenFailed},
        {"pipe.mpg", kReaderMpegOpenFailed},
        {"pipe.mov", kReaderMovieOpenFailed},
    };
    // A reader that waits on the pipe ends this test program (SIGALRM) instead of hanging it.
    alarm(60);
    for (const auto& c : cases) {
        ASSERT_EQ(mkfifo(c.name.c_str(), 0644), 0);
        for (const bool writer : {false, true}) {
            SCOPED_TRACE(c.name + (writer ? " with a writer" : " without a writer"));
            const int fd = writer ? open(c.name.c_str(), O_RDWR | O_NONBLOCK) : -1;
            std::unique_ptr<FrameReader> reader = CreateFrameReader(c.name);
            EXPECT_EQ(reader->Open(0, c.name), c.result);
            EXPECT_FALSE(reader->IsOpened());
            if (fd >= 0) close(fd);
        }
    }
    alarm(0);
}

// A clip that makes a movie without a single picture, and what vodrel must say about it: the last line of
// its output, after `unreadableFrames` lines "Vodrel: Warning! frames ... cannot be read ..." (one for each
// run of unreadable frames).
struct NoPictureCase {
    std::string clip;
    std::string lastLine;
    int unreadableFrames;
};

TEST_F(VodrelBadInput, MoviesWithoutAPictureAreFailuresThatLeaveTheFolderAsItWas) {
    // One frame at 25 frames per second, in each container: less than the movie's 1/8 s.
    MakeStripeVideo("one.avi", 64, 48, "25", 1, {"-c:v", "mjpeg", "-pix_fmt", "yuvj420p"});
    MakeStripeVideo("one.mpg", 64, 48, "25", 1, {"-c:v", "mpeg1video", "-f", "mpeg"});
    MakeStripeVideo("one.mov", 64, 48, "25", 1, {"-c:v", "qtrle"});
    // An MPEG-1 elementary stream under an AVI name, and one that ends after its sequence header.
    MakeStripeVideo("mpeg1.avi", 64, 48, "25", 50, {"-c:v", "mpeg1video", "-f", "mpeg1video"});
    {
        const std::vector<uint8_t> stream = ReadBytes("mpeg1.avi");
        const size_t gop = Find(stream, std::string("\0\0\1\xB8", 4));
        ASSERT_LT(gop, stream.size());
        WriteBytes("header.mpg", std::vector<uint8_t>(stream.begin(), stream.begin() + gop));
    }
    MakeStripeVideo("mpeg2.mpg", 64, 48, "25", 50, {"-c:v", "mpeg2video", "-f", "mpeg2video"});
    // Two seconds whose headers are real and whose picture data are gone.
    MakeStripeVideo("damaged.avi", 64, 48, "25", 50, {"-c:v", "mjpeg", "-pix_fmt", "yuvj420p"});
    DamageBody("damaged.avi", "movi", "idx1", 0x00);
    MakeStripeVideo("damaged.mov", 64, 48, "25", 50, {"-c:v", "mjpeg", "-pix_fmt", "yuvj420p"});
    DamageBody("damaged.mov", "mdat", "moov", 0x00);
    MakeStripeVideo("damaged.mpg", 64, 48, "25", 50, {"-c:v", "mpeg1video", "-f", "mpeg"});
    DamageBody("damaged.mpg", std::string("\0\0\1\x00", 4), "", 0xFF);

    auto noPicture = [](const std::string& clip, const std::string& why) {
        return "Vodrel: No picture from " + clip + ": " + why + "; Sample.swf is not written.";
    };
    auto cannotOpen = [](const std::string& clip, const std::string& why) {
        return "Vodrel: Cannot open " + clip + ": " + why;
    };
    const std::string oneFrame = "1 frame at 25 frames per second lasts less than one movie frame (1/8 s)";
    const std::string noneRead = "none of the 16 frames tried could be read";
    const NoPictureCase cases[] = {
        {"one.avi", noPicture("one.avi", oneFrame), 0},
        {"one.mpg", noPicture("one.mpg", oneFrame), 0},
        // The QuickTime reader samples ten times a second: a clip of 0.04 s has no sample.
        {"one.mov", noPicture("one.mov", "the video holds no frames (it lasts 0.04 s)"), 0},
        {"mpeg1.avi", cannotOpen("mpeg1.avi", "not a readable AVI file, or one without streams (error -508)"),
         0},
        {"header.mpg", noPicture("header.mpg", "the video holds no frames"), 0},
        {"mpeg2.mpg",
         cannotOpen("mpeg2.mpg", "MPEG-2 video, which is not supported (MPEG-1 only) (error -522)"), 0},
        {"damaged.avi", noPicture("damaged.avi", noneRead), 1},
        {"damaged.mov", noPicture("damaged.mov", noneRead), 1},
        {"damaged.mpg",
         cannotOpen("damaged.mpg", "not an MPEG-1 video or system stream, or a damaged one (error -515)"), 0},
    };
    for (const NoPictureCase& c : cases) {
        for (const bool earlierMovie : {false, true}) {
            SCOPED_TRACE(c.clip + (earlierMovie ? " over an earlier movie" : ""));
            if (earlierMovie) std::ofstream("Sample.swf") << kEarlierMovie;
            const std::set<std::string> before = FolderNames();
            const BoundedRun run = RunWithTimeLimit({kVodrel, c.clip}, kRunSeconds);
            EXPECT_FALSE(run.timedOut);
            EXPECT_EQ(run.exitCode, 1);
            const std::vector<std::string> lines = Lines(run.output);
            ASSERT_EQ(lines.size(), size_t(c.unreadableFrames) + 1) << run.output;
            EXPECT_EQ(lines.back(), c.lastLine);
            for (int k = 0; k < c.unreadableFrames; ++k)
                EXPECT_EQ(lines[size_t(k)].rfind("Vodrel: Warning! frames 0 to ", 0), 0u) << lines[size_t(k)];
            EXPECT_EQ(FolderNames(), before);
            if (earlierMovie) {
                EXPECT_EQ(ReadText("Sample.swf"), kEarlierMovie);
                std::remove("Sample.swf");
            }
        }
    }
}

// A full output folder: a small tmpfs filled up where one can be mounted (root with CAP_SYS_ADMIN), or a
// file-size limit on the program (`ulimit -f`), with SIGXFSZ as a shell leaves it: vodrel itself must keep
// the signal from ending it, so that its writes fail as on a full disk.
enum class FullDisk { kTmpfs, kFileSizeLimit };

class VodrelFullFolder : public ScratchFolderTest, public ::testing::WithParamInterface<FullDisk> {
  protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        // Two seconds of a busy picture: each JPEG takes some kilobytes, the movie of 16 over 60.
        std::vector<std::string> args = {"ffmpeg",    "-v",       "error",   "-y",
                                         "-f",        "lavfi",    "-i",      "testsrc2=size=320x240:rate=25",
                                         "-frames:v", "50",       "-c:v",    "mjpeg",
                                         "-pix_fmt",  "yuvj420p", "clip.avi"};
        ASSERT_EQ(RunProgram(args), 0);
        ASSERT_EQ(mkdir("out", 0755), 0);
        if (GetParam() == FullDisk::kTmpfs) {
            if (mount("tmpfs", "out", "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0755") != 0)
                GTEST_SKIP() << "no tmpfs can be mounted here (" << std::strerror(errno)
                             << "); the file-size limit stands in for the full disk";
            mounted_ = true;
        }
    }
    void TearDown() override {
        if (mounted_) umount2("out", MNT_DETACH);
        ScratchFolderTest::TearDown();
    }

    // Leaves `room` bytes for vodrel in "out" (a filler file takes the rest of the tmpfs) and runs it there
    // on ../clip.avi.
    BoundedRun ConvertWithRoomFor(long long room) {
        if (GetParam() == FullDisk::kTmpfs) {
            struct statvfs space {};
            EXPECT_EQ(statvfs("out", &space), 0);
            const long long free = (long long)(space.f_bavail) * (long long)(space.f_frsize);
            if (free > room) WriteBytes("out/filler", std::vector<uint8_t>(size_t(free - room), 0x55));
        }
        EXPECT_EQ(chdir("out"), 0);
        const BoundedRun run =
            RunWithTimeLimit({kVodrel, "../clip.avi"}, kRunSeconds,
                             GetParam() == FullDisk::kFileSizeLimit ? room : kNoFileSizeLimit);
        EXPECT_EQ(chdir(".."), 0);
        return run;
    }

  private:
    bool mounted_ = false;
};

TEST_P(VodrelFullFolder, NoRoomForAPictureFailsAndSaysSoOnce) {
    std::ofstream("out/Sample.swf") << kEarlierMovie;
    const BoundedRun run = ConvertWithRoomFor(0);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 1);
    const std::vector<std::string> lines = Lines(run.output);
    ASSERT_EQ(lines.size(), 2u) << run.output;
    // The system's reason, not the JPEG library's guess ("Output file write error --- out of disk space?").
    const std::string why = GetParam() == FullDisk::kTmpfs ? std::strerror(ENOSPC) : std::strerror(EFBIG);
    EXPECT_EQ(lines[0], "Vodrel: Warning! Cannot write test.jpg: " + why +
                            "; test.jpg is not written, the movie takes every picture all the same.");
    EXPECT_EQ(lines[1], "Vodrel: Cannot write Sample.swf: " + why);
    // Neither a broken JPEG nor a partial movie is left; the earlier movie is as it was.
    std::set<std::string> expected = {"Sample.swf"};
    if (GetParam() == FullDisk::kTmpfs) expected.insert("filler");
    EXPECT_EQ(FolderNames("out"), expected);
    EXPECT_EQ(ReadText("out/Sample.swf"), kEarlierMovie);
}

TEST_P(VodrelFullFolder, NoRoomForTheMovieFailsAndKeepsTheEarlierOne) {
    std::ofstream("out/Sample.swf") << kEarlierMovie;
    const BoundedRun run = ConvertWithRoomFor(32 * 1024);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 1);
    const std::string why = GetParam() == FullDisk::kTmpfs ? std::strerror(ENOSPC) : std::strerror(EFBIG);
    EXPECT_EQ(run.output, "Vodrel: Cannot write Sample.swf: " + why + "\n");
    std::set<std::string> expected = {"Sample.swf", "test.jpg"};
    if (GetParam() == FullDisk::kTmpfs) expected.insert("filler");
    EXPECT_EQ(FolderNames("out"), expected);
    EXPECT_EQ(ReadText("out/Sample.swf"), kEarlierMovie);
}

INSTANTIATE_TEST_SUITE_P(Disks, VodrelFullFolder,
                         ::testing::Values(FullDisk::kTmpfs, FullDisk::kFileSizeLimit),
                         [](const ::testing::TestParamInfo<FullDisk>& p) {
                             return p.param == FullDisk::kTmpfs ? "Tmpfs" : "FileSizeLimit";
                         });

}  // namespace
}  // namespace vodrel

namespace vodrel {
namespace {

// Processor time (user and system) of all waited-for child processes so far, in seconds.
double ChildProcessorSeconds() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// Zeroes every byte of the stretches [from, to) of an AVI file's movi list (fractions of its length, chunk
// headers included); the headers before it and the index after it stay real.
void ZeroMoviStretches(const std::string& file, const std::vector<std::pair<double, double>>& stretches) {
    std::vector<uint8_t> bytes = ReadBytes(file);
    const size_t movi = Find(bytes, "movi") + 4;
    const size_t index = Find(bytes, "idx1", movi);
    ASSERT_LT(index, bytes.size());
    const double length = double(index - movi);
    for (const auto& [from, to] : stretches)
        std::fill(bytes.begin() + std::ptrdiff_t(movi + size_t(from * length)),
                  bytes.begin() + std::ptrdiff_t(movi + size_t(to * length)), 0);
    WriteBytes(file, bytes);
}

// A damaged stretch anywhere in a clip (every byte zeroed, chunk headers included; the index intact) is
// passed once: the conversion costs a few times the intact clip's processor time, not a decoding from the
// last good frame for every frame after it.  Each stretch is told once.
TEST_F(VodrelBadInput, DamagedStretchesCostAFewTimesTheIntactClipAndAreToldOnce) {
    // Noise makes the MJPEG frames some kilobytes each, as a real clip's are: a damaged stretch then spans
    // megabytes, as it would in a clip of real length.
    const struct {
        const char* codec;
        int frames;
        std::vector<std::string> encode;
    } clips[] = {
        {"mjpeg", 3000, {"-c:v", "mjpeg", "-q:v", "1", "-pix_fmt", "yuvj420p"}},
        {"rawvideo", 1500, {"-c:v", "rawvideo", "-pix_fmt", "bgr24"}},
    };
    const struct {
        const char* name;
        std::vector<std::pair<double, double>> stretches;
    } damages[] = {
        {"start", {{0.0, 0.2}}},
        {"middle", {{0.4, 0.6}}},
        {"end", {{0.8, 1.0}}},
        {"several", {{0.1, 0.2}, {0.45, 0.55}, {0.8, 0.9}}},
    };
    for (const auto& clip : clips) {
        const std::string intact = std::string(clip.codec) + ".avi";
        std::vector<std::string> make = {"ffmpeg",    "-v",
                                         "error",     "-y",
                                         "-f",        "lavfi",
                                         "-i",        "testsrc2=size=80x48:rate=25,noise=alls=100:allf=t",
                                         "-frames:v", std::to_string(clip.frames)};
        make.insert(make.end(), clip.encode.begin(), clip.encode.end());
        make.push_back(intact);
        ASSERT_EQ(RunProgram(make), 0) << "ffmpeg could not make " << intact;
        double start = ChildProcessorSeconds();
        const BoundedRun whole = RunWithTimeLimit({kVodrel, intact}, kRunSeconds);
        const double intactSeconds = ChildProcessorSeconds() - start;
        ASSERT_EQ(whole.exitCode, 0) << whole.output;
        EXPECT_EQ(whole.output, "");
        for (const auto& damage : damages) {
            const std::string damaged = std::string(damage.name) + "_" + intact;
            SCOPED_TRACE(damaged);
            ASSERT_EQ(RunProgram({"cp", intact, damaged}), 0);
            ZeroMoviStretches(damaged, damage.stretches);
            start = ChildProcessorSeconds();
            const BoundedRun run = RunWithTimeLimit({kVodrel, damaged}, kRunSeconds);
            const double damagedSeconds = ChildProcessorSeconds() - start;
            EXPECT_FALSE(run.timedOut);
            EXPECT_EQ(run.exitCode, 0);
            EXPECT_LE(damagedSeconds, 3.0 * intactSeconds + 0.3)
                << "intact " << intactSeconds << " s, damaged " << damagedSeconds << " s";
            const std::vector<std::string> lines = Lines(run.output);
            EXPECT_EQ(lines.size(), damage.stretches.size()) << run.output;
            for (const std::string& line : lines) {
                EXPECT_EQ(line.rfind("Vodrel: Warning! frames ", 0), 0u) << line;
                EXPECT_NE(line.find(" of " + damaged + " cannot be read; "), std::string::npos) << line;
            }
        }
    }
}

// The byte ranges [data, data + size) of the video chunks that idx1 of an AVI file lists, in order.
std::vector<std::pair<size_t, size_t>> IndexedVideoChunks(const std::vector<uint8_t>& bytes) {
    std::vector<std::pair<size_t, size_t>> chunks;
    const size_t movi = Find(bytes, "movi");
    const size_t index = Find(bytes, "idx1", movi);
    auto le32 = [&bytes](size_t at) {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
    };
    if (index + 8 > bytes.size()) return chunks;
    const size_t entries = le32(index + 4) / 16;
    for (size_t k = 0; k < entries && index + 8 + 16 * (k + 1) <= bytes.size(); ++k) {
        const size_t entry = index + 8 + 16 * k;
        if (bytes[entry + 2] == 'd') chunks.emplace_back(movi + le32(entry + 8), le32(entry + 12) + 8);
    }
    return chunks;
}

// Frames after a damaged stretch (chunk headers zeroed with their data) keep their places: each movie frame
// whose source frame's chunk is untouched shows that frame, and none shows a frame later than its own.
TEST_F(VodrelBadInput, FramesAfterADamagedStretchKeepTheirPlaces) {
    constexpr int kFrames = 200, kWidth = 320, kHeight = 32;
    constexpr int kMovieFrames = kFrames * 8 / 25;
    MakeStripeVideo("clip.avi", kWidth, kHeight, "25", kFrames, {"-c:v", "mjpeg", "-pix_fmt", "yuvj420p"});
    const std::vector<uint8_t> intact = ReadBytes("clip.avi");
    const std::vector<std::pair<double, double>> stretches = {{0.0, 0.15}, {0.4, 0.6}};
    ZeroMoviStretches("clip.avi", stretches);
    const std::vector<uint8_t> bytes = ReadBytes("clip.avi");
    const std::vector<std::pair<size_t, size_t>> chunks = IndexedVideoChunks(bytes);
    ASSERT_EQ(chunks.size(), size_t(kFrames));
    std::set<int> untouched;  // chunk header and data as ffmpeg wrote them
    for (int k = 0; k < kFrames; ++k) {
        const auto [from, length] = chunks[size_t(k)];
        ASSERT_LE(from + length, bytes.size());
        if (std::equal(bytes.begin() + std::ptrdiff_t(from), bytes.begin() + std::ptrdiff_t(from + length),
                       intact.begin() + std::ptrdiff_t(from)))
            untouched.insert(k);
    }
    ASSERT_GT(untouched.size(), 90u);
    const BoundedRun run = RunWithTimeLimit({kVodrel, "clip.avi"}, kRunSeconds);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(Lines(run.output).size(), stretches.size()) << run.output;
    const std::vector<int> pictures = SwfStripeNumbers("Sample.swf", kWidth, kHeight);
    ASSERT_LE(pictures.size(), size_t(kMovieFrames));
    for (size_t k = 0; k < pictures.size(); ++k) {
        const int i = kMovieFrames - int(pictures.size()) + int(k);
        const int source = int(double(i) * double(float(25 * 0.125)));
        if (untouched.count(source) != 0) {
            EXPECT_EQ(pictures[k], source) << "movie frame " << i;
        }
        EXPECT_LE(pictures[k], source) << "movie frame " << i;
    }
}

// An intact AVI with B pictures and dropped frames (empty chunks) tells of no unreadable frame, and every
// movie frame shows the source frame of its moment (frames 0 to 29 at their numbers, then frame n at 2n),
// give or take one: such a file keeps only the order the pictures are decoded in, and the writer's numbers
// for them around dropped frames are one frame off here and there.
TEST_F(VodrelBadInput, AnIntactBFrameClipWithDroppedFramesTellsNothing) {
    constexpr int kWidth = 320, kHeight = 32;
    std::vector<std::string> args = {"ffmpeg",     "-v",    "error", "-y",
                                     "-f",         "lavfi", "-i",    StripeSource(kWidth, kHeight, "25"),
                                     "-frames:v",  "60",    "-vf",   "setpts='if(lt(N,30),N,2*N)/25/TB'",
                                     "-fps_mode",  "vfr",   "-c:v",  "mpeg4",
                                     "-bf",        "2",     "-q:v",  "4",
                                     "dropped.avi"};
    ASSERT_EQ(RunProgram(args), 0);
    const BoundedRun run = RunWithTimeLimit({kVodrel, "dropped.avi"}, kRunSeconds);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "");
    const std::vector<int> pictures = SwfStripeNumbers("Sample.swf", kWidth, kHeight);
    ASSERT_FALSE(pictures.empty());
    for (size_t i = 0; i < pictures.size(); ++i) {
        const double time = double(i) * 25.0 / 8.0;  // in source frame times
        const int expected = time < 30 ? int(time) : time < 60 ? 29 : std::min(int(time / 2), 59);
        EXPECT_NEAR(pictures[i], expected, 1) << "movie frame " << i;
    }
}

// The tail of a clip cannot be read: said once, with the frames and the picture shown in their place.
TEST_F(VodrelBadInput, AnUnreadableTailIsToldOnce) {
    MakeStripeVideo("tail.avi", 160, 32, "25", 200, {"-c:v", "mjpeg", "-pix_fmt", "yuvj420p"});
    ZeroIndexedChunks("tail.avi", [](size_t chunk) { return chunk >= 100; });
    const BoundedRun avi = RunWithTimeLimit({kVodrel, "tail.avi"}, kRunSeconds);
    EXPECT_EQ(avi.exitCode, 0);
    EXPECT_EQ(avi.output,
              "Vodrel: Warning! frames 100 to 199 of tail.avi cannot be read; frame 99 is shown in their "
              "place.\n");

    // A QuickTime movie with its index first, cut in half: the index lists frames the file no longer holds.
    // Its reader samples ten times a second: 80 samples, of which those from 3.9 s on have no picture.
    MakeStripeVideo("whole.mov", 160, 32, "25", 200,
                    {"-c:v", "mjpeg", "-pix_fmt", "yuvj420p", "-movflags", "+faststart"});
    std::vector<uint8_t> bytes = ReadBytes("whole.mov");
    bytes.resize(bytes.size() / 2);
    WriteBytes("cut.mov", bytes);
    const BoundedRun mov = RunWithTimeLimit({kVodrel, "cut.mov"}, kRunSeconds);
    EXPECT_EQ(mov.exitCode, 0);
    const std::vector<std::string> lines = Lines(mov.output);
    ASSERT_EQ(lines.size(), 1u) << mov.output;
    EXPECT_EQ(lines[0].rfind("Vodrel: Warning! frames ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(" to 79 of cut.mov cannot be read; frame "), std::string::npos) << lines[0];
}

// Whether video chunk `chunk` of the H.264 AVI `file` holds a reference picture: nal_ref_idc of its first
// slice (NAL unit types 1 and 5) is not zero.
bool H264ChunkIsReference(const std::string& file, size_t chunk) {
    const std::vector<uint8_t> bytes = ReadBytes(file);
    const std::vector<std::pair<size_t, size_t>> chunks = IndexedVideoChunks(bytes);
    EXPECT_LT(chunk, chunks.size());
    if (chunk >= chunks.size()) return false;
    const auto [start, size] = chunks[chunk];  // with the chunk's 8-byte header
    for (size_t k = start + 8; k + 3 < start + size && k + 3 < bytes.size(); ++k) {
        if (bytes[k] == 0 && bytes[k + 1] == 0 && bytes[k + 2] == 1) {
            const int type = bytes[k + 3] & 0x1F;
            if (type == 1 || type == 5) return (bytes[k + 3] & 0x60) != 0;
        }
    }
    ADD_FAILURE() << "no slice in chunk " << chunk;
    return false;
}

// The stripe numbers of the frames ffmpeg decodes from `file` (one thread, as we decode).
std::vector<int> FfmpegStripeNumbers(const std::string& file, int width, int height) {
    const std::string raw = file + ".grey";
    EXPECT_EQ(RunProgram({"ffmpeg", "-v", "quiet", "-threads", "1", "-y", "-i", file, "-f", "rawvideo",
                          "-pix_fmt", "gray", "-fps_mode", "passthrough", raw}),
              0);
    const std::vector<uint8_t> grey = ReadBytes(raw);
    std::vector<int> numbers;
    const size_t frameBytes = size_t(width) * height;
    for (size_t offset = 0; offset + frameBytes <= grey.size(); offset += frameBytes)
        numbers.push_back(StripeNumber(grey.data() + offset, width, height));
    return numbers;
}

// In a clip with B pictures, damaged packets shift no picture: every movie frame whose source frame ffmpeg
// decodes from the damaged file shows that frame, and no movie frame shows a frame later than its own.  The
// MPEG-4 clips lose a B picture, their first 100 packets, and a reference picture with a stretch after it;
// the H.264 clips (B pictures as references too) a reference picture, a B picture, a stretch that takes a
// key picture with it, their first 100 packets (no picture left for libavformat to probe), and a stretch so
// long that the pictures' order counts lose their cycle.  The intact
// H.264 clip shows every frame and warns of nothing.
TEST_F(VodrelBadInput, DamagedPacketsInABFrameClipShiftNoPicture) {
    constexpr int kFrames = 200, kWidth = 320, kHeight = 32;  // eight stripes: frame numbers up to 255
    constexpr int kMovieFrames = kFrames * 8 / 25;
    MakeStripeVideo("mpeg4.avi", kWidth, kHeight, "25", kFrames,
                    {"-c:v", "mpeg4", "-bf", "2", "-g", "15", "-q:v", "4"});
    // x264's defaults: several B pictures in a row, some of them references of others (a pyramid).
    MakeStripeVideo("h264.avi", kWidth, kHeight, "25", kFrames,
                    {"-c:v", "libx264", "-bf", "3", "-g", "15", "-pix_fmt", "yuv420p"});
    // Key pictures only every 100 frames: pictures decoded after a lost stretch of references, up to the
    // next key picture, are the decoder's concealment, whatever number they read as.
    MakeStripeVideo(
        "h264_long.avi", kWidth, kHeight, "25", kFrames,
        {"-c:v", "libx264", "-bf", "3", "-g", "100", "-sc_threshold", "0", "-pix_fmt", "yuv420p"});
    ASSERT_TRUE(H264ChunkIsReference("h264.avi", 120));
    ASSERT_FALSE(H264ChunkIsReference("h264.avi", 119));
    const struct {
        const char* intact;
        const char* clip;
        std::function<bool(size_t)> damaged;
        int concealedFrom = 0, concealedTo = 0;  // source frames [from, to) that ffmpeg conceals
    } cases[] = {
        {"mpeg4.avi", "one_packet.avi", [](size_t chunk) { return chunk == 119; }},
        {"mpeg4.avi", "first_packets.avi", [](size_t chunk) { return chunk < 100; }},
        {"mpeg4.avi", "lost_reference.avi",
         [](size_t chunk) { return chunk == 40 || (chunk >= 150 && chunk < 153); }},
        {"h264.avi", "h264_intact.avi", nullptr},
        {"h264.avi", "h264_reference.avi", [](size_t chunk) { return chunk == 120; }},
        {"h264.avi", "h264_b.avi", [](size_t chunk) { return chunk == 119; }},
        {"h264.avi", "h264_stretch.avi", [](size_t chunk) { return chunk >= 90 && chunk < 110; }},
        {"h264.avi", "h264_first_packets.avi", [](size_t chunk) { return chunk < 100; }},
        // More references lost than half a cycle of the pictures' order counts, then two B pictures; the
        // B pictures shown just before the stretch refer to its first picture.
        {"h264_long.avi", "h264_long_stretch.avi",
         [](size_t chunk) { return (chunk >= 30 && chunk < 60) || chunk == 149 || chunk == 150; }, 28, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        ASSERT_EQ(RunProgram({"cp", c.intact, c.clip}), 0);
        if (c.damaged) ZeroIndexedChunks(c.clip, c.damaged);
        const std::vector<int> decoded = FfmpegStripeNumbers(c.clip, kWidth, kHeight);
        const std::set<int> readable(decoded.begin(), decoded.end());
        ASSERT_GT(readable.size(), 90u);
        std::filesystem::remove("Sample.swf");
        const BoundedRun run = RunWithTimeLimit({kVodrel, c.clip}, kRunSeconds);
        EXPECT_EQ(run.exitCode, 0);
        if (!c.damaged) {
            EXPECT_EQ(run.output, "");
        }
        // Movie frames before the first readable frame have no picture: the pictures are the last ones.
        const std::vector<int> pictures = SwfStripeNumbers("Sample.swf", kWidth, kHeight);
        ASSERT_LE(pictures.size(), size_t(kMovieFrames));
        if (!c.damaged) {
            EXPECT_EQ(pictures.size(), size_t(kMovieFrames));
        }
        int checked = 0;
        for (size_t k = 0; k < pictures.size(); ++k) {
            const int i = kMovieFrames - int(pictures.size()) + int(k);
            const int source = int(double(i) * double(float(25 * 0.125)));
            if (readable.count(source) != 0 && (source < c.concealedFrom || source >= c.concealedTo)) {
                EXPECT_EQ(pictures[k], source) << "movie frame " << i;
                ++checked;
            }
            EXPECT_LE(pictures[k], source) << "movie frame " << i;
        }
        EXPECT_GT(checked, kMovieFrames / 3);
    }
}

}  // namespace
}  // namespace vodrel
