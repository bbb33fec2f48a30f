// The arch truss along a straight edge: chord nodes at the depth and width each segment asks for (measured
// as distances and directions, not by the construction's own formulas), the members it joins, the edge it
// frees, and the edges it cannot build on.
#include "model/arch_truss.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <utility>

namespace orvane {
namespace {

using M = OrvaneDynamicModel;

struct P3 {
    double x, y, z;
    P3 operator-(const P3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    P3 operator+(const P3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    P3 operator*(double s) const { return {x * s, y * s, z * s}; }
    double dot(const P3& o) const { return x * o.x + y * o.y + z * o.z; }
    double norm() const { return std::sqrt(dot(*this)); }
};

P3 At(const M& m, int32_t key) {
    const int i = m.FindNodeIndex(key);
    EXPECT_NE(i, 0) << key;
    return {m.NodePositionX[i], m.NodePositionY[i], m.NodePositionZ[i]};
}

// Edge E_0..E_17 at (1 + i, 0, 2); with `second`, the second edge F_i at (1 + i, -1, 2). All fixed.
std::unique_ptr<M> StraightEdges(bool second) {
    auto m = std::make_unique<M>();
    for (int b = 0; b < (second ? 2 : 1); ++b) {
        const ArchBoundaryKeys keys = ArchBoundaryChain(b);
        for (int i = 0; i < ArchBoundaryNodeCount; ++i)
            m->AddOrMoveNode(keys[i], GeomLibPoint(1.0 + i, -b, 2.0), 0, 0, 0, false);
    }
    return m;
}

const P3 kCentre{10, 10, -4};
const P3 kEdge{1, 0, 0};

double ProfileAt(int i, double ends, double middle) {
    return ends + std::sin(i * M_PI / 16) * (middle - ends);
}

// A and B lie 2 l apart across the arch plane (square to the edge and to the radius through the segment's
// midpoint), and their middle lies h out from that midpoint along the radius.
void ExpectChordPair(const P3& A, const P3& B, const P3& mid, double h, double l) {
    const P3 across = A - B, out = (A + B) * 0.5 - mid, radius = mid - kCentre;
    EXPECT_NEAR(across.norm(), 2 * l, 1e-5);
    EXPECT_NEAR(across.dot(kEdge), 0.0, 1e-5);
    EXPECT_NEAR(across.dot(radius), 0.0, 1e-4);
    EXPECT_NEAR(out.norm(), h, 1e-5);
    EXPECT_NEAR(out.dot(radius), h * radius.norm(), 1e-4);  // along the radius, outwards
}

bool Joined(const M& m, int32_t a, int32_t b) {
    const int ia = m.FindNodeIndex(a), ib = m.FindNodeIndex(b);
    for (int l = 1; l <= m.NumberOfCompressiveLinks; ++l)
        if ((m.LinkNodeA[l] == ia && m.LinkNodeB[l] == ib) || (m.LinkNodeA[l] == ib && m.LinkNodeB[l] == ia))
            return true;
    return false;
}

bool Free(const M& m, int32_t key) {
    const int i = m.FindNodeIndex(key);
    return m.NodeFreeX[i] == 1 && m.NodeFreeY[i] == 1 && m.NodeFreeZ[i] == 1;
}

void ExpectLengthsAreCurrent(const M& m) {
    for (int l = 1; l <= m.NumberOfCompressiveLinks; ++l) {
        const P3 a{m.NodePositionX[m.LinkNodeA[l]], m.NodePositionY[m.LinkNodeA[l]],
                   m.NodePositionZ[m.LinkNodeA[l]]};
        const P3 b{m.NodePositionX[m.LinkNodeB[l]], m.NodePositionY[m.LinkNodeB[l]],
                   m.NodePositionZ[m.LinkNodeB[l]]};
        EXPECT_NEAR(m.LinkUnstressedLength[l], (a - b).norm(), 1e-5);
        EXPECT_EQ(m.LinkForceDensity[l], 1.0);
        EXPECT_EQ(m.LinkStiffness[l], 6000.0);
    }
}

TEST(ArchTruss, SingleBoundaryChordsFollowTheSineProfile) {
    auto m = StraightEdges(false);
    const ArchBoundaryKeys k = ArchBoundaryChain(0);
    ArchTrussSettings s;
    s.doubleBoundary = false;
    s.endsDepth = 0.4;
    s.middleDepth = 1.2;
    s.endsWidth = 0.2;
    s.middleWidth = 0.6;
    ASSERT_EQ(CheckArchTrussPossible(*m, false), "");
    const ArchTrussResult r = CreateArchTruss(*m, s);
    EXPECT_EQ(r.members, 150);
    EXPECT_EQ(r.skippedMembers, 0);
    EXPECT_EQ(m->NumberOfAllNodes, 18 + 34);
    EXPECT_EQ(m->NumberOfCompressiveLinks, 150);
    for (int i = 0; i < 17; ++i) {
        SCOPED_TRACE(i);
        const P3 mid = (At(*m, k[i]) + At(*m, k[i + 1])) * 0.5;
        ExpectChordPair(At(*m, ArchChordKeyA + i), At(*m, ArchChordKeyB + i), mid, ProfileAt(i, 0.4, 1.2),
                        ProfileAt(i, 0.2, 0.6));
        EXPECT_TRUE(Free(*m, ArchChordKeyA + i));
        EXPECT_TRUE(Free(*m, ArchChordKeyB + i));
        for (auto [a, b] : {std::pair{k[i], ArchChordKeyA + i},
                            {k[i], ArchChordKeyB + i},
                            {k[i + 1], ArchChordKeyA + i},
                            {k[i + 1], ArchChordKeyB + i},
                            {ArchChordKeyA + i, ArchChordKeyB + i},
                            {k[i], k[i + 1]}})
            EXPECT_TRUE(Joined(*m, a, b)) << a << " " << b;
    }
    // The depth peaks at the middle segment; the chords and diagonals alternate.
    EXPECT_NEAR(ProfileAt(8, 0.4, 1.2), 1.2, 1e-12);
    EXPECT_TRUE(Joined(*m, ArchChordKeyB + 0, ArchChordKeyA + 1));  // odd: b_0 - a_1
    EXPECT_TRUE(Joined(*m, ArchChordKeyA + 1, ArchChordKeyB + 2));  // even: a_1 - b_2
    EXPECT_FALSE(Joined(*m, ArchChordKeyA + 0, ArchChordKeyB + 1));
    ExpectLengthsAreCurrent(*m);
    // The edge between the corners is freed, the corners stay fixed where they were.
    for (int i = 1; i <= 16; ++i) EXPECT_TRUE(Free(*m, k[i])) << i;
    EXPECT_FALSE(Free(*m, k[0]));
    EXPECT_FALSE(Free(*m, k[17]));
    EXPECT_NEAR(At(*m, k[5]).y, 0.0, 0.0);
}

TEST(ArchTruss, DoubleBoundaryMovesBothEdgesOntoTheChords) {
    auto m = StraightEdges(true);
    const ArchBoundaryKeys k = ArchBoundaryChain(0), kk = ArchBoundaryChain(1);
    ArchTrussSettings s;  // ends and middle alike: 0.8 deep, 0.8 wide
    ASSERT_EQ(CheckArchTrussPossible(*m, true), "");
    const ArchTrussResult r = CreateArchTruss(*m, s);
    EXPECT_EQ(r.members, 150);
    EXPECT_EQ(m->NumberOfAllNodes, 36 + 18);
    for (int i = 0; i < 17; ++i) {
        SCOPED_TRACE(i);
        // g_i keeps the edge's old place; E_i and F_i went to the chords of the old segment.
        const P3 old{1.0 + i, 0, 2}, next{2.0 + i, 0, 2};
        const P3 g = At(*m, ArchChordKeyA + i);
        EXPECT_NEAR((g - old).norm(), 0.0, 1e-6);
        ExpectChordPair(At(*m, kk[i]), At(*m, k[i]), (old + next) * 0.5, 0.8, 0.8);
        EXPECT_TRUE(Joined(*m, k[i], kk[i]));
        EXPECT_TRUE(Joined(*m, ArchChordKeyA + i, ArchChordKeyA + i + 1));
    }
    EXPECT_NEAR((At(*m, k[17]) - P3{18, 0, 2}).norm(), 0.0, 1e-6);
    EXPECT_NEAR((At(*m, kk[17]) - P3{18, -1, 2}).norm(), 0.0, 1e-6);
    EXPECT_TRUE(Joined(*m, k[0], kk[1]));  // odd: k_0 - k'_1
    EXPECT_TRUE(Joined(*m, kk[1], k[2]));  // even: k'_1 - k_2
    ExpectLengthsAreCurrent(*m);
    for (int i = 0; i < 18; ++i) {
        EXPECT_TRUE(Free(*m, k[i])) << i;
        EXPECT_TRUE(Free(*m, kk[i])) << i;
    }
    EXPECT_FALSE(Free(*m, ArchChordKeyA + 16));
    EXPECT_TRUE(Free(*m, ArchChordKeyA + 17));
}

TEST(ArchTruss, ATrussWithoutWidthLeavesOutItsZeroLengthMembers) {
    for (const bool twoEdges : {false, true}) {
        SCOPED_TRACE(twoEdges);
        auto m = StraightEdges(twoEdges);
        ArchTrussSettings s;
        s.doubleBoundary = twoEdges;
        s.endsWidth = s.middleWidth = 0.0;
        const ArchTrussResult r = CreateArchTruss(*m, s);
        EXPECT_EQ(r.skippedMembers, 17);  // the rungs across the truss
        EXPECT_EQ(r.members, 133);
        for (int l = 1; l <= m->NumberOfCompressiveLinks; ++l) EXPECT_GT(m->LinkUnstressedLength[l], 1e-6);
    }
}

TEST(ArchTruss, MissingEdgeNodesAndAFullRecordAreNamed) {
    auto m = StraightEdges(false);
    EXPECT_EQ(CheckArchTrussPossible(*m, true),
              "The model has no node with the key 99001001; the arch truss needs the second edge 99001001, "
              "91120001 to 91120016, 99001006.");
    m->NodeKey[m->FindNodeIndex(90120009)] = 123;
    EXPECT_EQ(
        CheckArchTrussPossible(*m, false),
        "The model has no node with the key 90120009; the arch truss needs the edge 99000001, 90120001 to "
        "90120016, 99000006.");
    m->NodeKey[m->FindNodeIndex(123)] = 90120009;
    for (int32_t key = 1; m->NumberOfAllNodes < M::MaxNodes - 33; ++key)
        m->AddOrMoveNode(key, GeomLibPoint(0, 0, 0), 0, 0, 0, false);
    EXPECT_NE(CheckArchTrussPossible(*m, false), "");
    EXPECT_EQ(
        CheckArchTrussPossible(*m, false).rfind("The arch truss needs up to 34 nodes and 150 links more", 0),
        0u);
}

}  // namespace
}  // namespace orvane
