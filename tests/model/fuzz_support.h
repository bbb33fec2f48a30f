#pragma once
// Helpers for the libFuzzer targets of the model file readers: the readers take paths, so each input is
// written to a scratch file first; after every read the model must still be one the record can hold.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "model/model_file_common.h"
#include "model/orvane_dynamic_model.h"

namespace orvane::fuzzing {

// The scratch file of this process: in $ORVANE_FUZZ_SCRATCH (a folder the fuzz script creates and removes),
// otherwise in /tmp.
inline const std::string& InputPath() {
    static const std::string path = [] {
        const char* folder = std::getenv("ORVANE_FUZZ_SCRATCH");
        return std::string(folder && *folder ? folder : "/tmp") + "/orvane_fuzz_input_" +
               std::to_string(getpid());
    }();
    return path;
}

// Writes the input to the scratch file and returns its path.
inline const std::string& WriteInput(const uint8_t* data, size_t size) {
    const std::string& path = InputPath();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
    return path;
}

// A model with a few nodes, links and triangles, kept across inputs.
inline OrvaneDynamicModel& FuzzModel() {
    static std::unique_ptr<OrvaneDynamicModel> model = [] {
        auto m = std::make_unique<OrvaneDynamicModel>();
        for (int i = 1; i <= 3; ++i) {
            m->NodeKey[i] = 1000 + i;
            m->NodePositionX[i] = i;
        }
        m->NumberOfAllNodes = m->NumberOfFullyFixedNodes = 3;
        m->NumberOfAllLinks = m->NumberOfElasticLinks = 1;
        m->LinkNodeA[1] = 1, m->LinkNodeB[1] = 2;
        m->NumberOfTriangles = 1;
        m->TriangleNodeA[1] = 1, m->TriangleNodeB[1] = 2, m->TriangleNodeC[1] = 3;
        return m;
    }();
    return *model;
}

// Aborts (a crash for the fuzzer) unless the counts are consistent and every index names a node or is 0.
inline void CheckModel(const OrvaneDynamicModel& m, bool withTriangles = true) {
    if (!CheckModelCounts(CountsOf(m)).empty()) std::abort();
    auto inRange = [&](int32_t index) { return index >= 0 && index <= m.NumberOfAllNodes; };
    for (int i = 1; i <= m.NumberOfAllLinks; ++i)
        if (!inRange(m.LinkNodeA[i]) || !inRange(m.LinkNodeB[i])) std::abort();
    for (int i = 1; i <= m.NumberOfTElements; ++i)
        if (!inRange(m.TElementNodeA[i]) || !inRange(m.TElementNodeB[i])) std::abort();
    if (!withTriangles) return;
    for (int i = 1; i <= m.NumberOfTriangles; ++i)
        if (m.TriangleNodeA[i] < 1 || !inRange(m.TriangleNodeA[i]) || m.TriangleNodeB[i] < 1 ||
            !inRange(m.TriangleNodeB[i]) || m.TriangleNodeC[i] < 1 || !inRange(m.TriangleNodeC[i]))
            std::abort();
}

// Aborts unless the counts of `m` equal `before` (a refused read changes nothing).
inline void CheckUnchanged(const OrvaneDynamicModel& m, const ModelCounts& before) {
    const ModelCounts now = CountsOf(m);
    if (now.allNodes != before.allNodes || now.freeNodes != before.freeNodes ||
        now.allLinks != before.allLinks || now.elasticLinks != before.elasticLinks ||
        now.compressiveLinks != before.compressiveLinks || now.tElements != before.tElements ||
        now.triangles != before.triangles)
        std::abort();
}

}  // namespace orvane::fuzzing
