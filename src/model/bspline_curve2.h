#pragma once
// Uniform B-spline curve in 2D, evaluated at a parameter in 0..1.

#include <vector>

#include "model/geometry_kit.h"

namespace orvane {

class BSplineCurve2f {
  public:
    // Builds the curve of `degree` over `controlPoints` (copied).
    //  open:  open uniform knots: the curve starts at the first and ends at the last control point;
    //         otherwise periodic uniform knots (the curve starts and ends inside the control polygon).
    //  loop:  closes the curve by repeating the first control point (open) or the first `degree` control
    //         points (periodic) after the last.
    // Needs at least 2 control points and 1 <= degree <= points - 1; otherwise the curve is invalid and every
    // position is the first control point (or the origin when there is none).
    BSplineCurve2f(const std::vector<Vector2f>& controlPoints, int degree, bool loop, bool open);

    bool IsValid() const { return valid_; }
    // The point at parameter t; t is clamped to 0..1.
    Vector2f Position(float t) const;

  private:
    std::vector<Vector2f> points_;  // control points, with the repeated ones of a loop at the end
    std::vector<double> knots_;     // points_.size() + degree_ + 1 knots; the curve runs over [0, 1]
    int degree_ = 1;
    bool valid_ = false;
};

}  // namespace orvane
