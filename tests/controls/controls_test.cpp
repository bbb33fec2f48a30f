// Control semantics: handlers run once per real change, track bars clamp, groups release each other.
#include <gtest/gtest.h>

#include <stdexcept>

#include "controls/controls.h"
#include "support/recording_services.h"

namespace orvane {
namespace {

// The window and container the tests below put their controls in. The member order matters: panel
// takes the form's address, so the form must be built first and is destroyed last. A test declares
// its Host before its controls so that they are destroyed before their parent.
struct Host {
    Form form{"TestForm", "Test"};
    Panel panel{&form, "Panel"};
};

TEST(CheckBox, ClickHandlerRunsOnlyWhenTheTickChanges) {
    Host h;
    CheckBox box(&h.panel, "ShowCablesCheckBox", "Show cables");
    int clicks = 0;
    box.OnClick = [&] { ++clicks; };
    // A new box starts unticked, so this sets the state it already has and the count stays 0.
    box.SetChecked(false);
    EXPECT_EQ(clicks, 0);
    box.SetChecked(true);
    // The repeat changes nothing, so the two calls count one click; a change made from code runs
    // OnClick just as the user's click does.
    box.SetChecked(true);
    EXPECT_EQ(clicks, 1);
    box.ClickByUser();
    EXPECT_FALSE(box.Checked());
    EXPECT_EQ(clicks, 2);
    box.SetEnabled(false);
    box.ClickByUser();
    EXPECT_EQ(clicks, 2) << "a disabled box ignores the mouse";
}

TEST(TrackBar, ClampsToItsRangeAndFiresOnlyOnRealChange) {
    Host h;
    TrackBar bar(&h.panel, "TransparencyTrackBar", 0, 100, 50);
    std::vector<int> seen;
    // The handler reads the position back, so the list also shows that the new value is stored
    // before OnChange runs.
    bar.OnChange = [&] { seen.push_back(bar.Position()); };
    struct Case {
        int set;
        int expect;
    };
    // The cases share one bar, so each starts where the one before ended: 50 is no change, 150 is
    // cut to 100 and fires, 100 is no change, -7 is raised to 0 and fires, 30 fires. That gives
    // the three entries 100, 0, 30.
    for (Case c : {Case{50, 50}, Case{150, 100}, Case{100, 100}, Case{-7, 0}, Case{30, 30}}) {
        bar.SetPosition(c.set);
        EXPECT_EQ(bar.Position(), c.expect) << "set " << c.set;
    }
    EXPECT_EQ(seen, (std::vector<int>{100, 0, 30}));
    // Narrowing the range drags the position along and reports it once.
    bar.SetRange(40, 60);
    // The bar stood at 30, below the new minimum, so it moves to the nearest allowed value, 40.
    EXPECT_EQ(bar.Position(), 40);
    EXPECT_EQ(seen.back(), 40);
    // The constructor clamps its starting position too: 999 in a range of 1 to 300 becomes 300.
    TrackBar start_outside(&h.panel, "Outside", 1, 300, 999);
    EXPECT_EQ(start_outside.Position(), 300);
}

TEST(EditAndCombo, ChangeHandlersRunOnlyOnRealChange) {
    Host h;
    Edit edit(&h.panel, "SpinToDistanceViewEdit", "0");
    int edits = 0;
    edit.OnChange = [&] { ++edits; };
    edit.SetText("0");
    edit.SetText("35");
    edit.SetText("35");
    EXPECT_EQ(edits, 1);

    ComboBox combo(&h.panel, "SurfaceStyleComboBox", {"Textured", "Smooth shaded", "Flat shaded", "Lines", "Points"}, 1);
    int changes = 0;
    combo.OnChange = [&] { ++changes; };
    // The combo was built with entry 1 selected, so this is no change.
    combo.SetItemIndex(1);
    EXPECT_EQ(changes, 0);
    combo.SetItemIndex(9);  // past the end: the last entry
    EXPECT_EQ(combo.ItemIndex(), 4);
    EXPECT_EQ(combo.Text(), "Points");
    combo.SetItemIndex(-5);  // below -1: none
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_EQ(changes, 2);
    // Two changes are counted so far (to entry 4, then to none). This selection is the third and
    // the typed text the fourth, although typing alters both the text and the index.
    combo.SetItemIndex(2);
    combo.SetText("Berlin");  // typing leaves no entry selected
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_EQ(combo.Text(), "Berlin");
    EXPECT_EQ(changes, 4);
}

TEST(RadioButton, CheckingOneUnchecksItsGroupSilently) {
    Host h;
    RadioButton none(&h.panel, "NoneLoadRadioButton", "None");
    RadioButton constz(&h.panel, "ConstantZLoadRadioButton", "Constant Z");
    // The last argument names the button's group; the two buttons above leave it out and so share
    // the default one.
    RadioButton other_group(&h.panel, "SortXRadioButton", "X", "sort");
    int none_clicks = 0, z_clicks = 0;
    none.OnClick = [&] { ++none_clicks; };
    constz.OnClick = [&] { ++z_clicks; };
    other_group.SetChecked(true);
    none.SetChecked(true);
    constz.ClickByUser();
    EXPECT_FALSE(none.Checked());
    EXPECT_TRUE(constz.Checked());
    EXPECT_TRUE(other_group.Checked()) << "another group is not touched";
    // The one click comes from SetChecked(true) above. Losing the tick to the other button added
    // none.
    EXPECT_EQ(none_clicks, 1);
    EXPECT_EQ(z_clicks, 1);
    constz.ClickByUser();
    EXPECT_EQ(z_clicks, 1) << "a checked radio button stays checked and silent";
}

TEST(SpeedButton, GroupsReleaseEachOtherWithoutRunningTheirHandlers) {
    Host h;
    SpeedButton a(&h.panel, "ToggleOrvaneScriptServerFormTeSpeedButton");
    SpeedButton b(&h.panel, "DemoControllerFormTeSpeedButton");
    SpeedButton own(&h.panel, "ToggleAnimationFormTeSpeedButton");
    // The shared index 2 ties the two buttons together, and AllowAllUp lets a button that is down
    // be released by clicking it again.
    for (SpeedButton* s : {&a, &b}) {
        s->SetGroupIndex(2);
        s->SetAllowAllUp(true);
    }
    own.SetGroupIndex(1);
    own.SetAllowAllUp(true);
    int a_clicks = 0, b_clicks = 0;
    a.OnClick = [&] { ++a_clicks; };
    b.OnClick = [&] { ++b_clicks; };

    // This button goes down first, so that the presses in group 2 have something they could
    // wrongly release.
    own.ClickByUser();
    a.ClickByUser();
    EXPECT_TRUE(a.Down());
    b.ClickByUser();
    EXPECT_TRUE(b.Down());
    EXPECT_FALSE(a.Down());
    EXPECT_TRUE(own.Down()) << "a group of its own";
    // Still 1 after b took over: a was released without its handler running.
    EXPECT_EQ(a_clicks, 1);
    EXPECT_EQ(b_clicks, 1);
    b.ClickByUser();  // all up allowed
    EXPECT_FALSE(b.Down());
    // The click that releases the button runs the handler like the one that pressed it.
    EXPECT_EQ(b_clicks, 2);
}

TEST(SpeedButton, WithoutAllUpTheDownButtonStaysDownAndGroupZeroNeverStays) {
    Host h;
    SpeedButton inspect(&h.panel, "Inspect");
    SpeedButton edit(&h.panel, "Edit");
    SpeedButton plain(&h.panel, "Plain");
    // AllowAllUp is left unset here, so once a button of group 5 is down, one of them has to stay
    // down.
    inspect.SetGroupIndex(5);
    edit.SetGroupIndex(5);
    inspect.SetDown(true);
    int clicks = 0;
    inspect.OnClick = [&] { ++clicks; };
    inspect.ClickByUser();
    EXPECT_TRUE(inspect.Down());
    EXPECT_EQ(clicks, 1) << "the click still runs";
    // Code cannot release the button either, since that would leave the group with none down;
    // pressing edit below does release it.
    inspect.SetDown(false);
    EXPECT_TRUE(inspect.Down());
    edit.SetDown(true);
    EXPECT_FALSE(inspect.Down());
    // This button was given no group, so it has no down state to keep.
    plain.SetDown(true);
    EXPECT_FALSE(plain.Down());
}

TEST(HeaderSection, RollupRunsBothWaysOnce) {
    Host h;
    HeaderSection console(&h.panel, "TeHeaderPanel8", "Console", false);
    int calls = 0;
    console.OnRollup = [&] { ++calls; };
    // The section was built unrolled, so this runs no handler; the two toggles after it roll it up
    // and down again, which makes the 2 calls.
    console.SetRolled(false);
    console.ToggleByUser();
    console.ToggleByUser();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(console.Rolled());
}

TEST(Memo, AppendsWholeLinesAndCountsResets) {
    Host h;
    Memo memo(&h.panel, "Memo1");
    int notes = 0;
    // The comparison adds 1 for a content change and 0 for any other kind of notice.
    memo.SetObserver([&](Control&, ControlChange c) { notes += c == ControlChange::Content; });
    memo.Lines().Add("Running script...");
    // A line break inside the text splits it, so this adds two lines, for three in all, but sends
    // one notice. With the first Add and the Clear below that makes 3 notes.
    memo.Lines().Add("a\r\nb");
    EXPECT_EQ(memo.Lines().Count(), 3);
    EXPECT_EQ(memo.Lines().Generation(), 0u) << "appending never resets the view";
    memo.Lines().Clear();
    EXPECT_EQ(memo.Lines().Count(), 0);
    EXPECT_EQ(memo.Lines().Generation(), 1u);
    EXPECT_EQ(notes, 3);
    // The final line break ends the last line and does not start an empty one, so the text reads
    // back without it.
    memo.Lines().SetText("x\ny\n");
    EXPECT_EQ(memo.Lines().Text(), "x\ny");
}

TEST(StringGrid, KeepsCellsOnResizeAndIgnoresOutsideWrites) {
    Host h;
    StringGrid grid(&h.panel, "ScriptsStringGrid", 1, 2);
    grid.SetCell(0, 1, "Shading");
    // The grid has one column and two rows, so this cell does not exist. The write is dropped
    // without growing the grid, and reading the cell gives an empty string.
    grid.SetCell(5, 5, "lost");
    grid.SetRowCount(4);
    EXPECT_EQ(grid.Cell(0, 1), "Shading");
    EXPECT_EQ(grid.Cell(5, 5), "");
    int selects = 0;
    grid.OnSelectCell = [&] { ++selects; };
    // A row past the end selects the last one: with 4 rows, 99 becomes 3.
    grid.Select(0, 99);
    EXPECT_EQ(grid.Row(), 3);
    // Shrinking to 2 rows pulls the selection from row 3 to row 1 without running OnSelectCell, so
    // selects stays at 1.
    grid.SetRowCount(2);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(selects, 1);
}

TEST(StringGrid, ColumnWidthsFollowTheColumns) {
    Host h;
    StringGrid grid(&h.panel, "ScriptsStringGrid", 1, 1);
    EXPECT_EQ(grid.ColWidth(0), 64);
    grid.SetColWidth(0, 280);
    grid.SetColWidth(1, 50);   // outside the grid
    grid.SetColWidth(0, -5);   // not a width
    EXPECT_EQ(grid.ColWidth(0), 280);
    // A column outside the grid has width 0, unlike a new column, which starts at 64.
    EXPECT_EQ(grid.ColWidth(1), 0);
    grid.SetColCount(3);
    EXPECT_EQ(grid.ColWidth(0), 280);
    EXPECT_EQ(grid.ColWidth(2), 64);
    grid.SetColCount(1);
    grid.SetColCount(2);
    EXPECT_EQ(grid.ColWidth(1), 64);  // a column removed and added again starts afresh
}

// A control moved into another window's container outlives that window (the library column goes back to the
// main window's ownership when the library window closes for good): it must not reach back into it.
TEST(Control, AControlMovedIntoAContainerOutlivesIt) {
    Host h;
    // Declared outside the inner block so that the column is still alive when the library form and
    // its panel are destroyed.
    Panel column(&h.panel, "LibraryTePanel");
    Label inside(&column, "Inside");
    {
        Form library("TForm4", "Library");
        Panel display(&library, "DisplayPanel");
        column.SetParent(display);
        EXPECT_EQ(column.Parent(), &display);
    }
    // The destroyed panel has cleared the column's parent, which would otherwise point at a dead
    // object. The column's own child keeps its place, as the next check shows.
    EXPECT_EQ(column.Parent(), nullptr);
    EXPECT_EQ(inside.Parent(), &column);
    column.SetParent(h.panel);  // a control without a parent stays where it is
    EXPECT_EQ(column.Parent(), nullptr);
}

TEST(Control, ColourChangesAreLookChanges) {
    Host h;
    Memo memo(&h.panel, "LocalScriptMemo");
    std::vector<ControlChange> changes;
    memo.SetObserver([&](Control&, ControlChange c) { changes.push_back(c); });
    EXPECT_EQ(memo.Color(), kClDefault);
    memo.SetColor(clScrollBar);
    // The same colour again is no change, so one Look notice is expected for the two calls.
    memo.SetColor(clScrollBar);
    EXPECT_EQ(changes, (std::vector<ControlChange>{ControlChange::Look}));
    EXPECT_TRUE(IsSystemColor(clWindow));
    EXPECT_FALSE(IsSystemColor(clSilver));
}

TEST(Form, ShowHideAndCloseRunTheirEvents) {
    Form form("TForm3", "Animation Controller");
    EXPECT_FALSE(form.Visible());
    int shows = 0, hides = 0;
    form.OnShow = [&] { ++shows; };
    form.OnHide = [&] { ++hides; };
    form.ShowForm();
    form.ShowForm();
    // OnClose gets the decision by reference; setting it to false keeps the form visible and
    // OnHide from running.
    form.OnClose = [](bool& close) { close = false; };
    form.Close();
    EXPECT_TRUE(form.Visible());
    form.OnClose = nullptr;
    form.Close();
    // The second ShowForm and the refused Close count for nothing, which leaves one show and one
    // hide.
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(form.Visible());
}

TEST(Container, ChildrenKeepDeclarationOrderAndCanBeFound) {
    Host h;
    Panel inner(&h.panel, "Inner");
    CheckBox box(&inner, "Deep");
    Button button(&h.panel, "Later");
    // Children holds direct children alone: Inner and Later, not Deep, which FindControl still
    // reaches through Inner.
    ASSERT_EQ(h.panel.Children().size(), 2u);
    EXPECT_EQ(h.panel.Children()[0], &inner);
    EXPECT_EQ(h.form.FindControl("Deep"), &box);
    EXPECT_EQ(h.form.FindControl("Missing"), nullptr);
    inner.SetVisible(false);
    EXPECT_FALSE(box.Showing());
}

TEST(Timer, TicksOnlyWhileEnabled) {
    Host h;
    Timer timer(&h.form, "Timer1", 40, true);
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    timer.Tick();
    timer.SetTimerEnabled(false);
    timer.Tick();
    // An interval below 1 is raised to 1.
    timer.SetInterval(0);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(timer.Interval(), 1);
}

TEST(Application, AnEscapingExceptionIsShownAndTheLoopGoesOn) {
    RecordingServices services;
    Application app(services);
    app.title = "Orvane Designer";
    int after = 0;
    // Dispatch has to catch this itself: if it escaped, the test would end here and the second
    // Dispatch would never run. The exception's text becomes the message box's text.
    app.Dispatch([] { throw std::runtime_error("'abc' is not a valid floating point value"); });
    app.Dispatch([&] { ++after; });
    ASSERT_EQ(services.message_boxes.size(), 1u);
    EXPECT_EQ(services.message_boxes[0], "'abc' is not a valid floating point value");
    EXPECT_EQ(after, 1);
}

TEST(Application, ActivationHooksRunOnChangeAndIdleReportsDone) {
    RecordingServices services;
    Application app(services);
    std::string log;
    app.OnActivate = [&] { log += "A"; };
    app.OnDeactivate = [&] { log += "D"; };
    app.SetActive(true);
    // Already active, so no hook runs; the four calls log three letters.
    app.SetActive(true);
    app.SetActive(false);
    app.SetActive(true);
    EXPECT_EQ(log, "ADA");
    // With no OnIdle set, the pass reports that it is done.
    EXPECT_TRUE(app.Idle());
    app.OnIdle = [](bool& done) { done = false; };
    EXPECT_FALSE(app.Idle());
    app.OnIdle = [](bool&) { throw std::runtime_error("idle failed"); };
    EXPECT_TRUE(app.Idle()) << "a failing idle pass waits for the next event";
    EXPECT_EQ(services.message_boxes.back(), "idle failed");
}

TEST(DragAndDrop, ADropReachesTheTargetOnlyWhenItsDragOverAccepts) {
    Host h;
    Image tool(&h.panel, "PresetImage3");
    Button button(&h.panel, "Button5", "Mouse");
    Image target(&h.panel, "Image1");
    tool.SetDragMode(DragMode::Automatic);
    EXPECT_TRUE(tool.DragAutomatic());
    EXPECT_FALSE(button.DragAutomatic()) << "controls drag only when asked to";

    // Without OnDragOver a control takes no drop, even with OnDragDrop set.
    std::string drops;
    target.OnDragDrop = [&](Control& source, int x, int y) {
        drops += source.Name() + "@" + std::to_string(x) + "," + std::to_string(y) + " ";
    };
    EXPECT_FALSE(target.DragOver(tool, 5, 6));
    EXPECT_FALSE(target.DragDrop(tool, 5, 6));
    EXPECT_EQ(drops, "");

    // The handler sees the source and the point; accept starts true, and a refusal keeps OnDragDrop from
    // running.
    std::string asked;
    // The sign logs accept as it arrives, before the handler overwrites it, so a plus even for the
    // refused button shows that it starts true.
    target.OnDragOver = [&](Control& source, int x, int y, bool& accept) {
        asked += source.Name() + "@" + std::to_string(x) + "," + std::to_string(y) + (accept ? "+ " : "- ");
        accept = source.Kind() == ControlKind::Image;
    };
    EXPECT_TRUE(target.DragOver(tool, 1, 2));
    // DragDrop asks OnDragOver again by itself, which is why the drops appear in asked as well.
    // The button is no Image, so it is refused and leaves no entry in drops.
    EXPECT_FALSE(target.DragDrop(button, 3, 4));
    // The point lies outside the usual coordinates and reaches both handlers unchanged.
    EXPECT_TRUE(target.DragDrop(tool, -7, 250));
    EXPECT_EQ(asked, "PresetImage3@1,2+ Button5@3,4+ PresetImage3@-7,250+ ");
    EXPECT_EQ(drops, "PresetImage3@-7,250 ");

    // A target that accepts but has no OnDragDrop takes the drop and does nothing.
    target.OnDragDrop = nullptr;
    EXPECT_TRUE(target.DragDrop(tool, 0, 0));
}

}  // namespace
}  // namespace orvane
