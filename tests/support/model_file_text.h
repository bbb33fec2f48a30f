#pragma once
// A native model file's text without its name line, which names the path the file was written to: two
// files that hold the same model compare equal wherever they were written.

#include <fstream>
#include <sstream>
#include <string>

namespace orvane::testing {

inline std::string ModelFileTextWithoutName(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("Name = ", 0) != 0) text << line << "\n";
    return text.str();
}

}  // namespace orvane::testing
