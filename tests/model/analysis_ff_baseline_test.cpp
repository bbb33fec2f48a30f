// Regression baseline of the equilibrium solver: the benchmark nets at the record's capacity (force density,
// elastic, T-element hangers) and a small net with every kind of link, run to the end, against the results
// the solver gave before its passes were made fast (fixtures/solver_baseline.txt).
//
// What must hold: the same result (outer iterations) and the same number of console lines; every recorded
// position within 1e-9 of its recorded value relative to the position's distance from the origin (at least
// 1); the same relative tolerance for the recorded force densities of elastic links and the support
// reactions, and for the sums of x, y, z and their squares over all nodes.  The passes may sum in another
// order than the recording did, so the last bits may differ; where a conjugate-gradient loop runs its full
// 100 steps without converging (the elastic net's early iterations) such differences grow to about 1e-6 of
// the iterate, and a later loop whose |R|² ends within a few per cent of its threshold (the elastic net's
// seventh iteration ends at 0.98 of it) may stop a step or two earlier or later: the total number of
// conjugate-gradient steps may differ by up to 0.5 %.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../../bench/model/solver_nets.h"
#include "model/analysis_ff.h"
#include "model/globals.h"
#include "platform/console_sink.h"

namespace orvane {
namespace {

constexpr double kRelative = 1e-9;

// A 10 x 10 grid with every kind of link the solver knows: two compression struts from a support below the
// middle, grid ties (one slack with q = 0, one with q below 0.01 that wakes up), an elastic T-element link
// and two force-density T-element links; one node free only in z, one free in x and z; loads down and
// sideways.  Node order: interior, dependent nodes, boundary, supports.
std::unique_ptr<OrvaneDynamicModel> BuildMixedNet() {
    auto model = std::make_unique<OrvaneDynamicModel>();
    OrvaneDynamicModel& m = *model;
    constexpr int side = 10;
    std::vector<int> at(side * side, 0);
    auto onBoundary = [](int i, int j) { return i == 0 || j == 0 || i == side - 1 || j == side - 1; };
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j)
            if (!onBoundary(i, j)) {
                const bool zOnly = i == 3 && j == 3, xz = i == 5 && j == 2;
                const int n = testing::AppendNode(m, i, j, 0.0, {zOnly ? 0 : 1, zOnly || xz ? 0 : 1, 1});
                at[i * side + j] = n;
                m.NodalLoadZ[n] = -0.05;
                m.NodalLoadX[n] = 0.002 * (j - 4);
            }
    const int dependent[3] = {testing::AppendNode(m, 2.5, 5.0, 0.0, testing::kFree),
                              testing::AppendNode(m, 4.5, 5.0, 0.0, testing::kFree),
                              testing::AppendNode(m, 6.5, 5.0, 0.0, testing::kFree)};
    m.NodalLoadZ[dependent[1]] = -0.3;
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j)
            if (onBoundary(i, j))
                at[i * side + j] =
                    testing::AppendNode(m, i, j, 0.05 * (i - 4.5) * (j - 4.5), testing::kFixed);
    const int ground = testing::AppendNode(m, 4.5, 4.5, -4.0, testing::kFixed);
    int anchor[3];
    for (int h = 0; h < 3; ++h) anchor[h] = testing::AppendNode(m, 2.5 + 2 * h, 5.0, -3.0, testing::kFixed);

    auto link = [&](int a, int b, double q, double EA, double L0) {
        return testing::AppendLink(m, a, b, q, EA, L0);
    };
    link(ground, at[4 * side + 4], -1.0, 5000.0, 4.6);
    link(at[5 * side + 5], ground, -1.0, 5000.0, 4.6);
    m.NumberOfCompressiveLinks = 2;
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            const int n = at[i * side + j];
            if (i + 1 < side) link(n, at[(i + 1) * side + j], 10.0, 500.0, 0.97);
            if (j + 1 < side) link(n, at[i * side + j + 1], 10.0, 500.0, 0.97);
        }
    m.LinkForceDensity[40] = 0.0;  // slack: long enough to stay so
    m.LinkUnstressedLength[40] = 1.5;
    m.LinkForceDensity[77] = 0.005;  // too short: wakes up
    m.LinkUnstressedLength[77] = 0.5;
    const double ref[3][2] = {{2, 3}, {4, 5}, {6, 7}};
    for (int h = 0; h < 3; ++h) {
        const int t = ++m.NumberOfTElements;
        m.TElementNodeA[t] = at[int(ref[h][0]) * side + 5];
        m.TElementNodeB[t] = at[int(ref[h][1]) * side + 5];
        m.TElementWeightA[t] = m.TElementWeightB[t] = 0.5;
        if (h == 0) {
            m.NumberOfElasticLinks = link(anchor[h], dependent[h], 0.5, 200.0, 2.5);
        } else {
            link(anchor[h], dependent[h], 0.3, 0.0, 0.0);
        }
    }
    m.EPS = 1e-7;
    m.MaxOuterIterations = 50;
    return model;
}

struct NetCase {
    const char* name;
    std::unique_ptr<OrvaneDynamicModel> (*build)();
};

const NetCase kNets[] = {
    {"ForceDensity", [] { return solver_nets::BuildNet(solver_nets::NetKind::ForceDensity); }},
    {"Elastic", [] { return solver_nets::BuildNet(solver_nets::NetKind::Elastic); }},
    {"TElements", [] { return solver_nets::BuildNet(solver_nets::NetKind::TElements); }},
    {"Mixed", BuildMixedNet},
};

// What one run left behind, as recorded.
struct Recorded {
    int result = 0;
    long inner = 0;
    size_t lines = 0;
    double sums[6] = {};  // x, y, z, x², y², z² over all nodes
    std::map<int, std::array<double, 3>> positions, reactions;
    std::map<int, double> forceDensities;
};

void Sums(const OrvaneDynamicModel& m, double* sums) {
    std::fill(sums, sums + 6, 0.0);
    for (int n = 1; n <= m.NumberOfAllNodes; ++n) {
        const double p[3] = {m.NodePositionX[n], m.NodePositionY[n], m.NodePositionZ[n]};
        for (int c = 0; c < 3; ++c) {
            sums[c] += p[c];
            sums[3 + c] += p[c] * p[c];
        }
    }
}

std::map<std::string, Recorded> ReadBaseline(const std::string& path) {
    std::map<std::string, Recorded> nets;
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << path;
    std::string line;
    Recorded* net = nullptr;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string word;
        if (!(fields >> word) || word[0] == '#') continue;
        if (word == "net") {
            fields >> word;
            net = &nets[word];
        } else if (net == nullptr) {
            ADD_FAILURE() << "no net before: " << line;
        } else if (word == "result") {
            fields >> net->result >> net->inner >> net->lines;
        } else if (word == "sums") {
            for (double& s : net->sums) fields >> s;
        } else if (word == "node" || word == "reaction") {
            int n = 0;
            std::array<double, 3> v{};
            fields >> n >> v[0] >> v[1] >> v[2];
            (word == "node" ? net->positions : net->reactions)[n] = v;
        } else if (word == "q") {
            int i = 0;
            fields >> i >> net->forceDensities[i];
        }
        EXPECT_FALSE(fields.fail()) << line;
    }
    return nets;
}

double Norm(const std::array<double, 3>& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

TEST(AnalysisFFBaseline, BenchmarkNetsKeepTheirRecordedResults) {
    const auto baseline = ReadBaseline(std::string(ORVANE_TEST_DATA_DIR) + "/fixtures/solver_baseline.txt");
    CAnalysisFF solver;
    for (const NetCase& net : kNets) {
        SCOPED_TRACE(net.name);
        const auto found = baseline.find(net.name);
        ASSERT_NE(found, baseline.end());
        const Recorded& want = found->second;
        ASSERT_FALSE(want.positions.empty());
        const auto model = net.build();
        StringListConsole console;
        const int result = solver.Equilibrium(*model, &console);
        const OrvaneDynamicModel& m = *model;
        EXPECT_EQ(result, want.result);
        EXPECT_NEAR(double(solver.LastRunInnerSteps()), double(want.inner), 0.005 * want.inner);
        EXPECT_EQ(console.lines.size(), want.lines);

        double worst = 0.0;  // largest relative difference seen, for the failure message
        auto expectClose = [&](const std::array<double, 3>& got, const std::array<double, 3>& expected,
                               const std::string& what) {
            const std::array<double, 3> diff = {got[0] - expected[0], got[1] - expected[1],
                                                got[2] - expected[2]};
            const double relative = Norm(diff) / std::max(1.0, Norm(expected));
            worst = std::max(worst, relative);
            EXPECT_LE(relative, kRelative) << what;
        };
        for (const auto& [n, p] : want.positions)
            expectClose({m.NodePositionX[n], m.NodePositionY[n], m.NodePositionZ[n]}, p,
                        "node " + std::to_string(n));
        for (const auto& [n, r] : want.reactions)
            expectClose({m.NodalResidualX[n], m.NodalResidualY[n], m.NodalResidualZ[n]}, r,
                        "reaction " + std::to_string(n));
        for (const auto& [i, q] : want.forceDensities)
            expectClose({m.LinkForceDensity[i], 0, 0}, {q, 0, 0}, "link " + std::to_string(i));
        double sums[6];
        Sums(m, sums);
        for (int c = 0; c < 6; ++c) {
            EXPECT_NEAR(sums[c], want.sums[c], kRelative * std::max(1.0, std::abs(want.sums[c])))
                << "sum " << c;
        }
        RecordProperty(std::string("max_relative_difference_") + net.name, std::to_string(worst));
        std::printf(
            "%s: %ld conjugate-gradient steps (%ld recorded), largest relative difference from the recorded "
            "results %.3g\n",
            net.name, solver.LastRunInnerSteps(), want.inner, worst);
    }
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// The force-density benchmark net with its free nodes numbered in a random order, so that the neighbours
// of consecutive nodes lie at scattered distances.
std::unique_ptr<OrvaneDynamicModel> BuildScrambledNet() {
    auto model = solver_nets::BuildNet(solver_nets::NetKind::ForceDensity);
    std::mt19937 random(19);
    solver_nets::NumberFreeNodesAtRandom(*model, random);
    return model;
}

// Each processor version of the inner step's sweeps (AVX2, AVX-512) against the portable one, on the
// benchmark nets (a multiple of the block size of free nodes, an elastic net, T-elements past a full block),
// the mixed net and the scrambled net: the same result, the same conjugate-gradient steps, and positions,
// force densities and residuals equal to the last bit. A version this processor cannot run is reported as
// skipped.
class AnalysisFFSweepCode : public ::testing::TestWithParam<CAnalysisFF::SweepCode> {};

const char* SweepCodeName(CAnalysisFF::SweepCode code) {
    return code == CAnalysisFF::SweepCode::Avx2 ? "AVX2" : "AVX-512";
}

TEST_P(AnalysisFFSweepCode, EveryProcessorVersionGivesThePortableResultsBitForBit) {
    const CAnalysisFF::SweepCode code = GetParam();
    if (!CAnalysisFF::ProcessorRuns(code))
        GTEST_SKIP() << "this processor cannot run the " << SweepCodeName(code) << " version of the sweeps";
    std::vector<NetCase> nets(std::begin(kNets), std::end(kNets));
    nets.push_back({"Scrambled", BuildScrambledNet});
    for (const NetCase& net : nets) {
        SCOPED_TRACE(std::string(net.name) + " " + SweepCodeName(code));
        const auto portable = net.build();
        const auto vector = net.build();
        CAnalysisFF portableSolver, vectorSolver;
        ASSERT_TRUE(portableSolver.UseSweepCode(CAnalysisFF::SweepCode::Portable));
        ASSERT_TRUE(vectorSolver.UseSweepCode(code));
        const int portableResult = portableSolver.Equilibrium(*portable, nullptr);
        ASSERT_GT(portableResult, 0);
        EXPECT_EQ(vectorSolver.Equilibrium(*vector, nullptr), portableResult);
        EXPECT_EQ(vectorSolver.LastRunInnerSteps(), portableSolver.LastRunInnerSteps());
        const OrvaneDynamicModel& a = *portable;
        const OrvaneDynamicModel& b = *vector;
        int differing = 0;
        for (int n = 1; n <= a.NumberOfAllNodes; ++n) {
            differing +=
                a.NodePositionX[n] != b.NodePositionX[n] || a.NodePositionY[n] != b.NodePositionY[n] ||
                a.NodePositionZ[n] != b.NodePositionZ[n] || a.NodalResidualX[n] != b.NodalResidualX[n] ||
                a.NodalResidualY[n] != b.NodalResidualY[n] || a.NodalResidualZ[n] != b.NodalResidualZ[n];
        }
        for (int i = 1; i <= a.NumberOfAllLinks; ++i)
            differing += a.LinkForceDensity[i] != b.LinkForceDensity[i];
        EXPECT_EQ(differing, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(ProcessorVersions, AnalysisFFSweepCode,
                         ::testing::Values(CAnalysisFF::SweepCode::Avx2, CAnalysisFF::SweepCode::Avx512),
                         [](const ::testing::TestParamInfo<CAnalysisFF::SweepCode>& p) {
                             return std::string(p.param == CAnalysisFF::SweepCode::Avx2 ? "Avx2" : "Avx512");
                         });

// The process-wide work area, built with the program's static objects, and a new one both use the widest
// version the processor runs.
TEST(AnalysisFFSweepCode, WorkAreasUseTheWidestVersionTheProcessorRuns) {
    CAnalysisFF::SweepCode widest = CAnalysisFF::SweepCode::Portable;
    for (const auto code : {CAnalysisFF::SweepCode::Avx2, CAnalysisFF::SweepCode::Avx512})
        if (CAnalysisFF::ProcessorRuns(code)) widest = code;
    EXPECT_EQ(FormFindingAnalysis.CurrentSweepCode(), widest);
    EXPECT_EQ(CAnalysisFF().CurrentSweepCode(), widest);
}

}  // namespace
}  // namespace orvane
