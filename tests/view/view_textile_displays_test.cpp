// The textile result layers: the force range scan and the line styles against the rules written out by hand,
// the force lines, wrinkle images and element graphs read back through GL feedback.

#include "view/view_textile_displays.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "gl_feedback.h"
#include "gl_test_context.h"
#include "model/orvane_dynamic_model.h"
#include "model/textile_elements.h"
#include "view/view_primitives.h"

namespace orvane {
namespace {

// A ramp whose column k is (k, 255 - k, 7), so a colour tells its column.
BmpImage ColumnRamp() {
    BmpImage ramp = BmpImage::Filled(256, 2, 0, 0, 0);
    for (int k = 0; k < 256; ++k)
        ramp.SetPixel(k, 0, static_cast<uint8_t>(k), static_cast<uint8_t>(255 - k), 7);
    return ramp;
}

// Force-density links from node 1 to nodes on the x axis: link k has length 1 and q = forces[k], so its force
// is forces[k]. `cable` keys make cable links (keys beginning with 9), others textile links.
std::unique_ptr<OrvaneDynamicModel> Fan(const std::vector<double>& forces, bool cable = false) {
    auto m = std::make_unique<OrvaneDynamicModel>();
    const int32_t base = cable ? 91000000 : 41000000;
    m->AddOrMoveNode(base, GeomLibPoint(0, 0, 0), 0, 0, 0, false);
    for (size_t k = 0; k < forces.size(); ++k) {
        const double angle = 0.3 * static_cast<double>(k);
        m->AddOrMoveNode(base + 1 + static_cast<int32_t>(k),
                         GeomLibPoint(std::cos(angle), std::sin(angle), 0), 0, 0, 0, false);
    }
    for (size_t k = forces.size(); k-- > 0;)
        m->InsertElasticLink(base, base + 1 + static_cast<int32_t>(k), 0, 0, 1);
    for (size_t k = 0; k < forces.size(); ++k) m->LinkForceDensity[k + 1] = forces[k];
    m->NumberOfElasticLinks = m->NumberOfCompressiveLinks = 0;
    return m;
}

TEST(ForceRange, TextileMinimumIsFlooredAtZeroBeforeEachLink) {
    struct Case {
        std::vector<double> forces;
        double min, max;
    } cases[] = {
        {{2, 3, 1.5}, 1.5, 3},    // all positive: the smallest force
        {{2, -1, 3}, 0, 3},       // a negative force holds only until the next link
        {{2, 3, -1}, -1, 3},      // unless it is the last one
        {{}, 1000000, -1000000},  // no textile links
    };
    for (const Case& c : cases) {
        auto m = Fan(c.forces);
        double lo = 0, hi = 0;
        ScanTextileLinkForces(*m, lo, hi);
        EXPECT_NEAR(lo, c.min, 1e-12);
        EXPECT_NEAR(hi, c.max, 1e-12);
        ScanCableLinkForces(*m, lo, hi);  // no cables among them
        EXPECT_EQ(lo, 1000000);
    }
    auto cables = Fan({2, -1, 3}, true);
    double lo = 0, hi = 0;
    ScanCableLinkForces(*cables, lo, hi);
    EXPECT_NEAR(lo, -1, 1e-12);  // no floor for cables
    EXPECT_NEAR(hi, 3, 1e-12);
}

TEST(ForceLineStyle, WidthAndColourAtTheRangeEdges) {
    const BmpImage ramp = ColumnRamp();
    // Plot range 10..20: force 10 + 10 t.
    struct Case {
        double t;
        float textileWidth, cableWidth;
        int column;  // -1 black, 256 white
    } cases[] = {
        {0, 3, 3, 0},       {1, 8, 8, 255},           {0.5, 5.5, 5.5, 127},
        {1.002, 8, 2, 255}, {256.5 / 255, 8, 2, 256}, {-0.002, 3, 2, 0},
        {-0.01, 3, 2, -1},
    };
    for (const Case& c : cases) {
        for (bool cables : {false, true}) {
            ForcePlotRange range;
            range.low = 10;
            range.high = 20;
            range.cables = cables;
            const ForceLineStyle s = LinkForceLineStyle(10 + 10 * c.t, range, ramp);
            SCOPED_TRACE(testing::Message() << "t " << c.t << (cables ? " cable" : " textile"));
            EXPECT_FLOAT_EQ(s.width, cables ? c.cableWidth : c.textileWidth);
            const std::array<float, 3> want =
                c.column < 0 ? std::array<float, 3>{0, 0, 0}
                : c.column > 255
                    ? std::array<float, 3>{1, 1, 1}
                    : std::array<float, 3>{c.column / 255.0f, (255 - c.column) / 255.0f, 7 / 255.0f};
            EXPECT_EQ(s.rgb, want);
        }
    }
}

TEST(ForceLineStyle, CriticalModeMarksForcesOutsideTheCriticalRange) {
    ForcePlotRange range;
    range.low = 0;
    range.high = 1;
    range.critical = true;
    range.criticalLow = 0.1;
    range.criticalHigh = 10;
    const BmpImage ramp = ColumnRamp();
    const ForceLineStyle above = LinkForceLineStyle(10.5, range, ramp),
                         below = LinkForceLineStyle(0.05, range, ramp),
                         within = LinkForceLineStyle(10, range, ramp);
    EXPECT_EQ(above.width, 8);
    EXPECT_EQ(above.rgb, (std::array<float, 3>{1, 0, 0}));
    EXPECT_EQ(below.width, 8);
    EXPECT_EQ(below.rgb, (std::array<float, 3>{0, 0, 1}));
    EXPECT_EQ(within.width, 2);
    EXPECT_EQ(within.rgb, (std::array<float, 3>{1, 1, 0}));
}

TEST(ElementLinkRadii, ThinnerDirectionFollowsTheForceRatio) {
    const double r1 = 0.03, b = 0.12;
    struct Case {
        double Fw, Ff;
        bool relative;
        double rw, rf;
    } cases[] = {
        {5, 2, false, r1, r1},      {0.0005, 0.0002, true, 0.01, 0.01},
        {0.0005, 2, true, 0.01, b}, {2, 0.0005, true, b, 0.01},
        {4, 2, true, b, b / 2},     {1, 4, true, b / 4, b},
        {3, 3, true, b, b},
    };
    for (const Case& c : cases) {
        double rw = 0, rf = 0;
        ElementLinkRadii(c.Fw, c.Ff, r1, c.relative, rw, rf);
        EXPECT_DOUBLE_EQ(rw, c.rw) << c.Fw << " " << c.Ff;
        EXPECT_DOUBLE_EQ(rf, c.rf) << c.Fw << " " << c.Ff;
    }
    EXPECT_EQ(WrinkleForceRatio(3, 0, 10), 10);  // a slack weft counts as warp-dominated
    EXPECT_EQ(WrinkleForceRatio(3, 0, 1000), 1000);
    EXPECT_EQ(WrinkleForceRatio(3, 2, 10), 1.5);
}

using TextileDisplayGl = GlTest;

// Compiles what `draw` issues (moved to the middle of the viewport, scaled by 10) and reads it back.
template <typename Draw>
std::vector<FeedbackPrimitive> Capture(Draw draw) {
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glPushMatrix();
    glTranslated(100, 50, 0);
    glScaled(10, 10, 10);
    draw();
    glPopMatrix();
    glEndList();
    std::vector<FeedbackPrimitive> primitives = CaptureList(list);
    glDeleteLists(list, 1);
    return primitives;
}

TEST_F(TextileDisplayGl, ForceLinesAreMirroredInXInYAndInBoth) {
    auto m = std::make_unique<OrvaneDynamicModel>();
    m->AddOrMoveNode(41000001, GeomLibPoint(1, 2, 0), 0, 0, 0, false);
    m->AddOrMoveNode(41000002, GeomLibPoint(3, 2, 0), 0, 0, 0, false);
    m->InsertElasticLink(41000001, 41000002, 1.0, 0, 1);
    ForcePlotRange range;
    range.low = 0;
    range.high = 4;
    const BmpImage ramp = ColumnRamp();
    auto lines = Capture([&] { DrawLinkForceLines(*m, range, ramp, true); });
    ASSERT_EQ(lines.size(), 4u);
    const double want[4][2] = {{1, 2}, {-1, 2}, {1, -2}, {-1, -2}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(lines[k].vertices[0].x, 100 + 10 * want[k][0], 1e-3);
        EXPECT_NEAR(lines[k].vertices[0].y, 50 + 10 * want[k][1], 1e-3);
    }
    EXPECT_EQ(Capture([&] { DrawLinkForceLines(*m, range, ramp, false); }).size(), 1u);
    range.high = range.low;  // a zero range draws nothing
    EXPECT_TRUE(Capture([&] { DrawLinkForceLines(*m, range, ramp, true); }).empty());
    range.high = 4;
    range.cables = true;  // the link is no cable
    EXPECT_TRUE(Capture([&] { DrawLinkForceLines(*m, range, ramp, false); }).empty());
}

// One element rooted at (0, 0) with neighbours one unit away: warp along x, weft along y; both links
// force-density links carrying q times their length 1.
struct Cross {
    Cross(double qWarp, double qWeft) {
        const int32_t root = 42000002;
        const int32_t keys[] = {root, root - 1, root + 1, root - 10000, root + 10000};
        const double xy[][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (int k = 0; k < 5; ++k)
            m->AddOrMoveNode(keys[k], GeomLibPoint(xy[k][0], xy[k][1], 0), 0, 0, 0, false);
        m->InsertElasticLink(root, root - 1, qWarp, 0, 1);
        m->InsertElasticLink(root, root - 10000, qWeft, 0, 1);
        m->NumberOfElasticLinks = 0;
        CreateTextileElements(*m, list);
    }
    std::unique_ptr<OrvaneDynamicModel> m = std::make_unique<OrvaneDynamicModel>();
    TextileElementList list;
};

TEST_F(TextileDisplayGl, WrinkleImageTurnsWithTheDominantDirection) {
    // Vertices in order: root, weft opposite (0, 1), warp opposite (1, 0); root, warp neighbour (-1, 0), weft
    // neighbour (0, -1). Expected (s, t) for a warp-dominated element; a weft-dominated one swaps them.
    const double st[6][2] = {{0, 0}, {0, 0.5}, {0.5, 0}, {1, 1}, {0.5, 1}, {1, 0.5}};
    for (bool warpDominant : {true, false}) {
        Cross c(warpDominant ? 2.0 : 1.0, warpDominant ? 0.0 : 3.0);  // a slack weft counts as warp-dominated
        auto triangles = Capture([&] { DrawWrinkling(*c.m, c.list, 0, false); });
        ASSERT_EQ(triangles.size(), 2u);
        for (int k = 0; k < 6; ++k) {
            const FeedbackVertex& v = triangles[k / 3].vertices[k % 3];
            EXPECT_NEAR(v.s, warpDominant ? st[k][0] : st[k][1], 1e-6) << k;
            EXPECT_NEAR(v.t, warpDominant ? st[k][1] : st[k][0], 1e-6) << k;
        }
        EXPECT_NEAR(triangles[0].vertices[1].y, 50 + 10, 1e-3);  // the weft opposite node at (0, 1)
    }
    // "Only critical": taut elements draw nothing, a slack one is drawn.
    Cross taut(1, 1), slack(1, 0.005);
    EXPECT_TRUE(Capture([&] { DrawWrinkling(*taut.m, taut.list, 0, true); }).empty());
    EXPECT_EQ(Capture([&] { DrawWrinkling(*slack.m, slack.list, 0, true); }).size(), 2u);
}

TEST_F(TextileDisplayGl, ElementGraphKeepsTheMatrixStackAndSkipsStaleElements) {
    ViewDisplayLists lists;
    lists.MarkerSphereList = glGenLists(1);
    glNewList(lists.MarkerSphereList, GL_COMPILE);
    glBegin(GL_POINTS);
    glVertex3d(0, 0, 0);
    glEnd();
    glEndList();
    Cross c(2, 1);
    ElementGraphSettings s;
    s.markerSphereList = lists.MarkerSphereList;
    s.showTexture = true;
    GLint depthBefore = 0, depthAfter = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
    auto primitives = Capture([&] { DrawTextileElementGraph(*c.m, c.list, 0, s); });
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    EXPECT_EQ(depthAfter, depthBefore);
    // Five node markers (points), the wrinkle fan's four triangles among the primitives.
    int points = 0, triangles = 0;
    for (const FeedbackPrimitive& p : primitives) {
        points += p.kind == 1;
        triangles += p.kind == 3;
    }
    EXPECT_GE(points, 5);
    EXPECT_GE(triangles, 4);
    // An element of a model that has since shrunk, or a position past the list, draws nothing.
    auto small = std::make_unique<OrvaneDynamicModel>();
    small->AddOrMoveNode(1, GeomLibPoint(0, 0, 0), 0, 0, 0, false);
    EXPECT_TRUE(Capture([&] { DrawTextileElementGraph(*small, c.list, 0, s); }).empty());
    EXPECT_TRUE(Capture([&] { DrawTextileElementGraph(*c.m, c.list, 1, s); }).empty());
    EXPECT_TRUE(Capture([&] { DrawWrinkling(*small, c.list, 0, false); }).empty());
    glDeleteLists(lists.MarkerSphereList, 1);
}

}  // namespace
}  // namespace orvane
