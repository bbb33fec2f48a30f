#pragma once
// The view's GL surface in tests: an off-screen (surfaceless) EGL context of 64 x 64, so handlers that
// rebuild display lists or need node normals run as on screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/controls.h"
#include "platform/egl_context.h"

namespace orvane {

class OffscreenEglSurface : public GlSurface {
  public:
    OffscreenEglSurface() {
        std::string error;
        context = EglContext::Create(64, 64, error);
        EXPECT_NE(context, nullptr) << error;
    }
    bool MakeCurrent() override { return context && context->MakeCurrent(); }
    void Present() override {}
    std::unique_ptr<EglContext> context;
};

}  // namespace orvane
