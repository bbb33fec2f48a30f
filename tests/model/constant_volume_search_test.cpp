// The constant-volume search over volume functions with known answers: the straight-line prediction against
// its closed form, the bisection's bracket and console lines, and the searches that cannot succeed.
#include "model/constant_volume_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace orvane {
namespace {

TEST(PredictPressureFactor, MatchesTheSecantThroughTheTwoSamples) {
    struct Row {
        double f, V0, V1, target;
    };
    // Through (f, V0) and (1.1 f, V1) the secant reaches the target at f + (target - V0) 0.1 f / (V1 - V0).
    const Row rows[] = {
        {10.0, 400.0, 420.0, 500.0},  // beyond the second sample
        {10.0, 400.0, 420.0, 410.0},  // between the samples
        {2.0, 600.0, 580.0, 500.0},   // volume falling with the factor
        {1.0, 100.0, 101.0, 50.0},    // below the first sample: a negative factor
        {0.5, 250.0, 300.0, 250.0},   // the first sample already meets the target
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.f);
        double predicted = -99.0;
        ASSERT_TRUE(PredictPressureFactor(r.f, r.V0, 1.1 * r.f, r.V1, r.target, predicted));
        const double expected = r.f + (r.target - r.V0) * (0.1 * r.f) / (r.V1 - r.V0);
        EXPECT_NEAR(predicted, expected, 1e-5 * std::max(1.0, std::fabs(expected)));
    }
    // Equal volumes: the sample line runs parallel to the target line and predicts nothing.
    double predicted = -99.0;
    EXPECT_FALSE(PredictPressureFactor(10.0, 400.0, 11.0, 400.0, 500.0, predicted));
    EXPECT_EQ(predicted, -99.0);
}

// A cushion whose volume grows with the factor as V(f) = V0 + k f^p, counting the solves the search asks for.
struct Cushion {
    Cushion(double V0_, double k_, double p_) : V0(V0_), k(k_), p(p_) {}
    double V0, k, p;
    int solves = 0;
    std::vector<double> factors;
    VolumeEvaluator evaluator() {
        return [this](double f, int n) {
            solves += n;
            factors.push_back(f);
            return VolumeSample{V0 + k * std::pow(std::fabs(f), p), 0.1 * f};
        };
    }
};

TEST(SearchConstantVolume, ALinearVolumeIsPredictedExactlyAndFoundAtTheFirstMidpoint) {
    Cushion cushion{200.0, 30.0, 1.0};  // V = 200 + 30 f: the target 500 lies at f = 10
    ConstantVolumeSearchSettings s;
    s.startFactor = 4.0;
    s.targetVolume = 500.0;
    s.maxLevels = 4;
    StringListConsole console;
    const ConstantVolumeResult r = SearchConstantVolume(s, cushion.evaluator(), &console);
    EXPECT_EQ(r.outcome, ConstantVolumeOutcome::Found);
    EXPECT_NEAR(r.predictedFactor, 10.0, 1e-4);
    EXPECT_NEAR(r.factor, 10.0, 1e-4);
    EXPECT_NEAR(r.volume, 500.0, 1e-4);
    // Samples at 4 and 4.4, then the bracket's ends 0 and 20 and its midpoint: 1 + 1 + 3 x 3 solves.
    EXPECT_EQ(r.solves, 11);
    EXPECT_EQ(cushion.solves, 11);
    EXPECT_EQ(console.lines, (std::vector<std::string>{
                                 "Factor: 4",
                                 "Starting Pressure: 0.400 Volume: 320.000",
                                 "Sample1 Pressure: 0.440 Volume: 332.000",
                                 "Predicted factor: 10",
                                 "BisectParamLow: 0BisectParamHigh: 20",
                                 "Found factor: 10",
                                 "Target Vol: 500   Vol: 500",
                             }));
}

TEST(SearchConstantVolume, ACurvedVolumeIsBisectedToTheLevelLimit) {
    // V = 100 + 50 sqrt(f): the target 400 lies at f = 36; the secant through f = 10, 11 overshoots.
    for (const int levels : {1, 4, 16}) {
        SCOPED_TRACE(levels);
        Cushion cushion{100.0, 50.0, 0.5};
        ConstantVolumeSearchSettings s;
        s.startFactor = 10.0;
        s.targetVolume = 400.0;
        s.maxLevels = levels;
        StringListConsole console;
        const ConstantVolumeResult r = SearchConstantVolume(s, cushion.evaluator(), &console);
        EXPECT_EQ(r.outcome, ConstantVolumeOutcome::LevelsExhausted);
        EXPECT_EQ(r.solves, 2 + 3 * (2 + levels));
        // The state left is the last point evaluated, within one final half-interval of the root.
        EXPECT_EQ(r.factor, cushion.factors.back());
        EXPECT_DOUBLE_EQ(r.volume, 100.0 + 50.0 * std::sqrt(r.factor));
        EXPECT_LE(std::fabs(r.factor - 36.0), 2.0 * r.predictedFactor / std::pow(2.0, levels));
        EXPECT_EQ(console.lines.back().rfind("Target Vol: 400   Vol: ", 0), 0u);
        EXPECT_EQ(console.lines[console.lines.size() - 2].rfind("Found factor: ", 0), 0u);
    }
}

TEST(SearchConstantVolume, AFactorThatChangesNothingIsReportedAndKept) {
    Cushion cushion{300.0, 0.0, 1.0};  // the load case ignores the factor
    ConstantVolumeSearchSettings s;
    s.startFactor = 0.0;  // taken as 1
    StringListConsole console;
    const ConstantVolumeResult r = SearchConstantVolume(s, cushion.evaluator(), &console);
    EXPECT_EQ(r.outcome, ConstantVolumeOutcome::NoPrediction);
    EXPECT_EQ(r.factor, 1.0);
    EXPECT_EQ(r.solves, 2);
    EXPECT_EQ(cushion.factors, (std::vector<double>{1.0, 1.1}));
    ASSERT_EQ(console.lines.size(), 4u);
    EXPECT_EQ(console.lines[0], "Factor: 1");
    EXPECT_EQ(console.lines[3].rfind("Model.ConstantVolumeFormfinding: Error! The volume is 300.000 at both "
                                     "factors 1 and 1.1",
                                     0),
              0u)
        << console.lines[3];
}

TEST(SearchConstantVolume, ATargetOutsideTheBracketIsAnErrorNotAFoundFactor) {
    // V = 600 - 400 / (1 + f): the volume never reaches 650, and the secant predicts a factor whose
    // bracket [0, 2 x prediction] stays below the target.
    int solves = 0;
    VolumeEvaluator evaluate = [&](double f, int n) {
        solves += n;
        return VolumeSample{600.0 - 400.0 / (1.0 + std::fabs(f)), 0.0};
    };
    ConstantVolumeSearchSettings s;
    s.startFactor = 1.0;
    s.targetVolume = 650.0;
    StringListConsole console;
    const ConstantVolumeResult r = SearchConstantVolume(s, evaluate, &console);
    EXPECT_EQ(r.outcome, ConstantVolumeOutcome::TargetOutsideBracket);
    EXPECT_EQ(solves, 2 + 3 * 2);  // the two ends only
    EXPECT_FLOAT_EQ(static_cast<float>(r.factor), static_cast<float>(2.0 * r.predictedFactor));
    ASSERT_GE(console.lines.size(), 2u);
    EXPECT_EQ(
        console.lines[console.lines.size() - 2].rfind("Model.ConstantVolumeFormfinding: Error! The target "
                                                      "volume 650 lies outside the volumes ",
                                                      0),
        0u)
        << console.lines[console.lines.size() - 2];
    for (const std::string& line : console.lines) EXPECT_NE(line.rfind("Found factor", 0), 0u) << line;
}

TEST(FormatSingleGeneral, ShowsTheDigitsSinglePrecisionHolds) {
    EXPECT_EQ(FormatSingleGeneral(2.2f), "2.2");
    EXPECT_EQ(FormatSingleGeneral(0.0f), "0");
    EXPECT_EQ(FormatSingleGeneral(-1234.5678f), "-1234.568");
    EXPECT_EQ(FormatSingleGeneral(1.0e-5f), "1E-5");
}

}  // namespace
}  // namespace orvane
