// The constant-volume search: two samples, a straight-line prediction, then bisection (geometry kit).

#include "model/constant_volume_search.h"

#include <cmath>

#include "model/geometry_kit.h"
#include "model/surface_measures.h"
#include "platform/number_text.h"

namespace orvane {

namespace {

const char* const kOperation = "Model.ConstantVolumeFormfinding";
// Equilibrium runs per bisection step (one per sample).
constexpr int kSolvesPerBisectionStep = 3;

bool SameSign(float a, float b) { return (a > 0.0f && b > 0.0f) || (a < 0.0f && b < 0.0f); }

}  // namespace

std::string FormatSingleGeneral(float value) {
    if (value == 0.0f || !std::isfinite(value)) return FormatGeneral(value);
    const double v = value;
    const double scale = std::pow(10.0, 6.0 - std::floor(std::log10(std::fabs(v))));
    return FormatGeneral(std::round(v * scale) / scale);
}

bool PredictPressureFactor(double f0, double V0, double f1, double V1, double target, double& predicted) {
    const Vector2f S0(static_cast<float>(100.0 * f0), static_cast<float>(V0));
    const Vector2f S1(static_cast<float>(100.0 * f1), static_cast<float>(V1));
    const Line2f targetLine(Vector2f(0.0f, static_cast<float>(target)), Vector2f(1000.0f, 0.0f));
    const Line2f sampleLine(S0, S1 - S0);
    float t = 0.0f, u = 0.0f;
    if (IntersectLines(targetLine, sampleLine, t, u) != 1) return false;
    const double factor = static_cast<double>(1000.0f * t) * 0.01;
    if (!std::isfinite(factor)) return false;
    predicted = factor;
    return true;
}

ConstantVolumeResult SearchConstantVolume(const ConstantVolumeSearchSettings& settings,
                                          const VolumeEvaluator& evaluate, ConsoleSink* console) {
    ConstantVolumeResult result;
    const double target = settings.targetVolume;
    auto sample = [&](double factor, int solves) {
        const VolumeSample s = evaluate(factor, solves);
        result.solves += solves;
        result.factor = factor;
        result.volume = s.volume;
        return s;
    };

    // Two samples of the volume, at f and 1.1 f.
    const double f0 = settings.startFactor == 0.0 ? 1.0 : settings.startFactor;
    Report(console, "Factor: " + FormatGeneral(f0));
    const VolumeSample s0 = sample(f0, 1);
    Report(console,
           "Starting Pressure: " + FormatDouble3(s0.normalLoad) + " Volume: " + FormatDouble3(s0.volume));
    const double f1 = f0 * 1.1;
    const VolumeSample s1 = sample(f1, 1);
    Report(console,
           "Sample1 Pressure: " + FormatDouble3(s1.normalLoad) + " Volume: " + FormatDouble3(s1.volume));

    // The straight line through them predicts the factor.
    double predicted = 0.0;
    if (!PredictPressureFactor(f0, s0.volume, f1, s1.volume, target, predicted)) {
        Report(console, std::string(kOperation) + ": Error! The volume is " + FormatDouble3(s0.volume) +
                            " at both factors " + FormatGeneral(f0) + " and " + FormatGeneral(f1) +
                            ": the pressure factor scales only the \"Normal\" load. The factor stays at " +
                            FormatGeneral(f0) + ".");
        result.outcome = ConstantVolumeOutcome::NoPrediction;
        result.factor = f0;
        return result;
    }
    result.predictedFactor = predicted;
    Report(console, "Predicted factor: " + FormatSingleGeneral(static_cast<float>(predicted)));

    // Bisection of V(f) - target on [0, 2 x prediction].
    const float low = 0.0f;
    const float high = static_cast<float>(2.0 * predicted);
    Report(console,
           "BisectParamLow: " + FormatSingleGeneral(low) + "BisectParamHigh: " + FormatSingleGeneral(high));
    int evaluations = 0;
    double volumeAtLow = 0.0, volumeAtHigh = 0.0;  // the first two evaluations are the bracket's ends
    auto mismatch = [&](float x) {
        const double volume = sample(static_cast<double>(x), kSolvesPerBisectionStep).volume;
        ++evaluations;
        if (evaluations == 1) volumeAtLow = volume;
        if (evaluations == 2) volumeAtHigh = volume;
        return static_cast<float>(volume - target);
    };
    float root = 0.0f;
    const bool found =
        Bisect(mismatch, low, high, settings.maxLevels < 0 ? 0 : settings.maxLevels, settings.eps, root);
    if (found) {
        result.outcome = ConstantVolumeOutcome::Found;
    } else if (evaluations == 2 && SameSign(static_cast<float>(volumeAtLow - target),
                                            static_cast<float>(volumeAtHigh - target))) {
        result.outcome = ConstantVolumeOutcome::TargetOutsideBracket;
    } else {
        result.outcome = ConstantVolumeOutcome::LevelsExhausted;
    }

    // The model stays in the state of the last evaluation.
    if (result.outcome == ConstantVolumeOutcome::TargetOutsideBracket) {
        Report(console, std::string(kOperation) + ": Error! The target volume " + FormatGeneral(target) +
                            " lies outside the volumes " + FormatDouble3(volumeAtLow) + " and " +
                            FormatDouble3(volumeAtHigh) + " at the factors " + FormatSingleGeneral(low) +
                            " and " + FormatSingleGeneral(high) + "; the model stays at factor " +
                            FormatSingleGeneral(high) + ".");
    } else {
        Report(console, "Found factor: " + FormatSingleGeneral(static_cast<float>(result.factor)));
    }
    Report(console, "Target Vol: " + FormatGeneral(target) + "   Vol: " + FormatGeneral(result.volume));
    return result;
}

}  // namespace orvane
