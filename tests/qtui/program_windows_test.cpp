// The program's windows as the front end shows them on a 1024 x 768 screen (ctest runs these under a virtual
// X server of that size, and again under the openbox window manager at that size and a larger one,
// src/qtui/CMakeLists.txt; without a display they are skipped): pictures of their own size shown whole, every
// toolbar control on the screen, tool windows clear of the toolbars and wholly on the screen with their
// frames, the demo controller at the bottom edge of the maximised main window.  The windows read a scratch
// copy of the application folder.
//
// With ORVANE_FRONT_END_SHOTS=<folder> each test saves pictures of the windows it checks there.
#include "program_windows.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>

namespace orvane {
namespace {

using testing::ProgramWindows;
using testing::QtApp;
using testing::UnderDisplay;

TEST(FrontEndProgram, PicturesOfTheirOwnSizeShowWhole) {
    if (!UnderDisplay()) GTEST_SKIP() << "needs a display";
    ProgramWindows p(ProgramWindows::kSampleModel);
    p.forms->script_server->ShowForm();
    p.forms->form3->ShowForm();
    ProgramWindows::Settle();
    struct Case {
        const Form& window;
        QSize size;
    };
    for (const Case& c : {Case{*p.forms->script_server, QSize(382, 510)}, Case{*p.forms->form3, QSize(164, 124)}}) {
        SCOPED_TRACE(c.window.Name());
        QWidget* picture = p.Find(c.window, "Image1");
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->size(), c.size);
        EXPECT_TRUE(picture->parentWidget()->rect().contains(picture->geometry()))
            << "the picture lies whole inside its panel";
    }
    // The script server's window opens wide and high enough for its canvas.
    QWidget* canvas = p.Find(*p.forms->script_server, "Image1");
    EXPECT_TRUE(p.WindowOf(*p.forms->script_server)->rect().contains(
        QRect(canvas->mapTo(p.WindowOf(*p.forms->script_server), QPoint(0, 0)), canvas->size())));
    p.Shot(*p.forms->script_server, "script_server");
    p.Shot(*p.forms->form3, "animation_controller");
}

TEST(FrontEndProgram, MainWindowAt1024x768ShowsEveryToolbarControlOnTheScreen) {
    if (!UnderDisplay()) GTEST_SKIP() << "needs a display";
    ProgramWindows p(ProgramWindows::kSampleModel);
    ASSERT_EQ(ProgramWindows::Area().size(), QSize(1024, 768)) << "run under a 1024 x 768 screen";
    TForm1& w = *p.forms->form1;
    // With both side panels shown, as wide as a user makes it.
    p.app.Dispatch([&] {
        w.TopPanel.ParametersPanelVisibleCheckBox.SetChecked(true);
        w.TopPanel.TasksPanelVisibleCheckBox.SetChecked(true);
    });
    p.MaximiseMain();
    const QRect screen = ProgramWindows::Area();
    EXPECT_TRUE(screen.contains(ProgramWindows::Frame(p.Main()))) << "the window fits the screen";
    int checked = 0;
    for (const char* bar : {"TopPanel", "ModeToolbarContainerPanel"}) {
        QWidget* toolbar = p.Find(w, bar);
        ASSERT_NE(toolbar, nullptr) << bar;
        ASSERT_TRUE(toolbar->isVisible()) << bar;
        for (QWidget* control : toolbar->findChildren<QWidget*>()) {
            if (!control->property("orvaneControl").isValid() || !control->isVisible()) continue;
            if (!qobject_cast<QAbstractButton*>(control) && !qobject_cast<QComboBox*>(control)) continue;
            ++checked;
            EXPECT_TRUE(screen.contains(ProgramWindows::GlobalRect(control)))
                << control->objectName().toStdString() << " lies off the screen";
            EXPECT_TRUE(toolbar->rect().contains(QRect(control->mapTo(toolbar, QPoint(0, 0)), control->size())))
                << control->objectName().toStdString() << " is cut by its toolbar";
        }
    }
    EXPECT_GE(checked, 20);
    for (const char* panel : {"ControlPanel", "TaskPanel"}) {
        QWidget* side = p.Find(w, panel);
        ASSERT_NE(side, nullptr);
        EXPECT_TRUE(screen.contains(ProgramWindows::GlobalRect(side))) << panel;
    }
    p.Shot(w, "main_window_1024x768");
}

TEST(FrontEndProgram, ToolWindowsOpenClearOfTheToolbars) {
    if (!UnderDisplay()) GTEST_SKIP() << "needs a display";
    ProgramWindows p(ProgramWindows::kSampleModel);
    p.MaximiseMain();
    TForm1& w = *p.forms->form1;
    // Opened as a user opens them: the toolbar's toggles and the library menu's "Show library".
    p.Find<QAbstractButton>(w, "ToggleAnimationFormTeSpeedButton")->click();
    p.Find<QAbstractButton>(w, "ToggleOrvaneScriptServerFormTeSpeedButton")->click();
    p.app.Dispatch([&] { w.TopPanel.Showlibrary1.Click(); });
    ProgramWindows::Settle();
    const int toolbars = ProgramWindows::GlobalRect(p.Find(w, "ModeToolbarContainerPanel")).bottom();
    ASSERT_GT(toolbars, ProgramWindows::GlobalRect(p.Find(w, "TopPanel")).bottom());
    for (const Form* tool : {static_cast<const Form*>(p.forms->form3.get()),
                             static_cast<const Form*>(p.forms->script_server.get()),
                             static_cast<const Form*>(p.forms->form4.get())}) {
        QWidget* window = p.WindowOf(*tool);
        ASSERT_TRUE(window->isVisible()) << tool->Name();
        EXPECT_GT(ProgramWindows::Frame(window).top(), toolbars) << tool->Name();
        EXPECT_TRUE(ProgramWindows::Area().contains(ProgramWindows::Frame(window))) << tool->Name();
    }
}

// Every window the program opens besides the main window, with its frame when a window manager frames it.
TEST(FrontEndProgram, EveryToolWindowLiesWhollyOnTheScreenWithItsFrame) {
    if (!UnderDisplay()) GTEST_SKIP() << "needs a display";
    ProgramWindows p(ProgramWindows::kSampleModel);
    p.MaximiseMain();
    TForm1& w = *p.forms->form1;
    const Form* animation = p.forms->form3.get();
    const Form* script_server = p.forms->script_server.get();
    const Form* library = p.forms->form4.get();
    const Form* textile = p.forms->textile_response.get();
    const Form* demo = p.forms->demo_controller.get();
    auto check = [&](const char* step, std::initializer_list<const Form*> tools) {
        SCOPED_TRACE(step);
        ProgramWindows::Settle();
        p.SettleFrames();
        const QRect area = ProgramWindows::Area();
        for (const Form* tool : tools) {
            QWidget* window = p.WindowOf(*tool);
            ASSERT_TRUE(window && window->isVisible()) << tool->Name();
            if (testing::WindowManagerRuns()) {
                EXPECT_FALSE(window->windowHandle()->frameMargins().isNull()) << tool->Name() << " has no frame";
            }
            const QRect frame = ProgramWindows::Frame(window);
            EXPECT_TRUE(area.contains(frame)) << tool->Name() << " at " << frame.left() << "," << frame.top()
                                              << " size " << frame.width() << "x" << frame.height();
        }
    };
    p.Find<QAbstractButton>(w, "ToggleAnimationFormTeSpeedButton")->click();
    p.Find<QAbstractButton>(w, "ToggleOrvaneScriptServerFormTeSpeedButton")->click();
    p.app.Dispatch([&] {
        w.TopPanel.Showlibrary1.Click();
        // Its sections unrolled: the library window at its tallest.
        w.LibraryModels.SetRolled(false);
        p.forms->textile_response->ShowForm();
    });
    check("opened from the toolbar", {animation, script_server, library, textile});
    // The demo controller takes the script server's place.
    p.Find<QAbstractButton>(w, "DemoControllerButton")->click();
    check("\"Demo\" pressed", {demo, animation, library, textile});
}

// The animation controller enlarged to show its key frames, at widths from narrow to wide, as high as its
// content needs at that width: the graph whole at its own size, every control whole in the window and clear
// of every other, the seven key-value bars at full length and the file names readable.
TEST(FrontEndProgram, AnimationControllerShowsItsKeyFramesWholeAtEveryWidth) {
    if (!UnderDisplay()) GTEST_SKIP() << "needs a display";
    ProgramWindows p(ProgramWindows::kSampleModel);
    TForm3& animation = *p.forms->form3;
    p.app.Dispatch([&] { animation.ShowForm(); });
    ProgramWindows::Settle();
    p.SettleFrames();
    QWidget* window = p.WindowOf(animation);
    for (const int width : {360, 480, 640, 800}) {
        SCOPED_TRACE("width " + std::to_string(width));
        const QSize size(width, window->layout()->totalHeightForWidth(width));
        window->resize(size);
        testing::WaitUntil([&] { return window->size() == size; });
        ProgramWindows::Settle(100);
        ASSERT_EQ(window->size(), size);
        const QRect client = window->rect();
        auto rect_of = [&](const QWidget* w) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); };

        QWidget* graph = p.Find(animation, "Image1");
        EXPECT_EQ(graph->size(), QSize(164, 124));
        EXPECT_TRUE(client.contains(rect_of(graph))) << "the graph lies whole in the window";
        EXPECT_TRUE(graph->parentWidget()->rect().contains(graph->geometry())) << "and in its panel";

        // The controls themselves (not the panels that hold them).
        std::vector<QWidget*> controls;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            const QVariant v = w->property("orvaneControl");
            if (!v.isValid() || !w->isVisible()) continue;
            const ControlKind kind = reinterpret_cast<const Control*>(v.value<quintptr>())->Kind();
            if (kind == ControlKind::Panel || kind == ControlKind::HeaderSection) continue;
            controls.push_back(w);
        }
        ASSERT_GE(controls.size(), 40u);
        for (size_t i = 0; i < controls.size(); ++i) {
            const QRect a = rect_of(controls[i]);
            const std::string name = controls[i]->objectName().toStdString();
            EXPECT_TRUE(client.contains(a)) << name << " is cut by the window's edge";
            for (size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(a.intersects(rect_of(controls[j])))
                    << name << " overlaps " << controls[j]->objectName().toStdString();
        }

        for (const char* name : {"TeTrackBar1", "TeTrackBar2", "TeTrackBar3", "TeTrackBar4", "TeTrackBar5",
                                 "TeTrackBar7", "TeTrackBar6"}) {
            QWidget* bar = p.Find(animation, name);
            ASSERT_NE(bar, nullptr) << name;
            EXPECT_TRUE(bar->isVisible()) << name;
            EXPECT_GE(bar->findChild<QSlider*>()->height(), 80) << name;
        }
        for (const char* name : {"AviFilenameEdit", "SwfFilenameEdit"}) {
            auto* edit = p.Find<QLineEdit>(animation, name);
            EXPECT_GE(edit->width(), edit->fontMetrics().horizontalAdvance(edit->text()) + 8)
                << name << " cuts \"" << edit->text().toStdString() << "\"";
        }
        p.Shot(animation, ("animation_controller_" + std::to_string(width)).c_str());
    }
}

// Rolling the wheel down the properties panel over "Surface style" and the transparency bar scrolls the panel
// and leaves both settings; once the user has clicked into one, the wheel changes it.
TEST(FrontEndProgram, TheWheelScrollsThePropertiesPanelAndChangesOnlyTheSettingWithTheFocus) {
    if (!UnderDisplay()) GTEST_SKIP() << "needs a display";
    ProgramWindows p(ProgramWindows::kSampleModel);
    p.MaximiseMain();
    TForm1& w = *p.forms->form1;
    p.app.Dispatch([&] {
        w.TopPanel.ParametersPanelVisibleCheckBox.SetChecked(true);
        w.Display.SetRolled(false);
        w.TextileSurfaces.SetRolled(false);
    });
    ProgramWindows::Settle();
    p.Main()->activateWindow();
    ASSERT_TRUE(testing::WaitUntil([&] { return p.Main()->isActiveWindow(); }));
    auto* combo = p.Find<QComboBox>(w, "SurfaceStyleComboBox");
    auto* slider = p.Find(w, "TransparencyTrackBar")->findChild<QSlider*>();
    ASSERT_TRUE(combo && slider);
    QScrollArea* panel = nullptr;
    for (QWidget* up = combo->parentWidget(); up && !panel; up = up->parentWidget())
        panel = qobject_cast<QScrollArea*>(up);
    ASSERT_NE(panel, nullptr);
    QScrollBar* bar = panel->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the open sections are taller than the panel";

    struct Case {
        QWidget* widget;
        std::function<int()> setting;
    };
    for (const Case& c : {Case{combo, [&] { return w.TextileSurfaces.SurfaceStyleComboBox.ItemIndex(); }},
                          Case{slider, [&] { return w.Display.TransparencyTrackBar.Position(); }}}) {
        SCOPED_TRACE(c.widget->metaObject()->className());
        panel->ensureWidgetVisible(c.widget, 0, bar->pageStep() / 3);
        ProgramWindows::Settle(50);
        p.Find(w, "ControlPanel")->setFocus();
        const int setting = c.setting(), scrolled = bar->value();
        ASSERT_LT(scrolled, bar->maximum());
        const QPointF at(c.widget->width() / 2.0, c.widget->height() / 2.0);
        auto turn_wheel_down = [&] {
            QWheelEvent wheel(at, c.widget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(c.widget, &wheel);
            ProgramWindows::Settle(30);
        };
        turn_wheel_down();
        EXPECT_EQ(c.setting(), setting) << "the setting the pointer passed over stays";
        EXPECT_GT(bar->value(), scrolled) << "the panel scrolls";

        c.widget->setFocus();
        ASSERT_TRUE(testing::WaitUntil([&] { return c.widget->hasFocus(); }));
        const int still = bar->value();
        turn_wheel_down();
        EXPECT_NE(c.setting(), setting) << "with the focus the wheel changes the setting";
        EXPECT_EQ(bar->value(), still);
    }
}

// "Save report views" fixes the 3D view at 640 x 480, more than a small screen has room for beside the
// toolbars: the main window stays maximised all the same, whether the images are saved or not (a missing
// folder), and a failed save leaves the view as it was.
TEST(FrontEndProgram, ReportViewsLeaveTheMainWindowMaximisedWhetherTheySaveOrNot) {
    if (!UnderDisplay()) GTEST_SKIP() << "needs a display";
    ProgramWindows p(ProgramWindows::kSampleModel);
    p.MaximiseMain();
    TForm1& w = *p.forms->form1;
    QWidget* view = p.Find(w, "OglPanel1");
    ASSERT_NE(view, nullptr);
    // As a user reaches the button: the tasks panel shown ("Tasks"), which takes room from the view, and its
    // "Save View Images" section opened.
    p.Find<QAbstractButton>(w, "TasksPanelVisibleCheckBox")->click();
    p.app.Dispatch([&] { w.SaveViewImages.SetRolled(false); });
    ProgramWindows::Settle();
    const QRect window_before = ProgramWindows::Frame(p.Main());
    const QSize view_before = view->size();
    std::filesystem::create_directories(p.Path() + "/Utd");
    p.services.SetUnattended(false);  // the failure's box shows, and events run while it waits
    for (const bool fails : {true, false}) {
        SCOPED_TRACE(fails ? "failed" : "saved");
        bool boxed = false;
        QTimer answer;  // the user reads the box for half a second, then presses OK
        answer.setInterval(500);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxed = true;
                box->button(QMessageBox::Ok)->click();
            }
        });
        answer.start();
        p.app.Dispatch([&] {
            w.UtdFolder = p.Path() + (fails ? "/Utd/missing/" : "/Utd/");
            w.SaveViewImages.SaveFourViewsButton.Click();
        });
        ProgramWindows::Settle(600);
        answer.stop();
        EXPECT_EQ(boxed, fails);
        EXPECT_EQ(std::filesystem::exists(p.Path() + "/Utd/OrthoView.bmp"), !fails);
        EXPECT_EQ(ProgramWindows::Frame(p.Main()), window_before);
        if (testing::WindowManagerRuns()) {
            EXPECT_TRUE(p.Main()->isMaximized());
        }
        if (fails) {
            EXPECT_EQ(view->size(), view_before) << "the view is back as it was";
        }
    }
    // The saved report leaves the view at 320 x 240.
    EXPECT_EQ(view->size(), QSize(320, 240));
}

// Started in demo mode, and opened with "Demo" after a start with a model file.
TEST(FrontEndProgram, DemoControllerSitsCentredAtTheBottomEdgeOfTheMaximisedWindow) {
    if (!UnderDisplay()) GTEST_SKIP() << "needs a display";
    for (const ProgramWindows::Start start : {ProgramWindows::kDemo, ProgramWindows::kSampleModel}) {
        SCOPED_TRACE(start == ProgramWindows::kDemo ? "demo mode" : "\"Demo\" pressed");
        ProgramWindows p(start);
        if (start == ProgramWindows::kSampleModel) {
            p.MaximiseMain();
            p.Find<QAbstractButton>(*p.forms->form1, "DemoControllerButton")->click();
            ProgramWindows::Settle();
        }
        p.SettleFrames();
        const QRect area = ProgramWindows::Area();
        QWidget* demo = p.WindowOf(*p.forms->demo_controller);
        ASSERT_TRUE(demo->isVisible());
        const QRect strip = ProgramWindows::Frame(demo);
        EXPECT_NEAR(strip.bottom(), area.bottom() - 4, 1);
        EXPECT_NEAR(strip.center().x(), area.center().x(), 1);
        EXPECT_TRUE(area.contains(strip));
        // The strip holds its controls on its one line.
        for (QWidget* control : demo->findChildren<QWidget*>()) {
            if (!control->property("orvaneControl").isValid() || !control->isVisible()) continue;
            EXPECT_TRUE(demo->rect().contains(QRect(control->mapTo(demo, QPoint(0, 0)), control->size())))
                << control->objectName().toStdString() << " is cut off";
        }
        EXPECT_FALSE(p.Find(*p.forms->form1, "TopPanel")->isVisible()) << "demo mode hides the top toolbar";
    }
}

// Windows and panels that start closed get their widgets when they first open, showing what was set on their
// controls before: the animation controller opened with its toolbar button, the properties panel with
// "Parameters", a rolled-up section of it with its title.
TEST(FrontEndProgram, WindowsAndPanelsOpenedAfterStartUpShowWhatWasSetOnTheirControlsBefore) {
    if (!UnderDisplay()) GTEST_SKIP() << "needs a display";
    ProgramWindows p(ProgramWindows::kSampleModel);
    TForm1& w = *p.forms->form1;
    TForm3& animation = *p.forms->form3;
    EXPECT_EQ(p.WindowOf(animation), nullptr) << "a window never shown is not built at start-up";
    EXPECT_EQ(p.Find(w, "ShowGridCheckBox"), nullptr) << "nor are the hidden properties panel's controls";
    p.app.Dispatch([&] {
        animation.NumberOfFramesEdit.SetText("48");
        animation.ShowPathsCheckBox.SetChecked(true);
        w.Display.ShowGridCheckBox.SetChecked(false);
        w.Console.AppendLine("written while the panel was hidden");
    });

    p.Find<QAbstractButton>(w, "ToggleAnimationFormTeSpeedButton")->click();
    ProgramWindows::Settle(100);
    ASSERT_NE(p.WindowOf(animation), nullptr);
    EXPECT_TRUE(p.WindowOf(animation)->isVisible());
    EXPECT_EQ(p.Find(animation, "NumberOfFramesEdit")->findChild<QLineEdit*>()->text(), "48");
    EXPECT_TRUE(p.Find<QCheckBox>(animation, "ShowPathsCheckBox")->isChecked());

    p.Find<QAbstractButton>(w, "ParametersPanelVisibleCheckBox")->click();
    ProgramWindows::Settle(100);
    auto* console = p.Find<QPlainTextEdit>(w, "Memo1");
    ASSERT_NE(console, nullptr);
    EXPECT_TRUE(console->isVisible());
    EXPECT_TRUE(console->toPlainText().contains("written while the panel was hidden"));
    QWidget* display = p.Find(w, "DisplayTeHeaderPanel");
    ASSERT_NE(display, nullptr);
    display->findChild<QToolButton*>()->click();
    ProgramWindows::Settle(100);
    EXPECT_FALSE(w.Display.Rolled());
    auto* grid = p.Find<QCheckBox>(w, "ShowGridCheckBox");
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->isVisible());
    EXPECT_FALSE(grid->isChecked());
    // And the user's click reaches the control as on any other widget.
    grid->click();
    EXPECT_TRUE(w.Display.ShowGridCheckBox.Checked());
}

// The share of a widget's pixels in `part` whose grey level is below `level`.
double ShareDarkerThan(QWidget* widget, const QRect& part, int level) {
    const QImage picture = widget->grab().toImage();
    int dark = 0, all = 0;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x) {
            dark += qGray(picture.pixel(x, y)) < level;
            ++all;
        }
    return all ? double(dark) / all : 0.0;
}

TEST(FrontEndProgram, DropDownButtonsDrawAnArrowNotABlackBlockUnderTheShippedSkin) {
    if (!UnderDisplay()) GTEST_SKIP() << "needs a display";
    ProgramWindows p(ProgramWindows::kSampleModel);
    TForm1& w = *p.forms->form1;
    p.app.Dispatch([&] { w.TopPanel.Showlibrary1.Click(); });
    ProgramWindows::Settle();
    struct Case {
        const Form& window;
        const char* button;
    };
    for (const Case& c : {Case{w, "TeEffectSpeedButton14"}, Case{w, "TogglePresetLibraryFormSpeedButton"},
                          Case{*p.forms->form4, "TeEffectSpeedButton3"}}) {
        auto* button = p.Find<QToolButton>(c.window, c.button);
        ASSERT_NE(button, nullptr) << c.button;
        ASSERT_EQ(button->popupMode(), QToolButton::MenuButtonPopup) << c.button;
        // The menu part at the right edge: the arrow's few dark pixels on the light face.
        const QRect menu_part(button->width() - 14, 3, 11, button->height() - 6);
        EXPECT_LT(ShareDarkerThan(button, menu_part, 50), 0.05) << c.button << ": a black block";
        EXPECT_GT(ShareDarkerThan(button, menu_part, 160), 0.0) << c.button << ": no arrow";
    }
}

// The grey level of the ground of `part` of `picture`: the most common one.
int GroundGray(const QImage& picture, const QRect& part) {
    std::array<int, 256> count{};
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x) ++count[qGray(picture.pixel(x, y))];
    return static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
}

// The number of pixels in `part` of `picture` whose grey level differs from its ground's by at least
// `contrast`.
int PixelsStandingOut(const QImage& picture, const QRect& part, int contrast) {
    const int ground = GroundGray(picture, part);
    int count = 0;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            count += std::abs(qGray(picture.pixel(x, y)) - ground) >= contrast;
    return count;
}

// The highlighted item of an open drop-down list under the shipped skin: in the save dialog's "Files of type"
// and in the properties panel's "Surface style", its text stands out from its ground, and its ground from
// that of the other items.
TEST(FrontEndProgram, TheHighlightedItemOfAnOpenDropDownListIsReadableUnderTheShippedSkin) {
    if (!UnderDisplay()) GTEST_SKIP() << "needs a display";
    ProgramWindows p(ProgramWindows::kSampleModel);
    TForm1& w = *p.forms->form1;
    p.app.Dispatch([&] {
        w.TopPanel.ParametersPanelVisibleCheckBox.SetChecked(true);
        w.TextileSurfaces.SetRolled(false);
    });
    QFileDialog dialog(p.Main(), "Save");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(
        QtFileFilter("All files (*.*)|*.*|Orvane model files (*.ovm)|*.ovm|EIN files (*.ein)|"
                     "*.ein|DRE files (*.dre)|*.dre")
            .split(";;"));
    dialog.show();
    ProgramWindows::Settle();
    auto* files_of_type = dialog.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(files_of_type, nullptr);
    for (QComboBox* combo : {files_of_type, p.Find<QComboBox>(w, "SurfaceStyleComboBox")}) {
        SCOPED_TRACE(combo->objectName().toStdString());
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        ASSERT_TRUE(testing::WaitUntil([&] { return list->isVisible(); }));
        const QModelIndex highlighted = list->model()->index(combo->currentIndex() == 1 ? 2 : 1, 0);
        list->setCurrentIndex(highlighted);
        ProgramWindows::Settle(100);
        const QImage picture = list->viewport()->grab().toImage();
        // Inside the item, clear of any frame drawn around it.
        const QRect item = list->visualRect(highlighted).intersected(picture.rect()).adjusted(3, 2, -3, -2);
        ASSERT_FALSE(item.isEmpty());
        EXPECT_GE(PixelsStandingOut(picture, item, 80), 20) << "the highlighted item's text cannot be read";
        const QRect other =
            list->visualRect(list->model()->index(0, 0)).intersected(picture.rect()).adjusted(3, 2, -3, -2);
        EXPECT_GE(std::abs(GroundGray(picture, item) - GroundGray(picture, other)), 40)
            << "the highlight does not show";
        if (const char* folder = std::getenv("ORVANE_FRONT_END_SHOTS"))
            list->window()->grab().save(QString(folder) + "/drop_down_" + combo->objectName() + ".png");
        combo->hidePopup();
    }
}

TEST(FrontEndProgram, SplashLabelsStandAtTheirPlacesReadably) {
    if (!UnderDisplay()) GTEST_SKIP() << "needs a display";
    QtApp();
    RecordingServices recorded;
    Application app(recorded);
    QtServices services;
    FrontEnd front_end(app, services);
    TSplashForm splash;
    front_end.Callbacks().form_created(splash);
    splash.ShowForm();
    ProgramWindows::Settle(100);
    QWidget* window = front_end.WindowOf(splash);
    EXPECT_EQ(window->size(), QSize(556, 243));
    struct Case {
        const char* name;
        const char* text;
        int top;
    };
    const QImage picture = window->grab().toImage();
    const int ground = qGray(picture.pixel(5, 5));
    for (const Case& c : {Case{"Label1", "Doubly-Curved", 79}, Case{"Label2", "Structural Design", 103},
                          Case{"Label3", "with", 127}}) {
        auto* label = window->findChild<QLabel*>(c.name);
        ASSERT_NE(label, nullptr) << c.name;
        EXPECT_EQ(label->text(), c.text);
        EXPECT_EQ(label->pos(), QPoint(333, c.top)) << c.name;
        EXPECT_EQ(label->font().pixelSize(), 19) << c.name;
        EXPECT_TRUE(window->rect().contains(label->geometry())) << c.name;
        // The silver letters stand out from the ground.
        int brightest = 0;
        for (int y = label->y(); y <= label->geometry().bottom(); ++y)
            for (int x = label->x(); x <= label->geometry().right(); ++x)
                brightest = std::max(brightest, qGray(picture.pixel(x, y)));
        EXPECT_GT(brightest - ground, 100) << c.name;
    }
    if (const char* folder = std::getenv("ORVANE_FRONT_END_SHOTS")) window->grab().save(QString(folder) + "/splash.png");
    front_end.Shutdown();
}

}  // namespace
}  // namespace orvane
