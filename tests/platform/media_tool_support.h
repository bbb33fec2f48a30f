#pragma once
// Running ffmpeg and ffprobe from tests as independent readers of the files the program writes.

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace orvane::testing {

// Runs a program with an argument list (no shell), its standard output into `stdout_path` when given.
// Returns its exit status, -1 when it could not start or did not exit normally.
inline int RunTool(const std::vector<std::string>& args, const std::string& stdout_path = {}) {
    return RunProgram(args, stdout_path);
}

inline std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// ffprobe's view of the first video stream: key=value pairs (codec_name, codec_tag_string, width, height,
// r_frame_rate, nb_read_frames), empty when ffprobe cannot read the file.
inline std::map<std::string, std::string> ProbeVideoStream(const std::string& path) {
    const std::string out = path + ".probe.txt";
    std::map<std::string, std::string> fields;
    if (RunTool({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                 "stream=codec_name,codec_tag_string,width,height,r_frame_rate,nb_read_frames", "-of",
                 "default=noprint_wrappers=1", path},
                out) != 0) {
        return fields;
    }
    std::istringstream lines(ReadTextFile(out));
    for (std::string line; std::getline(lines, line);) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos) fields[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return fields;
}

// ffmpeg's decoding of every frame of a video as R, G, B bytes, frames one after the other, rows top first.
inline std::vector<uint8_t> DecodeVideoRgb(const std::string& path) {
    const std::string raw = path + ".rgb";
    if (RunTool({"ffmpeg", "-v", "error", "-y", "-i", path, "-f", "rawvideo", "-pix_fmt", "rgb24", raw}) !=
        0) {
        return {};
    }
    const std::string bytes = ReadTextFile(raw);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace orvane::testing
