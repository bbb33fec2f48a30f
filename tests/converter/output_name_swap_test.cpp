// Output names that another process changes while vodrel runs: a symbolic link (to a file of the user's or
// to nothing) or another file put in place of the scratch movie "Sample.swf.part" between its writing and
// its publishing.  Nothing is ever written through it, and only the file vodrel wrote becomes "Sample.swf".
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "converter/regular_file.h"
#include "video_fixtures.h"

namespace vodrel {
namespace {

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

// What is put in place of a name: a symbolic link to the user's file, one to a name nothing has, or a
// regular file of another process's.
enum class Intruder { kLinkToAFile, kLinkToNothing, kOtherFile };

// Makes the intruder under `name`; false when it cannot be made.
bool MakeIntruder(Intruder intruder, const std::string& name) {
    if (intruder == Intruder::kLinkToAFile) return symlink("victim.txt", name.c_str()) == 0;
    if (intruder == Intruder::kLinkToNothing) return symlink("nowhere.txt", name.c_str()) == 0;
    std::ofstream(name) << kOtherText;
    return FileExists(name);
}

// True when `name` holds an intruder as made: the link itself (never replaced by what it points to), or the
// other file with every byte.
bool IsIntruder(Intruder intruder, const std::string& name) {
    struct stat status {};
    if (lstat(name.c_str(), &status) != 0) return false;
    if (intruder == Intruder::kOtherFile) return S_ISREG(status.st_mode) && ReadText(name) == kOtherText;
    char target[64] = {};
    const ssize_t length = readlink(name.c_str(), target, sizeof target - 1);
    return S_ISLNK(status.st_mode) && length > 0 &&
           std::string(target) == (intruder == Intruder::kLinkToAFile ? "victim.txt" : "nowhere.txt");
}

using OutputNameSwap = ScratchFolderTest;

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
