#pragma once
// Building small models node by node in tests: nodes with a key and a freedom, triangles by node index.

#include <cstdint>

#include "model/orvane_dynamic_model.h"

namespace orvane {
namespace testing {

// Appends a node with `key` at (x, y, z), free in all three directions or fully fixed; the counts follow.
// Free nodes belong before fixed ones (the model's node order), which the caller keeps.
inline int AddNode(OrvaneDynamicModel& m, int32_t key, double x, double y, double z, bool free) {
    const int i = ++m.NumberOfAllNodes;
    (free ? m.NumberOfFreeOrPartiallyFixedNodes : m.NumberOfFullyFixedNodes)++;
    m.NodeKey[i] = key;
    m.NodePositionX[i] = x;
    m.NodePositionY[i] = y;
    m.NodePositionZ[i] = z;
    m.NodeFreeX[i] = m.NodeFreeY[i] = m.NodeFreeZ[i] = free ? 1 : 0;
    return i;
}

// Appends the triangle of nodes a, b, c (indices).
inline int AddTriangle(OrvaneDynamicModel& m, int a, int b, int c) {
    const int t = ++m.NumberOfTriangles;
    m.TriangleNodeA[t] = a;
    m.TriangleNodeB[t] = b;
    m.TriangleNodeC[t] = c;
    return t;
}

}  // namespace testing
}  // namespace orvane
