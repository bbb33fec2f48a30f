// "Export AVI video" of a large view: the capacity model turning ("Cyclic spin") in a 1600 x 928 panel (the
// 3D panel of a maximised main window on a 1920 x 1080 screen), four frames an export.
//   BM_ExportAviVideo: the whole export through the animation controller, per frame (the window's thread
//   draws
//     each frame and reads it from the view; the encoding thread saves it as BMP, reads it back and encodes
//     it while the window's thread lets events run; the next frame is drawn once it is done).
//   BM_CinepakFromBmpFiles/ours: our AVI writer alone over the four BMP files the export saved (read, Cinepak
//     with the options the program uses, written), per frame.
//   BM_CinepakFromBmpFiles/ffmpeg_defaults: the peer on the same files in the same run: the ffmpeg program
//     with libavcodec's Cinepak encoder at its default options, the ones the export used before.
//   build/bench/bench_view --benchmark_filter='ExportAviVideo|Cinepak' --benchmark_repetitions=3
// Counters per frame: ms_per_frame (wall time) and cpu_ms_per_frame (processor time of the whole process,
// every thread, or of the ffmpeg program; steadier on a busy machine); the CPU column of BM_ExportAviVideo is
// the window's thread alone (drawing the frames and reading them from the view).  BM_ExportAviVideo's
// longest_event_wait_ms is the longest time between two turns of the window's events during the export.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "app/other_forms.h"
#include "platform/avi_writer.h"
#include "platform/bmp.h"
#include "support/run_program.h"
#include "window_fixture.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

constexpr int kExportWidth = 1600, kExportHeight = 928;
constexpr int kExportFrames = 4;

// A scratch folder for the benchmark's application folder (frame images) and videos, removed at exit.
const std::string& ScratchFolder() {
    static const struct Folder {
        std::string path;
        Folder() {
            char pattern[] = "/tmp/orvane-video-export-bench-XXXXXX";
            if (mkdtemp(pattern)) path = std::string(pattern) + "/";
        }
        ~Folder() {
            std::error_code ec;
            if (!path.empty()) fs::remove_all(path, ec);
        }
    } folder;
    return folder.path;
}

std::string FrameFile(int n) {
    char name[64];
    std::snprintf(name, sizeof name, "Animation/Render%03d.bmp", n);
    return ScratchFolder() + name;
}

// One export of the capacity model's turning view into the scratch folder; false (with the reason in the
// state) when it wrote no video.
bool Export(benchmark::State& state, WindowFixture& f) {
    TForm3& controller = *f.forms->form3;
    controller.AnimationTimelineTrackBar.SetPosition(1);
    f.form->Console.ConsolePopupClearCustomItemClick();
    controller.CreateAndSaveAnimationToAviFileButton.Click();
    const auto& lines = f.form->Console.Lines();
    if (lines.empty() || lines.back() != "Done.") {
        state.SkipWithError(lines.empty() ? "the export reported nothing" : lines.back().c_str());
        return false;
    }
    return true;
}

bool StartExportWindow(benchmark::State& state, WindowFixture& f) {
    if (ScratchFolder().empty()) {
        state.SkipWithError("no scratch folder");
        return false;
    }
    if (!f.Start(state, CapacityFreedom::BoundaryFixed, true, kExportWidth, kExportHeight)) return false;
    f.form->ModeToolbarContainerPanel.Mode_0_0_ToolbarPanel.SpinCheckBox.SetChecked(false);
    f.form->ApplicationFolder = ScratchFolder();
    TForm3& controller = *f.forms->form3;
    controller.CyclicSpinAnimationRadioButton.SetChecked(true);
    controller.NumberOfFramesEdit.SetText(std::to_string(kExportFrames));
    controller.ExportSWFVideoCheckBox.SetChecked(false);
    controller.AviFilenameEdit.SetText(ScratchFolder() + "export.avi");
    return true;
}

// Processor time in seconds of this process (every thread) and of its ended children.
double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec * 1e-9;
}
double ChildrenSeconds() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

void PerFrame(benchmark::State& state, double seconds, double cpu_seconds, int64_t frames) {
    state.counters["ms_per_frame"] = seconds * 1000.0 / static_cast<double>(frames);
    state.counters["cpu_ms_per_frame"] = cpu_seconds * 1000.0 / static_cast<double>(frames);
}

void BM_ExportAviVideo(benchmark::State& state) {
    WindowFixture f;
    if (!StartExportWindow(state, f)) return;
    double seconds = 0, cpu_seconds = 0, longest_wait_ms = 0;
    int64_t frames = 0;
    // The window's events run at each of these turns: the longest time between two is the longest time the
    // window's events waited during the export.
    std::chrono::steady_clock::time_point last_turn;
    f.services.on_pending_events = [&] {
        const auto now = std::chrono::steady_clock::now();
        longest_wait_ms =
            std::max(longest_wait_ms, std::chrono::duration<double, std::milli>(now - last_turn).count());
        last_turn = now;
    };
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        last_turn = t0;
        const double c0 = ProcessSeconds();
        if (!Export(state, f)) return;
        cpu_seconds += ProcessSeconds() - c0;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        frames += kExportFrames;
    }
    f.services.on_pending_events = nullptr;
    PerFrame(state, seconds, cpu_seconds, frames);
    state.counters["longest_event_wait_ms"] = longest_wait_ms;
}
BENCHMARK(BM_ExportAviVideo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The four frames of one export, saved once for the encoding benchmarks.
bool SavedFrames(benchmark::State& state) {
    static bool saved = false;
    if (saved) return true;
    WindowFixture f;
    if (!StartExportWindow(state, f) || !Export(state, f)) return false;
    saved = true;
    return true;
}

// Our writer over the saved BMP files, as the export hands them to it.
bool EncodeOurs(const std::string& avi, std::string& error) {
    AviWriterPtr writer = OpenAviWriter(avi, 125, error);
    if (!writer) return false;
    for (int n = 1; n <= kExportFrames; ++n) {
        BmpImage frame;
        if (!ReadBmpFile(FrameFile(n), frame, error)) return false;
        int r = n == 1 ? SetAviCompression(writer.get(), &frame, kAviHandlerCinepak) : kAviOk;
        if (r == kAviOk) r = AddAviFrame(writer.get(), &frame);
        if (r != kAviOk) {
            error = AviResultText(r);
            return false;
        }
    }
    const int closed = CloseAviWriter(std::move(writer));
    if (closed != kAviOk) error = AviResultText(closed);
    return closed == kAviOk;
}

// Argument: 0 our writer, 1 the ffmpeg program at the encoder's default options.
void BM_CinepakFromBmpFiles(benchmark::State& state) {
    if (!SavedFrames(state)) return;
    const bool ffmpeg = state.range(0) == 1;
    const std::string avi = ScratchFolder() + (ffmpeg ? "ffmpeg.avi" : "ours.avi");
    double seconds = 0, cpu_seconds = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = ffmpeg ? ChildrenSeconds() : ProcessSeconds();
        std::string error;
        const bool ok = ffmpeg ? testing::RunProgram({"ffmpeg", "-v", "error", "-y", "-framerate", "8", "-i",
                                                      ScratchFolder() + "Animation/Render%03d.bmp", "-c:v",
                                                      "cinepak", avi}) == 0
                               : EncodeOurs(avi, error);
        if (!ok) {
            state.SkipWithError(ffmpeg ? "ffmpeg failed" : error.c_str());
            return;
        }
        cpu_seconds += (ffmpeg ? ChildrenSeconds() : ProcessSeconds()) - c0;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        frames += kExportFrames;
    }
    PerFrame(state, seconds, cpu_seconds, frames);
    state.SetLabel(ffmpeg ? "ffmpeg, encoder defaults" : "ours");
}
BENCHMARK(BM_CinepakFromBmpFiles)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("ffmpeg")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
}  // namespace orvane
