// Contacting tools on small models whose answers follow from distances alone: the sphere loop's order,
// placement, anchors, links and limits; the keys that are never restrained or already taken; removal; the
// strut from the origin and the fixed node on the props; and refusals that leave a full model unchanged.

#include "model/contacting_tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "model_file_test_support.h"
#include "support/model_building.h"

namespace orvane {
namespace {

using testing::AppendNode;
using testing::kFixed;
using testing::kFree;
using testing::NewModel;

double DistanceFrom(const OrvaneDynamicModel& m, int i, double x, double y, double z) {
    return std::sqrt((m.NodePositionX[i] - x) * (m.NodePositionX[i] - x) +
                     (m.NodePositionY[i] - y) * (m.NodePositionY[i] - y) +
                     (m.NodePositionZ[i] - z) * (m.NodePositionZ[i] - z));
}

// Runs passes until none is left or `limit` passes were made; the passes made, in order.
std::vector<SphereRestraintPass> RunSphere(OrvaneDynamicModel& m, const SphereRestraintSettings& s,
                                           int& count, int limit = kMaxSphereRestraintPasses) {
    std::vector<SphereRestraintPass> made;
    for (int p = 0; p < limit; ++p) {
        const SphereRestraintPass pass = RestrainNearestNodeOntoSphere(m, s, count, nullptr, "Test");
        if (pass.result != SphereRestraintPass::Result::Restrained) break;
        made.push_back(pass);
    }
    return made;
}

// Nodes around the centre (2, 3, 1) at known distances in different directions: free ones at 3, 1, 4, 2 and
// 6, a helper node (key in the never-restrained range) at 0.5 and a fixed corner at 4.5.
struct SphereFixture {
    SphereFixture() {
        sphere.centre = Vector3f(2, 3, 1);
        sphere.radius = 5;
        sphere.offset = 0.1;
        const struct {
            int32_t key;
            double dx, dy, dz;
            bool free;
        } nodes[] = {{40010001, 3, 0, 0, true},     {40010002, 0, 1, 0, true}, {40010003, 0, 0, -4, true},
                     {40010004, 1.2, 1.6, 0, true}, {40010005, 0, 6, 0, true}, {55000001, 0.5, 0, 0, false},
                     {99000001, 0, 0, 4.5, false}};
        for (const auto& n : nodes)
            AppendNode(*m, n.key, 2 + n.dx, 3 + n.dy, 1 + n.dz, n.free ? kFree : kFixed);
        PrepareSphereRestraintFlags(*m);
    }
    std::unique_ptr<OrvaneDynamicModel> m = NewModel();
    SphereRestraintSettings sphere;
    int count = 0;
};

TEST(SphereRestraints, NearestFirstOntoTheSphereWithStrutsFromTheCentre) {
    SphereFixture f;
    const std::vector<SphereRestraintPass> made = RunSphere(*f.m, f.sphere, f.count);
    // Inside r + offset = 5.1: distances 1, 2, 3, 4 and the corner at 4.5, nearest first; the helper node at
    // 0.5 and the node at 6 are left; the anchors made at the centre are never taken up themselves.
    const int32_t order[] = {40010002, 40010004, 40010001, 40010003, 99000001};
    const float distance[] = {1, 2, 3, 4, 4.5f};
    ASSERT_EQ(made.size(), std::size(order));
    for (size_t k = 0; k < made.size(); ++k) {
        const SphereRestraintPass& p = made[k];
        EXPECT_EQ(p.nodeKey, order[k]) << k;
        EXPECT_NEAR(p.distance, distance[k], 1e-6f) << k;
        EXPECT_EQ(p.anchorKey, ContactRestraintKeyBase + 1 + static_cast<int32_t>(k));
        EXPECT_NEAR(DistanceFrom(*f.m, p.node, 2, 3, 1), 5.0, 1e-5) << k;
        const int anchor = f.m->FindNodeIndex(p.anchorKey);
        ASSERT_GT(anchor, 0);
        EXPECT_NEAR(DistanceFrom(*f.m, anchor, 2, 3, 1), 0.0, 1e-6);
        EXPECT_EQ(f.m->NodeFreeX[anchor] + f.m->NodeFreeY[anchor] + f.m->NodeFreeZ[anchor], 0);
    }
    EXPECT_EQ(f.count, 5);
    // The node first at (2, 4, 1) now sits straight out on the sphere at (2, 8, 1).
    EXPECT_NEAR(f.m->NodePositionY[made[0].node], 8.0, 1e-5);
    EXPECT_NEAR(f.m->NodePositionX[made[0].node], 2.0, 1e-6);
    // Five struts from anchor to node, each longer (5.1) than the radius the node was placed at.
    EXPECT_EQ(f.m->NumberOfAllLinks, 5);
    EXPECT_EQ(f.m->NumberOfCompressiveLinks, 5);
    for (int l = 1; l <= 5; ++l) {
        EXPECT_DOUBLE_EQ(f.m->LinkUnstressedLength[l], 5.1);
        EXPECT_DOUBLE_EQ(f.m->LinkForceDensity[l], 1.0);
        EXPECT_DOUBLE_EQ(f.m->LinkStiffness[l], 1000.0);
        EXPECT_TRUE(IsContactRestraintNodeKey(f.m->NodeKey[f.m->LinkNodeA[l]]));
        EXPECT_FALSE(IsContactRestraintNodeKey(f.m->NodeKey[f.m->LinkNodeB[l]]));
    }
    // The helper node and the far node never moved.
    EXPECT_DOUBLE_EQ(f.m->NodePositionX[6], 2.5);
    EXPECT_DOUBLE_EQ(f.m->NodePositionY[5], 9.0);
}

TEST(SphereRestraints, OutsideAnchorsTiesAndTakenKeys) {
    SphereFixture f;
    f.sphere.inside = false;
    f.sphere.tie = true;
    // A restraint anchor already in the model (a loaded model): its key is skipped, the node stays put.
    AppendNode(*f.m, ContactRestraintKeyBase + 1, 50, 50, 50, kFixed);
    f.m->NodeSelected[f.m->NumberOfAllNodes] = 1;
    const std::vector<SphereRestraintPass> made = RunSphere(*f.m, f.sphere, f.count, 1);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].anchorKey, ContactRestraintKeyBase + 2);
    EXPECT_EQ(f.count, 2);
    EXPECT_DOUBLE_EQ(f.m->NodePositionX[f.m->FindNodeIndex(ContactRestraintKeyBase + 1)], 50.0);
    // The anchor lies 100 out along the ray through the node (here +y), the tie spans 100 - 5.1.
    const int anchor = f.m->FindNodeIndex(ContactRestraintKeyBase + 2);
    EXPECT_NEAR(f.m->NodePositionY[anchor], 103.0, 1e-4);
    EXPECT_EQ(f.m->NumberOfCompressiveLinks, 0);
    EXPECT_EQ(f.m->NumberOfElasticLinks, 1);
    EXPECT_NEAR(f.m->LinkUnstressedLength[1], 94.9, 1e-12);
}

TEST(SphereRestraints, FiftyPassesAtMostAndANodeOnTheCentreGoesUp) {
    auto m = NewModel();
    for (int k = 0; k < 60; ++k) AppendNode(*m, 40010001 + k, 10 + 0.05 * k, 10, 0, kFree);
    PrepareSphereRestraintFlags(*m);
    SphereRestraintSettings s;
    s.centre = Vector3f(10, 10, 0);
    int count = 0;
    const std::vector<SphereRestraintPass> made = RunSphere(*m, s, count, 1000);
    EXPECT_EQ(made.size(), 60u);  // every pass takes one node; the caller stops at 50
    // The first node sat on the centre: no ray, so it went straight up onto the sphere.
    EXPECT_EQ(made[0].node, 1);
    EXPECT_NEAR(m->NodePositionX[1], 10.0, 1e-6);
    EXPECT_NEAR(m->NodePositionZ[1], 5.0, 1e-6);
}

TEST(SphereRestraints, RemovalTakesAnchorsAndLinksAndKeysStartAgain) {
    SphereFixture f;
    const int nodes = f.m->NumberOfAllNodes, links = f.m->NumberOfAllLinks;
    RunSphere(*f.m, f.sphere, f.count);
    ASSERT_EQ(f.count, 5);
    RemoveRestraints(*f.m, f.count);
    EXPECT_EQ(f.count, 0);
    EXPECT_EQ(f.m->NumberOfAllNodes, nodes);
    EXPECT_EQ(f.m->NumberOfAllLinks, links);
    for (int i = 1; i <= f.m->NumberOfAllNodes; ++i) EXPECT_FALSE(IsContactRestraintNodeKey(f.m->NodeKey[i]));
    // Again from the start: the nodes placed on the sphere (distance 5 < 5.1) are restrained again, keys
    // from 1.
    PrepareSphereRestraintFlags(*f.m);
    const std::vector<SphereRestraintPass> again = RunSphere(*f.m, f.sphere, f.count, 1);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].anchorKey, ContactRestraintKeyBase + 1);
}

TEST(SphereRestraints, FullModelIsRefusedAndLeftAsItWas) {
    SphereFixture f;
    f.m->NumberOfAllLinks = f.m->NumberOfElasticLinks = OrvaneDynamicModel::MaxLinks;
    const double y = f.m->NodePositionY[2];
    StringListConsole console;
    const SphereRestraintPass pass = RestrainNearestNodeOntoSphere(*f.m, f.sphere, f.count, &console, "Test");
    EXPECT_EQ(pass.result, SphereRestraintPass::Result::NoRoom);
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_EQ(console.lines[0].rfind("Test: Error! ", 0), 0u) << console.lines[0];
    EXPECT_EQ(f.count, 0);
    EXPECT_EQ(f.m->NumberOfAllNodes, 7);
    EXPECT_EQ(f.m->NodeSelected[2], 0);
    EXPECT_DOUBLE_EQ(f.m->NodePositionY[2], y);
}

TEST(ContactNodes, StrutFromTheOriginToTheNearestFreeNode) {
    auto m = NewModel();
    AppendNode(*m, 40010001, 9, 10, 5, kFree);
    AppendNode(*m, 40010002, 11, 10, 5, kFree);  // as near as the first: the lower index wins
    AppendNode(*m, 8, 10, 10, 5, kFixed);        // nearest, but fixed: not searched
    float d = 0;
    const int nearest = FindNearestNodeUpTo(*m, m->NumberOfFreeOrPartiallyFixedNodes, Vector3f(10, 10, 5), d);
    EXPECT_EQ(nearest, 1);
    EXPECT_FLOAT_EQ(d, 1.0f);
    const int32_t key = AddStrutFromOrigin(*m, nearest, nullptr, "Test");
    EXPECT_EQ(key, 4);  // NumberOfAllNodes + 1
    const int origin = m->FindNodeIndex(4);
    ASSERT_EQ(origin, 4);
    EXPECT_EQ(m->NodePositionX[origin] + m->NodePositionY[origin] + m->NodePositionZ[origin], 0.0);
    EXPECT_EQ(m->NodeFreeX[origin] + m->NodeFreeY[origin] + m->NodeFreeZ[origin], 0);
    ASSERT_EQ(m->NumberOfCompressiveLinks, 1);
    EXPECT_EQ(m->LinkNodeA[1], origin);
    EXPECT_EQ(m->LinkNodeB[1], 1);
    EXPECT_DOUBLE_EQ(m->LinkUnstressedLength[1], std::sqrt(81.0 + 100.0 + 25.0));
    EXPECT_DOUBLE_EQ(m->LinkForceDensity[1], 1.0);
    EXPECT_DOUBLE_EQ(m->LinkStiffness[1], 1000.0);

    // The next free key number is taken by the existing fixed node keyed 8 once there are 7 nodes: the new
    // node gets 9 and the existing one keeps its place.
    while (m->NumberOfAllNodes < 7) AppendNode(*m, 1000 + m->NumberOfAllNodes, 0, 0, 0, kFixed);
    EXPECT_EQ(AddStrutFromOrigin(*m, 2, nullptr, "Test"), 9);
    EXPECT_DOUBLE_EQ(m->NodePositionX[3], 10.0);
    EXPECT_EQ(m->LinkNodeA[1], m->FindNodeIndex(9));

    // No free node: nothing found.
    auto fixedOnly = NewModel();
    AppendNode(*fixedOnly, 1, 10, 10, 5, kFixed);
    EXPECT_EQ(
        FindNearestNodeUpTo(*fixedOnly, fixedOnly->NumberOfFreeOrPartiallyFixedNodes, Vector3f(10, 10, 5), d),
        0);
}

TEST(ContactNodes, RefusalsLeaveTheModelUnchanged) {
    auto m = NewModel();
    AppendNode(*m, 40010001, 9, 10, 5, kFree);
    StringListConsole console;
    EXPECT_EQ(AddStrutFromOrigin(*m, 2, &console, "TeButton5Click"), 0);  // no node 2
    m->NumberOfAllLinks = m->NumberOfElasticLinks = OrvaneDynamicModel::MaxLinks;
    EXPECT_EQ(AddStrutFromOrigin(*m, 1, &console, "TeButton5Click"), 0);
    EXPECT_EQ(m->NumberOfAllNodes, 1);
    m->NumberOfAllLinks = m->NumberOfElasticLinks = 0;
    m->NumberOfAllNodes = m->NumberOfFullyFixedNodes = OrvaneDynamicModel::MaxNodes;
    EXPECT_EQ(AddFixedNodeAt(*m, Vector3f(1, 2, 3), &console, "TeButton10Click"), 0);
    EXPECT_EQ(m->NumberOfAllNodes, OrvaneDynamicModel::MaxNodes);
    ASSERT_EQ(console.lines.size(), 3u);
    for (const std::string& line : console.lines)
        EXPECT_NE(line.find(": Error! "), std::string::npos) << line;

    auto room = NewModel();
    EXPECT_EQ(AddFixedNodeAt(*room, Vector3f(1, 2, 3), nullptr, "Test"), 1);
    EXPECT_DOUBLE_EQ(room->NodePositionZ[1], 3.0);
}

}  // namespace
}  // namespace orvane
