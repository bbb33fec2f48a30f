#pragma once
// Building small models in tests: fully fixed nodes keyed by their index, and triangles.

#include "model/orvane_dynamic_model.h"

namespace orvane::testing {

// Appends a fully fixed node at (x, y, z) whose key is its index; returns the index.
inline int AddNode(OrvaneDynamicModel& m, double x, double y, double z) {
    const int i = ++m.NumberOfAllNodes;
    ++m.NumberOfFullyFixedNodes;
    m.NodeKey[i] = i;
    m.NodePositionX[i] = x;
    m.NodePositionY[i] = y;
    m.NodePositionZ[i] = z;
    return i;
}

// Appends the triangle (a, b, c) of node indices.
inline void AddTriangle(OrvaneDynamicModel& m, int a, int b, int c) {
    const int t = ++m.NumberOfTriangles;
    m.TriangleNodeA[t] = a;
    m.TriangleNodeB[t] = b;
    m.TriangleNodeC[t] = c;
}

}  // namespace orvane::testing
