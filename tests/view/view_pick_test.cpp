// The pick pass's read-back on an off-screen context: codes survive the 8-bit colour buffer, the point under
// the mouse unprojects to the pixel's centre of a known orthographic projection, background and points
// outside the panel are misses, and the pass leaves the GL state as it found it.
#include "view/view_pick.h"

#include <GL/gl.h>

#include "gl_test_context.h"

namespace orvane {
namespace {

class PickTest : public GlTest {
  protected:
    // One unit per pixel: model (x, y) lies over pixel column x, row y; eye z in -10..10.
    void SetUp() override {
        GlTest::SetUp();
        glMatrixMode(GL_PROJECTION);
        glOrtho(0, Width, 0, Height, -10, 10);
        glMatrixMode(GL_MODELVIEW);
    }
    static void Quad(double x0, double x1, double z, float code) {
        glColor3f(code, 0, 0);
        glBegin(GL_QUADS);
        glVertex3d(x0, 0, z);
        glVertex3d(x1, 0, z);
        glVertex3d(x1, Height, z);
        glVertex3d(x0, Height, z);
        glEnd();
    }
};

TEST_F(PickTest, ReadBackGivesTheKindAndTheModelPointUnderThePixelCentre) {
    glEnable(GL_LIGHTING);
    glShadeModel(GL_SMOOTH);
    BeginPickPass();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Quad(0, 100, 1.0, PickCodes::TextileSurface);
    Quad(40, 60, 2.0, PickCodes::FullyFixedNode);  // nearer to the viewer: on top of the surface
    Quad(100, 120, 0.0, PickCodes::Prop);
    Quad(120, 140, 0.0, PickCodes::Plane);
    Quad(140, 160, 0.0, PickCodes::Cable);
    const PickMatrices m = CapturePickMatrices();
    EndPickPass();

    struct Case {
        int x, y;
        float code;
        double z;
    } cases[] = {{10, 30, PickCodes::TextileSurface, 1.0}, {50, 0, PickCodes::FullyFixedNode, 2.0},
                 {99, 99, PickCodes::TextileSurface, 1.0}, {110, 50, PickCodes::Prop, 0.0},
                 {130, 50, PickCodes::Plane, 0.0},         {150, 50, PickCodes::Cable, 0.0}};
    for (const Case& c : cases) {
        const PickSample s = ReadPickSample(m, c.x, c.y, Width, Height);
        ASSERT_TRUE(s.hit) << c.x << "," << c.y;
        EXPECT_TRUE(MatchesPickCode(s.red, c.code)) << s.red << " for " << c.code;
        for (float other : {PickCodes::FullyFixedNode, PickCodes::Cable, PickCodes::TextileSurface,
                            PickCodes::Prop, PickCodes::Plane})
            if (other != c.code) {
                EXPECT_FALSE(MatchesPickCode(s.red, other)) << s.red << " vs " << other;
            }
        // Mouse rows count from the top, GL rows from the bottom.
        EXPECT_NEAR(s.x, c.x + 0.5, 1e-4);  // GL keeps the matrices in single precision
        EXPECT_NEAR(s.y, Height - 1 - c.y + 0.5, 1e-4);
        EXPECT_NEAR(s.z, c.z, 1e-4);
    }
    // Background, and the mouse outside the panel (moves keep coming while a button is held).
    for (const auto& [x, y] : {std::pair{180, 50}, {-1, 50}, {Width, 50}, {10, -1}, {10, Height}})
        EXPECT_FALSE(ReadPickSample(m, x, y, Width, Height).hit) << x << "," << y;

    // The state of the frame around the pass is back.
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    GLint shade = 0;
    glGetIntegerv(GL_SHADE_MODEL, &shade);
    EXPECT_EQ(shade, GL_SMOOTH);
    glDisable(GL_LIGHTING);
}

}  // namespace
}  // namespace orvane
