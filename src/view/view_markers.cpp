// The markers of the structural model (see view_markers.h).

#include "view/view_markers.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "view/view_glyphs.h"
#include "view/view_scene.h"

namespace orvane {

namespace {

// Clamps the stored count to 0..MaxNodes, so the loops below, which start at 1, never index past
// the record's capacity; a negative count makes them run zero times.
int NodeCount(const OrvaneDynamicModel& m) {
    return std::min(std::max(m.NumberOfAllNodes, 0), OrvaneDynamicModel::MaxNodes);
}
// A link count kept within the record's capacity.
int LinkCount(int count) { return std::min(std::max(count, 0), OrvaneDynamicModel::MaxLinks); }
// Slot 0 is not a node, so a link end of 0 fails here, as does an end beyond the node count.
bool IsNode(const OrvaneDynamicModel& m, int node) { return node >= 1 && node <= NodeCount(m); }

// No range check is made here; the node must already have passed IsNode, as it has in LinkEnds.
void NodePosition(const OrvaneDynamicModel& m, int node, double p[3]) {
    p[0] = m.NodePositionX[node];
    p[1] = m.NodePositionY[node];
    p[2] = m.NodePositionZ[node];
}

// Red is the low byte of a window colour and blue the third, the order in which DrawNodeMarker
// shifts the channels out.
constexpr uint32_t kBlue = 0xFF0000u;  // window colour value of (0, 0, 255)

// The strut's quadric: made once for the life of the process (a GLU quadric holds no GL objects).
GLUquadric* StrutQuadric() {
    // Created on the first call rather than at start-up, and shared by all struts, so a change to
    // its draw style or normals would carry over to every later cylinder and cap.
    static GLUquadric* quadric = [] {
        GLUquadric* q = gluNewQuadric();
        gluQuadricDrawStyle(q, GLU_FILL);
        gluQuadricNormals(q, GLU_SMOOTH);
        return q;
    }();
    return quadric;
}

// The link's two ends when both name nodes and the link is drawn (restraint rule); false otherwise.
bool LinkEnds(const OrvaneDynamicModel& m, int link, bool showRestraints, double a[3], double b[3]) {
    // On false, a and b are left unwritten, so callers must test the result before they read the
    // points.
    const int na = m.LinkNodeA[link], nb = m.LinkNodeB[link];
    if (!IsNode(m, na) || !IsNode(m, nb)) return false;
    // The restraint rule looks at the key of end A alone; the key of end B does not affect whether
    // the link is drawn.
    if (!showRestraints && IsRestraintKey(m.NodeKey[na])) return false;
    NodePosition(m, na, a);
    NodePosition(m, nb, b);
    return true;
}

double Length(const double a[3], const double b[3]) {
    return std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) + (b[2] - a[2]) * (b[2] - a[2]));
}

void GlyphLine(GLuint base, const std::string& text) { DrawGlyphText(base, text); }

}  // namespace

// Both bounds are inclusive: 66000001 is a restraint key, 66000000 and 67000000 are not.
bool IsRestraintKey(int32_t key) { return key >= 66000001 && key <= 66999999; }

// The scale is issued last and so reaches the vertices first: the sphere grows about its own
// centre and is then moved to (x, y, z). The colour is not set here, so callers set it beforehand.
void DrawMarkerSphere(GLuint markerSphereList, double x, double y, double z, double scale) {
    glPushMatrix();
    glTranslated(x, y, z);
    glScaled(scale, scale, scale);
    glCallList(markerSphereList);
    glPopMatrix();
}

void DrawNodeMarker(const ViewDisplayLists& lists, const OrvaneDynamicModel& model, int node, uint32_t colour,
                    int gos) {
    if (!IsNode(model, node)) return;
    float c[3];
    // Lightens each channel by 40 of 255 and caps it at full: 200 becomes 240/255, while 230 would
    // give 270/255 and is held at 1.
    for (int k = 0; k < 3; ++k) c[k] = std::min(1.0f, (((colour >> (8 * k)) & 255) + 40) / 255.0f);
    glColor3f(c[0], c[1], c[2]);
    // At the same gos this marker is two and a half times the size of the one
    // DrawFreeOrPartiallyFixedNodes draws (0.0015 against 0.0006), so it encloses that one at the
    // same node.
    DrawMarkerSphere(lists.MarkerSphereList, model.NodePositionX[node], model.NodePositionY[node],
                     model.NodePositionZ[node], gos * 0.0015);
}

void DrawFullyFixedNodes(const ViewDisplayLists& lists, const OrvaneDynamicModel& model, double scale,
                         uint32_t colour, bool showRestraints, bool pickPass) {
    for (int i = 1; i <= NodeCount(model); ++i) {
        // One free direction is enough to leave a node out: flags 1, 0, 0 sum to 1 and the node is
        // skipped, while 0, 0, 0 is drawn.
        if (model.NodeFreeX[i] + model.NodeFreeY[i] + model.NodeFreeZ[i] > 0) continue;
        if (!showRestraints && IsRestraintKey(model.NodeKey[i])) continue;
        // In the pick pass the selection is ignored, so every marker keeps the colour the caller
        // passed.
        SetGlColor(!pickPass && model.NodeSelected[i] ? kBlue : colour);
        DrawMarkerSphere(lists.MarkerSphereList, model.NodePositionX[i], model.NodePositionY[i],
                         model.NodePositionZ[i], scale);
    }
}

void DrawFreeOrPartiallyFixedNodes(const ViewDisplayLists& lists, const OrvaneDynamicModel& model, int gos,
                                   uint32_t colour) {
    // No freedom flag is tested here: the function relies on the free and partly fixed nodes being
    // stored first. With 12 of them among 50 nodes, slots 1 to 12 are drawn. The min keeps a count
    // that is too large inside the valid nodes.
    const int n = std::min(model.NumberOfFreeOrPartiallyFixedNodes, NodeCount(model));
    for (int i = 1; i <= n; ++i) {
        SetGlColor(model.NodeSelected[i] ? kBlue : colour);
        DrawMarkerSphere(lists.MarkerSphereList, model.NodePositionX[i], model.NodePositionY[i],
                         model.NodePositionZ[i], gos * 0.0006);
    }
}

void DrawBiaxialSamples(const ViewDisplayLists& lists, const OrvaneDynamicModel& samples, int count, double scale,
                        uint32_t colour) {
    // Slots past the samples' node count hold whatever an earlier model left there: never drawn.
    const int n = std::min(count, NodeCount(samples));
    SetGlColor(colour);
    for (int i = 1; i <= n; ++i)
        DrawMarkerSphere(lists.MarkerSphereList, samples.NodePositionX[i], samples.NodePositionY[i],
                         samples.NodePositionZ[i], scale);
    glColor3f(0, 0, 0);
    glBegin(GL_LINES);
    // Joins successive samples with separate segments, so n samples give n - 1 lines: four samples
    // give three, and one or none gives nothing. Stopping before n keeps i + 1 within the samples.
    for (int i = 1; i < n; ++i) {
        glVertex3d(samples.NodePositionX[i], samples.NodePositionY[i], samples.NodePositionZ[i]);
        glVertex3d(samples.NodePositionX[i + 1], samples.NodePositionY[i + 1], samples.NodePositionZ[i + 1]);
    }
    glEnd();
}

// The same plane-angle routine serves twice: first on (dx, dy) for the azimuth, then on (plan
// length, dz) for the elevation. For (3, 4, 12) the second call gets (5, 12). Both results are
// shifted by 180 degrees, and TurnZOnto depends on that convention.
void CylinderAngles(double dx, double dy, double dz, double& azimuth, double& elevation) {
    azimuth = GeomLibVector(dx, dy, 0.0).PlanAngleDegrees() - 180.0;
    elevation = GeomLibVector(std::sqrt(dx * dx + dy * dy), dz, 0.0).PlanAngleDegrees() - 180.0;
}

void TurnZOnto(double dx, double dy, double dz) {
    double azimuth = 0, elevation = 0;
    CylinderAngles(dx, dy, dz, azimuth, elevation);
    // OpenGL applies the last of these rotations first: 90 about y lays the z axis along x,
    // -elevation tips it towards +z, and azimuth swings it round z. The axis ends at (cos e cos a,
    // cos e sin a, sin e). At an elevation of 90 the two y turns cancel. Swapping any of the calls
    // gives another direction.
    glRotated(azimuth, 0, 0, 1);
    glRotated(-elevation, 0, 1, 0);
    glRotated(90.0, 0, 1, 0);
}

void DrawCylinderBetweenPoints(GLuint unitCylinderList, const double a[3], const double b[3], double radius) {
    const double L = Length(a, b);
    glPushMatrix();
    glTranslated(a[0], a[1], a[2]);
    // Coincident ends have no direction to turn to, so a cylinder of 0.001 or shorter is left out.
    if (L > 0.001) {
        glPushMatrix();
        TurnZOnto(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
        // The scales act in the cylinder's own frame, before the turn: radius across, length along
        // z. Radius 0.02 and length 5 scale the unit list by (0.02, 0.02, 5).
        glScaled(radius, radius, 1.0);
        glScaled(1.0, 1.0, L);
        glCallList(unitCylinderList);
        glPopMatrix();
    }
    glPopMatrix();
}

void DrawTies(const ViewDisplayLists& lists, const OrvaneDynamicModel& model, int gos, uint32_t colour,
              bool showRestraints) {
    SetGlColor(colour);
    // Links are stored with the compressive ones first, and NumberOfElasticLinks is used as the
    // last index of the ties, not as their number. With 10 compressive, 40 elastic and 60 links in
    // all, the ties are links 11 to 40.
    const int first = std::max(model.NumberOfCompressiveLinks, 0) + 1;
    const int last = LinkCount(std::min(model.NumberOfElasticLinks, model.NumberOfAllLinks));
    for (int i = first; i <= last; ++i) {
        double a[3], b[3];
        if (LinkEnds(model, i, showRestraints, a, b))
            DrawCylinderBetweenPoints(lists.UnitCylinderList, a, b, gos * 0.001);
    }
}

void DrawStruts(const ViewDisplayLists& lists, const OrvaneDynamicModel& model, int gos, uint32_t colour,
                bool showRestraints, bool asMasts) {
    SetGlColor(colour);
    const double r = gos * 0.004;
    GLUquadric* quadric = StrutQuadric();
    // Struts take the first block of links, the one DrawTies starts after.
    const int last = LinkCount(std::min(model.NumberOfCompressiveLinks, model.NumberOfAllLinks));
    for (int i = 1; i <= last; ++i) {
        double a[3], b[3];
        if (!LinkEnds(model, i, showRestraints, a, b)) continue;
        const double L = Length(a, b);
        // Must stay ahead of the first glPushMatrix, otherwise a skipped strut would leave a
        // matrix on the stack.
        if (L <= 0.001) continue;
        glPushMatrix();
        glTranslated(a[0], a[1], a[2]);
        TurnZOnto(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
        glPushMatrix();
        // From here z runs along the strut from end A to end B. For L = 10 the full-radius body
        // covers 3 to 7; the tapers below cover 7 to 10 (r down to r/2) and 0 to 3 (r/2 up to r),
        // so the radii meet at both joints.
        glTranslated(0, 0, 0.3 * L);
        glScaled(r, r, 0.4 * L);
        glCallList(lists.StrutCylinderList);
        glPopMatrix();
        if (asMasts) {
            glPushMatrix();
            glTranslated(0, 0, L);
            // The unit sphere becomes a flat disc-like cap at end B: radius 6r across the strut
            // and 2r along it.
            glScaled(6 * r, 6 * r, 2 * r);
            gluSphere(quadric, 1.0, 24, 16);
            glPopMatrix();
        }
        glPushMatrix();
        glTranslated(0, 0, 0.7 * L);
        gluCylinder(quadric, r, r / 2, 0.3 * L, 8, 4);
        glPopMatrix();
        // Needs no translation, since the strut's frame already has its origin at end A.
        gluCylinder(quadric, r / 2, r, 0.3 * L, 8, 4);
        glPopMatrix();
    }
}

// Normals are read at i without a check, so the caller must keep i within the array;
// DrawNodeVectors stops at normalCount for this.
void NodeVectorOf(const OrvaneDynamicModel& model, const GeomLibVector* normals, NodeVectorKind kind, int i,
                  double v[3]) {
    if (kind == NodeVectorKind::Normals) {
        v[0] = normals[i].x, v[1] = normals[i].y, v[2] = normals[i].z;
    } else if (kind == NodeVectorKind::Loads) {
        v[0] = model.NodalLoadX[i], v[1] = model.NodalLoadY[i], v[2] = model.NodalLoadZ[i];
    } else {
        // Negated, so the arrow points against the stored residual.
        v[0] = -model.NodalResidualX[i], v[1] = -model.NodalResidualY[i], v[2] = -model.NodalResidualZ[i];
    }
}

void DrawNodeVectors(const ViewDisplayLists& lists, const OrvaneDynamicModel& model, const GeomLibVector* normals,
                     int normalCount, uint32_t colour, NodeVectorKind kind, const NodeVectorOptions& o) {
    const double scale = o.vectorScale * (kind == NodeVectorKind::Normals ? 0.02 : 0.001);
    // With showAppliedLoads set, a unit normal gets L = 100; at a vectorScale of 1 the arrow is
    // then scaled by 100 * 0.02 = 2 model units.
    const double factor = !o.showAppliedLoads ? 1.0 : kind == NodeVectorKind::Normals ? 100.0 : 10.0;
    const GLuint arrow = o.lowLod ? lists.ThinArrowList : lists.ArrowList;
    for (int i = 1; i <= NodeCount(model); ++i) {
        if (kind == NodeVectorKind::Normals && i > normalCount) break;
        double v[3];
        NodeVectorOf(model, normals, kind, i, v);
        const double L = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) * factor;
        // Written as a negated comparison so that a NaN length is skipped along with the near-zero
        // ones, which have no usable direction.
        if (!(L > 0.001)) continue;
        // Set again for every node because the component arrows leave the current colour blue.
        SetGlColor(colour);
        glPushMatrix();
        glTranslated(model.NodePositionX[i], model.NodePositionY[i], model.NodePositionZ[i]);
        glScaled(scale, scale, scale);
        if (o.showResultants) {
            glPushMatrix();
            TurnZOnto(v[0], v[1], v[2]);
            glScaled(L, L, L);
            glCallList(arrow);
            glPopMatrix();
        }
        if (o.showComponents) {
            glColor3f(1, 0, 0);
            glPushMatrix();
            // The arrow list points along z: 90 about y turns it onto x, -90 about x below turns
            // it onto y, and the z component needs no turn.
            glRotated(90, 0, 1, 0);
            // The signed component is the scale, so a negative value mirrors the arrow through the
            // node to point the other way, and zero shrinks it to a point.
            glScaled(v[0], v[0], v[0]);
            glCallList(arrow);
            glPopMatrix();
            glColor3f(0, 1, 0);
            glPushMatrix();
            glRotated(-90, 1, 0, 0);
            glScaled(v[1], v[1], v[1]);
            glCallList(arrow);
            glPopMatrix();
            glColor3f(0, 0, 1);
            glPushMatrix();
            glScaled(v[2], v[2], v[2]);
            glCallList(arrow);
            glPopMatrix();
        }
        glPopMatrix();
    }
}

void DrawGeodesicLineControls(const ViewDisplayLists& lists, const Vector3f& start, const Vector3f& end, int gos,
                              uint32_t colour) {
    SetGlColor(colour);
    DrawMarkerSphere(lists.MarkerSphereList, start.x, start.y, start.z, gos * 0.0015);
    DrawMarkerSphere(lists.MarkerSphereList, end.x, end.y, end.z, gos * 0.0015);
    // Changed only after both spheres, so `colour` applies to the end points and the line between
    // them is blue.
    glColor3f(0, 0, 1);
    const double a[3] = {start.x, start.y, start.z}, b[3] = {end.x, end.y, end.z};
    DrawCylinderBetweenPoints(lists.UnitCylinderList, a, b, gos * 0.001);
}

void DrawPondingContour(const OrvaneDynamicModel& contour) {
    const int links = LinkCount(contour.NumberOfAllLinks);
    double sum[3] = {0, 0, 0};
    int counted = 0;
    glColor3f(0, 0, 0.5f);
    glLineWidth(1);
    glBegin(GL_LINES);
    for (int i = 1; i <= links; ++i) {
        const int a = contour.LinkNodeA[i], b = contour.LinkNodeB[i];
        if (!IsNode(contour, a) || !IsNode(contour, b)) continue;
        glVertex3d(contour.NodePositionX[a], contour.NodePositionY[a], contour.NodePositionZ[a]);
        glVertex3d(contour.NodePositionX[b], contour.NodePositionY[b], contour.NodePositionZ[b]);
        // Only the A end of each link is summed. In a closed loop of links running head to tail
        // every node is an A end once, so the mean is the average of the loop's nodes.
        sum[0] += contour.NodePositionX[a];
        sum[1] += contour.NodePositionY[a];
        sum[2] += contour.NodePositionZ[a];
        ++counted;
    }
    glEnd();
    // Prevents a division by zero when no link has two valid ends, and returns before blending is
    // turned on.
    if (counted == 0) return;
    const double c[3] = {sum[0] / counted, sum[1] / counted, sum[2] / counted};
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.5f, 0.5f, 1.0f, 0.75f);
    glBegin(GL_TRIANGLES);
    // Fills the contour as a fan, one triangle from each link to the centre point c. The end check
    // matches the first pass, so the links that were averaged are the ones filled.
    for (int i = 1; i <= links; ++i) {
        const int a = contour.LinkNodeA[i], b = contour.LinkNodeB[i];
        if (!IsNode(contour, a) || !IsNode(contour, b)) continue;
        glVertex3d(contour.NodePositionX[a], contour.NodePositionY[a], contour.NodePositionZ[a]);
        glVertex3d(contour.NodePositionX[b], contour.NodePositionY[b], contour.NodePositionZ[b]);
        glVertex3d(c[0], c[1], c[2]);
    }
    glEnd();
    glDisable(GL_BLEND);
}

void DrawGlyphText(GLuint base, const std::string& text) { DrawGlyphString(base, text); }

// Both ranges exclude their bounds: 99000007 and 7 both read "Corner 7", while 0, 100 and 99000100
// fall through to "Node: ".
std::string NodePopupLabel(int32_t key) {
    if (key > 99000000 && key < 99000100) return "Corner " + std::to_string(key - 99000000);
    if (key > 0 && key < 100) return "Corner " + std::to_string(key);
    return "Node: " + std::to_string(key);
}

// The first style set wins, in the order position, reaction, label. With labels off, an invalid
// node or no style, the text stays empty and DrawNodePopup draws its box without any.
NodePopupText NodePopupTextFor(const OrvaneDynamicModel& model, int node, const NodePopupSettings& s) {
    NodePopupText t;
    if (!s.showKeyLabel || !IsNode(model, node)) return t;
    char buffer[160];
    if (s.stylePosition) {
        std::snprintf(buffer, sizeof buffer, "%.2f, %.2f, %.2f", model.NodePositionX[node],
                      model.NodePositionY[node], model.NodePositionZ[node]);
        t.caption = "x,y,z";
        t.value = buffer;
    } else if (s.styleReaction) {
        std::snprintf(buffer, sizeof buffer, "%.1f, %.1f, %.1f", model.NodalResidualX[node],
                      model.NodalResidualY[node], model.NodalResidualZ[node]);
        t.caption = "Rx,Ry,Rz";
        t.value = buffer;
    } else if (s.styleLabel) {
        t.value = NodePopupLabel(model.NodeKey[node]);
    }
    return t;
}

void DrawNodePopup(const OrvaneDynamicModel& model, int node, const NodePopupSettings& s) {
    if (!IsNode(model, node)) return;
    const double ox = 0.1 * s.offsetX, oy = 0.1 * s.offsetY, oz = 0.1 * s.offsetZ;
    double w = 4.2, h = 1.0;
    if (s.styleLabel)
        h = 0.7;
    else if (s.stylePosition || s.styleReaction)
        w = 6.3, h = 0.7;
    const double x = model.NodePositionX[node], y = model.NodePositionY[node], z = model.NodePositionZ[node];
    glPushMatrix();
    if (s.perspective) {
        glTranslated(x, y, z);
        // The quarter turn about x stands the box upright, and the turn about z then cancels the
        // view's horizontal angle so that it faces the viewer.
        glRotated(-s.horizontalAngle, 0, 0, 1);
        glRotated(90, 1, 0, 0);
    } else {
        glTranslated(s.orthoOffsetX, s.orthoOffsetY, oz);
        glRotated(s.verticalAngle, 1, 0, 0);
        glRotated(s.horizontalAngle, 0, 0, 1);
        glTranslated(-10, -10, 0);
        glTranslated(x, y, z);
        // Undoes the two view rotations in reverse order. The node's position has been turned with
        // the view but the box itself has not, so it stays parallel to the screen.
        glRotated(-s.horizontalAngle, 0, 0, 1);
        glRotated(-s.verticalAngle, 1, 0, 0);
    }
    auto frame = [w, h] {
        glPushMatrix();
        // Lifts the outline slightly off the white quad, which lies in the same plane and would
        // otherwise compete with it in the depth test.
        glTranslated(0, 0, 0.02);
        glLineWidth(2);
        glColor3f(0, 0, 0);
        glBegin(GL_LINES);
        glVertex3d(0, 0, 0), glVertex3d(w, 0, 0);
        glVertex3d(w, 0, 0), glVertex3d(w, h, 0);
        glVertex3d(w, h, 0), glVertex3d(0, h, 0);
        glVertex3d(0, h, 0), glVertex3d(0, 0, 0);
        glEnd();
        glPopMatrix();
    };
    glPushMatrix();
    glTranslated(ox, oy, 0);
    glDisable(GL_LIGHTING);
    glColor3f(1, 1, 1);
    glBegin(GL_QUADS);
    glVertex3d(0, 0, 0), glVertex3d(w, 0, 0), glVertex3d(w, h, 0), glVertex3d(0, h, 0);
    glEnd();
    frame();
    const NodePopupText text = NodePopupTextFor(model, node, s);
    if (!text.value.empty()) {
        // Keeps state changes made by the glyph drawing out of the rest of the popup. Matrices are
        // not part of the attribute stack, hence the separate push.
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glPushMatrix();
        glColor3f(0, 0, 0);
        glTranslated(0.1, 0.2, 0.1);
        glScaled(0.5, 0.5, 0.5);
        if (!text.caption.empty()) {
            GlyphLine(s.italicGlyphs, text.caption);
            // Moves past the caption in half-scale units: 2.5 here is 1.25 across the box, and 4.0
            // is 2.
            glTranslated(s.stylePosition ? 2.5 : 4.0, 0, 0);
        }
        GlyphLine(s.annotationGlyphs, text.value);
        glPopMatrix();
        glPopAttrib();
    }
    glPushMatrix();
    glColor3f(0, 0, 0);
    glLineWidth(2);
    glBegin(GL_LINES);
    // In the box's frame the node lies at (-ox, -oy). An offsetX of 20 gives ox = 2, so the leader
    // starts at the left corner and runs to -2; an offsetX of -30 starts it at x = 3, level with
    // the node.
    glVertex3d(std::max(0.0, -ox), 0, 0);
    // In the orthographic case the box was raised by oz, so the leader drops by the same amount to
    // reach the node.
    glVertex3d(-ox, -oy, s.perspective ? 0.0 : -oz);
    glEnd();
    glPopMatrix();
    frame();
    // Line width 1 and lighting on are set outright, not restored, so the caller gets this state
    // whatever it had before.
    glLineWidth(1);
    glEnable(GL_LIGHTING);
    glPopMatrix();
    glPopMatrix();
}

// The label comes from the tick's index, not its position, so the step has no part in it: tick 15
// reads "1.5" in format 1 and "15" otherwise.
std::string AxisTickLabel(int i, int format) {
    char buffer[32];
    if (format == 1)
        std::snprintf(buffer, sizeof buffer, "%.1f", i * 0.1);
    else
        std::snprintf(buffer, sizeof buffer, "%d", i);
    return buffer;
}

void DrawAxisTickLabels(uint32_t colour, const AxisTickLabelSettings& s) {
    SetGlColor(colour);
    auto tick = [&s](int axis, int i, double along, double p[3]) {
        p[0] = p[1] = p[2] = 0;
        p[axis] = i * s.step[axis];
        (void)along;
    };
    glPushMatrix();
    glBegin(GL_LINES);
    for (int axis = 0; axis < 3; ++axis) {
        if (!s.show[axis]) continue;
        for (int i = 1; i <= s.count[axis]; ++i) {
            double p[3];
            tick(axis, i, 0, p);
            glVertex3d(p[0], p[1], p[2]);
            // Ticks on x and y hang down to z = -0.5; those on z run diagonally outwards to (-0.5,
            // -0.5).
            if (axis < 2)
                glVertex3d(p[0], p[1], -0.5);
            else
                glVertex3d(-0.5, -0.5, p[2]);
        }
    }
    glEnd();
    glPopMatrix();
    // Without a glyph base only the tick marks are drawn. The labels need their own loop because
    // matrix calls are not allowed between glBegin and glEnd.
    if (s.annotationGlyphs == 0) return;
    const double scale = 0.01 * s.text3dScale;
    for (int axis = 0; axis < 3; ++axis) {
        if (!s.show[axis]) continue;
        for (int i = 1; i <= s.count[axis]; ++i) {
            double p[3];
            tick(axis, i, 0, p);
            if (axis < 2)
                p[2] = -1.5;
            else
                p[0] = p[1] = -1.5;
            glPushAttrib(GL_ALL_ATTRIB_BITS);
            glPushMatrix();
            glTranslated(p[0], p[1], p[2]);
            glRotated(-s.horizontalAngle, 0, 0, 1);
            glRotated(90, 1, 0, 0);
            glScaled(scale, scale, scale);
            DrawGlyphText(s.annotationGlyphs, AxisTickLabel(i, s.format[axis]));
            glPopMatrix();
            glPopAttrib();
        }
    }
}

}  // namespace orvane
