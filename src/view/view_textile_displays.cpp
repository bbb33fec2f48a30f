// Force lines, wrinkling and element graphs of the textile (see view_textile_displays.h).

#include "view/view_textile_displays.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "model/node_key.h"
#include "model/orvane_dynamic_model.h"
#include "model/textile_elements.h"
#include "view/view_markers.h"
#include "view/view_scene.h"

namespace orvane {

namespace {

int LinkCount(const OrvaneDynamicModel& m) {
    return std::clamp(m.NumberOfAllLinks, 0, OrvaneDynamicModel::MaxLinks);
}

bool IsNode(const OrvaneDynamicModel& m, int n) {
    return n >= 1 && n <= std::min(m.NumberOfAllNodes, OrvaneDynamicModel::MaxNodes);
}

double LinkForce(const OrvaneDynamicModel& m, int i) { return LinkForceLaw(m, i, LinkCurrentLength(m, i)); }

struct Point3 {
    double x, y, z;
};

Point3 NodePoint(const OrvaneDynamicModel& m, int n) {
    const auto k = static_cast<size_t>(n);
    return {m.NodePositionX[k], m.NodePositionY[k], m.NodePositionZ[k]};
}

void Vertex(const Point3& p) { glVertex3d(p.x, p.y, p.z); }

// The wrinkle image's state: GL_MODULATE over white, filled and smooth, blended by alpha.
void BeginWrinkleTexture(GLuint wrinkleTexture) {
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBindTexture(GL_TEXTURE_2D, wrinkleTexture);
    glEnable(GL_TEXTURE_2D);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// One corner of a wrinkle image: white at `alpha`, texture point (s, t) of the warp-dominated image; the
// weft-dominated image swaps s and t.
void WrinkleVertex(const OrvaneDynamicModel& model, int node, double s, double t, float alpha,
                   bool warpDominant) {
    glColor4f(1, 1, 1, alpha);
    if (warpDominant)
        glTexCoord2d(s, t);
    else
        glTexCoord2d(t, s);
    Vertex(NodePoint(model, node));
}

void EndWrinkleTexture() {
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

}  // namespace

// [SECTION] Force lines

void ScanTextileLinkForces(const OrvaneDynamicModel& model, double& minimum, double& maximum) {
    minimum = 1000000;
    maximum = -1000000;
    for (int i = 1; i <= LinkCount(model); ++i) {
        if (IsCableLink(model, i)) continue;
        const double f = LinkForce(model, i);
        minimum = std::min(std::max(minimum, 0.0), f);
        maximum = std::max(maximum, f);
    }
}

void ScanCableLinkForces(const OrvaneDynamicModel& model, double& minimum, double& maximum) {
    minimum = 1000000;
    maximum = -1000000;
    for (int i = 1; i <= LinkCount(model); ++i) {
        if (!IsCableLink(model, i)) continue;
        const double f = LinkForce(model, i);
        minimum = std::min(minimum, f);
        maximum = std::max(maximum, f);
    }
}

ForceLineStyle LinkForceLineStyle(double f, const ForcePlotRange& range, const BmpImage& gradient) {
    ForceLineStyle s;
    if (range.critical) {
        const bool above = f > range.criticalHigh, below = f < range.criticalLow;
        s.width = above || below ? 8.0f : 2.0f;
        s.rgb = above   ? std::array<float, 3>{1, 0, 0}
                : below ? std::array<float, 3>{0, 0, 1}
                        : std::array<float, 3>{1, 1, 0};
        return s;
    }
    const double t = (f - range.low) / (range.high - range.low);
    const bool within = t >= 0 && t <= 1;
    if (range.cables)
        s.width = within ? static_cast<float>(3.0 + 5.0 * t) : 2.0f;
    else
        s.width = within ? static_cast<float>(3.0 + 5.0 * t) : t > 1 ? 8.0f : 3.0f;
    const double k = std::trunc(255.0 * t);  // toward zero: a slightly negative t still reads column 0
    if (!(k >= 0)) {
        s.rgb = {0, 0, 0};
    } else if (k > 255) {
        s.rgb = {1, 1, 1};
    } else {
        const uint32_t c = gradient.ColorAt(static_cast<int>(k), 0);
        s.rgb = {(c & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, ((c >> 16) & 0xFF) / 255.0f};
    }
    return s;
}

void DrawLinkForceLines(const OrvaneDynamicModel& model, const ForcePlotRange& range,
                        const BmpImage& gradient, bool mirror) {
    if (range.high - range.low == 0) return;
    static constexpr double kMirrors[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    const int copies = mirror ? 4 : 1;
    for (int i = 1; i <= LinkCount(model); ++i) {
        if (IsCableLink(model, i) != range.cables) continue;
        const int a = model.LinkNodeA[static_cast<size_t>(i)], b = model.LinkNodeB[static_cast<size_t>(i)];
        if (!IsNode(model, a) || !IsNode(model, b)) continue;
        const double f = LinkForce(model, i);
        if (!std::isfinite(f)) continue;
        const ForceLineStyle s = LinkForceLineStyle(f, range, gradient);
        glLineWidth(s.width);
        glColor3f(s.rgb[0], s.rgb[1], s.rgb[2]);
        const Point3 A = NodePoint(model, a), B = NodePoint(model, b);
        glBegin(GL_LINES);
        for (int c = 0; c < copies; ++c) {
            glVertex3d(A.x * kMirrors[c][0], A.y * kMirrors[c][1], A.z);
            glVertex3d(B.x * kMirrors[c][0], B.y * kMirrors[c][1], B.z);
        }
        glEnd();
    }
    glLineWidth(1);
}

// [SECTION] Wrinkling

double WrinkleForceRatio(double warpForce, double weftForce, double slackWeft) {
    return weftForce > 0.01 ? warpForce / weftForce : slackWeft;
}

void DrawWrinkling(const OrvaneDynamicModel& model, const TextileElementList& list, GLuint wrinkleTexture,
                   bool onlyCritical) {
    for (int p = 0; p < list.Count; ++p) {
        TextileElementForces f;
        if (!GetTextileElementForces(model, list, p, f)) continue;
        if (onlyCritical && !(f.warpForce < 0.01 || f.weftForce < 0.01)) continue;
        const bool warpDominant = WrinkleForceRatio(f.warpForce, f.weftForce, 10) >= 1;
        const TextileElement& e = list.Elements[static_cast<size_t>(p)];
        glPushMatrix();
        BeginWrinkleTexture(wrinkleTexture);
        // (s, t) of the root, then the two other corners; the weft-dominated image swaps s and t.
        auto corner = [&](int node, double s, double t) {
            WrinkleVertex(model, node, s, t, 0.5f, warpDominant);
        };
        glBegin(GL_TRIANGLES);
        corner(e.RootNode, 0, 0);
        corner(e.WeftOppositeNode, 0, 0.5);
        corner(e.WarpOppositeNode, 0.5, 0);
        corner(e.RootNode, 1, 1);
        corner(e.WarpNeighbourNode, 0.5, 1);
        corner(e.WeftNeighbourNode, 1, 0.5);
        glEnd();
        EndWrinkleTexture();
        glPopMatrix();
    }
}

// [SECTION] Element graph

void ElementLinkRadii(double Fw, double Ff, double r1, bool relative, double& rw, double& rf) {
    if (!relative) {
        rw = rf = r1;
        return;
    }
    const double b = 4 * r1;
    if (Fw < 0.001 && Ff < 0.001) {
        rw = rf = 0.01;
    } else if (Fw < 0.001) {
        rw = 0.01;
        rf = b;
    } else if (Ff < 0.001) {
        rw = b;
        rf = 0.01;
    } else {
        const double rho = Fw / Ff;
        if (Fw > Ff) {
            rw = b;
            rf = b / rho;
        } else {
            rw = b * rho;
            rf = b;
        }
    }
    rw = std::min(rw, b);
    rf = std::min(rf, b);
}

namespace {

constexpr double kLift = 2.0;
constexpr double kLabelWidth = 4.2 * 1.3, kLabelHeight = 0.7;

void Cylinder(GLuint list, const Point3& a, const Point3& b, double radius) {
    const double pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z};
    DrawCylinderBetweenPoints(list, pa, pb, radius);
}

// One text of the label, in its own matrix: translated, scaled, drawn with a glyph set.
void LabelText(GLuint glyphs, const std::string& text, const float rgb[3], double x, double y, double z,
               double scale) {
    if (glyphs == 0) return;
    glPushMatrix();
    glColor3fv(rgb);
    glTranslated(x, y, z);
    glScaled(scale, scale, scale);
    DrawGlyphText(glyphs, text);
    glPopMatrix();
}

std::string TwoDecimals(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

// Steps 2 to 4: the billboard label above the root with the two forces.
void DrawLabel(const Point3& root, const TextileElementForces& f, const ElementGraphSettings& s) {
    glPushMatrix();
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    if (s.perspective) {
        glTranslated(root.x, root.y, root.z + kLift);
        glRotated(-s.horizontalAngle, 0, 0, 1);
        glRotated(90, 1, 0, 0);
    } else {
        glTranslated(0, 0, kLift);
        glTranslated(root.x, root.y, root.z);
        glRotated(-s.horizontalAngle, 0, 0, 1);
        glRotated(-s.verticalAngle, 1, 0, 0);
    }
    glTranslated(-kLabelWidth / 2, 0, 0);
    glColor3f(1, 1, 1);
    glBegin(GL_QUADS);
    glVertex3d(0, 0, 0);
    glVertex3d(kLabelWidth, 0, 0);
    glVertex3d(kLabelWidth, kLabelHeight, 0);
    glVertex3d(0, kLabelHeight, 0);
    glEnd();
    glPushMatrix();
    glTranslated(0, 0, 0.02);
    glLineWidth(2);
    glColor3f(0, 0, 0);
    glBegin(GL_LINES);
    const double corners[5][2] = {
        {0, 0}, {kLabelWidth, 0}, {kLabelWidth, kLabelHeight}, {0, kLabelHeight}, {0, 0}};
    for (int k = 0; k < 4; ++k) {
        glVertex3d(corners[k][0], corners[k][1], 0);
        glVertex3d(corners[k + 1][0], corners[k + 1][1], 0);
    }
    glEnd();
    glPopMatrix();
    if (s.showLabelTexts) {
        static const float black[3] = {0, 0, 0}, warp[3] = {0.4f, 0, 0.4f}, weft[3] = {0, 0.4f, 0.4f};
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        LabelText(s.symbolGlyphs, "s   , s", black, 0.1, 0.2, 0.1, 0.5);  // two sigma signs
        LabelText(s.annotationGlyphs, "Warp           Weft", black, 0.3, 0.1, 0.1, 0.15);
        LabelText(s.annotationGlyphs, TwoDecimals(f.warpForce * 2), warp, 1.5, 0.2, 0.1, 0.5);
        LabelText(s.annotationGlyphs, ":", black, 2.7, 0.2, 0.1, 0.5);
        LabelText(s.annotationGlyphs, TwoDecimals(f.weftForce * 2), weft, 3.2, 0.2, 0.1, 0.5);
        glPopAttrib();
    }
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glPopMatrix();
}

void Quad(const double v[4][3], const float alpha[4]) {
    glBegin(GL_QUADS);
    for (int k = 0; k < 4; ++k) {
        glColor4f(1, 1, 1, alpha[k]);
        glVertex3dv(v[k]);
    }
    glEnd();
}

// Step 6: the strain plane with its walls, the strain point, the two forces above it and the response
// patches.
void DrawGraph(const Point3& root, const TextileElementForces& f, double ew, double ef,
               const ElementGraphSettings& s) {
    const double g = s.objectScale, r1 = g * 0.001;
    glPushMatrix();
    glTranslated(root.x, root.y, root.z + 2 * kLift);
    glScaled(3, 3, 3);
    glRotated(45 - s.horizontalAngle, 0, 0, 1);
    glTranslated(-1, -1, 0);
    const Point3 o{0, 0, 0};
    glColor3f(1, 0, 0);
    Cylinder(s.unitCylinderList, o, {1, 0, 0}, r1 * 0.3);
    glColor3f(0, 1, 0);
    Cylinder(s.unitCylinderList, o, {0, 1, 0}, r1 * 0.3);
    glColor3f(0, 0, 1);
    Cylinder(s.unitCylinderList, o, {0, 0, 0.1}, r1 * 0.3);
    glPushMatrix();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glLineWidth(2);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    static const double floor[4][3] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    static const double back[4][3] = {{1.01, 1.01, 0}, {0, 1.01, 0}, {0, 1.01, 1}, {1.01, 1.01, 1}};
    static const double side[4][3] = {{1.01, 0, 0}, {1.01, 1.01, 0}, {1.01, 1.01, 1}, {1.01, 0, 1}};
    static const float opaque[4] = {1, 1, 1, 1}, fading[4] = {1, 1, 0, 0};
    Quad(floor, opaque);
    Quad(back, fading);
    Quad(side, fading);
    glBegin(GL_LINES);
    for (const auto& foot : {Point3{0, 1, 0}, Point3{1, 1, 0}, Point3{1, 0, 0}}) {
        glColor4f(0, 0, 0, 1);
        glVertex3d(foot.x, foot.y, 0);
        glColor4f(0, 0, 0, 0);
        glVertex3d(foot.x, foot.y, 1);
    }
    glColor4f(0, 0, 0, 1);
    glVertex3d(0, 1, 0);
    glVertex3d(1, 1, 0);
    glVertex3d(1, 0, 0);
    glVertex3d(1, 1, 0);
    glEnd();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const double x = ew / s.strainScale, y = ef / s.strainScale, K = s.forceScale;
    const double m = g * 0.15 * 0.01 * 0.1;
    glColor3f(1, 1, 0);
    DrawMarkerSphere(s.markerSphereList, 0, y, 0, m);
    DrawMarkerSphere(s.markerSphereList, x, 0, 0, m);
    glColor3f(1, 0.5f, 1);
    DrawMarkerSphere(s.markerSphereList, x, y, K * f.warpForce, m);
    glColor3f(0.5f, 1, 1);
    DrawMarkerSphere(s.markerSphereList, x, y, K * f.weftForce, m);
    glColor3f(0, 0, 0);
    Cylinder(s.unitCylinderList, {0, y, 0}, {x, y, 0}, r1 * 0.3);
    Cylinder(s.unitCylinderList, {x, 0, 0}, {x, y, 0}, r1 * 0.3);
    Cylinder(s.unitCylinderList, {x, y, 0}, {x, y, K * std::max(f.warpForce, f.weftForce)}, r1 * 0.3);
    glCallList(s.responseTestLists[f.warpForce <= f.weftForce ? 1 : 0]);
    glDisable(GL_BLEND);
    glPopAttrib();
    glPopMatrix();
    glPopMatrix();
}

// Step 8: the wrinkle image as a fan of four triangles around the root, fading towards the neighbours.
void DrawWrinkleFan(const OrvaneDynamicModel& model, const TextileElement& e, const TextileElementForces& f,
                    GLuint wrinkleTexture) {
    const bool warpDominant = WrinkleForceRatio(f.warpForce, f.weftForce, 1000) >= 1;
    BeginWrinkleTexture(wrinkleTexture);
    // Texture coordinates of the four neighbours (warp-dominated; the weft-dominated image swaps s and t).
    auto neighbour = [&](int node, double s, double t) {
        WrinkleVertex(model, node, s, t, 0.0f, warpDominant);
    };
    auto warpNeighbour = [&] { neighbour(e.WarpNeighbourNode, 0, 0.5); };
    auto warpOpposite = [&] { neighbour(e.WarpOppositeNode, 1, 0.5); };
    auto weftNeighbour = [&] { neighbour(e.WeftNeighbourNode, 0.5, 0); };
    auto weftOpposite = [&] { neighbour(e.WeftOppositeNode, 0.5, 1); };
    auto root = [&] {
        glColor4f(1, 1, 1, 1);
        glTexCoord2d(0.5, 0.5);
        Vertex(NodePoint(model, e.RootNode));
    };
    glBegin(GL_TRIANGLES);
    root();
    weftOpposite();
    warpOpposite();
    root();
    warpNeighbour();
    weftOpposite();
    root();
    warpNeighbour();
    weftNeighbour();
    root();
    weftNeighbour();
    warpOpposite();
    glEnd();
    EndWrinkleTexture();
}

}  // namespace

void DrawTextileElementGraph(const OrvaneDynamicModel& model, const TextileElementList& list, int position,
                             const ElementGraphSettings& s) {
    TextileElementForces f;
    if (!GetTextileElementForces(model, list, position, f)) return;
    const TextileElement& e = list.Elements[static_cast<size_t>(position)];
    double ew = 0, ef = 0;
    GetTextileElementStrains(model, e, f, ew, ef);
    const Point3 root = NodePoint(model, e.RootNode);
    const double g = s.objectScale, r1 = g * 0.001;
    glPushMatrix();
    DrawLabel(root, f, s);
    if (s.showGraph) DrawGraph(root, f, ew, ef, s);
    glColor3f(0, 0, 0);
    glBegin(GL_LINES);
    Vertex(root);
    glVertex3d(root.x, root.y, root.z + (s.showGraph ? 2 : 1) * kLift);
    glEnd();
    if (s.showTexture) DrawWrinkleFan(model, e, f, s.wrinkleTexture);
    SetGlColor(s.colour);
    DrawMarkerSphere(s.markerSphereList, root.x, root.y, root.z, g * 0.15 * 0.01);
    const int neighbours[4] = {e.WarpNeighbourNode, e.WarpOppositeNode, e.WeftNeighbourNode,
                               e.WeftOppositeNode};
    for (int n : neighbours) {
        if (n == 0) continue;
        const Point3 p = NodePoint(model, n);
        DrawMarkerSphere(s.markerSphereList, p.x, p.y, p.z, g * 0.11 * 0.01);
    }
    double rw = r1, rf = r1;
    ElementLinkRadii(f.warpForce, f.weftForce, r1, s.relativeForces, rw, rf);
    for (int k = 0; k < 4; ++k) {
        if (neighbours[k] == 0) continue;
        if (k < 2)
            glColor3f(1, 0, 1);
        else
            glColor3f(0, 1, 1);
        Cylinder(s.unitCylinderList, root, NodePoint(model, neighbours[k]), k < 2 ? rw : rf);
    }
    glPopMatrix();
}

}  // namespace orvane
