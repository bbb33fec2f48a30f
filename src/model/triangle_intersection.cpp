// Triangle-triangle intersection. Triangles in different planes: each triangle is cut by the other's plane
// into a segment (or a point) on the planes' common line, and the overlap of the two segments along that
// line is the answer. Triangles in one plane: one triangle is clipped by the three edge half-planes of the
// other. Computed in double precision.

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/geometry_kit.h"
#include "model/kit_double3.h"

namespace orvane {

namespace {

using kit::Cross;
using kit::Dot;
using kit::ToDouble3;
using kit::ToVector3f;
using V3 = kit::Double3;

struct Tri {
    V3 corner[3];
    V3 normal;  // not normalised
};

Tri MakeTri(const Triangle3f& t) {
    Tri r;
    r.corner[0] = ToDouble3(t.origin);
    r.corner[1] = ToDouble3(t.origin) + ToDouble3(t.edge0);
    r.corner[2] = ToDouble3(t.origin) + ToDouble3(t.edge1);
    r.normal = Cross(ToDouble3(t.edge0), ToDouble3(t.edge1));
    return r;
}

// The points where triangle `t` meets the plane through `origin` with `normal`, given the signed distances
// (scaled by |normal|) of its corners: corners on the plane and edge crossings, at most two.
int CutByPlane(const Tri& t, const double dist[3], V3 cut[2]) {
    int n = 0;
    for (int i = 0; i < 3 && n < 2; ++i) {
        const int j = (i + 1) % 3;
        if (dist[i] == 0.0) cut[n++] = t.corner[i];
        if (n < 2 && ((dist[i] < 0.0 && dist[j] > 0.0) || (dist[i] > 0.0 && dist[j] < 0.0))) {
            const double u = dist[i] / (dist[i] - dist[j]);
            cut[n++] = t.corner[i] + (t.corner[j] - t.corner[i]) * u;
        }
    }
    return n;
}

bool SameSideStrictly(const double d[3]) {
    return (d[0] > 0.0 && d[1] > 0.0 && d[2] > 0.0) || (d[0] < 0.0 && d[1] < 0.0 && d[2] < 0.0);
}

int CoplanarIntersection(const Tri& t0, const Tri& t1, Vector3f points[6]) {
    std::vector<V3> polygon(t0.corner, t0.corner + 3);
    // Orient t1's edge normals inwards: n x edge points into the triangle for a counter-clockwise triangle
    // seen along n, and t1.normal gives exactly that orientation.
    for (int e = 0; e < 3 && !polygon.empty(); ++e) {
        const V3 a = t1.corner[e], b = t1.corner[(e + 1) % 3];
        const V3 inward = Cross(t1.normal, b - a);
        std::vector<V3> clipped;
        const size_t n = polygon.size();
        for (size_t i = 0; i < n; ++i) {
            const V3& p = polygon[i];
            const V3& q = polygon[(i + 1) % n];
            const double dp = Dot(p - a, inward), dq = Dot(q - a, inward);
            if (dp >= 0.0) clipped.push_back(p);
            if ((dp > 0.0 && dq < 0.0) || (dp < 0.0 && dq > 0.0))
                clipped.push_back(p + (q - p) * (dp / (dp - dq)));
        }
        polygon.swap(clipped);
    }
    // Drop repeated points that the clipping produces where a corner lies on an edge.
    std::vector<V3> unique;
    for (const V3& p : polygon) {
        const bool repeated = std::any_of(unique.begin(), unique.end(), [&](const V3& q) {
            return q.x == p.x && q.y == p.y && q.z == p.z;
        });
        if (!repeated) unique.push_back(p);
    }
    const int count = static_cast<int>(std::min<size_t>(unique.size(), 6));
    for (int i = 0; i < count; ++i) points[i] = ToVector3f(unique[static_cast<size_t>(i)]);
    return count;
}

}  // namespace

int FindTriangleIntersection(const Triangle3f& triangle0, const Triangle3f& triangle1, Vector3f points[6]) {
    const Tri t0 = MakeTri(triangle0), t1 = MakeTri(triangle1);
    if (Dot(t0.normal, t0.normal) == 0.0 || Dot(t1.normal, t1.normal) == 0.0) return 0;

    double d0[3], d1[3];  // corners of t0 against t1's plane, and the other way round
    for (int i = 0; i < 3; ++i) {
        d0[i] = Dot(t1.normal, t0.corner[i] - t1.corner[0]);
        d1[i] = Dot(t0.normal, t1.corner[i] - t0.corner[0]);
    }
    if (SameSideStrictly(d0) || SameSideStrictly(d1)) return 0;
    if (d0[0] == 0.0 && d0[1] == 0.0 && d0[2] == 0.0) {
        // One plane; orient the clipping triangle counter-clockwise about t0's normal.
        Tri clip = t1;
        if (Dot(clip.normal, t0.normal) < 0.0) {
            std::swap(clip.corner[1], clip.corner[2]);
            clip.normal = clip.normal * -1.0;
        }
        return CoplanarIntersection(t0, clip, points);
    }

    V3 cut0[2], cut1[2];
    const int n0 = CutByPlane(t0, d0, cut0);
    const int n1 = CutByPlane(t1, d1, cut1);
    if (n0 == 0 || n1 == 0) return 0;
    if (n0 == 1) cut0[1] = cut0[0];
    if (n1 == 1) cut1[1] = cut1[0];

    // Both cuts lie on the planes' common line; compare them by their position along it.
    const V3 direction = Cross(t0.normal, t1.normal);
    if (Dot(direction, direction) == 0.0) return 0;
    double a0 = Dot(cut0[0], direction), b0 = Dot(cut0[1], direction);
    double a1 = Dot(cut1[0], direction), b1 = Dot(cut1[1], direction);
    if (a0 > b0) {
        std::swap(a0, b0);
        std::swap(cut0[0], cut0[1]);
    }
    if (a1 > b1) {
        std::swap(a1, b1);
        std::swap(cut1[0], cut1[1]);
    }
    if (b0 < a1 || b1 < a0) return 0;
    const V3 start = (a0 >= a1) ? cut0[0] : cut1[0];
    const V3 end = (b0 <= b1) ? cut0[1] : cut1[1];
    const double startKey = std::max(a0, a1), endKey = std::min(b0, b1);
    points[0] = ToVector3f(start);
    if (endKey <= startKey) return 1;
    points[1] = ToVector3f(end);
    return 2;
}

}  // namespace orvane
