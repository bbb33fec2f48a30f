#pragma once
// The geometry kit: single-precision 2D and 3D vectors and the few geometric routines the program uses
// (normalise with a small-length threshold, point-triangle distance, triangle-triangle intersection, 2D line
// intersections, bisection, uniform B-spline and Kochanek-Bartels (TCB) curves in 2D).
// Every routine here is pure: values in, values out, no state.

#include <cmath>

namespace orvane {

// Lengths at or below this are treated as zero by Normalize (the float machine epsilon).
constexpr float KitZeroTolerance = 1.1920929e-7f;

struct Vector2f {
    float x = 0.0f, y = 0.0f;

    constexpr Vector2f() = default;
    constexpr Vector2f(float x_, float y_) : x(x_), y(y_) {}

    float& operator[](int i) { return i == 0 ? x : y; }
    float operator[](int i) const { return i == 0 ? x : y; }

    Vector2f operator+(const Vector2f& v) const { return {x + v.x, y + v.y}; }
    Vector2f operator-(const Vector2f& v) const { return {x - v.x, y - v.y}; }
    Vector2f operator-() const { return {-x, -y}; }
    Vector2f operator*(float s) const { return {x * s, y * s}; }
    Vector2f operator/(float s) const { return {x / s, y / s}; }
    Vector2f& operator+=(const Vector2f& v) { x += v.x; y += v.y; return *this; }
    Vector2f& operator-=(const Vector2f& v) { x -= v.x; y -= v.y; return *this; }
    Vector2f& operator*=(float s) { x *= s; y *= s; return *this; }
    Vector2f& operator/=(float s) { x /= s; y /= s; return *this; }
    bool operator==(const Vector2f& v) const { return x == v.x && y == v.y; }
    bool operator!=(const Vector2f& v) const { return !(*this == v); }

    float Dot(const Vector2f& v) const { return x * v.x + y * v.y; }
    // The z component of the 3D cross product of (x, y, 0) and (v.x, v.y, 0).
    float DotPerp(const Vector2f& v) const { return x * v.y - y * v.x; }
    float SquaredLength() const { return x * x + y * y; }
    float Length() const { return std::sqrt(SquaredLength()); }
    // Scales the vector to length 1 and returns its former length; a vector no longer than
    // KitZeroTolerance becomes the zero vector and 0 is returned.
    float Normalize();
};

inline Vector2f operator*(float s, const Vector2f& v) { return v * s; }

struct Vector3f {
    float x = 0.0f, y = 0.0f, z = 0.0f;

    constexpr Vector3f() = default;
    constexpr Vector3f(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    Vector3f operator+(const Vector3f& v) const { return {x + v.x, y + v.y, z + v.z}; }
    Vector3f operator-(const Vector3f& v) const { return {x - v.x, y - v.y, z - v.z}; }
    Vector3f operator-() const { return {-x, -y, -z}; }
    Vector3f operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3f operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3f& operator+=(const Vector3f& v) { x += v.x; y += v.y; z += v.z; return *this; }
    Vector3f& operator-=(const Vector3f& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    Vector3f& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3f& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    bool operator==(const Vector3f& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const Vector3f& v) const { return !(*this == v); }

    float Dot(const Vector3f& v) const { return x * v.x + y * v.y + z * v.z; }
    Vector3f Cross(const Vector3f& v) const {
        return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
    }
    float SquaredLength() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(SquaredLength()); }
    // Scales the vector to length 1 and returns its former length; a vector no longer than
    // KitZeroTolerance becomes the zero vector and 0 is returned.
    float Normalize();
};

inline Vector3f operator*(float s, const Vector3f& v) { return v * s; }

inline float Vector2f::Normalize() {
    const float length = Length();
    if (length > KitZeroTolerance) {
        x /= length;
        y /= length;
        return length;
    }
    x = y = 0.0f;
    return 0.0f;
}

inline float Vector3f::Normalize() {
    const float length = Length();
    if (length > KitZeroTolerance) {
        x /= length;
        y /= length;
        z /= length;
        return length;
    }
    x = y = z = 0.0f;
    return 0.0f;
}

// A triangle given by its corner A (`origin`) and its two edges B - A and C - A.
struct Triangle3f {
    Vector3f origin;
    Vector3f edge0;  // B - A
    Vector3f edge1;  // C - A

    Triangle3f() = default;
    Triangle3f(const Vector3f& a, const Vector3f& bMinusA, const Vector3f& cMinusA)
        : origin(a), edge0(bMinusA), edge1(cMinusA) {}
    // The triangle with corners a, b, c.
    static Triangle3f FromCorners(const Vector3f& a, const Vector3f& b, const Vector3f& c) {
        return Triangle3f(a, b - a, c - a);
    }
    Vector3f Corner(int i) const { return i == 0 ? origin : (i == 1 ? origin + edge0 : origin + edge1); }
    Vector3f PointAt(float s, float t) const { return origin + edge0 * s + edge1 * t; }
};

// A 2D line: origin and direction (not necessarily of unit length); the point at parameter u is
// origin + u * direction.
struct Line2f {
    Vector2f origin;
    Vector2f direction;

    Line2f() = default;
    Line2f(const Vector2f& origin_, const Vector2f& direction_) : origin(origin_), direction(direction_) {}
    // The line through p0 and p1, direction p1 - p0 (not normalised).
    static Line2f ThroughPoints(const Vector2f& p0, const Vector2f& p1) { return Line2f(p0, p1 - p0); }
    Vector2f PointAt(float u) const { return origin + direction * u; }
};

// A 2D segment: start point and direction; its points are origin + v * direction for v in 0..1.
struct Segment2f {
    Vector2f origin;
    Vector2f direction;

    Segment2f() = default;
    Segment2f(const Vector2f& origin_, const Vector2f& direction_) : origin(origin_), direction(direction_) {}
};

}  // namespace orvane
