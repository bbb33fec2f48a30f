#pragma once
// A script host as the script server window builds it: a 382 x 510 canvas, a console and a runner.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/script/script_canvas.h"
#include "app/script/script_runner.h"
#include "platform/console_sink.h"

namespace orvane {

struct ScriptHostFixture : ::testing::Test {
    ScriptCanvas canvas{382, 510};
    StringListConsole console;
    ScriptRunner runner{canvas, console};
    bool silent = false;

    ScriptHostFixture() {
        runner.clearConsole = [this] { console.lines.clear(); };
        runner.runSilently = [this] { return silent; };
    }

    // Runs `source` (lines separated by '\n'); returns whether it ran to its end.
    bool Run(const std::string& source) {
        std::vector<std::string> lines;
        std::istringstream in(source);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return runner.RunScript(lines);
    }

    // The console without the host's own opening and closing lines.
    std::vector<std::string> Transcript() const {
        std::vector<std::string> lines;
        for (const std::string& line : console.lines)
            if (line != "JavaScript: Defined global user functions OK." &&
                line != "JavaScript: Script run OK.")
                lines.push_back(line);
        return lines;
    }
};

}  // namespace orvane
