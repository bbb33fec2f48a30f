// The main window's frame: start-up order, FormShow with and without its data files, panel and window toggles,
// demo layout, the console section, the render drive's timer rules.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/wind_particle_field.h"
#include "platform/runtime_random.h"
#include "shell_fixture.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// The folder lies under the current directory and is never emptied here. create_directories
// accepts one that already exists, so the tests that use it share it and rely on nothing being
// written into it.
std::string EmptyFolder() {
    const fs::path dir = fs::current_path() / "empty_app_folder";
    fs::create_directories(dir);
    return dir.string();
}

TEST(Startup, CreatesTheWindowsInOrderWithTheMainWindowFirst) {
    ShellFixture f(BuiltApplicationFolder());
    // Each name is followed by a space, the last one too, so a window created later than these
    // would also break the match.
    EXPECT_EQ(f.created_order,
              "SplashForm Form1 Form3 OrvaneScriptServerForm Form4 DemoControllerForm TextileResponseForm ");
    EXPECT_EQ(f.app.MainForm(), &f.form());
    EXPECT_EQ(f.app.title, "Orvane Designer");
    EXPECT_EQ(f.form().Caption(), "Zandrel Orvane Designer 0.4.1");
    // The folder is passed in without a trailing slash and the form adds it. Paths such as
    // ApplicationFolder + "Utd/" depend on that.
    EXPECT_EQ(f.form().ApplicationFolder, BuiltApplicationFolder() + "/");
    ASSERT_NE(SplashForm, nullptr);
    EXPECT_TRUE(SplashForm->Visible());
    // Creating the windows does not make the form ready to draw; the flag turns 1 only in
    // FormShow.
    EXPECT_EQ(f.form().ReadyToRender, 0);
}

TEST(FormShow, WithTheBuiltDataFolderStartsCleanlyInTheDemoLayout) {
    ShellFixture f(BuiltApplicationFolder());
    FakeSurface surface;
    surface.usable = true;
    // The surface must be attached before ShowForm. With none, start-up reports a missing
    // rendering context in a message box, and the check below for no boxes would fail.
    f.form().OglPanel1.AttachSurface(&surface);
    f.form().ShowForm();
    for (const std::string& line : f.form().Console.Lines())
        EXPECT_EQ(line.find("Error!"), std::string::npos) << line;
    // The text after << is evaluated only when the check fails, so front() is reached only when
    // the list holds at least one box.
    EXPECT_TRUE(f.services.message_boxes.empty()) << f.services.message_boxes.front();
    EXPECT_EQ(f.form().ReadyToRender, 1);
    EXPECT_EQ(SplashForm, nullptr) << "the splash window is freed";
    EXPECT_FALSE(f.form().BackgroundImage.Picture().Empty());
    EXPECT_FALSE(f.form().Loading.CpDistributionImage.Picture().Empty());
    EXPECT_EQ(f.form().ModeToolbarContainerPanel.Height(), 38);
    EXPECT_EQ(f.form().UtdFolder, f.form().ApplicationFolder + "Utd/");
    EXPECT_EQ(f.form().State(), WindowState::Maximized);
    EXPECT_EQ(f.form().ModeToolbarContainerPanel.Mode_0_1_ToolbarPanel.EquilibriatonsPerformedEdit.Text(), "0");
    // The demo layout hides the whole top panel, yet the button on it still has to be down: its
    // state follows the demo controller's window, not its own visibility.
    EXPECT_FALSE(f.form().TopPanel.Visible());
    EXPECT_TRUE(DemoControllerForm->Visible());
    EXPECT_TRUE(f.form().TopPanel.DemoControllerFormTeSpeedButton.Down());
}

// No surface is attached here, so the missing rendering context is one of the expected reports.
// The list of boxes is compared whole, which fixes both their order and their number.
TEST(FormShow, MissingDataFilesAreReportedAndStartUpGoesOn) {
    ShellFixture f(EmptyFolder());
    f.form().ShowForm();
    const auto& lines = f.form().Console.Lines();
    // The path and "Error!" must stand in the same console line. A line that merely names the
    // file, or an error about something else, does not count.
    auto mentions = [&](const std::string& what) {
        for (const auto& l : lines)
            if (l.find(what) != std::string::npos && l.find("Error!") != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(mentions("Themes/aqua.mskn"));
    EXPECT_TRUE(mentions("Resources/BG.bmp"));
    EXPECT_TRUE(mentions("Library/Images/CpDistribution.bmp"));
    // The rest of start-up ran: ready to draw, splash gone, demo layout entered.
    EXPECT_EQ(f.form().ReadyToRender, 1);
    EXPECT_EQ(SplashForm, nullptr);
    EXPECT_TRUE(DemoControllerForm->Visible());
    // The four cursors and the missing rendering context are reported by message boxes.
    EXPECT_EQ(f.services.message_boxes,
              (std::vector<std::string>{"Could not load Pick cursor.", "Could not load Point cursor.",
                                        "Could not load Drag cursor.", "Could not load Zoom cursor.",
                                        ":-)~ hrc == NULL"}));
}

TEST(FormShow, AFailingStepIsReportedAndTheNextStepsStillRun) {
    ShellFixture f(BuiltApplicationFolder());
    std::string order;
    // The throwing step comes before the three recording ones, so their entries in the order
    // string prove that FormShow catches the exception per step and not around the whole sequence.
    f.form().hooks.setupLightingAndMaterial = [&] { throw std::runtime_error("no light"); };
    f.form().hooks.createTrees = [&] { order += "trees "; };
    f.form().hooks.updateProjection = [&] { order += "projection "; };
    f.form().hooks.applyStartupArguments = [&] { order += "arguments "; };
    f.form().ShowForm();
    // The expected text is 27 characters long and substr cuts only after 31, so a repeated call of
    // one of these hooks would still show up and fail the check.
    EXPECT_EQ(order.substr(0, 31), "trees projection arguments ");
    ASSERT_FALSE(f.form().Console.Lines().empty());
    EXPECT_EQ(f.form().Console.Lines()[0], "FormShow: Error! SetupLightingAndMaterial: no light");
    // Replacing applyStartupArguments takes away the step that enters the demo layout, so the
    // controller stays hidden although FormShow ran to its end.
    EXPECT_FALSE(DemoControllerForm->Visible()) << "the start-up arguments decide the layout";
}

TEST(WindParticleField, IsTheSameOnEveryRunAndWithinItsRanges) {
    // The generator is reset before each fill because its state carries over from one call to the
    // next; without the second reset the two fields would be drawn from different parts of the
    // sequence.
    ResetRunTimeRandom();
    WindParticleFieldData first{};
    FillWindParticleField(first);
    ResetRunTimeRandom();
    WindParticleFieldData second{};
    FillWindParticleField(second);
    for (int i = 0; i < 100; ++i) {
        // The particles form a 10 by 10 grid with a spacing of 2, each shifted at random inside
        // its cell. Particle 37 has row 3 and column 7, so x lies in 5.25 to 6.65 and y in 13.25
        // to 14.65.
        const int row = i / 10, column = i % 10;
        EXPECT_EQ(first.angle[i], second.angle[i]);
        EXPECT_EQ(first.x[i], second.x[i]);
        EXPECT_EQ(first.y[i], second.y[i]);
        EXPECT_EQ(first.z[i], second.z[i]);
        EXPECT_GE(first.angle[i], 0);
        EXPECT_LT(first.angle[i], 360);
        // The 1e-12 margin absorbs rounding, since multiples of 0.1 are not exact in binary. The
        // height needs none: its lowest value is about 9.1, well above 9.0, and its highest is
        // exactly 10.
        EXPECT_GE(first.x[i], 2 * row - 0.75 - 1e-12);
        EXPECT_LE(first.x[i], 2 * row - 0.75 + 1.4 + 1e-12);
        EXPECT_GE(first.y[i], 2 * column - 0.75 - 1e-12);
        EXPECT_LE(first.y[i], 2 * column - 0.75 + 1.4 + 1e-12);
        EXPECT_GT(first.z[i], 9.0);
        EXPECT_LE(first.z[i], 10.0);
    }
    // The first particle follows the first four numbers of the sequence.
    ResetRunTimeRandom();
    // Declarators in one declaration are initialized from left to right, so the four numbers are
    // drawn in the order angle, x, y, z. Reordering the draws in FillWindParticleField changes the
    // field and fails here.
    const int a = RunTimeRandom(), b = RunTimeRandom(), d = RunTimeRandom(), e = RunTimeRandom();
    EXPECT_EQ(first.angle[0], a % 360);
    EXPECT_DOUBLE_EQ(first.x[0], 0.1 * (b % 15) - 0.75);
    EXPECT_DOUBLE_EQ(first.y[0], 0.1 * (d % 15) - 0.75);
    EXPECT_DOUBLE_EQ(first.z[0], 10 - 0.1 * (e % 10));
}

TEST(ConsoleSection, NeverStaysRolledUpAndClearEmptiesIt) {
    ShellFixture f(BuiltApplicationFolder());
    ConsoleSection& console = f.form().Console;
    console.AppendLine("Running script...");
    console.AppendLine("Done.");
    // The toggle is the user's attempt to roll the section up; it must be open again, or still
    // open, right afterwards.
    console.ToggleByUser();
    EXPECT_FALSE(console.Rolled());
    console.ConsolePopupClearCustomItem.Click();
    EXPECT_TRUE(console.Lines().empty());
    // A line added after clearing must land at index 0 with its trailing space kept, so clearing
    // leaves no blank line behind and appending does not trim.
    console.AppendLine("Model.LoadFromEinFile: Loading ");
    ASSERT_EQ(console.Lines().size(), 1u);
    EXPECT_EQ(console.Lines()[0], "Model.LoadFromEinFile: Loading ");
}

TEST(PanelToggles, TasksAndParametersShowTheirPanelsAndResize) {
    ShellFixture f(BuiltApplicationFolder());
    int resizes = 0;
    f.form().hooks.updateProjection = [&] { ++resizes; };
    f.form().TopPanel.TasksPanelVisibleCheckBox.SetChecked(true);
    EXPECT_EQ(resizes, 0) << "no projection without a current GL context";
    // The box is put back while there is still no surface, so both panels start hidden and the
    // count starts from 0. The two clicks below then account for the whole total of 2, one resize
    // each.
    f.form().TopPanel.TasksPanelVisibleCheckBox.SetChecked(false);
    FakeSurface surface;
    surface.usable = true;
    f.form().OglPanel1.AttachSurface(&surface);
    EXPECT_FALSE(f.form().TaskPanel.Visible());
    EXPECT_FALSE(f.form().ControlPanel.Visible());
    f.form().TopPanel.TasksPanelVisibleCheckBox.ClickByUser();
    f.form().TopPanel.ParametersPanelVisibleCheckBox.ClickByUser();
    EXPECT_TRUE(f.form().TaskPanel.Visible());
    EXPECT_TRUE(f.form().ControlPanel.Visible());
    EXPECT_EQ(resizes, 2);
}

TEST(WindowToggles, ButtonsAndWindowsStayInStep) {
    ShellFixture f(BuiltApplicationFolder());
    TopToolbarPanel& top = f.form().TopPanel;
    // This starting hint has neither "Show" nor "Hide". Once the window has been toggled, the hint
    // changes between "Hide script server" and "Show script server" and does not return to this
    // text.
    EXPECT_EQ(top.ToggleOrvaneScriptServerFormTeSpeedButton.Hint(), "Script server");
    EXPECT_EQ(top.ToggleAnimationFormTeSpeedButton.Hint(), "Show animation controller");

    top.ToggleAnimationFormTeSpeedButton.ClickByUser();
    EXPECT_TRUE(Form3->Visible());
    EXPECT_EQ(top.ToggleAnimationFormTeSpeedButton.Hint(), "Hide animation controller");

    top.ToggleOrvaneScriptServerFormTeSpeedButton.ClickByUser();
    EXPECT_TRUE(OrvaneScriptServerForm->Visible());
    EXPECT_EQ(top.ToggleOrvaneScriptServerFormTeSpeedButton.Hint(), "Hide script server");

    // Pressing the demo controller's button releases the script server's: its window goes too.
    top.DemoControllerFormTeSpeedButton.ClickByUser();
    EXPECT_TRUE(DemoControllerForm->Visible());
    EXPECT_FALSE(top.ToggleOrvaneScriptServerFormTeSpeedButton.Down());
    EXPECT_FALSE(OrvaneScriptServerForm->Visible());
    EXPECT_EQ(top.ToggleOrvaneScriptServerFormTeSpeedButton.Hint(), "Show script server");
    EXPECT_TRUE(Form3->Visible()) << "the animation controller has a group of its own";

    // Closing a window by its close box releases its button.
    Form3->Close();
    EXPECT_FALSE(top.ToggleAnimationFormTeSpeedButton.Down());
    EXPECT_EQ(top.ToggleAnimationFormTeSpeedButton.Hint(), "Show animation controller");

    // A click on the button that is already down releases it, so this group may have no button
    // down at all.
    top.DemoControllerFormTeSpeedButton.ClickByUser();
    EXPECT_FALSE(DemoControllerForm->Visible());
    EXPECT_EQ(top.DemoControllerFormTeSpeedButton.Hint(), "Show demo controller");
}

TEST(DemoLayout, DemoHidesTheToolbarsAndClosingTheControllerBringsThemBack) {
    ShellFixture f(BuiltApplicationFolder());
    TForm1& form = f.form();
    // The mode toolbar is shown first so that finding it hidden afterwards means something, and so
    // that closing the controller has a visible state to restore.
    form.ModeToolbarContainerPanel.Show();
    // This button enters the demo layout, while DemoControllerFormTeSpeedButton only shows or
    // hides the controller's window. Entering the layout must press the second button as well, and
    // closing the controller must release it.
    form.TopPanel.DemoControllerButton.ClickByUser();
    EXPECT_FALSE(form.TopPanel.Visible());
    EXPECT_FALSE(form.ModeToolbarContainerPanel.Visible());
    EXPECT_TRUE(DemoControllerForm->Visible());
    EXPECT_TRUE(form.TopPanel.DemoControllerFormTeSpeedButton.Down());
    DemoControllerForm->Close();
    EXPECT_TRUE(form.TopPanel.Visible());
    EXPECT_TRUE(form.ModeToolbarContainerPanel.Visible());
    EXPECT_FALSE(form.TopPanel.DemoControllerFormTeSpeedButton.Down());
}

TEST(ModeToolbar, InspectSwitchesBetweenTheTwoRows) {
    ShellFixture f(BuiltApplicationFolder());
    auto& rows = f.form().ModeToolbarContainerPanel;
    // Each row has its own Inspect button. Pressing the one in the first row swaps the rows and
    // leaves the second row's button down, so that a click there releases it and swaps back.
    rows.Mode_0_0_ToolbarPanel.modes.Inspect.ClickByUser();
    EXPECT_FALSE(rows.Mode_0_0_ToolbarPanel.Visible());
    EXPECT_TRUE(rows.Mode_0_1_ToolbarPanel.Visible());
    EXPECT_TRUE(rows.Mode_0_1_ToolbarPanel.modes.Inspect.Down());
    rows.Mode_0_1_ToolbarPanel.modes.Inspect.ClickByUser();
    EXPECT_TRUE(rows.Mode_0_0_ToolbarPanel.Visible());
}

TEST(ModeToolbar, ViewRowHoldsItsControlsInOrderWithTheSortAxesAsOneGroup) {
    ShellFixture f(BuiltApplicationFolder());
    ViewModeToolbarRow& row = f.form().ModeToolbarContainerPanel.Mode_0_0_ToolbarPanel;
    std::string captions;
    // A control without a caption is listed by its hint. One with neither gives an empty entry,
    // which is the "||" after "Sort" in the expected text.
    for (const Control* c : row.Children()) captions += (c->Caption().empty() ? c->Hint() : c->Caption()) + "|";
    EXPECT_EQ(captions,
              "Edit|Report|Import|Inspect|Export|Spin|Render OnIdle|Plot pick render|Plan|Default|Front|Side|Sort||"
              "+ve X|-ve X|+ve Y|-ve Y|+ve Z|-ve Z|");
    // Comparing addresses shows that the lookup by name finds this very button and not another
    // control of the same name.
    EXPECT_EQ(&row.DepthSortTrianglesButton, f.form().FindControl("DepthSortTrianglesButton"));
    // One group: ticking one unticks the rest; "+ve X" is ticked at start.  A click runs the depth sort, which
    // in an orthographic view ticks the button of the view's axis instead ("-ve Z" in the plan view).
    EXPECT_TRUE(row.SortPlusXRadioButton.Checked());
    // Perspective is switched on so that the depth sort leaves the clicked axis ticked, which lets
    // the grouping be checked alone.
    f.form().View.PerspectiveViewCheckBox.SetChecked(true);
    row.SortPlusYRadioButton.ClickByUser();
    EXPECT_FALSE(row.SortPlusXRadioButton.Checked());
    EXPECT_TRUE(row.SortPlusYRadioButton.Checked());
    f.form().View.PerspectiveViewCheckBox.SetChecked(false);
    f.form().View.SetPresetViewPlanButton.Click();
    // The button is still ticked from the perspective part. Unticking it makes the next click a
    // real change, after which the sort moves the tick to "-ve Z".
    row.SortPlusYRadioButton.SetChecked(false);
    row.SortPlusYRadioButton.ClickByUser();
    EXPECT_FALSE(row.SortPlusYRadioButton.Checked());
    EXPECT_TRUE(row.SortMinusZRadioButton.Checked());
}

// "Plan" and "Side" of the view row run the View section's handlers; "Default" and "Front" do nothing.
TEST(ModeToolbar, PlanAndSideSetTheViewAnglesDefaultAndFrontHaveNoAction) {
    ShellFixture f(BuiltApplicationFolder());
    TForm1& w = f.form();
    ViewModeToolbarRow& row = w.ModeToolbarContainerPanel.Mode_0_0_ToolbarPanel;
    const struct {
        SpeedButton* button;
        float vertical, horizontal;
    } cases[] = {{&row.PlanViewToolbarButton, 0, 0},
                 {&row.SideViewToolbarButton, 0, 90},
                 {&row.DefaultViewToolbarButton, -60, 200},
                 {&row.FrontViewToolbarButton, -60, 200}};
    for (const auto& c : cases) {
        // Each case starts again from -60 and 200, values that neither Plan nor Side produces. For
        // Default and Front the expected angles equal these starting ones, which is how having no
        // action is proved.
        w.ViewVerticalAngle = -60;
        // The horizontal angle goes through the helper because the track bar must follow it: for
        // the two buttons without action, the bar is expected to read 200 purely from this call.
        SetViewHorizontalAngle(w, 200);
        c.button->ClickByUser();
        EXPECT_EQ(w.ViewVerticalAngle, c.vertical) << c.button->Caption();
        EXPECT_EQ(w.ViewHorizontalAngle, c.horizontal) << c.button->Caption();
        EXPECT_EQ(w.View.PerspectiveHorizontalAngleTrackBar.Position(), static_cast<int>(c.horizontal));
    }
}

TEST(Help, OpensTheHelpPageOrReportsItMissing) {
    ShellFixture built(BuiltApplicationFolder());
    built.form().TopPanel.TeButton41.ClickByUser();
    // The request to open the page is recorded as text, so the check covers the full path built
    // from the application folder.
    EXPECT_EQ(built.services.calls.back(), "ShellOpen " + built.form().ApplicationFolder + "Help/Orvane.html");

    ShellFixture bare(EmptyFolder());
    bare.form().TopPanel.TeButton41.ClickByUser();
    EXPECT_NE(bare.form().Console.Lines().back().find("TeButton41Click: Error!"), std::string::npos);
}

TEST(RenderDrive, TimerAndIdleDrawOnlyWhenReadyAndNeverBoth) {
    ShellFixture f(BuiltApplicationFolder());
    TForm1& form = f.form();
    FakeSurface surface;
    surface.usable = true;
    form.OglPanel1.AttachSurface(&surface);
    int frames = 0, picks = 0;
    form.hooks.renderFrame = [&] { ++frames; };
    // Adding up the modes checks the number and the kind of passes together: one pass in mode 1
    // gives 1, while a single pass in mode 2 would give 2.
    form.hooks.renderPickFrame = [&](int mode) { picks += mode; };
    form.Timer1.Tick();
    EXPECT_EQ(frames, 0) << "nothing is drawn before FormShow";
    form.hooks.applyStartupArguments = [] {};
    form.ShowForm();
    form.Timer1.Tick();
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(surface.presents, 1);
    // Idle returns true when there is nothing more to do until the next event, and false to be
    // called again at once, which is what keeps idle drawing going.
    EXPECT_TRUE(f.app.Idle()) << "idle waits while Render OnIdle is off";

    auto& row = form.ModeToolbarContainerPanel.Mode_0_0_ToolbarPanel;
    row.OglPaintngOnIdleCheckBox.SetChecked(true);
    form.Timer1.Tick();
    EXPECT_EQ(frames, 1) << "the timer does not draw while idle drawing is on";
    EXPECT_FALSE(f.app.Idle()) << "idle keeps itself running";
    EXPECT_EQ(frames, 2);
    row.PlotPickRenderCheckBox.SetChecked(true);
    f.app.Idle();
    EXPECT_EQ(picks, 1) << "the pick pass of the drag plane (mode 1)";
    EXPECT_EQ(frames, 2);

    // A frame that throws is reported once; drawing goes on.
    row.OglPaintngOnIdleCheckBox.SetChecked(false);
    form.hooks.renderFrame = [&] { throw std::runtime_error("bad edit"); };
    form.Timer1.Tick();
    form.Timer1.Tick();
    EXPECT_EQ(form.Console.Lines().back(), "RenderFrame: Error! bad edit");
    EXPECT_EQ(form.Console.Lines().size(), 1u);
    // Five presents: one from the timer, one from idle, one from the pick pass and two from the
    // frames that threw. A failed frame is therefore still presented, and ShowForm itself presents
    // nothing.
    EXPECT_EQ(surface.presents, 5);
}

TEST(RenderDrive, ActivationFollowsTheRefreshSliderAndDeactivationSlowsDown) {
    ShellFixture f(BuiltApplicationFolder());
    TForm1& form = f.form();
    auto& on_idle = form.ModeToolbarContainerPanel.Mode_0_0_ToolbarPanel.OglPaintngOnIdleCheckBox;
    EXPECT_EQ(form.Timer1.Interval(), 40) << "40 ms until the first activation";
    f.app.SetActive(true);
    // The 35 ms come from the refresh slider's starting position, which activation copies to the
    // timer.
    EXPECT_EQ(form.Timer1.Interval(), 35);
    // Idle drawing is ticked first so that deactivation has something to switch off. Otherwise the
    // application would go on drawing at full speed in the background despite the slower timer.
    on_idle.SetChecked(true);
    f.app.SetActive(false);
    EXPECT_EQ(form.Timer1.Interval(), 200);
    EXPECT_FALSE(on_idle.Checked());
    // The application is inactive at this point, so moving the slider replaces the 200 ms
    // background interval at once, without waiting for activation.
    DemoControllerForm->RefreshIntervalTrackBar.SetPosition(500);  // clamped to 300, and sets the timer
    EXPECT_EQ(form.Timer1.Interval(), 300);
    DemoControllerForm->RefreshIntervalTrackBar.SetPosition(80);
    f.app.SetActive(true);
    EXPECT_EQ(form.Timer1.Interval(), 80);
    EXPECT_FALSE(on_idle.Checked()) << "activation does not tick Render OnIdle again";
}

}  // namespace
}  // namespace orvane
