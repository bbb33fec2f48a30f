// Model lists: link classification into the six line lists, per-mesh normals, texture coordinates and the sun
// shadow, read back through GL's feedback mode; the pixels of the array lists against the same vertices
// compiled into display lists.

#include "view/view_model_lists.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>

#include "gl_feedback.h"
#include "gl_test_context.h"
#include "model/globals.h"
#include "support/model_building.h"
#include "view/view_setup.h"
#include "view/view_textures.h"

namespace orvane {
namespace {

using ViewModelListsTest = GlTest;
using testing::AppendLink;
using testing::AppendNode;
using testing::AppendTriangle;

using L = LinkLineList;

// Case k puts its two nodes at x = k and its link gets number k + 1, so a line read back from GL
// names its case by its x. Each list is checked for the cases it must hold and for those it must
// not, both through the drawn lines and through LinkIsInLineList.
TEST_F(ViewModelListsTest, LinksLandInTheirLineLists) {
    struct Case {
        const char* name;
        int32_t keyA, keyB;
        std::set<L> lists;  // with restraints hidden
    };
    // A key splits after its fourth digit: 41010001 has row 4101 and column 0001. The cases differ
    // in just the digits that a rule looks at, so a changed rule shows up under the name of its
    // case.
    const std::vector<Case> cases = {
        {"cable 9 to 8, digits 5-8 differ", 91000001, 81000002, {L::Cables}},
        {"cable sharing digits 5-8 is drawn as weft too", 91000001, 81000001, {L::Cables, L::WeftNetLines}},
        {"warp: same row", 41010001, 41010002, {L::WarpNetLines, L::TextileLinks}},
        {"weft: same column", 41010001, 41020001, {L::WeftNetLines, L::TextileLinks}},
        {"short keys compare empty digits: weft", 12, 34, {L::WeftNetLines, L::TextileLinks}},
        {"seam 5 to 6", 51000001, 61000002, {L::Seams, L::WarpNetLines, L::TextileLinks}},
        {"9 to 5 is no cable and no seam", 91000001, 51000002, {L::WarpNetLines, L::TextileLinks}},
        {"curvature: both rows 4108", 41080001, 41080002, {L::CurvatureLines, L::WarpNetLines, L::TextileLinks}},
        {"rows 3108 both: not curvature", 31080001, 31080002, {L::WarpNetLines, L::TextileLinks}},
        {"curvature: end B column 4108", 41010001, 41024108, {L::CurvatureLines, L::WarpNetLines, L::TextileLinks}},
        {"curvature: end A column 3108", 41013108, 41020001, {L::CurvatureLines, L::WarpNetLines, L::TextileLinks}},
        {"restraint link hidden", 66000001, 41010001, {L::WeftNetLines}},
    };
    auto model = std::make_unique<OrvaneDynamicModel>();
    OrvaneDynamicModel& m = *model;
    for (size_t k = 0; k < cases.size(); ++k) {
        // End A lies at y = 1 and end B at y = 2 with z = 0.5, so the checks below also notice
        // swapped ends or a lost height.
        const int a = AppendNode(m, cases[k].keyA, static_cast<double>(k), 1.0, 0.0);
        const int b = AppendNode(m, cases[k].keyB, static_cast<double>(k), 2.0, 0.5);
        AppendLink(m, a, b);
    }
    // A link whose end names no node is left out of every list.
    AppendLink(m, 1, 0);
    // Node numbers run from 1 to NumberOfAllNodes, so 0 and 25 (the 12 cases make 24 nodes) are
    // the nearest numbers outside the range on either side.
    AppendLink(m, 1, m.NumberOfAllNodes + 1);

    // The order here must match that of ids below, because index l pairs a list with the rule that
    // fills it.
    const L all[] = {L::Cables, L::Seams, L::WarpNetLines, L::WeftNetLines, L::CurvatureLines, L::TextileLinks};
    ViewDisplayLists lists;
    BuildCablesDisplayList(lists, m);
    BuildSeamsDisplayList(lists, m);
    BuildWarpNetLinesDisplayList(lists, m);
    BuildWeftNetLinesDisplayList(lists, m);
    BuildCurvatureLinesDisplayList(lists, m);
    BuildTextileLinksDisplayList(lists, m, false);
    const ModelGeometryList* ids[] = {&lists.CablesList,       &lists.SeamsList,
                                      &lists.WarpNetLinesList, &lists.WeftNetLinesList,
                                      &lists.CurvatureLinesList, &lists.TextileLinksList};
    for (int l = 0; l < 6; ++l) {
        std::set<int> drawn;  // the case numbers whose line came back from the list
        for (const FeedbackPrimitive& p : CaptureList(*ids[l])) {
            // A fatal assertion, since the next lines index a second vertex that only a line is
            // sure to have.
            ASSERT_EQ(p.kind, 2);
            EXPECT_NEAR(p.vertices[0].y, 1.0, 1e-4);
            EXPECT_NEAR(p.vertices[1].y, 2.0, 1e-4);
            EXPECT_NEAR(p.vertices[1].z, 0.5, 1e-3);
            // Feedback returns the position with a small error, so 6.9999 has to round to case 7
            // where a plain cast would give 6.
            drawn.insert(static_cast<int>(std::lround(p.vertices[0].x)));
        }
        for (size_t k = 0; k < cases.size(); ++k) {
            const bool expected = cases[k].lists.count(all[l]) > 0;
            EXPECT_EQ(drawn.count(static_cast<int>(k)) > 0, expected) << cases[k].name << ", list " << l;
            EXPECT_EQ(LinkIsInLineList(m, static_cast<int>(k) + 1, all[l], false), expected) << cases[k].name;
        }
    }
    // Restraint links join the textile links only in a rebuild made while restraints are shown.
    const int restraint = static_cast<int>(cases.size());
    EXPECT_TRUE(LinkIsInLineList(m, restraint, L::TextileLinks, true));
    BuildTextileLinksDisplayList(lists, m, true);
    // Nine cases name the textile links while restraints are hidden, and the restraint link makes
    // ten. The two links with a missing end still stay out.
    EXPECT_EQ(CaptureList(lists.TextileLinksList).size(), 10u);
}

// A flat square of two triangles at height z, nodes 1..4 at (0,0) (2,0) (2,2) (0,2), facing up.
std::unique_ptr<OrvaneDynamicModel> Square(double z, bool facingUp = true) {
    auto m = std::make_unique<OrvaneDynamicModel>();
    AppendNode(*m, 1, 0, 0, z);
    AppendNode(*m, 2, 2, 0, z);
    AppendNode(*m, 3, 2, 2, z);
    AppendNode(*m, 4, 0, 2, z);
    // The winding decides the side: for 1, 2, 3 the cross product of (2,0) and (2,2) has z = 4, so
    // the normal points up; for 1, 3, 2 it has z = -4.
    if (facingUp) {
        AppendTriangle(*m, 1, 2, 3);
        AppendTriangle(*m, 1, 3, 4);
    } else {
        AppendTriangle(*m, 1, 3, 2);
        AppendTriangle(*m, 1, 4, 3);
    }
    return m;
}

// Both models use node numbers 1 to 4 and opposite windings. If the two builds wrote to the same
// normals, the props, built last, would turn the surface values to -1.
TEST_F(ViewModelListsTest, EachMeshKeepsItsOwnNormals) {
    auto surface = Square(1.0, true);
    auto props = Square(0.0, false);
    auto emptyReference = std::make_unique<OrvaneDynamicModel>();
    ViewDisplayLists lists;
    BuildTextileSurfaceDisplayList(lists.SurfaceList, 0, *surface, *emptyReference, TexturePlacement{},
                                   SurfaceMeshNormals());
    BuildPropsDisplayList(lists.PropsList, 0, *props, TexturePlacement{}, PropMeshNormals());
    // The props face down; the surface normals that loads and measures read still face up.
    EXPECT_DOUBLE_EQ(NodeNormals[1].z, 1.0);
    EXPECT_DOUBLE_EQ(TriangleNormals[2].z, 1.0);
    EXPECT_DOUBLE_EQ(PropNodeNormals[1].z, -1.0);
    EXPECT_DOUBLE_EQ(PropTriangleNormals[2].z, -1.0);
}

TEST_F(ViewModelListsTest, NormalPoolsHoldACapacityModel) {
    // A strip of 5000 nodes and close to 10000 triangles, the last ones degenerate.
    auto m = std::make_unique<OrvaneDynamicModel>();
    // Pair i becomes nodes 2i + 1 at y = 0 and 2i + 2 at y = 1. The keys repeat on purpose of no
    // rule here: triangles refer to node numbers, not to keys.
    for (int i = 0; i < 2500; ++i) {
        AppendNode(*m, 1, i, 0, 0);
        AppendNode(*m, 2, i, 1, 0);
    }
    // The 2499 squares between the pairs give 4998 real triangles, all wound to face up. The last
    // one uses nodes 4997, 5000 and 4998, so node 5000 has a real normal to receive.
    for (int i = 0; i < 2499; ++i) {
        AppendTriangle(*m, 2 * i + 1, 2 * i + 3, 2 * i + 4);
        AppendTriangle(*m, 2 * i + 1, 2 * i + 4, 2 * i + 2);
    }
    while (m->NumberOfTriangles < OrvaneDynamicModel::MaxTriangles) AppendTriangle(*m, 5000, 5000, 4999);
    // Counting from 1 makes 5000 and 10000 the last slots. The marker value 9 proves that the
    // computation writes them, whatever an earlier test left there.
    NodeNormals[5000] = GeomLibVector(9, 9, 9);
    TriangleNormals[10000] = GeomLibVector(9, 9, 9);
    ComputeMeshNormals(*m, SurfaceMeshNormals());
    // Node 5000 is also a corner of the degenerate triangles, so this holds only if they add
    // nothing to the node's sum and leave no invalid number in it.
    EXPECT_DOUBLE_EQ(NodeNormals[5000].z, 1.0);
    EXPECT_DOUBLE_EQ(TriangleNormals[4998].z, 1.0);
    EXPECT_DOUBLE_EQ(TriangleNormals[10000].z, 0.0);  // degenerate: zero normal
    EXPECT_DOUBLE_EQ(TriangleNormals[10000].x, 0.0);
}

// The surface is drawn at the current positions, while its texture coordinates come from the
// reference position of a node, or from the current one where the reference has no such node.
TEST_F(ViewModelListsTest, SurfaceTextureFollowsTheReferenceNodesThatExist) {
    auto current = Square(1.0);
    // The reference holds the first two nodes only, shifted by (20, 40); its stale slots 3 and 4 hold junk.
    auto reference = std::make_unique<OrvaneDynamicModel>();
    AppendNode(*reference, 1, 20, 40, 0);
    AppendNode(*reference, 2, 22, 40, 0);
    // These slots lie past the reference's node count. Reading them would give s near 5e7, so the
    // count has to decide whether a node exists, not the slot's content.
    reference->NodePositionX[3] = reference->NodePositionX[4] = 1e9;
    const TexturePlacement placement{1.0, 2.0, 0.0, 4.0};  // width 0 falls back to 20
    ViewDisplayLists lists;
    BuildTextileSurfaceDisplayList(lists.SurfaceList, 0, *current, *reference, placement, SurfaceMeshNormals());
    const std::vector<FeedbackPrimitive> triangles = CaptureList(lists.SurfaceList);
    ASSERT_EQ(triangles.size(), 2u);
    for (const FeedbackPrimitive& p : triangles)
        for (const FeedbackVertex& v : p.vertices) {
            // Feedback carries no node numbers, so the corner of the square tells the node: left
            // is 1 or 4, right is 2 or 3, and y picks between them.
            const int node = v.x < 1 ? (v.y < 1 ? 1 : 4) : (v.y < 1 ? 2 : 3);
            // Nodes 1 and 2 take the reference position, 3 and 4 their own. Node 1 gives s = (20 -
            // 1) / 20 = 0.95 and t = (40 - 2) / 4 = 9.5; node 3 gives s = 0.05 and t = 0.
            const double X = node <= 2 ? (node == 1 ? 20 : 22) : v.x, Y = node <= 2 ? 40 : v.y;
            EXPECT_NEAR(v.s, (X - 1.0) / 20.0, 1e-5) << "node " << node;
            EXPECT_NEAR(v.t, (Y - 2.0) / 4.0, 1e-5) << "node " << node;
            EXPECT_NEAR(v.z, 1.0, 1e-3);
        }
}

TEST_F(ViewModelListsTest, ShadowFallsAlongTheSunRaysOrNotAtAll) {
    auto m = Square(3.0);
    ViewDisplayLists lists;
    const Vector3f sun(-13, -30, 18);
    Vector3f ray;
    BuildShadowDisplayList(lists.ShadowList, *m, 10, 10, sun, ray);
    // The ray runs from the sun to the look-at point (10, 10, 0): 10 + 13 = 23, 10 + 30 = 40 and 0
    // - 18 = -18.
    EXPECT_FLOAT_EQ(ray.x, 23.0f);
    EXPECT_FLOAT_EQ(ray.y, 40.0f);
    EXPECT_FLOAT_EQ(ray.z, -18.0f);
    // A point light at the sun casts P onto the ground where sun + (P - sun) * h / (h - Pz) meets z = 0 with
    // h the sun's height; the rays here are parallel to (look-at - sun), so P moves by Pz / 18 of the ray.
    const std::vector<FeedbackPrimitive> shadow = CaptureList(lists.ShadowList);
    ASSERT_EQ(shadow.size(), 2u);
    const FeedbackVertex& v = shadow[0].vertices[0];  // node 1 at (0, 0, 3)
    // Node 1 moves by 3 / 18 of the ray, to about x = 3.83 and y = 6.67.
    EXPECT_NEAR(v.x, 0 + 23.0 * 3.0 / 18.0, 1e-4);
    EXPECT_NEAR(v.y, 0 + 40.0 * 3.0 / 18.0, 1e-4);
    EXPECT_NEAR(v.z, 0.0, 1e-3);

    // With the sun at ground height the ray is level and never meets z = 0, and below it the ray
    // points up. The list still holds the triangles from above, so a build without a shadow must
    // also clear the old one.
    for (float height : {0.0f, -5.0f}) {
        BuildShadowDisplayList(lists.ShadowList, *m, 10, 10, Vector3f(-13, -30, height), ray);
        EXPECT_TRUE(CaptureList(lists.ShadowList).empty()) << height;
    }
}

// The same lists pass through several rebuilds, because the test is about what a rebuild leaves
// behind as much as about what it writes.
TEST_F(ViewModelListsTest, RebuildLeavesTheShadowAloneWhileItIsHidden) {
    auto m = Square(3.0);
    auto reference = std::make_unique<OrvaneDynamicModel>();
    ViewDisplayLists lists;
    ViewTextures textures;
    Vector3f ray;
    ModelListSettings settings;
    settings.showShadow = true;
    RebuildModelDisplayLists(lists, textures, *m, *reference, settings, Vector3f(-13, -30, 18), ray);
    ASSERT_EQ(CaptureList(lists.ShadowList).size(), 2u);
    // An empty model is the probe: had the hidden shadow been rebuilt, its two triangles would be
    // gone, as those of the surface are.
    auto empty = std::make_unique<OrvaneDynamicModel>();
    settings.showShadow = false;
    RebuildModelDisplayLists(lists, textures, *empty, *reference, settings, Vector3f(-13, -30, 18), ray);
    EXPECT_EQ(CaptureList(lists.ShadowList).size(), 2u);
    EXPECT_TRUE(CaptureList(lists.SurfaceList).empty());
    // Nodes without triangles: no surface and no shadow.
    m->NumberOfTriangles = 0;
    // The shadow must be shown again here, since a hidden one would keep its two triangles
    // whatever the model holds.
    settings.showShadow = true;
    RebuildModelDisplayLists(lists, textures, *m, *reference, settings, Vector3f(-13, -30, 18), ray);
    EXPECT_TRUE(CaptureList(lists.SurfaceList).empty());
    EXPECT_TRUE(CaptureList(lists.ShadowList).empty());
    settings.showShadow = false;
    RebuildModelDisplayLists(lists, textures, *empty, *reference, settings, Vector3f(-13, -30, 18), ray);
    for (const ModelGeometryList* list : {&lists.CablesList, &lists.SeamsList, &lists.WarpNetLinesList,
                                          &lists.WeftNetLinesList, &lists.CurvatureLinesList,
                                          &lists.TextileLinksList})
        EXPECT_TRUE(CaptureList(*list).empty());
}

// A saddle net of 9 x 7 nodes over 16 x 12 units, the nodes numbered out of grid order, with the keys of a
// textile grid (row * 10000 + column) and a cable row along its first edge.
std::unique_ptr<OrvaneDynamicModel> SaddleNet() {
    auto m = std::make_unique<OrvaneDynamicModel>();
    constexpr int rows = 7, columns = 9;
    // Gives each of the 63 grid places its own number from 1 to 63: the remainder by 9 fixes the
    // column, and the rest then fixes the row. Row 0 column 2 is node 11, row 1 column 0 is node
    // 10, and row 6 column 2 wraps round to node 2.
    auto index = [](int r, int c) { return 1 + (r * columns + c * 5) % (rows * columns); };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const int i = index(r, c);
            const double x = -8 + 2.0 * c, y = -6 + 2.0 * r;
            // Row 0 starts at 90010001 and row 1 at 41020001, so the column stays in the last four
            // digits for both kinds of key.
            m->NodeKey[i] = (r == 0 ? 90000000 : 41000000) + (r + 1) * 10000 + c + 1;
            m->NodePositionX[i] = x;
            m->NodePositionY[i] = y;
            // The product x * y runs from -48 to 48, so the heights stay between 0 and 4 and no
            // node lies below the ground that takes the shadow.
            m->NodePositionZ[i] = 2.0 + x * y / 24.0;
        }
    // The nodes are written straight into their slots, so the counts have to be set by hand. A
    // later AppendNode continues from them.
    m->NumberOfAllNodes = m->NumberOfFullyFixedNodes = rows * columns;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            if (c + 1 < columns) AppendLink(*m, index(r, c), index(r, c + 1));
            if (r + 1 < rows) AppendLink(*m, index(r, c), index(r + 1, c));
            if (r + 1 < rows && c + 1 < columns) {
                // x grows with the column and y with the row, so both halves of a cell wind
                // counter-clockwise seen from above.
                AppendTriangle(*m, index(r, c), index(r, c + 1), index(r + 1, c + 1));
                AppendTriangle(*m, index(r, c), index(r + 1, c + 1), index(r + 1, c));
            }
        }
    return m;
}

// The vertices a list compiled with immediate calls held: the triangles of `order` (or all) with texture
// coordinate, node normal and position, as doubles, the way the surface and shadow lists were compiled.
GLuint CompiledSurface(const OrvaneDynamicModel& m, GLuint texture, const TexturePlacement& p,
                       const std::vector<int>* order) {
    // The caller owns the returned list name and has to delete it.
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_TRIANGLES);
    const int count = order ? static_cast<int>(order->size()) : m.NumberOfTriangles;
    for (int k = 0; k < count; ++k) {
        // An order holds triangle numbers counted from 1, the same numbers that k + 1 gives
        // without one.
        const int t = order ? (*order)[k] : k + 1;
        for (int n : {m.TriangleNodeA[t], m.TriangleNodeB[t], m.TriangleNodeC[t]}) {
            glTexCoord2d((m.NodePositionX[n] - p.originX) / p.width, (m.NodePositionY[n] - p.originY) / p.height);
            // Reads the shared surface normals, so ComputeMeshNormals must have run for this model
            // first. glVertex3d takes the normal and texture coordinate current at that moment,
            // which is why it comes last.
            glNormal3d(NodeNormals[n].x, NodeNormals[n].y, NodeNormals[n].z);
            glVertex3d(m.NodePositionX[n], m.NodePositionY[n], m.NodePositionZ[n]);
        }
    }
    glEnd();
    glEndList();
    return list;
}

// Picks the links by the same rule as the array lists, with restraints hidden, so a comparison
// tests how the lines are stored and drawn, not how links are classified.
GLuint CompiledLines(const OrvaneDynamicModel& m, LinkLineList which) {
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glBegin(GL_LINES);
    for (int i = 1; i <= m.NumberOfAllLinks; ++i) {
        if (!LinkIsInLineList(m, i, which, false)) continue;
        for (int n : {m.LinkNodeA[i], m.LinkNodeB[i]})
            glVertex3d(m.NodePositionX[n], m.NodePositionY[n], m.NodePositionZ[n]);
    }
    glEnd();
    glEndList();
    return list;
}

GLuint CompiledShadow(const OrvaneDynamicModel& m, const Vector3f& ray) {
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glBegin(GL_TRIANGLES);
    for (int t = 1; t <= m.NumberOfTriangles; ++t)
        for (int n : {m.TriangleNodeA[t], m.TriangleNodeB[t], m.TriangleNodeC[t]}) {
            // Solves z + s * ray.z = 0 for the point where the ray through the node meets the
            // ground. With z = 4 and ray.z = -18, s is about 0.22 and x moves by 23 * 0.22, about
            // 5.1. A ray.z of 0 has no solution.
            const double s = -m.NodePositionZ[n] / ray.z;
            glVertex3d(m.NodePositionX[n] + s * ray.x, m.NodePositionY[n] + s * ray.y, 0.0);
        }
    glEnd();
    glEndList();
    return list;
}

// One set of lists is rebuilt after every change and compared with lists built from nothing.
// Whatever a rebuild keeps from the time before must therefore still fit the changed model.
TEST_F(ViewModelListsTest, RebuildFillsTheLineListsAsTheirOwnBuildsAndFollowsKeyAndRestraintChanges) {
    auto m = SaddleNet();
    // A restraint node with a link from it, for the textile links' restraint rule.
    const int restraint = AppendNode(*m, 66000001, 0, 0, 9);
    // This is the last link in the model; the final two steps below change it and then drop it
    // through the link count.
    AppendLink(*m, restraint, 1);
    const auto reference = std::make_unique<OrvaneDynamicModel>();
    ViewDisplayLists rebuilt;
    ViewTextures textures;
    ModelListSettings settings;
    Vector3f ray;
    // Rebuilds, compares all six line lists and returns the number of cable links. The points are
    // compared exactly and in order, so a different link order fails as well.
    auto expectSameAsOwnBuilds = [&](const char* when) {
        RebuildModelDisplayLists(rebuilt, textures, *m, *reference, settings, Vector3f(-13, -30, 18), ray);
        ViewDisplayLists own;
        BuildCablesDisplayList(own, *m);
        BuildSeamsDisplayList(own, *m);
        BuildWarpNetLinesDisplayList(own, *m);
        BuildWeftNetLinesDisplayList(own, *m);
        BuildCurvatureLinesDisplayList(own, *m);
        BuildTextileLinksDisplayList(own, *m, settings.showRestraints);
        const ModelGeometryList ViewDisplayLists::*lists[] = {
            &ViewDisplayLists::CablesList,       &ViewDisplayLists::SeamsList,
            &ViewDisplayLists::WarpNetLinesList, &ViewDisplayLists::WeftNetLinesList,
            &ViewDisplayLists::CurvatureLinesList, &ViewDisplayLists::TextileLinksList};
        for (int l = 0; l < 6; ++l) {
            EXPECT_EQ((rebuilt.*lists[l]).points, (own.*lists[l]).points) << when << ", list " << l;
            EXPECT_EQ((rebuilt.*lists[l]).mode, static_cast<GLenum>(GL_LINES));
        }
        // A link takes six numbers, three coordinates for each of its two ends.
        return rebuilt.CablesList.points.size() / 6;
    };
    const size_t cables = expectSameAsOwnBuilds("first");
    // Each node rises by a different amount while the keys and links stay, so the lists keep their
    // links but need new coordinates.
    for (int i = 1; i <= m->NumberOfAllNodes; ++i) m->NodePositionZ[i] += 0.5 * i;
    expectSameAsOwnBuilds("nodes moved");
    // A node of the second row (node 10) takes a cable key: its link to the edge row joins the cables.
    m->NodeKey[10] = 80020001;
    // Equality alone would also hold if neither build noticed the key, so the cable count has to
    // grow too.
    EXPECT_GT(expectSameAsOwnBuilds("a key changed"), cables);
    settings.showRestraints = true;
    expectSameAsOwnBuilds("restraints shown");
    // Only the link's end changes; the counts, keys and positions stay as they were.
    m->LinkNodeB[m->NumberOfAllLinks] = 2;
    expectSameAsOwnBuilds("a link end changed");
    // Lowers the count and leaves the link's data in its slot, so the count alone must end the
    // list.
    --m->NumberOfAllLinks;
    expectSameAsOwnBuilds("a link fewer");
}

// Renders a layer in a lit, tilted view and returns the pixels, so that two ways of drawing the
// same vertices can be compared byte for byte.
class ModelListPixelsTest : public GlTest {
protected:
    static constexpr int W = 320, H = 240;

    void SetUp() override {
        GlTest::SetUp();
        UseOrthographicView(W, H, 10);
        glRotated(-55, 1, 0, 0);
        glRotated(25, 0, 0, 1);
        const float sun[3] = {-13.0f, -30.0f, 18.0f};
        SetupClearColorAndDepthTest(5592405);
        SetupLightingAndMaterial(30.0, sun);
        ApplySurfaceStyle(3);
        glEnable(GL_NORMALIZE);
        std::vector<uint8_t> texels(ViewTextureSize * ViewTextureSize * 4);
        // Neighbouring bytes differ by 37, modulo 256, so byte 1 is 37 and byte 7 is 3. On a plain
        // texture a wrong texture coordinate would not change any pixel.
        for (size_t p = 0; p < texels.size(); ++p) texels[p] = static_cast<uint8_t>((p * 37 + p / 1024 * 11) & 255);
        UploadViewTexture(texture_, texels);
    }
    void TearDown() override {
        glDeleteTextures(1, &texture_);
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_NORMALIZE);
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
    }

    // The layer as the scene pass draws it, then a lit triangle without normals of its own, which takes the
    // current normal and texture coordinate the layer left.
    std::vector<uint8_t> Render(const std::function<void()>& draw) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // GL keeps the current normal and texture coordinate between frames. Fixed starting values
        // make sure that the closing triangle shows what this layer left, not the one before.
        glNormal3f(1, 0, 0);
        glTexCoord2f(0, 0);
        draw();
        glBegin(GL_TRIANGLES);
        glVertex3d(-9, -9, 6);
        glVertex3d(-5, -9, 6);
        glVertex3d(-7, -5, 6);
        glEnd();
        glFinish();
        return context_->ReadPixels();
    }

    GLuint texture_ = 0;
};

TEST_F(ModelListPixelsTest, ArrayListsDrawTheSamePixelsAsTheSameVerticesCompiledIntoDisplayLists) {
    const auto m = SaddleNet();
    // With a full copy as reference, every node takes its texture coordinate from the same
    // position that CompiledSurface reads from the model itself.
    const auto reference = std::make_unique<OrvaneDynamicModel>(*m);
    const TexturePlacement placement{-8.0, -6.0, 16.0, 12.0};
    std::vector<int> backToFront;
    // Takes every second triangle downwards and then the others upwards: 96, 94, ... 2, then 1, 3,
    // ... 95. Each triangle appears once for an odd count too, as the second loop then starts at
    // 2. The order follows the numbers, not real depths.
    for (int t = m->NumberOfTriangles; t >= 1; t -= 2) backToFront.push_back(t);
    for (int t = 1 + m->NumberOfTriangles % 2; t <= m->NumberOfTriangles; t += 2) backToFront.push_back(t);
    Vector3f ray;
    ViewDisplayLists lists;
    // This call fills in the ray that CompiledShadow needs, so it has to come first.
    BuildShadowDisplayList(lists.ShadowList, *m, 10, 10, Vector3f(-13, -30, 18), ray);
    const GLuint shadow = CompiledShadow(*m, ray);
    struct Case {
        const char* what;
        std::function<void()> arrays, compiled;
    };
    std::vector<Case> cases;
    const std::vector<int>* orders[] = {nullptr, &backToFront};
    for (const std::vector<int>* order : orders) {
        for (bool transparent : {false, true}) {
            auto style = [transparent] {
                glEnable(GL_TEXTURE_2D);
                if (transparent) {
                    glEnable(GL_BLEND);
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                }
                glColor4f(1, 1, 1, transparent ? 0.5f : 1.0f);
            };
            auto unstyle = [] {
                glDisable(GL_BLEND);
                glDisable(GL_TEXTURE_2D);
            };
            // The drawing functions run after these loops have ended, so the loop's own variables
            // are captured by copy and only the longer-lived ones by reference.
            cases.push_back({order ? "surface in a depth order" : "surface",
                             [&, order, style, unstyle] {
                                 BuildTextileSurfaceDisplayList(lists.SurfaceList, texture_, *m, *reference,
                                                                placement, SurfaceMeshNormals(), order);
                                 style();
                                 lists.SurfaceList.Draw();
                                 unstyle();
                             },
                             [&, order, style, unstyle] {
                                 // The compiled version is rendered before the array version, so
                                 // it cannot count on normals from the array build and computes
                                 // them itself.
                                 ComputeMeshNormals(*m, SurfaceMeshNormals());
                                 const GLuint list = CompiledSurface(*m, texture_, placement, order);
                                 style();
                                 glCallList(list);
                                 unstyle();
                                 glDeleteLists(list, 1);
                             }});
        }
    }
    for (LinkLineList which : {LinkLineList::WarpNetLines, LinkLineList::WeftNetLines, LinkLineList::TextileLinks}) {
        cases.push_back({"link lines",
                         [&, which] {
                             // CablesList serves only as a container here; the argument which
                             // decides the links that go into it.
                             BuildLinkLinesDisplayList(lists.CablesList, *m, which, false);
                             // Without lighting the lines take the colour from glColor3f. It has
                             // to be on again afterwards, because Render's closing triangle is
                             // meant to be lit.
                             glDisable(GL_LIGHTING);
                             glLineWidth(2);
                             glColor3f(0.2f, 0.1f, 0.9f);
                             lists.CablesList.Draw();
                             glLineWidth(1);
                             glEnable(GL_LIGHTING);
                         },
                         [&, which] {
                             const GLuint list = CompiledLines(*m, which);
                             glDisable(GL_LIGHTING);
                             glLineWidth(2);
                             glColor3f(0.2f, 0.1f, 0.9f);
                             glCallList(list);
                             glLineWidth(1);
                             glEnable(GL_LIGHTING);
                             glDeleteLists(list, 1);
                         }});
    }
    cases.push_back({"shadow",
                     [&] {
                         glEnable(GL_BLEND);
                         glColor4f(0, 0, 0, 0.4f);
                         lists.ShadowList.Draw();
                         glDisable(GL_BLEND);
                     },
                     [&] {
                         glEnable(GL_BLEND);
                         glColor4f(0, 0, 0, 0.4f);
                         glCallList(shadow);
                         glDisable(GL_BLEND);
                     }});
    // Drawing nothing still leaves the closing triangle in the picture, so its pixels do not count
    // as drawn by a layer unless the layer changes its shade.
    const std::vector<uint8_t> background = Render([] {});
    for (const Case& c : cases) {
        const std::vector<uint8_t> compiled = Render(c.compiled);
        const std::vector<uint8_t> arrays = Render(c.arrays);
        ASSERT_EQ(arrays.size(), compiled.size());
        size_t drawn = 0, differing = 0;
        // A pixel takes four bytes; the first three are compared and the fourth is left out.
        for (size_t p = 0; p < arrays.size(); p += 4) {
            drawn += !std::equal(&compiled[p], &compiled[p] + 3, &background[p]);
            differing += !std::equal(&compiled[p], &compiled[p] + 3, &arrays[p]);
        }
        // Two blank pictures would match as well, so the layer has to change more than 2000 of the
        // 76800 pixels before the match means anything.
        EXPECT_GT(drawn, 2000u) << c.what;
        EXPECT_EQ(differing, 0u) << c.what;
    }
    glDeleteLists(shadow, 1);
}

}  // namespace
}  // namespace orvane
