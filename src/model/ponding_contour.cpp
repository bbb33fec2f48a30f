// The ponding contour: plane cuts of the surface (geometry kit triangle-triangle intersection), coincident
// ends joined, closed loops found by counting link ends per node.

#include "model/ponding_contour.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "model/geometry_kit.h"

namespace orvane {

namespace {

using M = OrvaneDynamicModel;

bool ValidNode(const M& model, int i) { return i >= 1 && i <= std::min(model.NumberOfAllNodes, M::MaxNodes); }
int NodeCount(const M& model) { return std::clamp(model.NumberOfAllNodes, 0, M::MaxNodes); }
int LinkCount(const M& model) { return std::clamp(model.NumberOfAllLinks, 0, M::MaxLinks); }
int TriangleCount(const M& model) { return std::clamp(model.NumberOfTriangles, 0, M::MaxTriangles); }

Vector3f NodePoint(const M& model, int i) {
    return {static_cast<float>(model.NodePositionX[i]), static_cast<float>(model.NodePositionY[i]),
            static_cast<float>(model.NodePositionZ[i])};
}

// Appends a fully fixed contour node with the next key at p; returns its index.
int AppendContourNode(M& contour, const Vector3f& p) {
    const int n = ++contour.NumberOfAllNodes;
    ++contour.NumberOfFullyFixedNodes;
    contour.NodeKey[n] = PondingContourFirstKey + (n - 1);
    contour.NodePositionX[n] = p.x;
    contour.NodePositionY[n] = p.y;
    contour.NodePositionZ[n] = p.z;
    contour.NodeFreeX[n] = contour.NodeFreeY[n] = contour.NodeFreeZ[n] = 0;
    contour.NodeSelected[n] = 0;
    contour.NodalLoadX[n] = contour.NodalLoadY[n] = contour.NodalLoadZ[n] = 0.0;
    contour.NodalResidualX[n] = contour.NodalResidualY[n] = contour.NodalResidualZ[n] = 0.0;
    return n;
}

// Appends a tie (q, EA and L0 all 0) from node a to node b; the contour holds ties only.
void AppendContourTie(M& contour, int a, int b) {
    const int l = ++contour.NumberOfAllLinks;
    ++contour.NumberOfElasticLinks;
    contour.LinkNodeA[l] = a;
    contour.LinkNodeB[l] = b;
    contour.LinkForceDensity[l] = 0.0;
    contour.LinkStiffness[l] = 0.0;
    contour.LinkUnstressedLength[l] = 0.0;
    contour.LinkSelected[l] = 0;
}

bool IsClosedContour(const M& contour) {
    return CountNodesOfValence(contour, 0) != contour.NumberOfAllNodes &&
           CountNodesOfValence(contour, 1) == 0;
}

}  // namespace

double LowestBoundaryNodeZ(const OrvaneDynamicModel& surface) {
    double zMin = PondingNoBoundaryZ;
    for (int i = 1; i <= NodeCount(surface); ++i) {
        if (surface.NodeKey[i] > PondingBoundaryKeyFloor) zMin = std::min(zMin, surface.NodePositionZ[i]);
    }
    return zMin;
}

bool BuildPondingContour(const OrvaneDynamicModel& surface, double level, OrvaneDynamicModel& contour) {
    contour.Clear();
    const float z = static_cast<float>(level);
    // The square -2..22 of the plane z = level as two triangles.
    const Triangle3f plane[2] = {
        Triangle3f(Vector3f(-2.0f, -2.0f, z), Vector3f(0.0f, 24.0f, 0.0f), Vector3f(24.0f, 0.0f, 0.0f)),
        Triangle3f(Vector3f(22.0f, 22.0f, z), Vector3f(0.0f, -24.0f, 0.0f), Vector3f(-24.0f, 0.0f, 0.0f)),
    };
    bool complete = true;
    for (int t = 1; t <= TriangleCount(surface) && complete; ++t) {
        const int a = surface.TriangleNodeA[t], b = surface.TriangleNodeB[t], c = surface.TriangleNodeC[t];
        if (!ValidNode(surface, a) || !ValidNode(surface, b) || !ValidNode(surface, c)) continue;
        const Vector3f A = NodePoint(surface, a);
        const Triangle3f triangle(A, NodePoint(surface, b) - A, NodePoint(surface, c) - A);
        for (const Triangle3f& half : plane) {
            Vector3f points[6];
            if (FindTriangleIntersection(triangle, half, points) != 2) continue;
            if (contour.NumberOfAllNodes + 2 > M::MaxNodes || contour.NumberOfAllLinks + 1 > M::MaxLinks) {
                complete = false;
                break;
            }
            const int first = AppendContourNode(contour, points[0]);
            const int second = AppendContourNode(contour, points[1]);
            AppendContourTie(contour, first, second);
        }
    }
    MergeCoincidentNodes(contour, PondingMergeTolerance);
    return complete;
}

void MergeCoincidentNodes(OrvaneDynamicModel& model, double tolerance) {
    const int n = NodeCount(model);
    if (n < 2 || !(tolerance > 0.0)) return;
    // Groups of nodes within the tolerance of each other (union-find, each group led by its first node).
    std::vector<int> leader(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) leader[i] = i;
    auto find = [&leader](int i) {
        while (leader[i] != i) i = leader[i] = leader[leader[i]];
        return i;
    };
    auto join = [&](int a, int b) {
        a = find(a);
        b = find(b);
        if (a != b) leader[std::max(a, b)] = std::min(a, b);
    };
    // Nodes hashed by cells of the tolerance's size: a node within the tolerance of another lies in one of
    // the 27 cells around it. Cells far out (and those of NaN) are clamped into one: the exact test below still tells their nodes
    // apart, and the cell arithmetic stays within int64_t. The key multiplies in unsigned arithmetic, which
    // wraps.
    static constexpr double kFarCell = 1e15;
    auto cellOf = [tolerance](double v) {
        const double cell = std::floor(v / tolerance);
        return static_cast<int64_t>(std::isnan(cell) ? kFarCell : std::clamp(cell, -kFarCell, kFarCell));
    };
    auto cellKey = [](int64_t cx, int64_t cy, int64_t cz) {
        return static_cast<uint64_t>(cx) * 73856093u ^ static_cast<uint64_t>(cy) * 19349663u ^
               static_cast<uint64_t>(cz) * 83492791u;
    };
    std::unordered_map<uint64_t, std::vector<int>> cells;
    for (int j = 1; j <= n; ++j) {
        const double x = model.NodePositionX[j], y = model.NodePositionY[j], z = model.NodePositionZ[j];
        const int64_t cx = cellOf(x), cy = cellOf(y), cz = cellOf(z);
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy)
                for (int64_t dz = -1; dz <= 1; ++dz) {
                    const auto found = cells.find(cellKey(cx + dx, cy + dy, cz + dz));
                    if (found == cells.end()) continue;
                    for (int i : found->second) {
                        if (std::fabs(model.NodePositionX[i] - x) < tolerance &&
                            std::fabs(model.NodePositionY[i] - y) < tolerance &&
                            std::fabs(model.NodePositionZ[i] - z) < tolerance)
                            join(i, j);
                    }
                }
        cells[cellKey(cx, cy, cz)].push_back(j);
    }
    auto follow = [&](int32_t& node) {
        if (node >= 1 && node <= n) node = find(node);
    };
    for (int l = 1; l <= LinkCount(model); ++l) {
        follow(model.LinkNodeA[l]);
        follow(model.LinkNodeB[l]);
    }
    for (int t = 1; t <= TriangleCount(model); ++t) {
        follow(model.TriangleNodeA[t]);
        follow(model.TriangleNodeB[t]);
        follow(model.TriangleNodeC[t]);
    }
}

int CountNodesOfValence(const OrvaneDynamicModel& model, int k) {
    const int n = NodeCount(model);
    std::vector<int> ends(static_cast<size_t>(n) + 1, 0);
    for (int l = 1; l <= LinkCount(model); ++l) {
        for (int node : {model.LinkNodeA[l], model.LinkNodeB[l]})
            if (node >= 1 && node <= n) ++ends[node];
    }
    return static_cast<int>(std::count(ends.begin() + 1, ends.end(), k));
}

PondingContourResult CreatePondingContour(const OrvaneDynamicModel& surface, OrvaneDynamicModel& contour) {
    PondingContourResult result;
    result.lowestBoundaryZ = LowestBoundaryNodeZ(surface);
    for (int i = 1; i <= NodeCount(surface); ++i)
        if (surface.NodeKey[i] > PondingBoundaryKeyFloor) result.hasBoundary = true;
    const double zMin = result.lowestBoundaryZ;
    const double step = (zMin - (zMin - PondingSearchDepth)) / PondingLevelCount;
    for (int k = 0; k < PondingLevelCount; ++k) {
        result.levelZ = zMin - k * step;
        const bool complete = BuildPondingContour(surface, result.levelZ, contour);
        if (!complete) ++result.truncatedLevels;
        if (complete && IsClosedContour(contour)) {
            result.level = k;
            break;
        }
    }
    return result;
}

}  // namespace orvane
