#pragma once
// Constant-volume (pneumatic) form-finding: the search for the pressure factor at which a cushion encloses a
// target volume. The volume V is sampled at the factors f and 1.1 f; the straight line through the two
// samples, drawn in the plane (100 f, V), predicts the factor where it meets V = target; bisection of
// V(f) - target on [0, 2 x prediction] then refines it. The arithmetic is in single precision, like the
// geometry kit it uses. Evaluating V means solving the equilibrium, which the caller does.

#include <functional>
#include <string>

#include "platform/console_sink.h"

namespace orvane {

// What one evaluation leaves: the enclosed volume and the normal load per unit normal of the last load
// assembly (NormalLoadValue).
struct VolumeSample {
    double volume = 0.0;
    double normalLoad = 0.0;
};

// Sets the pressure factor to `factor`, solves the equilibrium `solves` times and returns what the last
// solution gives.
using VolumeEvaluator = std::function<VolumeSample(double factor, int solves)>;

struct ConstantVolumeSearchSettings {
    double startFactor = 10.0;    // the factor of the first sample (0 is taken as 1)
    double targetVolume = 500.0;  // model units cubed
    int maxLevels = 4;            // halvings of the bisection
    float eps = 0.0001f;          // accepted |V - target|
};

enum class ConstantVolumeOutcome {
    Found,                 // a bisection point met the tolerance
    LevelsExhausted,       // every halving done; the last point stands
    NoPrediction,          // both samples gave the same volume: the factor does not change the volume
    TargetOutsideBracket,  // both ends of [0, 2 x prediction] lie on one side of the target
};

struct ConstantVolumeResult {
    ConstantVolumeOutcome outcome = ConstantVolumeOutcome::NoPrediction;
    double predictedFactor = 0.0;  // 0 without a prediction
    // The factor the model was last solved at, and its volume: the state the search leaves. Without a
    // prediction the factor is the start factor again (the model keeps the second sample's shape).
    double factor = 0.0;
    double volume = 0.0;
    int solves = 0;  // equilibrium solutions run, at most 2 + 3 (2 + maxLevels)
};

// The factor at which the line through the samples (f0, V0) and (f1, V1) reaches `target`, intersected in
// the plane (100 f, V) with the target line through (0, target) in the direction (1000, 0): with t the
// parameter along the target line the factor is 1000 t x 0.01. False (and `predicted` unchanged) when the
// sample line runs parallel to the target line or the result is not finite.
bool PredictPressureFactor(double f0, double V0, double f1, double V1, double target, double& predicted);

// Runs the search with `evaluate` and reports each step on `console` as whole lines: "Factor: ",
// "Starting Pressure: ", "Sample1 Pressure: ", "Predicted factor: ", "BisectParamLow: ...BisectParamHigh: ",
// "Found factor: ", "Target Vol: ...   Vol: ". A search that cannot predict a factor, or whose bracket does
// not hold the target, reports "Model.ConstantVolumeFormfinding: Error! ..." instead of a found factor.
ConstantVolumeResult SearchConstantVolume(const ConstantVolumeSearchSettings& settings,
                                          const VolumeEvaluator& evaluate, ConsoleSink* console);

// `value` as the general number text after rounding it to the 7 significant digits single precision holds
// (so 2.2f reads "2.2", not "2.20000004768372").
std::string FormatSingleGeneral(float value);

}  // namespace orvane
