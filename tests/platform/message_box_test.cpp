#include "platform/message_box.h"

#include <gtest/gtest.h>

namespace orvane {

TEST(MessageBox, GoesToTheInstalledHandlerAndOtherwiseToOneStderrLine) {
    std::vector<std::string> shown;
    MessageBoxHandler previous = SetMessageBoxHandler(
        [&](const std::string& text, const std::string& caption) { shown.push_back(caption + "|" + text); });
    ShowMessageBox("Out of Memory");
    ShowMessageBox("Done.", "Export");
    EXPECT_EQ(shown, (std::vector<std::string>{"|Out of Memory", "Export|Done."}));

    SetMessageBoxHandler(nullptr);
    ::testing::internal::CaptureStderr();
    ShowMessageBox("Bad f ");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Bad f \n");
    SetMessageBoxHandler(previous);
}

}  // namespace orvane
