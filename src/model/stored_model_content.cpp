#include "model/stored_model_content.h"

#include <algorithm>
#include <cstring>

namespace orvane {

namespace {

int Clamped(int count, int capacity) { return std::clamp(count, 0, capacity); }

void Put(std::vector<std::uint64_t>& values, std::int32_t value) {
    values.push_back(static_cast<std::uint64_t>(static_cast<std::uint32_t>(value)));
}

void Put(std::vector<std::uint64_t>& values, double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    values.push_back(bits);
}

}  // namespace

StoredModelContent StoredModelContent::Of(const OrvaneDynamicModel& m) {
    using M = OrvaneDynamicModel;
    StoredModelContent content;
    std::vector<std::uint64_t>& v = content.values_;
    for (std::int32_t count : {m.NumberOfAllNodes, m.NumberOfFreeOrPartiallyFixedNodes,
                               m.NumberOfFullyFixedNodes, m.NumberOfAllLinks, m.NumberOfElasticLinks,
                               m.NumberOfCompressiveLinks, m.NumberOfTElements, m.NumberOfTriangles})
        Put(v, count);
    const int nodes = Clamped(m.NumberOfAllNodes, M::MaxNodes);
    const int links = Clamped(m.NumberOfAllLinks, M::MaxLinks);
    const int tElements = Clamped(m.NumberOfTElements, M::MaxTElements);
    const int triangles = Clamped(m.NumberOfTriangles, M::MaxTriangles);
    v.reserve(v.size() + 7 * nodes + 5 * links + 4 * tElements + 3 * triangles);
    for (int i = 1; i <= nodes; ++i) {
        Put(v, m.NodeKey[i]);
        Put(v, m.NodePositionX[i]);
        Put(v, m.NodePositionY[i]);
        Put(v, m.NodePositionZ[i]);
        Put(v, m.NodeFreeX[i]);
        Put(v, m.NodeFreeY[i]);
        Put(v, m.NodeFreeZ[i]);
    }
    for (int i = 1; i <= links; ++i) {
        Put(v, m.LinkNodeA[i]);
        Put(v, m.LinkNodeB[i]);
        Put(v, m.LinkUnstressedLength[i]);
        Put(v, m.LinkForceDensity[i]);
        Put(v, m.LinkStiffness[i]);
    }
    for (int i = 1; i <= tElements; ++i) {
        Put(v, m.TElementNodeA[i]);
        Put(v, m.TElementNodeB[i]);
        Put(v, m.TElementWeightA[i]);
        Put(v, m.TElementWeightB[i]);
    }
    for (int i = 1; i <= triangles; ++i) {
        Put(v, m.TriangleNodeA[i]);
        Put(v, m.TriangleNodeB[i]);
        Put(v, m.TriangleNodeC[i]);
    }
    return content;
}

}  // namespace orvane
