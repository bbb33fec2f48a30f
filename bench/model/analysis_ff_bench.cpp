// Equilibrium solver at the record's capacity: a 70 x 70 net (4900 nodes, 9660 links, the edge cables
// included) with force-density links, the same net with elastic links, and the net with T-element hangers.  Each run starts from the
// flat net; the model copy is not timed.  Counters: outer iterations and inner (conjugate-gradient) steps
// per run, and the run time divided by inner steps times links (ns_per_link_step), which the one pass
// over the links per inner step dominates.  StreamLinkArrays is the yardstick for that figure: one pass
// that only reads the link arrays and gathers both ends.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "model/analysis_ff.h"

namespace orvane {
namespace {

constexpr int kSide = 70;
constexpr int kHangers = 50;

enum class NetKind { ForceDensity, Elastic, TElements };

// Grid point (i, j) at (i, j); the boundary is fixed on the saddle z = c·(x - 34.5)·(y - 34.5), the
// interior starts flat under a small downward load.  Elastic links (EA 1000) are 2 % short of the grid
// spacing and start with q = 20.  T-element hangers: a dependent node in the middle of each of 50 links
// along row 35, pulled towards an anchor 3 below.
std::unique_ptr<OrvaneDynamicModel> BuildNet(NetKind kind) {
    auto model = std::make_unique<OrvaneDynamicModel>();
    OrvaneDynamicModel& m = *model;
    const double c = 0.004, mid = 0.5 * (kSide - 1);
    std::vector<int> at(kSide * kSide, 0);
    auto node = [&](double x, double y, double z, int flag) {
        const int n = ++m.NumberOfAllNodes;
        m.NodeKey[n] = n;
        m.NodePositionX[n] = x;
        m.NodePositionY[n] = y;
        m.NodePositionZ[n] = z;
        m.NodeFreeX[n] = m.NodeFreeY[n] = m.NodeFreeZ[n] = flag;
        (flag ? m.NumberOfFreeOrPartiallyFixedNodes : m.NumberOfFullyFixedNodes)++;
        return n;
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
        const int i = ++m.NumberOfAllLinks;
        m.LinkNodeA[i] = a;
        m.LinkNodeB[i] = b;
        m.LinkForceDensity[i] = q;
        m.LinkStiffness[i] = EA;
        m.LinkUnstressedLength[i] = L0;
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

void BM_Equilibrium(benchmark::State& state, NetKind kind) {
    const auto pristine = BuildNet(kind);
    auto work = std::make_unique<OrvaneDynamicModel>();
    CAnalysisFF solver;
    double seconds = 0.0;
    long innerSteps = 0, outer = 0, runs = 0;
    for (auto _ : state) {
        *work = *pristine;
        const auto start = std::chrono::steady_clock::now();
        const int result = solver.Equilibrium(*work, nullptr);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        if (result < 0) state.SkipWithError("the run failed");
        seconds += elapsed.count();
        innerSteps += solver.LastRunInnerSteps();
        outer += result;
        ++runs;
    }
    const double links = pristine->NumberOfAllLinks;
    state.counters["outer_iterations"] = double(outer) / runs;
    state.counters["inner_steps"] = double(innerSteps) / runs;
    state.counters["ns_per_link_step"] = seconds * 1e9 / (double(innerSteps) * links);
    state.counters["links"] = links;
}
BENCHMARK_CAPTURE(BM_Equilibrium, ForceDensityNet70x70, NetKind::ForceDensity)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Equilibrium, ElasticNet70x70, NetKind::Elastic)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Equilibrium, TElementNet70x70, NetKind::TElements)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Yardstick: read the link arrays of the force-density net once and gather both ends' search direction,
// which is the least one link pass has to touch.
void BM_StreamLinkArrays(benchmark::State& state) {
    const auto net = BuildNet(NetKind::ForceDensity);
    const OrvaneDynamicModel& m = *net;
    std::vector<double> zx(OrvaneDynamicModel::MaxNodes + 1, 1.0), zy(zx), zz(zx);
    const int nLinks = m.NumberOfAllLinks;
    for (auto _ : state) {
        double s = 0.0;
        for (int i = 1; i <= nLinks; ++i) {
            const int a = m.LinkNodeA[i], b = m.LinkNodeB[i];
            s += m.LinkForceDensity[i] * ((zx[a] - zx[b]) + (zy[a] - zy[b]) + (zz[a] - zz[b]));
        }
        benchmark::DoNotOptimize(s);
    }
    state.counters["ns_per_link"] =
        benchmark::Counter(double(nLinks) * state.iterations(), benchmark::Counter::kIsRate |
                                                                    benchmark::Counter::kInvert);
}
BENCHMARK(BM_StreamLinkArrays);

}  // namespace
}  // namespace orvane
