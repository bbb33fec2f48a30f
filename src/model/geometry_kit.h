#pragma once
// The geometry kit: single-precision 2D and 3D vectors and the few geometric routines the program uses
// (normalise with a small-length threshold, point-triangle distance, triangle-triangle intersection, 2D line
// intersections, bisection, uniform B-spline and Kochanek-Bartels (TCB) curves in 2D).
// Every routine here is pure: values in, values out, no state.

#include <cmath>
#include <functional>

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
    Vector2f& operator+=(const Vector2f& v) {
        x += v.x;
        y += v.y;
        return *this;
    }
    Vector2f& operator-=(const Vector2f& v) {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    Vector2f& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    Vector2f& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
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
    Vector3f& operator+=(const Vector3f& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    Vector3f& operator-=(const Vector3f& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    Vector3f& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vector3f& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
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

// --- distances and intersections
// ----------------------------------------------------------------------------

// The squared distance from `point` to the closest point of `triangle`, which is
// triangle.PointAt(s, t) = A + s (B - A) + t (C - A) with s, t >= 0 and s + t <= 1. A degenerate triangle
// (a segment or a point) gives the closest point of what it collapses to.
float PointTriangleSquaredDistance(const Vector3f& point, const Triangle3f& triangle, float& s, float& t);

// The intersection of two triangles: returns the number of points written to `points` (0 to 6). Two
// triangles in different planes give 0, 1 (they touch at a point) or 2 (the end points of the segment in
// which they cross); two triangles in one plane give the corners of their overlap polygon (up to 6).
// Triangles with no area give 0.
int FindTriangleIntersection(const Triangle3f& triangle0, const Triangle3f& triangle1, Vector3f points[6]);

// Intersection of two 2D lines. Returns 0 when they are parallel and distinct, 2 when they are the same line,
// and 1 for a single point, then u0 and u1 are its parameters along line0 and line1 (otherwise unchanged).
// Directions closer to parallel than a sine of about 1e-5 count as parallel.
int IntersectLines(const Line2f& line0, const Line2f& line1, float& u0, float& u1);

// Intersection of a 2D line with a segment. Returns 1 when they cross in one point whose segment parameter
// lies in 0..1 (a rounding margin of 1e-6 is allowed at both ends, so a line through a shared end point of
// two consecutive segments meets at least one of them), with `u` its parameter along the line; 2 when the
// segment lies on the line; 0 otherwise (u unchanged).
int IntersectLineSegment(const Line2f& line, const Segment2f& segment, float& u);

// --- root finding -----------------------------------------------------------------------------------------

// Bisection of f on [x0, x1]: evaluates f(x0), then f(x1), and accepts an end whose |f| <= tolerance; gives
// up when both ends have the same sign; otherwise halves the interval up to `maxHalvings` times, keeping the
// half whose ends differ in sign, and accepts a midpoint whose |f| <= tolerance. Returns whether a root was
// found; `root` is the accepted point, or else the last point evaluated.
bool Bisect(const std::function<float(float)>& f, float x0, float x1, int maxHalvings, float tolerance,
            float& root);

}  // namespace orvane
