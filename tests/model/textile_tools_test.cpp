// The textile tools on the TFM test mesh: its layout checked link by link against the grid, the fixities of
// the three test set-ups against their table, the stretch sliders, and the link updates against a linear
// material, whose stiffness they must recover exactly.

#include "model/textile_tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "model/node_key.h"
#include "model/textile_elements.h"
#include "model_file_test_support.h"

namespace orvane {
namespace {

using testing::NewModel;

GeomLibPoint FlatPatch(int i, int j) { return GeomLibPoint(j / 8.0, i / 8.0, 0.0); }

struct TfmFixture {
    TfmFixture() { BuildTfmMesh(*model, list, FlatPatch); }
    std::unique_ptr<OrvaneDynamicModel> model = NewModel();
    TextileElementList list;
};

bool Joins(const OrvaneDynamicModel& m, int link, int a, int b) {
    return (m.LinkNodeA[link] == a && m.LinkNodeB[link] == b) ||
           (m.LinkNodeA[link] == b && m.LinkNodeB[link] == a);
}

TEST(TfmMesh, GridLinksTrianglesAndElements) {
    TfmFixture f;
    const OrvaneDynamicModel& m = *f.model;
    ASSERT_EQ(m.NumberOfAllNodes, 81);
    ASSERT_EQ(m.NumberOfAllLinks, 128);
    EXPECT_EQ(m.NumberOfTriangles, 128);
    EXPECT_EQ(m.NumberOfElasticLinks, 0);  // all force-density links with q = 1
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j) {
            const int n = TestGridNode(i, j);
            EXPECT_EQ(m.NodeKey[n], n);
            EXPECT_NEAR(m.NodePositionX[n], 10 - 1.25 * j, 1e-12);
            EXPECT_NEAR(m.NodePositionY[n], 10 - 1.25 * i, 1e-12);
            EXPECT_EQ(m.NodeFreeX[n] + m.NodeFreeY[n] + m.NodeFreeZ[n], 3);
        }
    ASSERT_EQ(f.list.Count, 64);
    for (int p = 0; p < 64; ++p) {
        const TextileElement& e = f.list.Elements[p];
        SCOPED_TRACE(p);
        EXPECT_EQ(e.RootNode, TestGridNode(p / 8, p % 8));
        EXPECT_TRUE(Joins(m, e.WarpLink, e.RootNode, e.WarpNeighbourNode));
        EXPECT_TRUE(Joins(m, e.WeftLink, e.RootNode, e.WeftNeighbourNode));
        EXPECT_EQ(e.WarpNeighbourNode, e.RootNode + 9);
        EXPECT_EQ(e.WeftNeighbourNode, e.RootNode + 1);
        EXPECT_EQ(m.LinkStiffness[e.WarpLink], 2000.0);
        EXPECT_EQ(m.LinkStiffness[e.WeftLink], 1000.0);
        EXPECT_EQ(m.LinkForceDensity[e.WarpLink], 1.0);
        EXPECT_EQ(e.WeftReferenceLength, 1.25);
        // At rest every link has its unstressed length.
        EXPECT_NEAR(LinkCurrentLength(m, e.WarpLink), 1.25, 1e-12);
    }
    // Triangles cover the square 0..10 once: their areas add up to 100.
    double area = 0;
    for (int t = 1; t <= m.NumberOfTriangles; ++t) {
        const int a = m.TriangleNodeA[t], b = m.TriangleNodeB[t], c = m.TriangleNodeC[t];
        area +=
            std::abs((m.NodePositionX[b] - m.NodePositionX[a]) * (m.NodePositionY[c] - m.NodePositionY[a]) -
                     (m.NodePositionX[c] - m.NodePositionX[a]) * (m.NodePositionY[b] - m.NodePositionY[a])) /
            2;
    }
    EXPECT_NEAR(area, 100.0, 1e-9);
}

TEST(TestGridFixities, FollowTheTableOfEachSetUp) {
    // Flags x, y, z per grid class; -1 means the flag keeps what it was (7 here, to see it untouched).
    struct Row {
        const char* where;
        int i, j;
        int biax[3], slide[3], fully[3];
    } rows[] = {
        {"corner (0,0)", 0, 0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {"corner (0,8)", 0, 8, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {"corner (8,8)", 8, 8, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {"corner (8,0)", 8, 0, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}},
        {"row 0", 0, 3, {-1, 0, -1}, {-1, 0, -1}, {0, 0, -1}},
        {"row 8", 8, 5, {-1, 0, -1}, {-1, 0, -1}, {-1, 0, -1}},
        {"column 0", 4, 0, {0, -1, -1}, {1, -1, -1}, {1, -1, -1}},
        {"column 8", 2, 8, {0, -1, -1}, {0, -1, -1}, {0, -1, -1}},
        {"interior", 4, 4, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}},
    };
    const TestGridFixing fixings[] = {TestGridFixing::Biaxial, TestGridFixing::SlidingUniaxial,
                                      TestGridFixing::FullyUniaxial};
    for (int k = 0; k < 3; ++k) {
        TfmFixture f;
        OrvaneDynamicModel& m = *f.model;
        for (int n = 1; n <= 81; ++n) m.NodeFreeX[n] = m.NodeFreeY[n] = m.NodeFreeZ[n] = 7;
        FixTestGrid(m, fixings[k]);
        EXPECT_EQ(m.NumberOfFreeOrPartiallyFixedNodes, 81);
        EXPECT_EQ(m.NumberOfFullyFixedNodes, 0);
        for (const Row& r : rows) {
            const int* want = k == 0 ? r.biax : k == 1 ? r.slide : r.fully;
            const int n = TestGridNode(r.i, r.j);
            const int got[3] = {m.NodeFreeX[n], m.NodeFreeY[n], m.NodeFreeZ[n]};
            for (int d = 0; d < 3; ++d)
                EXPECT_EQ(got[d], want[d] < 0 ? 7 : want[d])
                    << "set-up " << k << ", " << r.where << ", axis " << d;
        }
    }
}

TEST(TestGridFixities, ASmallerModelIsWrittenOnlyWithinItsNodes) {
    auto m = NewModel();
    m->AddOrMoveNode(1, GeomLibPoint(0, 0, 0), 1, 1, 1, false);
    m->NodeFreeY[10] = 5;  // a slot past the count: not a node of the model
    FixTestGrid(*m, TestGridFixing::Biaxial);
    StretchTestGridColumn0(*m, 120);
    StretchTestGridRow0(*m, 120);
    EXPECT_EQ(m->NodeFreeY[10], 5);
    EXPECT_EQ(m->NodePositionX[10], 0.0);
    EXPECT_NEAR(m->NodePositionX[1], 12.0, 1e-12);  // node 1 lies on column 0 and row 0
    EXPECT_NEAR(m->NodePositionY[1], 10.0, 1e-12);
    EXPECT_EQ(m->NumberOfFreeOrPartiallyFixedNodes, 1);
}

TEST(TestGridStretch, MovesColumn0InXAndRow0InY) {
    TfmFixture f;
    StretchTestGridColumn0(*f.model, 110);
    StretchTestGridRow0(*f.model, 100);
    for (int k = 0; k < 9; ++k) {
        EXPECT_NEAR(f.model->NodePositionX[TestGridNode(k, 0)], 11.0, 1e-12);
        EXPECT_NEAR(f.model->NodePositionY[TestGridNode(0, k)], 12.0, 1e-12);
    }
    EXPECT_NEAR(f.model->NodePositionX[TestGridNode(1, 1)], 8.75, 1e-12);  // inner nodes stay
}

// One element with its warp link (L0 2, EA 500) stretched to `Lw` and its weft link (R = L0 = 4, EA 300) to
// `Lf`, both elastic.
struct ElementFixture {
    ElementFixture(double Lw, double Lf) {
        const int32_t root = 42000002;
        const int32_t keys[] = {root, root - 1, root + 1, root - 10000, root + 10000};
        const double xy[][2] = {{0, 0}, {-Lw, 0}, {2, 0}, {0, -Lf}, {0, 4}};
        for (int k = 0; k < 5; ++k)
            m->AddOrMoveNode(keys[k], GeomLibPoint(xy[k][0], xy[k][1], 0), 0, 0, 0, false);
        m->InsertElasticLink(root, root - 1, 1.0, 500.0, 2.0);
        m->InsertElasticLink(root, root - 10000, 1.0, 300.0, 4.0);
        CreateTextileElements(*m, list);
        warp = list.Elements[0].WarpLink;
        weft = list.Elements[0].WeftLink;
    }
    std::unique_ptr<OrvaneDynamicModel> m = NewModel();
    TextileElementList list;
    int warp = 0, weft = 0;
};

// A linear, uncoupled textile: sigma_w = 2000 eps_w, sigma_f = 1000 eps_f.
bool LinearTextile(double ew, double ef, double& sw, double& sf) {
    sw = 2000 * ew;
    sf = 1000 * ef;
    return true;
}

TEST(TextileLinkUpdates, RecoverALinearMaterial) {
    ElementFixture f(2.2, 4.4);  // eps_w = 0.1, eps_f = 0.1
    ASSERT_EQ(f.list.Count, 1);
    EXPECT_EQ(UpdateTextileLinks(*f.m, f.list, TextileLinkUpdate::WarpStiffness, 1, LinearTextile), 0);
    EXPECT_NEAR(f.m->LinkStiffness[f.warp], 2000.0, 1e-9);
    EXPECT_EQ(f.m->LinkUnstressedLength[f.weft], 4.0);  // the warp update leaves the weft alone
    UpdateTextileLinks(*f.m, f.list, TextileLinkUpdate::WeftLength, 1, LinearTextile);
    // The weft link now carries the response stress (100) at its current length by the elastic law.
    EXPECT_NEAR(LinkForceLaw(*f.m, f.weft, 4.4), 100.0, 1e-9);
    EXPECT_EQ(f.m->LinkStiffness[f.weft], 300.0);
}

TEST(TextileLinkUpdates, ThresholdsAndUndefinedCasesLeaveLinksUnchanged) {
    struct Case {
        const char* what;
        double Lw, Lf;
        TextileLinkUpdate update;
        int minPercent;
        bool warpChanges, weftChanges;
    } cases[] = {
        {"zero warp strain", 2.0, 4.4, TextileLinkUpdate::WarpStiffness, 1, false, false},
        {"negative warp strain", 1.9, 4.4, TextileLinkUpdate::WarpStiffness, 1, false, false},
        {"weft stress 0.008 below 0.01", 2.2, 4.0 * (1 + 0.000008), TextileLinkUpdate::WeftLength, 1, false,
         false},
        {"weft stress above 0.01", 2.2, 4.0 * (1 + 0.00002), TextileLinkUpdate::WeftLength, 1, false, true},
        // At 100 % the weft never goes below its reference length 4: the new length 3.3 is refused.
        {"minimum length 100 %", 2.2, 4.4, TextileLinkUpdate::WeftLength, 100, false, false},
        {"minimum length 1 %", 2.2, 4.4, TextileLinkUpdate::WeftLength, 1, false, true},
        {"links: zero warp strain is skipped", 2.0, 4.4, TextileLinkUpdate::Both, 1, false, true},
        {"links: negative strains", 1.8, 3.6, TextileLinkUpdate::Both, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ElementFixture f(c.Lw, c.Lf);
        UpdateTextileLinks(*f.m, f.list, c.update, c.minPercent, LinearTextile);
        EXPECT_EQ(f.m->LinkStiffness[f.warp] != 500.0, c.warpChanges);
        EXPECT_EQ(f.m->LinkUnstressedLength[f.weft] != 4.0, c.weftChanges);
        EXPECT_TRUE(std::isfinite(f.m->LinkStiffness[f.warp]));
    }
}

TEST(TextileLinkUpdates, MinimumLengthBoundsTheNewWeftLength) {
    // Lf 4.4 with a stress lookup of 1e6 would give L0 = 4.4 * 300 / (1e6 + 300), about 0.0013: below 1 %
    // of 4.
    ElementFixture f(2.2, 4.4);
    auto huge = [](double, double, double& sw, double& sf) {
        sw = sf = 1e6;
        return true;
    };
    UpdateTextileLinks(*f.m, f.list, TextileLinkUpdate::WeftLength, 1, huge);
    EXPECT_EQ(f.m->LinkUnstressedLength[f.weft], 4.0);
    // A stress of 1000 gives 4.4 * 300 / 1300, above the bound of 0.04.
    auto moderate = [](double, double, double& sw, double& sf) {
        sw = sf = 1000;
        return true;
    };
    UpdateTextileLinks(*f.m, f.list, TextileLinkUpdate::WeftLength, 1, moderate);
    EXPECT_NEAR(f.m->LinkUnstressedLength[f.weft], 4.4 * 300 / 1300, 1e-12);
}

TEST(TextileLinkUpdates, StrainsOutsideTheResponseAreCountedAndSkipped) {
    ElementFixture f(2.2, 4.4);
    auto outside = [](double, double, double&, double&) { return false; };
    EXPECT_EQ(UpdateTextileLinks(*f.m, f.list, TextileLinkUpdate::Both, 1, outside), 1);
    EXPECT_EQ(f.m->LinkStiffness[f.warp], 500.0);
    EXPECT_EQ(f.m->LinkUnstressedLength[f.weft], 4.0);
}

}  // namespace
}  // namespace orvane
