// Throughput of the converter on a 320 x 240 Cinepak AVI made by ffmpeg when the benchmark starts: whole
// conversions (frames converted per second), forward frame reading alone, and the JPEG export alone.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "converter/avi_reader.h"
#include "converter/convert_video_to_swf.h"
#include "converter/dib_frame.h"
#include "converter/write_dib_to_jpeg.h"

extern char** environ;

namespace {

constexpr int kFrames = 96;  // 12 seconds at 8 frames per second: every source frame is converted
const char* const kClip = "bench_clip_320x240.avi";

// Makes the clip once per process with ffmpeg, started with an argument list.
bool MakeClip() {
    static const bool made = [] {
        mkdir("bench_converter", 0755);
        if (chdir("bench_converter") != 0) return false;
        std::vector<std::string> args = {"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                                         "testsrc=size=320x240:rate=8", "-frames:v", std::to_string(kFrames),
                                         "-c:v", "cinepak", "-pix_fmt", "rgb24", kClip};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        int status = 0;
        return posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, argv.data(), environ) == 0 &&
               waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }();
    return made;
}

void BM_ConvertAvi320x240(benchmark::State& state) {
    if (!MakeClip()) return state.SkipWithError("ffmpeg could not make the clip");
    for (auto _ : state) {
        if (vodrel::ConvertVideoToSwf(kClip, [](const std::string&) {}) != 0)
            return state.SkipWithError("conversion failed");
    }
    state.SetItemsProcessed(state.iterations() * kFrames);  // items per second = frames converted per second
}
BENCHMARK(BM_ConvertAvi320x240)->Unit(benchmark::kMillisecond);

void BM_ReadAviFramesForward(benchmark::State& state) {
    if (!MakeClip()) return state.SkipWithError("ffmpeg could not make the clip");
    for (auto _ : state) {
        vodrel::AviReader reader;
        if (reader.Open(0, kClip) != 0) return state.SkipWithError("open failed");
        for (int i = 0; i < kFrames; ++i) {
            vodrel::FrameBuffer frame;
            if (reader.ReadFrame(&frame, i, 0) != 0) return state.SkipWithError("read failed");
            benchmark::DoNotOptimize(frame.pixels.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_ReadAviFramesForward)->Unit(benchmark::kMillisecond);

void BM_WriteDibToJpeg320x240(benchmark::State& state) {
    vodrel::FrameBuffer frame;
    frame.Allocate(320, 240);
    for (size_t i = 0; i < frame.pixels.size(); ++i) frame.pixels[i] = uint8_t(i * 7 / 3);
    vodrel::DibFrame dib;
    dib.BuildFromFrame(&frame);
    std::string error;
    for (auto _ : state) {
        if (!vodrel::WriteDibToJpeg(dib.Dib(), dib.DibSize(), 50, "bench.jpg", &error))
            return state.SkipWithError(error.c_str());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteDibToJpeg320x240)->Unit(benchmark::kMicrosecond);

}  // namespace
