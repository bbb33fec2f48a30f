// The command language: every keyword of the five dispatchers, the display presets, the start-up arguments,
// undo/redo, the watch lists and the texture jitter.
#include "app/gui_state_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "model/globals.h"
#include "shell_fixture.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// The show/hide pairs as data: keywords, the controls they set by name, and how.
enum class PairKind { Box, InvertedBox, Speed };
// A row describes two keywords that drive the same controls in opposite directions. The controls
// form a list because one command can set several boxes, as ShowCriticalWrinkling does with two.
// The kind comes last and defaults to Box, so only the speed buttons and the inverted projection
// box have to spell it out.
struct PairRow {
    const char* on;
    const char* off;
    // Names are looked up with Find, and the kind decides which control class the result is cast
    // to. A speed button listed as a Box would fail that cast.
    std::vector<const char*> controls;
    PairKind kind = PairKind::Box;
};

const std::vector<PairRow>& PairTable() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. To put a new show/hide pair under test, add a row here; the pair test needs no
    // change.
    static const std::vector<PairRow> rows = {
        {"StartSpinAnimation", "StopSpinAnimation", {"SpinCheckBox"}},
        {"StartTransparencyAnimation", "StopTransparencyAnimation", {"VaryTransparencyCheckBox"}},
        {"StartLoadingIntensityAnimation", "StopLoadingIntensityAnimation", {"AnimateLoadIntensityCheckBox"}},
        {"StartLoadingPositionAnimation", "StopLoadingPositionAnimation", {"AnimateLoadPositionCheckBox"}},
        {"ShowFixedNodes", "HideFixedNodes", {"ShowFullyFixedNodesCheckBox"}},
        {"ShowFreeOrPartiallyFixedNodes",
         "HideFreeOrPartiallyFixedNodes",
         {"ShowFreeOrPartiallyFixedNodesCheckBox"}},
        {"ShowCables", "HideCables", {"ShowCablesCheckBox"}},
        {"ShowTextileLinks", "HideTextileLinks", {"ShowTextileLinksCheckBox"}},
        {"ShowWarpNetLines", "HideWarpNetLines", {"ShowWarpNetLinesCheckBox"}},
        {"ShowWeftNetLines", "HideWeftNetLines", {"ShowWeftNetLinesCheckBox"}},
        {"ShowTextileSurface", "HideTextileSurface", {"ShowSurfaceCheckBox"}},
        {"ShowTextileSurfaceTransparency",
         "HideTextileSurfaceTransparency",
         {"UseSurfaceTransparencyCheckBox"}},
        {"ShowSurfaceLighting", "HideSurfaceLighting", {"UseSurfaceLightingCheckBox"}},
        {"ShowTextileSurfaceForces", "HideTextileSurfaceForces", {"ShowTextileStressVuCheckBox"}},
        {"ShowSurfaceNormalVectors", "HideSurfaceNormalVectors", {"ShowNormalVectorsTeCheckBox"}},
        {"ShowAppliedLoadVectors", "HideAppliedLoadVectors", {"ShowAppliedLoadVectorsTeCheckBox"}},
        {"ShowReactionForceVectors", "HideReactionForceVectors", {"ShowResidualForceVectorsTeCheckBox"}},
        {"ShowVectorResultants", "HideVectorResultants", {"ShowVectorResultantsCheckBox"}},
        {"ShowVectorComponents", "HideVectorComponents", {"ShowVectorComponentsCheckBox"}},
        {"ShowCableForces", "HideCableForces", {"ShowCableStressVuCheckBox"}},
        {"ShowCableForceRange", "HideCableForceRange", {"CablesAutoSetPlotRangeToCurrentCheckBox"}},
        {"ShowProps", "HideProps", {"ShowPropsCheckBox"}},
        {"ShowPropTransparency", "HidePropTransparency", {"UsePropsTransparencyCheckBox"}},
        {"ShowTracingImageX", "HideTracingImageX", {"ShowTracingImageXCheckBox"}},
        {"ShowTracingImageY", "HideTracingImageY", {"ShowTracingImageYCheckBox"}},
        {"ShowTracingImageZ", "HideTracingImageZ", {"ShowTracingImageZCheckBox"}},
        {"ShowTracingImageTransparency",
         "HideTracingImageTransparency",
         {"UseTracingImageTransparencyCheckBox"}},
        {"ShowPonding", "HidePonding", {"ShowPondingContourCheckBox"}},
        {"ShowCriticalWrinkling",
         "HideCriticalWrinkling",
         {"ShowWrinkledTextileElementsCheckBox", "ShowWrinklingOnlyCriticalCheckBox"}},
        {"ShowTies", "HideTies", {"ShowStaysCheckBox"}},
        {"ShowCurvatureLines", "HideCurvatureLines", {"ShowCurvatureLinesCheckBox"}},
        {"ShowTextileForceRange",
         "HideTextileForceRange",
         {"TextileSurfaceAutoSetPlotRangeToCurrentCheckBox"}},
        {"ShowCriticalTextileForces", "HideCriticalTextileForces", {"ShowTextileStressVuCriticalCheckBox"}},
        {"EnableWindLoading", "DisableWindLoading", {"ShowWindTeEffectSpeedButton"}, PairKind::Speed},
        {"EnableSnowLoading", "DisableSnowLoading", {"ShowSnowTeEffectSpeedButton"}, PairKind::Speed},
        {"OrthographicViewProjection",
         "PerspectiveViewProjection",
         {"PerspectiveViewCheckBox"},
         PairKind::InvertedBox},
    };
    return rows;
}

// Gives a test an empty folder under the working directory. Leftovers of an earlier run are
// removed first, otherwise a stale model file could satisfy a load or an existence check. The
// returned path has no trailing slash, so a caller that joins file names by plain concatenation
// must add one.
std::string ScratchFolder(const std::string& name) {
    const fs::path dir = fs::current_path() / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

// A main window over an application folder of its own (one per test: tests may run side by side), with a
// small model of three nodes as CurrentModel.
struct CommandFixture {
    // The folder name comes from the running test's own name without its suite name, so two tests
    // of the same name in different suites would share a folder. A fixture can only be built
    // inside a running test, and building a second one in the same test wipes the folder of the
    // first.
    CommandFixture()
        : shell(ScratchFolder(std::string("commands_") +
                              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        // The models are globals that outlive a fixture. Clearing first makes the three nodes take
        // slots 1, 2 and 3 in the order they are added, and the tests below rely on that mapping
        // of keys 101, 202 and 303.
        CurrentModel.Clear();
        // The coordinates are picked so that truncation, rounding and flooring of tenths give
        // different results: 10.07 becomes 100.7, 9.99 becomes 99.9 and -0.35 becomes -3.5.
        CurrentModel.AddOrMoveNode(101, GeomLibPoint(10.07, 9.99, -0.35), 1, 1, 1, false);
        CurrentModel.AddOrMoveNode(202, GeomLibPoint(1.0, 2.0, 3.0), 1, 1, 1, false);
        CurrentModel.AddOrMoveNode(303, GeomLibPoint(-4.26, 0.5, 7.0), 1, 1, 1, false);
        // Copied after the nodes are in, so both models start out identical.
        ReferenceModel = CurrentModel;
        // Counts how often a command enters busy mode. The hook keeps a pointer to this fixture,
        // so the fixture has to stay at its address for as long as the form can call it.
        form().CommandHooks.enterBusyMode = [this] { ++busy; };
        form().Console.ConsolePopupClearCustomItemClick();  // the folder has no skin: start from a clean
                                                            // console
    }
    TForm1& form() { return shell.form(); }
    const std::vector<std::string>& console() { return form().Console.Lines(); }
    // An empty console gives an empty string, because back() on an empty vector is undefined. A
    // test that expects a message then fails with a readable mismatch.
    std::string LastLine() { return console().empty() ? std::string() : console().back(); }
    // T has to be the control's class or a base of it, since the dynamic_cast gives null for
    // anything else. The expectation prints the name, so a renamed control can be told from the
    // failure text.
    template <typename T>
    T& Find(const std::string& name) {
        Control* c = form().FindControl(name);
        EXPECT_NE(c, nullptr) << name;
        return *dynamic_cast<T*>(c);
    }

    ShellFixture shell;
    int busy = 0;
};

// Every pair: from the opposite state the control changes and its handler runs once; from the same state
// nothing runs.  The wind and snow buttons run their handler every time.
TEST(GuiStateCommand, EveryPairSetsItsControlsThroughTheirHandlers) {
    CommandFixture f;
    for (const PairRow& row : PairTable()) {
        for (const bool on : {true, false}) {
            SCOPED_TRACE(on ? row.on : row.off);
            const char* keyword = on ? row.on : row.off;
            // For the inverted pair the first keyword clears the box: OrthographicViewProjection
            // must leave PerspectiveViewCheckBox unticked, so on = true expects state = false. For
            // the other kinds the expected state equals on.
            const bool state = row.kind == PairKind::InvertedBox ? !on : on;
            // One counter per control, so a pair with two boxes shows whether each handler ran,
            // not just their sum.
            std::vector<int> clicks(row.controls.size(), 0);
            for (std::size_t k = 0; k < row.controls.size(); ++k) {
                if (row.kind == PairKind::Speed) {
                    auto& b = f.Find<SpeedButton>(row.controls[k]);
                    // The control is put into the opposite state before the counting handler is
                    // attached, so the setup itself is not counted.
                    b.SetDown(!state);
                    b.OnClick = [&clicks, k] { ++clicks[k]; };
                } else {
                    auto& b = f.Find<CheckBox>(row.controls[k]);
                    // The handler is taken off while the start state is set. Otherwise the setup
                    // could run the form's own handler, or a counter left from the previous pass
                    // whose clicks vector no longer exists.
                    b.OnClick = nullptr;
                    b.SetChecked(!state);
                    b.OnClick = [&clicks, k] { ++clicks[k]; };
                }
            }
            SetGuiStateCommand(f.form(), keyword);
            // The repeat is deliberate. The first call finds the opposite state and changes it,
            // the second finds the wanted state already there. A box must therefore end with 1
            // click and a speed button with 2.
            SetGuiStateCommand(f.form(), keyword);
            for (std::size_t k = 0; k < row.controls.size(); ++k) {
                if (row.kind == PairKind::Speed) {
                    EXPECT_EQ(f.Find<SpeedButton>(row.controls[k]).Down(), state);
                    EXPECT_EQ(clicks[k], 2) << "the button's handler runs on every command";
                } else {
                    EXPECT_EQ(f.Find<CheckBox>(row.controls[k]).Checked(), state);
                    EXPECT_EQ(clicks[k], 1) << "once on the change, never on the repeat";
                }
            }
        }
    }
    // An unknown keyword writes a console line, so an empty console shows that the dispatcher
    // recognised all the keywords in the table. The streamed front() is evaluated only when the
    // expectation fails, that is, when there is a line to read.
    EXPECT_TRUE(f.console().empty()) << f.console().front();
}

// The bars are moved away from their rest positions first, so a command that leaves them alone can
// be told from one that rewinds them. For the intensity both keywords rewind to 0. For the
// position only the stop keyword rewinds, and the start keyword carries on from 30.
TEST(GuiStateCommand, LoadingAnimationCommandsMoveTheirBarsFirst) {
    CommandFixture f;
    LoadingSection& l = f.form().Loading;
    for (const char* keyword : {"StartLoadingIntensityAnimation", "StopLoadingIntensityAnimation"}) {
        // Set again for both keywords, because the start command has already brought the bar to 0
        // and the stop command would otherwise have nothing to show.
        l.LoadAnimationIntensityTrackBar.SetPosition(70);
        SetGuiStateCommand(f.form(), keyword);
        EXPECT_EQ(l.LoadAnimationIntensityTrackBar.Position(), 0) << keyword;
    }
    l.LoadPositionTrackBar.SetPosition(30);
    SetGuiStateCommand(f.form(), "StartLoadingPositionAnimation");
    EXPECT_EQ(l.LoadPositionTrackBar.Position(), 30);
    SetGuiStateCommand(f.form(), "StopLoadingPositionAnimation");
    EXPECT_EQ(l.LoadPositionTrackBar.Position(), -100) << "the bar's minimum, not 0";
}

TEST(GuiStateCommand, UnknownKeywordsAreReportedByEachDispatcherAndChangeNothing) {
    CommandFixture f;
    // Snapshots of two controls that the near-miss keywords would touch if they were matched
    // loosely.
    const bool cables = f.form().CablesAndTies.ShowCablesCheckBox.Checked();
    const int transparency = f.form().Display.TransparencyTrackBar.Position();
    // The dispatchers take different arguments, so each is wrapped in a function of form and
    // keyword alone, with a valid value fixed inside the lambda. Only the keyword can then be the
    // cause of the refusal.
    struct Case {
        std::function<void(TForm1&, const std::string&)> run;
        std::string prefix;
        std::string keyword;
    };
    // The keywords are near misses: wrong case in the first letter, a trailing space, a mere
    // prefix, and keywords that belong to another dispatcher. ShowCables is valid without a number
    // and CameraLookAtNode with one integer, yet the Int and IntVector dispatchers refuse them.
    // Matching is exact and each dispatcher knows only its own words.
    const std::vector<Case> cases = {
        {[](TForm1& t, const std::string& k) { SetGuiStateCommand(t, k); }, "SetGuiStateCommand",
         "showcables"},
        {[](TForm1& t, const std::string& k) { SetGuiStateCommand(t, k); }, "SetGuiStateCommand",
         "ShowCables "},
        {[](TForm1& t, const std::string& k) { SetGuiStateCommand(t, k); }, "SetGuiStateCommand", "Show"},
        {[](TForm1& t, const std::string& k) { SetGuiStateCommandString(t, k, "x"); },
         "SetGuiStateCommandString", "loadModel"},
        {[](TForm1& t, const std::string& k) { SetGuiStateCommandInt(t, k, 30); }, "SetGuiStateCommandInt",
         "TextileSurfaceTransparency "},
        {[](TForm1& t, const std::string& k) { SetGuiStateCommandInt(t, k, 30); }, "SetGuiStateCommandInt",
         "ShowCables"},
        {[](TForm1& t, const std::string& k) { SetGuiStateCommandDouble(t, k, 1.0); },
         "SetGuiStateCommandDouble", "sunPositionX"},
        {[](TForm1& t, const std::string& k) { SetGuiStateCommandIntVector(t, k, 1, 2, 3); },
         "SetGuiStateCommandIntVector", "CameraLookAtNode"},
    };
    for (const Case& c : cases) {
        c.run(f.form(), c.keyword);
        EXPECT_EQ(f.LastLine(), c.prefix + ": Error! Unknown command: " + c.keyword);
    }
    // One line per refused command, so no case reports twice or passes silently.
    EXPECT_EQ(f.console().size(), cases.size());
    EXPECT_EQ(f.form().CablesAndTies.ShowCablesCheckBox.Checked(), cables);
    EXPECT_EQ(f.form().Display.TransparencyTrackBar.Position(), transparency);
    // The exact spelling still works after the refusals, which shows that the earlier cases failed
    // on the keyword and not on the form.
    SetGuiStateCommand(f.form(), "ShowCables");
    EXPECT_TRUE(f.form().CablesAndTies.ShowCablesCheckBox.Checked());
}

TEST(GuiStateCommand, PresetViewsSetTheOrthographicFieldsOnly) {
    CommandFixture f;
    struct Case {
        const char* keyword;
        float vertical, horizontal, offsetY, zoom;
    };
    // Columns are vertical angle, horizontal angle, Y offset and zoom. The four side views differ
    // only in the horizontal angle, in steps of 90 degrees, while the plan view looks straight
    // down with its own offset and zoom. These are whole numbers that a float holds exactly, so
    // the comparisons below can be exact.
    const Case cases[] = {{"PlanPresetView", 0, 0, 0, 13},
                          {"FrontPresetView", -90, 0, -4, 8},
                          {"BackPresetView", -90, 180, -4, 8},
                          {"Side1PresetView", -90, 90, -4, 8},
                          {"Side2PresetView", -90, 270, -4, 8}};
    // Perspective is switched on beforehand, so a preset that also changed the projection would be
    // caught by the last expectation.
    f.form().View.PerspectiveViewCheckBox.SetChecked(true);
    for (const Case& c : cases) {
        // The X offset is displaced before each preset. Without this a zero left by the previous
        // case would pass even if the preset forgot to write it.
        f.form().OrthographicViewOffsetX = 3.0f;
        SetGuiStateCommand(f.form(), c.keyword);
        EXPECT_EQ(f.form().ViewVerticalAngle, c.vertical) << c.keyword;
        EXPECT_EQ(f.form().ViewHorizontalAngle, c.horizontal) << c.keyword;
        EXPECT_EQ(f.form().OrthographicViewOffsetX, 0.0f) << c.keyword;
        EXPECT_EQ(f.form().OrthographicViewOffsetY, c.offsetY) << c.keyword;
        EXPECT_EQ(f.form().OrthographicViewZoom, c.zoom) << c.keyword;
    }
    EXPECT_TRUE(f.form().View.PerspectiveViewCheckBox.Checked()) << "the projection is not switched";
}

TEST(GuiStateCommandInt, LookAtNodeTruncatesTenthsTowardZero) {
    CommandFixture f;
    ViewSection& v = f.form().View;
    SetGuiStateCommandInt(f.form(), "CameraLookAtNode", 101);
    EXPECT_EQ(v.CameraLookAtXTeTrackBar.Position(), 100);
    EXPECT_EQ(v.CameraLookAtYTeTrackBar.Position(), 99);
    EXPECT_EQ(v.CameraLookAtZTeTrackBar.Position(), -3);
    SetGuiStateCommandInt(f.form(), "CameraLookAtNode", 999);  // no such node: the origin
    // The bars held 100 and -3 from node 101, so the zeros show that an unknown key really moves
    // them and does not just leave them.
    EXPECT_EQ(v.CameraLookAtXTeTrackBar.Position(), 0);
    EXPECT_EQ(v.CameraLookAtZTeTrackBar.Position(), 0);

    TasksMiscSection& m = f.form().TasksMisc;
    // The animated form writes its targets as text and ticks a box instead of moving the view bars
    // itself.
    SetGuiStateCommandInt(f.form(), "AnimateToCameraLookAtNode", 303);
    EXPECT_EQ(m.SpinToCameraLookAtXEdit.Text(), "-42");
    EXPECT_EQ(m.SpinToCameraLookAtYEdit.Text(), "5");
    EXPECT_EQ(m.SpinToCameraLookAtZEdit.Text(), "70");
    EXPECT_TRUE(m.SpinToCameraLookAtCheckBox.Checked());
    // The count runs over the whole test, so 1 also shows that the two immediate CameraLookAtNode
    // commands did not enter busy mode.
    EXPECT_EQ(f.busy, 1);
}

TEST(GuiStateCommandInt, HighlightAndUnhighlight) {
    CommandFixture f;
    SetGuiStateCommandInt(f.form(), "HighlightNode", 202);
    // Commands name nodes by key, but the form stores slots: key 202 is the second node added, so
    // the highlight is 2. Slots start at 1, which leaves 0 free to mean that nothing is
    // highlighted.
    EXPECT_EQ(f.form().HighlightedNode, 2);
    SetGuiStateCommandInt(f.form(), "HighlightNode", 999);
    EXPECT_EQ(f.form().HighlightedNode, 2) << "an unknown key leaves the highlight";
    SetGuiStateCommandInt(f.form(), "WatchNode", 303);
    EXPECT_EQ(f.form().WatchedNodes.Count(), 1);
    EXPECT_EQ(f.form().WatchedNodes[0], 3);
    // A single command resets both the highlight and the watch list, so the test fills both before
    // sending it.
    SetGuiStateCommand(f.form(), "UnHighlightAllNodes");
    EXPECT_EQ(f.form().HighlightedNode, 0);
    EXPECT_EQ(f.form().WatchedNodes.Count(), 0);
}

TEST(GuiStateCommandInt, SurfaceStyleSelectsItemsAndRunsTheHandlerOnlyOnAChange) {
    CommandFixture f;
    ComboBox& combo = f.form().TextileSurfaces.SurfaceStyleComboBox;
    int changes = 0;
    combo.OnChange = [&] { ++changes; };
    struct Case {
        int value;
        int item;
        const char* text;
    };
    // Order matters, because each case starts from the item the previous one left. The value 9
    // lies past the last item and ends on 4, -1 arrives while item 4 is selected and stays there,
    // and -7 ends on 0.
    const Case cases[] = {{0, 0, "Textured"}, {1, 1, "Smooth shaded"}, {2, 2, "Flat shaded"},
                          {3, 3, "Lines"},    {4, 4, "Points"},        {9, 4, "Points"},
                          {-1, 4, "Points"},  {-7, 0, "Textured"}};
    int expected = 0;
    // Read from the combo, not assumed: the first case selects item 0 and counts as a change only
    // if the combo starts on another item.
    int previous = combo.ItemIndex();
    for (const Case& c : cases) {
        SetGuiStateCommandInt(f.form(), "TextileSurfaceStyle", c.value);
        EXPECT_EQ(combo.ItemIndex(), c.item) << c.value;
        EXPECT_EQ(combo.Text(), c.text) << c.value;
        // The expected count grows only when the item differs from the previous one. The cases 9
        // and -1 both meet item 4 and must add nothing, while -7 moves from 4 to 0 and adds one.
        if (c.item != previous) ++expected;
        previous = c.item;
        EXPECT_EQ(changes, expected) << c.value;
    }
}

TEST(GuiStateCommandInt, BothTransparencyKeywordsMoveTheOneBarClamped) {
    CommandFixture f;
    TrackBar& bar = f.form().Display.TransparencyTrackBar;
    SetGuiStateCommandInt(f.form(), "TracingImageTransparency", 30);
    EXPECT_EQ(bar.Position(), 30);
    SetGuiStateCommandInt(f.form(), "TextileSurfaceTransparency", 30);
    EXPECT_EQ(bar.Position(), 30);
    // The bar already stood at 30 when the second keyword repeated that value, so this call is the
    // one that shows the keyword moves the same bar. The target 250 is cut to 100.
    SetGuiStateCommandInt(f.form(), "TextileSurfaceTransparency", 250);
    EXPECT_EQ(bar.Position(), 100);
}

// Targets beyond a bar's range would keep their box ticked for ever: they are written clamped.
TEST(GuiStateCommandInt, BarTargetsAreArmedWithinReach) {
    CommandFixture f;
    TasksMiscSection& m = f.form().TasksMisc;
    // The edit and the box are references to controls of the fixture's form, so the table is valid
    // only as long as the fixture lives.
    struct Case {
        const char* keyword;
        int value;
        Edit& edit;
        CheckBox& box;
        const char* text;
    };
    // Each clamp is met from one side: a transparency of 140 is written as 100, a tracing image X
    // of -5 as 0 and a Y of 2500 as 2000. The value 40 lies inside the range and must pass
    // unchanged.
    const Case cases[] = {
        {"AnimateToTransparency", 40, m.AnimateToTransparencyEdit, m.AnimateToTransparencyCheckBox, "40"},
        {"AnimateToTransparency", 140, m.AnimateToTransparencyEdit, m.AnimateToTransparencyCheckBox, "100"},
        {"AnimateToTracingImageX", -5, m.AnimateToTracingImageXEdit, m.AnimateToTracingImageXCheckBox, "0"},
        {"AnimateToTracingImageY", 2500, m.AnimateToTracingImageYEdit, m.AnimateToTracingImageYCheckBox,
         "2000"},
    };
    int busy = 0;
    for (const Case& c : cases) {
        // AnimateToTransparency appears twice, so its box is already ticked when the second case
        // starts. Unticking it makes each command prove that it arms the box itself.
        c.box.SetChecked(false);
        SetGuiStateCommandInt(f.form(), c.keyword, c.value);
        EXPECT_EQ(c.edit.Text(), c.text) << c.keyword << " " << c.value;
        EXPECT_TRUE(c.box.Checked());
        // The local busy is the expected total and f.busy the one counted by the hook. GoogleTest
        // evaluates each argument once, so the increment inside the macro adds exactly one per
        // case.
        EXPECT_EQ(f.busy, ++busy);
    }
    // Each of the three coordinates is clamped on its own: 500 becomes 200, -900 becomes -200, and
    // -10 stays as it is between them.
    SetGuiStateCommandIntVector(f.form(), "AnimateToCameraLookAtPosition", 500, -10, -900);
    EXPECT_EQ(m.SpinToCameraLookAtXEdit.Text(), "200");
    EXPECT_EQ(m.SpinToCameraLookAtYEdit.Text(), "-10");
    EXPECT_EQ(m.SpinToCameraLookAtZEdit.Text(), "-200");
    // The immediate form shares the upper limit: 999 puts the Z bar at 200, and the values inside
    // the range arrive unchanged.
    SetGuiStateCommandIntVector(f.form(), "CameraLookAtPosition", 12, -34, 999);
    EXPECT_EQ(f.form().View.CameraLookAtXTeTrackBar.Position(), 12);
    EXPECT_EQ(f.form().View.CameraLookAtYTeTrackBar.Position(), -34);
    EXPECT_EQ(f.form().View.CameraLookAtZTeTrackBar.Position(), 200);
}

TEST(GuiStateCommandDouble, TargetsAreWrittenAsGeneralNumbersWithinReach) {
    CommandFixture f;
    TasksMiscSection& m = f.form().TasksMisc;
    struct Case {
        const char* keyword;
        double value;
        Edit& edit;
        CheckBox& box;
        const char* text;
    };
    // The horizontal angle is wrapped, not clamped, so -90 becomes 270, while the vertical angle
    // keeps its sign. Distances are held between 3 and 100. One third shows 15 significant digits,
    // 8 shows that no trailing zeros are added, and -1e9 is limited to -100000 and written without
    // an exponent.
    const Case cases[] = {
        {"AnimateToViewHorizontalAngle", 12.5, m.SpinToHorizontalViewAngleEdit,
         m.SpinToHorizontalViewAngleCheckBox, "12.5"},
        {"AnimateToViewHorizontalAngle", -90, m.SpinToHorizontalViewAngleEdit,
         m.SpinToHorizontalViewAngleCheckBox, "270"},
        {"AnimateToOrthographicViewVerticalAngle", -45.25, m.SpinToOrthographicVerticalViewAngleEdit,
         m.SpinToOrthographicVerticalViewAngleCheckBox, "-45.25"},
        {"AnimateToPerspectiveViewHeight", 1.0 / 3, m.SpinToPerspectiveVerticalViewHeightEdit,
         m.SpinToPerspectiveVerticalViewHeightCheckBox, "0.333333333333333"},
        {"AnimateToViewDistance", 1000, m.SpinToDistanceViewEdit, m.SpinToDistanceViewCheckBox, "100"},
        {"AnimateToViewDistance", 0, m.SpinToDistanceViewEdit, m.SpinToDistanceViewCheckBox, "3"},
        {"AnimateToOrthographicViewZoom", 8, m.AnimateToOrthographicZoomEdit,
         m.AnimateToOrthographicZoomCheckBox, "8"},
        {"AnimateToOrthographicViewOffsetX", 1.5, m.AnimateToOrthographicOffsetXEdit,
         m.AnimateToOrthographicOffsetXCheckBox, "1.5"},
        {"AnimateToOrthographicViewOffsetY", -1e9, m.AnimateToOrthographicOffsetYEdit,
         m.AnimateToOrthographicOffsetYCheckBox, "-100000"},
    };
    int busy = 0;
    for (const Case& c : cases) {
        c.box.SetChecked(false);
        SetGuiStateCommandDouble(f.form(), c.keyword, c.value);
        EXPECT_EQ(c.edit.Text(), c.text) << c.keyword << " " << c.value;
        EXPECT_TRUE(c.box.Checked()) << c.keyword;
        EXPECT_EQ(f.busy, ++busy);
    }
    // Wrapping and clamping are silent; only a refused target writes a console line.
    EXPECT_TRUE(f.console().empty());

    // The table left this box ticked and its edit at 8. With the box cleared, a command that armed
    // it in spite of the bad value would be seen.
    m.AnimateToOrthographicZoomCheckBox.SetChecked(false);
    // NaN compares false with both limits, so an ordinary clamp does not reliably catch it and it
    // needs a refusal of its own. The text, the box and the busy count must all stay as they were.
    SetGuiStateCommandDouble(f.form(), "AnimateToOrthographicViewZoom", std::nan(""));
    EXPECT_FALSE(m.AnimateToOrthographicZoomCheckBox.Checked());
    EXPECT_EQ(m.AnimateToOrthographicZoomEdit.Text(), "8");
    EXPECT_EQ(f.LastLine(),
              "SetGuiStateCommandDouble: Error! AnimateToOrthographicViewZoom: the target NAN is not a "
              "finite number.");
    EXPECT_EQ(f.busy, busy);
}

TEST(GuiStateCommandDouble, SunCoordinatesAreSetOneByOne) {
    CommandFixture f;
    // SunPosition is a global that keeps whatever was last written to it, so it is reset to keep
    // earlier values out of this test.
    SunPosition = Vector3f();
    // The three commands are sent one after the other and checked together at the end, so a
    // command that overwrote a coordinate set before it would fail. The values are exact in a
    // float.
    SetGuiStateCommandDouble(f.form(), "SunPositionX", -13.5);
    SetGuiStateCommandDouble(f.form(), "SunPositionY", 2);
    SetGuiStateCommandDouble(f.form(), "SunPositionZ", 18);
    EXPECT_EQ(SunPosition.x, -13.5f);
    EXPECT_EQ(SunPosition.y, 2.0f);
    EXPECT_EQ(SunPosition.z, 18.0f);
}

// A key that no node has must not turn into slot 0.
TEST(NodeKeyCommands, UnknownKeysAreRefusedAndReported) {
    CommandFixture f;
    TasksMiscSection& m = f.form().TasksMisc;
    SetGuiStateCommandInt(f.form(), "WatchNode", 999);
    EXPECT_EQ(f.form().WatchedNodes.Count(), 0);
    EXPECT_EQ(f.LastLine(), "SetGuiStateCommandInt: Error! WatchNode: no node has the key 999.");
    // The text is remembered, not assumed, so the check further down holds whatever the edit
    // starts with.
    const std::string index = m.AnimateToTranslateNodePositionIndexEdit.Text();
    for (const char* keyword : {"AnimateToTranslateNodePositionX", "AnimateToTranslateNodePositionY",
                                "AnimateToTranslateNodePositionZ"}) {
        SetGuiStateCommandIntVector(f.form(), keyword, 999, 50, 0);
        EXPECT_EQ(f.LastLine(), std::string("SetGuiStateCommandIntVector: Error! ") + keyword +
                                    ": no node has the key 999.");
    }
    // A refused command must leave no trace besides its message: the box stays unticked, the node
    // index keeps its text and busy mode is not entered. A half-written command would send the
    // frame loop after the wrong node.
    EXPECT_FALSE(m.AnimateToTranslateNodePositionCheckBox.Checked());
    EXPECT_EQ(m.AnimateToTranslateNodePositionIndexEdit.Text(), index);
    EXPECT_EQ(f.busy, 0);
}

// The frame loop drives all three coordinates: one command must not drag the node to stale targets.
TEST(NodeKeyCommands, TranslationSeedsTheOtherCoordinatesFromTheNode) {
    CommandFixture f;
    TasksMiscSection& m = f.form().TasksMisc;
    // Only the second number is the target. The 12345 behind it shows up in none of the edits.
    // Targets are in tenths, so 95 stands for a coordinate of 9.5.
    SetGuiStateCommandIntVector(f.form(), "AnimateToTranslateNodePositionZ", 303, 95, 12345);
    EXPECT_EQ(m.AnimateToTranslateNodePositionIndexEdit.Text(), "3");
    // X and Y come from the node's own position, cut toward zero: -4.26 gives -42 and 0.5 gives 5.
    // The index edit holds slot 3, not key 303.
    EXPECT_EQ(m.AnimateToTranslateNodePositionXEdit.Text(), "-42");
    EXPECT_EQ(m.AnimateToTranslateNodePositionYEdit.Text(), "5");
    EXPECT_EQ(m.AnimateToTranslateNodePositionZEdit.Text(), "95");
    EXPECT_TRUE(m.AnimateToTranslateNodePositionCheckBox.Checked());
    EXPECT_EQ(f.busy, 1);
    // A second coordinate of the same armed node keeps the first target.
    SetGuiStateCommandIntVector(f.form(), "AnimateToTranslateNodePositionX", 303, 7, 0);
    EXPECT_EQ(m.AnimateToTranslateNodePositionXEdit.Text(), "7");
    // Seeding again here would have put the node's own 70 back in place of 95. The seeds are taken
    // only when the node is not the one already armed.
    EXPECT_EQ(m.AnimateToTranslateNodePositionZEdit.Text(), "95");
    // Another node starts from its own position.
    SetGuiStateCommandIntVector(f.form(), "AnimateToTranslateNodePositionY", 202, -20, 0);
    EXPECT_EQ(m.AnimateToTranslateNodePositionIndexEdit.Text(), "2");
    // The old targets 7 and 95 belonged to node 3. Node 2 lies at 1.0 and 3.0, which gives 10 and
    // 30, and only Y carries the commanded -20.
    EXPECT_EQ(m.AnimateToTranslateNodePositionXEdit.Text(), "10");
    EXPECT_EQ(m.AnimateToTranslateNodePositionYEdit.Text(), "-20");
    EXPECT_EQ(m.AnimateToTranslateNodePositionZEdit.Text(), "30");
}

TEST(WatchLists, FullListsRefuseWithAConsoleLine) {
    CommandFixture f;
    // The list accepts the same node repeatedly, so one key is enough to fill all 400 places.
    for (int i = 0; i < 400; ++i) SetGuiStateCommandInt(f.form(), "WatchNode", 202);
    EXPECT_EQ(f.form().WatchedNodes.Count(), 400);
    EXPECT_TRUE(f.console().empty()) << f.console().front();
    SetGuiStateCommandInt(f.form(), "WatchNode", 101);
    EXPECT_EQ(f.form().WatchedNodes.Count(), 400);
    // Key 101 is slot 1, so a 2 in the last place shows that the refused node did not overwrite
    // the entry there.
    EXPECT_EQ(f.form().WatchedNodes[399], 2);
    EXPECT_EQ(f.LastLine(),
              "SetGuiStateCommandInt: Error! WatchNode: the node watch list is full (400 nodes).");

    // Node 2 roots element 7; the others root none.
    f.form().CommandHooks.findTextileElementByRootNode = [](int node) { return node == 2 ? 7 : -1; };
    SetGuiStateCommandInt(f.form(), "WatchTextileElement", 101);
    EXPECT_EQ(f.form().WatchedTextileElements.Count(), 0) << "no element has that root";
    for (int i = 0; i < 100; ++i) SetGuiStateCommandInt(f.form(), "WatchTextileElement", 202);
    EXPECT_EQ(f.form().WatchedTextileElements.Count(), 100);
    // The list holds the element the hook returned, not the node that was named in the command.
    EXPECT_EQ(f.form().WatchedTextileElements[0], 7);
    SetGuiStateCommandInt(f.form(), "WatchTextileElement", 202);
    EXPECT_EQ(f.form().WatchedTextileElements.Count(), 100);
    EXPECT_EQ(
        f.LastLine(),
        "SetGuiStateCommandInt: Error! WatchTextileElement: the element watch list is full (100 elements).");
    SetGuiStateCommand(f.form(), "UnHighlightAllTextileElements");
    EXPECT_EQ(f.form().WatchedTextileElements.Count(), 0);
}

TEST(ModelCommands, SaveThenLoadRoundTripsAndFailuresAreReported) {
    CommandFixture f;
    // SaveModel takes its name relative to the application folder, while the LoadModel calls in
    // this test pass a full path.
    SetGuiStateCommandString(f.form(), "SaveModel", "saved.ovm");
    EXPECT_TRUE(f.console().empty()) << f.LastLine();
    ASSERT_TRUE(fs::exists(f.form().ApplicationFolder + "saved.ovm"));

    // Both models are emptied so that the three nodes found later can only come from the file.
    CurrentModel.Clear();
    ReferenceModel.Clear();
    TrackBar& stressRatio = f.form().ModifyLinkAttributes.DemoScaleForceDensitiesTrackBar;
    // Moved off 0 so that the reset done by the load can be seen.
    stressRatio.SetPosition(100);
    f.form().Console.ConsolePopupClearCustomItemClick();
    SetGuiStateCommandString(f.form(), "LoadModel", f.form().ApplicationFolder + "saved.ovm");
    EXPECT_TRUE(f.console().empty()) << f.LastLine();
    EXPECT_EQ(stressRatio.Position(), 0) << "a loaded model starts at the stress ratio 1:1";
    // Stops the test here if the load failed, before slot 1 of the position arrays is read.
    ASSERT_EQ(CurrentModel.NumberOfAllNodes, 3);
    EXPECT_EQ(ReferenceModel.NumberOfAllNodes, 3);
    // 10.07 has no exact binary form, so the value after the trip through the file is compared
    // within a tolerance. The two loaded models are compared with each other exactly.
    EXPECT_NEAR(CurrentModel.NodePositionX[1], 10.07, 1e-5);
    EXPECT_EQ(ReferenceModel.NodePositionX[1], CurrentModel.NodePositionX[1]) << "no jitter unless asked for";

    const std::string missing = f.form().ApplicationFolder + "missing.ovm";
    SetGuiStateCommandString(f.form(), "LoadModel", missing);
    EXPECT_EQ(f.LastLine(),
              "LoadModel: Error! Could not find file: " + missing + ": No such file or directory");
    // The system's reason for each path that names no file to read.
    std::ofstream(f.form().ApplicationFolder + "plain") << "a file, not a folder\n";
    fs::create_directory(f.form().ApplicationFolder + "folder.ovm");
    for (const auto& [path, reason] :
         {std::pair<std::string, std::string>{"plain/model.ovm", "Not a directory"},
          {"folder.ovm", "Is a directory"},
          {"/dev/null", "not a regular file"}}) {
        // /dev/null is absolute and is used as it stands; the other two names are placed in the
        // application folder. The device exists and can be opened, so it needs its own reason
        // instead of a system error.
        const std::string named = path[0] == '/' ? path : f.form().ApplicationFolder + path;
        SetGuiStateCommandString(f.form(), "LoadModel", named);
        EXPECT_EQ(f.LastLine(), "LoadModel: Error! Could not find file: " + named + ": " + reason);
    }
    fs::remove(f.form().ApplicationFolder + "plain");
    fs::remove(f.form().ApplicationFolder + "folder.ovm");
    // This file can be read but holds no model, so the message says "Could not load" instead of
    // "Could not find" and carries no system reason.
    const std::string broken = f.form().ApplicationFolder + "broken.ovm";
    std::ofstream(broken) << "this is no model\n";
    SetGuiStateCommandString(f.form(), "LoadModel", broken);
    EXPECT_EQ(f.LastLine(), "LoadModel: Error! Could not load file: " + broken);
    EXPECT_EQ(CurrentModel.NumberOfAllNodes, 3) << "a failed load leaves the model";

    // Saving does not create missing folders; it fails and reports the full path it tried.
    SetGuiStateCommandString(f.form(), "SaveModel", "no_such_folder/saved.ovm");
    EXPECT_EQ(f.LastLine(), "SaveModel: Error! Could not save the model to " + f.form().ApplicationFolder +
                                "no_such_folder/saved.ovm");
}

TEST(ModelCommands, TextureJitterShiftsOnlyTheReferenceModel) {
    CommandFixture f;
    SetGuiStateCommandString(f.form(), "SaveModel", "jitter.ovm");
    // Ticked after the save and before the load, because the jitter is applied when a model is
    // loaded.
    f.form().Misc.RandomiseTextileSurfaceTextureCheckBox.SetChecked(true);
    SetGuiStateCommandString(f.form(), "LoadModel", f.form().ApplicationFolder + "jitter.ovm");
    ASSERT_EQ(ReferenceModel.NumberOfAllNodes, 3);
    // Slots run from 1 to the number of nodes, so index 0 is left out.
    for (int i = 1; i <= 3; ++i) {
        const double dx = ReferenceModel.NodePositionX[i] - CurrentModel.NodePositionX[i];
        const double dy = ReferenceModel.NodePositionY[i] - CurrentModel.NodePositionY[i];
        // The shift is random, so only its bounds can be checked: between -1 and -0.01 in X and in
        // Y, with 1e-9 to spare for rounding. Node 1 at X = 10.07 ends between 9.07 and 10.06 in
        // the reference model. The upper bound below zero also proves that each node was really
        // shifted. Z must be untouched.
        EXPECT_GE(dx, -1.0 - 1e-9);
        EXPECT_LE(dx, -0.01 + 1e-9);
        EXPECT_GE(dy, -1.0 - 1e-9);
        EXPECT_LE(dy, -0.01 + 1e-9);
        EXPECT_EQ(ReferenceModel.NodePositionZ[i], CurrentModel.NodePositionZ[i]);
    }
    EXPECT_NEAR(CurrentModel.NodePositionX[1], 10.07, 1e-5) << "the current model is not jittered";
}

// The boxes hold the state expected after the click, not the start state. The four colours are
// given in the order cables, surface, links, fixed nodes, and the rows below depend on that order.
struct PresetExpectation {
    // The handler is called directly, which tests the preset without its button. The wiring of the
    // buttons has its own test below.
    void (*click)(TForm1&);
    std::vector<std::pair<const char*, bool>> boxes;
    unsigned cables, surface, links, fixed;
};

TEST(DisplayPresets, EachPresetLeavesItsStateFromAnyStart) {
    const unsigned black = RgbColor(0, 0, 0);
    // The rows must stay in the order A, B, C, because the style check below recognises preset A
    // by index 0.
    const std::vector<PresetExpectation> presets = {
        {UserDisplayPresetTeButtonAClick,
         {{"ShowTextileLinksCheckBox", false},
          {"ShowWeftNetLinesCheckBox", false},
          {"ShowTextileStressVuCheckBox", false},
          {"ShowFreeOrPartiallyFixedNodesCheckBox", false},
          {"UseSurfaceTransparencyCheckBox", false},
          {"ShowCablesCheckBox", true},
          {"ShowWarpNetLinesCheckBox", true},
          {"ShowSurfaceCheckBox", true},
          {"UseSurfaceLightingCheckBox", true}},
         black,
         RgbColor(252, 248, 214),
         black,
         RgbColor(60, 60, 60)},
        {UserDisplayPresetTeButtonBClick,
         {{"ShowWarpNetLinesCheckBox", false},
          {"ShowWeftNetLinesCheckBox", false},
          {"ShowTextileStressVuCheckBox", false},
          {"ShowFreeOrPartiallyFixedNodesCheckBox", false},
          {"UseSurfaceLightingCheckBox", false},
          {"ShowCablesCheckBox", true},
          {"ShowSurfaceCheckBox", true},
          {"UseSurfaceTransparencyCheckBox", true},
          {"ShowTextileLinksCheckBox", true}},
         RgbColor(255, 255, 0),
         black,
         RgbColor(0, 255, 0),
         RgbColor(255, 0, 0)},
        {UserDisplayPresetTeButtonCClick,
         {{"ShowWarpNetLinesCheckBox", false},
          {"ShowWeftNetLinesCheckBox", false},
          {"ShowFreeOrPartiallyFixedNodesCheckBox", false},
          {"UseSurfaceTransparencyCheckBox", false},
          {"UseSurfaceLightingCheckBox", false},
          {"ShowTextileLinksCheckBox", false},
          {"ShowCablesCheckBox", true},
          {"ShowSurfaceCheckBox", true},
          {"ShowTextileStressVuCheckBox", true}},
         RgbColor(255, 255, 0),
         black,
         RgbColor(0, 255, 0),
         RgbColor(255, 0, 0)},
    };
    for (std::size_t p = 0; p < presets.size(); ++p) {
        SCOPED_TRACE(p);
        // Starting with all listed boxes ticked and then with all of them cleared exposes a box
        // the preset forgets: it would keep its start state and fail in one of the two runs.
        for (const bool start : {true, false}) {
            CommandFixture f;
            for (const auto& [name, state] : presets[p].boxes) f.Find<CheckBox>(name).SetChecked(start);
            // Item 3 differs from the 1 that preset A selects, so a changed style and an untouched
            // one can be told apart.
            f.form().TextileSurfaces.SurfaceStyleComboBox.SetItemIndex(3);
            presets[p].click(f.form());
            for (const auto& [name, state] : presets[p].boxes)
                EXPECT_EQ(f.Find<CheckBox>(name).Checked(), state) << name;
            // The one swatch of each name, which the scene reads.
            EXPECT_EQ(f.Find<ColorSwatch>("CablesColorShape").BrushColor(), presets[p].cables);
            EXPECT_EQ(f.Find<ColorSwatch>("TextileSurfaceColorShape").BrushColor(), presets[p].surface);
            EXPECT_EQ(f.Find<ColorSwatch>("TextileSurfaceTextileLinksColorShape").BrushColor(),
                      presets[p].links);
            EXPECT_EQ(f.Find<ColorSwatch>("FullyFixedNodesColorShape").BrushColor(), presets[p].fixed);
            EXPECT_EQ(f.Find<ComboBox>("SurfaceStyleComboBox").ItemIndex(), p == 0 ? 1 : 3)
                << "only A sets the style";
            EXPECT_TRUE(f.console().empty());
        }
    }
}

// B comes first because its yellow cables differ from the black that A sets next. C gives the
// cables the same yellow as B, so it is recognised by the stress box instead, which A has just
// cleared.
TEST(DisplayPresets, ToolbarButtonsRunThem) {
    CommandFixture f;
    f.form().TopPanel.UserDisplayPresetTeButtonB.ClickByUser();
    EXPECT_EQ(f.form().CablesAndTies.CablesColorShape.BrushColor(), RgbColor(255, 255, 0));
    f.form().TopPanel.UserDisplayPresetTeButtonA.ClickByUser();
    EXPECT_EQ(f.form().CablesAndTies.CablesColorShape.BrushColor(), RgbColor(0, 0, 0));
    f.form().TopPanel.UserDisplayPresetTeButtonC.ClickByUser();
    EXPECT_TRUE(f.form().TextileSurfaces.ShowTextileStressVuCheckBox.Checked());
}

// Start-up: none, one existing file, one missing file, two.
TEST(StartupArguments, OneFileOpensItWithToolbarsOtherwiseDemoMode) {
    // The model needs a folder outside the fixtures' own one, since each fixture built in the loop
    // below wipes that folder again.
    const std::string folder = ScratchFolder("startup_models");
    {
        CommandFixture f;
        // The file name is appended directly to ApplicationFolder, so the trailing slash is needed
        // to put start.ovm inside the folder.
        f.form().ApplicationFolder = folder + "/";
        SetGuiStateCommandString(f.form(), "SaveModel", "start.ovm");
    }
    const std::string model = folder + "/start.ovm";
    const std::string missing = folder + "/missing.ovm";
    struct Case {
        std::vector<std::string> arguments;
        bool loads, toolbars;
        std::vector<std::string> lines;
    };
    // One argument counts as a file to open and shows the toolbars even when the file is missing.
    // None or two lead to demo mode, and with two nothing is loaded although both paths exist. The
    // first line of each row is the count, which leaves out the program's own name.
    const std::vector<Case> cases = {
        {{}, false, false, {"numberOfParameters: 0", "Demo mode."}},
        {{model},
         true,
         true,
         {"numberOfParameters: 1", "Param: " + model, "filePath: " + model, "Loading file: " + model}},
        {{missing},
         false,
         true,
         {"numberOfParameters: 1", "Param: " + missing, "filePath: " + missing,
          "Could not find file: " + missing + ": No such file or directory"}},
        {{model, model},
         false,
         false,
         {"numberOfParameters: 2", "Param: " + model, "Param: " + model, "Demo mode."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.size());
        CommandFixture f;
        // The fixture has already put three nodes into the model. Without this, a case that loads
        // nothing would also find 3.
        CurrentModel.Clear();
        // The arguments must be in place before the form is shown, because showing it parses them.
        f.shell.app.arguments = c.arguments;
        f.form().ShowForm();
        const auto& lines = f.console();
        ASSERT_GE(lines.size(), 3u);
        // Other start-up lines may come before the parsing, so the comparison begins right after
        // this marker and then runs to the end of the console.
        auto start = std::find(lines.begin(), lines.end(), "Parsing parameters...");
        ASSERT_NE(start, lines.end());
        std::vector<std::string> got(start + 1, lines.end());
        // The program name is printed right after the count in all cases, so it is inserted here
        // and not repeated in the table. For one existing file the result is the count, the
        // program, the argument, the path, the loading line and the closing line, six in all.
        std::vector<std::string> want = {c.lines[0], "Param: " + f.shell.app.exe_name};
        want.insert(want.end(), c.lines.begin() + 1, c.lines.end());
        want.push_back("Done parsing parameters.");
        EXPECT_EQ(got, want);
        EXPECT_EQ(CurrentModel.NumberOfAllNodes, c.loads ? 3 : 0);
        EXPECT_EQ(f.form().TopPanel.Visible(), c.toolbars);
        EXPECT_EQ(f.form().ModeToolbarContainerPanel.Visible(), c.toolbars);
        // The demo controller and the toolbars exclude each other: exactly one of the two is
        // visible after start-up.
        EXPECT_EQ(DemoControllerForm->Visible(), !c.toolbars);
    }
}

TEST(StartupArguments, ArgvResetsTheViewToTheStartDefaults) {
    CommandFixture f;
    // Two arguments select demo mode, so the button applies the start defaults without trying to
    // open "a" or "b".
    f.shell.app.arguments = {"a", "b"};
    f.form().TopPanel.LoadModelFromArgumentFileButton.ClickByUser();
    DisplaySection& d = f.form().Display;
    // From here on, several settings are moved away from what the first click left: projection,
    // transparency, wind, vector scale and perspective distance. The second click has to bring
    // them back.
    SetGuiStateCommand(f.form(), "OrthographicViewProjection");
    SetGuiStateCommandInt(f.form(), "TextileSurfaceTransparency", 5);
    SetGuiStateCommand(f.form(), "EnableWindLoading");
    f.form().Vectors.VectorScaleTrackBar.SetPosition(3);
    f.form().View.PerspectiveDistanceTrackBar.SetPosition(900);
    f.form().TopPanel.LoadModelFromArgumentFileButton.ClickByUser();
    // The expected values undo the changes above: transparency returns from 5 to 50, the vector
    // scale from 3 to 100 and the distance from 900 to 350. The angle, colours, boxes and sun
    // checked after them were not touched in between and simply have to hold their defaults.
    EXPECT_TRUE(f.form().View.PerspectiveViewCheckBox.Checked());
    EXPECT_EQ(d.TransparencyTrackBar.Position(), 50);
    EXPECT_FALSE(f.form().ModeToolbarContainerPanel.Mode_0_1_ToolbarPanel.ShowWindTeEffectSpeedButton.Down());
    EXPECT_EQ(f.form().Vectors.VectorScaleTrackBar.Position(), 100);
    EXPECT_EQ(f.form().View.PerspectiveDistanceTrackBar.Position(), 350);
    EXPECT_EQ(f.form().View.PerspectiveHorizontalAngleTrackBar.Position(), 270);
    EXPECT_EQ(f.form().TextileSurfaces.TextileSurfaceColorShape.BrushColor(), RgbColor(255, 128, 64));
    EXPECT_EQ(f.form().Vectors.VectorsColorShape.BrushColor(), RgbColor(83, 0, 83));
    EXPECT_TRUE(d.ShowSkyBoxCheckBox.Checked());
    EXPECT_TRUE(f.form().TextileSurfaces.ShowTextileLinksCheckBox.Checked());
    EXPECT_FALSE(f.form().TextileSurfaces.ShowWarpNetLinesCheckBox.Checked());
    EXPECT_EQ(SunPosition.x, -13.0f);
    EXPECT_EQ(SunPosition.y, -30.0f);
    EXPECT_EQ(SunPosition.z, 18.0f);
}

TEST(UndoRedo, StayDisabledAndRecordNothing) {
    CommandFixture f;
    // A step is offered first, so that the empty memos and disabled buttons show it was dropped
    // and not merely that nothing was ever recorded.
    RecordUndoStep(f.form(), "Model.Elastify ()");
    f.form().TopPanel.TeUndoButton.Click();
    f.form().TopPanel.TeRedoButton.Click();
    EXPECT_FALSE(f.form().TopPanel.TeUndoButton.Enabled());
    EXPECT_FALSE(f.form().TopPanel.TeRedoButton.Enabled());
    // Both memos are checked, since a recorded step could appear in the undo list and an undo
    // click could move it to the redo list.
    EXPECT_TRUE(f.form().CommandHistory.CommandUndoMemo.Lines().Lines().empty());
    EXPECT_TRUE(f.form().CommandHistory.CommandRedoMemo.Lines().Lines().empty());
    EXPECT_TRUE(f.console().empty());
}

}  // namespace
}  // namespace orvane
