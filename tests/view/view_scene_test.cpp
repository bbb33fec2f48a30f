// The scene pass's building blocks on an off-screen context: colours and blending, the depth order of
// translucent triangles, the sort axis, the ramp, the angle range, cylinder orientation, popup texts and glyphs.

#include <GL/gl.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "gl_test_context.h"
#include "model/orvane_dynamic_model.h"
#include "view/view_glyphs.h"
#include "view/view_markers.h"
#include "view/view_primitives.h"
#include "view/view_scene.h"

namespace orvane {
namespace {

TEST(GradientRamp, BandEndsAndTruncation) {
    struct Case {
        int column;
        int r, g, b;
    } cases[] = {{0, 0, 0, 255},    {64, 0, 255, 0},    {128, 255, 255, 0}, {192, 255, 159, 0},
                 {255, 255, 3, 0},  {32, 0, 127, 128},  {-5, 0, 0, 255},    {999, 255, 3, 0}};
    for (const Case& c : cases) {
        const auto rgb = GradientRampColor(c.column);
        EXPECT_EQ(rgb[0], c.r) << c.column;
        EXPECT_EQ(rgb[1], c.g) << c.column;
        EXPECT_EQ(rgb[2], c.b) << c.column;
    }
}

TEST(ViewAngle, WrapsFullyIntoOneTurn) {
    // Whole turns in either direction must come off, so 725 gives 5 and -720 gives 0. A float
    // cannot hold 1e-7 beside 360, so that input is stored as exactly -360 and has to give 0, not
    // 360.
    const std::pair<float, float> cases[] = {{-30, 330}, {725, 5}, {360, 0}, {359.9f, 359.9f},
                                             {-720, 0},  {1e-7f - 360.0f, 0}, {90, 90}};
    for (const auto& [in, out] : cases) {
        const float a = WrapViewAngle(in);
        EXPECT_NEAR(a, out, 1e-3) << in;
        // The tolerance above would accept -0.0005 for 0, so the half-open range [0, 360) is
        // checked separately.
        EXPECT_GE(a, 0.0f);
        EXPECT_LT(a, 360.0f);
    }
}

TEST(SortAxis, ViewAnglesAndSignedDepths) {
    EXPECT_EQ(SortAxisForView(0, 200), SortAxis::PlusZ);  // plan view: ascending z, the lowest first
    // The headings fall into quarter turns that include their lower bound: 44.9 still gives
    // MinusY, while 45 already gives MinusX. The MinusY quarter spans the wrap, from 315 through 0
    // up to 45.
    const std::pair<float, SortAxis> cases[] = {{0, SortAxis::MinusY},   {44.9f, SortAxis::MinusY},
                                                {45, SortAxis::MinusX},  {135, SortAxis::PlusY},
                                                {225, SortAxis::PlusX},  {315, SortAxis::MinusY}};
    for (const auto& [h, axis] : cases) EXPECT_EQ(SortAxisForView(-60, h), axis) << h;
    // The depth is the coordinate along the axis, negated for the Minus axes, so one ascending
    // sort serves both directions.
    EXPECT_EQ(SortAxisDepth(SortAxis::MinusZ, 1, 2, 3), -3);
    EXPECT_EQ(SortAxisDepth(SortAxis::PlusZ, 1, 2, 3), 3);
    EXPECT_EQ(SortAxisDepth(SortAxis::MinusX, 1, 2, 3), -1);
    EXPECT_EQ(SortAxisDepth(SortAxis::PlusY, 1, 2, 3), 2);
}

// Two triangles: 1 high (z = 2), 2 low (z = 0), both over the unit square.
std::unique_ptr<OrvaneDynamicModel> TwoStackedTriangles() {
    auto m = std::make_unique<OrvaneDynamicModel>();
    m->NumberOfAllNodes = 6;
    const double p[6][3] = {{-1, -1, 2}, {1, -1, 2}, {0, 1, 2}, {-1, -1, 0}, {1, -1, 0}, {0, 1, 0}};
    // Node and triangle tables are filled from slot 1, so point i goes to node i + 1. Nodes 1 to 3
    // form the high triangle and nodes 4 to 6 the low one.
    for (int i = 0; i < 6; ++i) {
        m->NodePositionX[i + 1] = p[i][0];
        m->NodePositionY[i + 1] = p[i][1];
        m->NodePositionZ[i + 1] = p[i][2];
    }
    m->NumberOfTriangles = 2;
    m->TriangleNodeA[1] = 1, m->TriangleNodeB[1] = 2, m->TriangleNodeC[1] = 3;
    m->TriangleNodeA[2] = 4, m->TriangleNodeB[2] = 5, m->TriangleNodeC[2] = 6;
    return m;
}

TEST(DepthSort, FarthestFirstAndTheModelKeepsItsOrder) {
    auto m = TwoStackedTriangles();
    std::vector<int> order;
    const float above[3] = {0, 0, 10}, below[3] = {0, 0, -10};
    // With true the distance from the eye decides and the axis does not: both triangles have the
    // same x and y, so PlusX could not tell them apart. From z = 10 the high triangle is 8 below
    // the eye and the low one 10, so 2 comes first; from z = -10 the heights differ by 12 and 10,
    // and 1 comes first.
    ASSERT_TRUE(DepthSortTriangleOrder(*m, true, above, SortAxis::PlusX, order));
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    ASSERT_TRUE(DepthSortTriangleOrder(*m, true, below, SortAxis::PlusX, order));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // With false the signed axis depth decides, in ascending order. PlusZ gives 2 and 0, so
    // triangle 2 leads; MinusZ gives -2 and 0, so triangle 1 leads, though the eye has not moved.
    ASSERT_TRUE(DepthSortTriangleOrder(*m, false, above, SortAxis::PlusZ, order));
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    ASSERT_TRUE(DepthSortTriangleOrder(*m, false, above, SortAxis::MinusZ, order));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // The sorted order is returned in the index vector; the model's own triangle table must not be
    // rearranged.
    EXPECT_EQ(m->TriangleNodeA[1], 1);
    // A triangle naming a node past the model is left out; a full table is still sorted.
    m->TriangleNodeC[2] = 7;
    // Node 7 exceeds the model's six nodes. The call still succeeds, and the order simply comes
    // out shorter than NumberOfTriangles, so callers must take the count from the vector.
    ASSERT_TRUE(DepthSortTriangleOrder(*m, false, above, SortAxis::PlusZ, order));
    EXPECT_EQ(order, (std::vector<int>{1}));
    m->NumberOfTriangles = OrvaneDynamicModel::MaxTriangles;
    EXPECT_TRUE(DepthSortTriangleOrder(*m, false, above, SortAxis::PlusZ, order));
    // The limit is inclusive: MaxTriangles itself is accepted, and one more makes the call return
    // false.
    m->NumberOfTriangles = OrvaneDynamicModel::MaxTriangles + 1;
    EXPECT_FALSE(DepthSortTriangleOrder(*m, false, above, SortAxis::PlusZ, order));
}

TEST(DepthSort, EntriesComeOutInTheOrderOfTheLibrarySortTiesIncluded) {
    // Capacity-size tables whose depths repeat (ties keep their order: glibc's qsort is a stable merge sort),
    // and tables with depths that are no numbers.
    for (int distinct : {7, 1000, 1 << 30}) {
        for (bool withNan : {false, true}) {
            std::vector<DepthSortEntry> entries(OrvaneDynamicModel::MaxTriangles);
            // The seed restarts for each table, so the passes with and without NaN share the same
            // depths apart from the replaced entries, and a failure can be reproduced.
            unsigned seed = 12345u + static_cast<unsigned>(distinct);
            for (size_t i = 0; i < entries.size(); ++i) {
                // Unsigned arithmetic wraps modulo 2^32 by definition, so this generator gives the
                // same sequence on each run.
                seed = seed * 1103515245u + 12345u;
                entries[i].index = static_cast<int32_t>(i);
                // With 7 distinct values the depths are 0, -0.5, ... -3, so nearly all entries
                // tie. With 1 << 30 the modulo changes nothing, because the shifted seed has 24
                // bits, and ties become rare.
                entries[i].depth = -0.5 * static_cast<double>((seed >> 8) % static_cast<unsigned>(distinct));
                // Entries 5, 102, 199 and so on become NaN. NaN has no place in the numeric order,
                // so the result can depend on which pairs are compared, and the two sorts must
                // still agree.
                if (withNan && i % 97 == 5) entries[i].depth = std::nan("");
            }
            std::vector<DepthSortEntry> expected = entries;
            std::qsort(expected.data(), expected.size(), sizeof(DepthSortEntry), CompareDepthSortEntries);
            SortDepthSortEntries(entries.data(), static_cast<int>(entries.size()));
            // The index records each entry's starting position, so comparing it exposes swapped
            // ties that equal depths would hide. ASSERT stops at the first mismatch instead of
            // reporting thousands.
            for (size_t i = 0; i < entries.size(); ++i)
                ASSERT_EQ(entries[i].index, expected[i].index) << distinct << " distinct, entry " << i;
        }
    }
}

TEST(CylinderAngles, AzimuthAndElevationOfDirections) {
    struct Case {
        double d[3], az, el;
    } cases[] = {{{1, 0, 0}, 0, 0}, {{0, 1, 0}, 90, 0}, {{-1, 0, 0}, 180, 0}, {{0, 0, 1}, 90, 90},
                 {{0, 0, -1}, 90, -90}, {{1, 0, 1}, 0, 45}};
    // Angles are in degrees, and the direction need not have unit length: (1, 0, 1) gives an
    // elevation of 45. A vertical direction has no azimuth of its own; 90 is the value fixed for
    // it.
    for (const Case& c : cases) {
        double az = 0, el = 0;
        CylinderAngles(c.d[0], c.d[1], c.d[2], az, el);
        // Azimuths are compared as positions on the circle, so -180 and 180 count as equal.
        EXPECT_NEAR(std::fmod(az + 360.0, 360.0), std::fmod(c.az + 360.0, 360.0), 1e-9);
        EXPECT_NEAR(el, c.el, 1e-9);
    }
}

TEST(NodePopup, LabelTexts) {
    // Keys just above 99000000 are corners and show their offset, so 99000007 becomes "Corner 7".
    // An offset of 100 is already outside that range, and 99000100 is shown as a plain node key.
    EXPECT_EQ(NodePopupLabel(99000007), "Corner 7");
    EXPECT_EQ(NodePopupLabel(12), "Corner 12");
    EXPECT_EQ(NodePopupLabel(90120001), "Node: 90120001");
    EXPECT_EQ(NodePopupLabel(99000100), "Node: 99000100");
    auto m = TwoStackedTriangles();
    m->NodeKey[3] = 99000003;
    m->NodalResidualX[3] = 1.25;
    NodePopupSettings s;
    EXPECT_EQ(NodePopupTextFor(*m, 3, s).value, "0.00, 1.00, 2.00");
    // One style is switched off as the next is switched on, so each expectation covers a single
    // style.
    s.stylePosition = false, s.styleReaction = true;
    EXPECT_EQ(NodePopupTextFor(*m, 3, s).caption, "Rx,Ry,Rz");
    // 1.25 is exact in binary and lies halfway between 1.2 and 1.3; formatting to one decimal
    // rounds the tie to the even digit, giving 1.2.
    EXPECT_EQ(NodePopupTextFor(*m, 3, s).value, "1.2, 0.0, 0.0");
    s.styleReaction = false, s.styleLabel = true;
    EXPECT_EQ(NodePopupTextFor(*m, 3, s).value, "Corner 3");
    // Node 9 is past the model's six nodes and must give an empty text.
    EXPECT_TRUE(NodePopupTextFor(*m, 9, s).value.empty());
}

TEST(AxisTicks, LabelFormats) {
    // The first argument counts steps of the last decimal place: 10 with one decimal is 1.0, and 7
    // with none is 7.
    EXPECT_EQ(AxisTickLabel(10, 1), "1.0");
    EXPECT_EQ(AxisTickLabel(3, 1), "0.3");
    EXPECT_EQ(AxisTickLabel(7, 0), "7");
}

class SceneGlTest : public GlTest {};

TEST_F(SceneGlTest, SurfaceAlphaHalfBlendsOverTheBackground) {
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The packed colour holds red in its low byte, whereas Probe returns red from bit 16 upwards.
    SetGlColorAlpha(0x0000FFu, 0.5f);  // red
    glRectf(-1, -1, 1, 1);
    glDisable(GL_BLEND);
    const uint32_t p = Probe(100, 50);
    // Half of 255 is 127.5, which may round either way, hence the tolerance of 1.
    EXPECT_NEAR(static_cast<int>(p >> 16), 128, 1);
    EXPECT_EQ((p >> 8) & 255, 0u);
    EXPECT_NEAR(static_cast<int>(p & 255), 128, 1);
    // The shadow: black at 0.3 over grey 200 leaves 140.
    glClearColor(200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Only the enable was switched off above; the blend function set earlier still applies.
    glEnable(GL_BLEND);
    glColor4f(0, 0, 0, 0.3f);
    glRectf(-1, -1, 1, 1);
    glDisable(GL_BLEND);
    EXPECT_NEAR(static_cast<int>(Probe(10, 10) >> 16), 140, 1);
}

TEST_F(SceneGlTest, SortedTranslucentTrianglesBlendFarToNear) {
    auto m = TwoStackedTriangles();
    std::vector<int> order;
    const float eye[3] = {0, 0, 10};
    ASSERT_TRUE(DepthSortTriangleOrder(*m, true, eye, SortAxis::PlusX, order));
    // Far (low) triangle red, near (high) triangle green, each alpha 0.5, over black, seen from above.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glMatrixMode(GL_PROJECTION);
    // glOrtho multiplies onto the current projection, so this relies on the matrix being the
    // identity beforehand.
    glOrtho(-2, 2, -2, 2, -20, 20);
    glMatrixMode(GL_MODELVIEW);
    glBegin(GL_TRIANGLES);
    for (int t : order) {
        if (t == 1)
            glColor4f(0, 1, 0, 0.5f);
        else
            glColor4f(1, 0, 0, 0.5f);
        for (int node : {m->TriangleNodeA[t], m->TriangleNodeB[t], m->TriangleNodeC[t]})
            glVertex3d(m->NodePositionX[node], m->NodePositionY[node], m->NodePositionZ[node]);
    }
    glEnd();
    glDisable(GL_BLEND);
    // red 0.5 over black, then green 0.5 over that: (64, 128, 0).
    const uint32_t p = Probe(100, 45);
    // Drawn in the opposite order, the pixel would be about (128, 64, 0), so these levels show
    // which triangle was blended last.
    EXPECT_NEAR(static_cast<int>(p >> 16), 64, 2);
    EXPECT_NEAR(static_cast<int>((p >> 8) & 255), 128, 2);
}

TEST_F(SceneGlTest, CylinderBetweenPointsRunsFromAToB) {
    ViewDisplayLists lists;
    BuildUnitCylinderDisplayList(lists.UnitCylinderList);
    // The cylinder's far end cap centre (0, 0, 1) must land on b: check through the modelview the call leaves.
    const double a[3] = {1, 2, 3};
    const double b[4][3] = {{4, 2, 3}, {1, 2, 7}, {-1, 0, 4}, {1, 2, 3.0005}};
    for (const auto& end : b) {
        glLoadIdentity();
        glTranslated(a[0], a[1], a[2]);
        const double d[3] = {end[0] - a[0], end[1] - a[1], end[2] - a[2]};
        // The calls apply to a point in reverse: the unit cylinder is stretched along z, turned
        // onto d, then moved to a.
        TurnZOnto(d[0], d[1], d[2]);
        const double L = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        glScaled(1, 1, L);
        GLdouble mv[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, mv);
        // OpenGL matrices are stored by column, so elements 8 to 10 are the image of the z axis
        // and 12 to 14 the translation; their sum is where (0, 0, 1) lands. For the first end that
        // is (3, 0, 0) + (1, 2, 3) = (4, 2, 3).
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(mv[8 + k] + mv[12 + k], end[k], 1e-5);
    }
    glLoadIdentity();
    // A zero-length cylinder draws nothing.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 1, 1);
    const double p[3] = {0, 0, 0}, q[3] = {0, 0, 0.0005};
    DrawCylinderBetweenPoints(lists.UnitCylinderList, p, q, 5.0);
    EXPECT_EQ(Probe(100, 50), 0u);
    const double r[3] = {0, 0.5, 0};
    // The same pixel must change for a cylinder 0.5 long, which shows that the black result before
    // came from the length of 0.0005 and not from a view that shows nothing.
    DrawCylinderBetweenPoints(lists.UnitCylinderList, p, r, 0.5);
    EXPECT_NE(Probe(100, 50), 0u);
}

TEST_F(SceneGlTest, GlyphAdvancesMatchFreeTypeMetrics) {
    const std::string file = FindGlyphFontFile("Verdana", false, true);
    ASSERT_FALSE(file.empty());
    const GLuint base = glGenLists(256);
    std::string error;
    ASSERT_TRUE(BuildGlyphLists(base, GlyphSetRequest{file, 0.07, GlyphEncoding::Windows1252}, error)) << error;
    FT_Library library;
    FT_Face face;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    ASSERT_EQ(FT_New_Face(library, file.c_str(), 0, &face), 0);
    for (int c : {int{'W'}, int{'i'}, int{' '}, int{'7'}, 0x80}) {
        const uint32_t cp = c == 0x80 ? 0x20AC : static_cast<uint32_t>(c);  // the euro sign in Windows-1252
        // FT_LOAD_NO_SCALE leaves the advance in font units, so dividing by units_per_EM gives a
        // fraction of the em that no pixel size or hinting has altered.
        ASSERT_EQ(FT_Load_Char(face, cp, FT_LOAD_NO_SCALE), 0);
        const double expected = static_cast<double>(face->glyph->advance.x) / face->units_per_EM;
        // Starting from the identity, the translation left in the matrix is the glyph's advance
        // alone. Each glyph list moves the modelview on, which is how successive characters line
        // up.
        glLoadIdentity();
        glCallList(base + static_cast<GLuint>(c));
        GLdouble mv[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, mv);
        EXPECT_NEAR(mv[12], expected, 1e-6) << c;
        // Without this, an advance of zero on both sides would pass, notably for the space.
        EXPECT_GT(expected, 0.0);
    }
    // The face goes before its library, because FT_Done_FreeType also destroys the faces still
    // open in it.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    glLoadIdentity();
    EXPECT_EQ(GlyphCodePoint('s', GlyphEncoding::Symbol), 0x3C3u);
    EXPECT_EQ(GlyphCodePoint('s', GlyphEncoding::Windows1252), static_cast<uint32_t>('s'));
    EXPECT_FALSE(BuildGlyphLists(base, GlyphSetRequest{"/nonexistent.ttf", 0.07, GlyphEncoding::Symbol}, error));
    glDeleteLists(base, 256);
}

// The annotation string, lit and turned so that faces, sides and depth all show, with the set at `base`;
// `draw` issues the text (by default straight through DrawGlyphString).
std::vector<uint8_t> RenderGlyphText(EglContext& context, GLuint base, const std::function<void()>& draw = {}) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-0.5, 9.5, -2.0, 3.0, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    const GLfloat light[4] = {-1, 1, 2, 0};
    // A light position is transformed by the modelview current at this call. Setting it before the
    // rotations keeps the light fixed to the view while the text turns; w = 0 makes it
    // directional.
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    glColor3f(0.9f, 0.6f, 0.2f);
    glRotated(35, 1, 0, 0);
    glRotated(-20, 0, 1, 0);
    glScaled(0.6, 0.6, 6.0);  // deep extrusion, so the sides take many pixels
    // An empty std::function tests false, so the default argument selects the direct draw from
    // `base`.
    if (draw) {
        draw();
    } else {
        DrawGlyphString(base, "Zandrel Design 1.25 kN/m");
    }
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_DEPTH_TEST);
    // The glyph lists and the turns above leave the modelview changed, so it is reset for the next
    // caller.
    glLoadIdentity();
    return context.ReadPixels();
}

int DifferingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int n = 0;
    // Pixels are four bytes, of which the first three are compared and alpha is ignored. Each
    // pixel adds at most 1, however many channels differ.
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
        n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    // A difference in buffer length is added in bytes, so images of unequal size never count as
    // equal.
    return n + static_cast<int>(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

TEST_F(SceneGlTest, GlyphsBuiltOnFirstDrawLookAsGlyphsBuiltAtOnce) {
    const std::string file = FindGlyphFontFile("Verdana", false, true);
    ASSERT_FALSE(file.empty());
    const GLuint eager = glGenLists(256), lazy = glGenLists(256), nested = glGenLists(256);
    std::string error;
    const GlyphSetRequest small{file, 0.07, GlyphEncoding::Windows1252, 1.0};
    GlyphSetRequest large = small;
    large.height = 1.5;
    ASSERT_TRUE(BuildGlyphLists(eager, small, error)) << error;
    // The images are kept as pixel copies because the eager set is rebuilt at another height
    // further down.
    const std::vector<uint8_t> reference = RenderGlyphText(*context_, eager);
    // This guards the comparisons that expect zero differences, which two blank images would also
    // satisfy.
    EXPECT_GT(DifferingPixels(reference, RenderGlyphText(*context_, 0)), 1000);  // the text shows

    // Declaring the set compiles nothing; the first draw compiles just the bytes it needs.
    ASSERT_TRUE(BuildGlyphListsOnFirstUse(lazy, small, error)) << error;
    EXPECT_EQ(CompiledGlyphCount(lazy), 0);
    EXPECT_EQ(DifferingPixels(RenderGlyphText(*context_, lazy), reference), 0);
    // The string has 24 characters; the second e, the second n and two of the three spaces are
    // repeats, leaving 20.
    EXPECT_EQ(CompiledGlyphCount(lazy), 20);  // the distinct bytes of the string
    EXPECT_EQ(DifferingPixels(RenderGlyphText(*context_, lazy), reference), 0);

    // A new size ("Text size") discards the compiled glyphs; the next draw shows the new size only.
    ASSERT_TRUE(BuildGlyphListsOnFirstUse(lazy, large, error)) << error;
    EXPECT_EQ(CompiledGlyphCount(lazy), 0);
    ASSERT_TRUE(BuildGlyphLists(eager, large, error)) << error;
    const std::vector<uint8_t> largeReference = RenderGlyphText(*context_, eager);
    EXPECT_GT(DifferingPixels(largeReference, reference), 500);
    EXPECT_EQ(DifferingPixels(RenderGlyphText(*context_, lazy), largeReference), 0);

    // Text drawn while another list is compiled: the missing glyphs go into that list as geometry.
    ASSERT_TRUE(BuildGlyphListsOnFirstUse(nested, small, error)) << error;
    DrawGlyphString(nested, "Z");  // one glyph compiled before, called from the outer list
    const GLuint outer = glGenLists(1);
    glNewList(outer, GL_COMPILE);
    // OpenGL does not allow glNewList while another list is being compiled, so missing glyphs
    // cannot get lists of their own here.
    DrawGlyphString(nested, "Zandrel Design 1.25 kN/m");
    glEndList();
    // The count stays at 1, for the Z drawn beforehand: glyphs written into the outer list do not
    // count as compiled in the set.
    EXPECT_EQ(CompiledGlyphCount(nested), 1);
    // The callback replaces the default draw, so the base of 0 is not used.
    EXPECT_EQ(DifferingPixels(RenderGlyphText(*context_, 0, [&] { glCallList(outer); }), reference), 0);
    // A nested glNewList would have recorded GL_INVALID_OPERATION, which the picture alone might
    // not reveal.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // A font that cannot be opened leaves the set as it was.
    EXPECT_FALSE(BuildGlyphListsOnFirstUse(lazy, GlyphSetRequest{"/nonexistent.ttf"}, error));
    // The set must still draw at the large size, so a failed request may not discard the glyphs or
    // settings already there.
    EXPECT_EQ(DifferingPixels(RenderGlyphText(*context_, lazy), largeReference), 0);
    glDeleteLists(outer, 1);
    for (GLuint base : {eager, lazy, nested}) glDeleteLists(base, 256);
}

}  // namespace
}  // namespace orvane
