#pragma once
// The pseudo-geodesic line on a model's surface: two control points snapped onto the surface and a row of
// points taken on the straight line between them, each projected onto the surface (its nearest surface
// point). On a developable surface (a plane, a cylinder seen along its axis) this is a first approximation of
// the geodesic; the row is what the view draws and what later refinement starts from.

#include <array>

#include "model/geometry_kit.h"
#include "model/globals.h"
#include "model/orvane_dynamic_model.h"

namespace orvane {

// Where "Create line" puts the control points before they are snapped: across the working area at mid-height.
constexpr Vector3f kGeodesicLineStartGuess{0.0f, 10.0f, 5.0f};
constexpr Vector3f kGeodesicLineEndGuess{20.0f, 10.0f, 5.0f};

// Fewest and most intermediate points a line can have (the slider's range is inside this).
constexpr int kMinGeodesicLinePoints = 2;
constexpr int kMaxGeodesicLinePoints = GeodesicLinePointCapacity;

// `point` moved onto the nearest point of `model`'s surface; false, with `point` unchanged, when the model
// has no surface triangle within reach (FindNearestSurfacePoint finds none).
bool SnapPointToSurface(const OrvaneDynamicModel& model, Vector3f& point);

// Fills points[0..n-1] with the pseudo-geodesic from `start` to `end`: point i is taken at i / (n - 1) of the
// way (single precision) and replaced by its nearest surface point, or kept on the straight line when
// `straight` is set ("Show starting"). A point with no surface triangle within reach keeps its previous
// value. `n` is clamped to kMinGeodesicLinePoints..kMaxGeodesicLinePoints; the clamped n is returned. Points
// from n on are left as they are.
int BuildPseudoGeodesicPoints(const OrvaneDynamicModel& model, const Vector3f& start, const Vector3f& end,
                              int n, bool straight, std::array<Vector3f, GeodesicLinePointCapacity>& points);

}  // namespace orvane
