// The equilibrium solver's constants, one small model each, built so that the constant alone decides what
// the run does: the smallest diagonal that is scaled (1e-12), the smallest force density that the update
// still lowers (0.01), the inner loop's tolerance (0.001 of the scaled residual, a further 0.0001 in the
// first outer iteration) and its step limits (100, or 200 below unit energy). Each check fails when its
// constant is moved either way.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "model/analysis_ff.h"
#include "model/orvane_dynamic_model.h"
#include "support/model_building.h"

namespace orvane {
namespace {

// Writes the record's fields directly: nodes free in z only or fully fixed (free ones first), force-density
// links, elastic ties before them.
class ConstantModel {
  public:
    ConstantModel() : m_(std::make_unique<OrvaneDynamicModel>()) {
        m_->EPS = 1e-30;  // never converged: every run ends at its iteration limit
        m_->MaxOuterIterations = 1;
    }
    int FreeInZ(double x, double y, double z, double loadZ) {
        const int n = testing::AppendNode(*m_, x, y, z, {0, 0, 1});
        m_->NodalLoadZ[n] = loadZ;
        return n;
    }
    int Fixed(double x, double y, double z) { return testing::AppendNode(*m_, x, y, z); }
    int Cable(int a, int b, double q) { return testing::AppendLink(*m_, a, b, q); }
    int Tie(int a, int b, double q, double EA, double L0) {
        ++m_->NumberOfElasticLinks;
        return testing::AppendLink(*m_, a, b, q, EA, L0);
    }
    OrvaneDynamicModel& operator*() { return *m_; }
    OrvaneDynamicModel* operator->() { return m_.get(); }

  private:
    std::unique_ptr<OrvaneDynamicModel> m_;
};

// --- the smallest scaled diagonal ------------------------------------------------------------------------

// Two free nodes, not linked to each other, each hung by a cable from a fixed node beside it: node 1 with
// q = 1 under the load 1, node 2 with a tiny q under the load q/2, so both balance 1 and 0.5 above their
// start. Node 2's only diagonal is its q. Scaled (q above 1e-12), the first inner step solves both nodes
// exactly; kept as it is, node 2's scaled residual (q/2 · q) vanishes against node 1's and the loop stops
// at the first iteration's tolerance without moving node 2. (One outer iteration: in the next one node 2
// would be alone with a residual, which any scale solves.)
TEST(SolverConstant, DiagonalsAbove1e12AreScaledAndTheOthersKept) {
    struct Case {
        double q;
        double expectedZ;
    };
    const Case cases[] = {{1.1e-12, 0.5}, {1e-12, 0.0}, {0.9e-12, 0.0}, {2e-9, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE("node 2's diagonal " + std::to_string(c.q * 1e12) + "e-12");
        ConstantModel model;
        const int stiff = model.FreeInZ(0.0, 0.0, 0.0, 1.0);
        const int soft = model.FreeInZ(5.0, 0.0, 0.0, 0.5 * c.q);
        model.Cable(stiff, model.Fixed(1.0, 0.0, 0.0), 1.0);
        model.Cable(soft, model.Fixed(6.0, 0.0, 0.0), c.q);
        CAnalysisFF solver;
        ASSERT_EQ(solver.Equilibrium(*model, nullptr), 2);
        EXPECT_NEAR(model->NodePositionZ[stiff], 1.0, 1e-12);
        EXPECT_NEAR(model->NodePositionZ[soft], c.expectedZ, 1e-9);
    }
}

// --- the smallest force density the update lowers --------------------------------------------------------

// One tie from a node free only in z to a fixed node 1 away along x (EA 1): it pulls along x only, so the
// free direction has no residual, the inner loop takes no step and the update sees Δ = g with
// f = EA·L/(q·L + EA) = 1/(q + 1) and g = EA·(L0 - f)/f². L0 = 2 gives g near 1, far above 0.95·q: a q of
// 0.01 or more is held at q - 0.95·q; below 0.01 q becomes 0. L0 = 0.5 gives g < 0: below 0.01 q becomes 0.1.
TEST(SolverConstant, ForceDensitiesFromAHundredthOnAreLoweredAndSmallerOnesGoSlack) {
    struct Case {
        double q, L0, expected;
    };
    const Case cases[] = {
        {0.0101, 2.0, 0.05 * 0.0101},  // above the bound: lowered by 95 %
        {0.01, 2.0, 0.05 * 0.01},      // at the bound: still lowered
        {0.0099, 2.0, 0.0},            // below it: slack
        {0.0099, 0.5, 0.1},            // below it and shorter than f: tight again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("q " + std::to_string(c.q) + ", L0 " + std::to_string(c.L0));
        ConstantModel model;
        const int node = model.FreeInZ(0.0, 0.0, 0.0, 0.0);
        model.Tie(node, model.Fixed(1.0, 0.0, 0.0), c.q, 1.0, c.L0);
        CAnalysisFF solver;
        ASSERT_EQ(solver.Equilibrium(*model, nullptr), 2);
        EXPECT_EQ(solver.LastRunInnerSteps(), 0);
        EXPECT_NEAR(model->LinkForceDensity[1], c.expected, 1e-15);
    }
}

// --- the inner loop's tolerance --------------------------------------------------------------------------

// A ring of 64 nodes free in z, each linked to its neighbours (q 1) and to a fixed node of its own (q 1),
// under loads of either sign. Every diagonal is 3, so the scaled residual is the residual over √3 and the
// ratios below are those the loop measures. The scaled matrix has condition 5: each inner step lowers the
// residual by about 0.4, so a loop that stops once it is below a fraction of its start ends less than ten
// times below that fraction. Before the move the residual of the flat ring is the load.
constexpr int kRingNodes = 64;

std::unique_ptr<ConstantModel> Ring() {
    auto model = std::make_unique<ConstantModel>();
    for (int i = 1; i <= kRingNodes; ++i) {
        const double angle = 2.0 * M_PI * i / kRingNodes;
        model->FreeInZ(10.0 * std::cos(angle), 10.0 * std::sin(angle), 0.0, std::sin(2.7 * i + 0.3));
    }
    for (int i = 1; i <= kRingNodes; ++i) {
        const double angle = 2.0 * M_PI * i / kRingNodes;
        model->Cable(i, model->Fixed(11.0 * std::cos(angle), 11.0 * std::sin(angle), 0.0), 1.0);
        model->Cable(i, i % kRingNodes + 1, 1.0);
    }
    return model;
}

// |R| over the ring's free directions after a run of `outerIterations` (the residual pass at the run's end).
double RingResidualAfter(int outerIterations) {
    auto model = Ring();
    (*model)->MaxOuterIterations = outerIterations;
    CAnalysisFF solver;
    EXPECT_EQ(solver.Equilibrium(**model, nullptr), outerIterations + 1);
    double sum = 0.0;
    for (int i = 1; i <= kRingNodes; ++i) sum += (*model)->NodalResidualZ[i] * (*model)->NodalResidualZ[i];
    return std::sqrt(sum);
}

double RingLoad() {
    auto model = Ring();
    double sum = 0.0;
    for (int i = 1; i <= kRingNodes; ++i) sum += (*model)->NodalLoadZ[i] * (*model)->NodalLoadZ[i];
    return std::sqrt(sum);
}

TEST(SolverConstant, TheFirstOuterIterationSolvesToATenMillionthOfItsResidual) {
    const double ratio = RingResidualAfter(1) / RingLoad();  // 0.001 · 0.0001
    EXPECT_LT(ratio, 1e-7);
    EXPECT_GT(ratio, 1e-8);
}

TEST(SolverConstant, LaterOuterIterationsSolveToAThousandthOfTheirResidual) {
    const double ratio = RingResidualAfter(2) / RingResidualAfter(1);  // 0.001
    EXPECT_LT(ratio, 1e-3);
    EXPECT_GT(ratio, 1e-4);
}

// --- the inner loop's step limits ------------------------------------------------------------------------

// A chain of 300 free nodes (q 1, both ends fixed) with a point load on its third node: the conjugate
// gradients reach the far end only after some 300 steps, so the first iteration uses all the steps it
// may: 200 when the energy (here the load) is below 1, 100 from 1 on.
TEST(SolverConstant, TheInnerLoopTakesAtMost100StepsOr200BelowUnitEnergy) {
    struct Case {
        double load;
        long steps;
    };
    for (const Case& c : {Case{0.999, 200}, Case{1.0, 100}, Case{3.0, 100}, Case{0.01, 200}}) {
        SCOPED_TRACE("load " + std::to_string(c.load));
        ConstantModel model;
        const int n = 301;
        for (int i = 1; i < n; ++i) model.FreeInZ(i, 0.0, 0.0, i == 3 ? -c.load : 0.0);
        const int left = model.Fixed(0.0, 0.0, 0.0), right = model.Fixed(n, 0.0, 0.0);
        model.Cable(left, 1, 1.0);
        for (int i = 1; i + 1 < n; ++i) model.Cable(i, i + 1, 1.0);
        model.Cable(n - 1, right, 1.0);
        CAnalysisFF solver;
        ASSERT_EQ(solver.Equilibrium(*model, nullptr), 2);
        EXPECT_EQ(solver.LastRunInnerSteps(), c.steps);
    }
}

}  // namespace
}  // namespace orvane
