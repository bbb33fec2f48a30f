#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/bspline_curve2.h"
#include "model/tcb_spline2.h"

namespace orvane {
namespace {

void ExpectNear(const Vector2f& got, const Vector2f& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(got.x, expected.x, tolerance);
    EXPECT_NEAR(got.y, expected.y, tolerance);
}

const std::vector<Vector2f> Keys = {{0, 0}, {0.3125f, 200}, {0.65625f, -100}, {1, 400}};

TEST(BSplineCurve, DegreeOneIsThePolylineAtUniformParameters) {
    const BSplineCurve2f curve(Keys, 1, false, true);
    for (float t : {0.0f, 0.1f, 1 / 3.0f, 0.5f, 0.9f, 1.0f}) {
        const float scaled = t * 3;
        const int j = std::min(2, static_cast<int>(scaled));
        const float u = scaled - j;
        ExpectNear(curve.Position(t), Keys[j] * (1 - u) + Keys[j + 1] * u, 1e-3f);
    }
}

TEST(BSplineCurve, OpenWithDegreePointsMinusOneIsTheBezierCurve) {
    const BSplineCurve2f curve(Keys, 3, false, true);
    for (float t : {0.0f, 0.2f, 0.5f, 0.75f, 1.0f}) {
        const float s = 1 - t;
        const Vector2f bezier = Keys[0] * (s * s * s) + Keys[1] * (3 * s * s * t) +
                                Keys[2] * (3 * s * t * t) + Keys[3] * (t * t * t);
        ExpectNear(curve.Position(t), bezier, 1e-3f);
    }
    ExpectNear(curve.Position(-1), Keys[0]);  // clamped
    ExpectNear(curve.Position(2), Keys[3]);
}

TEST(BSplineCurve, PeriodicCubicIsTheUniformBSplineSegment) {
    const BSplineCurve2f curve(Keys, 3, false, false);
    for (float u : {0.0f, 0.25f, 0.5f, 1.0f}) {
        const float b0 = (1 - u) * (1 - u) * (1 - u) / 6, b1 = (3 * u * u * u - 6 * u * u + 4) / 6,
                    b2 = (-3 * u * u * u + 3 * u * u + 3 * u + 1) / 6, b3 = u * u * u / 6;
        ExpectNear(curve.Position(u), Keys[0] * b0 + Keys[1] * b1 + Keys[2] * b2 + Keys[3] * b3, 1e-3f);
    }
}

TEST(BSplineCurve, LoopsCloseTheCurve) {
    // Open knots with a loop end on the first control point.
    const BSplineCurve2f open(Keys, 2, true, true);
    ExpectNear(open.Position(0), Keys[0]);
    ExpectNear(open.Position(1), Keys[0]);
    // Periodic knots with a loop close smoothly: a quadratic starts and ends at the midpoint of the first
    // two control points.
    const BSplineCurve2f periodic(Keys, 2, true, false);
    ExpectNear(periodic.Position(0), (Keys[0] + Keys[1]) * 0.5f, 1e-3f);
    ExpectNear(periodic.Position(1), (Keys[0] + Keys[1]) * 0.5f, 1e-3f);
}

TEST(BSplineCurve, BrokenPreconditionsGiveAnInvalidCurve) {
    EXPECT_FALSE(BSplineCurve2f(Keys, 4, false, true).IsValid());
    EXPECT_FALSE(BSplineCurve2f(Keys, 0, false, true).IsValid());
    EXPECT_FALSE(BSplineCurve2f({{1, 2}}, 1, false, true).IsValid());
    EXPECT_FALSE(BSplineCurve2f({}, 1, false, true).IsValid());
    ExpectNear(BSplineCurve2f(Keys, 9, true, false).Position(0.5f), Keys[0]);
    ExpectNear(BSplineCurve2f({}, 1, false, true).Position(0.5f), Vector2f(0, 0));
}

// TCB spline with all parameters zero through `points` at uniform knot times k / segments.
TCBSpline2f CatmullRom(const std::vector<Vector2f>& points) {
    const int segments = static_cast<int>(points.size()) - 1;
    std::vector<float> times, zeros(points.size(), 0.0f);
    for (int k = 0; k <= segments; ++k) times.push_back(static_cast<float>(k) / segments);
    return TCBSpline2f(segments, times, points, zeros, zeros, zeros);
}

TEST(TCBSpline, ZeroParametersGiveCatmullRomInside) {
    const TCBSpline2f spline = CatmullRom(Keys);
    // The middle segment, from Keys[1] to Keys[2], is the Catmull-Rom segment of the four keys.
    for (float u : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f}) {
        const Vector2f& p0 = Keys[0];
        const Vector2f& p1 = Keys[1];
        const Vector2f& p2 = Keys[2];
        const Vector2f& p3 = Keys[3];
        const Vector2f expected =
            (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * (u * u) +
             (p1 * 3.0f - p0 - p2 * 3.0f + p3) * (u * u * u)) *
            0.5f;
        ExpectNear(spline.Position((1 + u) / 3), expected, 2e-3f);
    }
    for (int k = 0; k < 4; ++k) ExpectNear(spline.Position(k / 3.0f), Keys[k], 1e-3f);
}

TEST(TCBSpline, ReproducesUniformMotionAtUnequalTimeSteps) {
    // Points moving at a constant velocity, keyed at uneven times: the spline is that straight motion,
    // end segments included.
    const std::vector<float> times = {0.0f, 0.1f, 0.5f, 0.6f, 1.0f};
    std::vector<Vector2f> points;
    for (float t : times) points.push_back(Vector2f(2 + 3 * t, -1 + 10 * t));
    const std::vector<float> zeros(times.size(), 0.0f);
    const TCBSpline2f spline(4, times, points, zeros, zeros, zeros);
    for (float t : {0.0f, 0.05f, 0.3f, 0.55f, 0.77f, 1.0f})
        ExpectNear(spline.Position(t), Vector2f(2 + 3 * t, -1 + 10 * t));
}

TEST(TCBSpline, FullTensionGivesZeroTangents) {
    const std::vector<float> times = {0, 0.5f, 1}, ones(3, 1.0f), zeros(3, 0.0f);
    const std::vector<Vector2f> points = {{0, 0}, {1, 4}, {2, -2}};
    const TCBSpline2f spline(2, times, points, ones, zeros, zeros);
    for (float u : {0.0f, 0.3f, 0.5f, 1.0f}) {
        const float h = 3 * u * u - 2 * u * u * u;  // Hermite blend with both tangents zero
        ExpectNear(spline.Position(0.5f * u), points[0] + (points[1] - points[0]) * h);
        ExpectNear(spline.Position(0.5f + 0.5f * u), points[1] + (points[2] - points[1]) * h);
    }
}

TEST(TCBSpline, ContinuityMinusOneGivesThePolyline) {
    // With continuity -1 an inner segment's end tangents are both its own chord, so it is straight and
    // traversed at constant speed (the end segments, which double their end point, are not).
    const std::vector<float> times = {0, 1 / 3.0f, 2 / 3.0f, 1}, zeros(4, 0.0f), minusOne(4, -1.0f);
    const TCBSpline2f spline(3, times, Keys, zeros, minusOne, zeros);
    for (float t : {0.34f, 0.4f, 0.5f, 0.6f, 0.66f}) {
        const int j = 1;
        const float u = t * 3 - j;
        ExpectNear(spline.Position(t), Keys[j] * (1 - u) + Keys[j + 1] * u, 1e-3f);
    }
}

TEST(TCBSpline, InvalidInputs) {
    const std::vector<float> three(3, 0.0f);
    const std::vector<Vector2f> points = {{5, 6}, {1, 4}, {2, -2}};
    EXPECT_FALSE(TCBSpline2f(0, three, points, three, three, three).IsValid());
    EXPECT_FALSE(TCBSpline2f(3, three, points, three, three, three).IsValid());
    ExpectNear(TCBSpline2f(3, three, points, three, three, three).Position(0.5f), points[0]);
    EXPECT_TRUE(TCBSpline2f(2, {0, 0.5f, 1}, points, three, three, three).IsValid());
    // One segment: a Hermite piece whose tangents are both the chord, that is the straight segment.
    const TCBSpline2f one(1, {0, 1}, {{0, 0}, {2, 2}}, {0, 0}, {0, 0}, {0, 0});
    ExpectNear(one.Position(0.25f), Vector2f(0.5f, 0.5f));
}

}  // namespace
}  // namespace orvane
