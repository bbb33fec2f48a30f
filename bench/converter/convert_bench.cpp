// Whole conversions by the vodrel program against the ffmpeg tool writing the same frames as JPEG files on
// one thread, as vodrel works (`ffmpeg -threads 1 -i clip -filter_threads 1 -threads 1 -vf fps=8 -q:v 2
// frame%04d.jpg`: decoder, filter graph and encoder each on one thread), both run as processes on the same
// clip in the same iteration and measured by their processor time; the counter "ratio" is vodrel's over
// ffmpeg's.  Then a clip whose frame data are zeroed, and clips with a fifth of them zeroed at the start, in
// the middle and at the end, each against the same clip intact.
// Clips made by ffmpeg when the benchmark starts: a 640 x 480 MPEG-1 system stream (our decoder) and a
// 640 x 480 MPEG-4 AVI with B pictures (the media layer), each of 100 and of 1000 frames.  Then forward frame
// reading and the JPEG export alone, on a 320 x 240 Cinepak AVI.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <utility>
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
// Clip lengths at 25 frames per second: four seconds (32 output frames), where the peer's start-up weighs
// in, and forty seconds (320 output frames), where the per-frame work decides.
constexpr int kFrames = 100;
constexpr int kLongFrames = 1000;

// The benchmark's own folder: clips, movies and JPEG files go there, never into the build folder.
bool EnterFolder() {
    static const bool entered = [] {
        mkdir("bench_converter", 0755);
        return chdir("bench_converter") == 0;
    }();
    return entered;
}

// The 640 x 480 clip of `frames` frames: kind "mpg" an MPEG-1 system stream, "avi" an MPEG-4 AVI with B
// pictures.  Made once; empty when ffmpeg could not make it.
const std::string& Clip(const std::string& kind, int frames) {
    static std::map<std::pair<std::string, int>, std::string> clips;
    const auto key = std::make_pair(kind, frames);
    const auto known = clips.find(key);
    if (known != clips.end()) return known->second;
    const std::string name = "clip_640x480_" + std::to_string(frames) + "." + kind;
    const std::vector<std::string> encode =
        kind == "mpg" ? std::vector<std::string>{"-c:v", "mpeg1video", "-bf",   "2",  "-g",
                                                 "12",   "-b:v",       "4000k", "-f", "mpeg"}
                      : std::vector<std::string>{"-c:v", "mpeg4", "-bf", "2", "-g", "12", "-q:v", "3"};
    const bool made = EnterFolder() && MakeClip(name, "testsrc2=size=640x480:rate=25", frames, encode);
    return clips[key] = made ? name : std::string();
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
        if (!Run({"ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-threads", "1", "-i", clip,
                  "-filter_threads", "1", "-threads", "1", "-vf", "fps=8", "-q:v", "2", "peer%04d.jpg"}))
            return state.SkipWithError("ffmpeg failed");
        theirs += ChildSeconds() - start;
    }
    ReportAgainstPeer(state, ours, theirs, "ffmpeg");
}

// The argument is the clip's length in frames.
void BM_ConvertMpeg640x480AgainstFfmpeg(benchmark::State& state) {
    ConvertAgainstFfmpeg(state, Clip("mpg", int(state.range(0))));
}
BENCHMARK(BM_ConvertMpeg640x480AgainstFfmpeg)
    ->Arg(kFrames)
    ->Arg(kLongFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void BM_ConvertBFrameAvi640x480AgainstFfmpeg(benchmark::State& state) {
    ConvertAgainstFfmpeg(state, Clip("avi", int(state.range(0))));
}
BENCHMARK(BM_ConvertBFrameAvi640x480AgainstFfmpeg)
    ->Arg(kFrames)
    ->Arg(kLongFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// A 64 x 48 MJPEG AVI of `frames` frames, and a copy whose bytes between "movi" and "idx1" (the frame data
// with their chunk headers) are zeroed: headers and index real, no frame readable.  Made once; empty names
// when ffmpeg could not make the clip.
std::pair<std::string, std::string> IntactAndZeroedMjpeg(int frames) {
    static std::map<int, std::pair<std::string, std::string>> clips;
    const auto known = clips.find(frames);
    if (known != clips.end()) return known->second;
    const std::string intact = "mjpeg_64x48_" + std::to_string(frames) + ".avi";
    const std::string zeroed = "zeroed_" + intact;
    if (!EnterFolder() ||
        !MakeClip(intact, "testsrc2=size=64x48:rate=25", frames, {"-c:v", "mjpeg", "-pix_fmt", "yuvj420p"}))
        return clips[frames] = {};
    std::ifstream in(intact, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t movi = bytes.find("movi"), index = bytes.rfind("idx1");
    if (movi == std::string::npos || index == std::string::npos || index < movi) return clips[frames] = {};
    std::fill(bytes.begin() + std::ptrdiff_t(movi + 4), bytes.begin() + std::ptrdiff_t(index), '\0');
    std::ofstream(zeroed, std::ios::binary) << bytes;
    return clips[frames] = {intact, zeroed};
}

// vodrel on the zeroed clip (which it refuses after trying every movie frame) against the intact clip, by
// processor time; "ratio" is the zeroed clip's time over the intact one's.  The argument is the length in
// frames.
void BM_ConvertZeroedMjpeg64x48VersusIntact(benchmark::State& state) {
    const auto [intact, zeroed] = IntactAndZeroedMjpeg(int(state.range(0)));
    if (intact.empty()) return state.SkipWithError("ffmpeg could not make the clip");
    double zeroedSeconds = 0, intactSeconds = 0;
    for (auto _ : state) {
        double start = ChildSeconds();
        if (orvane::testing::RunProgram({kVodrel, zeroed}, "/dev/null",
                                        orvane::testing::ErrorOutput::Discarded) != 1)
            return state.SkipWithError("vodrel did not refuse the zeroed clip");
        const double t = ChildSeconds() - start;
        zeroedSeconds += t;
        state.SetIterationTime(t);
        start = ChildSeconds();
        if (!Run({kVodrel, intact})) return state.SkipWithError("vodrel failed on the intact clip");
        intactSeconds += ChildSeconds() - start;
    }
    const double n = double(state.iterations());
    state.counters["zeroed_ms"] = zeroedSeconds / n * 1e3;
    state.counters["intact_ms"] = intactSeconds / n * 1e3;
    state.counters["ratio"] = intactSeconds > 0 ? zeroedSeconds / intactSeconds : 0.0;
}
BENCHMARK(BM_ConvertZeroedMjpeg64x48VersusIntact)->Arg(3000)->Unit(benchmark::kMillisecond)->UseManualTime();

// A 64 x 48 clip of `frames` frames (`codec` "mjpeg" or "rawvideo"), and a copy with every byte of a fifth
// of its movi list zeroed, chunk headers included, the index intact: `where` 0 the first fifth, 1 the
// middle one, 2 the last.  Made once; empty names when ffmpeg could not make the clip.
std::pair<std::string, std::string> IntactAndDamaged(const std::string& codec, int frames, int where) {
    static std::map<std::tuple<std::string, int, int>, std::pair<std::string, std::string>> clips;
    const auto key = std::make_tuple(codec, frames, where);
    const auto known = clips.find(key);
    if (known != clips.end()) return known->second;
    const std::string intact = codec + "_64x48_" + std::to_string(frames) + ".avi";
    const std::string damaged = "damaged" + std::to_string(where) + "_" + intact;
    const std::vector<std::string> encode =
        codec == "mjpeg" ? std::vector<std::string>{"-c:v", "mjpeg", "-pix_fmt", "yuvj420p"}
                         : std::vector<std::string>{"-c:v", "rawvideo", "-pix_fmt", "bgr24"};
    struct stat st {};
    if (!EnterFolder() ||
        (stat(intact.c_str(), &st) != 0 && !MakeClip(intact, "testsrc2=size=64x48:rate=25", frames, encode)))
        return clips[key] = {};
    std::ifstream in(intact, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t movi = bytes.find("movi"), index = bytes.rfind("idx1");
    if (movi == std::string::npos || index == std::string::npos || index < movi) return clips[key] = {};
    const size_t length = index - movi - 4;
    const size_t from = movi + 4 + length * size_t(2 * where) / 5, to = from + length / 5;
    std::fill(bytes.begin() + std::ptrdiff_t(from), bytes.begin() + std::ptrdiff_t(to), '\0');
    std::ofstream(damaged, std::ios::binary) << bytes;
    return clips[key] = {intact, damaged};
}

// vodrel on a clip with a fifth of it zeroed against the same clip intact, by processor time; "ratio" is
// the damaged clip's time over the intact one's.  Arguments: the codec (0 MJPEG, 1 rawvideo), where the
// damage lies (0 start, 1 middle, 2 end) and the length in frames.
void BM_ConvertDamagedStretchVersusIntact(benchmark::State& state) {
    const std::string codec = state.range(0) == 0 ? "mjpeg" : "rawvideo";
    const auto [intact, damaged] = IntactAndDamaged(codec, int(state.range(2)), int(state.range(1)));
    if (intact.empty()) return state.SkipWithError("ffmpeg could not make the clip");
    double damagedSeconds = 0, intactSeconds = 0;
    for (auto _ : state) {
        double start = ChildSeconds();
        if (!Run({kVodrel, damaged})) return state.SkipWithError("vodrel failed on the damaged clip");
        const double t = ChildSeconds() - start;
        damagedSeconds += t;
        state.SetIterationTime(t);
        start = ChildSeconds();
        if (!Run({kVodrel, intact})) return state.SkipWithError("vodrel failed on the intact clip");
        intactSeconds += ChildSeconds() - start;
    }
    const double n = double(state.iterations());
    state.counters["damaged_ms"] = damagedSeconds / n * 1e3;
    state.counters["intact_ms"] = intactSeconds / n * 1e3;
    state.counters["ratio"] = intactSeconds > 0 ? damagedSeconds / intactSeconds : 0.0;
}
BENCHMARK(BM_ConvertDamagedStretchVersusIntact)
    ->ArgsProduct({{0, 1}, {0, 1, 2}, {4000}})
    ->ArgNames({"codec", "where", "frames"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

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
