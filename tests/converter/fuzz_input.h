#pragma once
// Helper of the converter's libFuzzer targets: the readers take paths, so each input is written to a scratch
// file first.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vodrel::fuzzing {

// The scratch file of this process: in $ORVANE_FUZZ_SCRATCH (a folder the fuzz script creates and removes),
// otherwise in /tmp; `suffix` gives it the extension a reader expects.
inline std::string InputPath(const char* suffix) {
    const char* folder = std::getenv("ORVANE_FUZZ_SCRATCH");
    return std::string(folder && *folder ? folder : "/tmp") + "/vodrel_fuzz_input_" +
           std::to_string(getpid()) + suffix;
}

// Writes the input to the scratch file `path`.
inline void WriteInput(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
}

}  // namespace vodrel::fuzzing
