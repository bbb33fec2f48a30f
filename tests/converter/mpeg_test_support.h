// Helpers of the MPEG-1 reader tests: fixtures made by the ffmpeg command-line tool, FFmpeg's decode of
// them as the oracle, and picture comparison.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace vodrel::mpegtest {

// Runs a program with an argument list (no shell), its output discarded; returns its exit status, -1 when it
// cannot start.
inline int RunProgram(const std::vector<std::string>& args) {
    return orvane::testing::RunProgram(args, "/dev/null", orvane::testing::ErrorOutput::Discarded);
}

// An ffmpeg-made test clip: `source` is a lavfi source ("testsrc2=size=176x144:rate=25"), `codec` extra
// encoder options, `format` "mpeg1video" (elementary stream) or "mpeg" (MPEG-1 system stream).
inline bool MakeClip(const std::string& path, const std::string& source, int frames,
                     const std::vector<std::string>& codec, const std::string& format) {
    std::vector<std::string> args = {"ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-f", "lavfi", "-i",
                                     source, "-frames:v", std::to_string(frames), "-c:v", "mpeg1video"};
    args.insert(args.end(), codec.begin(), codec.end());
    args.insert(args.end(), {"-f", format, path});
    return RunProgram(args) == 0;
}

// One picture in 4:2:0 at display size: chroma planes (width + 1) / 2 x (height + 1) / 2.
struct YuvPicture {
    std::vector<uint8_t> y, cb, cr;
};

// FFmpeg's own single-threaded decode of `path`, every picture in display order.
inline std::vector<YuvPicture> FfmpegDecode(const std::string& path, int width, int height) {
    const std::string raw = path + ".yuv";
    std::vector<YuvPicture> pictures;
    if (RunProgram({"ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-threads", "1", "-i", path, "-f",
                    "rawvideo", "-pix_fmt", "yuv420p", "-fps_mode", "passthrough", raw}) != 0)
        return pictures;
    std::ifstream in(raw, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t ySize = static_cast<size_t>(width) * height;
    const size_t cSize = static_cast<size_t>((width + 1) / 2) * ((height + 1) / 2);
    for (size_t at = 0; at + ySize + 2 * cSize <= bytes.size(); at += ySize + 2 * cSize) {
        YuvPicture p;
        p.y.assign(bytes.begin() + at, bytes.begin() + at + ySize);
        p.cb.assign(bytes.begin() + at + ySize, bytes.begin() + at + ySize + cSize);
        p.cr.assign(bytes.begin() + at + ySize + cSize, bytes.begin() + at + ySize + 2 * cSize);
        pictures.push_back(std::move(p));
    }
    std::remove(raw.c_str());
    return pictures;
}

// PSNR in dB of a w x h region of `plane` (rows `stride` apart) against `expected` (rows w apart);
// 99 for identical planes.
inline double Psnr(const uint8_t* plane, int stride, const std::vector<uint8_t>& expected, int w, int h) {
    double sum = 0;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            const double d = double(plane[size_t(r) * stride + c]) - expected[size_t(r) * w + c];
            sum += d * d;
        }
    if (sum == 0) return 99.0;
    return 10.0 * std::log10(255.0 * 255.0 * w * h / sum);
}

inline std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace vodrel::mpegtest
