#pragma once
// A process-wide off-screen GL context for the view tests, with a fresh default state per test.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/egl_context.h"

namespace orvane {

// Test fixture: a current compatibility context of 200 x 100 pixels (made once per test program).
class GlTest : public ::testing::Test {
protected:
    static constexpr int Width = 200, Height = 100;

    void SetUp() override {
        static std::unique_ptr<EglContext> context;
        static std::string error;
        if (!context) context = EglContext::Create(Width, Height, error);
        ASSERT_NE(context, nullptr) << error;
        context_ = context.get();
        ASSERT_TRUE(context_->Resize(Width, Height));
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glViewport(0, 0, Width, Height);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_DEPTH_TEST);
    }

    // The context resized to w x h with an orthographic view of `halfHeight` units above and below the
    // centre (z -100..100) and an identity modelview.
    void UseOrthographicView(int w, int h, double halfHeight) {
        ASSERT_TRUE(context_->Resize(w, h));
        glViewport(0, 0, w, h);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-halfHeight * w / h, halfHeight * w / h, -halfHeight, halfHeight, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    // The colour of pixel (x, y), y counted from the bottom, as 0xRRGGBB.
    uint32_t Probe(int x, int y) const {
        const std::vector<uint8_t> pixels = context_->ReadPixels();
        const uint8_t* p = pixels.data() + (static_cast<size_t>(y) * context_->Width() + x) * 4;
        return (static_cast<uint32_t>(p[0]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[2];
    }

    EglContext* context_ = nullptr;
};

}  // namespace orvane
