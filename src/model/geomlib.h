#pragma once
// GeomLib: the program's own small double-precision vector and point types.

namespace orvane {

struct GeomLibPoint;

struct GeomLibVector {
    int dimension = 3;
    double x = 0.0, y = 0.0, z = 0.0;

    GeomLibVector() = default;
    GeomLibVector(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    static GeomLibVector Difference(const GeomLibPoint& a, const GeomLibPoint& b);
    static GeomLibVector Cross(const GeomLibVector& u, const GeomLibVector& v);
    void Normalize();
    double PlanAngleDegrees() const;
    int GetDimension() const { return dimension; }
};

struct GeomLibPoint {
    int dimension = 3;
    double x = 0.0, y = 0.0, z = 0.0;

    GeomLibPoint() = default;
    GeomLibPoint(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    void AddVector(const GeomLibVector& v);
    int GetDimension() const { return dimension; }
};

}  // namespace orvane
