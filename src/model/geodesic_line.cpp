// The pseudo-geodesic line: control points snapped onto the surface and the straight row between them
// projected.

#include "model/geodesic_line.h"

#include <algorithm>

#include "model/surface_measures.h"

namespace orvane {

bool SnapPointToSurface(const OrvaneDynamicModel& model, Vector3f& point) {
    const NearestSurfacePoint nearest = FindNearestSurfacePoint(model, point);
    if (nearest.triangle < 1 || nearest.triangle > model.NumberOfTriangles) return false;
    point = nearest.point;
    return true;
}

int BuildPseudoGeodesicPoints(const OrvaneDynamicModel& model, const Vector3f& start, const Vector3f& end,
                              int n, bool straight, std::array<Vector3f, GeodesicLinePointCapacity>& points) {
    n = std::clamp(n, kMinGeodesicLinePoints, kMaxGeodesicLinePoints);
    const Vector3f D = end - start;
    for (int i = 0; i < n; ++i) {
        const Vector3f Q = start + D * (static_cast<float>(i) / static_cast<float>(n - 1));
        const NearestSurfacePoint nearest = FindNearestSurfacePoint(model, Q);
        if (nearest.triangle < 1 || nearest.triangle > model.NumberOfTriangles) continue;
        points[i] = straight ? Q : nearest.point;
    }
    return n;
}

}  // namespace orvane
