// Projection and camera of the 3D view (see view_camera.h).

#include "view/view_camera.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

// `value` in lo..hi; NaN gives lo.
double Clamp(double value, double lo, double hi) {
    if (!(value >= lo)) return lo;
    return std::min(value, hi);
}

}  // namespace

double ClampOrthographicZoom(double zoom) { return Clamp(zoom, MinOrthographicZoom, MaxOrthographicZoom); }

ProjectionSettings SanitizeProjection(const ProjectionSettings& settings) {
    ProjectionSettings s = settings;
    s.viewportWidth = std::trunc(Clamp(s.viewportWidth, 1.0, 1.0e5));
    s.viewportHeight = std::trunc(Clamp(s.viewportHeight, 1.0, 1.0e5));
    s.fieldOfView = Clamp(s.fieldOfView, MinFieldOfView, MaxFieldOfView);
    s.zNear = Clamp(s.zNear, MinNearDistance, 1.0e9);
    s.zFar = Clamp(s.zFar, s.zNear + MinDepthRange, 1.0e10);
    s.orthographicZoom = ClampOrthographicZoom(s.orthographicZoom);
    return s;
}

void UpdateProjection(const ProjectionSettings& settings) {
    const ProjectionSettings s = SanitizeProjection(settings);
    const double w = s.viewportWidth, h = s.viewportHeight;
    glViewport(0, 0, static_cast<GLsizei>(w), static_cast<GLsizei>(h));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (s.perspective) {
        gluPerspective(s.fieldOfView, w / h, s.zNear, s.zFar);
    } else {
        const double c = s.orthographicZoom;
        if (w > h)
            glOrtho(-c * w / h, c * w / h, -c, c, -20.0 * c, 200.0 * c);
        else
            glOrtho(-c, c, -c * h / w, c * h / w, -20.0 * c, 200.0 * c);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void ApplyCameraTransform(const ViewCamera& camera, bool lift) {
    const float d = lift ? 0.1f : 0.0f;
    if (!camera.perspective) {
        glTranslatef(camera.offsetX, camera.offsetY, d);
        glRotatef(camera.verticalAngle, 1.0f, 0.0f, 0.0f);
        glRotatef(camera.horizontalAngle, 0.0f, 0.0f, 1.0f);
        glTranslatef(-10.0f, -10.0f, 0.0f);
        return;
    }
    glTranslatef(0.0f, 0.0f, d);
    double eye[3] = {camera.eye[0], camera.eye[1], camera.eye[2]};
    const double* c = camera.lookAt;
    double f[3] = {c[0] - eye[0], c[1] - eye[1], c[2] - eye[2]};
    double length = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    if (!(length > 1.0e-9)) {  // eye on the look-at point: no line of sight
        eye[1] -= 0.001;
        f[1] = 0.001;
        length = 0.001;
    }
    // With the line of sight along z the up direction z gives no horizon; take y instead.
    const double horizontal = std::sqrt(f[0] * f[0] + f[1] * f[1]);
    const bool vertical = horizontal <= 1.0e-9 * length;
    gluLookAt(eye[0], eye[1], eye[2], c[0], c[1], c[2], 0.0, vertical ? 1.0 : 0.0, vertical ? 0.0 : 1.0);
}

}  // namespace orvane
