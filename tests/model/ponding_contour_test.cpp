// The ponding contour on surfaces whose water line is known by hand: a pyramid pit z = max(|x - 10|, |y -
// 10|), whose cut at height L is the square of half-width L around (10, 10) (perimeter 8 L), a tilted plane
// that holds no water, and a rippled surface whose cut does not fit in the record.
#include "model/ponding_contour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace orvane {
namespace {

using M = OrvaneDynamicModel;

// An n x n grid over 0..20 with z = height(x, y); boundary nodes are keyed above 90000000. Each cell is split
// along the diagonal that points at the centre, so every triangle lies in one face of the pit and the
// surface is exactly the pyramid.
template <typename Height>
std::unique_ptr<M> Grid(int n, Height height, bool keyBoundary = true) {
    auto m = std::make_unique<M>();
    auto index = [n](int i, int j) { return j * (n + 1) + i + 1; };
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const int k = index(i, j);
            const double x = 20.0 * i / n, y = 20.0 * j / n;
            const bool boundary = i == 0 || j == 0 || i == n || j == n;
            m->NodeKey[k] = (boundary && keyBoundary ? 90000000 : 40000000) + j * 1000 + i;
            m->NodePositionX[k] = x;
            m->NodePositionY[k] = y;
            m->NodePositionZ[k] = height(x, y, i, j);
        }
    m->NumberOfAllNodes = m->NumberOfFullyFixedNodes = (n + 1) * (n + 1);
    auto triangle = [&](int a, int b, int c) {
        const int t = ++m->NumberOfTriangles;
        m->TriangleNodeA[t] = a;
        m->TriangleNodeB[t] = b;
        m->TriangleNodeC[t] = c;
    };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int a = index(i, j), b = index(i + 1, j), c = index(i + 1, j + 1), d = index(i, j + 1);
            const bool mainDiagonal = (2 * i < n) == (2 * j < n);  // south-west and north-east quarters
            if (mainDiagonal) {
                triangle(a, b, c);
                triangle(a, c, d);
            } else {
                triangle(a, b, d);
                triangle(b, c, d);
            }
        }
    return m;
}

std::unique_ptr<M> PyramidPit(int n = 20) {
    return Grid(
        n, [](double x, double y, int, int) { return std::max(std::fabs(x - 10.0), std::fabs(y - 10.0)); });
}

double TotalLinkLength(const M& m) {
    double sum = 0.0;
    for (int l = 1; l <= m.NumberOfAllLinks; ++l) {
        const int a = m.LinkNodeA[l], b = m.LinkNodeB[l];
        sum += std::hypot(m.NodePositionX[a] - m.NodePositionX[b], m.NodePositionY[a] - m.NodePositionY[b],
                          m.NodePositionZ[a] - m.NodePositionZ[b]);
    }
    return sum;
}

// Every linked node of `contour` lies on the pit's square of half-width L at height L and meets two link ends
// (closed loops), and the pieces add up to the square's perimeter.
void ExpectPitSquare(const M& contour, double L) {
    ASSERT_GT(contour.NumberOfAllLinks, 0);
    EXPECT_EQ(CountNodesOfValence(contour, 1), 0);
    EXPECT_EQ(CountNodesOfValence(contour, 0) + CountNodesOfValence(contour, 2), contour.NumberOfAllNodes);
    for (int l = 1; l <= contour.NumberOfAllLinks; ++l)
        for (int node : {contour.LinkNodeA[l], contour.LinkNodeB[l]}) {
            ASSERT_GE(node, 1);
            ASSERT_LE(node, contour.NumberOfAllNodes);
            const double x = contour.NodePositionX[node], y = contour.NodePositionY[node];
            EXPECT_NEAR(std::max(std::fabs(x - 10.0), std::fabs(y - 10.0)), L, 2e-5) << x << " " << y;
            EXPECT_NEAR(contour.NodePositionZ[node], L, 1e-6);
        }
    EXPECT_NEAR(TotalLinkLength(contour), 8.0 * L, 1e-3);
}

TEST(PondingContour, ThePitCutIsItsSquareAsClosedLoopsOfFixedNodes) {
    const auto pit = PyramidPit();
    auto contour = std::make_unique<M>();
    // A contour record that held something else (a props mesh): it is emptied, class counts included.
    contour->NumberOfTriangles = 7;
    contour->NumberOfCompressiveLinks = 3;
    contour->NumberOfElasticLinks = 40;
    for (const double L : {7.25, 3.1, 0.4}) {
        SCOPED_TRACE(L);
        ASSERT_TRUE(BuildPondingContour(*pit, L, *contour));
        ExpectPitSquare(*contour, L);
        for (int i = 1; i <= contour->NumberOfAllNodes; ++i) {
            EXPECT_EQ(contour->NodeKey[i], 77000000 + i);
            EXPECT_EQ(contour->NodeFreeX[i] + contour->NodeFreeY[i] + contour->NodeFreeZ[i], 0);
        }
        EXPECT_EQ(contour->NumberOfFullyFixedNodes, contour->NumberOfAllNodes);
        EXPECT_EQ(contour->NumberOfFreeOrPartiallyFixedNodes, 0);
        EXPECT_EQ(contour->NumberOfElasticLinks, contour->NumberOfAllLinks);
        EXPECT_EQ(contour->NumberOfCompressiveLinks, 0);
        EXPECT_EQ(contour->NumberOfTriangles, 0);
        EXPECT_EQ(contour->LinkForceDensity[1] + contour->LinkStiffness[1] + contour->LinkUnstressedLength[1],
                  0.0);
    }
    // Below the pit's bottom the plane misses the surface.
    ASSERT_TRUE(BuildPondingContour(*pit, -0.5, *contour));
    EXPECT_EQ(contour->NumberOfAllNodes, 0);
    EXPECT_EQ(contour->NumberOfAllLinks, 0);
}

TEST(PondingContour, ThePitFillsToItsLowestBoundaryPoint) {
    // The rim at height 10 except one low edge node (x = 20, y = 10) at 9.02: water stands at 9.02. Its line
    // is the square of half-width 9.02 except where the side x = 19.02 reaches out to the low node: the
    // piece from y = 9.98 to 10.02 gives way to two lines from (19.02, 9.98) and (19.02, 10.02) to (20, 10).
    const auto pit = Grid(20, [](double x, double y, int i, int j) {
        if (i == 20 && j == 10) return 9.02;
        return std::max(std::fabs(x - 10.0), std::fabs(y - 10.0));
    });
    auto contour = std::make_unique<M>();
    const PondingContourResult r = CreatePondingContour(*pit, *contour);
    EXPECT_TRUE(r.hasBoundary);
    EXPECT_DOUBLE_EQ(r.lowestBoundaryZ, 9.02);
    EXPECT_EQ(r.truncatedLevels, 0);
    EXPECT_EQ(r.level, 0);
    EXPECT_DOUBLE_EQ(r.levelZ, 9.02);
    EXPECT_EQ(CountNodesOfValence(*contour, 1), 0);
    EXPECT_NEAR(TotalLinkLength(*contour), 8 * 9.02 - 0.04 + 2 * std::hypot(0.98, 0.02), 1e-3);
}

TEST(PondingContour, ASurfaceThatDrainsHoldsNoWater) {
    // A plane tilted down towards x = 0: its lowest boundary points are its lowest points.
    const auto slope = Grid(10, [](double x, double, int, int) { return 1.0 + 0.1 * x; });
    auto contour = std::make_unique<M>();
    const PondingContourResult r = CreatePondingContour(*slope, *contour);
    EXPECT_TRUE(r.hasBoundary);
    EXPECT_DOUBLE_EQ(r.lowestBoundaryZ, 1.0);
    EXPECT_EQ(r.level, -1);
    EXPECT_NEAR(r.levelZ, 1.0 - 19 * 0.005, 1e-12);
    EXPECT_EQ(contour->NumberOfAllLinks, 0);  // the last level misses the plane

    // Without boundary nodes the search starts at 10000 and cuts nothing.
    const auto unkeyed = Grid(
        4, [](double x, double y, int, int) { return std::max(std::fabs(x - 10.0), std::fabs(y - 10.0)); },
        false);
    const PondingContourResult none = CreatePondingContour(*unkeyed, *contour);
    EXPECT_FALSE(none.hasBoundary);
    EXPECT_EQ(none.lowestBoundaryZ, PondingNoBoundaryZ);
    EXPECT_EQ(none.level, -1);
    EXPECT_EQ(contour->NumberOfAllNodes, 0);
}

TEST(PondingContour, ACutTooLargeForTheRecordKeepsWhatFitsAndDoesNotCount) {
    // Inner nodes alternately 1 above and below z = 0: every inner triangle of a 69 x 69 grid (4900 nodes, as
    // many as the record holds and no more) crosses each level from 0 (the lowest boundary point) down to
    // -0.095, far more pieces than 5000 nodes hold.
    constexpr int n = 69;
    static_assert((n + 1) * (n + 1) <= M::MaxNodes, "the surface itself must fit in the record");
    const auto ripples = Grid(n, [](double, double, int i, int j) {
        const bool boundary = i == 0 || j == 0 || i == n || j == n;
        return (i + j) % 2 ? 1.0 : (boundary ? 0.0 : -1.0);
    });
    auto contour = std::make_unique<M>();
    EXPECT_FALSE(BuildPondingContour(*ripples, 0.0, *contour));
    EXPECT_LE(contour->NumberOfAllNodes, M::MaxNodes);
    EXPECT_GT(contour->NumberOfAllNodes, M::MaxNodes - 2);
    for (int l = 1; l <= contour->NumberOfAllLinks; ++l) {
        EXPECT_GE(std::min(contour->LinkNodeA[l], contour->LinkNodeB[l]), 1);
        EXPECT_LE(std::max(contour->LinkNodeA[l], contour->LinkNodeB[l]), contour->NumberOfAllNodes);
    }
    const PondingContourResult r = CreatePondingContour(*ripples, *contour);
    EXPECT_EQ(r.truncatedLevels, PondingLevelCount);
    EXPECT_EQ(r.level, -1);
}

// A square loop of four links whose corners were cut as separate ends, one corner as three ends that chain
// (each within the tolerance of the next, the outer two not).
TEST(MergeCoincidentNodes, JoinsEveryEndOfACornerIntoItsFirstNode) {
    auto m = std::make_unique<M>();
    const double corners[][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    auto add = [&](double x, double y) {
        const int i = ++m->NumberOfAllNodes;
        m->NodeKey[i] = 77000000 + i;
        m->NodePositionX[i] = x;
        m->NodePositionY[i] = y;
        return i;
    };
    auto link = [&](int a, int b) {
        const int l = ++m->NumberOfAllLinks;
        m->LinkNodeA[l] = a;
        m->LinkNodeB[l] = b;
    };
    for (int c = 0; c < 4; ++c) {
        const double* p = corners[c];
        const double* q = corners[(c + 1) % 4];
        const int a = add(p[0], p[1]);
        const int b = add(q[0] + (c == 0 ? 0.0014 : 0.0), q[1]);  // corner (1, 0): one end at 1.0014 ...
        link(a, b);
    }
    link(add(1.0007, 0.0), add(1.0, 0.0));  // ... and a short piece 1.0007 -> 1.0 between it and 1.0
    m->NumberOfTriangles = 1;
    m->TriangleNodeA[1] = 2;
    m->TriangleNodeB[1] = 3;
    m->TriangleNodeC[1] = 10;
    m->NumberOfElasticLinks = m->NumberOfAllLinks;
    ASSERT_EQ(CountNodesOfValence(*m, 1), 10);

    MergeCoincidentNodes(*m, 0.001);
    // Corner (1, 0) is node 2 (1.0014), 3 (1.0), 9 (1.0007) and 10 (1.0): 2 and 3 lie 0.0014 apart, but 9
    // lies within 0.001 of both, so all four are one point and every end there names node 2.
    EXPECT_EQ(CountNodesOfValence(*m, 1), 0);
    EXPECT_EQ(CountNodesOfValence(*m, 2), 3);  // the other three corners
    EXPECT_EQ(CountNodesOfValence(*m, 4), 1);  // corner (1, 0) with the short piece folded onto it
    EXPECT_EQ(m->LinkNodeA[2], 2);
    EXPECT_EQ(m->LinkNodeA[5], 2);
    EXPECT_EQ(m->LinkNodeB[5], 2);
    EXPECT_EQ(m->TriangleNodeB[1], 2);
    EXPECT_EQ(m->TriangleNodeC[1], 2);
    EXPECT_EQ(m->NumberOfAllNodes, 10);  // nodes are not removed
}

// Coordinates of any finite size (a model file may hold them) and NaN: nodes still merge only with their
// neighbours within the tolerance, and the cell arithmetic neither overflows nor converts out of range.
TEST(MergeCoincidentNodes, FarAndNotANumberCoordinatesMergeOnlyTrueNeighbours) {
    auto m = std::make_unique<M>();
    const double nan = std::nan("");
    const double points[][3] = {
        {1e12, 0, 0},           // 1
        {1e12 + 0.0005, 0, 0},  // 2: within the tolerance of 1
        {1e300, 0, 0},          // 3
        {-1e300, 0, 0},         // 4
        {0, -1e300, 1e300},     // 5
        {nan, 0, 0},            // 6
        {nan, 0, 0},            // 7: NaN is nobody's neighbour, not even NaN's
        {1e30, 1e30, 1e30},     // 8
    };
    for (const auto& p : points) {
        const int i = ++m->NumberOfAllNodes;
        m->NodePositionX[i] = p[0];
        m->NodePositionY[i] = p[1];
        m->NodePositionZ[i] = p[2];
    }
    const int n = m->NumberOfAllNodes;
    for (int i = 1; i <= n; ++i) {
        const int l = ++m->NumberOfAllLinks;
        m->LinkNodeA[l] = i;
        m->LinkNodeB[l] = i;
    }
    MergeCoincidentNodes(*m, 0.001);
    const int expected[] = {1, 1, 3, 4, 5, 6, 7, 8};
    for (int l = 1; l <= n; ++l) EXPECT_EQ(m->LinkNodeA[l], expected[l - 1]) << "node " << l;
}

}  // namespace
}  // namespace orvane
