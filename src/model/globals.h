#pragma once
// The process-wide objects of the structural model, built before main() and living until the process ends.
// Within this file they are constructed in the order listed (and destroyed in reverse); the solver work
// area FormFindingAnalysis is defined with the solver.

#include <array>

#include "model/geometry_kit.h"
#include "model/geomlib.h"
#include "model/orvane_dynamic_model.h"

namespace orvane {

// The model the main window edits, solves, draws and saves.
extern OrvaneDynamicModel CurrentModel;
// Loaded with the current model by "LoadModel"; when it holds nodes their x, y are the surface's texture
// coordinates.
extern OrvaneDynamicModel ReferenceModel;
// Imported .3ds props, biaxial samples and the ponding contour.
extern OrvaneDynamicModel AuxiliaryModel;

// The solver work area used on CurrentModel.
class CAnalysisFF;
extern CAnalysisFF FormFindingAnalysis;

// The geodesic line's end points and its intermediate points.
constexpr int GeodesicLinePointCapacity = 100;
extern Vector3f GeodesicLineStartPoint;
extern Vector3f GeodesicLineEndPoint;
extern std::array<Vector3f, GeodesicLinePointCapacity> GeodesicLinePoints;

// The sun's position (model units) and the direction of its rays (look-at point minus sun position).
extern Vector3f SunPosition;
extern Vector3f SunRayDirection;

// Per-node and per-triangle normals of the textile surface (CurrentModel), indexed from 1, filled whenever the
// surface's display list is compiled; the props keep a set of their own (view/view_model_lists.h).
// They are sized to the model's capacities, so every node and triangle of a model has a slot.
extern std::array<GeomLibVector, OrvaneDynamicModel::MaxNodes + 1> NodeNormals;
extern std::array<GeomLibVector, OrvaneDynamicModel::MaxTriangles + 1> TriangleNormals;

// The zero vector and the unit axes.
extern const Vector3f ZeroVector3;
extern const Vector3f UnitAxisX;
extern const Vector3f UnitAxisY;
extern const Vector3f UnitAxisZ;
// The last point picked on the XY plane (or the drag plane) under the mouse.
extern Vector3f MousePositionOnXYPlane;

}  // namespace orvane
