// The "Pneumatic Form-finding" panel on a shown window drawing into an off-screen GL context: the
// constant-volume search on a one-node cushion whose volume and pressure are known in closed form, the
// search's failures, the area and volume report, and the ponding contour with its file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "model/constant_volume_state.h"
#include "model/globals.h"
#include "model/surface_measures.h"
#include "shell_fixture.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// A cushion of one free node: four elastic ties (EA 100, L0 9.9) from the centre (10, 10, 0) to fixed
// corners 10 away, under four triangles facing up. Pressure along the centre's normal lifts it to a height
// z where the ties carry it; the surface then encloses the pyramid of height z over the square of area 200.
constexpr double kEA = 100.0, kL0 = 9.9;

void LoadCushion(OrvaneDynamicModel& m) {
    m.Clear();
    m.AddOrMoveNode(40010001, GeomLibPoint(10, 10, 0), 0, 0, 0, false);
    const double xy[][2] = {{0, 10}, {10, 0}, {20, 10}, {10, 20}};
    for (int c = 0; c < 4; ++c) {
        m.AddOrMoveNode(99000001 + c, GeomLibPoint(xy[c][0], xy[c][1], 0), 0, 0, 0, false);
        m.InsertElasticLink(40010001, 99000001 + c, 1.0, kEA, kL0);
        // Counter-clockwise seen from above: the normals face up.
        m.TriangleNodeA[c + 1] = 1;
        m.TriangleNodeB[c + 1] = c + 2;
        m.TriangleNodeC[c + 1] = (c + 1) % 4 + 2;
    }
    m.NumberOfTriangles = 4;
    m.NumberOfFreeOrPartiallyFixedNodes = 1;
    m.NumberOfFullyFixedNodes = 4;
    m.NodeFreeX[1] = m.NodeFreeY[1] = m.NodeFreeZ[1] = 1;
    m.EPS = 1e-9;
    m.MaxOuterIterations = 100;
}

// The upward load that holds the centre at height z: 4 EA (L - L0) / L0 z / L with L = sqrt(100 + z^2).
double LiftAtHeight(double z) {
    const double L = std::sqrt(100.0 + z * z);
    return 4.0 * kEA * (L - kL0) / kL0 * z / L;
}

struct PneumaticFixture : ShellFixture {
    PneumaticFixture() : ShellFixture(BuiltApplicationFolder()) {
        EXPECT_NE(surface.context, nullptr) << surface.error;
        form().OglPanel1.AttachSurface(&surface);
        form().ShowForm();
        form().Formfinding.hooks.recordUndoStep = [this](const std::string& text) { undo.push_back(text); };
        LoadCushion(CurrentModel);
        PressureFactor = StartPressureFactor;
        // Pressure alone: along the normals, outwards, neither Cp nor mask.
        LoadingSection& l = form().Loading;
        l.UseCpDistributionImageCheckBox.SetChecked(false);
        l.ApplyLoadingMaskCheckBox.SetChecked(false);
        l.InvertLoadsCheckBox.SetChecked(false);
        l.NormalLoadRadioButton.SetChecked(true);
        form().Console.ConsolePopupClearCustomItemClick();
    }
    PneumaticFormFindingSection& panel() { return form().PneumaticFormFinding; }
    const std::vector<std::string>& console() { return form().Console.Lines(); }
    bool ConsoleHas(const std::string& prefix) {
        return std::any_of(console().begin(), console().end(),
                           [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }

    testing::EglTestSurface surface{64, 64};
    std::vector<std::string> undo;
};

TEST(ConstantVolume, FindsThePressureThatHoldsTheTargetVolume) {
    PneumaticFixture f;
    TForm1& w = f.form();
    f.panel().ConstantVolumeMaxLevelsTrackBar.SetPosition(16);
    f.panel().TargetVolumeTrackBar.SetPosition(100);  // "Update" is off: nothing runs yet
    EXPECT_TRUE(f.console().empty());
    const int runs = w.EquilibrationCounter;
    f.panel().ConstantVolumeFormfindingButton.Click();

    // Volume 100 = 200 z / 3 at z = 1.5; the normal load there is PressureFactor x 0.1 x 1.5.
    const double z = 1.5, factor = LiftAtHeight(z) / 0.15;
    EXPECT_EQ(TargetVolume, 100.0);
    EXPECT_NEAR(CurrentModel.NodePositionZ[1], z, 1e-3);
    EXPECT_NEAR(CurrentVolume, 100.0, 0.05);
    EXPECT_DOUBLE_EQ(CurrentVolume, EnclosedVolume(CurrentModel));
    EXPECT_NEAR(PressureFactor, factor, 1e-3 * factor);
    EXPECT_LE(w.EquilibrationCounter - runs, 2 + 3 * (2 + 16));
    EXPECT_GE(w.EquilibrationCounter - runs, 2 + 3 * 3);
    ASSERT_GE(f.console().size(), 9u);
    EXPECT_EQ(f.console()[0], "bisectionConvergenceEps: 0.0001");
    EXPECT_EQ(f.console()[1], "maxLevels: 16");
    EXPECT_EQ(f.console()[2], "Factor: 10");
    EXPECT_EQ(f.console()[3].rfind("Starting Pressure: 1.500 Volume: ", 0), 0u) << f.console()[3];
    EXPECT_EQ(f.console()[4].rfind("Sample1 Pressure: 1.650 Volume: ", 0), 0u) << f.console()[4];
    EXPECT_TRUE(f.ConsoleHas("Found factor: "));
    EXPECT_EQ(f.console().back().rfind("Target Vol: 100   Vol: ", 0), 0u);
    EXPECT_EQ(f.undo, (std::vector<std::string>{"Model.ConstantVolumeFormfinding ( 100.000 )"}));
    EXPECT_EQ(f.services.busy_depth, 0);
    EXPECT_EQ(std::count(f.services.calls.begin(), f.services.calls.end(), "BusyCursor on"), 1);

    // The next search starts from the factor found; the menu item runs the same search.
    w.Console.ConsolePopupClearCustomItemClick();
    w.ModeToolbarContainerPanel.Mode_0_1_ToolbarPanel.Constantvolumeequilibriumformfinding1.Click();
    EXPECT_EQ(f.console()[2].rfind("Factor: ", 0), 0u);
    EXPECT_NE(f.console()[2], "Factor: 10");
    EXPECT_NEAR(CurrentVolume, 100.0, 0.05);
}

TEST(ConstantVolume, SlidersSearchOnlyWithUpdateAndFailuresAreReported) {
    PneumaticFixture f;
    TForm1& w = f.form();
    f.panel().ConstantVolumeUpdateCheckBox.SetChecked(true);
    f.panel().ConstantVolumeMaxLevelsTrackBar.SetPosition(2);  // with "Update", each slider starts a search
    EXPECT_TRUE(f.ConsoleHas("maxLevels: 2"));

    // Without the "Normal" load the factor changes nothing: reported, and the factor is kept.
    w.Loading.NoneLoadRadioButton.SetChecked(true);
    PressureFactor = 0.0;  // taken as 1
    w.Console.ConsolePopupClearCustomItemClick();
    f.panel().ConstantVolumePrecisionTrackBar.SetPosition(2);
    EXPECT_EQ(f.console()[2], "Factor: 1");
    EXPECT_TRUE(f.ConsoleHas(
        "Model.ConstantVolumeFormfinding: Error! The volume is 0.000 at both factors 1 and 1.1"));
    EXPECT_FALSE(f.ConsoleHas("Found factor"));
    EXPECT_EQ(PressureFactor, 1.0);

    // "Reset pressure factor" sets 1; "Update" off: the sliders only move.
    PressureFactor = 7.0;
    f.panel().ResetPRessureFactorButton.Click();
    EXPECT_EQ(PressureFactor, 1.0);
    f.panel().ConstantVolumeUpdateCheckBox.SetChecked(false);
    w.Console.ConsolePopupClearCustomItemClick();
    f.panel().TargetVolumeTrackBar.SetPosition(300);
    EXPECT_TRUE(f.console().empty());
}

TEST(ConstantVolume, AreaAndVolumeOfTheCurrentShape) {
    PneumaticFixture f;
    f.form().Loading.NoneLoadRadioButton.SetChecked(true);
    // Hold the centre at z = 2 and redraw: four triangles of area sqrt(200 z^2 + 10000) / 2 each.
    CurrentModel.NodeFreeZ[1] = 0;
    CurrentModel.NodePositionZ[1] = 2.0;
    CurrentModel.NodeFreeX[1] = CurrentModel.NodeFreeY[1] = 0;
    CurrentModel.NumberOfFreeOrPartiallyFixedNodes = 0;
    CurrentModel.NumberOfFullyFixedNodes = 5;
    ASSERT_TRUE(f.form().MakeViewCurrent());
    RebuildModelDisplayLists(f.form());
    f.form().Console.ConsolePopupClearCustomItemClick();
    f.panel().CalculateAreaButton.Click();
    ASSERT_EQ(f.console().size(), 2u);
    double area = 0, volume = 0;
    ASSERT_EQ(f.console()[0].rfind("Surface area: ", 0), 0u);
    ASSERT_EQ(f.console()[0].back(), '.');
    area = std::stod(f.console()[0].substr(14));
    ASSERT_EQ(f.console()[1].rfind("Volume: ", 0), 0u);
    volume = std::stod(f.console()[1].substr(8));
    EXPECT_NEAR(area, 2.0 * std::sqrt(200.0 * 4.0 + 10000.0), 1e-3);
    EXPECT_NEAR(volume, 200.0 * 2.0 / 3.0, 1e-4);
}

// A pit z = max(|x - 10|, |y - 10|) on a 4 x 4 grid (cells of 5, split towards the centre) with its rim keyed
// as boundary nodes; the rim's node (20, 10) lowered to 4.5, so water stands at 4.5.
void LoadPit(OrvaneDynamicModel& m) {
    m.Clear();
    const int n = 4;
    auto index = [](int i, int j) { return j * 5 + i + 1; };
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const int k = index(i, j);
            const double x = 5.0 * i, y = 5.0 * j;
            const bool rim = i == 0 || j == 0 || i == n || j == n;
            m.NodeKey[k] = (rim ? 90000000 : 40000000) + j * 100 + i;
            m.NodePositionX[k] = x;
            m.NodePositionY[k] = y;
            m.NodePositionZ[k] = (i == 4 && j == 2) ? 4.5 : std::max(std::fabs(x - 10), std::fabs(y - 10));
        }
    m.NumberOfAllNodes = m.NumberOfFullyFixedNodes = 25;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int a = index(i, j), b = index(i + 1, j), c = index(i + 1, j + 1), d = index(i, j + 1);
            const int corners[2][3] = {{a, b, c}, {a, c, d}};
            const int other[2][3] = {{a, b, d}, {b, c, d}};
            const bool main = (2 * i < n) == (2 * j < n);
            for (int t = 0; t < 2; ++t) {
                const int k = ++m.NumberOfTriangles;
                m.TriangleNodeA[k] = main ? corners[t][0] : other[t][0];
                m.TriangleNodeB[k] = main ? corners[t][1] : other[t][1];
                m.TriangleNodeC[k] = main ? corners[t][2] : other[t][2];
            }
        }
    m.EPS = 1e-6;
    m.MaxOuterIterations = 10;
}

TEST(Ponding, TheContourGoesToTheWindowsAuxiliaryModelAndToItsFile) {
    PneumaticFixture f;
    const fs::path start = fs::current_path(), scratch = start / "ponding_contour";
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    fs::current_path(scratch);
    LoadPit(CurrentModel);
    f.panel().CreateContoursButton.Click();
    EXPECT_TRUE(f.console().empty()) << f.form().Console.Memo1.Lines().Text();
    ASSERT_GT(AuxiliaryModel.NumberOfAllLinks, 0);
    for (int i = 1; i <= AuxiliaryModel.NumberOfAllNodes; ++i)
        EXPECT_NEAR(AuxiliaryModel.NodePositionZ[i], 4.5, 1e-6);
    auto read = std::make_unique<OrvaneDynamicModel>();
    ASSERT_TRUE(read->LoadFromEinFile("Contours3.ein", nullptr));
    EXPECT_EQ(read->NumberOfAllNodes, AuxiliaryModel.NumberOfAllNodes);
    EXPECT_EQ(read->NumberOfAllLinks, AuxiliaryModel.NumberOfAllLinks);
    EXPECT_EQ(read->NodeKey[1], 77000001);

    // Shown, the contour follows every form-finding run; a model without rim nodes gets none, and says so.
    f.panel().ShowPondingContourCheckBox.SetChecked(true);
    CurrentModel.NodePositionZ[15] = 4.0;  // the low rim node sinks: water stands lower
    f.form().ModeToolbarContainerPanel.Mode_0_1_ToolbarPanel.FormfindButton.Click();
    EXPECT_NEAR(AuxiliaryModel.NodePositionZ[1], 4.0, 1e-6);
    for (int i = 1; i <= CurrentModel.NumberOfAllNodes; ++i) CurrentModel.NodeKey[i] = 40000000 + i;
    f.form().ModeToolbarContainerPanel.Mode_0_1_ToolbarPanel.FormfindButton.Click();
    EXPECT_EQ(AuxiliaryModel.NumberOfAllNodes, 0);
    EXPECT_TRUE(f.ConsoleHas("Model.CreatePondingContour: Error! No node is keyed above 90000000"));
    ASSERT_TRUE(read->LoadFromEinFile("Contours3.ein", nullptr));
    EXPECT_EQ(read->NumberOfAllNodes, 0);
    fs::current_path(start);
}

}  // namespace
}  // namespace orvane
