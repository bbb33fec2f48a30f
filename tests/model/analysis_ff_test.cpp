// Equilibrium solver tests: shapes and forces checked against results found without the solver (closed
// forms, discrete-harmonic surfaces, a scalar equation solved by bisection), then run control, the elastic
// slack rules and the refusal of a model whose topology names nodes that do not exist.

#include "model/analysis_ff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/globals.h"
#include "support/model_building.h"

namespace orvane {

namespace {

constexpr double kEps = 1e-9;

// Builds a model by writing the record's fields: nodes with a free direction first, then fully fixed ones;
// elastic ties before force-density links; T-element links last.
class FfModel {
public:
    FfModel() : m_(std::make_unique<OrvaneDynamicModel>()) {
        m_->EPS = kEps;
        m_->MaxOuterIterations = 50;
    }

    int Node(double x, double y, double z, int fx = 1, int fy = 1, int fz = 1) {
        if (fx + fy + fz > 0 && m_->NumberOfFullyFixedNodes > 0) {
            ADD_FAILURE() << "free node added after a fixed one";
        }
        return testing::AppendNode(*m_, 1000 + m_->NumberOfAllNodes + 1, x, y, z, {fx, fy, fz});
    }
    int FixedNode(double x, double y, double z) { return Node(x, y, z, 0, 0, 0); }

    void Load(int n, double x, double y, double z) {
        m_->NodalLoadX[n] = x;
        m_->NodalLoadY[n] = y;
        m_->NodalLoadZ[n] = z;
    }

    int Tie(int a, int b, double q, double EA, double L0) {
        if (m_->NumberOfAllLinks != m_->NumberOfElasticLinks) ADD_FAILURE() << "tie after a cable link";
        ++m_->NumberOfElasticLinks;
        return testing::AppendLink(*m_, a, b, q, EA, L0);
    }
    int Link(int a, int b, double q) {
        if (m_->NumberOfTElements > 0) ADD_FAILURE() << "cable link after a T-element";
        return testing::AppendLink(*m_, a, b, q);
    }
    // T-element link from node a to the dependent node, which lies at w1·t1 + w2·t2.
    int TElement(int a, int dependent, int t1, int t2, double w1, double w2, double q) {
        const int j = ++m_->NumberOfTElements;
        m_->TElementNodeA[j] = t1;
        m_->TElementNodeB[j] = t2;
        m_->TElementWeightA[j] = w1;
        m_->TElementWeightB[j] = w2;
        return testing::AppendLink(*m_, a, dependent, q);
    }

    OrvaneDynamicModel& operator*() { return *m_; }
    OrvaneDynamicModel* operator->() { return m_.get(); }

private:
    std::unique_ptr<OrvaneDynamicModel> m_;
};

// A chain of n equal links along x (spacing 1), both ends fixed, the n - 1 inner nodes free and flat.
// Inner node i has index i; the supports are n (at x = 0) and n + 1 (at x = n).
void BuildChain(FfModel& model, int n, double q, double loadZ) {
    for (int i = 1; i < n; ++i) model.Load(model.Node(i, 0.0, 0.0), 0.0, 0.0, loadZ);
    const int left = model.FixedNode(0.0, 0.0, 0.0);
    const int right = model.FixedNode(n, 0.0, 0.0);
    model.Link(left, 1, q);
    for (int i = 1; i + 1 < n; ++i) model.Link(i, i + 1, q);
    model.Link(n - 1, right, q);
}

// An (N+1) x (N+1) grid of spacing 1 with links qx along x and qy along y; the boundary nodes are fixed at
// z = boundaryZ(x, y), the interior starts flat.  `extraFree` more free nodes at the origin follow the
// interior ones (indices (N-1)² + 1 on).  Returns the node index of grid point (i, j).
std::vector<std::vector<int>> BuildGrid(FfModel& model, int N, double qx, double qy,
                                        const std::function<double(double, double)>& boundaryZ,
                                        int extraFree = 0) {
    std::vector<std::vector<int>> at(N + 1, std::vector<int>(N + 1, 0));
    for (int i = 1; i < N; ++i)
        for (int j = 1; j < N; ++j) at[i][j] = model.Node(i, j, 0.0);
    for (int e = 0; e < extraFree; ++e) model.Node(0.0, 0.0, 0.0);
    for (int i = 0; i <= N; ++i)
        for (int j = 0; j <= N; ++j)
            if (at[i][j] == 0) at[i][j] = model.FixedNode(i, j, boundaryZ(i, j));
    for (int i = 0; i <= N; ++i)
        for (int j = 0; j <= N; ++j) {
            if (i < N && j > 0 && j < N) model.Link(at[i][j], at[i + 1][j], qx);
            if (j < N && i > 0 && i < N) model.Link(at[i][j], at[i][j + 1], qy);
        }
    return at;
}

bool Converged(const OrvaneDynamicModel& m, int result) {
    return result >= 3 && result <= m.MaxOuterIterations;
}

// ---------------------------------------------------------------------------------------------------------
// Shapes against closed forms

TEST(AnalysisFFShape, ChainUnderEqualLoadsHangsAsTheDiscreteParabola) {
    const int n = 8;
    const double q = 3.0, P = 0.7;
    FfModel model;
    BuildChain(model, n, q, -P);
    CAnalysisFF solver;
    const int result = solver.Equilibrium(*model, nullptr);
    ASSERT_TRUE(Converged(*model, result)) << result;
    for (int i = 1; i < n; ++i) {
        EXPECT_NEAR(model->NodePositionZ[i], -(P / (2 * q)) * i * (n - i), kEps) << i;
        EXPECT_NEAR(model->NodePositionX[i], i, kEps) << i;
        EXPECT_NEAR(model->NodePositionY[i], 0.0, kEps) << i;
    }
    // Each support takes half the load and the horizontal pull q·(spacing).
    const int left = n, right = n + 1;
    EXPECT_NEAR(model->NodalResidualZ[left], -(n - 1) * P / 2, kEps);
    EXPECT_NEAR(model->NodalResidualZ[right], -(n - 1) * P / 2, kEps);
    EXPECT_NEAR(model->NodalResidualX[left], q, kEps);
    EXPECT_NEAR(model->NodalResidualX[right], -q, kEps);
}

TEST(AnalysisFFShape, HyparNetStartedFlatEndsOnTheSaddle) {
    // x, y and x·y are discrete-harmonic on the grid for any pair of force densities.
    const double c = 0.15;
    auto saddle = [c](double x, double y) { return c * (x - 3.0) * (y - 2.0); };
    for (auto [qx, qy] : {std::pair{1.0, 1.0}, std::pair{2.5, 0.4}, std::pair{0.3, 7.0}}) {
        SCOPED_TRACE("qx " + std::to_string(qx) + " qy " + std::to_string(qy));
        FfModel model;
        const int N = 6;
        auto at = BuildGrid(model, N, qx, qy, saddle);
        CAnalysisFF solver;
        const int result = solver.Equilibrium(*model, nullptr);
        ASSERT_TRUE(Converged(*model, result)) << result;
        for (int i = 1; i < N; ++i)
            for (int j = 1; j < N; ++j) {
                const int n = at[i][j];
                EXPECT_NEAR(model->NodePositionX[n], i, kEps);
                EXPECT_NEAR(model->NodePositionY[n], j, kEps);
                EXPECT_NEAR(model->NodePositionZ[n], saddle(i, j), kEps) << i << "," << j;
            }
    }
}

// Sag w of a node midway between supports 2a apart, held by two ties (EA, L0) under a vertical load P:
// 2·EA·(L - L0)/L0 · w/L = P with L = √(a² + w²), solved by bisection.
double TieSagByBisection(double a, double EA, double L0, double P) {
    auto excess = [&](double w) {
        const double L = std::sqrt(a * a + w * w);
        return 2.0 * EA * (L - L0) / L0 * w / L - P;
    };
    double lo = 0.0, hi = 1.0;
    while (excess(hi) < 0.0) hi *= 2.0;
    for (int k = 0; k < 200; ++k) {
        const double mid = 0.5 * (lo + hi);
        (excess(mid) < 0.0 ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

struct TiePair {
    double a = 2.0, EA = 100.0, L0 = 1.8, P = 5.0;
    int node = 0, left = 0, right = 0;
};

void BuildTiePair(FfModel& model, TiePair& t, double startQ) {
    t.node = model.Node(0.0, 0.0, 0.0);
    model.Load(t.node, 0.0, 0.0, -t.P);
    t.left = model.FixedNode(-t.a, 0.0, 0.0);
    t.right = model.FixedNode(t.a, 0.0, 0.0);
    model.Tie(t.node, t.left, startQ, t.EA, t.L0);
    model.Tie(t.node, t.right, startQ, t.EA, t.L0);
}

TEST(AnalysisFFShape, PretensionedTiesSagAsTheScalarEquationSays) {
    TiePair t;
    const double pretension = t.EA * (t.a - t.L0) / t.L0 / t.a;  // q of a tie stretched to a
    const double w = TieSagByBisection(t.a, t.EA, t.L0, t.P);
    const double L = std::sqrt(t.a * t.a + w * w);
    const double trueQ = t.EA * (L - t.L0) / t.L0 / L;
    for (double startQ : {pretension, 1.0, 40.0}) {
        SCOPED_TRACE("start q " + std::to_string(startQ));
        FfModel model;
        BuildTiePair(model, t, startQ);
        CAnalysisFF solver;
        const int result = solver.Equilibrium(*model, nullptr);
        ASSERT_TRUE(Converged(*model, result)) << result;
        EXPECT_NEAR(model->NodePositionZ[t.node], -w, 1e-8);
        EXPECT_NEAR(model->NodePositionX[t.node], 0.0, kEps);
        EXPECT_NEAR(model->LinkForceDensity[1], trueQ, 1e-6);
        EXPECT_NEAR(model->LinkForceDensity[2], trueQ, 1e-6);
        EXPECT_NEAR(model->NodalResidualZ[t.left] + model->NodalResidualZ[t.right], -t.P, kEps);
    }
}

// Two reference nodes, each hung from a support at z = 1 and free only vertically; the dependent node between
// them carries the load -P and is pulled down to a fixed anchor at zA = -1 by the T-element link.  All links
// are vertical, so each pulls with c·(rest - z): a cable q gives c = q, rest·c = q·(other end's z); a tie
// (EA, L0) gives c = EA/L0 and its length past L0 instead.  With zB = w1·z1 + w2·z2 the reference nodes balance
//   (c1 + w1²·ct)·z1 + w1·w2·ct·z2 = r1 + w1·(rt - P)
//   w1·w2·ct·z1 + (c2 + w2²·ct)·z2 = r2 + w2·(rt - P)
// with r the c·rest terms: the T-element's link pulls the dependent node with rt - ct·zB.
TEST(AnalysisFFShape, TElementKeepsItsNodeOnTheLineAndSplitsItsLoad) {
    const double P = 1.2, zA = -1.0;
    const double c1 = 2.0, c2 = 5.0, ct = 3.0, L0 = 0.5;  // ties: EA = c·L0, so EA/L0 = c
    struct Case {
        double w1, w2;
        bool elastic;
    };
    for (const Case& k : {Case{0.5, 0.5, false}, Case{0.25, 0.75, false}, Case{0.25, 0.75, true}}) {
        SCOPED_TRACE("w1 " + std::to_string(k.w1) + (k.elastic ? " elastic" : " force density"));
        const double w1 = k.w1, w2 = k.w2;
        FfModel model;
        const int t1 = model.Node(0.0, 0.0, 0.0, 0, 0, 1);
        const int t2 = model.Node(2.0, 0.0, 0.0, 0, 0, 1);
        const int b = model.Node(0.7, 0.1, 0.3);  // off the line at the start
        model.Load(b, 0.0, 0.0, -P);
        const int s1 = model.FixedNode(0.0, 0.0, 1.0);
        const int s2 = model.FixedNode(2.0, 0.0, 1.0);
        const int anchor = model.FixedNode(2.0 * w2, 0.0, zA);
        double r1 = c1 * 1.0, r2 = c2 * 1.0, rt = ct * zA;
        if (k.elastic) {
            model.Tie(s1, t1, 1.0, c1 * L0, L0);
            model.Tie(s2, t2, 1.0, c2 * L0, L0);
            const int i = model.TElement(anchor, b, t1, t2, w1, w2, 1.0);
            model->LinkStiffness[i] = ct * L0;
            model->LinkUnstressedLength[i] = L0;
            model->NumberOfElasticLinks = i;
            r1 = c1 * (1.0 - L0), r2 = c2 * (1.0 - L0), rt = ct * (zA + L0);
        } else {
            model.Link(s1, t1, c1);
            model.Link(s2, t2, c2);
            model.TElement(anchor, b, t1, t2, w1, w2, ct);
        }

        CAnalysisFF solver;
        const int result = solver.Equilibrium(*model, nullptr);
        ASSERT_TRUE(Converged(*model, result)) << result;

        const double a11 = c1 + w1 * w1 * ct, a12 = w1 * w2 * ct, a22 = c2 + w2 * w2 * ct;
        const double b1 = r1 + w1 * (rt - P), b2 = r2 + w2 * (rt - P);
        const double det = a11 * a22 - a12 * a12;
        const double z1 = (b1 * a22 - a12 * b2) / det, z2 = (a11 * b2 - a12 * b1) / det;
        const double zB = w1 * z1 + w2 * z2;
        const double tolerance = k.elastic ? 1e-8 : kEps;
        EXPECT_NEAR(model->NodePositionZ[t1], z1, tolerance);
        EXPECT_NEAR(model->NodePositionZ[t2], z2, tolerance);
        EXPECT_NEAR(model->NodePositionX[b], 2.0 * w2, 1e-12);
        EXPECT_NEAR(model->NodePositionY[b], 0.0, 1e-12);
        EXPECT_NEAR(model->NodePositionZ[b], zB, tolerance);
        EXPECT_EQ(model->NodalResidualZ[b], 0.0);
        // The anchor holds the T-element link's pull.
        EXPECT_NEAR(model->NodalResidualZ[anchor], -(rt - ct * zB), tolerance);
    }
}

TEST(AnalysisFFShape, ReactionsBalanceLoadsAndFixedCoordinatesStayPut) {
    const int N = 5;
    FfModel model;
    auto at = BuildGrid(model, N, 1.3, 0.8, [](double x, double y) { return 0.1 * x * x - 0.05 * x * y; }, 1);
    // A partially fixed node held at its height, and uneven loads on every node.
    const int held = at[2][3];
    model->NodeFreeZ[held] = 0;
    model->NodePositionZ[held] = 0.3;
    // A T-element hanger: the extra free node rides on the line between two grid nodes and is pulled
    // towards an anchor below.
    const int dependent = (N - 1) * (N - 1) + 1;
    const int anchor = model.FixedNode(1.4, 3.0, -2.0);
    model.TElement(anchor, dependent, at[3][1], at[4][1], 0.4, 0.6, 0.5);
    for (int n = 1; n <= model->NumberOfAllNodes; ++n)
        model.Load(n, 0.01 * (n % 3), -0.02 * (n % 5), -0.1 - 0.03 * (n % 7));
    const auto before = std::make_unique<OrvaneDynamicModel>(*model);

    CAnalysisFF solver;
    const int result = solver.Equilibrium(*model, nullptr);
    ASSERT_TRUE(Converged(*model, result)) << result;

    const OrvaneDynamicModel& m = *model;
    double force[3] = {0, 0, 0}, moment[3] = {0, 0, 0}, loadForce[3] = {0, 0, 0}, loadMoment[3] = {0, 0, 0};
    auto addMoment = [](double* sum, double x, double y, double z, double fx, double fy, double fz) {
        sum[0] += y * fz - z * fy;
        sum[1] += z * fx - x * fz;
        sum[2] += x * fy - y * fx;
    };
    for (int n = 1; n <= m.NumberOfAllNodes; ++n) {
        const double x = m.NodePositionX[n], y = m.NodePositionY[n], z = m.NodePositionZ[n];
        // Reactions only: free directions must be in balance.
        const double rx = m.NodeFreeX[n] ? 0.0 : m.NodalResidualX[n];
        const double ry = m.NodeFreeY[n] ? 0.0 : m.NodalResidualY[n];
        const double rz = m.NodeFreeZ[n] ? 0.0 : m.NodalResidualZ[n];
        if (m.NodeFreeX[n]) {
            EXPECT_NEAR(m.NodalResidualX[n], 0.0, kEps) << n;
        }
        if (m.NodeFreeY[n]) {
            EXPECT_NEAR(m.NodalResidualY[n], 0.0, kEps) << n;
        }
        if (m.NodeFreeZ[n]) {
            EXPECT_NEAR(m.NodalResidualZ[n], 0.0, kEps) << n;
        }
        force[0] += rx, force[1] += ry, force[2] += rz;
        addMoment(moment, x, y, z, rx, ry, rz);
        loadForce[0] += m.NodalLoadX[n], loadForce[1] += m.NodalLoadY[n], loadForce[2] += m.NodalLoadZ[n];
        addMoment(loadMoment, x, y, z, m.NodalLoadX[n], m.NodalLoadY[n], m.NodalLoadZ[n]);
    }
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(force[c], loadForce[c], 1e-8) << c;
        EXPECT_NEAR(moment[c], loadMoment[c], 1e-8) << c;
    }
    EXPECT_NE(force[2], 0.0);

    for (int n = m.NumberOfFreeOrPartiallyFixedNodes + 1; n <= m.NumberOfAllNodes; ++n) {
        EXPECT_EQ(m.NodePositionX[n], before->NodePositionX[n]);
        EXPECT_EQ(m.NodePositionY[n], before->NodePositionY[n]);
        EXPECT_EQ(m.NodePositionZ[n], before->NodePositionZ[n]);
    }
    EXPECT_EQ(m.NodePositionZ[held], 0.3);
    EXPECT_NE(m.NodePositionX[held], before->NodePositionX[held]);
}

// ---------------------------------------------------------------------------------------------------------
// Run control

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

int CountIterationLines(const std::vector<std::string>& lines) {
    int count = 0;
    for (const auto& line : lines) count += StartsWith(line, "Model.Equilibrium: Iteration: ");
    return count;
}

TEST(AnalysisFFRunControl, ConvergenceIsNeverDeclaredBeforeTheThirdIteration) {
    FfModel model;
    BuildChain(model, 8, 3.0, -0.7);
    model->EPS = 1e9;  // any energy would do
    StringListConsole console;
    CAnalysisFF solver;
    EXPECT_EQ(solver.Equilibrium(*model, &console), 3);
    ASSERT_EQ(console.lines.size(), 4u);
    for (int j = 1; j <= 3; ++j) {
        const std::string prefix = "Model.Equilibrium: Iteration: " + std::to_string(j) + "   Energy: ";
        ASSERT_TRUE(StartsWith(console.lines[j - 1], prefix)) << console.lines[j - 1];
        EXPECT_GE(std::stod(console.lines[j - 1].substr(prefix.size())), 0.0);
    }
    // The first energy is the load on the seven free nodes, |R| = √(7·0.7²), to 15 digits.
    EXPECT_EQ(console.lines[0], "Model.Equilibrium: Iteration: 1   Energy: 1.85202591774521");
    EXPECT_EQ(console.lines[3], "Model.Equilibrium: Exiting main loop with convergence.");
    EXPECT_NEAR(model->NodePositionZ[3], -(0.7 / 6.0) * 3 * 5, kEps);
}

TEST(AnalysisFFRunControl, StopsOneIterationPastTheLimit) {
    FfModel model;
    BuildGrid(model, 6, 1.0, 2.0, [](double x, double y) { return 0.2 * x * y; });
    model->EPS = 0.0;  // unreachable
    model->MaxOuterIterations = 50;
    StringListConsole console;
    CAnalysisFF solver;
    EXPECT_EQ(solver.Equilibrium(*model, &console), 51);
    EXPECT_EQ(CountIterationLines(console.lines), 51);
    ASSERT_FALSE(console.lines.empty());
    EXPECT_EQ(console.lines.back(), "Model.Equilibrium: Exiting main loop due to maximum iterations.");
    EXPECT_NEAR(model->NodePositionZ[1], 0.2, kEps);  // grid point (1, 1): a limit is still a solve
}

TEST(AnalysisFFRunControl, SlackTieCarriesNoForce) {
    // A tie with q exactly 0, stretched to three times its length, between two loaded nodes.
    FfModel model;
    const int a = model.Node(0.0, 0.0, 0.0);
    const int b = model.Node(3.0, 0.0, 0.0);
    model.Load(a, 0.5, 0.0, -1.0);
    model.Load(b, 0.0, 0.25, -2.0);
    model.Tie(a, b, 0.0, 100.0, 1.0);
    CAnalysisFF solver;
    ASSERT_TRUE(solver.ComputeResiduals(*model, nullptr));
    for (int n : {a, b}) {
        EXPECT_EQ(model->NodalResidualX[n], model->NodalLoadX[n]);
        EXPECT_EQ(model->NodalResidualY[n], model->NodalLoadY[n]);
        EXPECT_EQ(model->NodalResidualZ[n], model->NodalLoadZ[n]);
    }
}

TEST(AnalysisFFRunControl, ChainWithASlackTieHangsAsWithoutIt) {
    // The tie stays shorter than its L0 all the way, so it stays slack and the chain keeps its closed form.
    const int n = 6;
    const double q = 2.0, P = 0.9;
    FfModel model;
    for (int i = 1; i < n; ++i) model.Load(model.Node(i, 0.0, 0.0), 0.0, 0.0, -P);
    const int left = model.FixedNode(0.0, 0.0, 0.0);
    const int right = model.FixedNode(n, 0.0, 0.0);
    model.Tie(1, 4, 0.0, 50.0, 10.0);
    model.Link(left, 1, q);
    for (int i = 1; i + 1 < n; ++i) model.Link(i, i + 1, q);
    model.Link(n - 1, right, q);
    CAnalysisFF solver;
    const int result = solver.Equilibrium(*model, nullptr);
    ASSERT_TRUE(Converged(*model, result)) << result;
    EXPECT_EQ(model->LinkForceDensity[1], 0.0);
    for (int i = 1; i < n; ++i) EXPECT_NEAR(model->NodePositionZ[i], -(P / (2 * q)) * i * (n - i), kEps);
}

TEST(AnalysisFFRunControl, TiesBelowTheSmallestForceDensityGoSlackOrWakeUp) {
    // One outer iteration; the node hangs on a cable, the tie runs to a support 2 away.
    struct Case {
        double q, L0, expected;
    };
    for (const Case& c : {Case{0.0, 5.0, 0.0},     // shorter than L0: stays slack
                          Case{0.005, 5.0, 0.0},   // shorter than L0: goes slack
                          Case{0.0, 1.0, 0.1},     // stretched: wakes up
                          Case{0.005, 1.0, 0.1}}) {
        SCOPED_TRACE("q " + std::to_string(c.q) + " L0 " + std::to_string(c.L0));
        FfModel model;
        const int node = model.Node(0.0, 0.0, 0.0);
        model.Load(node, 0.0, 0.0, -1.0);
        const int tieEnd = model.FixedNode(2.0, 0.0, 0.0);
        const int top = model.FixedNode(0.0, 0.0, 3.0);
        model.Tie(node, tieEnd, c.q, 10.0, c.L0);
        model.Link(node, top, 1.0);
        model->MaxOuterIterations = 1;
        CAnalysisFF solver;
        EXPECT_EQ(solver.Equilibrium(*model, nullptr), 2);
        EXPECT_EQ(model->LinkForceDensity[1], c.expected);
    }
}

TEST(AnalysisFFRunControl, ASecondRunContinuesFromTheFirst) {
    TiePair t;
    const double w = TieSagByBisection(t.a, t.EA, t.L0, t.P);
    FfModel reused, fresh;
    BuildTiePair(reused, t, 1.0);
    BuildTiePair(fresh, t, 1.0);
    reused->MaxOuterIterations = fresh->MaxOuterIterations = 1;
    // One outer iteration per run: the shared work area, run after run, does what new ones do, and the
    // runs together reach the equilibrium a single long run finds.
    for (int run = 0; run < 6; ++run) {
        ASSERT_EQ(FormFindingAnalysis.Equilibrium(*reused, nullptr), 2);
        CAnalysisFF solver;
        ASSERT_EQ(solver.Equilibrium(*fresh, nullptr), 2);
        ASSERT_EQ(reused->NodePositionZ[t.node], fresh->NodePositionZ[t.node]) << run;
        ASSERT_EQ(reused->LinkForceDensity[1], fresh->LinkForceDensity[1]) << run;
    }
    EXPECT_NEAR(reused->NodePositionZ[t.node], -w, 1e-8);
}

TEST(AnalysisFFRunControl, AModelInExactBalanceConvergesWithoutMoving) {
    // One free node midway between two supports on equal cables, no load: the residual is exactly zero
    // from the start, so the run takes no step and converges at the third iteration.
    FfModel model;
    const int mid = model.Node(1.0, 0.0, 0.0);
    const int left = model.FixedNode(0.0, 0.0, 0.0);
    const int right = model.FixedNode(2.0, 0.0, 0.0);
    model.Link(left, mid, 1.5);
    model.Link(mid, right, 1.5);
    StringListConsole console;
    CAnalysisFF solver;
    EXPECT_EQ(solver.Equilibrium(*model, &console), 3);
    EXPECT_EQ(console.lines.back(), "Model.Equilibrium: Exiting main loop with convergence.");
    EXPECT_EQ(model->NodePositionX[mid], 1.0);
    EXPECT_EQ(model->NodePositionZ[mid], 0.0);
    // A second run on the solved chain converges the same way.
    FfModel chain;
    BuildChain(chain, 4, 2.0, -1.0);
    ASSERT_TRUE(Converged(*chain, solver.Equilibrium(*chain, nullptr)));
    const int again = solver.Equilibrium(*chain, nullptr);
    EXPECT_TRUE(Converged(*chain, again)) << again;
}

TEST(AnalysisFFRunControl, RunsThatCannotProceedReturnMinusOne) {
    struct Case {
        const char* what;
        std::function<void(FfModel&)> build;
    };
    const Case cases[] = {
        {"no free direction",
         [](FfModel& m) {
             const int a = m.FixedNode(0, 0, 0), b = m.FixedNode(1, 0, 0);
             m.Link(a, b, 1.0);
         }},
        {"free node fixed in every direction by its flags",
         [](FfModel& m) {
             const int a = m.Node(0.5, 0, 0), b = m.FixedNode(1, 0, 0);
             m->NodeFreeX[a] = m->NodeFreeY[a] = m->NodeFreeZ[a] = 0;
             m.Load(a, 0, 0, -1);
             m.Link(a, b, 1.0);
         }},
        {"tie of zero length",
         [](FfModel& m) {
             const int a = m.Node(1, 0, 0), b = m.FixedNode(1, 0, 0);
             m.Load(a, 0, 0, -1);
             m.Tie(a, b, 1.0, 10.0, 1.0);
         }},
        {"tie with q·L + EA = 0",
         [](FfModel& m) {
             const int a = m.Node(2, 0, 0), b = m.FixedNode(0, 0, 0);
             m.Load(a, 0, 0, -1);
             m.Tie(a, b, -5.0, 10.0, 1.0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FfModel model;
        c.build(model);
        StringListConsole console;
        CAnalysisFF solver;
        EXPECT_EQ(solver.Equilibrium(*model, &console), -1);
        ASSERT_FALSE(console.lines.empty());
        EXPECT_EQ(console.lines.back(), "Model.Equilibrium: Error.");
    }
}

// ---------------------------------------------------------------------------------------------------------
// Topology that names nodes which do not exist is refused before anything changes

TEST(AnalysisFFTopology, BrokenTopologyIsRefusedAndLeavesTheModelAlone) {
    struct Case {
        const char* what;
        std::function<void(OrvaneDynamicModel&)> breakIt;
    };
    const Case cases[] = {
        {"link end 0", [](OrvaneDynamicModel& m) { m.LinkNodeA[2] = 0; }},
        {"link end past the nodes", [](OrvaneDynamicModel& m) { m.LinkNodeB[3] = m.NumberOfAllNodes + 1; }},
        {"negative link end", [](OrvaneDynamicModel& m) { m.LinkNodeB[1] = -4; }},
        {"T-element reference 0", [](OrvaneDynamicModel& m) { m.TElementNodeA[1] = 0; }},
        {"T-element reference past the nodes",
         [](OrvaneDynamicModel& m) { m.TElementNodeB[1] = m.NumberOfAllNodes + 1; }},
        {"more T-elements than links",
         [](OrvaneDynamicModel& m) { m.NumberOfTElements = m.NumberOfAllLinks + 1; }},
        {"more elastic links than links",
         [](OrvaneDynamicModel& m) { m.NumberOfElasticLinks = m.NumberOfAllLinks + 1; }},
        {"more free nodes than nodes",
         [](OrvaneDynamicModel& m) { m.NumberOfFreeOrPartiallyFixedNodes = m.NumberOfAllNodes + 1; }},
        {"negative free nodes", [](OrvaneDynamicModel& m) { m.NumberOfFreeOrPartiallyFixedNodes = -1; }},
        {"nodes beyond capacity",
         [](OrvaneDynamicModel& m) { m.NumberOfAllNodes = OrvaneDynamicModel::MaxNodes + 1; }},
        {"links beyond capacity",
         [](OrvaneDynamicModel& m) { m.NumberOfAllLinks = OrvaneDynamicModel::MaxLinks + 1; }},
    };
    // A chain of four free nodes with a hanger: a fifth free node rides between nodes 2 and 3 and is
    // pulled towards the right support by a T-element link.
    auto build = [](FfModel& model) {
        for (int i = 1; i <= 4; ++i) model.Load(model.Node(i, 0.0, 0.0), 0.0, 0.0, -1.0);
        const int dependent = model.Node(0.0, 0.0, 0.0);
        const int left = model.FixedNode(0.0, 0.0, 0.0), right = model.FixedNode(5.0, 0.0, 0.0);
        model.Link(left, 1, 1.0);
        for (int i = 1; i < 4; ++i) model.Link(i, i + 1, 1.0);
        model.Link(4, right, 1.0);
        model.TElement(right, dependent, 2, 3, 0.5, 0.5, 0.2);
    };
    {
        FfModel intact;
        build(intact);
        CAnalysisFF solver;
        ASSERT_TRUE(Converged(*intact, solver.Equilibrium(*intact, nullptr)));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FfModel model;
        build(model);
        c.breakIt(*model);
        const auto before = std::make_unique<OrvaneDynamicModel>(*model);

        StringListConsole console;
        CAnalysisFF solver;
        EXPECT_EQ(solver.Equilibrium(*model, &console), -1);
        EXPECT_EQ(console.lines, std::vector<std::string>{"Model.Equilibrium: Error."});
        EXPECT_FALSE(solver.ComputeResiduals(*model, nullptr));
        EXPECT_EQ(model->NodePositionX, before->NodePositionX);
        EXPECT_EQ(model->NodePositionZ, before->NodePositionZ);
        EXPECT_EQ(model->NodalResidualZ, before->NodalResidualZ);
        EXPECT_EQ(model->LinkForceDensity, before->LinkForceDensity);
    }
}

// ---------------------------------------------------------------------------------------------------------
// The method's constants, each seen in a single outer iteration (MaxOuterIterations 1: the run solves once,
// moves, updates q and stops at the second iteration)

TEST(AnalysisFFConstants, ForceDensityUpdateHoldsADropToNinetyFivePerCentOfQ) {
    // Ties between two fixed nodes 2 apart, so the increment is zero and Δ = g: with EA 60 and q 10,
    // f = EA·L/(q·L + EA) = 1.5 and g = EA·(L0 - f)/f² = 60·(L0 - 1.5)/2.25.  A cable holds a free node
    // under a load, which gives the inner loop something to solve.
    struct Case {
        const char* what;
        double L0, expected;
    };
    const Case cases[] = {
        {"g = 120 would take q below zero: held at 0.95·q, q = 10 - 9.5", 6.0, 0.5},
        {"g = 6 is below 0.95·q: q = 10 - 6", 1.725, 4.0},
        {"g = -6 raises q: q = 10 + 6, no hold", 1.275, 16.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FfModel model;
        const int node = model.Node(0.0, 0.0, 0.0);
        model.Load(node, 0.0, 0.0, -1.0);
        const int top = model.FixedNode(0.0, 0.0, 3.0);
        const int a = model.FixedNode(10.0, 0.0, 0.0);
        const int b = model.FixedNode(12.0, 0.0, 0.0);
        model.Tie(a, b, 10.0, 60.0, c.L0);
        model.Link(node, top, 1.0);
        model->MaxOuterIterations = 1;
        CAnalysisFF solver;
        ASSERT_EQ(solver.Equilibrium(*model, nullptr), 2);
        EXPECT_NEAR(model->LinkForceDensity[1], c.expected, 1e-12);
    }
}

// A chain of n links (spacing 1, q 1, both ends fixed) with the load -P on inner node k only hangs as the
// string's influence line: z_i = -P·i·(n - k)/n up to k and -P·k·(n - i)/n beyond it.  A point load
// reaches every mode of the chain, so the conjugate-gradient loop needs about as many steps as the chain
// has free nodes.
double InfluenceLine(int n, int k, double P, int i) {
    return i <= k ? -P * i * (n - k) / n : -P * k * (n - i) / n;
}

TEST(AnalysisFFConstants, FirstIterationBelowUnitEnergyTakesUpTo200InnerSteps) {
    // 149 free nodes: more than 100 steps to solve.  Energy |P| = 0.5 < 1 allows 200 of them, and one outer
    // iteration lands on the influence line; energy 2 allows 100, which stop short of it.
    const int n = 150, k = 37;
    for (double P : {0.5, 2.0}) {
        SCOPED_TRACE("P " + std::to_string(P));
        FfModel model;
        BuildChain(model, n, 1.0, 0.0);
        model.Load(k, 0.0, 0.0, -P);
        model->MaxOuterIterations = 1;
        CAnalysisFF solver;
        ASSERT_EQ(solver.Equilibrium(*model, nullptr), 2);
        double largestError = 0.0;
        for (int i = 1; i < n; ++i)
            largestError =
                std::max(largestError, std::abs(model->NodePositionZ[i] - InfluenceLine(n, k, P, i)));
        if (P < 1.0) {
            EXPECT_GT(solver.LastRunInnerSteps(), 100);
            EXPECT_LE(solver.LastRunInnerSteps(), 200);
            EXPECT_LT(largestError, 1e-9 * P);
        } else {
            EXPECT_EQ(solver.LastRunInnerSteps(), 100);
            EXPECT_GT(largestError, 1e-3 * P);
        }
    }
}

TEST(AnalysisFFConstants, FirstIterationSolvesTenThousandTimesTighterThanLaterOnes) {
    // A flat 12 x 12 grid whose fixed boundary lies on the saddle z = 0.1·(x - 6)·(y - 6): the discrete
    // harmonic surface is the saddle itself.  The first iteration's loop stops once √rz has dropped below
    // 1e-7 of its start (0.001 times the further 0.0001), so one outer iteration already lands on the saddle
    // (to rounding); a loop that stopped at 1e-3 of its start would leave errors near 1e-4.
    const int N = 12;
    auto saddle = [](double x, double y) { return 0.1 * (x - 6.0) * (y - 6.0); };
    FfModel model;
    auto at = BuildGrid(model, N, 1.0, 1.0, saddle);
    model->MaxOuterIterations = 1;
    CAnalysisFF solver;
    ASSERT_EQ(solver.Equilibrium(*model, nullptr), 2);
    double largestError = 0.0;
    for (int i = 1; i < N; ++i)
        for (int j = 1; j < N; ++j)
            largestError = std::max(largestError, std::abs(model->NodePositionZ[at[i][j]] - saddle(i, j)));
    EXPECT_LT(largestError, 1e-6);
}

}  // namespace
}  // namespace orvane
