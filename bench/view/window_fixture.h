#pragma once
// The main window built headless as the program builds it, drawing the capacity model into an off-screen
// surface (llvmpipe under EGL), for the view's benchmarks.

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/startup.h"
#include "capacity_model.h"
#include "model/globals.h"
#include "platform/egl_context.h"
#include "support/recording_services.h"

namespace orvane {

// The size of the 3D panel the frame benchmarks draw.
constexpr int kViewWidth = 1000, kViewHeight = 650;

class EglSurface : public GlSurface {
  public:
    explicit EglSurface(EglContext& context) : context_(context) {}
    bool MakeCurrent() override { return context_.MakeCurrent(); }
    void Present() override { glFinish(); }

  private:
    EglContext& context_;
};

// The main window on an off-screen context of width x height, showing the capacity model.
struct WindowFixture {
    std::unique_ptr<EglContext> context;
    std::unique_ptr<EglSurface> surface;
    RecordingServices services;
    std::unique_ptr<Application> app;
    std::unique_ptr<ApplicationForms> forms;
    TForm1* form = nullptr;

    bool Start(benchmark::State& state, CapacityFreedom freedom, bool perspective, int width = kViewWidth,
               int height = kViewHeight) {
        std::string error;
        context = EglContext::Create(width, height, error);
        if (!context) {
            state.SkipWithError(error.c_str());
            return false;
        }
        surface = std::make_unique<EglSurface>(*context);
        app = std::make_unique<Application>(services);
        app->exe_name = std::string(ORVANE_BIN_DIR) + "/orvane";
        forms = CreateApplicationForms(*app, {});
        form = forms->form1.get();
        form->OglPanel1.SetWidth(width);
        form->OglPanel1.SetHeight(height);
        form->OglPanel1.AttachSurface(surface.get());
        form->ShowForm();
        CurrentModel = *CapacityModel(freedom);
        ReferenceModel = CurrentModel;
        form->MakeViewCurrent();
        RebuildModelDisplayLists(*form);
        // The layers as start-up leaves them (the demo's first step: fixed nodes in red, reaction vectors,
        // the transparent surface, cable forces), without the running load-position animation, which re-runs
        // form-finding on every frame (the node-drag step measures that). The view turns from above at an
        // angle: spin on, as the demo shows models.
        form->Loading.AnimateLoadPositionCheckBox.SetChecked(false);
        form->ViewVerticalAngle = -60.0f;
        form->ModeToolbarContainerPanel.Mode_0_0_ToolbarPanel.SpinCheckBox.SetChecked(true);
        form->View.PerspectiveViewCheckBox.SetChecked(perspective);
        UpdateProjection(*form);
        return true;
    }
};

}  // namespace orvane
