#pragma once
// Where operations report their progress and errors: whole lines appended one at a time.
// Model operations take a `ConsoleSink*`; a null pointer means "no console" and they stay silent.

#include <string>
#include <vector>

namespace orvane {

class ConsoleSink {
public:
    virtual ~ConsoleSink() = default;
    // Appends one whole line (no line end inside `line`).
    virtual void AppendLine(const std::string& line) = 0;
};

// A console that keeps its lines in memory; tests read them back.
class StringListConsole : public ConsoleSink {
public:
    void AppendLine(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

// Appends `line` to `console` when one is given.
inline void Report(ConsoleSink* console, const std::string& line) {
    if (console) console->AppendLine(line);
}

}  // namespace orvane
