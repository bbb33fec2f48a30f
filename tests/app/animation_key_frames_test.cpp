// Key-frame curves against closed forms: the cubic Bernstein (Bezier) curve that an open uniform cubic
// B-spline over four points is, the uniform cubic B-spline basis of a periodic one, the Catmull-Rom curve
// that a TCB spline with zero parameters is, and straight lines read off frame by frame.

#include "app/animation_key_frames.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvane {
namespace {

TEST(AnimationKeyFrames, KeyFramesStandAtThirdsOfTheTimeline) {
    struct Case {
        int M;
        std::vector<int> index;
        std::vector<double> time;
    };
    const Case cases[] = {{32, {0, 10, 21, 32}, {0, 0.3125, 0.65625, 1}},
                          {3, {0, 1, 2, 3}, {0, 1 / 3.0, 2 / 3.0, 1}},
                          {1, {0, 0, 0, 1}, {0, 0, 0, 1}}};
    for (const Case& c : cases) {
        int index[4];
        double time[4];
        ASSERT_EQ(PlaceKeyFrames(c.M, index, time), 4);
        EXPECT_EQ(std::vector<int>(index, index + 4), c.index) << c.M;
        for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(time[k], c.time[k]) << c.M << " key " << k;
    }
}

const double kTime[4] = {0, 0.3125, 0.65625, 1};
const double kValue[4] = {100, -300, 500, 200};

TEST(AnimationKeyFrames, BSplineSamplesFollowTheClosedFormBases) {
    constexpr int N = 9;
    // open: the Bezier curve of the four key points; periodic: one segment of the uniform cubic B-spline.
    auto bezier = [](const double p[4], double t) {
        const double s = 1 - t;
        return s * s * s * p[0] + 3 * s * s * t * p[1] + 3 * s * t * t * p[2] + t * t * t * p[3];
    };
    auto uniform = [](const double p[4], double u) {
        return ((1 - u) * (1 - u) * (1 - u) * p[0] + (3 * u * u * u - 6 * u * u + 4) * p[1] +
                (-3 * u * u * u + 3 * u * u + 3 * u + 1) * p[2] + u * u * u * p[3]) /
               6;
    };
    for (const bool open : {true, false}) {
        double x[N], y[N];
        ASSERT_TRUE(SampleBSplineCurve(kTime, kValue, 4, 3, false, open, N, x, y));
        for (int i = 0; i < N; ++i) {
            const double t = double(i) / (N - 1);
            const double ex = open ? bezier(kTime, t) : uniform(kTime, t);
            const double ey = open ? bezier(kValue, t) : uniform(kValue, t);
            EXPECT_NEAR(x[i], ex, 1e-5) << "open " << open << " i " << i;
            EXPECT_NEAR(y[i], ey, 1e-3) << "open " << open << " i " << i;
        }
    }
}

TEST(AnimationKeyFrames, BSplineOfAnUnfitDegreeLeavesTheCurve) {
    double x[4] = {7, 7, 7, 7}, y[4] = {7, 7, 7, 7};
    for (const int degree : {0, 4, -1}) {
        EXPECT_FALSE(SampleBSplineCurve(kTime, kValue, 4, degree, false, true, 4, x, y)) << degree;
    }
    EXPECT_FALSE(
        SampleBSplineCurve(kTime, kValue, 4, 3, false, true, 1, x, y));  // one sample: no parameter step
    EXPECT_FALSE(SampleTcbCurve(kTime, kValue, 3, 4, x, y));             // fewer than four keys
    EXPECT_EQ(std::vector<double>(y, y + 4), std::vector<double>(4, 7.0));
}

TEST(AnimationKeyFrames, TcbWithZeroParametersIsCatmullRomOverUniformKnots) {
    constexpr int N = 7;  // a = i / 6: the key points at even i, the middle segment's centre at i = 3
    double x[N], y[N];
    ASSERT_TRUE(SampleTcbCurve(kTime, kValue, 4, N, x, y));
    auto catmull_rom = [](double p0, double p1, double p2, double p3, double u) {
        return 0.5 * (2 * p1 + (p2 - p0) * u + (2 * p0 - 5 * p1 + 4 * p2 - p3) * u * u +
                      (-p0 + 3 * p1 - 3 * p2 + p3) * u * u * u);
    };
    // The curve passes through the key points, and the middle segment (uniform knots, no end effects) is the
    // Catmull-Rom curve of the four points.  The end segments belong to the kit's own end rule.
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(y[2 * k], kValue[k], 1e-3) << k;
        EXPECT_NEAR(x[2 * k], kTime[k], 1e-6) << k;
    }
    EXPECT_NEAR(y[3], catmull_rom(kValue[0], kValue[1], kValue[2], kValue[3], 0.5), 1e-3);
    EXPECT_NEAR(x[3], catmull_rom(kTime[0], kTime[1], kTime[2], kTime[3], 0.5), 1e-6);
}

TEST(AnimationKeyFrames, FrameValuesAreReadOffTheCurveAndTheLastTakesItsEnd) {
    // The line y = 10 + 30 x sampled at 11 points, then a vertical step at x = 1 up to 99.
    constexpr int N = 12;
    double cx[N], cy[N];
    for (int i = 0; i < 11; ++i) {
        cx[i] = i / 10.0;
        cy[i] = 10 + 30 * cx[i];
    }
    cx[11] = 1.0;
    cy[11] = 99.0;
    constexpr int M = 9;
    double row[M];
    std::vector<int> missed{42};
    FrameValuesFromCurve(cx, cy, N, M, row, missed);
    EXPECT_TRUE(missed.empty());
    for (int i = 0; i + 1 < M; ++i) EXPECT_NEAR(row[i], 10 + 30 * (i / 8.0), 1e-4) << i;
    EXPECT_EQ(row[M - 1], 99.0);  // the curve's end, not the 40 where the line meets the last frame

    // A curve over the first half only: the later frames keep their values and are listed.
    double half_x[3] = {0, 0.25, 0.5}, half_y[3] = {1, 2, 3};
    double kept[5] = {-7, -7, -7, -7, -7};
    FrameValuesFromCurve(half_x, half_y, 3, 5, kept, missed);
    EXPECT_EQ(missed, (std::vector<int>{3, 4}));
    EXPECT_EQ(std::vector<double>(kept, kept + 5), (std::vector<double>{1, 2, 3, -7, 3}));

    // One frame: it takes the curve's end value.
    double single = 0;
    FrameValuesFromCurve(cx, cy, N, 1, &single, missed);
    EXPECT_EQ(single, 99.0);
}

TEST(AnimationKeyFrames, LinearSegmentsInterpolateAndNeverDivideByAZeroSpan) {
    constexpr int M = 33;
    double row[M];
    FrameValuesByLinearSegments(kTime, kValue, 4, M, row);
    for (int i = 0; i < M; ++i) {
        const double t = i / 32.0;
        int j = t <= kTime[1] ? 0 : t <= kTime[2] ? 1 : 2;
        const double expected =
            kValue[j] + (t - kTime[j]) / (kTime[j + 1] - kTime[j]) * (kValue[j + 1] - kValue[j]);
        EXPECT_NEAR(row[i], expected, 1e-3) << i;
    }
    // Timelines of one and two frames put three keys at time 0.
    struct Case {
        int M;
        std::vector<double> expected;
    };
    for (const Case& c : {Case{1, {100}}, Case{2, {100, 200}}}) {
        int index[4];
        double time[4];
        PlaceKeyFrames(c.M, index, time);
        std::vector<double> out(c.M, -1);
        FrameValuesByLinearSegments(time, kValue, 4, c.M, out.data());
        EXPECT_EQ(out, c.expected) << c.M;
    }
}

}  // namespace
}  // namespace orvane
