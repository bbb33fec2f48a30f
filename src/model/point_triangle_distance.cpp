// Closest point of a triangle to a point, by the Voronoi region of the triangle that holds the point
// (vertex, edge or face region); computed in double precision and returned in single precision.

#include "model/geometry_kit.h"
#include "model/kit_double3.h"

namespace orvane {

namespace {

using kit::Dot;
using kit::ToDouble3;
using V3 = kit::Double3;

double Ratio(double num, double den) { return den != 0.0 ? num / den : 0.0; }

// Barycentric (s, t) of the closest point, the point being A + s (B - A) + t (C - A).
void ClosestParameters(const V3& p, const V3& a, const V3& ab, const V3& ac, double& s, double& t) {
    const V3 ap = p - a;
    const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    if (d1 <= 0.0 && d2 <= 0.0) {  // vertex A
        s = t = 0.0;
        return;
    }
    const V3 bp = ap - ab;
    const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0.0 && d4 <= d3) {  // vertex B
        s = 1.0;
        t = 0.0;
        return;
    }
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0) {  // edge AB
        s = Ratio(d1, d1 - d3);
        t = 0.0;
        return;
    }
    const V3 cp = ap - ac;
    const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0.0 && d5 <= d6) {  // vertex C
        s = 0.0;
        t = 1.0;
        return;
    }
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0) {  // edge AC
        s = 0.0;
        t = Ratio(d2, d2 - d6);
        return;
    }
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0.0 && d4 - d3 >= 0.0 && d5 - d6 >= 0.0) {  // edge BC
        const double w = Ratio(d4 - d3, (d4 - d3) + (d5 - d6));
        s = 1.0 - w;
        t = w;
        return;
    }
    const double sum = va + vb + vc;
    if (sum > 0.0) {  // face
        s = vb / sum;
        t = vc / sum;
        return;
    }
    // A triangle without area that the region tests did not settle: the nearest of its three edges.
    double best = -1.0;
    const V3 bc = ac - ab;
    struct Edge {
        V3 start, direction;
        double s0, t0, ds, dt;  // parameters of the edge's start and their change along it
    } edges[3] = {{a, ab, 0, 0, 1, 0}, {a, ac, 0, 0, 0, 1}, {a + ab, bc, 1, 0, -1, 1}};
    for (const Edge& e : edges) {
        double u = Ratio(Dot(p - e.start, e.direction), Dot(e.direction, e.direction));
        u = u < 0.0 ? 0.0 : (u > 1.0 ? 1.0 : u);
        const V3 q = e.start + e.direction * u;
        const V3 d = p - q;
        const double d2e = Dot(d, d);
        if (best < 0.0 || d2e < best) {
            best = d2e;
            s = e.s0 + u * e.ds;
            t = e.t0 + u * e.dt;
        }
    }
}

}  // namespace

float PointTriangleSquaredDistance(const Vector3f& point, const Triangle3f& triangle, float& s, float& t) {
    const V3 p = ToDouble3(point), a = ToDouble3(triangle.origin), ab = ToDouble3(triangle.edge0),
             ac = ToDouble3(triangle.edge1);
    double ss = 0.0, tt = 0.0;
    ClosestParameters(p, a, ab, ac, ss, tt);
    const V3 q = a + ab * ss + ac * tt;
    const V3 d = p - q;
    s = static_cast<float>(ss);
    t = static_cast<float>(tt);
    return static_cast<float>(Dot(d, d));
}

}  // namespace orvane
