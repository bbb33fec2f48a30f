// GeomLib: difference, cross product, point-plus-vector, normalise and plan angle.

#include "model/geomlib.h"

#include <algorithm>
#include <cmath>

namespace orvane {

GeomLibVector GeomLibVector::Difference(const GeomLibPoint& a, const GeomLibPoint& b) {
    GeomLibVector d(a.x - b.x, a.y - b.y, a.z - b.z);
    d.dimension = std::max(a.dimension, b.dimension);
    return d;
}

GeomLibVector GeomLibVector::Cross(const GeomLibVector& u, const GeomLibVector& v) {
    return GeomLibVector(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
}

void GeomLibVector::Normalize() {
    const double length = std::sqrt(x * x + y * y + z * z);
    if (length == 0.0) return;
    x /= length;
    y /= length;
    z /= length;
}

double GeomLibVector::PlanAngleDegrees() const {
    const double pi = 3.14159265358979323846;
    double a;
    if (x != 0.0)
        a = std::atan2(y, x);
    else
        a = (y >= 0.0) ? pi / 2.0 : -pi / 2.0;
    return (a + pi) * 180.0 / pi;
}

void GeomLibPoint::AddVector(const GeomLibVector& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    dimension = std::max(dimension, v.dimension);
}

}  // namespace orvane
