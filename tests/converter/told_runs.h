#pragma once
// The lines in which the converter tells a run of frames it cannot read ("Vodrel: Warning! frames 100 to 199
// of clip.avi cannot be read; frame 99 is shown in their place."), written and read back.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace vodrel {

// One told run: its first and last frame and the frame shown in their place (-1: no picture).
struct ToldRun {
    int first = 0, last = 0, shown = -1;
};

// The line the converter writes for `run` of `clip`.
inline std::string ToldRunLine(const ToldRun& run, const std::string& clip) {
    const bool one = run.first == run.last;
    return "Vodrel: Warning! " +
           (one ? "frame " + std::to_string(run.first)
                : "frames " + std::to_string(run.first) + " to " + std::to_string(run.last)) +
           " of " + clip + " cannot be read; " +
           (run.shown >= 0 ? "frame " + std::to_string(run.shown) : std::string("no picture")) +
           " is shown in " + (one ? "its" : "their") + " place.";
}

// The runs told in `lines`; each line must be such a line of `clip`, word for word (a failure names any
// other).
inline std::vector<ToldRun> ParseToldRuns(const std::vector<std::string>& lines, const std::string& clip) {
    const std::string head = "Vodrel: Warning! frame", shown = " cannot be read; frame ";
    std::vector<ToldRun> runs;
    for (const std::string& line : lines) {
        ToldRun run;
        if (line.rfind(head, 0) == 0) {
            std::istringstream numbers(
                line.substr(head.size() + (line.size() > head.size() && line[head.size()] == 's')));
            numbers >> run.first;
            std::string word;
            run.last = numbers >> word && word == "to" && numbers >> run.last ? run.last : run.first;
            const size_t at = line.find(shown);
            if (at != std::string::npos) run.shown = std::atoi(line.c_str() + at + shown.size());
        }
        EXPECT_EQ(line, ToldRunLine(run, clip));
        if (line == ToldRunLine(run, clip)) runs.push_back(run);
    }
    return runs;
}

}  // namespace vodrel
