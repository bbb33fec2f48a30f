// The response-test lists on an off-screen context: what a compiled pair draws (cells, winding, grid lines
// above the surfaces), which patch lies on top in each mode and palette, and the normals of a flat patch.

#include "view/response_test_lists.h"

#include <GL/gl.h>

#include "gl_feedback.h"
#include "gl_test_context.h"
#include "model/response_patches.h"

namespace orvane {
namespace {

using ResponseTestLists = GlTest;

// Twice the signed area of a triangle's plan: positive when it runs counter-clockwise seen from +z.
double SignedPlanArea(const FeedbackPrimitive& p) {
    const auto &a = p.vertices[0], &b = p.vertices[1], &c = p.vertices[2];
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

TEST_F(ResponseTestLists, APairDrawsBothPatchesFacingUpAndTheirGridLinesJustAbove) {
    GLuint list = 0;
    BuildResponseTestDisplayList(list, 0, 1.0f);
    ASSERT_NE(list, 0u);
    const std::vector<FeedbackPrimitive> drawn = CaptureList(list);
    // 8 x 8 cells of two triangles for each patch, then 9 rows and 9 columns of 8 segments for each grid.
    ASSERT_EQ(drawn.size(), 2u * 128 + 2u * 144);
    for (size_t k = 0; k < 256; ++k) {
        ASSERT_EQ(drawn[k].kind, 3);
        EXPECT_GT(SignedPlanArea(drawn[k]), 0.0) << k;  // every triangle faces +z
    }
    // Mode 0 draws patch 1 first: its corner (0, 1) stands at 0.5; patch 0's, next, at the slider's 1.0.
    auto heightAt = [&](size_t from, size_t to, double x, double y) {
        for (size_t k = from; k < to; ++k)
            for (const FeedbackVertex& v : drawn[k].vertices)
                if (std::abs(v.x - x) < 1e-4 && std::abs(v.y - y) < 1e-4) return v.z;
        return -99.0;
    };
    EXPECT_NEAR(heightAt(0, 128, 0, 1), 0.5, 1e-3);
    EXPECT_NEAR(heightAt(128, 256, 0, 1), 1.0, 1e-3);
    // The grid lines (patch 0's first) lie 0.001 above their surface.
    EXPECT_NEAR(heightAt(256, 400, 0, 1) - heightAt(128, 256, 0, 1), 0.001, 3e-4);
    EXPECT_NEAR(heightAt(400, 544, 0, 1) - heightAt(0, 128, 0, 1), 0.001, 3e-4);

    // A recompile keeps the id, so lists that call this one stay valid.
    const GLuint id = list;
    BuildResponseTestDisplayList(list, 1, 0.0f);
    EXPECT_EQ(list, id);
    glDeleteLists(list, 1);
}

TEST_F(ResponseTestLists, TheTranslucentPatchIsDrawnLastInTheColoursOfItsPalette) {
    // The unit square filling the viewport, blending off: a cell centre shows the patch drawn last there.
    glMatrixMode(GL_PROJECTION);
    glOrtho(0, 1, 0, 1, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    struct Case {
        int mode;
        ResponseTestPalette palette;
        uint32_t top;
    } cases[] = {
        {0, ResponseTestPalette::Shaped, 0xE63333},        // red patch 0 over green
        {1, ResponseTestPalette::Shaped, 0x33E633},        // green patch 1 over red
        {0, ResponseTestPalette::FromResponse, 0xCC33CC},  // magenta patch 0 over cyan
        {1, ResponseTestPalette::FromResponse, 0x33CCCC},  // cyan patch 1 over magenta
    };
    BuildShapedResponsePatches(0.0f);
    GLuint list = 0;
    for (const Case& c : cases) {
        glClear(GL_COLOR_BUFFER_BIT);
        CompileResponseTestDisplayList(list, c.mode, c.palette);
        glCallList(list);
        EXPECT_EQ(Probe(112, 56), c.top) << c.mode << " " << int(c.palette);  // centre of cell (4, 4)
    }
    glDeleteLists(list, 1);
}

TEST_F(ResponseTestLists, AFlatPatchHasUpwardNormalsOfTheCellArea) {
    ASSERT_TRUE(BuildResponsePatchBoundary(8, 0, 0, 0, 0));
    ASSERT_TRUE(FillResponsePatch(0));
    GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE_AND_EXECUTE);
    DrawResponsePatchSurface(0, 1, 1, 1, 1);
    glEndList();
    GLfloat n[3];
    glGetFloatv(GL_CURRENT_NORMAL, n);
    EXPECT_FLOAT_EQ(n[0], 0.0f);
    EXPECT_FLOAT_EQ(n[1], 0.0f);
    EXPECT_FLOAT_EQ(n[2], 1.0f / 64);  // (1/8)^2: not normalised
    // Unknown patches draw nothing.
    glNewList(list, GL_COMPILE);
    DrawResponsePatchSurface(2, 1, 1, 1, 1);
    DrawResponsePatchGrid(-1, 1, 1, 1, 1);
    glEndList();
    EXPECT_TRUE(CaptureList(list).empty());
    glDeleteLists(list, 1);
}

}  // namespace
}  // namespace orvane
