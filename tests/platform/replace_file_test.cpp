// Saving a whole file through a temporary file beside it: the temporary name keeps within the system's
// limit for every name the system accepts, and a save under the longest names succeeds.

#include "platform/replace_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace orvane {
namespace {

namespace fs = std::filesystem;

// A fresh, empty folder for one test below the test's working folder.
std::string ScratchFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path folder = fs::current_path() / "scratch" / (std::string(info->test_suite_name()) + "." + info->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder.string();
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

// A name of exactly `bytes` bytes made of `unit` repeated (cut inside a character when `unit` does not
// divide it: the system takes any bytes but "/" and NUL).
std::string NameOfBytes(const std::string& unit, size_t bytes) {
    std::string name;
    while (name.size() < bytes) name += unit;
    name.resize(bytes);
    return name;
}

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// For every name length the system accepts, in letters of one, two, three and four bytes, with the longest
// pid and sequence numbers: the temporary name lies in the target's folder, keeps within 255 bytes, ends in
// the pid and sequence, keeps the whole name when it fits and otherwise as much of it as fits without
// splitting a character; two sequences give two names.
TEST(ReplaceFileTemporaryName, StaysWithinTheNameLimitForEveryNameTheSystemAccepts) {
    ASSERT_EQ(kMaxFileNameBytes, static_cast<size_t>(NAME_MAX));
    const std::string units[] = {"a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"};  // a, e-acute, euro, emoji
    const struct {
        long pid;
        unsigned long sequence;
    } numbers[] = {{1, 0}, {4194304, 17}, {LONG_MAX, ULONG_MAX}};
    for (const std::string& unit : units) {
        for (size_t bytes = 1; bytes <= kMaxFileNameBytes; ++bytes) {
            const std::string name = NameOfBytes(unit, bytes);
            for (const auto& n : numbers) {
                SCOPED_TRACE(std::to_string(bytes) + " bytes of " + unit + ", pid " + std::to_string(n.pid));
                const std::string suffix = ".tmp" + std::to_string(n.pid) + "-" + std::to_string(n.sequence);
                const std::string temporary = TemporaryFileNameFor("some/folder/" + name, n.pid, n.sequence);
                ASSERT_EQ(temporary.rfind("some/folder/.", 0), 0u) << temporary;
                const std::string base = temporary.substr(std::string("some/folder/").size());
                ASSERT_LE(base.size(), kMaxFileNameBytes);
                ASSERT_GE(base.size(), 1 + suffix.size());
                ASSERT_EQ(base.compare(base.size() - suffix.size(), suffix.size(), suffix), 0) << base;
                const std::string kept = base.substr(1, base.size() - 1 - suffix.size());
                ASSERT_EQ(name.compare(0, kept.size(), kept), 0) << "not the start of the name";
                if (1 + bytes + suffix.size() <= kMaxFileNameBytes) {
                    EXPECT_EQ(kept, name);
                } else {
                    EXPECT_FALSE(IsContinuationByte(name[kept.size()])) << "a character is split";
                    EXPECT_GT(kept.size() + 4, kMaxFileNameBytes - 1 - suffix.size()) << "shortened more than needed";
                }
                EXPECT_NE(TemporaryFileNameFor("some/folder/" + name, n.pid, n.sequence + 1), temporary);
            }
        }
    }
    // A name without a folder lies in the working folder.
    EXPECT_EQ(TemporaryFileNameFor("model.ovm", 12, 3), "./.model.ovm.tmp12-3");
}

// Saves under names of 244 to 255 bytes (those whose plain temporary name would pass the limit) succeed and
// leave the one file; a name of 256 bytes is refused as open() refuses it, and nothing is created.
TEST(ReplaceFileContents, SavesUnderTheLongestNamesAndRefusesLongerOnes) {
    const std::string folder = ScratchFolder();
    for (size_t bytes = 244; bytes <= kMaxFileNameBytes; ++bytes) {
        SCOPED_TRACE(bytes);
        const std::string path = folder + "/" + NameOfBytes("\xC3\xA9x", bytes);
        int error = -1;
        ASSERT_EQ(ReplaceFileContents(path, "first", &error), ReplaceFileResult::Ok);
        EXPECT_EQ(error, 0);
        ASSERT_EQ(ReplaceFileContents(path, "second\r\n", &error), ReplaceFileResult::Ok);
        EXPECT_EQ(ReadWholeFile(path), "second\r\n");
        EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{fs::path(path).filename().string()});
        fs::remove(path);
    }
    const std::string tooLong = folder + "/" + NameOfBytes("n", kMaxFileNameBytes + 1);
    int error = 0;
    EXPECT_EQ(ReplaceFileContents(tooLong, "x", &error), ReplaceFileResult::CannotCreate);
    EXPECT_EQ(error, ENAMETOOLONG);
    EXPECT_EQ(SaveFailureText("file", tooLong, ReplaceFileResult::CannotCreate, error),
              "Could not open file: " + tooLong + ": File name too long");
    EXPECT_TRUE(FolderEntries(folder).empty());
}

// A failed write says the previous file is unchanged only where one stood: a new name on a full disk had
// none, and a folder in the file's place is no previous file.
TEST(SaveFailureText, NamesThePreviousFileOnlyWhereOneStood) {
    const std::string folder = ScratchFolder();
    const std::string existing = folder + "/existing.bmp", fresh = folder + "/fresh.bmp";
    std::ofstream(existing) << "previous";
    const std::string full = std::strerror(ENOSPC);
    EXPECT_EQ(SaveFailureText("file", existing, ReplaceFileResult::WriteFailed, ENOSPC),
              "Could not write file: " + existing + ": " + full + " (the previous file is unchanged)");
    EXPECT_EQ(SaveFailureText("file", fresh, ReplaceFileResult::WriteFailed, ENOSPC),
              "Could not write file: " + fresh + ": " + full);
    EXPECT_EQ(SaveFailureText("DRE file", folder, ReplaceFileResult::CannotReplace, EISDIR),
              "Could not write DRE file: " + folder + ": " + std::strerror(EISDIR));
    // Through a save that really fails: a new file past a file-size limit.
    int error = 0;
    const auto old_action = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit limited = old;
    limited.rlim_cur = 4;
    setrlimit(RLIMIT_FSIZE, &limited);
    const ReplaceFileResult result = ReplaceFileContents(fresh, "more than four bytes", &error);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, old_action);
    EXPECT_EQ(result, ReplaceFileResult::WriteFailed);
    EXPECT_EQ(SaveFailureText("file", fresh, result, error),
              "Could not write file: " + fresh + ": " + std::strerror(EFBIG));
    EXPECT_FALSE(fs::exists(fresh));
}

}  // namespace
}  // namespace orvane
