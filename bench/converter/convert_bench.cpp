// Whole conversions by the vodrel program against the ffmpeg tool writing the same frames as JPEG files
// (`ffmpeg -threads 1 -i clip -vf fps=8 -q:v 2 frame%04d.jpg`), both run as processes on the same clip in
// the same iteration and measured by their processor time; the counter "ratio" is vodrel's over ffmpeg's.
// Clips made by ffmpeg when the benchmark starts: a 640 x 480 MPEG-1 system stream (our decoder) and a
// 640 x 480 MPEG-4 AVI with B pictures (the media layer).  Then forward frame reading and the JPEG export
// alone, on a 320 x 240 Cinepak AVI.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "bench_peers.h"
#include "converter/avi_reader.h"
#include "converter/dib_frame.h"
#include "converter/write_dib_to_jpeg.h"

namespace {

using vodrel::bench::ChildSeconds;
using vodrel::bench::MakeClip;
using vodrel::bench::ReportAgainstPeer;
using vodrel::bench::Run;

const std::string kVodrel = std::string(ORVANE_BIN_DIR) + "/vodrel";
constexpr int kFrames = 100;  // four seconds at 25 frames per second: 32 output frames

// The benchmark's own folder: clips, movies and JPEG files go there, never into the build folder.
bool EnterFolder() {
    static const bool entered = [] {
        mkdir("bench_converter", 0755);
        return chdir("bench_converter") == 0;
    }();
    return entered;
}

const std::string& Clip(const std::string& name) {
    static const std::string mpeg =
        EnterFolder() &&
                MakeClip("clip_640x480.mpg", "testsrc2=size=640x480:rate=25", kFrames,
                         {"-c:v", "mpeg1video", "-bf", "2", "-g", "12", "-b:v", "4000k", "-f", "mpeg"})
            ? "clip_640x480.mpg"
            : "";
    static const std::string avi =
        EnterFolder() && MakeClip("clip_640x480.avi", "testsrc2=size=640x480:rate=25", kFrames,
                                  {"-c:v", "mpeg4", "-bf", "2", "-g", "12", "-q:v", "3"})
            ? "clip_640x480.avi"
            : "";
    return name == "mpg" ? mpeg : avi;
}

void ConvertAgainstFfmpeg(benchmark::State& state, const std::string& clip) {
    if (clip.empty()) return state.SkipWithError("ffmpeg could not make the clip");
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        double start = ChildSeconds();
        if (!Run({kVodrel, clip})) return state.SkipWithError("vodrel failed");
        const double t = ChildSeconds() - start;
        ours += t;
        state.SetIterationTime(t);
        start = ChildSeconds();
        if (!Run({"ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-threads", "1", "-i", clip, "-vf",
                  "fps=8", "-q:v", "2", "peer%04d.jpg"}))
            return state.SkipWithError("ffmpeg failed");
        theirs += ChildSeconds() - start;
    }
    ReportAgainstPeer(state, ours, theirs, "ffmpeg");
}

void BM_ConvertMpeg640x480AgainstFfmpeg(benchmark::State& state) { ConvertAgainstFfmpeg(state, Clip("mpg")); }
BENCHMARK(BM_ConvertMpeg640x480AgainstFfmpeg)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_ConvertBFrameAvi640x480AgainstFfmpeg(benchmark::State& state) {
    ConvertAgainstFfmpeg(state, Clip("avi"));
}
BENCHMARK(BM_ConvertBFrameAvi640x480AgainstFfmpeg)->Unit(benchmark::kMillisecond)->UseManualTime();

constexpr int kCinepakFrames = 96;
const char* const kCinepakClip = "bench_clip_320x240.avi";

bool MakeCinepakClip() {
    static const bool made =
        EnterFolder() && MakeClip(kCinepakClip, "testsrc=size=320x240:rate=8", kCinepakFrames,
                                  {"-c:v", "cinepak", "-pix_fmt", "rgb24"});
    return made;
}

void BM_ReadAviFramesForward(benchmark::State& state) {
    if (!MakeCinepakClip()) return state.SkipWithError("ffmpeg could not make the clip");
    for (auto _ : state) {
        vodrel::AviReader reader;
        if (reader.Open(0, kCinepakClip) != 0) return state.SkipWithError("open failed");
        vodrel::FrameBuffer frame;
        for (int i = 0; i < kCinepakFrames; ++i) {
            if (reader.ReadFrame(&frame, i, 0) != 0) return state.SkipWithError("read failed");
            benchmark::DoNotOptimize(frame.pixels.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kCinepakFrames);
}
BENCHMARK(BM_ReadAviFramesForward)->Unit(benchmark::kMillisecond);

void BM_WriteDibToJpeg320x240(benchmark::State& state) {
    if (!EnterFolder()) return state.SkipWithError("no folder");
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
