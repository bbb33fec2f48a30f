// One frame's step of each view animation (see view_animation_steps.h).

#include "view/view_animation_steps.h"

#include <algorithm>
#include <cmath>

namespace orvane {

int SpinBarPosition(int position, int min, int max) {
    const int next = position + 1;
    return next >= max ? min : next;
}

int WrapSpinTarget(int target, int min, int max) {
    const int span = max - min;
    if (span <= 0) return min;
    const int offset = ((target - min) % span + span) % span;
    return min + offset;
}

AnimationStep<int> StepSpinTowardTarget(int position, int target, int min, int max) {
    if (position == target) return {position, true};
    return {SpinBarPosition(position, min, max), false};
}

AnimationStep<int> StepBarTowardTarget(int position, int target, int min, int max) {
    target = std::clamp(target, min, max);
    if (position == target) return {position, true};
    if (target > position) return {position >= max ? min : position + 1, false};
    return {position <= min ? max : position - 1, false};
}

AnimationStep<int> StepBarByTowardTarget(int position, int target, int step, int min, int max) {
    target = std::clamp(target, min, max);
    if (position == target) return {position, true};
    const int distance = std::min(std::abs(target - position), std::max(step, 1));
    return {std::clamp(position + (target > position ? distance : -distance), min, max), false};
}

int CycleBarPosition(int position, int min, int max) {
    const int next = std::clamp(position + 1, min, max);
    return next >= max ? min : next;
}

int SunDayBarPosition(int position, int min, int max) {
    const int next = std::clamp(position - 2, min, max);
    return next <= min ? max : next;
}

AnimationStep<float> StepTenthsTowardTarget(float value, float target) {
    const double z = std::trunc(static_cast<double>(value) * 10.0);
    const double t = std::trunc(static_cast<double>(target) * 10.0);
    if (z == t) return {target, true};
    const float next = z < t ? value + 0.1f : value - 0.1f;
    const double n = std::trunc(static_cast<double>(next) * 10.0);
    if ((z < t && n > t) || (z > t && n < t)) return {target, false};
    return {next, false};
}

AnimationStep<float> StepDegreeTowardTarget(float angle, float target) {
    const float a = std::trunc(angle), b = std::trunc(target);
    if (a == b) return {angle, true};
    return {a < b ? angle + 1.0f : angle - 1.0f, false};
}

float ClampDecimalTarget(float target) {
    if (std::isnan(target)) return 0.0f;
    return std::clamp(target, -MaxDecimalAnimationTarget, MaxDecimalAnimationTarget);
}

AnimationStep<double> StepCoordinateTowardTenths(double coordinate, int targetTenths) {
    const double n = std::trunc(coordinate * 10.0);
    if (n == targetTenths) return {coordinate, true};
    return {(n < targetTenths ? n + 1.0 : n - 1.0) / 10.0, false};
}

TransparencyOscillation StepTransparencyOscillation(TransparencyOscillation state) {
    state.alpha += state.rising ? 0.001f : -0.001f;
    if (state.alpha > 0.5f)
        state.rising = false;
    else if (state.alpha < 0.3f)
        state.rising = true;
    return state;
}

}  // namespace orvane
