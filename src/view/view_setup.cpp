// One-time OpenGL state and the axes and grid pass (see view_setup.h).

#include "view/view_setup.h"

#include <GL/gl.h>

#include <algorithm>

namespace orvane {

void SetupClearColorAndDepthTest(uint32_t backgroundColor) {
    glClearColor((backgroundColor & 0xFF) / 255.0f, ((backgroundColor >> 8) & 0xFF) / 255.0f,
                 ((backgroundColor >> 16) & 0xFF) / 255.0f, 1.0f);
    glEnable(GL_DEPTH_TEST);
}

void SetupLightingAndMaterial(double shininess, const float sunPosition[3]) {
    const GLfloat ambient[] = {0.5f, 0.5f, 0.5f, 1.0f};
    const GLfloat specular[] = {1.0f, 1.0f, 1.0f, 1.0f};
    glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    // GL refuses a shininess outside 0..128 and would keep the previous one.
    const double clamped = shininess >= 0.0 ? std::min(shininess, 128.0) : 0.0;
    glMaterialf(GL_FRONT, GL_SHININESS, static_cast<GLfloat>(clamped));
    SetLightPosition(sunPosition);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
}

void SetLightPosition(const float sunPosition[3]) {
    const GLfloat position[] = {sunPosition[0], sunPosition[1], sunPosition[2], 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
}

int ApplySurfaceStyle(int surfaceStyle) {
    static const GLenum modes[] = {GL_POINT, GL_LINE, GL_FILL, GL_FILL, GL_FILL};
    if (surfaceStyle < 0 || surfaceStyle > 4) return -1;
    glPolygonMode(GL_FRONT_AND_BACK, modes[surfaceStyle]);
    glShadeModel(surfaceStyle >= 3 ? GL_SMOOTH : GL_FLAT);
    return surfaceStyle == 4 ? 1 : 0;
}

void DrawAxesAndGrid(const ViewDisplayLists& lists, const AxesAndGridOptions& options) {
    // Axes and grid are drawn in their own colours, unlit.
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    if (options.showAxes) {
        glPushMatrix();
        glLineWidth(2.0f);
        glCallList(lists.AxesList);
        glLineWidth(1.0f);
        glPopMatrix();
        if (options.drawAxisLabels) {
            glPushMatrix();
            options.drawAxisLabels();
            glPopMatrix();
        }
    }
    if (options.showGrid) {
        glPushMatrix();
        glLineWidth(1.0f);
        glColor3f(0.5f, 0.5f, 0.5f);
        glCallList(lists.GridList);
        glPopMatrix();
    }
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glFlush();
}

}  // namespace orvane
