// Textile elements: which grid nodes become elements and which links they record, the lookup by root node,
// and the lengths, forces and strains checked against hand-computed values on a small grid.

#include "model/textile_elements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "model_file_test_support.h"
#include "support/model_building.h"

namespace orvane {
namespace {

using testing::AppendLink;
using testing::AppendNode;
using testing::NewModel;

constexpr int32_t kRow = 10000;

// A 3 x 3 textile grid, rows 4101..4103 and columns 1..3 (keys 41010001 ...), node (row r, column c) at
// x = 2c, y = 3r; every node linked to its key - 1 neighbour (warp, length 2) and its key - 10000 neighbour
// (weft, length 3). Only the centre (41020002) has all four neighbours. Returns the centre's index.
int CentreGrid(OrvaneDynamicModel& m) {
    int index[4][4] = {};
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) index[r][c] = AppendNode(m, (4100 + r) * kRow + c, 2.0 * c, 3.0 * r, 0);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) {
            if (c > 1) AppendLink(m, index[r][c], index[r][c - 1], 1.0, 100.0, 2.0);
            if (r > 1) AppendLink(m, index[r][c], index[r - 1][c], 1.0, 100.0, 3.0);
        }
    return index[2][2];
}

TEST(TextileElements, OnlyGridNodesWithAllFourNeighboursBecomeElements) {
    auto m = NewModel();
    const int centre = CentreGrid(*m);
    TextileElementList list;
    list.Count = 7;  // the list is replaced, not appended to
    CreateTextileElements(*m, list);
    ASSERT_EQ(list.Count, 1);
    const TextileElement& e = list.Elements[0];
    EXPECT_EQ(e.RootNode, centre);
    EXPECT_EQ(m->NodeKey[e.WarpNeighbourNode], 41020001);
    EXPECT_EQ(m->NodeKey[e.WarpOppositeNode], 41020003);
    EXPECT_EQ(m->NodeKey[e.WeftNeighbourNode], 41010002);
    EXPECT_EQ(m->NodeKey[e.WeftOppositeNode], 41030002);
    // The warp link joins the root to its key - 1 neighbour, the weft link to its key - 10000 neighbour.
    EXPECT_EQ(m->LinkNodeA[e.WarpLink], centre);
    EXPECT_EQ(m->LinkNodeB[e.WarpLink], e.WarpNeighbourNode);
    EXPECT_EQ(m->LinkNodeA[e.WeftLink], centre);
    EXPECT_EQ(m->LinkNodeB[e.WeftLink], e.WeftNeighbourNode);
    EXPECT_EQ(e.WeftReferenceLength, 3.0);
}

TEST(TextileElements, KeysOutsideTheTextileRangeMakeNoElements) {
    // The same cross of five nodes around each root key; only roots strictly inside 40,000,000..50,000,000
    // with keys read as row * 10000 + column count.
    struct Case {
        int32_t root;
        int expected;
    } cases[] = {{40010002, 1}, {49980002, 1}, {39990002, 0}, {50010002, 0}, {1020002, 0}, {99020002, 0}};
    for (const Case& c : cases) {
        auto m = NewModel();
        const int root = AppendNode(*m, c.root, 0, 0, 0);
        AppendNode(*m, c.root - 1, -1, 0, 0);
        AppendNode(*m, c.root + 1, 1, 0, 0);
        AppendNode(*m, c.root - kRow, 0, -1, 0);
        AppendNode(*m, c.root + kRow, 0, 1, 0);
        TextileElementList list;
        CreateTextileElements(*m, list);
        ASSERT_EQ(list.Count, c.expected) << c.root;
        if (c.expected) {
            EXPECT_EQ(list.Elements[0].RootNode, root);
            EXPECT_EQ(list.Elements[0].WarpLink, 0);  // no links: the element is still made
        }
    }
}

TEST(TextileElements, LowestLinkInEitherDirectionIsRecordedAndTheLastNodeCanBeARoot) {
    auto m = NewModel();
    const int warp = AppendNode(*m, 42000001, -1, 0, 0);
    const int opposite = AppendNode(*m, 42000003, 1, 0, 0);
    const int weft = AppendNode(*m, 41990002, 0, -1, 0);
    const int weftOpposite = AppendNode(*m, 42010002, 0, 1, 0);
    AppendLink(*m, weft, opposite, 1, 1, 1);                    // unrelated
    const int root = AppendNode(*m, 42000002, 0, 0, 0);         // the last node of the model
    const int warpFirst = AppendLink(*m, warp, root, 1, 1, 1);  // reversed ends still count
    AppendLink(*m, root, warp, 1, 1, 1);
    const int weftLink = AppendLink(*m, root, weft, 1, 1, 1.5);
    TextileElementList list;
    CreateTextileElements(*m, list);
    ASSERT_EQ(list.Count, 1);
    EXPECT_EQ(list.Elements[0].RootNode, root);
    EXPECT_EQ(list.Elements[0].WarpLink, warpFirst);
    EXPECT_EQ(list.Elements[0].WeftLink, weftLink);
    EXPECT_EQ(list.Elements[0].WeftOppositeNode, weftOpposite);
    EXPECT_EQ(list.Elements[0].WeftReferenceLength, 1.5);
}

TEST(TextileElements, FindByRootNodeGivesTheFirstPosition) {
    TextileElementList list;
    EXPECT_EQ(list.FindByRootNode(0), -1);  // empty list: even the zero of an empty element is not found
    TextileElement e;
    for (int root : {5, 9, 5}) {
        e.RootNode = root;
        ASSERT_TRUE(list.Add(e));
    }
    EXPECT_EQ(list.FindByRootNode(5), 0);
    EXPECT_EQ(list.FindByRootNode(9), 1);
    EXPECT_EQ(list.FindByRootNode(7), -1);
    list.Count = MaxTextileElements;
    EXPECT_FALSE(list.Add(e));
}

TEST(TextileElementForces, FollowTheLinkLawOfEachDirection) {
    auto m = NewModel();
    const int centre = CentreGrid(*m);
    TextileElementList list;
    CreateTextileElements(*m, list);
    const TextileElement e = list.Elements[0];
    // Stretch: the warp neighbour moves to x = -1 (Lw = 5, 3 and 4 apart in x and z), the weft neighbour to
    // y = 3 - 3.3 (Lf = 3.3).
    m->NodePositionX[e.WarpNeighbourNode] = 4.0 - 3.0;
    m->NodePositionZ[e.WarpNeighbourNode] = 4.0;
    m->NodePositionY[e.WeftNeighbourNode] = 6.0 - 3.3;
    // Warp link elastic (EA 100, L0 2), weft link a force-density link (q = 1.0): raise the elastic count to
    // cover the warp link only when it lies below the weft link.
    ASSERT_LT(e.WarpLink, e.WeftLink);
    m->NumberOfElasticLinks = e.WarpLink;
    TextileElementForces f;
    ASSERT_TRUE(GetTextileElementForces(*m, list, 0, f));
    EXPECT_DOUBLE_EQ(f.warpLength, 5.0);
    EXPECT_DOUBLE_EQ(f.weftLength, 3.3);
    EXPECT_DOUBLE_EQ(f.warpForce, 100.0 * (5.0 - 2.0) / 2.0);
    EXPECT_DOUBLE_EQ(f.weftForce, 1.0 * 3.3);
    double ew = 0, ef = 0;
    // The weft strain keeps its reference length from creation when the link's L0 changes later.
    m->LinkUnstressedLength[e.WeftLink] = 1.0;
    EXPECT_TRUE(GetTextileElementStrains(*m, e, f, ew, ef));
    EXPECT_DOUBLE_EQ(ew, 1.5);
    EXPECT_NEAR(ef, 0.1, 1e-12);
    EXPECT_EQ(centre, e.RootNode);
}

TEST(TextileElementForces, RefuseElementsThatNoLongerFitTheModel) {
    auto m = NewModel();
    CentreGrid(*m);
    TextileElementList list;
    CreateTextileElements(*m, list);
    TextileElementForces f;
    EXPECT_FALSE(GetTextileElementForces(*m, list, 1, f));  // past the count
    EXPECT_FALSE(GetTextileElementForces(*m, list, -1, f));
    // A smaller model loaded after the list was made: the element names nodes past the node count.
    auto small = NewModel();
    AppendNode(*small, 1, 0, 0, 0);
    EXPECT_FALSE(GetTextileElementForces(*small, list, 0, f));
    EXPECT_EQ(f.warpLength, 0.0);
    // Without links or reference lengths the strains are undefined (0) rather than infinite.
    TextileElement bare = list.Elements[0];
    bare.WarpLink = bare.WeftLink = 0;
    bare.WeftReferenceLength = 0.0;
    double ew = 7, ef = 7;
    ASSERT_TRUE(GetTextileElementForces(*m, list, 0, f));
    EXPECT_FALSE(GetTextileElementStrains(*m, bare, f, ew, ef));
    EXPECT_EQ(ew, 0.0);
    EXPECT_EQ(ef, 0.0);
    m->LinkUnstressedLength[list.Elements[0].WarpLink] = 0.0;
    EXPECT_FALSE(GetTextileElementStrains(*m, list.Elements[0], f, ew, ef));
    EXPECT_TRUE(std::isfinite(ew));
}

}  // namespace
}  // namespace orvane
