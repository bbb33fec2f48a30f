// The scene's surroundings on an off-screen context: the skybox seen from inside, the snow, stream and sock
// props read back through feedback, the sun rays, the trees' far-to-near order and the camera path.

#include "view/view_surroundings.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "gl_feedback.h"
#include "gl_test_context.h"
#include "model/orvane_dynamic_model.h"
#include "view/view_primitives.h"

namespace orvane {
namespace {

using SurroundingsGlTest = GlTest;

// A 2 x 2 texture: `low` where the coordinate `alongS ? s : t` is below 0.5, `high` above.
GLuint TwoToneTexture(uint32_t low, uint32_t high, bool alongS) {
    uint8_t texels[16];
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col) {
            const uint32_t c = (alongS ? col : row) ? high : low;
            uint8_t* p = texels + (row * 2 + col) * 4;
            p[0] = c >> 16, p[1] = (c >> 8) & 0xFF, p[2] = c & 0xFF, p[3] = 255;
        }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    return name;
}

TEST_F(SurroundingsGlTest, SkyBoxFacesSeenFromInsideStandTheRightWayUp) {
    // Faces in the picker's order: EnvYNeg, EnvYPos, EnvZPos, EnvZNeg, EnvXNeg, EnvXPos. Side images have the
    // sky at t = 1, except the two X faces, whose sky edge is s = 1.
    SkyBoxFaceTextures faces;
    for (int k = 0; k < 6; ++k)
        faces[k] = TwoToneTexture(0x100000u * (k + 1), 0x000010u * (k + 1) + 0x00FF00u, k >= 4);
    const struct {
        const char* looking;
        double dx, dy, dz;
        int face;
    } cases[] = {{"+y", 0, 1, 0, 3},  {"-y", 0, -1, 0, 2}, {"+x", 1, 0, 0, 4},
                 {"-x", -1, 0, 0, 5}, {"up", 0, 0, 1, 1},  {"down", 0, 0, -1, 0}};
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60, 2, 0.1, 500);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);  // only front faces: each must face the viewer inside the box
    glCullFace(GL_BACK);
    glColor3f(1, 1, 1);
    // An eye off the centre of a 40-wide box reaching from z = -0.15 to 24.85.
    const double eye[3] = {12, 8, 12};
    for (const auto& c : cases) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glLoadIdentity();
        const bool vertical = c.dz != 0;
        gluLookAt(eye[0], eye[1], eye[2], eye[0] + c.dx, eye[1] + c.dy, eye[2] + c.dz, 0, vertical ? 1 : 0,
                  vertical ? 0 : 1);
        glRotated(90, 1, 0, 0);  // the scene's upright turn
        DrawSkyBox(faces, 0, 0, -0.15f, 40, 40, 25);
        const uint32_t above = Probe(100, 95), below = Probe(100, 5);
        const int k = c.face + 1;
        if (vertical) {
            EXPECT_TRUE(above == 0x100000u * k || above == 0x000010u * k + 0x00FF00u) << c.looking;
            EXPECT_TRUE(below == 0x100000u * k || below == 0x000010u * k + 0x00FF00u) << c.looking;
        } else {
            EXPECT_EQ(above, 0x000010u * k + 0x00FF00u) << c.looking << ": sky half above the horizon";
            EXPECT_EQ(below, 0x100000u * k) << c.looking;
        }
    }
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    for (GLuint name : faces) glDeleteTextures(1, &name);
}

// CaptureList of `list` drawn about the middle of the capture's window (which clips below x, y = 0), with
// positions given back in the list's own coordinates.
std::vector<FeedbackPrimitive> CaptureAroundOrigin(GLuint list) {
    const GLuint shifted = glGenLists(1);
    glNewList(shifted, GL_COMPILE);
    glTranslated(100, 50, 0);
    glCallList(list);
    glEndList();
    std::vector<FeedbackPrimitive> primitives = CaptureList(shifted);
    glDeleteLists(shifted, 1);
    for (FeedbackPrimitive& p : primitives)
        for (FeedbackVertex& v : p.vertices) v.x -= 100, v.y -= 50;
    return primitives;
}

// The samples a compiled prop shows, told from their height below the prop's top: z = 5 - 2 * size * g.
std::vector<int> SnowSamplesDrawn(const WindPropSettings& w, std::vector<double>* alphas = nullptr) {
    GLuint list = 0;
    BuildWindPropDisplayList(list, w);
    std::vector<int> samples;
    for (const FeedbackPrimitive& p : CaptureAroundOrigin(list)) {
        if (p.kind != 1) continue;
        samples.push_back(static_cast<int>(std::lround((5 - p.vertices[0].z) / (2 * w.size) * 100)));
        if (alphas) alphas->push_back(p.vertices[0].a);
    }
    glDeleteLists(list, 1);
    return samples;
}

TEST_F(SurroundingsGlTest, SnowShowsEveryQthSampleAndMovesOnePerFrame) {
    WindPropSettings w;
    w.kind = WindPropKind::Snow;
    const struct {
        int position, interval;
        int first, count;
    } cases[] = {{0, 10, 0, 10},    {1, 10, 1, 10}, {13, 10, 3, 10}, {0, 51, 0, 100},
                 {42, 100, 0, 100}, {7, 1, 7, 1},   {250, 0, 50, 1}, {5, 400, 0, 100}};
    for (const auto& c : cases) {
        w.particlePosition = c.position;
        w.snowInterval = c.interval;
        const std::vector<int> shown = SnowSamplesDrawn(w);
        ASSERT_EQ(static_cast<int>(shown.size()), c.count) << c.position << " " << c.interval;
        EXPECT_EQ(shown.front(), c.first) << c.position << " " << c.interval;
        EXPECT_EQ(shown, ShownSnowSamples(c.position, c.interval));
    }
    // Flakes fade in over the first half of the fall and out over the second (alpha 2g, then 2 - 2g).
    std::vector<double> alphas;
    w.particlePosition = 0;
    w.snowInterval = 100;
    const std::vector<int> all = SnowSamplesDrawn(w, &alphas);
    for (size_t k = 0; k < all.size(); ++k) {
        const double g = all[k] / 100.0;
        EXPECT_NEAR(alphas[k], 1 - std::abs(1 - 2 * g), 1e-3) << all[k];
    }
}

TEST_F(SurroundingsGlTest, WindStreamsAndSockAndNone) {
    WindPropSettings w;
    w.size = 5;
    w.particlePosition = 30;
    // Streams: one strip of 100 samples along +x to 2 * size, fading out, passing through the axis at sample
    // 0.
    w.kind = WindPropKind::WindStreams;
    GLuint list = 0;
    BuildWindPropDisplayList(list, w);
    std::vector<FeedbackPrimitive> lines = CaptureAroundOrigin(list);
    ASSERT_EQ(lines.size(), 99u);
    EXPECT_NEAR(lines.front().vertices[0].x, 0, 1e-3);
    EXPECT_NEAR(lines.front().vertices[0].y, 0, 1e-3);
    EXPECT_NEAR(lines.back().vertices[1].x, 2 * 5 * 0.99, 1e-3);
    EXPECT_GT(lines.front().vertices[0].a, lines.back().vertices[1].a);
    // None leaves the list as it was.
    const GLuint before = list;
    w.kind = WindPropKind::None;
    BuildWindPropDisplayList(list, w);
    EXPECT_EQ(list, before);
    EXPECT_EQ(CaptureAroundOrigin(list).size(), 99u);
    // Sock: the pole stands on the origin and reaches the prop's size; the sock hangs at its top.
    ViewDisplayLists lists;
    BuildUnitCylinderDisplayList(lists.UnitCylinderList);
    w.kind = WindPropKind::WindSock;
    w.unitCylinderList = lists.UnitCylinderList;
    BuildWindPropDisplayList(list, w);
    EXPECT_NE(list, before);
    double top = -1e9, bottom = 1e9;
    for (const FeedbackPrimitive& p : CaptureAroundOrigin(list))
        for (const FeedbackVertex& v : p.vertices) {
            top = std::max(top, v.z);
            bottom = std::min(bottom, v.z);
        }
    EXPECT_NEAR(bottom, 0, 1e-3);
    EXPECT_GT(top, 5.0);  // the sock rises a little above the pole's top as it swings
    EXPECT_LT(top, 5.0 + 2.0 + 0.3);
    glDeleteLists(list, 1);
    glDeleteLists(lists.UnitCylinderList, 1);
}

TEST_F(SurroundingsGlTest, SunRaysLeaveEdgeAndCornerNodesTowardTheRayDirection) {
    auto model = std::make_unique<OrvaneDynamicModel>();
    const struct {
        int key;
        double x, y, z;
    } nodes[] = {{40010001, 1, 1, 1}, {90000003, 2, 0, 0}, {99000001, 0, 5, 3}};
    model->NumberOfAllNodes = 3;
    for (int i = 1; i <= 3; ++i) {
        model->NodeKey[i] = nodes[i - 1].key;
        model->NodePositionX[i] = nodes[i - 1].x;
        model->NodePositionY[i] = nodes[i - 1].y;
        model->NodePositionZ[i] = nodes[i - 1].z;
    }
    const struct {
        float dir[3];
        double end[3];  // offset of the ray's end from its node
    } cases[] = {{{0, 0, 4}, {0, 0, 2.5}}, {{3, 4, 0}, {1.5, 2, 0}}, {{0, 0, 1e-8f}, {0, 0, 0}}};
    for (const auto& c : cases) {
        const GLuint list = glGenLists(1);
        glNewList(list, GL_COMPILE);
        DrawSunlightDirection(*model, c.dir);
        glEndList();
        const std::vector<FeedbackPrimitive> rays = CaptureAroundOrigin(list);
        ASSERT_EQ(rays.size(), 2u);  // the textile node (key below 90000000) has none
        for (size_t r = 0; r < rays.size(); ++r) {
            const FeedbackVertex& a = rays[r].vertices[0];
            const FeedbackVertex& b = rays[r].vertices[1];
            EXPECT_NEAR(a.x, nodes[r + 1].x, 1e-3);
            EXPECT_NEAR(b.x - a.x, c.end[0], 1e-3);
            EXPECT_NEAR(b.y - a.y, c.end[1], 1e-3);
            EXPECT_NEAR(b.z - a.z, c.end[2], 1e-3);
            EXPECT_NEAR(a.a, 0.5, 1e-3);
            EXPECT_NEAR(b.a, 0.0, 1e-3);
        }
        glDeleteLists(list, 1);
    }
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 1.0f);
}

TEST(TreeOrder, FarthestTreeInTheGroundPlaneFirst) {
    // Trees at ground-plane distances 5, 13, 1 and 10 from the eye (its height does not count).
    const double x[4] = {3, 12, -1, 0}, y[4] = {4, 5, 0, 10}, eye[3] = {0, 0, 50};
    DepthSortEntry table[6];
    table[4].index = 77;  // beyond the trees sorted: left alone
    SortTreesFarToNear(table, 4, 6, x, y, eye);
    const int order[4] = {1, 3, 0, 2};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(table[k].index, order[k]) << k;
    EXPECT_EQ(table[4].index, 77);
    SortTreesFarToNear(table, 99, 3, x, y, eye);  // a count beyond the table is cut to it
    EXPECT_EQ(table[0].index, 1);
}

TEST_F(SurroundingsGlTest, TreesDrawOnePerValidEntryInTableOrder) {
    const GLuint billboard = glGenLists(1);
    glNewList(billboard, GL_COMPILE);
    glBegin(GL_POINTS);
    glVertex3d(0, 0, 1);
    glEnd();
    glEndList();
    const double x[3] = {10, 20, 30}, y[3] = {1, 2, 3}, scale[3] = {1, 2, 3};
    const DepthSortEntry table[3] = {{2, 0}, {-4, 0}, {0, 0}};  // a stale entry between two trees
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    TreeDrawSettings s;
    s.billboardList = billboard;
    s.barScale = 0.5;
    DrawTrees(table, 3, x, y, scale, s);
    glEndList();
    const std::vector<FeedbackPrimitive> drawn = CaptureAroundOrigin(list);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_NEAR(drawn[0].vertices[0].x, 30, 1e-3);
    EXPECT_NEAR(drawn[0].vertices[0].z, 1.5, 1e-3);  // scaled by 0.5 * 3
    EXPECT_NEAR(drawn[1].vertices[0].x, 10, 1e-3);
    glDeleteLists(list, 1);
    glDeleteLists(billboard, 1);
}

TEST_F(SurroundingsGlTest, CameraPathRodsJoinSuccessiveFramesAndTheTargetSitsAtTheLookAtPoint) {
    ViewDisplayLists lists;
    BuildUnitCylinderDisplayList(lists.UnitCylinderList);
    BuildDiskDisplayList(lists.DiskList);
    // Frames in tenths of a unit: (10, 0, 0), (20, 0, 0), (20, 30, 0).
    const double x[3] = {100, 200, 200}, y[3] = {0, 0, 300}, z[3] = {0, 0, 0};
    CameraPathSettings c;
    c.frames = 3;
    c.current = 1;
    c.lookAt[0] = 40, c.lookAt[1] = 50, c.lookAt[2] = 60;
    c.unitCylinderList = lists.UnitCylinderList;
    c.diskList = lists.DiskList;
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    DrawCameraPath(x, y, z, c);
    glEndList();
    double red[2][3] = {{1e9, 1e9, 1e9}, {-1e9, -1e9, -1e9}}, yellowEnd = 0;
    std::set<std::array<long, 3>> targetCentre;
    for (const FeedbackPrimitive& p : CaptureList(list))
        for (const FeedbackVertex& v : p.vertices) {
            const bool isRed = v.r > 0.99 && v.g < 0.01 && v.b < 0.01;
            const bool isYellow = v.r > 0.99 && v.g > 0.99 && v.b < 0.01;
            if (isRed && std::abs(v.y - 50) > 1) {  // the rods (the target's red centre is at y 50)
                for (int k = 0; k < 3; ++k) {
                    const double q[3] = {v.x, v.y, v.z};
                    red[0][k] = std::min(red[0][k], q[k]);
                    red[1][k] = std::max(red[1][k], q[k]);
                }
            }
            if (isYellow) yellowEnd = std::max(yellowEnd, v.z);
            if (isRed && std::abs(v.y - 50) <= 1)
                targetCentre.insert({std::lround(v.x), 50, std::lround(v.z)});
        }
    // Red rods of radius 0.003 * 30 around the path's bounding box (10..20, 0..30, 0).
    EXPECT_NEAR(red[0][0], 10, 0.1);
    EXPECT_NEAR(red[1][0], 20, 0.1);
    EXPECT_NEAR(red[1][1], 30, 0.1);
    EXPECT_NEAR(red[1][2], 0, 0.1);
    // The yellow rod runs from the current frame up to the look-at point's height.
    EXPECT_NEAR(yellowEnd, 60, 0.2);
    // The red centre disc of the target lies round the look-at point (radius 0.3 in x and z).
    ASSERT_FALSE(targetCentre.empty());
    for (const auto& p : targetCentre) {
        EXPECT_LE(std::abs(p[0] - 40), 1);
        EXPECT_LE(std::abs(p[2] - 60), 1);
    }
    glDeleteLists(list, 1);
}

}  // namespace
}  // namespace orvane
