// The main window's loads and form-finding controls on a shown window drawing into an off-screen GL context:
// "Force equilibriate model" end to end on a small net with a closed-form answer, the Loading panel, the
// snow and wind buttons, the link attribute buttons, the stress-ratio slider, the selection buttons and the
// fixed corner point variation with its added bars.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "model/constant_volume_state.h"
#include "model/globals.h"
#include "model/node_key.h"
#include "platform/bmp.h"
#include "platform/egl_context.h"
#include "shell_fixture.h"

namespace orvane {
namespace {

constexpr int32_t kCentreKey = 40010001;
constexpr int32_t kCornerKey = 99000001;

// A cross of four elastic ties (EA 100, L0 9.9) from a free centre at (10, 10, 0) to four fixed ends 10 away in
// the plane z = 0, with four triangles around the centre. (With force-density links alone the problem would be
// linear and solved exactly in the first iteration.)
constexpr double kEA = 100.0, kL0 = 9.9;

void LoadCross(OrvaneDynamicModel& m) {
    m.Clear();
    const int32_t keys[] = {kCentreKey, kCornerKey, 99000002, 99000003, 99000004};
    const double xy[][2] = {{10, 10}, {0, 10}, {10, 0}, {20, 10}, {10, 20}};
    for (int i = 1; i <= 5; ++i) {
        m.NodeKey[i] = keys[i - 1];
        m.NodePositionX[i] = xy[i - 1][0];
        m.NodePositionY[i] = xy[i - 1][1];
        m.NodePositionZ[i] = 0.0;
        m.NodeFreeX[i] = m.NodeFreeY[i] = m.NodeFreeZ[i] = i == 1 ? 1 : 0;
    }
    m.NumberOfFreeOrPartiallyFixedNodes = 1;
    m.NumberOfFullyFixedNodes = 4;
    m.NumberOfAllNodes = 5;
    for (int l = 1; l <= 4; ++l) {
        m.LinkNodeA[l] = 1;
        m.LinkNodeB[l] = l + 1;
        m.LinkForceDensity[l] = 1.0;
        m.LinkStiffness[l] = kEA;
        m.LinkUnstressedLength[l] = kL0;
        m.LinkSelected[l] = 0;
    }
    m.NumberOfAllLinks = m.NumberOfElasticLinks = 4;
    const int around[] = {2, 3, 4, 5, 2};
    for (int t = 1; t <= 4; ++t) {
        m.TriangleNodeA[t] = 1;
        m.TriangleNodeB[t] = around[t - 1];
        m.TriangleNodeC[t] = around[t];
    }
    m.NumberOfTriangles = 4;
    m.EPS = 1e-6;
    m.MaxOuterIterations = 50;
}

// The centre's z under a downward load `load` on it (an upward one when negative): each tie pulls with
// EA (L - L0) / L0 along its length L = sqrt(100 + z^2), so 4 EA (L - L0) / L0 |z| / L = |load|, solved for |z|
// by bisection.
double CrossSag(double load, double EA = kEA) {
    if (load < 0) return -CrossSag(-load, EA);
    auto lift = [&](double sag) {
        const double L = std::sqrt(100.0 + sag * sag);
        return 4.0 * EA * (L - kL0) / kL0 * sag / L - load;
    };
    double lo = 0.0, hi = 10.0;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (lift(mid) < 0 ? lo : hi) = mid;
    }
    return -0.5 * (lo + hi);
}

struct FormfindingFixture : ShellFixture {
    FormfindingFixture() : ShellFixture(BuiltApplicationFolder()) {
        EXPECT_NE(surface.context, nullptr) << surface.error;
        form().OglPanel1.AttachSurface(&surface);
        form().ShowForm();
        form().Formfinding.hooks.recordUndoStep = [this](const std::string& text) { undo.push_back(text); };
        LoadCross(CurrentModel);
        ReferenceModel.Clear();
        PressureFactor = StartPressureFactor;
        form().Console.ConsolePopupClearCustomItemClick();
    }
    TForm1& w() { return form(); }
    EditModeToolbarRow& row() { return form().ModeToolbarContainerPanel.Mode_0_1_ToolbarPanel; }
    double CentreZ() const { return CurrentModel.NodePositionZ[1]; }
    int Runs() { return form().EquilibrationCounter; }
    // A constant vertical load of -1.5 a on the centre: the Cp field off, the (white) start mask on.
    void ConstantZWithoutCp() {
        form().Loading.UseCpDistributionImageCheckBox.SetChecked(false);
        form().Loading.ConstantZLoadRadioButton.SetChecked(true);
    }

    testing::EglTestSurface surface{64, 64};
    std::vector<std::string> undo;
};

TEST(Formfinding, FindsTheClosedFormShapeAndReportsTheRun) {
    FormfindingFixture f;
    TForm1& w = f.w();
    const int runs = f.Runs();
    f.ConstantZWithoutCp();  // selecting the load case re-runs form-finding
    EXPECT_NEAR(f.CentreZ(), CrossSag(1.5), 1e-5);
    EXPECT_NEAR(CurrentModel.NodePositionX[1], 10.0, 1e-9);
    EXPECT_NEAR(CurrentModel.NodalLoadZ[1], -1.5, 1e-12);
    EXPECT_EQ(f.Runs(), runs + 2);  // unticking the Cp field re-ran it too
    EXPECT_EQ(f.row().EquilibriatonsPerformedEdit.Text(), std::to_string(runs + 2));
    const int iterations = std::stoi(f.row().EquilibriumIterationsPerformedEdit.Text());
    EXPECT_GE(iterations, 3);
    EXPECT_LT(iterations, 50);
    EXPECT_TRUE(f.row().ForceEquilibriumConvergenceStateCheckBox.Checked());
    // The surface list was rebuilt from the new shape.
    ASSERT_EQ(w.Lists.SurfaceList.points.size(), 3u * (CurrentModel.NumberOfAllNodes + 1));
    EXPECT_FLOAT_EQ(w.Lists.SurfaceList.points[3 * 1 + 2], static_cast<float>(f.CentreZ()));

    // A lower load intensity, then stiffer links: each re-run changes the shape as the equilibrium says.
    w.Loading.GlobalLoadIntensityTrackBar.SetPosition(50);
    EXPECT_NEAR(f.CentreZ(), CrossSag(0.75), 1e-5);
    w.Selection.SelectAllLinksButton.Click();
    w.ModifyLinkAttributes.ScaleFactorStiffnessesEdit.SetText("2,0");
    w.ModifyLinkAttributes.ScaleStiffnessesButton.Click();
    EXPECT_NEAR(f.CentreZ(), CrossSag(0.75, 2 * kEA), 1e-5);
    EXPECT_NE(CrossSag(0.75, 2 * kEA), CrossSag(0.75));
    EXPECT_EQ(f.undo, (std::vector<std::string>{"Model.ScaleStiffnesses ( 2,0 )"}));
    EXPECT_TRUE(w.Console.Lines().empty()) << w.Console.Memo1.Lines().Text();
}

TEST(Formfinding, ASolverFailureShowsMinusOneAndClearsTheTick) {
    FormfindingFixture f;
    f.ConstantZWithoutCp();
    ASSERT_TRUE(f.row().ForceEquilibriumConvergenceStateCheckBox.Checked());
    CurrentModel.NodeFreeX[1] = CurrentModel.NodeFreeY[1] = CurrentModel.NodeFreeZ[1] = 0;  // nothing may move
    f.row().FormfindButton.Click();
    EXPECT_EQ(f.row().EquilibriumIterationsPerformedEdit.Text(), "-1");
    EXPECT_FALSE(f.row().ForceEquilibriumConvergenceStateCheckBox.Checked());
}

TEST(Formfinding, TheDefaultLoadsAreCpTimesTheStartMask) {
    FormfindingFixture f;
    TForm1& w = f.w();
    // The start mask is full intensity over the working area.
    const BmpImage& mask = w.Loading.IntensityMaskImage.Picture();
    ASSERT_EQ(mask.width, 256);
    EXPECT_EQ(mask.ColorAt(0, 0) & 0xFF, 255u);
    EXPECT_EQ(mask.ColorAt(255, 255) & 0xFF, 255u);
    // Read the Cp picture ourselves: the centre (10, 10) reads column 127, row 128.
    BmpImage cp;
    std::string error;
    ASSERT_TRUE(ReadBmpFile(w.ApplicationFolder + "Library/Images/CpDistribution.bmp", cp, error)) << error;
    const double cpAtCentre = ((cp.ColorAt(127, 128) & 0xFF) - 127.0) / 255.0;
    ASSERT_NE(cpAtCentre, 0.0);
    w.Loading.ConstantZLoadRadioButton.SetChecked(true);
    EXPECT_NEAR(CurrentModel.NodalLoadZ[1], -1.5 * cpAtCentre, 1e-12);
    EXPECT_NEAR(f.CentreZ(), CrossSag(1.5 * cpAtCentre), 1e-5);
    // "Use array for Cp" reads the array filled at start from the same picture.
    w.Loading.UseArrayForCpCheckBox.SetChecked(true);
    f.row().FormfindButton.Click();
    EXPECT_NEAR(CurrentModel.NodalLoadZ[1], -1.5 * cpAtCentre, 1e-12);
}

TEST(Formfinding, MaskPositionMovesTheMaskAndTheSurfaceTexture) {
    FormfindingFixture f;
    TForm1& w = f.w();
    f.ConstantZWithoutCp();
    w.Loading.LoadPositionTrackBar.SetPosition(-95);  // mask origin x -9.5: its right edge at 10.5
    EXPECT_EQ(w.Loading.IntensityMaskOriginXEdit.Text(), "-9.5");
    EXPECT_EQ(w.TextileSurfaces.SurfaceTextureOriginXEdit.Text(), "-9.5");
    EXPECT_NEAR(CurrentModel.NodalLoadZ[1], -1.5, 1e-12);
    w.Loading.LoadPositionTrackBar.SetPosition(-100);  // the mask's far edge (x = 10) still reads its last pixel
    EXPECT_NEAR(CurrentModel.NodalLoadZ[1], -1.5, 1e-12);
    w.Loading.IntensityMaskOriginYEdit.SetText("10.1");  // the centre now lies below the mask
    f.row().FormfindButton.Click();
    EXPECT_EQ(CurrentModel.NodalLoadZ[1], 0.0);
    EXPECT_NEAR(f.CentreZ(), 0.0, 1e-6);
    // A placement edit that is no number keeps its last value and is reported once.
    w.Loading.IntensityMaskRealWidthEdit.SetText("wide");
    f.row().FormfindButton.Click();
    f.row().FormfindButton.Click();
    EXPECT_EQ(std::count_if(w.Console.Lines().begin(), w.Console.Lines().end(),
                            [](const std::string& l) { return l.rfind("AssembleNodalLoads: Error!", 0) == 0; }),
              1);
}

TEST(Formfinding, WindAndSnowButtons) {
    FormfindingFixture f;
    TForm1& w = f.w();
    SpeedButton& wind = f.row().ShowWindTeEffectSpeedButton;
    SpeedButton& snow = f.row().ShowSnowTeEffectSpeedButton;
    int runs = f.Runs();
    wind.ClickByUser();  // down: "Normal" and a re-run
    EXPECT_TRUE(wind.Down());
    EXPECT_TRUE(w.Loading.NormalLoadRadioButton.Checked());
    EXPECT_TRUE(w.Loading.ShowWindDirectionCheckBox.Checked());
    EXPECT_EQ(w.Loading.WindDirectionPropTeComboBox.ItemIndex(), 2);
    EXPECT_EQ(f.Runs(), runs + 1);
    EXPECT_DOUBLE_EQ(NormalLoadValue, 10.0 * 1.0 * 0.1 * -1.5);
    wind.ClickByUser();  // up: "None"
    EXPECT_TRUE(w.Loading.NoneLoadRadioButton.Checked());
    EXPECT_FALSE(w.Loading.ShowWindDirectionCheckBox.Checked());
    EXPECT_EQ(w.Loading.WindDirectionPropTeComboBox.ItemIndex(), 0);
    EXPECT_EQ(f.Runs(), runs + 2);
    // With "Normal" already selected the button only switches the wind display on.
    w.Loading.NormalLoadRadioButton.SetChecked(true);
    runs = f.Runs();
    wind.ClickByUser();
    EXPECT_EQ(f.Runs(), runs);
    EXPECT_TRUE(w.Loading.ShowWindDirectionCheckBox.Checked());
    wind.ClickByUser();

    snow.ClickByUser();
    EXPECT_TRUE(w.Loading.ConstantZLoadRadioButton.Checked());
    EXPECT_EQ(w.Loading.WindDirectionPropTeComboBox.ItemIndex(), 3);
    EXPECT_EQ(snow.Hint(), "Hide snow");
    snow.ClickByUser();
    EXPECT_TRUE(w.Loading.NoneLoadRadioButton.Checked());
    EXPECT_EQ(snow.Hint(), "Show snow");
}

TEST(Formfinding, PicturesComeFromTheDialog) {
    FormfindingFixture f;
    TForm1& w = f.w();
    const std::string folder = (std::filesystem::current_path() / "formfinding_pictures").string();
    std::filesystem::create_directories(folder);
    BmpImage cp = BmpImage::Filled(256, 256, 255, 0, 0);  // Cp 128/255 everywhere
    std::string error;
    ASSERT_TRUE(WriteBmpFile(folder + "/cp.bmp", cp, error)) << error;
    f.services.file_replies.push_back(folder + "/cp.bmp");
    w.Loading.CpDistributionImage.Click();
    EXPECT_EQ(f.services.calls.back(), "BusyCursor off");
    EXPECT_EQ(f.services.busy_depth, 0);
    w.Loading.UseArrayForCpCheckBox.SetChecked(true);
    w.Loading.ConstantZLoadRadioButton.SetChecked(true);
    EXPECT_NEAR(CurrentModel.NodalLoadZ[1], -1.5 * 128.0 / 255.0, 1e-12);

    // A file that is no picture is reported and changes nothing; cancelling changes nothing either.
    std::ofstream(folder + "/not.bmp") << "not a picture";
    f.services.file_replies.push_back(folder + "/not.bmp");
    w.Loading.IntensityMaskImage.Click();
    ASSERT_EQ(w.Console.Lines().size(), 1u);
    EXPECT_EQ(w.Console.Lines()[0].rfind("IntensityMaskImageClick: Error! Could not load", 0), 0u);
    EXPECT_EQ(w.Loading.IntensityMaskImage.Picture().width, 256);
    w.Loading.IntensityMaskImage.Click();
    EXPECT_EQ(w.Console.Lines().size(), 1u);
}

TEST(LinkAttributeButtons, ElastifyMateriAndBadFactors) {
    FormfindingFixture f;
    TForm1& w = f.w();
    f.ConstantZWithoutCp();
    w.ModifyLinkAttributes.ElastifyModelButton.Click();
    EXPECT_EQ(CurrentModel.NumberOfElasticLinks, 4);
    EXPECT_FALSE(w.CablesAndTies.ShowStaysCheckBox.Checked());

    // "Materi" converts every link it can and reports the one it skips. A converged tie keeps its L0 (its q
    // already matches the elastic law); one given another q gets the L0 that matches it.
    CurrentModel.LinkStiffness[2] = 0.0;
    CurrentModel.LinkForceDensity[3] = 2.0;
    const double L3 = LinkCurrentLength(CurrentModel, 3);
    const int runs = f.Runs();
    w.ModifyLinkAttributes.MateriButton.Click();
    EXPECT_EQ(w.Console.Lines(),
              (std::vector<std::string>{"Model.Materi: Skipped 1 link whose stiffness EA is below 0.00001."}));
    EXPECT_DOUBLE_EQ(CurrentModel.LinkUnstressedLength[3], kEA * L3 / (kEA + 2.0 * L3));
    EXPECT_NEAR(CurrentModel.LinkUnstressedLength[1], kL0, 1e-6);
    EXPECT_EQ(CurrentModel.LinkUnstressedLength[2], kL0);
    EXPECT_EQ(f.Runs(), runs + 1);

    // A factor that is no number is refused before anything changes.
    w.Console.ConsolePopupClearCustomItemClick();
    w.Selection.SelectAllLinksButton.Click();
    w.ModifyLinkAttributes.ScaleFactorStiffnessesEdit.SetText("x2");
    w.ModifyLinkAttributes.ScaleStiffnessesButton.Click();
    w.ModifyLinkAttributes.TeButton12.Click();
    EXPECT_EQ(CurrentModel.LinkStiffness[1], 100.0);
    EXPECT_EQ(f.Runs(), runs + 1);
    EXPECT_EQ(w.Console.Lines().size(), 2u);
    EXPECT_EQ(f.undo, (std::vector<std::string>{"Model.Elastify ()", "Model.Materi ()"}));
}

TEST(LinkAttributeButtons, StressRatioSliderScalesFromOneToOneAndBack) {
    FormfindingFixture f;
    TForm1& w = f.w();
    TrackBar& slider = w.ModifyLinkAttributes.DemoScaleForceDensitiesTrackBar;
    // Force-density links keep the q the slider gives them through the solve that follows each move
    // (elastic links would take theirs from the elastic law).
    CurrentModel.NumberOfElasticLinks = 0;
    w.Selection.SelectAllLinksButton.Click();
    slider.SetPosition(100);  // the first move already scales: 1:1 to 1:2
    EXPECT_EQ(CurrentModel.LinkForceDensity[1], 2.0);
    EXPECT_EQ(w.Annotations.AnnotationTextEdit.Text(), "Stress Ratio: 1:2");
    slider.SetPosition(-100);
    EXPECT_EQ(CurrentModel.LinkForceDensity[1], 0.5);
    slider.SetPosition(0);  // back at 1:1 the force densities are as loaded
    EXPECT_EQ(CurrentModel.LinkForceDensity[1], 1.0);
    EXPECT_EQ(w.Annotations.AnnotationTextEdit.Text(), "Stress Ratio: 1:1");

    // A newly loaded model starts at 1:1 whatever the slider showed.
    slider.SetPosition(100);
    LoadCross(CurrentModel);
    CurrentModel.NumberOfElasticLinks = 0;
    const int runs = f.Runs();
    w.ResetStressRatioSlider();
    EXPECT_EQ(slider.Position(), 0);
    EXPECT_EQ(f.Runs(), runs);
    EXPECT_EQ(CurrentModel.LinkForceDensity[1], 1.0);
    w.Selection.SelectAllLinksButton.Click();
    slider.SetPosition(50);
    EXPECT_EQ(CurrentModel.LinkForceDensity[1], 1.5);
}

TEST(LinkAttributeButtons, MakeAllNodesFreeKeepsFixedNodesInPlace) {
    FormfindingFixture f;
    TForm1& w = f.w();
    w.ModifyLinkAttributes.TeButton1.Click();
    EXPECT_EQ(CurrentModel.NumberOfFreeOrPartiallyFixedNodes, 5);
    f.ConstantZWithoutCp();
    EXPECT_NEAR(f.CentreZ(), CrossSag(1.5), 1e-5);
    for (int i = 2; i <= 5; ++i) EXPECT_EQ(CurrentModel.NodePositionZ[i], 0.0);
}

TEST(SelectionButtons, SelectAndInvert) {
    FormfindingFixture f;
    TForm1& w = f.w();
    w.Selection.SelectFixedNodesButton.Click();
    EXPECT_EQ(CurrentModel.NodeSelected[1], 0);
    EXPECT_EQ(CurrentModel.NodeSelected[5], 1);
    w.Selection.InvertNodalSelectionButton.Click();
    EXPECT_EQ(CurrentModel.NodeSelected[1], 1);
    EXPECT_EQ(CurrentModel.NodeSelected[5], 0);
    // Centre 40010001 to corner 99000001: digits 5-8 "0001" twice, a weft link; the others are warp links.
    w.Selection.SelectWeftLinksButton.Click();
    EXPECT_EQ(CurrentModel.LinkSelected[1], 1);
    EXPECT_EQ(CurrentModel.LinkSelected[2], 0);
    w.Selection.InvertlLinksSelectionButton.Click();
    EXPECT_EQ(CurrentModel.LinkSelected[1], 0);
    EXPECT_EQ(CurrentModel.LinkSelected[2], 1);
    w.Selection.DeselectAllLinksButton.Click();
    w.Selection.SelectWarpLinksButton.Click();
    EXPECT_EQ(CurrentModel.LinkSelected[1] + CurrentModel.LinkSelected[2] + CurrentModel.LinkSelected[3] +
                  CurrentModel.LinkSelected[4],
              3);
}

TEST(CornerVariation, ShowingANodeMovesOnlyTheBars) {
    FormfindingFixture f;
    TForm1& w = f.w();
    FixedCornerPointVariationSection& v = w.FixedCornerPointVariation;
    CurrentModel.NodePositionX[2] = 25.0;  // beyond the X bar's range
    CurrentModel.NodePositionY[2] = 3.456;
    const int runs = f.Runs();
    v.VaryNodeKeyTeLabeledEdit.SetText("");
    v.VaryNodeKeyTeLabeledEdit.SetText("-");
    v.VaryNodeKeyTeLabeledEdit.SetText("9900");  // typed on the way to 99000001: no such node
    v.VaryNodeKeyTeLabeledEdit.SetText(std::to_string(kCornerKey));
    EXPECT_EQ(v.VaryNodeX_TeTrackBar.Position(), 2000);
    EXPECT_EQ(v.VaryNodeY_TeTrackBar.Position(), 345);
    EXPECT_EQ(CurrentModel.NodePositionX[2], 25.0);  // shown, not moved
    EXPECT_EQ(CurrentModel.NodePositionY[2], 3.456);
    EXPECT_EQ(f.Runs(), runs);
    EXPECT_TRUE(w.Console.Lines().empty()) << w.Console.Memo1.Lines().Text();
    EXPECT_TRUE(f.services.message_boxes.empty());

    // Moving a bar moves that coordinate only, and re-runs once.
    v.VaryNodeY_TeTrackBar.SetPosition(1200);
    EXPECT_DOUBLE_EQ(CurrentModel.NodePositionY[2], 12.0);
    EXPECT_EQ(CurrentModel.NodePositionX[2], 25.0);
    EXPECT_EQ(f.Runs(), runs + 1);

    // The spin button steps the key and shows the next corner.
    v.TeSpinButton1Up.Click();
    EXPECT_EQ(v.VaryNodeKeyTeLabeledEdit.Text(), "99000002");
    EXPECT_EQ(v.VaryNodeY_TeTrackBar.Position(), 0);
    EXPECT_EQ(v.VaryNodeX_TeTrackBar.Position(), 1000);
}

TEST(CornerVariation, AddedBarsMoveTheirNodeOrAreRefused) {
    FormfindingFixture f;
    TForm1& w = f.w();
    FixedCornerPointVariationSection& v = w.FixedCornerPointVariation;
    v.VaryNodeKeyTeLabeledEdit.SetText("12345");
    v.AdTrackBarTeButton.Click();
    EXPECT_TRUE(w.Formfinding.UserTrackBars.empty());
    EXPECT_EQ(w.Console.Lines(),
              (std::vector<std::string>{"AdTrackBarTeButtonClick: Error! No node has the key 12345."}));

    CurrentModel.NodePositionZ[3] = 1.5;
    v.VaryNodeKeyTeLabeledEdit.SetText("99000002");
    v.AdTrackBarTeButton.Click();
    ASSERT_EQ(w.Formfinding.UserTrackBars.size(), 1u);
    const UserTrackBar& added = w.Formfinding.UserTrackBars[0];
    EXPECT_EQ(added.nodeKey, 99000002);
    EXPECT_EQ(added.bar->Min(), 150 - 1000);
    EXPECT_EQ(added.bar->Max(), 150 + 1000);
    EXPECT_EQ(added.bar->Position(), 150);
    EXPECT_EQ(added.top, 30);
    const int runs = f.Runs();
    added.bar->SetPosition(-250);
    EXPECT_DOUBLE_EQ(CurrentModel.NodePositionZ[3], -2.5);
    EXPECT_EQ(f.Runs(), runs + 1);

    // The key's node is gone (another model): the bar is refused instead of writing node 0.
    CurrentModel.NodeKey[3] = 77;
    w.Console.ConsolePopupClearCustomItemClick();
    added.bar->SetPosition(0);
    EXPECT_EQ(w.Console.Lines(),
              (std::vector<std::string>{"UserTrackbarChange: Error! No node has the key 99000002."}));
    EXPECT_EQ(f.Runs(), runs + 1);

    // At most 20 bars.
    v.VaryNodeKeyTeLabeledEdit.SetText(std::to_string(kCentreKey));
    for (int i = 0; i < 25; ++i) v.AdTrackBarTeButton.Click();
    EXPECT_EQ(w.Formfinding.UserTrackBars.size(), 20u);
    EXPECT_EQ(w.Formfinding.UserTrackBars[19].top, 19 * 21 + 30);
}

TEST(FormfindingMenu, VariantsRunTheirHooksInOrder) {
    FormfindingFixture f;
    TForm1& w = f.w();
    std::string order;
    FormfindingHooks& h = w.Formfinding.hooks;
    h.removeRestraints = [&] { order += "remove "; };
    h.loadContactSphere = [&] { order += "sphere "; };
    h.resetOntoSphere = [&] { order += "reset "; };
    h.constantVolumeFormfinding = [&] { order += "volume "; };
    f.row().Conformingsurfaceequilibriumformfinding1.Click();
    f.row().Constantvolumeequilibriumformfinding1.Click();
    EXPECT_EQ(order, "remove sphere reset volume ");
    const int runs = f.Runs();
    f.row().Basicequilibriumformfinding1.Click();
    f.row().TeEffectSpeedButton15.ClickByUser();
    EXPECT_EQ(f.Runs(), runs + 2);
    // The ponding contour follows every run while it is shown.
    int contours = 0;
    h.createContours = [&] { ++contours; };
    w.PneumaticFormFinding.ShowPondingContourCheckBox.SetChecked(true);
    f.row().FormfindButton.Click();
    EXPECT_EQ(contours, 1);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// The start model (the generated saddle) as the program shows it: "Find force equilibrium" finds a shape, and a
// changed load gives another one.
TEST(Formfinding, TheStartSaddleFindsItsShapeAndFollowsTheLoad) {
    ShellFixture f(BuiltApplicationFolder());
    testing::EglTestSurface surface(64, 64);
    EXPECT_NE(surface.context, nullptr) << surface.error;
    f.form().OglPanel1.AttachSurface(&surface);
    f.form().ShowForm();
    ASSERT_GT(CurrentModel.NumberOfFreeOrPartiallyFixedNodes, 0);
    EditModeToolbarRow& row = f.form().ModeToolbarContainerPanel.Mode_0_1_ToolbarPanel;
    row.TeEffectSpeedButton15.ClickByUser();
    const int r = std::stoi(row.EquilibriumIterationsPerformedEdit.Text());
    EXPECT_GE(r, 3);
    EXPECT_LT(r, CurrentModel.MaxOuterIterations);
    EXPECT_TRUE(row.ForceEquilibriumConvergenceStateCheckBox.Checked());
    const OrvaneDynamicModel unloaded = CurrentModel;
    f.form().Loading.UseCpDistributionImageCheckBox.SetChecked(false);
    f.form().Loading.ConstantZLoadRadioButton.SetChecked(true);
    EXPECT_TRUE(row.ForceEquilibriumConvergenceStateCheckBox.Checked());
    double moved = 0.0;
    for (int i = 1; i <= CurrentModel.NumberOfFreeOrPartiallyFixedNodes; ++i)
        moved = std::max(moved, std::fabs(CurrentModel.NodePositionZ[i] - unloaded.NodePositionZ[i]));
    EXPECT_GT(moved, 1e-3);
}

}  // namespace
}  // namespace orvane
