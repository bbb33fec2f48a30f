#pragma once
// The solver's benchmark nets at the record's capacity, shared by the benchmarks and by the regression
// baseline of the solver's results (tests/model/analysis_ff_baseline_test.cpp).

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include "model/orvane_dynamic_model.h"
#include "support/model_building.h"

namespace orvane {
namespace solver_nets {

constexpr int kSide = 70;
constexpr int kHangers = 50;

enum class NetKind { ForceDensity, Elastic, TElements };

// A 70 x 70 net (4900 nodes, 9660 links, the edge cables included).  Grid point (i, j) lies at (i, j); the
// boundary is fixed on the saddle z = c·(x - 34.5)·(y - 34.5), the interior starts flat under a load of
// -0.05 per node.  ForceDensity: every link q = 1.  Elastic: every link a tie (EA 1000, L0 0.98, 2 % short
// of the grid spacing) starting with q = 20.  TElements: the force-density net with 50 T-element hangers,
// each a dependent node in the middle of a link along row 35 pulled (q 0.2) towards an anchor 3 below.
// Node order: interior, dependent nodes, boundary, anchors; links row by row, T-element links last.
inline std::unique_ptr<OrvaneDynamicModel> BuildNet(NetKind kind) {
    auto model = std::make_unique<OrvaneDynamicModel>();
    OrvaneDynamicModel& m = *model;
    const double c = 0.004, mid = 0.5 * (kSide - 1);
    std::vector<int> at(kSide * kSide, 0);
    auto node = [&](double x, double y, double z, int flag) {
        return testing::AppendNode(m, x, y, z, {flag, flag, flag});
    };
    auto onBoundary = [](int i, int j) { return i == 0 || j == 0 || i == kSide - 1 || j == kSide - 1; };
    for (int i = 0; i < kSide; ++i)
        for (int j = 0; j < kSide; ++j)
            if (!onBoundary(i, j)) {
                at[i * kSide + j] = node(i, j, 0.0, 1);
                m.NodalLoadZ[at[i * kSide + j]] = -0.05;
            }
    const int hangers = kind == NetKind::TElements ? kHangers : 0;
    std::vector<int> dependent(hangers), anchor(hangers);
    for (int h = 0; h < hangers; ++h) dependent[h] = node(10 + h + 0.5, 35.0, 0.0, 1);
    for (int i = 0; i < kSide; ++i)
        for (int j = 0; j < kSide; ++j)
            if (onBoundary(i, j)) at[i * kSide + j] = node(i, j, c * (i - mid) * (j - mid), 0);
    for (int h = 0; h < hangers; ++h) anchor[h] = node(10 + h + 0.5, 35.0, -3.0, 0);

    auto link = [&](int a, int b, double q, double EA, double L0) {
        testing::AppendLink(m, a, b, q, EA, L0);
    };
    const bool elastic = kind == NetKind::Elastic;
    for (int i = 0; i < kSide; ++i)
        for (int j = 0; j < kSide; ++j) {
            const int n = at[i * kSide + j];
            if (i + 1 < kSide) {
                link(n, at[(i + 1) * kSide + j], elastic ? 20.0 : 1.0, elastic ? 1000.0 : 0.0, 0.98);
            }
            if (j + 1 < kSide) {
                link(n, at[i * kSide + j + 1], elastic ? 20.0 : 1.0, elastic ? 1000.0 : 0.0, 0.98);
            }
        }
    if (elastic) m.NumberOfElasticLinks = m.NumberOfAllLinks;
    for (int h = 0; h < hangers; ++h) {
        const int t = ++m.NumberOfTElements;
        m.TElementNodeA[t] = at[(10 + h) * kSide + 35];
        m.TElementNodeB[t] = at[(11 + h) * kSide + 35];
        m.TElementWeightA[t] = m.TElementWeightB[t] = 0.5;
        link(anchor[h], dependent[h], 0.2, 0.0, 0.0);
    }
    m.EPS = 1e-6;
    m.MaxOuterIterations = 50;
    return model;
}

// Numbers the free nodes of `m` (1..NumberOfFreeOrPartiallyFixedNodes) in an order drawn from `random`; the
// links' ends and the T-elements' reference nodes follow their nodes.
inline void NumberFreeNodesAtRandom(OrvaneDynamicModel& m, std::mt19937& random) {
    const auto original = std::make_unique<OrvaneDynamicModel>(m);
    std::vector<int> to(m.NumberOfAllNodes + 1);
    std::iota(to.begin(), to.end(), 0);
    std::shuffle(to.begin() + 1, to.begin() + m.NumberOfFreeOrPartiallyFixedNodes + 1, random);
    for (int n = 1; n <= m.NumberOfAllNodes; ++n) {
        const int t = to[n];
        m.NodeKey[t] = original->NodeKey[n];
        m.NodePositionX[t] = original->NodePositionX[n];
        m.NodePositionY[t] = original->NodePositionY[n];
        m.NodePositionZ[t] = original->NodePositionZ[n];
        m.NodeFreeX[t] = original->NodeFreeX[n];
        m.NodeFreeY[t] = original->NodeFreeY[n];
        m.NodeFreeZ[t] = original->NodeFreeZ[n];
        m.NodalLoadX[t] = original->NodalLoadX[n];
        m.NodalLoadY[t] = original->NodalLoadY[n];
        m.NodalLoadZ[t] = original->NodalLoadZ[n];
    }
    for (int i = 1; i <= m.NumberOfAllLinks; ++i) {
        m.LinkNodeA[i] = to[original->LinkNodeA[i]];
        m.LinkNodeB[i] = to[original->LinkNodeB[i]];
    }
    for (int t = 1; t <= m.NumberOfTElements; ++t) {
        m.TElementNodeA[t] = to[original->TElementNodeA[t]];
        m.TElementNodeB[t] = to[original->TElementNodeB[t]];
    }
}

// Numbers the links of `m` other than the T-element links (which stay last, in their order) in an order
// drawn from `random`; the links of one class (compression, ties, force density) trade places among
// themselves only.
inline void NumberLinksAtRandom(OrvaneDynamicModel& m, std::mt19937& random) {
    const auto original = std::make_unique<OrvaneDynamicModel>(m);
    const int plain = m.NumberOfAllLinks - m.NumberOfTElements;
    std::vector<int> from(m.NumberOfAllLinks + 1);
    std::iota(from.begin(), from.end(), 0);
    const int bounds[] = {0, m.NumberOfCompressiveLinks, m.NumberOfElasticLinks, plain};
    for (int k = 0; k + 1 < 4; ++k)
        if (bounds[k + 1] > bounds[k])
            std::shuffle(from.begin() + bounds[k] + 1, from.begin() + bounds[k + 1] + 1, random);
    for (int i = 1; i <= plain; ++i) {
        const int f = from[i];
        m.LinkNodeA[i] = original->LinkNodeA[f];
        m.LinkNodeB[i] = original->LinkNodeB[f];
        m.LinkForceDensity[i] = original->LinkForceDensity[f];
        m.LinkStiffness[i] = original->LinkStiffness[f];
        m.LinkUnstressedLength[i] = original->LinkUnstressedLength[f];
    }
}

// The free nodes and then the links of `m` numbered at random from `seed`: the same net as a program sees it
// after edits that append and delete nodes and links, where the neighbours of consecutive nodes lie at
// scattered indices.
inline void NumberAtRandom(OrvaneDynamicModel& m, unsigned seed) {
    std::mt19937 random(seed);
    NumberFreeNodesAtRandom(m, random);
    NumberLinksAtRandom(m, random);
}

}  // namespace solver_nets
}  // namespace orvane
