// Output names that another process changes while vodrel runs: a symbolic link (to a file of the user's or
// to nothing), a named pipe or another file put in place of the scratch movie "Sample.swf.part" or the
// scratch picture "test.jpg" between their writing and their use.  Nothing is ever written through nor read
// through such a name, and only the file vodrel wrote becomes "Sample.swf": a run ends with exit 1 and the
// earlier movie as it was, or with exit 0 and a whole movie of every one of the clip's own pictures.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bounded_run.h"
#include "converter/regular_file.h"
#include "video_fixtures.h"

namespace vodrel {
namespace {

const std::string kVodrel = std::string(ORVANE_BIN_DIR) + "/vodrel";
// A run takes well under a second; one still going after this long is taken for a hang.
constexpr double kRunSeconds = 60;
const std::string kVictim = "the user's own file\n";
const std::string kOtherText = "another process's file\n";
const std::string kEarlierMovie = "an earlier movie";

std::string ReadText(const std::string& name) {
    const std::vector<uint8_t> bytes = ReadBytes(name);
    return std::string(bytes.begin(), bytes.end());
}

std::set<std::string> FolderNames() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) names.insert(entry.path().filename());
    return names;
}

// What is put in place of a name: a symbolic link to the user's file, one to a name nothing has, a named
// pipe, or a regular file of another process's.
enum class Intruder { kLinkToAFile, kLinkToNothing, kNamedPipe, kOtherFile };

const char* Describe(Intruder intruder) {
    switch (intruder) {
        case Intruder::kLinkToAFile:
            return "a link to a file";
        case Intruder::kLinkToNothing:
            return "a link to nothing";
        case Intruder::kNamedPipe:
            return "a named pipe";
        case Intruder::kOtherFile:
            return "another file";
    }
    return "";
}

// Makes the intruder under `name`; false when it cannot be made.
bool MakeIntruder(Intruder intruder, const std::string& name) {
    if (intruder == Intruder::kLinkToAFile) return symlink("victim.txt", name.c_str()) == 0;
    if (intruder == Intruder::kLinkToNothing) return symlink("nowhere.txt", name.c_str()) == 0;
    if (intruder == Intruder::kNamedPipe) return mkfifo(name.c_str(), 0644) == 0;
    std::ofstream(name) << kOtherText;
    return FileExists(name);
}

// True when `name` holds an intruder as made: the link itself (never replaced by what it points to), or the
// other file with every byte.
bool IsIntruder(Intruder intruder, const std::string& name) {
    struct stat status {};
    if (lstat(name.c_str(), &status) != 0) return false;
    if (intruder == Intruder::kOtherFile) return S_ISREG(status.st_mode) && ReadText(name) == kOtherText;
    if (intruder == Intruder::kNamedPipe) return S_ISFIFO(status.st_mode);
    char target[64] = {};
    const ssize_t length = readlink(name.c_str(), target, sizeof target - 1);
    return S_ISLNK(status.st_mode) && length > 0 &&
           std::string(target) == (intruder == Intruder::kLinkToAFile ? "victim.txt" : "nowhere.txt");
}

// Another process, on a thread of this test: whenever vodrel creates one of `names` (the folder's
// notification says so), it renames a prepared intruder over it at once.
class NameSwapper {
  public:
    NameSwapper(std::vector<std::string> names, Intruder intruder)
        : names_(std::move(names)),
          intruder_(intruder),
          notifications_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          watching_(notifications_ >= 0 && inotify_add_watch(notifications_, ".", IN_CREATE) >= 0),
          thread_([this] { Run(); }) {}
    ~NameSwapper() {
        stop_ = true;
        thread_.join();
        if (notifications_ >= 0) close(notifications_);
        std::remove(kPrepared);
    }
    bool Watching() const { return watching_; }
    int Swaps() const { return swaps_; }

  private:
    static constexpr const char* kPrepared = "prepared.intruder";

    void Run() {
        if (!watching_ || !MakeIntruder(intruder_, kPrepared)) return;
        alignas(inotify_event) char buffer[4096];
        while (!stop_) {
            pollfd ready{notifications_, POLLIN, 0};
            if (poll(&ready, 1, 20) <= 0) continue;  // the stop flag is looked at every 20 ms
            const ssize_t length = read(notifications_, buffer, sizeof buffer);
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += ssize_t(sizeof(inotify_event) + event->len);
                const std::string name = event->len > 0 ? event->name : "";
                if (std::find(names_.begin(), names_.end(), name) == names_.end()) continue;
                if (std::rename(kPrepared, name.c_str()) == 0) {
                    ++swaps_;
                    if (!MakeIntruder(intruder_, kPrepared)) return;
                }
            }
        }
    }

    std::vector<std::string> names_;
    Intruder intruder_;
    int notifications_;
    bool watching_;
    std::atomic<bool> stop_{false};
    std::atomic<int> swaps_{0};
    std::thread thread_;
};

using OutputNameSwap = ScratchFolderTest;

// The whole class of swaps at the scratch names, over clips of several lengths (8 frames per second, so that
// movie frame i shows source frame i) and several runs each: what took a name is left as it was put there,
// never followed nor written through; the user's file keeps every byte and a link to nothing stays one; the
// run ends with exit 1 and the earlier movie kept (only when the scratch movie was taken), or with exit 0 and
// a whole movie, a regular file, whose every frame shows its own source frame: a picture that could not be
// written as test.jpg is in the movie all the same, and test.jpg is told as not written, once.
TEST_F(OutputNameSwap, ANameSwappedWhileTheMovieIsMadeIsNeverFollowedAndOnlyVodrelsOwnMovieIsPublished) {
    const int lengths[] = {8, 60, 200};
    for (const int frames : lengths) {
        MakeStripeVideo("clip" + std::to_string(frames) + ".avi", 320, 32, "8", frames,
                        {"-c:v", "mjpeg", "-pix_fmt", "yuvj420p"});
    }
    const struct {
        std::vector<std::string> names;
        Intruder intruder;
    } cases[] = {
        {{"Sample.swf.part"}, Intruder::kLinkToAFile},
        {{"Sample.swf.part"}, Intruder::kLinkToNothing},
        {{"Sample.swf.part"}, Intruder::kOtherFile},
        {{"test.jpg"}, Intruder::kLinkToAFile},
        {{"test.jpg"}, Intruder::kLinkToNothing},
        {{"test.jpg"}, Intruder::kNamedPipe},
        {{"test.jpg"}, Intruder::kOtherFile},
        {{"Sample.swf.part", "test.jpg"}, Intruder::kLinkToAFile},
    };
    constexpr int kRuns = 2;
    int swappedRuns = 0, published = 0, refused = 0;
    for (const auto& c : cases) {
        for (const int frames : lengths) {
            for (int run = 0; run < kRuns; ++run) {
                std::string where;
                for (const std::string& name : c.names) where += (where.empty() ? "" : " and ") + name;
                SCOPED_TRACE(where + " swapped for " + Describe(c.intruder) + ", " + std::to_string(frames) +
                             " frames, run " + std::to_string(run + 1));
                for (const char* name : {"Sample.swf.part", "test.jpg", "nowhere.txt", "Sample.swf.grey"})
                    std::remove(name);
                std::ofstream("victim.txt") << kVictim;
                std::ofstream("Sample.swf") << kEarlierMovie;
                const std::set<std::string> before = FolderNames();
                struct stat victimBefore {};
                ASSERT_EQ(stat("victim.txt", &victimBefore), 0);

                BoundedRun result;
                int swaps = 0;
                {
                    NameSwapper swapper(c.names, c.intruder);
                    ASSERT_TRUE(swapper.Watching()) << std::strerror(errno);
                    result =
                        RunWithTimeLimit({kVodrel, "clip" + std::to_string(frames) + ".avi"}, kRunSeconds);
                    swaps = swapper.Swaps();
                }
                swappedRuns += swaps > 0 ? 1 : 0;
                ASSERT_FALSE(result.timedOut);
                // Nothing written or read through a link: the user's file as it was, nothing made where a
                // link to nothing points.
                EXPECT_EQ(ReadText("victim.txt"), kVictim);
                struct stat victimAfter {};
                ASSERT_EQ(stat("victim.txt", &victimAfter), 0);
                EXPECT_EQ(victimAfter.st_ino, victimBefore.st_ino);
                EXPECT_EQ(victimAfter.st_nlink, 1u);
                EXPECT_FALSE(FileExists("nowhere.txt"));
                // What took a scratch name stays there as it was put; vodrel's own scratch movie is never
                // left.
                for (const std::string& name : c.names) {
                    struct stat status {};
                    if (lstat(name.c_str(), &status) != 0) continue;
                    if (name == "test.jpg" && S_ISREG(status.st_mode) && ReadText(name) != kOtherText) {
                        EXPECT_EQ(ReadText(name).substr(0, 2), "\xFF\xD8")
                            << "test.jpg is vodrel's last picture";
                    } else {
                        EXPECT_TRUE(IsIntruder(c.intruder, name))
                            << name << " is neither vodrel's nor the intruder";
                    }
                }
                std::set<std::string> allowed = before;
                for (const char* name : {"Sample.swf.part", "test.jpg"}) allowed.insert(name);
                // Only when what took the scratch name could not be put back (the name taken yet again) does
                // a folder of vodrel's stay, named in its report, holding what it moved.
                const std::string keptIn = "; what took its name is kept in ";
                const size_t kept = result.output.find(keptIn);
                if (kept != std::string::npos) {
                    const std::string folder = result.output.substr(
                        kept + keptIn.size(), result.output.find('\n', kept) - kept - keptIn.size());
                    allowed.insert(folder);
                    EXPECT_TRUE(IsIntruder(c.intruder, folder + "/movie"));
                }
                for (const std::string& name : FolderNames())
                    EXPECT_EQ(allowed.count(name), 1u) << name << " is left";

                struct stat movie {};
                ASSERT_EQ(lstat("Sample.swf", &movie), 0);
                ASSERT_TRUE(S_ISREG(movie.st_mode)) << "Sample.swf is no longer a regular file";
                const bool movieSwapped = c.names.front() == "Sample.swf.part";
                if (result.exitCode == 1 && movieSwapped) {
                    ++refused;
                    EXPECT_EQ(ReadText("Sample.swf"), kEarlierMovie);
                    const std::string told =
                        "Vodrel: Cannot write Sample.swf: Sample.swf.part was removed or replaced while it "
                        "was "
                        "written";
                    EXPECT_NE(result.output.find(told), std::string::npos) << result.output;
                    continue;
                }
                ASSERT_EQ(result.exitCode, 0) << result.output;
                ++published;
                // A whole movie: the length its header gives, and frame for frame the clip's pictures.
                const std::vector<uint8_t> bytes = ReadBytes("Sample.swf");
                ASSERT_GE(bytes.size(), 8u);
                EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "FWS");
                EXPECT_EQ(size_t(bytes[4] | bytes[5] << 8 | bytes[6] << 16 | size_t(bytes[7]) << 24),
                          bytes.size());
                const std::vector<int> shown = SwfStripeNumbers("Sample.swf", 320, 32);
                ASSERT_EQ(int(shown.size()), frames);
                for (int i = 0; i < frames; ++i) EXPECT_EQ(shown[size_t(i)], i) << "movie frame " << i;
                // Nothing told but test.jpg not written, at most once: refused at its opening (what took the
                // name, or the system's reason when another file took it between the removal of the last
                // picture and the creation of the next), or found taken when its writing was done.
                const std::string notWritten =
                    "; test.jpg is not written, the movie takes every picture all the same.\n";
                const auto startsWith = [&result](const std::string& text) {
                    return result.output.rfind(text, 0) == 0;
                };
                const bool told =
                    startsWith("Vodrel: Warning! Cannot open test.jpg: ") ||
                    startsWith(
                        "Vodrel: Warning! Cannot write test.jpg: test.jpg was removed or replaced while "
                        "it was written;");
                const size_t end = result.output.size();
                EXPECT_TRUE(
                    result.output.empty() ||
                    (told && result.output.find('\n') + 1 == end && end > notWritten.size() &&
                     result.output.compare(end - notWritten.size(), notWritten.size(), notWritten) == 0))
                    << result.output;
            }
        }
    }
    std::cout << swappedRuns << " runs with a name swapped; " << published << " movies published, " << refused
              << " refused\n";
}

// The scratch JPEG's name taken by a link, a pipe or another file the moment vodrel creates it, before a
// byte is written, each time it is made (a library preloaded into vodrel does the renaming, so that every
// swap lands): the movie still takes every picture and the run succeeds; test.jpg is told once as not
// written, and what took its name is left as it was put, never followed nor written through.
TEST_F(OutputNameSwap, TheScratchJpegTakenAsSoonAsItIsMadeCostsTheMovieNoPicture) {
    constexpr int kFrames = 60;
    MakeStripeVideo("clip.avi", 320, 32, "8", kFrames, {"-c:v", "mjpeg", "-pix_fmt", "yuvj420p"});
    const struct {
        const char* kind;  // as the preloaded library names it
        Intruder intruder;
    } cases[] = {
        {"link-to-file", Intruder::kLinkToAFile},
        {"link-to-nothing", Intruder::kLinkToNothing},
        {"pipe", Intruder::kNamedPipe},
        {"file", Intruder::kOtherFile},
    };
    std::vector<int> everyFrame(kFrames);
    for (int i = 0; i < kFrames; ++i) everyFrame[size_t(i)] = i;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("test.jpg swapped for ") + Describe(c.intruder));
        for (const char* name : {"Sample.swf", "Sample.swf.grey", "test.jpg", "nowhere.txt"})
            std::remove(name);
        std::ofstream("victim.txt") << kVictim;
        const BoundedRun run = RunWithTimeLimit({"env", std::string("LD_PRELOAD=") + ORVANE_SWAP_SCRATCH_JPEG,
                                                 std::string("SWAP_INTRUDER=") + c.kind, kVodrel, "clip.avi"},
                                                kRunSeconds);
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(
            run.output,
            "Vodrel: Warning! Cannot write test.jpg: test.jpg was removed or replaced while it was written; "
            "test.jpg is not written, the movie takes every picture all the same.\n");
        EXPECT_TRUE(IsIntruder(c.intruder, "test.jpg")) << "what took test.jpg is left as it was put";
        EXPECT_EQ(ReadText("victim.txt"), kVictim);
        EXPECT_FALSE(FileExists("nowhere.txt"));
        EXPECT_EQ(SwfStripeNumbers("Sample.swf", 320, 32), everyFrame);
    }
}

// The scratch movie swapped for something else between its writing and its publishing, on a schedule of
// the test's own: the publishing refuses, leaves what took the name as it was put and never renames it, and
// the earlier movie stays; left alone, the file written takes the name whole and no scratch name is left.
TEST_F(OutputNameSwap, OnlyTheFileWrittenIsPublished) {
    const std::string written = "the movie as written";
    using Change = std::function<bool()>;
    const auto swapFor = [](Intruder intruder) -> Change {
        return [intruder] {
            return MakeIntruder(intruder, "prepared") && std::rename("prepared", "movie.part") == 0;
        };
    };
    const std::string replaced = "movie.part was removed or replaced while it was written";
    // After each change: whether the file written becomes "movie", and what the scratch name then holds.
    enum class Left { kNothing, kTheIntruder };
    const struct {
        std::string what;
        Change change;
        bool published;
        std::string why;
        Left atScratchName;
    } cases[] = {
        {"nothing", [] { return true; }, true, "", Left::kNothing},
        {"a link to a file at the scratch name", swapFor(Intruder::kLinkToAFile), false, replaced,
         Left::kTheIntruder},
        {"a link to nothing at the scratch name", swapFor(Intruder::kLinkToNothing), false, replaced,
         Left::kTheIntruder},
        {"another file at the scratch name", swapFor(Intruder::kOtherFile), false, replaced,
         Left::kTheIntruder},
        {"the scratch name removed", [] { return std::remove("movie.part") == 0; }, false, replaced,
         Left::kNothing},
        // Another name for the file written is not vodrel's to remove.
        {"the scratch file renamed away", [] { return std::rename("movie.part", "moved") == 0; }, false,
         replaced, Left::kNothing},
        {"a link to a file at the movie's name",
         [] { return std::remove("movie") == 0 && symlink("victim.txt", "movie") == 0; }, false,
         "not a regular file (a symbolic link)", Left::kNothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& name : FolderNames()) std::filesystem::remove_all(name);
        std::ofstream("victim.txt") << kVictim;
        std::ofstream("movie") << kEarlierMovie;
        OutputFile out;
        std::string why;
        ASSERT_TRUE(out.Open("movie.part", &why)) << why;
        ASSERT_EQ(std::fwrite(written.data(), 1, written.size(), out.Stream()), written.size());
        ASSERT_EQ(std::fflush(out.Stream()), 0);
        ASSERT_TRUE(c.change());
        struct stat movieBefore {};
        ASSERT_EQ(lstat("movie", &movieBefore), 0);
        std::set<std::string> expected = FolderNames();
        expected.erase("prepared");
        if (c.atScratchName == Left::kNothing) expected.erase("movie.part");

        why.clear();
        EXPECT_EQ(out.Publish("movie", &why), c.published);
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(ReadText("victim.txt"), kVictim);
        EXPECT_FALSE(FileExists("nowhere.txt"));
        EXPECT_EQ(FolderNames(), expected);  // no scratch folder left, nothing else removed
        struct stat movieAfter {};
        ASSERT_EQ(lstat("movie", &movieAfter), 0);
        if (c.published) {
            EXPECT_EQ(ReadText("movie"), written);
        } else {
            EXPECT_EQ(movieAfter.st_ino, movieBefore.st_ino) << "the earlier movie is kept";
            EXPECT_TRUE(S_ISLNK(movieAfter.st_mode) || ReadText("movie") == kEarlierMovie);
        }
        if (FileExists("moved")) {
            EXPECT_EQ(ReadText("moved"), written);
        }
        if (c.atScratchName == Left::kTheIntruder) {
            bool kept = false;
            for (const Intruder kind :
                 {Intruder::kLinkToAFile, Intruder::kLinkToNothing, Intruder::kOtherFile})
                kept = kept || IsIntruder(kind, "movie.part");
            EXPECT_TRUE(kept) << "what took the scratch name is left as it was put";
        }
    }
}

}  // namespace
}  // namespace vodrel
