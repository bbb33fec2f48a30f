// The scene's surroundings: skybox, wind and snow prop, sun, trees and camera path (see view_surroundings.h).

#include "view/view_surroundings.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "model/node_key.h"
#include "view/view_markers.h"

namespace orvane {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Working area centre; the skybox and the ring target are placed about it.
constexpr float kCentre = 10.0f;

struct SkyBoxCorner {
    float x, y, z;  // world coordinates, z up
    float s, t;
};

// One face in world coordinates, issued in the box's upright frame (x, z, -y).
void SkyBoxFace(GLuint texture, const SkyBoxCorner (&corners)[4]) {
    glBindTexture(GL_TEXTURE_2D, texture);
    // Clamped so the seams between faces do not pick up the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glBegin(GL_QUADS);
    for (const SkyBoxCorner& c : corners) {
        glTexCoord2f(c.s, c.t);
        glVertex3f(c.x, c.z, -c.y);
    }
    glEnd();
}

}  // namespace

// [SECTION] Skybox ------------------------------------------------------------------------------------------

void DrawSkyBox(const SkyBoxFaceTextures& faces, float x0, float y0, float bottom, float width, float depth,
                float height) {
    const float xa = kCentre + x0 - width / 2, xb = kCentre + x0 + width / 2;
    const float ya = kCentre + y0 - depth / 2, yb = kCentre + y0 + depth / 2;
    const float za = bottom, zb = bottom + height;
    enum { YNeg, YPos, ZPos, ZNeg, XNeg, XPos };
    SkyBoxFace(faces[ZNeg], {{xb, yb, za, 1, 0}, {xb, yb, zb, 1, 1}, {xa, yb, zb, 0, 1}, {xa, yb, za, 0, 0}});
    SkyBoxFace(faces[ZPos], {{xa, ya, za, 1, 0}, {xa, ya, zb, 1, 1}, {xb, ya, zb, 0, 1}, {xb, ya, za, 0, 0}});
    SkyBoxFace(faces[YNeg], {{xa, yb, za, 1, 0}, {xa, ya, za, 1, 1}, {xb, ya, za, 0, 1}, {xb, yb, za, 0, 0}});
    SkyBoxFace(faces[YPos], {{xb, yb, zb, 0, 1}, {xb, ya, zb, 0, 0}, {xa, ya, zb, 1, 0}, {xa, yb, zb, 1, 1}});
    SkyBoxFace(faces[XPos], {{xa, yb, zb, 1, 1}, {xa, ya, zb, 1, 0}, {xa, ya, za, 0, 0}, {xa, yb, za, 0, 1}});
    SkyBoxFace(faces[XNeg], {{xb, yb, za, 0, 0}, {xb, ya, za, 0, 1}, {xb, ya, zb, 1, 1}, {xb, yb, zb, 1, 0}});
}

// [SECTION] Wind and snow prop
// -------------------------------------------------------------------------------

double WindPropPhase(int position, int maximum) { return maximum > 0 ? 2 * kPi * position / maximum : 0.0; }

std::vector<int> ShownSnowSamples(int particlePosition, int snowInterval) {
    const int q = 100 / std::clamp(snowInterval, 1, 100);
    const int phase = ((particlePosition % q) + q) % q;
    std::vector<int> shown;
    for (int i = phase; i < 100; i += q) shown.push_back(i);
    return shown;
}

namespace {

constexpr int kSamples = 100;

// Sample i of the spiral: angle (2 pi g - phase) * 6 with g = i / 100.
struct SpiralSample {
    double g, s, c;
};

SpiralSample Sample(int i, double phase) {
    const double g = i / double(kSamples), angle = (2 * kPi * g - phase) * 6;
    return {g, std::sin(angle), std::cos(angle)};
}

void CompileSnow(const WindPropSettings& w, double phase) {
    glPushMatrix();
    glTranslated(0, 0, 5);
    glPushMatrix();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPointSize(3);
    glBegin(GL_POINTS);
    const double l0 = 0.3 * Sample(0, phase).s;
    for (int i : ShownSnowSamples(w.particlePosition, w.snowInterval)) {
        const SpiralSample k = Sample(i, phase);
        const double d = 0.3 * k.s - l0;
        glColor4d(1, 1, 1, k.g < 0.5 ? 2 * k.g : 2 * (1 - k.g));
        glVertex3d(d * k.s, -0.6 * d * k.c, -2 * w.size * k.g);
    }
    glEnd();
    glPointSize(1);
    glDisable(GL_BLEND);
    glLineWidth(1);
    glPopMatrix();
    glPopMatrix();
}

void CompileWindStreams(const WindPropSettings& w, double phase) {
    glPushMatrix();
    glColor3d(1, 0.3, 0);
    glPushMatrix();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLineWidth(2);
    glBegin(GL_LINE_STRIP);
    const double l0 = 0.2 * Sample(0, phase).s;
    for (int i = 0; i < kSamples; ++i) {
        const SpiralSample k = Sample(i, phase);
        const double d = 0.2 * k.s - l0;
        glColor4d(0.5, 0.7, 1, 1 - k.g);
        glVertex3d(2 * w.size * k.g, 0.2 * d * k.s, -d * k.c);
    }
    glEnd();
    glDisable(GL_BLEND);
    glLineWidth(1);
    glPopMatrix();
    glPopMatrix();
}

void CompileWindSock(const WindPropSettings& w, double phase) {
    // One quadric for the program's life: the sock is recompiled on every frame it shows.
    static GLUquadric* sock = [] {
        GLUquadric* q = gluNewQuadric();
        gluQuadricDrawStyle(q, GLU_FILL);
        gluQuadricNormals(q, GLU_SMOOTH);
        return q;
    }();
    glPushMatrix();
    glColor3d(0.9, 0.9, 0.9);
    const double foot[3] = {0, 0, 0}, top[3] = {0, 0, w.size};
    DrawCylinderBetweenPoints(w.unitCylinderList, foot, top, 0.05);
    glPopMatrix();
    glPushMatrix();
    glTranslated(0, 0, w.size);
    // Non-negative remainders, whatever sign the numbers have.
    const int jz = ((w.sockJitterZ % 40) + 40) % 40, jy = ((w.sockJitterY % 20) + 20) % 20;
    glRotated(10 * std::cos(phase) + (jz * 0.1 - 2), 0, 0, 1);
    glRotated(10 + 5 * std::cos(3 * phase) + (jy * 0.1 - 1), 0, 1, 0);
    glRotated(90, 0, 1, 0);
    glColor3d(0, 0, 0);
    glLineWidth(1);
    glBegin(GL_LINES);
    for (const auto& end :
         {std::array<double, 3>{0.3, 0, 0.5}, {-0.3, 0, 0.5}, {0, 0.3, 0.5}, {0, -0.3, 0.5}}) {
        glVertex3d(0, 0, 0);
        glVertex3d(end[0], end[1], end[2]);
    }
    glEnd();
    glTranslated(0, 0, 0.5);
    glColor3d(1, 0.3, 0);
    if (sock) gluCylinder(sock, 0.3, 0.1, 1.5, 16, 1);
    glPopMatrix();
}

}  // namespace

void BuildWindPropDisplayList(GLuint& list, const WindPropSettings& settings) {
    if (settings.kind == WindPropKind::None) return;
    if (list != 0) glDeleteLists(list, 1);
    list = glGenLists(1);
    if (list == 0) return;
    const double phase = WindPropPhase(settings.particlePosition, settings.particleMaximum);
    glNewList(list, GL_COMPILE);
    switch (settings.kind) {
        case WindPropKind::Snow:
            CompileSnow(settings, phase);
            break;
        case WindPropKind::WindStreams:
            CompileWindStreams(settings, phase);
            break;
        case WindPropKind::WindSock:
            CompileWindSock(settings, phase);
            break;
        case WindPropKind::None:
            break;
    }
    glEndList();
}

// [SECTION] Sun --------------------------------------------------------------------------------------------

void DrawSun(GLuint markerSphereList, const float sun[3]) {
    glPushMatrix();
    glTranslatef(sun[0], sun[1], sun[2]);
    glScaled(0.1, 0.1, 0.1);
    glColor3d(1, 1, 0.2);
    glDisable(GL_LIGHTING);
    glCallList(markerSphereList);
    glEnable(GL_LIGHTING);
    glPopMatrix();
}

void DrawSunlightDirection(const OrvaneDynamicModel& model, const float rayDirection[3]) {
    double dir[3] = {rayDirection[0], rayDirection[1], rayDirection[2]};
    const double length = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
    for (double& c : dir) c = length > 1.1920929e-7 ? c / length : 0.0;
    glPushMatrix();
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLineWidth(3);
    glBegin(GL_LINES);
    const int last = std::min(model.NumberOfAllNodes, OrvaneDynamicModel::MaxNodes);
    for (int i = 1; i <= last; ++i) {
        if (model.NodeKey[i] < 90000000) continue;
        const double x = model.NodePositionX[i], y = model.NodePositionY[i], z = model.NodePositionZ[i];
        glColor4d(1, 1, 0.2, 0.5);
        glVertex3d(x, y, z);
        glColor4d(1, 1, 0.2, 0);
        glVertex3d(x + 2.5 * dir[0], y + 2.5 * dir[1], z + 2.5 * dir[2]);
    }
    glEnd();
    // Back to the width every other layer assumes.
    glLineWidth(1);
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glPopMatrix();
}

// [SECTION] Trees ------------------------------------------------------------------------------------------

void SortTreesFarToNear(DepthSortEntry* table, int count, int capacity, const double* x, const double* y,
                        const double eye[3]) {
    count = std::clamp(count, 0, capacity);
    for (int i = 0; i < count; ++i) {
        table[i].index = i;
        table[i].depth = -std::hypot(x[i] - eye[0], y[i] - eye[1]);
    }
    SortDepthSortEntries(table, count);
}

void DrawTrees(const DepthSortEntry* table, int count, const double* x, const double* y, const double* scale,
               const TreeDrawSettings& settings) {
    for (int k = 0; k < count; ++k) {
        const int t = table[k].index;
        if (t < 0 || t >= count) continue;
        const double s = settings.barScale * scale[t];
        glPushMatrix();
        glTranslated(x[t], y[t], 0);
        glRotatef(-settings.horizontalAngle, 0, 0, 1);
        glScaled(s, s, s);
        glPushMatrix();
        glEnable(GL_TEXTURE_2D);
        glCallList(settings.billboardList);
        glDisable(GL_TEXTURE_2D);
        glPopMatrix();
        glPopMatrix();
    }
}

// [SECTION] Camera path -----------------------------------------------------------------------------------

void DrawCameraPath(const double* x, const double* y, const double* z, const CameraPathSettings& c) {
    const int n = std::clamp(c.frames, 0, 1000);
    const double s1 = c.objectScale * 0.002, s2 = c.objectScale * 0.003;
    auto point = [&](int i) { return std::array<double, 3>{0.1 * x[i], 0.1 * y[i], 0.1 * z[i]}; };
    for (int i = 0; i < n; ++i) {
        const auto p = point(i);
        if (i == c.current)
            glColor3d(1, 0.5, 0.5);
        else
            glColor3d(1, 1, 0);
        DrawMarkerSphere(c.markerSphereList, p[0], p[1], p[2], i == c.current ? 1.2 * s1 : s1);
    }
    if (c.current >= 0 && c.current < n) {
        glColor3d(1, 1, 0);
        DrawCylinderBetweenPoints(c.unitCylinderList, point(c.current).data(), c.lookAt, 0.1);
    }
    glColor3d(1, 0, 0);
    for (int i = 0; i + 1 < n; ++i)
        DrawCylinderBetweenPoints(c.unitCylinderList, point(i).data(), point(i + 1).data(), s2);
    // The ring target: the smaller discs nearer the viewer on each side, so it reads from both.
    glPushMatrix();
    glTranslated(c.lookAt[0], c.lookAt[1], c.lookAt[2]);
    glRotatef(-c.horizontalAngle, 0, 0, 1);
    glRotated(90, 1, 0, 0);
    glScaled(3, 3, 1);
    const float rings[5][3] = {{1, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}};
    for (int side : {1, -1})
        for (int k = 0; k < 5; ++k) {
            glPushMatrix();
            glTranslated(0, 0, side * (0.05 - 0.01 * k));
            glScaled(0.1 * (k + 1), 0.1 * (k + 1), 0.1 * (k + 1));
            glColor3fv(rings[k]);
            glCallList(c.diskList);
            glPopMatrix();
        }
    glPopMatrix();
}

}  // namespace orvane
