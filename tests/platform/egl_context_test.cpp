// The off-screen OpenGL context: a compatibility profile whose pbuffer can be drawn into and read back.

#include "platform/egl_context.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(EglContext, ClearsReadsBackAndResizes) {
    std::string error;
    auto context = EglContext::Create(7, 5, error);
    ASSERT_NE(context, nullptr) << error;
    EXPECT_EQ(context->Width(), 7);
    EXPECT_EQ(context->Height(), 5);

    // Display lists belong to the compatibility profile; a core profile would refuse them.
    const GLuint list = glGenLists(1);
    EXPECT_NE(list, 0u);
    glNewList(list, GL_COMPILE);
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glEndList();
    glCallList(list);
    glClear(GL_COLOR_BUFFER_BIT);
    std::vector<uint8_t> pixels = context->ReadPixels();
    ASSERT_EQ(pixels.size(), 7u * 5u * 4u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    for (size_t i = 0; i < pixels.size(); i += 4) {
        ASSERT_NEAR(pixels[i], 51, 1);
        ASSERT_NEAR(pixels[i + 1], 102, 1);
        ASSERT_NEAR(pixels[i + 2], 153, 1);
    }
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_GE(depthBits, 24);

    ASSERT_TRUE(context->Resize(3, 0));  // a zero size becomes 1
    EXPECT_EQ(context->Height(), 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(context->ReadPixels().size(), 3u * 1u * 4u);
}

}  // namespace
}  // namespace orvane
