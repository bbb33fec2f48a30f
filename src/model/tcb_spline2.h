#pragma once
// Kochanek-Bartels (tension, continuity, bias) spline in 2D through key points at given times.

#include <vector>

#include "model/geometry_kit.h"

namespace orvane {

class TCBSpline2f {
  public:
    // A spline of `segments` cubic Hermite pieces through points[0..segments] at the increasing knot
    // times[0..segments], with per-point tension, continuity and bias (all 0: a Catmull-Rom curve). The
    // tangents carry the usual correction for unequal time steps; an end segment uses its end point twice
    // as its outer neighbour. Every vector needs segments + 1 entries; with fewer, or segments < 1, the
    // spline is invalid and every position is the first point (or the origin).
    TCBSpline2f(int segments, const std::vector<float>& times, const std::vector<Vector2f>& points,
                const std::vector<float>& tension, const std::vector<float>& continuity,
                const std::vector<float>& bias);

    bool IsValid() const { return valid_; }
    // The point at time t, clamped to times[0]..times[segments].
    Vector2f Position(float t) const;

  private:
    struct Piece {
        double ax, ay, bx, by, cx, cy, dx, dy;  // a + b u + c u^2 + d u^3, u in 0..1 over the segment
    };
    std::vector<float> times_;
    std::vector<Piece> pieces_;
    Vector2f first_;
    bool valid_ = false;
};

}  // namespace orvane
