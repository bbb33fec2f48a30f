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
#include <string>
#include <utility>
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

// The median of `v` (reordered).
double Median(std::vector<double>& v) {
    if (v.empty()) return 0.0;
    const size_t middle = v.size() / 2;
    std::nth_element(v.begin(), v.begin() + middle, v.end());
    if (v.size() % 2 == 1) return v[middle];
    return 0.5 * (v[middle] + *std::max_element(v.begin(), v.begin() + middle));
}

enum class Numbering { Rows, Random };

// Our solver on the net (rows numbered as built, or free nodes and links numbered at random) with one
// version of its sweeps (portable, AVX2, AVX-512), and beside it in every iteration Eigen's direct
// force-density solve of the same net twice: as a fresh solve (fill-reducing ordering, symbolic analysis and
// numeric factorisation) and as a solve of the same topology again (the node-drag case: ordering and symbolic
// analysis done once before timing, numeric factorisation per solve); the elastic net is read with its
// starting q as force-density links.  On the force-density and T-element nets all solve the same problem;
// their results must agree to 1e-6 (the solver stops at an energy of 1e-6), checked before timing.
// Counters (ms): best_ms and median_ms of the solver, eigen_best_ms and eigen_median_ms of the fresh
// solve, eigen_once_best_ms and eigen_once_median_ms of the solve with the analysis done once; ratios of the
// solver's time to each (ratio_best, ratio_median, ratio_once_median); difference_to_eigen (largest node
// distance).  A sweep version this processor cannot run is skipped with an error saying so.
void BM_Equilibrium(benchmark::State& state, NetKind kind, Numbering numbering, CAnalysisFF::SweepCode code) {
    const auto pristine = BuildNet(kind);
    if (numbering == Numbering::Random) solver_nets::NumberAtRandom(*pristine, 7);
    auto peerNet = std::make_unique<OrvaneDynamicModel>(*pristine);
    peerNet->NumberOfElasticLinks = peerNet->NumberOfCompressiveLinks = 0;
    auto work = std::make_unique<OrvaneDynamicModel>();
    auto peer = std::make_unique<OrvaneDynamicModel>();
    CAnalysisFF solver;
    if (!CAnalysisFF::ProcessorRuns(code) || !solver.UseSweepCode(code)) {
        state.SkipWithError("this processor cannot run that version of the sweeps");
        return;
    }
    ForceDensityDirectSolver analysedOnce;
    *peer = *peerNet;
    if (!analysedOnce.Solve(*peer)) {
        state.SkipWithError("Eigen's solve failed");
        return;
    }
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
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point since) {
        return std::chrono::duration<double>(Clock::now() - since).count();
    };
    std::vector<double> times, peerTimes, onceTimes;
    long innerSteps = 0, outer = 0;
    for (auto _ : state) {
        *work = *pristine;
        auto start = Clock::now();
        const int result = solver.Equilibrium(*work, nullptr);
        const double elapsed = seconds(start);
        *peer = *peerNet;
        start = Clock::now();
        const bool peerSolved = SolveForceDensityDirect(*peer);
        peerTimes.push_back(seconds(start));
        *peer = *peerNet;
        start = Clock::now();
        const bool onceSolved = analysedOnce.Solve(*peer);
        onceTimes.push_back(seconds(start));
        state.SetIterationTime(elapsed);
        if (result < 0 || !peerSolved || !onceSolved) state.SkipWithError("a solve failed");
        times.push_back(elapsed);
        innerSteps += solver.LastRunInnerSteps();
        outer += result;
    }
    const double runs = static_cast<double>(times.size()), links = pristine->NumberOfAllLinks;
    double total = 0.0;
    for (double t : times) total += t;
    const double best = *std::min_element(times.begin(), times.end()),
                 peerBest = *std::min_element(peerTimes.begin(), peerTimes.end()),
                 onceBest = *std::min_element(onceTimes.begin(), onceTimes.end());
    const double median = Median(times), peerMedian = Median(peerTimes), onceMedian = Median(onceTimes);
    state.counters["outer_iterations"] = outer / runs;
    state.counters["inner_steps"] = innerSteps / runs;
    state.counters["ns_per_link_step"] = total * 1e9 / (double(innerSteps) * links);
    state.counters["best_ms"] = best * 1e3;
    state.counters["median_ms"] = median * 1e3;
    state.counters["eigen_best_ms"] = peerBest * 1e3;
    state.counters["eigen_median_ms"] = peerMedian * 1e3;
    state.counters["eigen_once_best_ms"] = onceBest * 1e3;
    state.counters["eigen_once_median_ms"] = onceMedian * 1e3;
    state.counters["ratio_best"] = best / peerBest;
    state.counters["ratio_median"] = median / peerMedian;
    state.counters["ratio_once_median"] = median / onceMedian;
}

// BM_Equilibrium/<net>/<numbering>/<sweeps>: every net, numbered by rows and at random, with each version
// of the sweeps (--benchmark_filter picks some, e.g. 'Equilibrium/ForceDensityNet70x70/rows/').
const bool kEquilibriumRegistered = [] {
    const std::pair<NetKind, const char*> nets[] = {{NetKind::ForceDensity, "ForceDensityNet70x70"},
                                                    {NetKind::Elastic, "ElasticNet70x70"},
                                                    {NetKind::TElements, "TElementNet70x70"}};
    const std::pair<Numbering, const char*> numberings[] = {{Numbering::Rows, "rows"},
                                                            {Numbering::Random, "random"}};
    const std::pair<CAnalysisFF::SweepCode, const char*> codes[] = {
        {CAnalysisFF::SweepCode::Avx512, "avx512"},
        {CAnalysisFF::SweepCode::Avx2, "avx2"},
        {CAnalysisFF::SweepCode::Portable, "portable"}};
    for (const auto& [kind, net] : nets)
        for (const auto& [numbering, order] : numberings)
            for (const auto& [code, sweeps] : codes) {
                const std::string name = std::string("BM_Equilibrium/") + net + "/" + order + "/" + sweeps;
                benchmark::RegisterBenchmark(name.c_str(), BM_Equilibrium, kind, numbering, code)
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
            }
    return true;
}();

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
