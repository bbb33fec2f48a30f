#pragma once
// Double-precision 3D arithmetic used inside the geometry kit's routines (their inputs and results stay
// single precision).

#include "model/geometry_kit.h"

namespace orvane::kit {

struct Double3 {
    double x = 0, y = 0, z = 0;
};

inline Double3 ToDouble3(const Vector3f& v) { return {v.x, v.y, v.z}; }
inline Vector3f ToVector3f(const Double3& v) {
    return Vector3f(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
}
inline Double3 operator+(const Double3& a, const Double3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Double3 operator-(const Double3& a, const Double3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Double3 operator*(const Double3& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double Dot(const Double3& a, const Double3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Double3 Cross(const Double3& a, const Double3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace orvane::kit
