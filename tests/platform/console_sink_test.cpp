#include "platform/console_sink.h"

#include <gtest/gtest.h>

namespace orvane {

TEST(ConsoleSink, ReportAppendsWholeLinesOnlyWhenAConsoleIsGiven) {
    StringListConsole console;
    Report(&console, "Model.InvertLoading: Inverting nodal load vectors.");
    Report(nullptr, "lost");
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_EQ(console.lines[0], "Model.InvertLoading: Inverting nodal load vectors.");
}

}  // namespace orvane
