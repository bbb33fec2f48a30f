// Equilibrium solver at the record's capacity: a 70 x 70 net (4900 nodes, 9660 links, the edge cables
// included) with force-density links, the same net with elastic links, and the net with T-element hangers.
// Each run starts from the flat net; the model copy is not timed.  Counters: outer iterations and inner
// (conjugate-gradient) steps per run, and the run time divided by inner steps times links (ns_per_link_step),
// which the one pass over the links per inner step dominates.  StreamLinkArrays is the yardstick for that
// figure: one pass that only reads the link arrays and gathers both ends.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "force_density_direct.h"
#include "model/analysis_ff.h"
#include "solver_nets.h"

namespace orvane {
namespace {

using solver_nets::BuildNet;
using solver_nets::NetKind;

// The largest distance between two models' node positions.
double LargestPositionDifference(const OrvaneDynamicModel& a, const OrvaneDynamicModel& b) {
    double largest = 0.0;
    for (int n = 1; n <= a.NumberOfAllNodes; ++n) {
        const double dx = a.NodePositionX[n] - b.NodePositionX[n],
                     dy = a.NodePositionY[n] - b.NodePositionY[n],
                     dz = a.NodePositionZ[n] - b.NodePositionZ[n];
        largest = std::max(largest, std::sqrt(dx * dx + dy * dy + dz * dz));
    }
    return largest;
}

// Our solver on the net, and beside it in every iteration Eigen's direct force-density solve of the same
// net (the elastic net read with its starting q as force-density links).  On the force-density and
// T-element nets both solve the same problem; their results must agree to 1e-6 (the solver stops at an
// energy of 1e-6), checked before timing.  Counters: best_ms and eigen_best_ms (the fastest run of each,
// steadier than the mean on a shared machine), ratio_to_eigen (best_ms over eigen_best_ms; goal at most 1
// on the force-density net), difference_to_eigen (largest node distance).
void BM_Equilibrium(benchmark::State& state, NetKind kind) {
    const auto pristine = BuildNet(kind);
    auto peerNet = std::make_unique<OrvaneDynamicModel>(*pristine);
    peerNet->NumberOfElasticLinks = peerNet->NumberOfCompressiveLinks = 0;
    auto work = std::make_unique<OrvaneDynamicModel>();
    auto peer = std::make_unique<OrvaneDynamicModel>();
    CAnalysisFF solver;
    if (kind != NetKind::Elastic) {
        *work = *pristine;
        *peer = *peerNet;
        if (solver.Equilibrium(*work, nullptr) < 0 || !SolveForceDensityDirect(*peer)) {
            state.SkipWithError("a solve failed");
            return;
        }
        const double difference = LargestPositionDifference(*work, *peer);
        state.counters["difference_to_eigen"] = difference;
        if (difference > 1e-6) {
            state.SkipWithError("the solver and Eigen disagree");
            return;
        }
    }
    double seconds = 0.0, best = 1e30, peerBest = 1e30;
    long innerSteps = 0, outer = 0, runs = 0;
    for (auto _ : state) {
        *work = *pristine;
        auto start = std::chrono::steady_clock::now();
        const int result = solver.Equilibrium(*work, nullptr);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        *peer = *peerNet;
        start = std::chrono::steady_clock::now();
        const bool peerSolved = SolveForceDensityDirect(*peer);
        const std::chrono::duration<double> peerElapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        if (result < 0 || !peerSolved) state.SkipWithError("a solve failed");
        seconds += elapsed.count();
        best = std::min(best, elapsed.count());
        peerBest = std::min(peerBest, peerElapsed.count());
        innerSteps += solver.LastRunInnerSteps();
        outer += result;
        ++runs;
    }
    const double links = pristine->NumberOfAllLinks;
    state.counters["outer_iterations"] = double(outer) / runs;
    state.counters["inner_steps"] = double(innerSteps) / runs;
    state.counters["ns_per_link_step"] = seconds * 1e9 / (double(innerSteps) * links);
    state.counters["links"] = links;
    state.counters["best_ms"] = best * 1e3;
    state.counters["eigen_best_ms"] = peerBest * 1e3;
    state.counters["ratio_to_eigen"] = best / peerBest;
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
    state.counters["ns_per_link"] = benchmark::Counter(
        double(nLinks) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StreamLinkArrays);

}  // namespace
}  // namespace orvane
