// Projection and camera matrices, checked against matrices that glm builds independently.

#include "view/view_camera.h"

#include <GL/gl.h>

#include <cmath>
#define GLM_FORCE_RADIANS
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "gl_test_context.h"

namespace orvane {
namespace {

using ViewCameraTest = GlTest;

glm::dmat4 CurrentMatrix(GLenum which) {
    double m[16];
    glGetDoublev(which, m);
    return glm::make_mat4(m);
}

void ExpectMatrixNear(const glm::dmat4& actual, const glm::dmat4& expected, double tolerance) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(actual[c][r], expected[c][r], tolerance * (1.0 + std::abs(expected[c][r])))
                << "column " << c << " row " << r;
}

TEST_F(ViewCameraTest, ProjectionMatchesGlm) {
    struct Case {
        const char* name;
        ProjectionSettings settings;
        glm::dmat4 expected;
    };
    ProjectionSettings perspective{1000, 650, true, 30, 1, 1000, 11};
    ProjectionSettings wide{1000, 650, false, 30, 1, 1000, 11};
    ProjectionSettings tall{300, 800, false, 30, 1, 1000, 4.5};
    const double c = 11.0, a = 1000.0 / 650.0;
    const std::vector<Case> cases = {
        {"perspective", perspective, glm::perspective(glm::radians(30.0), a, 1.0, 1000.0)},
        {"orthographic wider than tall", wide, glm::ortho(-c * a, c * a, -c, c, -20 * c, 200 * c)},
        {"orthographic taller than wide", tall,
         glm::ortho(-4.5, 4.5, -4.5 * 800 / 300, 4.5 * 800 / 300, -20 * 4.5, 200 * 4.5)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        UpdateProjection(k.settings);
        ExpectMatrixNear(CurrentMatrix(GL_PROJECTION_MATRIX), k.expected, 1e-6);
        ExpectMatrixNear(CurrentMatrix(GL_MODELVIEW_MATRIX), glm::dmat4(1.0), 0.0);
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], static_cast<int>(k.settings.viewportWidth));
        EXPECT_EQ(viewport[3], static_cast<int>(k.settings.viewportHeight));
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
    }
}

TEST_F(ViewCameraTest, DegenerateProjectionsStayInvertible) {
    struct Case {
        const char* name;
        ProjectionSettings settings;
    };
    const std::vector<Case> cases = {
        {"field of view 0", {1000, 650, true, 0, 1, 1000, 11}},
        {"field of view 180", {1000, 650, true, 180, 1, 1000, 11}},
        {"near 0", {1000, 650, true, 30, 0, 1000, 11}},
        {"far equal to near", {1000, 650, true, 30, 5, 5, 11}},
        {"far below near", {1000, 650, true, 30, 50, 0, 11}},
        {"zoom 0", {1000, 650, false, 30, 1, 1000, 0}},
        {"negative zoom", {1000, 650, false, 30, 1, 1000, -3}},
        {"panel height 0", {1000, 0, false, 30, 1, 1000, 11}},
        {"panel width 0", {0, 650, true, 30, 1, 1000, 11}},
        {"empty panel", {0, 0, false, 30, 1, 1000, 11}},
        {"not a number", {1000, 650, true, NAN, NAN, NAN, NAN}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        UpdateProjection(k.settings);
        const glm::dmat4 m = CurrentMatrix(GL_PROJECTION_MATRIX);
        const double det = glm::determinant(m);
        EXPECT_TRUE(std::isfinite(det) && std::abs(det) > 1e-30) << det;
        // GLU and GL leave the identity behind when they refuse their arguments.
        EXPECT_NE(m, glm::dmat4(1.0));
        if (k.settings.perspective) {
            EXPECT_EQ(m[2][3], -1.0);
        }
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_GE(viewport[2], 1);
        EXPECT_GE(viewport[3], 1);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(ViewCameraTest, OrthographicOrbitMatchesGlm) {
    ViewCamera camera;
    camera.offsetX = 1.5f;
    camera.offsetY = -2.0f;
    camera.verticalAngle = -60.0f;
    camera.horizontalAngle = 35.0f;
    for (bool lift : {false, true}) {
        glLoadIdentity();
        ApplyCameraTransform(camera, lift);
        glm::dmat4 expected(1.0);
        expected = glm::translate(expected, glm::dvec3(1.5, -2.0, lift ? 0.1 : 0.0));
        expected = glm::rotate(expected, glm::radians(-60.0), glm::dvec3(1, 0, 0));
        expected = glm::rotate(expected, glm::radians(35.0), glm::dvec3(0, 0, 1));
        expected = glm::translate(expected, glm::dvec3(-10, -10, 0));
        ExpectMatrixNear(CurrentMatrix(GL_MODELVIEW_MATRIX), expected, 1e-6);
    }
    // The orbit turns about the working area's centre: (10, 10, 0) lands on the pan offset.
    glLoadIdentity();
    ApplyCameraTransform(camera, false);
    const glm::dvec4 centre = CurrentMatrix(GL_MODELVIEW_MATRIX) * glm::dvec4(10, 10, 0, 1);
    EXPECT_NEAR(centre.x, 1.5, 1e-6);
    EXPECT_NEAR(centre.y, -2.0, 1e-6);
    EXPECT_NEAR(centre.z, 0.0, 1e-6);
}

TEST_F(ViewCameraTest, PerspectiveLookAtMatchesGlmAndNeverCollapses) {
    ViewCamera camera;
    camera.perspective = true;
    glLoadIdentity();
    ApplyCameraTransform(camera, true);
    glm::dmat4 expected = glm::translate(glm::dmat4(1.0), glm::dvec3(0, 0, 0.1)) *
                          glm::lookAt(glm::dvec3(30, 30, 10), glm::dvec3(10, 10, 4), glm::dvec3(0, 0, 1));
    ExpectMatrixNear(CurrentMatrix(GL_MODELVIEW_MATRIX), expected, 1e-6);

    // Straight down onto the look-at point, and the eye on the look-at point: still a rotation.
    for (auto eye : {glm::dvec3(10, 10, 40), glm::dvec3(10, 10, 4)}) {
        camera.eye[0] = eye.x;
        camera.eye[1] = eye.y;
        camera.eye[2] = eye.z;
        glLoadIdentity();
        ApplyCameraTransform(camera, false);
        const double det = glm::determinant(CurrentMatrix(GL_MODELVIEW_MATRIX));
        EXPECT_NEAR(det, 1.0, 1e-6);
    }
}

}  // namespace
}  // namespace orvane
