// Kochanek-Bartels spline: per segment a cubic Hermite piece whose end tangents mix the incoming and
// outgoing chords by tension T, continuity C and bias B:
//   outgoing at P1: (1-T)(1+C)(1+B)/2 (P1 - P0) + (1-T)(1-C)(1-B)/2 (P2 - P1)
//   incoming at P2: (1-T)(1-C)(1+B)/2 (P2 - P1) + (1-T)(1+C)(1-B)/2 (P3 - P2)
// each scaled by 2 dt / (time span of its two chords) for unequal time steps.

#include "model/tcb_spline2.h"

#include <algorithm>

namespace orvane {

TCBSpline2f::TCBSpline2f(int segments, const std::vector<float>& times, const std::vector<Vector2f>& points,
                         const std::vector<float>& tension, const std::vector<float>& continuity,
                         const std::vector<float>& bias) {
    const size_t count = static_cast<size_t>(segments) + 1;
    if (!points.empty()) first_ = points.front();
    valid_ = segments >= 1 && times.size() >= count && points.size() >= count && tension.size() >= count &&
             continuity.size() >= count && bias.size() >= count;
    if (!valid_) return;
    times_.assign(times.begin(), times.begin() + static_cast<long>(count));
    pieces_.resize(static_cast<size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        const size_t i0 = static_cast<size_t>(std::max(i - 1, 0)), i1 = static_cast<size_t>(i),
                     i2 = static_cast<size_t>(i + 1), i3 = static_cast<size_t>(std::min(i + 2, segments));
        const double dt = static_cast<double>(times[i2]) - times[i1];
        const double span0 = static_cast<double>(times[i2]) - times[i0];
        const double span1 = static_cast<double>(times[i3]) - times[i1];
        const double adjust0 = span0 != 0.0 ? 2.0 * dt / span0 : 1.0;
        const double adjust1 = span1 != 0.0 ? 2.0 * dt / span1 : 1.0;

        const double t1 = tension[i1], c1 = continuity[i1], b1 = bias[i1];
        const double out0 = 0.5 * adjust0 * (1 - t1) * (1 + c1) * (1 + b1);  // weight of P1 - P0
        const double out1 = 0.5 * adjust0 * (1 - t1) * (1 - c1) * (1 - b1);  // weight of P2 - P1
        const double t2 = tension[i2], c2 = continuity[i2], b2 = bias[i2];
        const double in0 = 0.5 * adjust1 * (1 - t2) * (1 - c2) * (1 + b2);  // weight of P2 - P1
        const double in1 = 0.5 * adjust1 * (1 - t2) * (1 + c2) * (1 - b2);  // weight of P3 - P2

        auto piece = [&](double p0, double p1, double p2, double p3, double& a, double& b, double& c,
                         double& d) {
            const double chord = p2 - p1;
            const double tangentOut = out1 * chord + out0 * (p1 - p0);
            const double tangentIn = in1 * (p3 - p2) + in0 * chord;
            a = p1;
            b = tangentOut;
            c = 3.0 * chord - 2.0 * tangentOut - tangentIn;
            d = -2.0 * chord + tangentOut + tangentIn;
        };
        Piece& p = pieces_[i1];
        piece(points[i0].x, points[i1].x, points[i2].x, points[i3].x, p.ax, p.bx, p.cx, p.dx);
        piece(points[i0].y, points[i1].y, points[i2].y, points[i3].y, p.ay, p.by, p.cy, p.dy);
    }
}

Vector2f TCBSpline2f::Position(float tf) const {
    if (!valid_) return first_;
    const size_t segments = pieces_.size();
    const double t = std::clamp(static_cast<double>(tf), static_cast<double>(times_.front()),
                                static_cast<double>(times_.back()));
    size_t i = 0;  // the last segment that starts at or before t
    while (i + 1 < segments && times_[i + 1] <= t) ++i;
    const double dt = static_cast<double>(times_[i + 1]) - times_[i];
    const double u = dt > 0.0 ? (t - times_[i]) / dt : 0.0;
    const Piece& p = pieces_[i];
    return Vector2f(static_cast<float>(p.ax + u * (p.bx + u * (p.cx + u * p.dx))),
                    static_cast<float>(p.ay + u * (p.by + u * (p.cy + u * p.dy))));
}

}  // namespace orvane
