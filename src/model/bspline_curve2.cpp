// Uniform B-spline curve in 2D: knot vector by the open/periodic rule and evaluation by de Boor's algorithm.

#include "model/bspline_curve2.h"

#include <algorithm>
#include <cmath>

namespace orvane {

BSplineCurve2f::BSplineCurve2f(const std::vector<Vector2f>& controlPoints, int degree, bool loop, bool open)
    : points_(controlPoints), degree_(degree) {
    const int given = static_cast<int>(controlPoints.size());
    valid_ = given >= 2 && degree >= 1 && degree <= given - 1;
    if (!valid_) return;
    const int repeated = loop ? (open ? 1 : degree) : 0;
    for (int i = 0; i < repeated; ++i) points_.push_back(controlPoints[static_cast<size_t>(i)]);

    const int n = static_cast<int>(points_.size());  // control points, the repeated ones included
    const int knotCount = n + degree + 1;
    const double step = 1.0 / (n - degree);
    knots_.resize(static_cast<size_t>(knotCount));
    for (int i = 0; i < knotCount; ++i) {
        double k = (i - degree) * step;
        if (open) k = std::clamp(k, 0.0, 1.0);  // degree + 1 equal knots at each end
        knots_[static_cast<size_t>(i)] = k;
    }
}

Vector2f BSplineCurve2f::Position(float tf) const {
    if (!valid_) return points_.empty() ? Vector2f() : points_.front();
    const int n = static_cast<int>(points_.size());
    const int d = degree_;
    const double t = std::clamp(static_cast<double>(tf), 0.0, 1.0);
    // The knot span [knots[k], knots[k + 1]) that holds t, k in d..n - 1; the spans are uniform over [0, 1].
    int k = d + static_cast<int>(std::floor((n - d) * t));
    k = std::clamp(k, d, n - 1);

    double px[32], py[32];  // degree is at most points - 1, but keep the work area fixed
    std::vector<double> bx, by;
    double* x = px;
    double* y = py;
    if (d + 1 > 32) {
        bx.resize(static_cast<size_t>(d + 1));
        by.resize(static_cast<size_t>(d + 1));
        x = bx.data();
        y = by.data();
    }
    for (int j = 0; j <= d; ++j) {
        x[j] = points_[static_cast<size_t>(j + k - d)].x;
        y[j] = points_[static_cast<size_t>(j + k - d)].y;
    }
    for (int r = 1; r <= d; ++r) {
        for (int j = d; j >= r; --j) {
            const double lo = knots_[static_cast<size_t>(j + k - d)];
            const double hi = knots_[static_cast<size_t>(j + 1 + k - r)];
            const double alpha = hi > lo ? (t - lo) / (hi - lo) : 0.0;
            x[j] = (1.0 - alpha) * x[j - 1] + alpha * x[j];
            y[j] = (1.0 - alpha) * y[j - 1] + alpha * y[j];
        }
    }
    return Vector2f(static_cast<float>(x[d]), static_cast<float>(y[d]));
}

}  // namespace orvane
