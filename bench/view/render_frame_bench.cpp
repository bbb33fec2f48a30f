// The main window's frames on a capacity-size model, drawn into a 1000 x 650 off-screen surface (llvmpipe
// under EGL) with the window built headless as the program builds it and its layers at their start-up
// settings: RenderFrame with the boundary of the net fixed (the realistic case) and with every node fixed
// (every node then carries a marker), and one step of a node drag (pick pass, equilibrium, list rebuild and
// the frame that shows it). Wall time is the benchmark's time; its processor time ("CPU") is that of the
// whole process (MeasureProcessCPUTime), so it counts llvmpipe's rasteriser threads beside the main thread.

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "app/form1_picking.h"
#include "app/startup.h"
#include "capacity_model.h"
#include "model/globals.h"
#include "platform/egl_context.h"
#include "support/recording_services.h"
#include "window_fixture.h"

namespace orvane {
namespace {

constexpr int kWidth = kViewWidth, kHeight = kViewHeight;

CapacityFreedom FreedomOf(int64_t arg) {
    return arg == 0 ? CapacityFreedom::BoundaryFixed : CapacityFreedom::AllFixed;
}

void FramesPerSecond(benchmark::State& state) {
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Arguments: all_fixed (0 boundary fixed, 1 every node fixed), perspective (0, 1).
void BM_RenderFrame(benchmark::State& state) {
    WindowFixture f;
    if (!f.Start(state, FreedomOf(state.range(0)), state.range(1) != 0)) return;
    for (auto _ : state) f.form->RenderAndPresentFrame();
    FramesPerSecond(state);
}
BENCHMARK(BM_RenderFrame)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"all_fixed", "perspective"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// One mouse move of a node drag at capacity, as the view handles it: the drag-plane pick pass, the node moved,
// the equilibrium and the rebuild of the model's display lists, then the frame that shows the result. The
// dragged node is a fixed corner of the boundary-fixed net, moved back and forth across a few pixels.
void BM_NodeDragStep(benchmark::State& state) {
    WindowFixture f;
    if (!f.Start(state, CapacityFreedom::BoundaryFixed, false)) return;
    TForm1& form = *f.form;
    form.ModeToolbarContainerPanel.Mode_0_0_ToolbarPanel.SpinCheckBox.SetChecked(false);
    form.ObjectInspector.AllowUserControlCheckBox.SetChecked(true);
    form.ObjectInspector.FindNearestXYPlaneMousePositionCheckBox.SetChecked(true);
    form.ViewVerticalAngle = 0.0f;  // plan view: the corner lies under a known pixel
    form.ViewHorizontalAngle = 0.0f;
    UpdateProjection(form);
    // The fixed corner at the grid's origin (x = y = 0): the first fixed node.
    form.HighlightedNode = CurrentModel.NumberOfFreeOrPartiallyFixedNodes + 1;
    MouseEvent press;
    press.x = kWidth / 2 - static_cast<int>(10.0 * kHeight / 22.0);
    press.y = kHeight / 2 + static_cast<int>(10.0 * kHeight / 22.0);
    OglPanel1MouseDown(form, press);
    int step = 0;
    long outerIterations = 0;
    for (auto _ : state) {
        MouseEvent move = press;
        move.x += (step++ % 2) * 4;
        OglPanel1MouseMove(form, move);
        form.RenderAndPresentFrame();
        outerIterations += std::atol(
            form.ModeToolbarContainerPanel.Mode_0_1_ToolbarPanel.EquilibriumIterationsPerformedEdit.Text().c_str());
    }
    OglPanel1MouseUp(form, press);
    // The equilibrium's outer iterations per step (a step that solves nothing would show 1).
    state.counters["outer_iterations"] = static_cast<double>(outerIterations) / std::max<int64_t>(state.iterations(), 1);
}
BENCHMARK(BM_NodeDragStep)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// Start-up to the first frame inside one process, beside a bare GL start in the same run: the main window
// built as the program builds it (every form, the view's resources, fonts, textures and the start model),
// shown, and its first frame drawn and finished at 1000 x 650; beside it a fresh off-screen context of the
// same size whose first frame is a clear, finished (best of each as counters). The process's own launch
// (dynamic loading, Qt's window) is part of neither: this is the start-up work the program adds to a bare GL
// window.
void BM_StartupToFirstFrame(benchmark::State& state) {
    double best = 1e300, bestBare = 1e300;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        {
            std::string error;
            auto context = EglContext::Create(kWidth, kHeight, error);
            if (!context) {
                state.SkipWithError(error.c_str());
                return;
            }
            glClearColor(0.3f, 0.3f, 0.3f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glFinish();
        }
        const auto t1 = std::chrono::steady_clock::now();
        {
            WindowFixture f;
            std::string error;
            f.context = EglContext::Create(kWidth, kHeight, error);
            if (!f.context) {
                state.SkipWithError(error.c_str());
                return;
            }
            f.surface = std::make_unique<EglSurface>(*f.context);
            f.app = std::make_unique<Application>(f.services);
            f.app->exe_name = std::string(ORVANE_BIN_DIR) + "/orvane";
            f.forms = CreateApplicationForms(*f.app, {});
            TForm1& form = *f.forms->form1;
            form.OglPanel1.SetWidth(kWidth);
            form.OglPanel1.SetHeight(kHeight);
            form.OglPanel1.AttachSurface(f.surface.get());
            form.ShowForm();
            form.RenderAndPresentFrame();
        }
        const auto t2 = std::chrono::steady_clock::now();
        bestBare = std::min(bestBare, std::chrono::duration<double, std::milli>(t1 - t0).count());
        best = std::min(best, std::chrono::duration<double, std::milli>(t2 - t1).count());
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    state.counters["best_ms"] = best;
    state.counters["bare_context_best_ms"] = bestBare;
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
}  // namespace orvane
