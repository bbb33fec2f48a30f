// Frame-by-frame tables of the view animations.

#include "view/view_animation_steps.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

TEST(ViewAnimationSteps, SpinWrapsFromMaxMinusOneToMin) {
    std::vector<int> seen;
    int p = 357;
    for (int i = 0; i < 4; ++i) seen.push_back(p = SpinBarPosition(p, 0, 360));
    EXPECT_EQ(seen, (std::vector<int>{358, 359, 0, 1}));
}

TEST(ViewAnimationSteps, HorizontalTargetIsReachedTurningUpwardOnly) {
    // From 350 to 5: up through 359 and 0, never down.
    int p = 350, frames = 0;
    const int target = WrapSpinTarget(5, 0, 360);
    std::vector<int> path;
    for (auto s = StepSpinTowardTarget(p, target, 0, 360); !s.reached; s = StepSpinTowardTarget(p, target, 0, 360)) {
        p = s.value;
        path.push_back(p);
        ASSERT_LT(++frames, 400);
    }
    EXPECT_EQ(frames, 15);
    EXPECT_EQ(path[9], 0);
    EXPECT_EQ(p, 5);
    // Targets off the circle are brought onto it, so they are reached.
    const std::vector<std::pair<int, int>> wraps = {{360, 0}, {-10, 350}, {725, 5}, {359, 359}};
    for (auto [given, wrapped] : wraps) EXPECT_EQ(WrapSpinTarget(given, 0, 360), wrapped) << given;
}

TEST(ViewAnimationSteps, ZoomReachesItsTargetExactly) {
    // From 11 to 13 in steps of 0.1: 20 rising frames, then the 21st clears with the zoom at exactly 13.
    float zoom = 11.0f;
    int frames = 0;
    for (;;) {
        ++frames;
        const auto s = StepTenthsTowardTarget(zoom, 13.0f);
        zoom = s.value;
        if (s.reached) break;
        ASSERT_LT(frames, 100);
    }
    EXPECT_EQ(frames, 21);
    EXPECT_EQ(zoom, 13.0f);
}

TEST(ViewAnimationSteps, DecimalTargetsEndFromEveryStart) {
    // Whatever the rounding of single-precision steps, no pair of start and target oscillates.
    // -29.3 to -29.48 and -26.5 to -26.49 are pairs that plain 0.1 steps never settle.
    for (float start : {-29.3f, -26.5f, -7.3f, -0.05f, 0.0f, 0.1f, 2.95f, 11.0f, 123.45f})
        for (float target : {-29.48f, -26.49f, -7.3f, -0.05f, 0.0f, 0.3f, 2.95f, 13.0f, 99.99f}) {
            float v = start;
            int frames = 0;
            bool reached = false;
            while (!reached && frames < 20000) {
                const auto s = StepTenthsTowardTarget(v, target);
                v = s.value;
                reached = s.reached;
                ++frames;
            }
            EXPECT_TRUE(reached) << start << " -> " << target;
            EXPECT_EQ(v, target);
        }
}

TEST(ViewAnimationSteps, VerticalAngleStopsOnWholeDegreesKeepingTheFraction) {
    float angle = -3.25f;
    int frames = 0;
    for (auto s = StepDegreeTowardTarget(angle, 2.5f); !s.reached; s = StepDegreeTowardTarget(angle, 2.5f)) {
        angle = s.value;
        ASSERT_LT(++frames, 100);
    }
    EXPECT_FLOAT_EQ(angle, 2.75f);  // trunc 2 == trunc 2.5; the .75 stays
    EXPECT_EQ(ClampDecimalTarget(1e30f), MaxDecimalAnimationTarget);
    EXPECT_EQ(ClampDecimalTarget(-1e30f), -MaxDecimalAnimationTarget);
}

TEST(ViewAnimationSteps, BarTargetsWrapAtTheEndsAndOutOfRangeTargetsAreClamped) {
    struct Case {
        int position, target, min, max;
        int next;
        bool reached;
    };
    const std::vector<Case> cases = {
        {100, 100, -2000, 2000, 100, true},   {100, 105, -2000, 2000, 101, false},
        {100, 95, -2000, 2000, 99, false},    {30, 29, 30, 1000, 30, true},  // 2.9 is clamped to 3.0
        {1000, 5000, 30, 1000, 1000, true},                                   // clamped to the max
        {-200, -999, -200, 200, -200, true},
    };
    for (const Case& k : cases) {
        const auto s = StepBarTowardTarget(k.position, k.target, k.min, k.max);
        EXPECT_EQ(s.value, k.next) << k.position << " -> " << k.target;
        EXPECT_EQ(s.reached, k.reached) << k.position << " -> " << k.target;
    }
}

TEST(ViewAnimationSteps, TracingImageStepsOf20LandOnAnyTarget) {
    // 0 to 50 in steps of 20: 20, 40, 50, then reached; a target beyond the bar ends at its max.
    std::vector<int> path;
    int p = 0;
    for (auto s = StepBarByTowardTarget(p, 50, 20, 0, 2000); !s.reached; s = StepBarByTowardTarget(p, 50, 20, 0, 2000))
        path.push_back(p = s.value);
    EXPECT_EQ(path, (std::vector<int>{20, 40, 50}));
    p = 1990;
    for (auto s = StepBarByTowardTarget(p, 2500, 20, 0, 2000); !s.reached;
         s = StepBarByTowardTarget(p, 2500, 20, 0, 2000))
        p = s.value;
    EXPECT_EQ(p, 2000);
}

TEST(ViewAnimationSteps, ContinuousBarsCycle) {
    // Sun day from 44: 42, 40, ... 14, then 12 becomes 360 in the same frame.
    std::vector<int> sun;
    for (int p = 44, i = 0; i < 16; ++i) sun.push_back(p = SunDayBarPosition(p, 12, 360));
    EXPECT_EQ(sun.front(), 42);
    EXPECT_EQ(sun[13], 16);
    EXPECT_EQ(sun[14], 14);
    EXPECT_EQ(sun[15], 360);
    EXPECT_EQ(CycleBarPosition(98, 0, 100), 99);
    EXPECT_EQ(CycleBarPosition(99, 0, 100), 0);
    EXPECT_EQ(CycleBarPosition(99, -100, 100), -100);
    EXPECT_EQ(CycleBarPosition(-100, -100, 100), -99);
}

TEST(ViewAnimationSteps, TransparencyOscillatesBetween03And05) {
    TransparencyOscillation s{0.5f, true};
    s = StepTransparencyOscillation(s);
    EXPECT_FALSE(s.rising);  // first value above 0.5 turns it
    int frames = 1;
    while (!s.rising && frames < 1000) {
        s = StepTransparencyOscillation(s);
        ++frames;
    }
    EXPECT_TRUE(s.rising);
    EXPECT_LT(s.alpha, 0.3f);
    EXPECT_GT(s.alpha, 0.298f);
    EXPECT_EQ(frames, 203);  // 0.501 down to 0.299 in steps of 0.001
}

TEST(ViewAnimationSteps, NodeCoordinatesStepByTenthsWithoutStalling) {
    // Every tenth from -100 to 100 is passed on the way: trunc((n + 1) / 10 * 10) must give n + 1 each time.
    double c = -10.0;
    int frames = 0;
    for (auto s = StepCoordinateTowardTenths(c, 100); !s.reached; s = StepCoordinateTowardTenths(c, 100)) {
        c = s.value;
        ASSERT_LE(++frames, 200);
    }
    EXPECT_EQ(frames, 200);
    EXPECT_DOUBLE_EQ(c, 10.0);
    for (auto s = StepCoordinateTowardTenths(c, -5); !s.reached; s = StepCoordinateTowardTenths(c, -5)) {
        c = s.value;
        ASSERT_LE(++frames, 400);
    }
    EXPECT_DOUBLE_EQ(c, -0.5);
}

}  // namespace
}  // namespace orvane
