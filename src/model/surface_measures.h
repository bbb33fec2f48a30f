#pragma once
// Measures of a model's triangulated surface: barycentric coordinates in the plan, triangle area, total
// surface area, the enclosed volume and the nearest point on the surface. Positions are taken in single
// precision, as the drawing and picking code sees them.

#include <array>
#include <string>

#include "model/geometry_kit.h"
#include "model/geomlib.h"
#include "model/orvane_dynamic_model.h"

namespace orvane {

// Weights (u, v, w) of the corners P0, P1, P2 of a triangle for a point Q.
struct BarycentricWeights {
    float u = 0.0f, v = 0.0f, w = 0.0f;
};

// The barycentric coordinates of Q in the 2D triangle P0, P1, P2 (Q = u P0 + v P1 + w P2, w = 1 - u - v), by
// the normal equations of Q - P2 = u (P0 - P2) + v (P1 - P2). A degenerate triangle (its corners on one line or
// one point, so the equations have no unique answer) is no hit: false is returned and `weights` is set to
// (-1, -1, -1), which lies outside every triangle.
bool BarycentricCoordinates(const Vector2f& P0, const Vector2f& P1, const Vector2f& P2, const Vector2f& Q,
                            BarycentricWeights& weights);

// The area of triangle A, B, C given its unit normal n: the triangle is projected onto the coordinate plane
// across n's largest component (x unless |n.y| or |n.z| is strictly larger, then y unless |n.z| is strictly
// larger than |n.y|) and its projected area divided by |that component|. 0 when that component is 0.
double TriangleArea(const Vector3f& n, const Vector3f& A, const Vector3f& B, const Vector3f& C);

using TriangleNormalArray = std::array<GeomLibVector, OrvaneDynamicModel::MaxTriangles + 1>;

// The sum, in double precision, of TriangleArea over triangles 1..NumberOfTriangles of `model`, each with its
// entry of `triangleNormals` (as the last build of the surface's display list left them). Triangles naming a
// node outside 1..NumberOfAllNodes add nothing.
double TotalSurfaceArea(const OrvaneDynamicModel& model, const TriangleNormalArray& triangleNormals);

// The signed volume enclosed by the triangles of `model`: the sum of A . (B x C) over the triangles, divided
// by 6; positive when they run counter-clockwise seen from outside. Triangles naming a node outside
// 1..NumberOfAllNodes add nothing.
double EnclosedVolume(const OrvaneDynamicModel& model);

// The nearest point of a model's surface to a point.
struct NearestSurfacePoint {
    Vector3f point;                // (0, 0, 0) when no triangle was found
    int triangle = 0;              // 1..NumberOfTriangles, 0 when none
    BarycentricWeights weights;    // of `point` in the plan of that triangle's corners (0, 0, 0 when none)
    bool weightsValid = false;     // false when no triangle was found or its plan is degenerate
};

// Searches triangles 1..NumberOfTriangles of `model` for the one closest to P (squared distance below 100000;
// the first of equally close ones wins) and returns the closest point on it with its plan barycentric
// coordinates. Triangles naming a node outside 1..NumberOfAllNodes are skipped.
NearestSurfacePoint FindNearestSurfacePoint(const OrvaneDynamicModel& model, const Vector3f& P);

// `value` with three decimals and "." as separator ("%.3f" in the C locale): 2.0 -> "2.000".
std::string FormatDouble3(double value);

}  // namespace orvane
