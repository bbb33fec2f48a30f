#pragma once
// Building small models in tests and benchmarks: nodes, links and triangles appended to the record as a model
// reader fills it, without the editing operations.

#include <cstdint>

#include "model/orvane_dynamic_model.h"

namespace orvane::testing {

// A node's freedom flags (1 free, 0 fixed) in x, y and z.
struct Freedom {
    int x, y, z;
};
inline constexpr Freedom kFixed{0, 0, 0};
inline constexpr Freedom kFree{1, 1, 1};

// Appends node `key` at (x, y, z) with the given freedom; it counts as free or partially fixed when any flag
// is set and as fully fixed otherwise.  Free nodes belong before fully fixed ones (the model's node order),
// which the caller keeps.  Returns the node's index.
inline int AppendNode(OrvaneDynamicModel& m, int32_t key, double x, double y, double z,
                      Freedom free = kFixed) {
    const int i = ++m.NumberOfAllNodes;
    (free.x + free.y + free.z > 0 ? m.NumberOfFreeOrPartiallyFixedNodes : m.NumberOfFullyFixedNodes)++;
    m.NodeKey[i] = key;
    m.NodePositionX[i] = x;
    m.NodePositionY[i] = y;
    m.NodePositionZ[i] = z;
    m.NodeFreeX[i] = free.x;
    m.NodeFreeY[i] = free.y;
    m.NodeFreeZ[i] = free.z;
    return i;
}

// The same, keyed by the node's index.
inline int AppendNode(OrvaneDynamicModel& m, double x, double y, double z, Freedom free = kFixed) {
    return AppendNode(m, m.NumberOfAllNodes + 1, x, y, z, free);
}

// Appends the link a-b (node indices) with force density q, stiffness EA and unstressed length L0; returns
// its index.
inline int AppendLink(OrvaneDynamicModel& m, int a, int b, double q = 0.0, double EA = 0.0, double L0 = 0.0) {
    const int i = ++m.NumberOfAllLinks;
    m.LinkNodeA[i] = a;
    m.LinkNodeB[i] = b;
    m.LinkForceDensity[i] = q;
    m.LinkStiffness[i] = EA;
    m.LinkUnstressedLength[i] = L0;
    return i;
}

// Appends the triangle (a, b, c) of node indices; returns its index.
inline int AppendTriangle(OrvaneDynamicModel& m, int a, int b, int c) {
    const int t = ++m.NumberOfTriangles;
    m.TriangleNodeA[t] = a;
    m.TriangleNodeB[t] = b;
    m.TriangleNodeC[t] = c;
    return t;
}

}  // namespace orvane::testing
