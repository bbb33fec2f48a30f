// The guided demo: the order of the tour, its end and restart, the busy state while view animations run,
// autorun, the demo bar bound to a main-window slider, the demo model names and files, and the controls the
// steps set by name.
#include "app/demo_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "app/demo_steps.h"
#include "app/form1.h"
#include "app/gui_state_commands.h"
#include "model/globals.h"
#include "shell_fixture.h"

namespace orvane {
namespace {

// The tour writes into the application folder (the support snapshot of step 131): it runs on a copy.
struct DemoFixture : ScratchApplicationFolder, ShellFixture {
    DemoFixture() : ShellFixture(Path(), kWithGuidedTour), demo(*DemoControllerForm) {
        form().ApplicationFolder = Path() + "/";
    }
    // What the frame loop does when every armed view animation has reached its target.
    void FinishAnimations() { FinishViewAnimations(form()); }
    // Presses "Next >>" once the animations are done; returns the number of the step performed (0: the end).
    int Next() {
        FinishAnimations();
        const int before = demo.DemoStepCounter;
        demo.NextButton.ClickByUser();
        return before + 1 > 199 ? 0 : before + 1;
    }
    TDemoControllerForm& demo;
};

// The tour as the table lists it, counted from the start.
std::vector<int> TourOrder() {
    const std::pair<int, int> ranges[] = {{1, 3},     {20, 25},   {33, 34},   {36, 42},   {50, 64},
                                          {70, 74},   {80, 83},   {90, 105},  {110, 112}, {120, 142},
                                          {150, 171}, {180, 184}, {190, 194}, {198, 199}};
    std::vector<int> order;
    for (auto [a, b] : ranges)
        for (int n = a; n <= b; ++n) order.push_back(n);
    return order;
}

TEST(DemoTour, PerformsTheStepsInOrderEndsAndStartsAgain) {
    DemoFixture f;
    f.demo.DemoStepCounter = 0;
    std::vector<int> performed;
    for (int i = 0; i < 200 && (performed.empty() || performed.back() != 0); ++i)
        performed.push_back(f.Next());
    std::vector<int> expected = TourOrder();
    expected.push_back(0);
    EXPECT_EQ(performed, expected);
    for (const std::string& line : f.form().Console.Lines())
        EXPECT_EQ(line.find("Error!"), std::string::npos) << line;
    EXPECT_EQ(f.demo.DemoLabel.Caption(), "End of demo");
    EXPECT_EQ(f.demo.DemoStepCounter, 0);
    EXPECT_FALSE(f.form().EnvironmentalPerformance.ShowSunlightDirectionCheckBox.Checked());
    EXPECT_FALSE(f.form().EnvironmentalPerformance.AnimateSunPositionCheckBox.Checked());
    EXPECT_EQ(f.Next(), 1);
    EXPECT_EQ(f.demo.DemoLabel.Caption(), "Doubly-Curved Structural Design by Zandrel");
}

TEST(DemoTour, ShowingTheStripStartsTheTourAtStepOneWithoutErrors) {
    DemoFixture f;
    f.form().ShowForm();  // demo mode: the strip is shown
    ASSERT_TRUE(f.demo.Visible());
    EXPECT_EQ(f.demo.DemoStepCounter, 1);
    EXPECT_EQ(f.demo.DemoLabel.Caption(), "Doubly-Curved Structural Design by Zandrel");
    EXPECT_GT(CurrentModel.NumberOfAllNodes, 0) << "the saddle";
    for (const std::string& line : f.form().Console.Lines())
        EXPECT_EQ(line.find("Error!"), std::string::npos) << line;
    f.Next();
    f.Next();
    f.FinishAnimations();
    f.demo.Hide();
    f.demo.ShowForm();
    EXPECT_EQ(f.demo.DemoStepCounter, 1) << "shown again: the tour restarts";
    f.Next();
    f.FinishAnimations();
    f.demo.BeginningButton.ClickByUser();
    EXPECT_EQ(f.demo.DemoStepCounter, 1);
}

TEST(DemoTour, AStepThatArmsAnAnimationMakesTheStripBusyUntilItArrives) {
    DemoFixture f;
    f.demo.DemoStepCounter = 1;
    f.demo.LeaveBusyMode();
    f.demo.NextButton.ClickByUser();  // step 2: H 240, D 35
    EXPECT_EQ(f.demo.DemoStepCounter, 2);
    EXPECT_FALSE(f.demo.NextButton.Visible());
    EXPECT_TRUE(f.demo.Animate1.Visible());
    EXPECT_TRUE(f.demo.IsViewAnimationRunning());
    f.demo.NextButton.Click();  // dropped while the view turns
    EXPECT_EQ(f.demo.DemoStepCounter, 2);
    f.demo.DisableBusyModeTimer.Tick();
    EXPECT_FALSE(f.demo.NextButton.Visible()) << "still running";
    f.FinishAnimations();
    f.demo.DisableBusyModeTimer.Tick();
    EXPECT_TRUE(f.demo.NextButton.Visible());
    EXPECT_FALSE(f.demo.Animate1.Visible());
}

TEST(DemoTour, AutorunPressesNextAtItsFirstTickAfterTheAnimationsArrive) {
    DemoFixture f;
    DemoFixture& g = f;
    g.demo.StartAutorunButton.ClickByUser();
    EXPECT_TRUE(g.demo.AutoRunTimer.TimerEnabled());
    EXPECT_FALSE(g.demo.StartAutorunButton.Visible());
    EXPECT_FALSE(g.demo.BeginningButton.Visible());
    EXPECT_TRUE(g.demo.StopAutorunButton.Visible());

    g.demo.DemoStepCounter = 1;
    g.demo.AutoRunTimer.Tick();  // step 2 arms a turn
    EXPECT_EQ(g.demo.DemoStepCounter, 2);
    g.demo.AutoRunTimer.Tick();
    g.demo.AutoRunTimer.Tick();
    EXPECT_EQ(g.demo.DemoStepCounter, 2) << "ticks during the animation do nothing";
    g.FinishAnimations();
    g.demo.AutoRunTimer.Tick();
    EXPECT_EQ(g.demo.DemoStepCounter, 19) << "step 3, which continues at 20";

    g.demo.DemoStepCounter = 35;
    g.FinishAnimations();
    g.demo.AutoRunTimer.Tick();  // step 36 arms nothing
    EXPECT_EQ(g.demo.DemoStepCounter, 36);
    g.demo.AutoRunTimer.Tick();
    EXPECT_EQ(g.demo.DemoStepCounter, 37);

    g.demo.StopAutorunButton.ClickByUser();
    EXPECT_FALSE(g.demo.AutoRunTimer.TimerEnabled());
    EXPECT_TRUE(g.demo.StartAutorunButton.Visible());
    EXPECT_TRUE(g.demo.BeginningButton.Visible());
    EXPECT_FALSE(g.demo.StopAutorunButton.Visible());
}

TEST(DemoTour, CaptionColoursFollowTheSteps) {
    DemoFixture f;
    f.form().Annotations.AnnotationTextColorShape.SetBrushColor(RgbColor(1, 2, 3));
    f.demo.DemoStepCounter = 40;
    f.Next();  // 41 invites the user: annotation colour
    EXPECT_EQ(f.demo.DemoLabel.FontColor(), RgbColor(1, 2, 3));
    f.Next();  // 42 keeps it
    EXPECT_EQ(f.demo.DemoLabel.FontColor(), RgbColor(1, 2, 3));
    f.Next();  // 50: white
    EXPECT_EQ(f.demo.DemoLabel.FontColor(), RgbColor(255, 255, 255));
    f.Next();  // 51, then 52 "Corner 2" with its highlight
    f.Next();
    EXPECT_EQ(f.demo.DemoLabel.Caption(), "Corner 2");
}

// The demo bar of step 132 is bound with the slider's range divided by 100 but writes back 50 times its
// position, so it covers the lower half of the slider's range.
TEST(DemoBar, BindsToTheStepsSliderAndWritesBack) {
    DemoFixture f;
    // The supports' slider as the supports section declares it (made here when the window lacks it).
    std::unique_ptr<TrackBar> own;
    auto* inset = dynamic_cast<TrackBar*>(f.form().FindControl("MastBottomInsetTrackBar"));
    if (!inset) {
        own = std::make_unique<TrackBar>(&f.form().Supports, "MastBottomInsetTrackBar", 0, 2000, 1000);
        inset = own.get();
    }
    inset->SetRange(0, 2000);
    inset->SetPosition(1000);
    f.demo.DemoStepCounter = 132;
    f.demo.BindDemoTrackBar();
    EXPECT_EQ(f.demo.DemoTrackBar.Min(), 0);
    EXPECT_EQ(f.demo.DemoTrackBar.Max(), 20);
    EXPECT_EQ(f.demo.DemoTrackBar.Position(), 20);
    EXPECT_EQ(inset->Position(), 1000) << "binding does not move the slider";
    f.demo.DemoTrackBar.SetPosition(20);
    f.demo.DemoTrackBar.SetPosition(10);
    EXPECT_EQ(inset->Position(), 500);
    f.demo.DemoTrackBar.SetPosition(20);
    EXPECT_EQ(inset->Position(), 1000) << "the top of the demo bar is the middle of the slider";

    // Step 111: the stress-ratio slider starts at its middle and follows the bar one to one.
    TrackBar& ratio = f.form().ModifyLinkAttributes.DemoScaleForceDensitiesTrackBar;
    f.demo.DemoStepCounter = 111;
    f.demo.BindDemoTrackBar();
    EXPECT_EQ(ratio.Position(), ratio.Max() / 2);
    EXPECT_EQ(f.demo.DemoTrackBar.Min(), ratio.Min());
    EXPECT_EQ(f.demo.DemoTrackBar.Max(), ratio.Max());
    f.demo.DemoTrackBar.SetPosition(ratio.Min() + 1);
    EXPECT_EQ(ratio.Position(), ratio.Min() + 1);

    // Any other step: the bar is bound to nothing.
    f.demo.DemoStepCounter = 112;
    const int before = ratio.Position();
    f.demo.DemoTrackBar.SetPosition(f.demo.DemoTrackBar.Max());
    EXPECT_EQ(ratio.Position(), before);
}

TEST(DemoBar, ShownNarrowsTheCaptionAndHiddenWidensIt) {
    DemoFixture f;
    f.demo.ShowDemoTrackBar(true);
    EXPECT_EQ(f.demo.DemoLabelPanel.Width(), 600);
    EXPECT_TRUE(f.demo.DemoTrackBar.Visible());
    f.demo.ToggleDemoTrackBar();
    EXPECT_EQ(f.demo.DemoLabelPanel.Width(), 750);
    EXPECT_FALSE(f.demo.DemoTrackBar.Visible());
    f.demo.ToggleDemoTrackBar();
    EXPECT_EQ(f.demo.DemoLabelPanel.Width(), 600);
}

TEST(DemoModels, NamesMapToTheirFilesExactly) {
    const std::pair<const char*, const char*> cases[] = {
        {"Cushion.ovm", "Ex2.ovm"},           {"Arch.ovm", "Ex1.ovm"},
        {"Undragged.ovm", "Ex3.ovm"},         {"Stadium.ovm", "Ex4.ovm"},
        {"SaddleSupport.ovm", "Ex5.ovm"},     {"Saddle.ovm", "Ex6.ovm"},
        {"RadialFixed.ovm", "Ex7.ovm"},       {"ElasticBoundarySaddle.ovm", "Ex8.ovm"},
        {"DoubleArchNoCable.ovm", "Ex9.ovm"}, {"saddle.ovm", "saddle.ovm"},
        {"Other.ovm", "Other.ovm"},           {"", ""},
    };
    for (auto [name, file] : cases) EXPECT_EQ(MapDemoModelName(name), file) << name;
}

// Every model of the tour loads and comes to equilibrium; the nodes the steps name are in the models that the
// steps show.
TEST(DemoModels, EachLoadsFormFindsAndHoldsTheNodesTheStepsName) {
    DemoFixture f;
    struct Case {
        const char* name;
        std::vector<int> keys;
    };
    const Case cases[] = {
        {"Arch.ovm", {}},
        {"Cushion.ovm", {}},
        {"Undragged.ovm", {99000001, 99000003, 99000004, 99000005, 99000006, 99000007, 99000008}},
        {"Stadium.ovm", {}},
        {"SaddleSupport.ovm",
         {99000001, 99000006, 99000004, 99000007, 41083108, 41063104, 99910004, 99910009}},
        {"Saddle.ovm", {99000001, 99000002, 99000003, 99000004, 99000005, 99000008}},
        {"RadialFixed.ovm", {}},
        {"ElasticBoundarySaddle.ovm", {}},
        {"DoubleArchNoCable.ovm",
         {99000001, 90120001, 90120016, 99000006, 99001001, 91120001, 91120016, 99001006}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurrentModel.Clear();
        f.form().Console.Memo1.Lines().Clear();
        SetGuiStateCommandString(f.form(), "LoadModel",
                                 f.form().ApplicationFolder + "Projects/Demo/" + MapDemoModelName(c.name));
        ASSERT_GT(CurrentModel.NumberOfAllNodes, 0);
        EXPECT_GT(CurrentModel.NumberOfTriangles, 0);
        for (int key : c.keys) EXPECT_NE(CurrentModel.FindNodeIndex(key), 0) << key;
        f.form().Basicequilibriumformfinding1Click();
        EXPECT_TRUE(f.form()
                        .ModeToolbarContainerPanel.Mode_0_1_ToolbarPanel
                        .ForceEquilibriumConvergenceStateCheckBox.Checked());
        for (int i = 1; i <= CurrentModel.NumberOfAllNodes; ++i) {
            ASSERT_TRUE(std::isfinite(CurrentModel.NodePositionZ[i])) << i;
            ASSERT_LT(std::abs(CurrentModel.NodePositionZ[i]), 50.0) << "node " << CurrentModel.NodeKey[i];
        }
    }
}

// The steps set some controls by name.  Every name must be a control of the right kind; the one exception is
// "Show2dTextCheckBox", which step 1 unticks but which no window has (nothing draws 2D text).
TEST(DemoSteps, EveryNamedControlExists) {
    DemoFixture f;
    EXPECT_EQ(DemoControlsMissingFrom(f.form()), std::vector<std::string>{"Show2dTextCheckBox"});
}

TEST(DemoSteps, NumbersAreOrderedAndJumpsLandOnSteps) {
    const std::vector<DemoStep>& steps = DemoSteps();
    for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_LT(steps[i - 1].number, steps[i].number);
    for (const DemoStep& s : steps) {
        EXPECT_GE(s.number, 1);
        EXPECT_LE(s.number, 199);
        if (s.next) {
            EXPECT_NE(FindDemoStep(s.next), nullptr) << s.number;
        }
    }
    EXPECT_EQ(FindDemoStep(4), nullptr);
    EXPECT_EQ(FindDemoStep(200), nullptr);
}

}  // namespace
}  // namespace orvane
