// Load and save times of a model at the record's capacities (5000 nodes, 10000 links, 10000 triangles) in
// the native and EIN formats, and of its DRE file. Key lookups during a read go through a hash map, so a read
// grows linearly with the file.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "model/orvane_dynamic_model.h"

namespace orvane {
namespace {

// A 50 x 100 grid of textile nodes (keys row * 10000 + column above 40000000), the last row fixed; links
// along rows and columns up to the link capacity; two triangles per cell up to the triangle capacity.
std::unique_ptr<OrvaneDynamicModel> CapacityModel() {
    auto m = std::make_unique<OrvaneDynamicModel>();
    constexpr int rows = 50, columns = 100;
    auto index = [&](int r, int c) { return r * columns + c + 1; };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const int i = index(r, c);
            m->NodeKey[i] = 40000000 + (r + 1) * 10000 + (c + 1);
            m->NodePositionX[i] = c * 0.2;
            m->NodePositionY[i] = r * 0.2;
            m->NodePositionZ[i] = 0.01 * r * c;
            const int free = r + 1 < rows ? 1 : 0;
            m->NodeFreeX[i] = m->NodeFreeY[i] = m->NodeFreeZ[i] = free;
        }
    m->NumberOfAllNodes = rows * columns;
    m->NumberOfFullyFixedNodes = columns;
    m->NumberOfFreeOrPartiallyFixedNodes = m->NumberOfAllNodes - columns;
    int links = 0;
    for (int r = 0; r < rows && links < OrvaneDynamicModel::MaxLinks; ++r)
        for (int c = 0; c < columns && links < OrvaneDynamicModel::MaxLinks; ++c) {
            const int ends[2][2] = {{r, c + 1}, {r + 1, c}};
            for (const auto& e : ends) {
                if (e[0] >= rows || e[1] >= columns || links >= OrvaneDynamicModel::MaxLinks) continue;
                ++links;
                m->LinkNodeA[links] = index(r, c);
                m->LinkNodeB[links] = index(e[0], e[1]);
                m->LinkUnstressedLength[links] = 0.2;
                m->LinkForceDensity[links] = 1.5;
            }
        }
    for (int k = 1; links < OrvaneDynamicModel::MaxLinks; ++k) {  // diagonals fill the rest
        ++links;
        m->LinkNodeA[links] = k;
        m->LinkNodeB[links] = k + columns + 1;
        m->LinkForceDensity[links] = 0.5;
    }
    m->NumberOfAllLinks = links;
    int triangles = 0;
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < columns; ++c) {
            const int t[2][3] = {{index(r, c), index(r, c + 1), index(r + 1, c + 1)},
                                 {index(r, c), index(r + 1, c + 1), index(r + 1, c)}};
            for (const auto& corners : t) {
                ++triangles;
                m->TriangleNodeA[triangles] = corners[0];
                m->TriangleNodeB[triangles] = corners[1];
                m->TriangleNodeC[triangles] = corners[2];
            }
        }
    for (; triangles < OrvaneDynamicModel::MaxTriangles; ++triangles) {  // repeats fill the rest
        m->TriangleNodeA[triangles + 1] = m->TriangleNodeA[triangles % 9000 + 1];
        m->TriangleNodeB[triangles + 1] = m->TriangleNodeB[triangles % 9000 + 1];
        m->TriangleNodeC[triangles + 1] = m->TriangleNodeC[triangles % 9000 + 1];
    }
    m->NumberOfTriangles = triangles;
    return m;
}

std::string ScratchPath(const char* name) {
    return "/tmp/orvane_bench_" + std::to_string(getpid()) + "_" + name;
}

void BM_SaveModel(benchmark::State& state) {
    const int format = static_cast<int>(state.range(0));
    const auto model = CapacityModel();
    const std::string path = ScratchPath(format == 1 ? "model.ovm" : "model.ein");
    for (auto _ : state)
        if (!model->SaveToFile(path, format, nullptr)) state.SkipWithError("save failed");
    std::remove(path.c_str());
}

void BM_LoadModel(benchmark::State& state) {
    const int format = static_cast<int>(state.range(0));
    const std::string path = ScratchPath(format == 1 ? "model.ovm" : "model.ein");
    if (!CapacityModel()->SaveToFile(path, format, nullptr)) state.SkipWithError("save failed");
    auto target = std::make_unique<OrvaneDynamicModel>();
    for (auto _ : state) {
        const bool ok =
            format == 1 ? target->LoadFromOVMFile(path, nullptr) : target->LoadFromEinFile(path, nullptr);
        if (!ok) state.SkipWithError("load failed");
    }
    // The file holds the model at the capacities: a read that took fewer nodes or links timed less work.
    if (target->NumberOfAllNodes != OrvaneDynamicModel::MaxNodes ||
        target->NumberOfAllLinks != OrvaneDynamicModel::MaxLinks)
        state.SkipWithError("the model read back is not the one saved");
    state.counters["links"] = target->NumberOfAllLinks;
    std::remove(path.c_str());
}

void BM_LoadDreTriangles(benchmark::State& state) {
    const auto model = CapacityModel();
    const std::string path = ScratchPath("model.dre");
    if (!model->SaveTrianglesToDreiFile(path, nullptr)) state.SkipWithError("save failed");
    std::vector<std::string> buffer;
    for (auto _ : state)
        if (!model->LoadTrianglesFromDreiFile(path, nullptr, buffer)) state.SkipWithError("load failed");
    std::remove(path.c_str());
}

BENCHMARK(BM_SaveModel)->ArgName("format")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadModel)->ArgName("format")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDreTriangles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane
