#pragma once
// The 3D panel's GL surface in tests: an off-screen (surfaceless) EGL context with a pbuffer, so handlers
// that rebuild display lists, need node normals or read the frame run as on screen.

#include <memory>
#include <string>

#include "controls/controls.h"
#include "platform/egl_context.h"

namespace orvane::testing {

// An EGL pbuffer of a fixed size, or one that follows a panel's size whenever it is made current (as the
// toolkit resizes the view); counts presents.  `context` is null when no context could be made, and `error`
// then says why.
class EglTestSurface : public GlSurface {
  public:
    EglTestSurface(int width, int height) : context(EglContext::Create(width, height, error)) {}
    // Starts at `panel`'s size and follows it; the panel must outlive the surface.
    explicit EglTestSurface(GlPanel& panel) : EglTestSurface(panel.Width(), panel.Height()) {
        panel_ = &panel;
    }

    bool MakeCurrent() override {
        if (!context) return false;
        if (panel_ && (context->Width() != panel_->Width() || context->Height() != panel_->Height()))
            return context->Resize(panel_->Width(), panel_->Height());
        return context->MakeCurrent();
    }
    void Present() override { ++presents; }

    std::string error;  // before `context`, which the constructor makes with it
    std::unique_ptr<EglContext> context;
    int presents = 0;

  private:
    GlPanel* panel_ = nullptr;
};

}  // namespace orvane::testing
