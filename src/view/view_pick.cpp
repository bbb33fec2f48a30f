#include "view/view_pick.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

namespace orvane {

bool MatchesPickCode(float red, float code) { return std::fabs(red - code) < 0.01f; }

void BeginPickPass() {
    // Everything the pass changes is saved, so the normal frame that follows finds its own state again.
    glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_CURRENT_BIT |
                 GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glShadeModel(GL_FLAT);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_FOG);
    glDisable(GL_DITHER);  // a dithered red would no longer be the code
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

void EndPickPass() {
    glLineWidth(1.0f);
    glPopAttrib();
}

PickMatrices CapturePickMatrices() {
    PickMatrices m;
    glGetDoublev(GL_MODELVIEW_MATRIX, m.modelview.data());
    glGetDoublev(GL_PROJECTION_MATRIX, m.projection.data());
    glGetIntegerv(GL_VIEWPORT, m.viewport.data());
    return m;
}

void DrawHorizontalPickPlane(double z) {
    glBegin(GL_QUADS);
    glVertex3d(-100, -100, z);
    glVertex3d(100, -100, z);
    glVertex3d(100, 100, z);
    glVertex3d(-100, 100, z);
    glEnd();
}

void DrawVerticalPickPlane(double y) {
    glBegin(GL_QUADS);
    glVertex3d(-100, y, -100);
    glVertex3d(100, y, -100);
    glVertex3d(100, y, 100);
    glVertex3d(-100, y, 100);
    glEnd();
}

PickSample ReadPickSample(const PickMatrices& matrices, int mouseX, int mouseY, int panelWidth,
                          int panelHeight) {
    PickSample s;
    if (mouseX < 0 || mouseY < 0 || mouseX >= panelWidth || mouseY >= panelHeight) return s;
    // Rows count from the bottom: the mouse's row y is row height - 1 - y.
    const int row = panelHeight - 1 - mouseY;
    GLfloat depth = 1.0f;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(mouseX, row, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    if (!(depth < 1.0f)) return s;
    GLdouble x = 0, y = 0, z = 0;
    if (gluUnProject(mouseX + 0.5, row + 0.5, depth, matrices.modelview.data(), matrices.projection.data(),
                     matrices.viewport.data(), &x, &y, &z) != GL_TRUE)
        return s;
    GLfloat red = 0.0f;
    glReadPixels(mouseX, row, 1, 1, GL_RED, GL_FLOAT, &red);
    s.hit = true;
    s.x = x;
    s.y = y;
    s.z = z;
    s.red = red;
    return s;
}

}  // namespace orvane
