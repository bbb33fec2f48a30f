// Frames per second of the main window's RenderFrame on a capacity-size model: the window built headless as
// the program builds it, drawing into a 1000 x 650 off-screen surface (llvmpipe under EGL).

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "app/startup.h"
#include "capacity_model.h"
#include "controls/services.h"
#include "model/globals.h"
#include "platform/egl_context.h"

namespace orvane {
namespace {

class EglSurface : public GlSurface {
public:
    explicit EglSurface(EglContext& context) : context_(context) {}
    bool MakeCurrent() override { return context_.MakeCurrent(); }
    void Present() override { glFinish(); }

private:
    EglContext& context_;
};

void BM_RenderFrame(benchmark::State& state) {
    std::string error;
    auto context = EglContext::Create(1000, 650, error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    EglSurface surface(*context);
    RecordingServices services;
    Application app(services);
    app.exe_name = std::string(ORVANE_BIN_DIR) + "/orvane";
    auto forms = CreateApplicationForms(app, {});
    TForm1& form = *forms->form1;
    form.OglPanel1.SetWidth(1000);
    form.OglPanel1.SetHeight(650);
    form.OglPanel1.AttachSurface(&surface);
    form.ShowForm();
    CurrentModel = *CapacityModel();
    ReferenceModel = CurrentModel;
    form.MakeViewCurrent();
    RebuildModelDisplayLists(form);
    // A turning orthographic view from above at an angle: spin on, as the demo shows models.
    form.ViewVerticalAngle = -60.0f;
    form.ModeToolbarContainerPanel.Mode_0_0_ToolbarPanel.SpinCheckBox.SetChecked(true);
    form.View.PerspectiveViewCheckBox.SetChecked(state.range(0) != 0);
    UpdateProjection(form);
    for (auto _ : state) form.RenderAndPresentFrame();
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderFrame)->Arg(0)->Arg(1)->ArgName("perspective")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace orvane
