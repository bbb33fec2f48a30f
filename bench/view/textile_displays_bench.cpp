// The textile elements of a model at the node capacity: building the element list from the grid keys (one
// pass over nodes and links through hash maps) and the per-frame force scan of the force display.

#include <benchmark/benchmark.h>

#include <memory>

#include "capacity_model.h"
#include "model/textile_elements.h"
#include "view/view_textile_displays.h"

namespace orvane {
namespace {

void BM_CreateTextileElementsAtCapacity(benchmark::State& state) {
    const auto model = CapacityModel();
    auto list = std::make_unique<TextileElementList>();
    for (auto _ : state) {
        CreateTextileElements(*model, *list);
        benchmark::DoNotOptimize(list->Count);
    }
    state.counters["elements"] = list->Count;
}
BENCHMARK(BM_CreateTextileElementsAtCapacity)->Unit(benchmark::kMillisecond);

void BM_TextileForceScanAtCapacity(benchmark::State& state) {
    const auto model = CapacityModel();
    for (auto _ : state) {
        double lo = 0, hi = 0;
        ScanTextileLinkForces(*model, lo, hi);
        benchmark::DoNotOptimize(lo);
        benchmark::DoNotOptimize(hi);
    }
}
BENCHMARK(BM_TextileForceScanAtCapacity)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orvane
