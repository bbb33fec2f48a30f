// The Qt front end keeps controls and widgets in step both ways, and every user event reaches the program
// through the application's dispatch (runs on Qt's offscreen platform).
#include "qtui/front_end.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSlider>
#include <QToolButton>
#include <stdexcept>

#include "qt_app.h"
#include "support/recording_services.h"

namespace orvane {
namespace {

using testing::QtApp;

struct Window : Form {
    Window() : Form("TestWindow", "Test") {}
    CheckBox ShowCablesCheckBox{this, "ShowCablesCheckBox", "Show cables"};
    TrackBar TransparencyTrackBar{this, "TransparencyTrackBar", 0, 100, 50};
    Edit SpinToDistanceViewEdit{this, "SpinToDistanceViewEdit", "0"};
    Panel Toggles{this, "Toggles"};
    SpeedButton First{&Toggles, "First", "First"};
    SpeedButton Second{&Toggles, "Second", "Second"};
    HeaderSection Console{this, "ConsoleSection", "Console", false};
    Memo Memo1{&Console, "Memo1"};
};

struct FrontEndFixture : ::testing::Test {
    FrontEndFixture() : app(recorded) {
        QtApp();
        for (SpeedButton* b : {&window.First, &window.Second}) {
            b->SetGroupIndex(3);
            b->SetAllowAllUp(true);
        }
        front_end = std::make_unique<FrontEnd>(app, qt_services);
        front_end->Callbacks().form_created(window);
        window.ShowForm();
    }
    ~FrontEndFixture() override { front_end->Shutdown(); }
    template <class W>
    W* Find(const char* name) {
        return front_end->WindowOf(window)->findChild<W*>(name);
    }

    RecordingServices recorded;
    QtServices qt_services;
    Application app;
    Window window;
    std::unique_ptr<FrontEnd> front_end;
};

TEST_F(FrontEndFixture, ChangesFromCodeReachTheWidgets) {
    window.ShowCablesCheckBox.SetChecked(true);
    window.TransparencyTrackBar.SetPosition(500);
    window.SpinToDistanceViewEdit.SetText("3,5");
    window.Memo1.Lines().Add("Running script...");
    window.Memo1.Lines().Add("Done.");
    window.Second.SetDown(true);
    EXPECT_TRUE(Find<QCheckBox>("ShowCablesCheckBox")->isChecked());
    EXPECT_EQ(Find<QWidget>("TransparencyTrackBar")->findChild<QSlider*>()->value(), 100);
    EXPECT_EQ(Find<QLineEdit>("SpinToDistanceViewEdit")->text(), "3,5");
    EXPECT_EQ(Find<QPlainTextEdit>("Memo1")->toPlainText(), "Running script...\nDone.");
    EXPECT_TRUE(Find<QToolButton>("Second")->isChecked());
    window.Memo1.Lines().Clear();
    window.Memo1.Lines().Add("after clear");
    EXPECT_EQ(Find<QPlainTextEdit>("Memo1")->toPlainText(), "after clear");
    window.Console.SetRolled(true);
    EXPECT_FALSE(Find<QPlainTextEdit>("Memo1")->isVisibleTo(Find<QWidget>("ConsoleSection")));
    window.ShowCablesCheckBox.Hide();
    EXPECT_FALSE(Find<QCheckBox>("ShowCablesCheckBox")->isVisibleTo(front_end->WindowOf(window)));

    // Colours: a plain colour with red in the low byte, a system colour from the desktop's palette, and back.
    auto* memo = Find<QPlainTextEdit>("Memo1");
    window.Memo1.SetColor(0x0000FF);
    EXPECT_EQ(memo->palette().color(QPalette::Base), QColor(255, 0, 0));
    window.Memo1.SetColor(clWindow);
    EXPECT_EQ(memo->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
    window.Memo1.SetColor(kClDefault);
    EXPECT_EQ(memo->palette(), QApplication::palette());
}

TEST_F(FrontEndFixture, UserChangesRunTheHandlersOnce) {
    int clicks = 0, changes = 0, edits = 0;
    window.ShowCablesCheckBox.OnClick = [&] { ++clicks; };
    window.TransparencyTrackBar.OnChange = [&] { ++changes; };
    window.SpinToDistanceViewEdit.OnChange = [&] { ++edits; };
    Find<QCheckBox>("ShowCablesCheckBox")->click();
    EXPECT_TRUE(window.ShowCablesCheckBox.Checked());
    auto* slider = Find<QWidget>("TransparencyTrackBar")->findChild<QSlider*>();
    slider->setValue(70);
    slider->setValue(70);
    EXPECT_EQ(window.TransparencyTrackBar.Position(), 70);
    emit Find<QLineEdit>("SpinToDistanceViewEdit")->textEdited("35");
    EXPECT_EQ(window.SpinToDistanceViewEdit.Text(), "35");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(edits, 1);

    // A speed button pressed by the user releases its group mate in both the control and the widget.
    Find<QToolButton>("First")->click();
    Find<QToolButton>("Second")->click();
    EXPECT_TRUE(window.Second.Down());
    EXPECT_FALSE(window.First.Down());
    EXPECT_FALSE(Find<QToolButton>("First")->isChecked());
}

TEST_F(FrontEndFixture, AHandlerThatThrowsIsShownAndTheWidgetFollowsTheControl) {
    window.ShowCablesCheckBox.OnClick = [] {
        throw std::runtime_error("'x' is not a valid floating point value");
    };
    Find<QCheckBox>("ShowCablesCheckBox")->click();
    ASSERT_EQ(recorded.message_boxes.size(), 1u);
    EXPECT_EQ(recorded.message_boxes[0], "'x' is not a valid floating point value");
    EXPECT_EQ(Find<QCheckBox>("ShowCablesCheckBox")->isChecked(), window.ShowCablesCheckBox.Checked());
}

TEST_F(FrontEndFixture, ClosingAToolWindowGoesThroughTheFormsClose) {
    Form tool("ToolWindow", "Tool");
    tool.SetToolWindow(true);
    int hides = 0;
    tool.OnHide = [&] { ++hides; };
    front_end->Callbacks().form_created(tool);
    tool.ShowForm();
    ASSERT_TRUE(front_end->WindowOf(tool)->isVisible());
    front_end->WindowOf(tool)->close();
    EXPECT_FALSE(tool.Visible());
    EXPECT_FALSE(front_end->WindowOf(tool)->isVisible());
    EXPECT_EQ(hides, 1);
    front_end->Callbacks().form_released(tool);
    EXPECT_EQ(front_end->WindowOf(tool), nullptr);
}

TEST_F(FrontEndFixture, PicturesAndTheViewTakeDropsButOnlyFromControlsOfTheProgram) {
    // Qt's offscreen platform runs no drag session, so the drag itself is not played here; the control
    // layer's tests cover what a drop does. Here: which widgets take drops, and that data dragged in from
    // outside the program (a drag with no source widget) never reaches a handler, even when it carries the
    // program's format.
    Image target(&window, "Image1");
    int handled = 0;
    target.OnDragOver = [&](Control&, int, int, bool&) { ++handled; };
    target.OnDragDrop = [&](Control&, int, int) { ++handled; };
    front_end->Callbacks().form_released(window);
    front_end->Callbacks().form_created(window);
    window.ShowForm();
    QWidget* target_widget = Find<QWidget>("Image1");
    ASSERT_NE(target_widget, nullptr);
    EXPECT_TRUE(target_widget->acceptDrops());

    QMimeData data;
    data.setData("application/x-orvane-control", QByteArray());
    QDragMoveEvent move(QPoint(7, 9), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target_widget, &move);
    EXPECT_FALSE(move.isAccepted());
    QDropEvent drop(QPointF(11, 13), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target_widget, &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_EQ(handled, 0);
}

// A control moved into another container takes its widget along, into the other window, placed by its
// alignment; a speed button's drop-down menu lists the visible items of its pop-up menu.
TEST_F(FrontEndFixture, AMovedControlTakesItsWidgetIntoTheOtherWindow) {
    Form tool("LibraryWindow", "Library");
    tool.SetToolWindow(true);
    Panel display(&tool, "DisplayPanel");
    display.SetAlign(Align::Client);
    front_end->Callbacks().form_created(tool);
    tool.ShowForm();
    QWidget* widget = Find<QWidget>("Toggles");
    ASSERT_NE(widget, nullptr);
    window.Toggles.SetAlign(Align::Right);
    window.Toggles.SetParent(display);
    EXPECT_EQ(widget->window(), front_end->WindowOf(tool));
    EXPECT_TRUE(widget->isVisibleTo(front_end->WindowOf(tool)));
    EXPECT_EQ(Find<QWidget>("Toggles"), nullptr) << "no longer in the first window";
    window.Toggles.SetParent(window);
    EXPECT_EQ(widget->window(), front_end->WindowOf(window));
    EXPECT_TRUE(widget->isVisibleTo(front_end->WindowOf(window)));
    front_end->Callbacks().form_released(tool);
}

TEST_F(FrontEndFixture, ASpeedButtonOpensItsDropDownMenu) {
    Form tool("MenuWindow", "Menu");
    SpeedButton open(&tool, "OpenButton", "Open...");
    PopupMenu menu(&tool, "OpenMenu");
    MenuItem load(&menu, "LoadItem", "Load...");
    MenuItem hidden(&menu, "HiddenItem", "Hidden");
    hidden.Hide();
    int loads = 0;
    load.OnClick = [&] { ++loads; };
    open.SetDropDownMenu(&menu);
    front_end->Callbacks().form_created(tool);
    tool.ShowForm();
    auto* button = front_end->WindowOf(tool)->findChild<QToolButton*>("OpenButton");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->menu(), nullptr);
    EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
    emit button->menu()->aboutToShow();
    ASSERT_EQ(button->menu()->actions().size(), 1);
    EXPECT_EQ(button->menu()->actions()[0]->text(), "Load...");
    button->menu()->actions()[0]->trigger();
    EXPECT_EQ(loads, 1);
    front_end->Callbacks().form_released(tool);
}

// Widgets are built when they are first shown: a window when its form is first shown, the controls of a hidden
// panel or a rolled-up section when it is first shown or unrolled.  They show what their controls hold by then,
// and a control moved into such a container meanwhile comes along with its widget.
TEST_F(FrontEndFixture, WidgetsBuiltOnFirstShowShowWhatTheirControlsHoldThen) {
    struct Tool : Form {
        Tool() : Form("LateWindow", "Late") {}
        CheckBox Check{this, "LateCheckBox", "Late"};
        TrackBar Bar{this, "LateTrackBar", 0, 100, 10};
        ComboBox Combo{this, "LateComboBox"};
        Panel Hidden{this, "HiddenPanel"};
        LabeledEdit Inside{&Hidden, "InsideEdit", "Inside"};
        HeaderSection Section{this, "RolledSection", "Rolled", true};
        Memo Log{&Section, "LogMemo"};
        Panel Holder{&Section, "HolderPanel"};
    } tool;
    tool.Hidden.Hide();
    front_end->Callbacks().form_created(tool);
    // Changed while the window was never shown.
    tool.Check.SetChecked(true);
    tool.Bar.SetPosition(64);
    tool.Combo.SetItems({"Sky", "Grid"});
    tool.Combo.SetItemIndex(1);
    tool.Inside.SetText("2,5");
    tool.Log.Lines().Add("first");
    tool.Log.Lines().Add("second");
    EXPECT_EQ(front_end->WindowOf(tool), nullptr);
    // A control of the open window moved into the never-shown one, into a section not yet unrolled.
    QWidget* moved = Find<QWidget>("Toggles");
    window.Toggles.SetParent(tool.Holder);
    EXPECT_EQ(Find<QWidget>("Toggles"), nullptr);

    tool.ShowForm();
    QWidget* top = front_end->WindowOf(tool);
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->findChild<QCheckBox*>("LateCheckBox")->isChecked());
    EXPECT_EQ(top->findChild<QWidget*>("LateTrackBar")->findChild<QSlider*>()->value(), 64);
    auto* combo = top->findChild<QComboBox*>("LateComboBox");
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentText(), "Grid");

    // The hidden panel's and the rolled section's controls come with their first showing.
    tool.Inside.SetText("3,5");
    tool.Hidden.Show();
    auto* inside = top->findChild<QWidget*>("InsideEdit");
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->findChild<QLineEdit*>()->text(), "3,5");
    EXPECT_TRUE(inside->isVisibleTo(top));
    tool.Log.Lines().Add("third");
    tool.Section.SetRolled(false);
    auto* log = top->findChild<QPlainTextEdit*>("LogMemo");
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->toPlainText(), "first\nsecond\nthird");
    EXPECT_TRUE(log->isVisibleTo(top));
    EXPECT_EQ(top->findChild<QWidget*>("Toggles"), moved) << "the moved control keeps its widget";
    EXPECT_TRUE(moved->isVisibleTo(top));
    // Later changes reach the widgets as for any other.
    tool.Log.Lines().Add("fourth");
    EXPECT_EQ(log->toPlainText(), "first\nsecond\nthird\nfourth");
    window.Toggles.SetParent(window);
    EXPECT_EQ(Find<QWidget>("Toggles"), moved);
    front_end->Callbacks().form_released(tool);
}

// The timers of a window run from the start, shown or not.
TEST_F(FrontEndFixture, TheTimersOfAWindowNeverShownRun) {
    struct Tool : Form {
        Tool() : Form("TimerWindow", "Timers") {}
        Panel Hidden{this, "HiddenPanel"};
        Timer Ticker{&Hidden, "Ticker", 1, true};
    } tool;
    tool.Hidden.Hide();
    int ticks = 0;
    tool.Ticker.OnTimer = [&] { ++ticks; };
    front_end->Callbacks().form_created(tool);
    QElapsedTimer clock;
    clock.start();
    while (ticks < 3 && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(front_end->WindowOf(tool), nullptr);
    tool.Ticker.SetTimerEnabled(false);
    const int stopped_at = ticks;
    clock.restart();
    while (clock.elapsed() < 30) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(ticks, stopped_at);
    front_end->Callbacks().form_released(tool);
}

// GL widgets need a real platform: ctest runs this one under a virtual X server (src/qtui/CMakeLists.txt).
TEST(FrontEndGlView, APanelOfItsOwnSizeStaysCentredAndFillsAgainWhenClientAligned) {
    QtApp();
    if (QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "GL widgets cannot be shown offscreen";
    struct ViewWindow : Form {
        ViewWindow() : Form("ViewWindow", "View") {}
        Panel Border{this, "Border"};
        GlPanel View{&Border, "View"};
    } window;
    window.SetClientSize(400, 300);
    window.Border.SetAlign(Align::Client);
    window.Border.SetChildFlow(Flow::Overlay);
    window.View.SetAlign(Align::Client);
    RecordingServices recorded;
    Application app(recorded);
    QtServices qt_services;
    FrontEnd front_end(app, qt_services);
    front_end.Callbacks().form_created(window);
    window.ShowForm();
    QWidget* top = front_end.WindowOf(window);
    QWidget* view = top->findChild<QWidget*>("View");
    QWidget* border = top->findChild<QWidget*>("Border");
    top->resize(400, 300);
    QCoreApplication::processEvents();
    window.View.SetAlign(Align::None);
    window.View.SetWidth(132);
    window.View.SetHeight(132);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->size(), QSize(132, 132));
    EXPECT_EQ(view->geometry().center(), border->rect().center());
    EXPECT_EQ(window.View.Width(), 132);
    window.View.SetAlign(Align::Client);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->size(), border->size());
    front_end.Shutdown();
}

}  // namespace
}  // namespace orvane
