// How the 3D view is driven: the idle handler, Timer1, activation and deactivation, and the seam between the
// window and the drawing code (make current, render, present).
#include <GL/gl.h>

#include <exception>

#include "app/form1.h"
#include "app/other_forms.h"

namespace orvane {

namespace {
constexpr int kInactiveTimerInterval = 200;
}

bool TForm1::MakeViewCurrent() { return OglPanel1.Surface() && OglPanel1.Surface()->MakeCurrent(); }

void TForm1::SwapViewBuffers() {
    if (OglPanel1.Surface()) OglPanel1.Surface()->Present();
}

void TForm1::ClearViewToBackground() {
    const unsigned color = Display.BackgroundColorShape.BrushColor();
    glClearColor(RedOf(color) / 255.0f, GreenOf(color) / 255.0f, BlueOf(color) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Draws one frame (the pick pass when `pick_mode` >= 0) and presents it.  A frame that fails is reported once;
// the next frames are still tried, so a passing fault does not stop the view.
static void RenderGuarded(TForm1& form, int pick_mode, bool& failure_reported) {
    if (!form.MakeViewCurrent()) return;
    try {
        if (pick_mode >= 0 && form.hooks.renderPickFrame) {
            form.hooks.renderPickFrame(pick_mode);
        } else if (pick_mode < 0 && form.hooks.renderFrame) {
            form.hooks.renderFrame();
        } else {
            form.ClearViewToBackground();
        }
        failure_reported = false;
    } catch (const std::exception& e) {
        if (!failure_reported) form.Console.AppendLine(std::string("RenderFrame: Error! ") + e.what());
        failure_reported = true;
    }
    form.SwapViewBuffers();
}

void TForm1::RenderAndPresentFrame() { RenderGuarded(*this, -1, frame_failure_reported_); }

// While the animation controller exports, it alone draws the view (the export lets events run between its
// frames; a frame drawn then would advance the view's animations between two exported frames).
static bool ExportDrawsTheView() { return Form3 && Form3->ExportRunning(); }

void TForm1::AppIdle(bool& done) {
    if (!ModeToolbarContainerPanel.Mode_0_0_ToolbarPanel.OglPaintngOnIdleCheckBox.Checked() || !ReadyToRender ||
        ExportDrawsTheView()) {
        return;
    }
    done = false;
    const bool pick = ModeToolbarContainerPanel.Mode_0_0_ToolbarPanel.PlotPickRenderCheckBox.Checked();
    RenderGuarded(*this, pick ? 1 : -1, frame_failure_reported_);
}

void TForm1::Timer1Timer() {
    if (ModeToolbarContainerPanel.Mode_0_0_ToolbarPanel.OglPaintngOnIdleCheckBox.Checked() || !ReadyToRender ||
        ExportDrawsTheView()) {
        return;
    }
    RenderAndPresentFrame();
}

void TForm1::AppActivate() {
    if (DemoControllerForm) Timer1.SetInterval(DemoControllerForm->RefreshIntervalTrackBar.Position());
}

void TForm1::AppDeactivate() {
    Timer1.SetInterval(kInactiveTimerInterval);
    ModeToolbarContainerPanel.Mode_0_0_ToolbarPanel.OglPaintngOnIdleCheckBox.SetChecked(false);
}

}  // namespace orvane
