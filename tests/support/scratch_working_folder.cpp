// Every test program works in a scratch folder of its own, whatever folder it was started from: a file a test
// writes by a relative name lands there, never beside the sources or in the application folder, and the folder
// goes when the program ends.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

class ScratchWorkingFolder : public ::testing::Environment {
public:
    void SetUp() override {
        std::error_code error;
        const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
        std::string pattern = (error ? std::filesystem::path("/tmp") : temp) / "orvane-test-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) {
            GTEST_FAIL() << "cannot make and enter a scratch folder from " << pattern;
        }
        folder_ = pattern;
    }

    void TearDown() override {
        if (folder_.empty()) return;
        std::error_code error;
        std::filesystem::current_path(folder_.parent_path(), error);
        std::filesystem::remove_all(folder_, error);
    }

private:
    std::filesystem::path folder_;
};

[[maybe_unused]] ::testing::Environment* const kScratchWorkingFolder =
    ::testing::AddGlobalTestEnvironment(new ScratchWorkingFolder);

}  // namespace
