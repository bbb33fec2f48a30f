// The ponding contour, which the window recomputes after every form-finding run while it is shown: a pit
// surface of 70 x 70 cells (9800 triangles, the record's scale) whose water stands at its lowest rim node,
// so the first of the 20 levels already closes; and a slope whose only keyed node lies mid-way, so every one
// of the 20 levels cuts straight across it and none closes (the worst case). Counter: contour pieces kept.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "model/ponding_contour.h"

namespace orvane {
namespace {

constexpr int kCells = 70;

// Over 0..20, cells split along the diagonal pointing at the centre. The pit: z = max(|x - 10|, |y - 10|),
// rim nodes keyed above 90000000, one of them lowered to 9 so water stands there. The slope: z = 0.1 x with
// only the node at (10, 10) keyed so.
std::unique_ptr<OrvaneDynamicModel> Surface(bool pit) {
    auto m = std::make_unique<OrvaneDynamicModel>();
    auto index = [](int i, int j) { return j * (kCells + 1) + i + 1; };
    for (int j = 0; j <= kCells; ++j)
        for (int i = 0; i <= kCells; ++i) {
            const int k = index(i, j);
            const double x = 20.0 * i / kCells, y = 20.0 * j / kCells;
            const bool rim = i == 0 || j == 0 || i == kCells || j == kCells;
            const bool keyed = pit ? rim : (2 * i == kCells && 2 * j == kCells);
            m->NodeKey[k] = (keyed ? 90000000 : 40000000) + k;
            m->NodePositionX[k] = x;
            m->NodePositionY[k] = y;
            m->NodePositionZ[k] = pit ? std::max(std::fabs(x - 10), std::fabs(y - 10)) : 0.1 * x;
        }
    if (pit) m->NodePositionZ[index(kCells, kCells / 2)] = 9.0;
    m->NumberOfAllNodes = m->NumberOfFullyFixedNodes = (kCells + 1) * (kCells + 1);
    for (int j = 0; j < kCells; ++j)
        for (int i = 0; i < kCells; ++i) {
            const int a = index(i, j), b = index(i + 1, j), c = index(i + 1, j + 1), d = index(i, j + 1);
            const bool main = (2 * i < kCells) == (2 * j < kCells);
            const int corners[2][3] = {{a, b, main ? c : d}, {main ? a : b, c, d}};
            for (const auto& t : corners) {
                const int n = ++m->NumberOfTriangles;
                m->TriangleNodeA[n] = t[0];
                m->TriangleNodeB[n] = t[1];
                m->TriangleNodeC[n] = t[2];
            }
        }
    return m;
}

void Run(benchmark::State& state, const OrvaneDynamicModel& surface) {
    auto contour = std::make_unique<OrvaneDynamicModel>();
    for (auto _ : state) {
        const PondingContourResult r = CreatePondingContour(surface, *contour);
        benchmark::DoNotOptimize(r);
    }
    state.counters["pieces"] = contour->NumberOfAllLinks;
}

void PitClosesAtTheFirstLevel(benchmark::State& state) { Run(state, *Surface(true)); }
void SlopeCutAtEveryLevel(benchmark::State& state) { Run(state, *Surface(false)); }

BENCHMARK(PitClosesAtTheFirstLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(SlopeCutAtEveryLevel)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane
