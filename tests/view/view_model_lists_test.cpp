// Model display lists: link classification into the six line lists, per-mesh normals, texture coordinates
// and the sun shadow, read back through GL's feedback mode.

#include "view/view_model_lists.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "gl_feedback.h"
#include "gl_test_context.h"
#include "model/globals.h"

namespace orvane {
namespace {

using ViewModelListsTest = GlTest;

// Appends a node (key, x, y, z) to `m` without going through the editing operations.
int AddNode(OrvaneDynamicModel& m, int32_t key, double x, double y, double z) {
    const int i = ++m.NumberOfAllNodes;
    ++m.NumberOfFullyFixedNodes;
    m.NodeKey[i] = key;
    m.NodePositionX[i] = x;
    m.NodePositionY[i] = y;
    m.NodePositionZ[i] = z;
    return i;
}

void AddLink(OrvaneDynamicModel& m, int a, int b) {
    const int i = ++m.NumberOfAllLinks;
    m.LinkNodeA[i] = a;
    m.LinkNodeB[i] = b;
}

void AddTriangle(OrvaneDynamicModel& m, int a, int b, int c) {
    const int t = ++m.NumberOfTriangles;
    m.TriangleNodeA[t] = a;
    m.TriangleNodeB[t] = b;
    m.TriangleNodeC[t] = c;
}

using L = LinkLineList;

TEST_F(ViewModelListsTest, LinksLandInTheirLineLists) {
    struct Case {
        const char* name;
        int32_t keyA, keyB;
        std::set<L> lists;  // with restraints hidden
    };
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
        const int a = AddNode(m, cases[k].keyA, static_cast<double>(k), 1.0, 0.0);
        const int b = AddNode(m, cases[k].keyB, static_cast<double>(k), 2.0, 0.5);
        AddLink(m, a, b);
    }
    // A link whose end names no node is left out of every list.
    AddLink(m, 1, 0);
    AddLink(m, 1, m.NumberOfAllNodes + 1);

    const L all[] = {L::Cables, L::Seams, L::WarpNetLines, L::WeftNetLines, L::CurvatureLines, L::TextileLinks};
    ViewDisplayLists lists;
    BuildCablesDisplayList(lists, m);
    BuildSeamsDisplayList(lists, m);
    BuildWarpNetLinesDisplayList(lists, m);
    BuildWeftNetLinesDisplayList(lists, m);
    BuildCurvatureLinesDisplayList(lists, m);
    BuildTextileLinksDisplayList(lists, m, false);
    const GLuint ids[] = {lists.CablesList,       lists.SeamsList,          lists.WarpNetLinesList,
                          lists.WeftNetLinesList, lists.CurvatureLinesList, lists.TextileLinksList};
    for (int l = 0; l < 6; ++l) {
        std::set<int> drawn;  // the case numbers whose line came back from the list
        for (const FeedbackPrimitive& p : CaptureList(ids[l])) {
            ASSERT_EQ(p.kind, 2);
            EXPECT_NEAR(p.vertices[0].y, 1.0, 1e-4);
            EXPECT_NEAR(p.vertices[1].y, 2.0, 1e-4);
            EXPECT_NEAR(p.vertices[1].z, 0.5, 1e-3);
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
    EXPECT_EQ(CaptureList(lists.TextileLinksList).size(), 10u);
}

// A flat square of two triangles at height z, nodes 1..4 at (0,0) (2,0) (2,2) (0,2), facing up.
std::unique_ptr<OrvaneDynamicModel> Square(double z, bool facingUp = true) {
    auto m = std::make_unique<OrvaneDynamicModel>();
    AddNode(*m, 1, 0, 0, z);
    AddNode(*m, 2, 2, 0, z);
    AddNode(*m, 3, 2, 2, z);
    AddNode(*m, 4, 0, 2, z);
    if (facingUp) {
        AddTriangle(*m, 1, 2, 3);
        AddTriangle(*m, 1, 3, 4);
    } else {
        AddTriangle(*m, 1, 3, 2);
        AddTriangle(*m, 1, 4, 3);
    }
    return m;
}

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
    for (int i = 0; i < 2500; ++i) {
        AddNode(*m, 1, i, 0, 0);
        AddNode(*m, 2, i, 1, 0);
    }
    for (int i = 0; i < 2499; ++i) {
        AddTriangle(*m, 2 * i + 1, 2 * i + 3, 2 * i + 4);
        AddTriangle(*m, 2 * i + 1, 2 * i + 4, 2 * i + 2);
    }
    while (m->NumberOfTriangles < OrvaneDynamicModel::MaxTriangles) AddTriangle(*m, 5000, 5000, 4999);
    NodeNormals[5000] = GeomLibVector(9, 9, 9);
    TriangleNormals[10000] = GeomLibVector(9, 9, 9);
    ComputeMeshNormals(*m, SurfaceMeshNormals());
    EXPECT_DOUBLE_EQ(NodeNormals[5000].z, 1.0);
    EXPECT_DOUBLE_EQ(TriangleNormals[4998].z, 1.0);
    EXPECT_DOUBLE_EQ(TriangleNormals[10000].z, 0.0);  // degenerate: zero normal
    EXPECT_DOUBLE_EQ(TriangleNormals[10000].x, 0.0);
}

TEST_F(ViewModelListsTest, SurfaceTextureFollowsTheReferenceNodesThatExist) {
    auto current = Square(1.0);
    // The reference holds the first two nodes only, shifted by (20, 40); its stale slots 3 and 4 hold junk.
    auto reference = std::make_unique<OrvaneDynamicModel>();
    AddNode(*reference, 1, 20, 40, 0);
    AddNode(*reference, 2, 22, 40, 0);
    reference->NodePositionX[3] = reference->NodePositionX[4] = 1e9;
    const TexturePlacement placement{1.0, 2.0, 0.0, 4.0};  // width 0 falls back to 20
    ViewDisplayLists lists;
    BuildTextileSurfaceDisplayList(lists.SurfaceList, 0, *current, *reference, placement, SurfaceMeshNormals());
    const std::vector<FeedbackPrimitive> triangles = CaptureList(lists.SurfaceList);
    ASSERT_EQ(triangles.size(), 2u);
    for (const FeedbackPrimitive& p : triangles)
        for (const FeedbackVertex& v : p.vertices) {
            const int node = v.x < 1 ? (v.y < 1 ? 1 : 4) : (v.y < 1 ? 2 : 3);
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
    EXPECT_FLOAT_EQ(ray.x, 23.0f);
    EXPECT_FLOAT_EQ(ray.y, 40.0f);
    EXPECT_FLOAT_EQ(ray.z, -18.0f);
    // A point light at the sun casts P onto the ground where sun + (P - sun) * h / (h - Pz) meets z = 0 with
    // h the sun's height; the rays here are parallel to (look-at - sun), so P moves by Pz / 18 of the ray.
    const std::vector<FeedbackPrimitive> shadow = CaptureList(lists.ShadowList);
    ASSERT_EQ(shadow.size(), 2u);
    const FeedbackVertex& v = shadow[0].vertices[0];  // node 1 at (0, 0, 3)
    EXPECT_NEAR(v.x, 0 + 23.0 * 3.0 / 18.0, 1e-4);
    EXPECT_NEAR(v.y, 0 + 40.0 * 3.0 / 18.0, 1e-4);
    EXPECT_NEAR(v.z, 0.0, 1e-3);

    for (float height : {0.0f, -5.0f}) {
        BuildShadowDisplayList(lists.ShadowList, *m, 10, 10, Vector3f(-13, -30, height), ray);
        EXPECT_TRUE(CaptureList(lists.ShadowList).empty()) << height;
    }
}

TEST_F(ViewModelListsTest, RebuildLeavesTheShadowAloneWhileItIsHidden) {
    auto m = Square(3.0);
    auto reference = std::make_unique<OrvaneDynamicModel>();
    ViewDisplayLists lists;
    ViewTextures textures;
    Vector3f ray;
    ModelListSettings settings;
    settings.showShadow = true;
    RebuildModelDisplayLists(lists, textures, *m, *reference, settings, Vector3f(-13, -30, 18), ray);
    const GLuint shadow = lists.ShadowList, surface = lists.SurfaceList;
    ASSERT_EQ(CaptureList(shadow).size(), 2u);
    auto empty = std::make_unique<OrvaneDynamicModel>();
    settings.showShadow = false;
    RebuildModelDisplayLists(lists, textures, *empty, *reference, settings, Vector3f(-13, -30, 18), ray);
    EXPECT_EQ(lists.ShadowList, shadow);
    EXPECT_EQ(lists.SurfaceList, surface);  // recompiled in place
    EXPECT_EQ(CaptureList(shadow).size(), 2u);
    EXPECT_TRUE(CaptureList(surface).empty());
    for (GLuint id : {lists.CablesList, lists.SeamsList, lists.WarpNetLinesList, lists.WeftNetLinesList,
                      lists.CurvatureLinesList, lists.TextileLinksList}) {
        EXPECT_NE(id, 0u);
        EXPECT_TRUE(CaptureList(id).empty());
    }
}

}  // namespace
}  // namespace orvane
