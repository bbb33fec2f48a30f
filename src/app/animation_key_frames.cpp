// Key-frame curves: key placement, B-spline and TCB sampling, and per-frame values (see the header).

#include "app/animation_key_frames.h"

#include "model/bspline_curve2.h"
#include "model/geometry_kit.h"
#include "model/tcb_spline2.h"

namespace orvane {

namespace {

// Narrows the keys to float because the geometry kit's curves are single precision.
std::vector<Vector2f> KeyPoints(const double time[], const double value[], int count) {
    std::vector<Vector2f> points;
    for (int k = 0; k < count; ++k)
        points.emplace_back(static_cast<float>(time[k]), static_cast<float>(value[k]));
    return points;
}

// The lower bound keeps N - 1 from being zero in SampleCurve; the upper one keeps the samples
// within the curve arrays.
bool SampleCountFits(int N) { return N >= 2 && N <= kMaxCurvePoints; }

// The curve's positions at i / (N - 1), i = 0 .. N-1.
template <class Curve>
void SampleCurve(const Curve& curve, int N, double curve_x[], double curve_y[]) {
    for (int i = 0; i < N; ++i) {
        // Dividing in double makes the last parameter exactly 1. N = 5 gives 0, 0.25, 0.5, 0.75
        // and 1.
        const Vector2f p = curve.Position(static_cast<float>(static_cast<double>(i) / (N - 1)));
        curve_x[i] = p.x;
        curve_y[i] = p.y;
    }
}

}  // namespace

double TimelineFraction(int i, int M) { return M > 1 ? static_cast<double>(i) / (M - 1) : 0.0; }

int PlaceKeyFrames(int M, int index[], double time[]) {
    if (M < 1) M = 1;
    // Multiplying before dividing keeps the third key nearer to two thirds: M = 101 gives 202 / 3
    // = 67, while 2 * (101 / 3) would be 66. The last key is M, one past the last frame index.
    const int frames[4] = {0, M / 3, 2 * M / 3, M};
    for (int k = 0; k < 4; ++k) {
        index[k] = frames[k];
        // Divides by M, not by M - 1 as TimelineFraction does, so the key at frame 33 of 100 has
        // time 0.33 while frame 33 itself stands at 33 / 99.
        time[k] = static_cast<double>(frames[k]) / M;
    }
    return 4;
}

bool SampleBSplineCurve(const double time[], const double value[], int count, int degree, bool loop,
                        bool open, int N, double curve_x[], double curve_y[]) {
    // All checks come before the first write, which is what keeps the caller's old samples on
    // failure.
    if (count < 2 || count > kMaxKeyFrames || degree < 1 || degree >= count || !SampleCountFits(N))
        return false;
    const BSplineCurve2f curve(KeyPoints(time, value, count), degree, loop, open);
    if (!curve.IsValid()) return false;
    SampleCurve(curve, N, curve_x, curve_y);
    return true;
}

bool SampleTcbCurve(const double time[], const double value[], int count, int N, double curve_x[],
                    double curve_y[]) {
    if (count < 4 || count > kMaxKeyFrames || !SampleCountFits(N)) return false;
    std::vector<float> knots(count), zero(count, 0.0f);
    for (int k = 0; k < count; ++k) knots[k] = static_cast<float>(static_cast<double>(k) / (count - 1));
    // The spline takes the number of segments, one less than the keys. The same zero vector serves
    // as tension, continuity and bias.
    const TCBSpline2f spline(count - 1, knots, KeyPoints(time, value, count), zero, zero, zero);
    if (!spline.IsValid()) return false;
    SampleCurve(spline, N, curve_x, curve_y);
    return true;
}

void FrameValuesFromCurve(const double curve_x[], const double curve_y[], int N, int M, double row[],
                          std::vector<int>& missed) {
    missed.clear();
    if (M < 1 || N < 2) return;
    for (int i = 0; i < M; ++i) {
        // The line's x uses the same factor of 100 as the segment ends below; changing one without
        // the other would break the crossings.
        const Line2f vertical(Vector2f(static_cast<float>(100.0 * TimelineFraction(i, M)), 0.0f),
                              Vector2f(0.0f, 1.0f));
        bool found = false;
        // Stops at the first hit, so where a curve folds back over a frame the earlier sample
        // segment wins.
        for (int j = 0; j + 1 < N && !found; ++j) {
            const Vector2f a(static_cast<float>(100.0 * curve_x[j]), static_cast<float>(curve_y[j]));
            const Vector2f b(static_cast<float>(100.0 * curve_x[j + 1]), static_cast<float>(curve_y[j + 1]));
            float u = 0.0f;
            if (IntersectLineSegment(vertical, Segment2f(a, b - a), u) == 1) {
                row[i] = u;  // the line starts at y = 0 with a unit direction: its parameter is the y
                found = true;
            }
        }
        if (!found) missed.push_back(i);
    }
    // Applied even if the last frame was missed, so that frame can be listed in `missed` and still
    // have a value.
    row[M - 1] = curve_y[N - 1];
}

void FrameValuesByLinearSegments(const double time[], const double value[], int count, int M, double row[]) {
    for (int i = 0; i < M; ++i) {
        const double t = TimelineFraction(i, M);
        for (int j = 0; j + 1 < count; ++j) {
            // Both ends are inclusive and the loop breaks on the first match, so a frame exactly
            // on a key belongs to the segment that ends there.
            if (!(time[j] <= t && t <= time[j + 1])) continue;
            const double span = time[j + 1] - time[j];
            // Between keys (0.2, 10) and (0.6, 30), t = 0.3 gives u = 0.25 and the value 15. A
            // zero span gives u = 0 and avoids the division.
            const float u = span > 0.0 ? static_cast<float>((t - time[j]) / span) : 0.0f;
            const Vector2f p0(static_cast<float>(time[j]), static_cast<float>(value[j]));
            const Vector2f p1(static_cast<float>(time[j + 1]), static_cast<float>(value[j + 1]));
            row[i] = (p0 + (p1 - p0) * u).y;
            break;
        }
    }
}

}  // namespace orvane
