// The equilibrium solver against a direct sparse solve of the same force-density problem (Eigen's
// SimplicialLDLT, bench/model/force_density_direct.h), on small nets whose node order, link count per node
// and T-elements vary: free nodes in scrambled order (the solver's product pass runs ahead of itself by the
// widest index gap between linked free nodes), triangulated cells (six links a node), uneven force
// densities and loads, hangers on T-elements.  Built where Eigen is found.

#if ORVANE_HAVE_EIGEN

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "../../bench/model/force_density_direct.h"
#include "../../bench/model/solver_nets.h"
#include "model/analysis_ff.h"

namespace orvane {
namespace {

using testing::AppendLink;
using testing::AppendNode;
using testing::kFixed;
using testing::kFree;

struct OracleNet {
    const char* what;
    int side;
    bool scrambled, diagonals;
    int hangers;
};

// A side x side grid over the saddle z = 0.03·(x - c)·(y - c) on its fixed boundary, the interior flat and
// free under uneven loads; force densities from 0.5 to 2.3.  `scrambled` numbers the free nodes in a random
// order; `diagonals` adds one diagonal per cell; each hanger is a T-element whose dependent node rides on
// an interior link along the middle row, pulled towards a fixed anchor below.
std::unique_ptr<OrvaneDynamicModel> BuildOracleNet(const OracleNet& net) {
    auto model = std::make_unique<OrvaneDynamicModel>();
    OrvaneDynamicModel& m = *model;
    const int side = net.side;
    const double c = 0.5 * (side - 1);
    auto onBoundary = [side](int i, int j) { return i == 0 || j == 0 || i == side - 1 || j == side - 1; };
    std::vector<std::pair<int, int>> interior;
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j)
            if (!onBoundary(i, j)) interior.emplace_back(i, j);
    std::mt19937 random(7);
    if (net.scrambled) std::shuffle(interior.begin(), interior.end(), random);
    std::vector<int> at(side * side, 0);
    for (const auto& [i, j] : interior) {
        const int n = AppendNode(m, i, j, 0.0, kFree);
        at[i * side + j] = n;
        m.NodalLoadX[n] = 0.01 * ((i + 2 * j) % 3 - 1);
        m.NodalLoadY[n] = 0.02 * ((3 * i + j) % 4 - 1.5);
        m.NodalLoadZ[n] = -0.05 - 0.01 * ((i * j) % 5);
    }
    const int row = side / 2;
    std::vector<int> dependent;
    for (int h = 0; h < net.hangers; ++h) dependent.push_back(AppendNode(m, 2 + h + 0.5, row, 0.0, kFree));
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j)
            if (onBoundary(i, j)) at[i * side + j] = AppendNode(m, i, j, 0.03 * (i - c) * (j - c), kFixed);
    std::vector<int> anchor;
    for (int h = 0; h < net.hangers; ++h)
        anchor.push_back(AppendNode(m, 2 + h + 0.5, row + 0.3, -2.0, kFixed));
    auto q = [](int i, int j, int k) { return 0.5 + 0.3 * ((i * 7 + j * 3 + k) % 7); };
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            const int n = at[i * side + j];
            if (i + 1 < side) AppendLink(m, n, at[(i + 1) * side + j], q(i, j, 0), 0.0, 0.0);
            if (j + 1 < side) AppendLink(m, at[i * side + j + 1], n, q(i, j, 1), 0.0, 0.0);
            if (net.diagonals && i + 1 < side && j + 1 < side)
                AppendLink(m, n, at[(i + 1) * side + j + 1], q(i, j, 2), 0.0, 0.0);
        }
    for (int h = 0; h < net.hangers; ++h) {
        const int t = ++m.NumberOfTElements;
        m.TElementNodeA[t] = at[(2 + h) * side + row];
        m.TElementNodeB[t] = at[(3 + h) * side + row];
        m.TElementWeightA[t] = 0.3 + 0.1 * h;
        m.TElementWeightB[t] = 1.0 - m.TElementWeightA[t];
        AppendLink(m, anchor[h], dependent[h], 0.4 + 0.2 * h, 0.0, 0.0);
    }
    m.EPS = 1e-10;
    m.MaxOuterIterations = 50;
    return model;
}

TEST(AnalysisFFOracle, ForceDensityNetsLandWhereADirectSolvePutsThem) {
    const OracleNet nets[] = {
        {"grid", 9, false, false, 0},
        {"scrambled grid", 9, true, false, 0},
        {"triangulated scrambled grid", 8, true, true, 0},
        {"grid with hangers", 9, false, false, 3},
        {"triangulated scrambled grid with hangers", 10, true, true, 4},
    };
    CAnalysisFF solver;
    for (const OracleNet& net : nets) {
        SCOPED_TRACE(net.what);
        const auto solved = BuildOracleNet(net);
        auto direct = std::make_unique<OrvaneDynamicModel>(*solved);
        const int result = solver.Equilibrium(*solved, nullptr);
        ASSERT_GE(result, 3);
        ASSERT_LE(result, solved->MaxOuterIterations);
        ASSERT_TRUE(SolveForceDensityDirect(*direct));
        for (int n = 1; n <= solved->NumberOfAllNodes; ++n) {
            EXPECT_NEAR(solved->NodePositionX[n], direct->NodePositionX[n], 1e-8) << n;
            EXPECT_NEAR(solved->NodePositionY[n], direct->NodePositionY[n], 1e-8) << n;
            EXPECT_NEAR(solved->NodePositionZ[n], direct->NodePositionZ[n], 1e-8) << n;
        }
    }
}

}  // namespace
}  // namespace orvane

#endif  // ORVANE_HAVE_EIGEN
