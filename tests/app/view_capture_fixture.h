#pragma once
// A shown main window drawing into an off-screen surface that follows OglPanel1's size as the toolkit would,
// for the tests that capture the view (view images, video export).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/form1.h"
#include "shell_fixture.h"

namespace orvane {

// The window over the built application folder with the view area laid out as `views_width` x
// `views_height` (ViewsPanel and OglBorderPanel1) and a 200 x 100 panel; UtdFolder is a fresh folder of the
// test's working directory named after the test, so report images stay out of the build's application folder.
struct CaptureFixture : ShellFixture {
    explicit CaptureFixture(int views_width = 800, int views_height = 600)
        : ShellFixture(BuiltApplicationFolder()), surface((SetUpPanel(), form().OglPanel1)) {
        EXPECT_NE(surface.context, nullptr) << surface.error;
        form().ViewsPanel.UpdateBoundsFromToolkit(0, 0, views_width, views_height);
        form().OglBorderPanel1.UpdateBoundsFromToolkit(0, 0, views_width, views_height);
        form().OglPanel1.AttachSurface(&surface);
        form().hooks.applyStartupArguments = nullptr;
        form().ShowForm();
        // One folder per test: tests of this program run side by side in the same working directory.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        utd = std::filesystem::absolute("utd_" + test).string() + "/";
        std::filesystem::remove_all(utd);
        std::filesystem::create_directories(utd);
        form().UtdFolder = utd;
    }
    void SetUpPanel() {
        form().OglPanel1.SetWidth(200);
        form().OglPanel1.SetHeight(100);
    }
    testing::EglTestSurface surface;  // follows OglPanel1's size
    std::string utd;
};

}  // namespace orvane
