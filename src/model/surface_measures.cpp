// Barycentric coordinates, areas, volume and nearest surface point.

#include "model/surface_measures.h"

#include <algorithm>
#include <cmath>

#include "platform/number_text.h"

namespace orvane {
namespace {

bool ValidNode(const OrvaneDynamicModel& model, int i) { return i >= 1 && i <= model.NumberOfAllNodes; }

int TriangleCount(const OrvaneDynamicModel& model) {
    return std::clamp(model.NumberOfTriangles, 0, OrvaneDynamicModel::MaxTriangles);
}

Vector3f NodePoint(const OrvaneDynamicModel& model, int i) {
    return {static_cast<float>(model.NodePositionX[i]), static_cast<float>(model.NodePositionY[i]),
            static_cast<float>(model.NodePositionZ[i])};
}

// The corners of triangle t in single precision; false when a corner names no node of the model.
bool TriangleCorners(const OrvaneDynamicModel& model, int t, Vector3f& A, Vector3f& B, Vector3f& C) {
    const int a = model.TriangleNodeA[t], b = model.TriangleNodeB[t], c = model.TriangleNodeC[t];
    if (!ValidNode(model, a) || !ValidNode(model, b) || !ValidNode(model, c)) return false;
    A = NodePoint(model, a);
    B = NodePoint(model, b);
    C = NodePoint(model, c);
    return true;
}

}  // namespace

bool BarycentricCoordinates(const Vector2f& P0, const Vector2f& P1, const Vector2f& P2, const Vector2f& Q,
                            BarycentricWeights& weights) {
    const Vector2f e0 = P0 - P2, e1 = P1 - P2, e = Q - P2;
    const float a00 = e0.Dot(e0), a01 = e0.Dot(e1), a11 = e1.Dot(e1);
    const float b0 = e0.Dot(e), b1 = e1.Dot(e);
    const float det = a00 * a11 - a01 * a01;
    if (!(std::fabs(det) > 0.0f) || !std::isfinite(det)) {
        weights = {-1.0f, -1.0f, -1.0f};
        return false;
    }
    weights.u = (a11 * b0 - a01 * b1) / det;
    weights.v = (a00 * b1 - a01 * b0) / det;
    weights.w = 1.0f - weights.u - weights.v;
    return true;
}

double TriangleArea(const Vector3f& n, const Vector3f& A, const Vector3f& B, const Vector3f& C) {
    int c = 0;  // the axis across which the triangle is projected
    if (std::fabs(n.y) > std::fabs(n.x) || std::fabs(n.z) > std::fabs(n.x)) {
        c = std::fabs(n.z) > std::fabs(n.y) ? 2 : 1;
    }
    const double nc = n[c];
    if (nc == 0.0) return 0.0;
    const int p = (c + 1) % 3, q = (c + 2) % 3;
    const double s = double(A[p]) * (double(B[q]) - C[q]) + double(B[p]) * (double(C[q]) - A[q]) +
                     double(C[p]) * (double(A[q]) - B[q]);
    return 0.5 * std::fabs(s) / std::fabs(nc);
}

double TotalSurfaceArea(const OrvaneDynamicModel& model, const TriangleNormalArray& triangleNormals) {
    double sum = 0.0;
    for (int t = 1; t <= TriangleCount(model); ++t) {
        Vector3f A, B, C;
        if (!TriangleCorners(model, t, A, B, C)) continue;
        const GeomLibVector& n = triangleNormals[t];
        sum += TriangleArea(Vector3f(float(n.x), float(n.y), float(n.z)), A, B, C);
    }
    return sum;
}

double EnclosedVolume(const OrvaneDynamicModel& model) {
    double sum = 0.0;
    for (int t = 1; t <= TriangleCount(model); ++t) {
        Vector3f A, B, C;
        if (!TriangleCorners(model, t, A, B, C)) continue;
        sum += A.Dot(B.Cross(C));
    }
    return sum / 6.0;
}

NearestSurfacePoint FindNearestSurfacePoint(const OrvaneDynamicModel& model, const Vector3f& P) {
    NearestSurfacePoint result;
    float best = 100000.0f, bestS = 0.0f, bestT = 0.0f;
    Vector3f bestA, bestB, bestC;
    for (int t = 1; t <= TriangleCount(model); ++t) {
        Vector3f A, B, C;
        if (!TriangleCorners(model, t, A, B, C)) continue;
        float s = 0.0f, u = 0.0f;
        const float d = PointTriangleSquaredDistance(P, Triangle3f::FromCorners(A, B, C), s, u);
        if (d < best) {
            best = d;
            bestS = s;
            bestT = u;
            bestA = A;
            bestB = B;
            bestC = C;
            result.triangle = t;
        }
    }
    if (result.triangle == 0) return result;
    result.point = bestA + (bestB - bestA) * bestS + (bestC - bestA) * bestT;
    result.weightsValid = BarycentricCoordinates(Vector2f(bestA.x, bestA.y), Vector2f(bestB.x, bestB.y),
                                                 Vector2f(bestC.x, bestC.y), Vector2f(result.point.x, result.point.y),
                                                 result.weights);
    return result;
}

std::string FormatDouble3(double value) { return FormatFixed(value, 3); }

}  // namespace orvane
