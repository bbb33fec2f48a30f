#pragma once
// A model of the node capacity for the view's benchmarks.

#include <memory>

#include "model/orvane_dynamic_model.h"

namespace orvane {

// Which nodes of the capacity model are fully fixed: none, the boundary of the net (the realistic case: a
// membrane held at its edges) or every node (the worst case for the fixed-node markers).
enum class CapacityFreedom { AllFree, BoundaryFixed, AllFixed };

// A saddle net of 50 x 100 = 5000 nodes (the node capacity) over the 20 x 20 working area, with 9850 warp
// and weft links and 9702 triangles, in equilibrium under force density 1 as built; textile grid keys row * 10000 + column. The free nodes come first and the
// fully fixed ones after them, as the record keeps them.
inline std::unique_ptr<OrvaneDynamicModel> CapacityModel(CapacityFreedom freedom = CapacityFreedom::AllFree) {
    auto m = std::make_unique<OrvaneDynamicModel>();
    constexpr int rows = 100, columns = 50;
    auto fixed = [freedom](int r, int c) {
        if (freedom == CapacityFreedom::AllFixed) return true;
        return freedom == CapacityFreedom::BoundaryFixed && (r == 0 || c == 0 || r == rows - 1 || c == columns - 1);
    };
    // Node indices: the free nodes in grid order, then the fixed ones in grid order.
    static int slot[rows][columns];
    int next = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                if (fixed(r, c) == (pass == 1)) slot[r][c] = ++next;
    auto index = [](int r, int c) { return slot[r][c]; };
    int freeNodes = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const int i = index(r, c);
            const double x = 20.0 * c / (columns - 1), y = 20.0 * r / (rows - 1);
            m->NodeKey[i] = 40000000 + (r + 1) * 10000 + (c + 1);
            m->NodePositionX[i] = x;
            m->NodePositionY[i] = y;
            m->NodePositionZ[i] = 3.5 + 2.5 * (x - 10.0) * (y - 10.0) / 100.0;
            const int free = fixed(r, c) ? 0 : 1;
            m->NodeFreeX[i] = m->NodeFreeY[i] = m->NodeFreeZ[i] = free;
            freeNodes += free;
        }
    // The solver's stopping rule as a model read from the program's own files carries it (a record made in
    // memory holds 0 and 0, with which the equilibrium stops after its first residual pass, solving nothing).
    m->EPS = 0.1;
    m->MaxOuterIterations = 50;
    m->NumberOfAllNodes = rows * columns;
    m->NumberOfFreeOrPartiallyFixedNodes = freeNodes;
    m->NumberOfFullyFixedNodes = rows * columns - freeNodes;
    auto link = [&](int a, int b) {
        const int l = ++m->NumberOfAllLinks;
        m->LinkNodeA[l] = a;
        m->LinkNodeB[l] = b;
        m->LinkForceDensity[l] = 1.0;
    };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            if (c + 1 < columns) link(index(r, c), index(r, c + 1));
            if (r + 1 < rows) link(index(r, c), index(r + 1, c));
            if (c + 1 < columns && r + 1 < rows) {
                int t = ++m->NumberOfTriangles;
                m->TriangleNodeA[t] = index(r, c);
                m->TriangleNodeB[t] = index(r, c + 1);
                m->TriangleNodeC[t] = index(r + 1, c + 1);
                t = ++m->NumberOfTriangles;
                m->TriangleNodeA[t] = index(r, c);
                m->TriangleNodeB[t] = index(r + 1, c + 1);
                m->TriangleNodeC[t] = index(r + 1, c);
            }
        }
    return m;
}

}  // namespace orvane
