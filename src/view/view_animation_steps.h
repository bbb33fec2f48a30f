#pragma once
// One frame's step of each view animation, as pure functions of the current value and the target. The main
// window applies them to its track bars and fields on every frame (RenderFrame); keeping the rules here lets
// them be checked frame by frame without a window.
//
// Every target animation must end: targets are brought into reach (into the bar's range, onto the angle
// circle, into the view's valid zoom) before the first step, so a ticked box is always cleared eventually.

namespace orvane {

// The result of one step of a target animation: the new value and whether the target has been reached (the
// check box is then cleared).
template <typename T>
struct AnimationStep {
    T value;
    bool reached;
};

// --- track-bar steps (integer positions) -------------------------------------------------------------------

// Continuous spin of a bar whose max equals min (an angle bar 0..360): one position up, from max - 1 back to
// min (358, 359, 0, 1).
int SpinBarPosition(int position, int min, int max);

// A target for a spinning bar brought onto its circle min..max - 1 (360 is 0, -10 is 350).
int WrapSpinTarget(int target, int min, int max);

// Horizontal-angle target: equal, reached; otherwise one position up with the spin's wrap (a target below the
// position is reached by turning upward through the wrap). `target` must already be wrapped.
AnimationStep<int> StepSpinTowardTarget(int position, int target, int min, int max);

// One position toward `target` (clamped into min..max first): up when above, down when below; a step up from
// max wraps to min and a step down from min to max.
AnimationStep<int> StepBarTowardTarget(int position, int target, int min, int max);

// Up to `step` positions toward `target` (clamped into min..max first); the last step is shortened so the
// position lands on the target exactly.
AnimationStep<int> StepBarByTowardTarget(int position, int target, int step, int min, int max);

// A bar that cycles upward: one position up; on reaching max it is set to min.
int CycleBarPosition(int position, int min, int max);

// The sun-day bar: two positions down (not below min); on reaching min it is set to max.
int SunDayBarPosition(int position, int min, int max);

// --- decimal steps (tenths) --------------------------------------------------------------------------------

// Zoom and offsets: z = trunc(value * 10) against t = trunc(target * 10). Equal: reached, value := target
// exactly. Otherwise value +/- 0.1 (single precision, like the fields); a step that carries the whole tenths
// past t lands on the target instead, so rounding can never make the value oscillate around it.
AnimationStep<float> StepTenthsTowardTarget(float value, float target);

// Vertical angle: a = trunc(angle) against b = trunc(target); equal: reached, the angle keeps its fraction;
// otherwise one degree toward the target.
AnimationStep<float> StepDegreeTowardTarget(float angle, float target);

// Largest magnitude of an orthographic offset or vertical-angle target (model units or degrees); beyond it a
// single-precision value could no longer take steps of 0.1.
constexpr float MaxDecimalAnimationTarget = 100000.0f;

// `target` clamped into -MaxDecimalAnimationTarget..MaxDecimalAnimationTarget (NaN gives 0).
float ClampDecimalTarget(float target);

// Node translation, one coordinate in tenths: n = trunc(c * 10); below the target c := (n + 1) / 10, above it
// (n - 1) / 10, equal: unchanged and reached.
AnimationStep<double> StepCoordinateTowardTenths(double coordinate, int targetTenths);

// --- transparency oscillation --------------------------------------------------------------------------------

struct TransparencyOscillation {
    float alpha;
    bool rising;
};

// alpha +/- 0.001 by direction; above 0.5 it turns down, below 0.3 up.
TransparencyOscillation StepTransparencyOscillation(TransparencyOscillation state);

}  // namespace orvane
