// Building blocks of the scene pass (see view_scene.h).

#include "view/view_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orvane {

int CompareDepthSortEntries(const void* a, const void* b) {
    const double da = static_cast<const DepthSortEntry*>(a)->depth;
    const double db = static_cast<const DepthSortEntry*>(b)->depth;
    if (da < db) return -1;
    if (da > db) return 1;
    return 0;
}

void SortDepthSortEntries(DepthSortEntry* entries, int n) {
    if (n <= 1) return;
    // The C library's qsort is a stable merge sort (glibc); std::stable_sort gives the same order (equal
    // depths keep theirs) with the comparison inlined instead of called through a pointer. Depths that are not
    // numbers make the comparison no ordering at all: such tables keep to qsort, whose result they decide.
    if (std::any_of(entries, entries + n, [](const DepthSortEntry& e) { return std::isnan(e.depth); })) {
        std::qsort(entries, static_cast<size_t>(n), sizeof(DepthSortEntry), CompareDepthSortEntries);
        return;
    }
    std::stable_sort(entries, entries + n,
                     [](const DepthSortEntry& a, const DepthSortEntry& b) { return a.depth < b.depth; });
}

void SetGlColor(uint32_t colour) {
    glColor3f((colour & 255) / 255.0f, ((colour >> 8) & 255) / 255.0f, ((colour >> 16) & 255) / 255.0f);
}

void SetGlColorAlpha(uint32_t colour, float alpha) {
    glColor4f((colour & 255) / 255.0f, ((colour >> 8) & 255) / 255.0f, ((colour >> 16) & 255) / 255.0f, alpha);
}

double SortAxisDepth(SortAxis axis, double x, double y, double z) {
    switch (axis) {
        case SortAxis::PlusX: return x;
        case SortAxis::MinusX: return -x;
        case SortAxis::PlusY: return y;
        case SortAxis::MinusY: return -y;
        case SortAxis::PlusZ: return z;
        case SortAxis::MinusZ: return -z;
    }
    return 0.0;
}

SortAxis SortAxisForView(float verticalAngle, float horizontalAngle) {
    if (verticalAngle == 0.0f) return SortAxis::PlusZ;
    const float h = horizontalAngle;
    if (h < 45.0f) return SortAxis::MinusY;
    if (h < 135.0f) return SortAxis::MinusX;
    if (h < 225.0f) return SortAxis::PlusY;
    if (h < 315.0f) return SortAxis::PlusX;
    return SortAxis::MinusY;
}

bool DepthSortTriangleOrder(const OrvaneDynamicModel& model, bool perspective, const float eye[3], SortAxis axis,
                            std::vector<int>& order) {
    order.clear();
    const int n = model.NumberOfTriangles;
    if (n < 0 || n > OrvaneDynamicModel::MaxTriangles) return false;
    const int nodes = std::min(std::max(model.NumberOfAllNodes, 0), OrvaneDynamicModel::MaxNodes);
    std::vector<DepthSortEntry> entries;
    entries.reserve(static_cast<size_t>(n));
    for (int t = 1; t <= n; ++t) {
        const int v[3] = {model.TriangleNodeA[t], model.TriangleNodeB[t], model.TriangleNodeC[t]};
        if (v[0] < 1 || v[0] > nodes || v[1] < 1 || v[1] > nodes || v[2] < 1 || v[2] > nodes) continue;
        double g[3] = {0, 0, 0};
        for (int node : v) {
            g[0] += model.NodePositionX[node];
            g[1] += model.NodePositionY[node];
            g[2] += model.NodePositionZ[node];
        }
        for (double& c : g) c *= 1.0 / 3.0;
        DepthSortEntry e;
        e.index = t;
        if (perspective) {
            const float dx = static_cast<float>(g[0]) - eye[0], dy = static_cast<float>(g[1]) - eye[1],
                        dz = static_cast<float>(g[2]) - eye[2];
            e.depth = -std::sqrt(dx * dx + dy * dy + dz * dz);
        } else {
            e.depth = SortAxisDepth(axis, g[0], g[1], g[2]);
        }
        entries.push_back(e);
    }
    SortDepthSortEntries(entries.data(), static_cast<int>(entries.size()));
    order.reserve(entries.size());
    for (const DepthSortEntry& e : entries) order.push_back(e.index);
    return true;
}

float WrapViewAngle(float degrees) {
    if (!std::isfinite(degrees)) return 0.0f;
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;  // -tiny + 360 rounds to 360
    return a;
}

std::array<uint8_t, 3> GradientRampColor(int column) {
    static const int kStops[5][3] = {{0, 0, 255}, {0, 255, 0}, {255, 255, 0}, {255, 159, 0}, {255, 0, 0}};
    const int c = std::min(255, std::max(0, column));
    const int band = c / 64, o = c - band * 64;
    std::array<uint8_t, 3> rgb{};
    for (int k = 0; k < 3; ++k) {
        const int start = kStops[band][k], end = kStops[band + 1][k];
        rgb[k] = static_cast<uint8_t>(start + (o * (end - start)) / 64);
    }
    return rgb;
}

}  // namespace orvane
