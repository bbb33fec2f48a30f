// A changed model under a window manager, with input as a user gives it (XTest): "Demo controller" asks first
// and "Cancel" keeps the model, the view and the window as they were; closing the main window with
// its frame's close button asks first, and "Save" clicked, a new name typed into the save dialog and Return
// write the changed model and end the program.  A second close while the question shows is that same
// question; one while another box shows asks once the box has gone; the question takes its keys after a
// click in the view.  (ctest runs these on a virtual X server with openbox,
// tests/qtui/under_window_manager.sh; without one they are skipped.)
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QOpenGLWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "../converter/file_size_limit.h"
#include "app/form1_picking.h"
#include "app/form1_scene.h"
#include "app/form1_view.h"
#include "app/other_forms.h"
#include "model/globals.h"
#include "model/stored_model_content.h"
#include "program_windows.h"
#include "support/model_file_text.h"
#include "x_input.h"

namespace orvane {
namespace {

using testing::CloseRequestWatch;
using testing::ProgramWindows;
using testing::StackingOrder;
using testing::UnderDisplay;
using testing::WaitUntil;
using testing::WindowManagerRuns;
using testing::WindowProperty;
using testing::XInput;

constexpr const char* kQuestion = "The model has changes that are not saved. Save them first?";

using testing::ModelFileTextWithoutName;

// What a modal window of the program is, as the user would name it.
std::string KindOf(const QWidget* modal) {
    if (const auto* box = qobject_cast<const QMessageBox*>(modal))
        return box->text().toStdString() == kQuestion ? "question" : "box";
    if (const auto* dialog = qobject_cast<const QFileDialog*>(modal))
        return dialog->acceptMode() == QFileDialog::AcceptSave ? "save dialog" : "open dialog";
    if (qobject_cast<const QColorDialog*>(modal)) return "colour dialog";
    return "window";
}

// What the window manager draws beside the modal window `modal` that the user must not see then: a window of
// the program's process that the program no longer shows (a dialog that has gone, still drawn beneath) or
// another dialog or box.
std::vector<std::string> DrawnBeside(const QWidget* modal) {
    std::set<unsigned long> shown;
    for (const QWindow* window : QGuiApplication::allWindows())
        if (window->isVisible() && window->handle()) shown.insert(window->winId());
    std::vector<std::string> beside;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w != modal && w->isVisible() && qobject_cast<const QDialog*>(w))
            beside.push_back("another dialog: " + w->windowTitle().toStdString());
    const QString ours = " = " + QString::number(QCoreApplication::applicationPid());
    for (const unsigned long id : StackingOrder())
        if (!shown.count(id) && WindowProperty(id, "_NET_WM_PID").trimmed().endsWith(ours))
            beside.push_back("drawn, though the program has closed it: " +
                             WindowProperty(id, "WM_NAME").trimmed().toStdString());
    return beside;
}

// Answers the program's modal windows as they come, from within their own event loops: every 20 ms it looks
// at the active modal window and, once it is a W framed by the window manager, has the focus and (when `when`
// is given) is the window meant, runs the step for it (once; the next step waits for another window).  With
// NoteEveryWindow, every modal window met is noted (what it is, what is drawn beside it) and, past the last
// step, cancelled with Escape.
class ModalAnswers {
  public:
    template <class W>
    void Then(std::function<void(W&)> step, std::function<bool(W&)> when = nullptr) {
        steps_.push_back([step, when](QWidget* modal) {
            auto* window = qobject_cast<W*>(modal);
            if (!window || (when && !when(*window))) return false;
            step(*window);
            return true;
        });
    }
    // A modal window met (framed, with the focus).
    struct Met {
        std::string kind;
        std::vector<std::string> drawn_beside;
    };
    void NoteEveryWindow(const XInput& input) { noting_ = &input; }
    const std::vector<Met>& MetWindows() const { return met_; }
    void Start() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start();
    }
    void Stop() { timer_.stop(); }
    std::size_t Answered() const { return answered_; }
    bool Done() const { return answered_ == steps_.size(); }

  private:
    void Look() {
        if (!noting_ && answered_ >= steps_.size()) return timer_.stop();
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || !modal->isActiveWindow() || !modal->windowHandle() ||
            modal->windowHandle()->frameMargins().isNull() || modal == last_)
            return;
        if (noting_) {
            last_ = modal;
            met_.push_back({KindOf(modal), DrawnBeside(modal)});
            if (answered_ >= steps_.size()) return noting_->Key("Escape");
        }
        if (answered_ < steps_.size() && steps_[answered_](modal)) {
            ++answered_;
            last_ = modal;  // the next step is for the next window
        }
    }

    std::vector<std::function<bool(QWidget*)>> steps_;
    std::size_t answered_ = 0;
    QTimer timer_;
    const XInput* noting_ = nullptr;
    QPointer<QWidget> last_;
    std::vector<Met> met_;
};

// The program, its main window maximised, boxes shown, under a window manager.
bool RunUntil(const std::function<bool()>& done, int ms = 20000);

struct ShownProgram : ProgramWindows {
    explicit ShownProgram(Start start) : ProgramWindows(start) {
        MaximiseMain();
        SettleFrames();
        services.SetUnattended(false);
        closes = std::make_unique<CloseRequestWatch>(Main()->internalWinId());
        close_wait.setInterval(20);
    }
    TForm1& w() const { return *forms->form1; }
    QOpenGLWidget* ViewWidget() const { return Main()->findChild<QOpenGLWidget*>(); }
    QImage View() const {
        auto* view = ViewWidget();
        return view ? view->grabFramebuffer() : QImage();
    }
    // The centre of a widget on the screen.
    static QPoint Centre(const QWidget* w) { return w->mapToGlobal(w->rect().center()); }
    // The close button at the right end of the title bar the window manager draws above a window.
    static QPoint CloseButton(const QWidget* window) {
        const QRect frame = ProgramWindows::Frame(window);
        const int title = window->windowHandle()->geometry().top() - frame.top();
        return QPoint(frame.right() - title / 2, frame.top() + title / 2);
    }
    // Where node `i` of CurrentModel shows on the screen, projected with the view's own matrices.
    QPoint ScreenOfNode(int i) {
        std::array<double, 4> at{CurrentModel.NodePositionX[i], CurrentModel.NodePositionY[i],
                                 CurrentModel.NodePositionZ[i], 1.0};
        PickMatrices m;
        app.Dispatch([&] {
            if (!w().MakeViewCurrent()) return;
            RenderPickFrame(w(), 0);
            m = w().Picking.Pick;
        });
        auto times = [](const std::array<double, 16>& a, const std::array<double, 4>& v) {
            std::array<double, 4> r{};
            for (int row = 0; row < 4; ++row)
                for (int k = 0; k < 4; ++k)
                    r[row] += a[k * 4 + row] * v[k];  // column-major, as GL keeps them
            return r;
        };
        const std::array<double, 4> clip = times(m.projection, times(m.modelview, at));
        if (clip[3] == 0.0) return {-1, -1};
        const double x = m.viewport[0] + (clip[0] / clip[3] + 1.0) / 2.0 * m.viewport[2];
        const double y = m.viewport[1] + (clip[1] / clip[3] + 1.0) / 2.0 * m.viewport[3];
        const QWidget* view = ViewWidget();
        return view->mapToGlobal(QPoint(int(x), view->height() - 1 - int(y)));
    }
    // Drags a fully fixed corner of CurrentModel in the view with the mouse, as a user does: the pointer
    // over it until the view highlights it, the button pressed, moved, released.  True when the model
    // changed.
    bool DragACorner() {
        const StoredModelContent before = StoredModelContent::Of(CurrentModel);
        const QRect view = ProgramWindows::GlobalRect(ViewWidget());
        for (int i = CurrentModel.NumberOfFreeOrPartiallyFixedNodes + 1; i <= CurrentModel.NumberOfAllNodes;
             ++i) {
            const QPoint at = ScreenOfNode(i);
            if (!view.adjusted(40, 40, -40, -40).contains(at)) continue;
            input.Move(at + QPoint(3, 0));
            input.Move(at);
            if (!WaitUntil([&] { return w().HighlightedNode != 0; }, 3000)) continue;
            input.Button(true);
            Settle(100);
            for (int step = 1; step <= 6; ++step) {
                input.Move(at + QPoint(5 * step, -5 * step));
                Settle(60);
            }
            input.Button(false);
            Settle(200);
            return StoredModelContent::Of(CurrentModel) != before;
        }
        return false;
    }

    // Clicks the main window's close button and answers the box that opens with Escape; the box's text (empty
    // when none opened and was answered).
    QString CloseAndEscape() {
        ModalAnswers answers;
        QString asked;
        answers.Then<QMessageBox>([&](QMessageBox& box) {
            asked = box.text();
            input.Key("Escape");
        });
        answers.Start();
        input.Click(CloseButton(Main()));
        if (!RunUntil([&] { return answers.Done() && !QApplication::activeModalWidget(); })) return QString();
        Settle(500);
        return asked;
    }

    // Clicks the main window's close button and runs `then` once the close request has reached the program
    // and the modal window that shows (if one does) has the focus again (at most 10 s later).
    void CloseThen(std::function<void()> then) {
        const int before = closes->Count();
        input.Click(CloseButton(Main()));
        close_clock.start();
        QObject::disconnect(&close_wait, nullptr, nullptr, nullptr);
        QObject::connect(&close_wait, &QTimer::timeout, [this, before, then] {
            const QWidget* modal = QApplication::activeModalWidget();
            if ((closes->Count() == before || (modal && !modal->isActiveWindow())) &&
                close_clock.elapsed() < 10000)
                return;
            close_wait.stop();
            EXPECT_GT(closes->Count(), before) << "the close request did not reach the program";
            then();
        });
        close_wait.start();
    }

    XInput input;
    std::unique_ptr<CloseRequestWatch> closes;  // after the program's own filters: sees every request
    QTimer close_wait;
    QElapsedTimer close_clock;
};

// The program with the sample model, shown; the model then changed as a node drag changes it.
struct ChangedModel : ShownProgram {
    ChangedModel() : ShownProgram(kSampleModel) {
        app.Dispatch([&] {
            CurrentModel.NodePositionZ[1] += 2.0;
            if (w().MakeViewCurrent()) RebuildModelDisplayLists(w());
        });
        Settle();
        changed = StoredModelContent::Of(CurrentModel);
    }
    // The model as changed, counted as changed, and the program running.
    void ExpectKept() const {
        EXPECT_FALSE(app.Terminated()) << "the program runs on";
        EXPECT_TRUE(Main()->isVisible());
        EXPECT_TRUE(StoredModelContent::Of(CurrentModel) == changed) << "the changed model is kept";
        EXPECT_TRUE(w().ModelChanges.HasUnsavedChanges());
    }

    StoredModelContent changed;
};

// Runs the event loop until `done` holds (at most `ms`); true when it does.  A box or dialog that nothing
// answered within that time is closed then (its loop runs inside this one), so a failure ends the test.
bool RunUntil(const std::function<bool()>& done, int ms) {
    QTimer rescue;
    bool rescued = false;
    QObject::connect(&rescue, &QTimer::timeout, [&rescued] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            rescued = true;
            modal->close();
        }
    });
    rescue.start(ms);
    const bool held = WaitUntil(done, ms);
    return held && !rescued;
}

// The program's end asks Qt's event loop to stop while none runs; Qt keeps that request and would end the
// next loop at once (the next program's boxes would close unseen).  A loop run here takes it.
void ConsumeTheEndOfTheProgram() {
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QApplication::exec();
}

// "Demo controller" clicked with the model changed, the question answered with keys: Escape ("Cancel") keeps
// the model, the view and the window as they were; Return ("Save", the default) opens the save dialog, and
// Escape there keeps everything too; D ("Don't save") starts the demo.
TEST(FrontEndWindowManager, TheQuestionBeforeTheDemoAnswersToKeysAndCancelKeepsTheModelAndTheView) {
    if (!UnderDisplay() || !WindowManagerRuns()) GTEST_SKIP() << "needs a window manager";
    ChangedModel p;
    ASSERT_TRUE(p.input.Usable()) << "the X server offers no XTest";
    TForm1& w = *p.forms->form1;
    const QImage view_before = p.View();
    QWidget* button = p.Find(w, "DemoControllerFormTeSpeedButton");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());

    const struct {
        const char* keys;
        const char* answer;          // the key that answers the question
        const char* in_save_dialog;  // the key pressed in the save dialog (null: none opens)
        bool demo_starts;
    } cases[] = {
        {"Escape", "Escape", nullptr, false},
        {"Return, then Escape in the save dialog", "Return", "Escape", false},
        {"D", "d", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        ModalAnswers answers;
        QString asked;
        answers.Then<QMessageBox>([&](QMessageBox& box) {
            asked = box.text();
            p.input.Key(c.answer);
        });
        if (c.in_save_dialog) answers.Then<QFileDialog>([&](QFileDialog&) { p.input.Key(c.in_save_dialog); });
        answers.Start();
        p.input.Click(ChangedModel::Centre(button));
        EXPECT_TRUE(WaitUntil([&] { return answers.Done() && !QApplication::activeModalWidget(); }, 10000))
            << "the question was not answered";
        ProgramWindows::Settle();
        EXPECT_EQ(asked.toStdString(), kQuestion);
        if (c.demo_starts) {
            EXPECT_TRUE(p.forms->demo_controller->Visible());
            EXPECT_EQ(p.forms->demo_controller->DemoStepCounter, 1);
            EXPECT_FALSE(StoredModelContent::Of(CurrentModel) == p.changed);
            continue;
        }
        EXPECT_TRUE(StoredModelContent::Of(CurrentModel) == p.changed) << "the changed model is kept";
        EXPECT_TRUE(w.ModelChanges.HasUnsavedChanges());
        EXPECT_FALSE(p.forms->demo_controller->Visible()) << "the demo did not start";
        EXPECT_EQ(p.forms->demo_controller->DemoStepCounter, 0);
        EXPECT_FALSE(w.TopPanel.DemoControllerFormTeSpeedButton.Down());
        EXPECT_TRUE(w.TopPanel.Visible());
        EXPECT_TRUE(p.Main()->isVisible());
        const QImage view_after = p.View();
        EXPECT_FALSE(view_after.isNull());
        EXPECT_TRUE(view_after == view_before) << "the view shows the changed model as before";
    }
}

TEST(FrontEndWindowManager, ClosingTheMainWindowWithAChangedModelSavesItUnderANewNameAndEnds) {
    if (!UnderDisplay() || !WindowManagerRuns()) GTEST_SKIP() << "needs a window manager";
    namespace fs = std::filesystem;
    ChangedModel p;
    ASSERT_TRUE(p.input.Usable()) << "the X server offers no XTest";
    const std::string reference = fs::absolute("changed_reference.ovm").string();
    ASSERT_TRUE(CurrentModel.SaveToFile(reference, 1, nullptr));

    ModalAnswers answers;
    QString asked;
    std::string saved;
    answers.Then<QMessageBox>([&](QMessageBox& box) {
        asked = box.text();
        QAbstractButton* save = nullptr;
        for (QAbstractButton* b : box.buttons())
            if (b->text().remove('&') == "Save") save = b;
        if (save) p.input.Click(ChangedModel::Centre(save));
    });
    answers.Then<QFileDialog>([&](QFileDialog& dialog) {
        saved = dialog.directory().absoluteFilePath("changed.ovm").toStdString();
        fs::remove(saved);
        p.input.Type("changed.ovm");
        p.input.Key("Return");
    });
    answers.Start();
    ASSERT_GT(p.Main()->windowHandle()->geometry().top() - ProgramWindows::Frame(p.Main()).top(), 4)
        << "the main window has no title bar";
    QTimer::singleShot(0, [&] { p.input.Click(ShownProgram::CloseButton(p.Main())); });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&] {
        std::fprintf(stderr, "the program did not end within the time allowed\n");
        QCoreApplication::exit(1);
    });
    deadline.start(20000);
    EXPECT_EQ(QApplication::exec(), 0);
    deadline.stop();

    EXPECT_EQ(answers.Answered(), 2u) << "the question, then the save dialog";
    EXPECT_EQ(asked.toStdString(), kQuestion);
    EXPECT_TRUE(p.app.Terminated()) << "the program ends";
    ASSERT_FALSE(saved.empty());
    ASSERT_TRUE(fs::is_regular_file(saved));
    EXPECT_EQ(ModelFileTextWithoutName(saved), ModelFileTextWithoutName(reference))
        << "the file holds the changed model";
    EXPECT_NE(ModelFileTextWithoutName(saved), ModelFileTextWithoutName(p.Path() + "/Sample.ovm"));
    fs::remove(saved);
    fs::remove(reference);
}

// The question shows (the main window's close button); the main window is closed again (its close button,
// or Alt+F4, the window manager's close key, which closes the window that has the focus: the question), then
// the question is answered Cancel (Escape, or its button) if it still shows: the program and the changed
// model stay, and the next close asks again.
TEST(FrontEndWindowManager, ASecondCloseWhileTheQuestionShowsIsThatSameQuestion) {
    if (!UnderDisplay() || !WindowManagerRuns()) GTEST_SKIP() << "needs a window manager";
    ChangedModel p;
    ASSERT_TRUE(p.input.Usable()) << "the X server offers no XTest";
    const struct {
        const char* second_close;
        bool alt_f4;
        bool cancel_by_button;
    } cases[] = {
        {"close button, then Escape", false, false},
        {"close button, then the Cancel button", false, true},
        {"Alt+F4, then Escape", true, false},
        {"Alt+F4, then the Cancel button", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second_close);
        int questions = 0;
        bool answered = false;
        ModalAnswers answers;
        answers.Then<QMessageBox>([&](QMessageBox& box) {
            ++questions;
            EXPECT_EQ(box.text().toStdString(), kQuestion);
            if (c.alt_f4)
                p.input.Chord("Alt_L", "F4");
            else
                p.input.Click(ShownProgram::CloseButton(p.Main()));
            // The second close reaches the program well within this time; the question then still shows
            // (or Alt+F4 closed it, as Cancel).
            QTimer::singleShot(1500, [&] {
                auto* still = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (still && still->text().toStdString() == kQuestion) {
                    QAbstractButton* cancel = nullptr;
                    for (QAbstractButton* b : still->buttons())
                        if (b->text().remove('&') == "Cancel") cancel = b;
                    if (c.cancel_by_button && cancel)
                        p.input.Click(ShownProgram::Centre(cancel));
                    else
                        p.input.Key("Escape");
                }
                answered = true;
            });
        });
        // A question asked again past the answer is counted and cancelled.
        answers.Then<QMessageBox>([&](QMessageBox&) {
            ++questions;
            p.input.Key("Escape");
        });
        answers.Start();
        p.input.Click(ShownProgram::CloseButton(p.Main()));
        ASSERT_TRUE(RunUntil([&] { return answered && !QApplication::activeModalWidget(); }))
            << "the question was not answered";
        // A close carried out past the answer would have ended the program, or asked again, by now.
        ProgramWindows::Settle(1500);
        WaitUntil([] { return !QApplication::activeModalWidget(); }, 5000);
        answers.Stop();
        EXPECT_EQ(questions, 1);
        p.ExpectKept();
        if (p.app.Terminated()) return;

        // The next close asks again.
        EXPECT_EQ(p.CloseAndEscape().toStdString(), kQuestion);
        p.ExpectKept();
    }
}

// A close asked for while another box shows goes through the question once the box has gone: the question's
// "Save" fails (a disk that takes no more), and while the failure's box shows the main window is closed
// again; once the box is answered the question comes again, and Cancel keeps everything.
TEST(FrontEndWindowManager, ACloseWhileTheFailedSavesBoxShowsAsksTheQuestionAfterIt) {
    if (!UnderDisplay() || !WindowManagerRuns()) GTEST_SKIP() << "needs a window manager";
    namespace fs = std::filesystem;
    ChangedModel p;
    ASSERT_TRUE(p.input.Usable()) << "the X server offers no XTest";
    std::vector<std::string> boxes;  // the texts of the message boxes, in order
    std::string target;
    bool failure_answered = false;
    ModalAnswers answers;
    answers.Then<QMessageBox>([&](QMessageBox& box) {
        boxes.push_back(box.text().toStdString());
        p.input.Key("Return");  // "Save", the default
    });
    answers.Then<QFileDialog>([&](QFileDialog& dialog) {
        target = dialog.directory().absoluteFilePath("failed.ovm").toStdString();
        fs::remove(target);
        p.input.Type("failed.ovm");
        p.input.Key("Return");
    });
    answers.Then<QMessageBox>([&](QMessageBox& box) {
        boxes.push_back(box.text().toStdString());
        p.input.Click(ShownProgram::CloseButton(p.Main()));
        QTimer::singleShot(1500, [&] {
            p.input.Key("Return");  // "OK"
            failure_answered = true;
        });
    });
    answers.Then<QMessageBox>(
        [&](QMessageBox& box) {
            boxes.push_back(box.text().toStdString());
            p.input.Key("Escape");
        },
        [](QMessageBox& box) { return box.text().toStdString() == kQuestion; });  // not the failure's box
    answers.Start();
    {
        // The save is cut short as a full disk cuts it; the program ignores the file-size signal.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        vodrel::FileSizeLimit limit(16, vodrel::FileSizeLimit::kAsTheProgramLeftIt);
        p.input.Click(ShownProgram::CloseButton(p.Main()));
        RunUntil([&] { return answers.Done() && !QApplication::activeModalWidget(); });
        std::signal(SIGXFSZ, previous);
    }
    ASSERT_EQ(boxes.size(), 3u) << "the question, the failure, the question again";
    EXPECT_EQ(boxes[0], kQuestion);
    EXPECT_NE(boxes[1], kQuestion);
    EXPECT_EQ(boxes[2], kQuestion);
    EXPECT_TRUE(failure_answered);
    ProgramWindows::Settle(500);
    p.ExpectKept();
    EXPECT_FALSE(fs::exists(target));
}

// A close asked for (the main window's close button) while a dialog or box shows is carried out once the work
// that opened it has finished, and then asks only when the model is still unsaved: the save dialog's name and
// Return write the file once with the changed model and the program ends without a question; a dialog
// cancelled, a save that failed (its box shows), the colour dialog and "Import Dre..." with its own question
// cancelled leave the model unsaved, and the question comes alone, once every box has gone (none left drawn),
// where a second close is that same question; "Don't save" in the import's question reads the file and the
// program ends.
TEST(FrontEndWindowManager, ACloseDuringADialogWaitsForItsWorkAndAsksOnlyWhatIsStillUnsaved) {
    if (!UnderDisplay() || !WindowManagerRuns()) GTEST_SKIP() << "needs a window manager";
    namespace fs = std::filesystem;
    enum class Opens { kSaveButton, kColourSwatch, kImportDre };
    struct Step {
        const char* kind;   // the modal window met
        bool close_first;   // the main window's close button is clicked before the answer
        const char* typed;  // typed into it first (null: nothing)
        const char* key;    // the answer
    };
    const struct {
        const char* name;
        Opens opens;
        bool full_disk;
        std::vector<Step> steps;
        bool ends;
    } cases[] = {
        {"save dialog, a name and Return",
         Opens::kSaveButton,
         false,
         {{"save dialog", true, "closed_while_saving.ovm", "Return"}},
         true},
        {"save dialog cancelled",
         Opens::kSaveButton,
         false,
         {{"save dialog", true, nullptr, "Escape"}, {"question", true, nullptr, "Escape"}},
         false},
        {"the failed save's box",
         Opens::kSaveButton,
         true,
         {{"save dialog", false, "failed_while_saving.ovm", "Return"},
          {"box", true, nullptr, "Return"},
          {"question", true, nullptr, "Escape"}},
         false},
        {"colour dialog cancelled",
         Opens::kColourSwatch,
         false,
         {{"colour dialog", true, nullptr, "Escape"}, {"question", true, nullptr, "Escape"}},
         false},
        {"colour dialog, a colour taken",
         Opens::kColourSwatch,
         false,
         {{"colour dialog", true, nullptr, "Return"}, {"question", false, nullptr, "Escape"}},
         false},
        {"Import Dre, its question answered Don't save",
         Opens::kImportDre,
         false,
         {{"open dialog", true, "own.dre", "Return"}, {"question", false, nullptr, "d"}},
         true},
        {"Import Dre, its question cancelled",
         Opens::kImportDre,
         false,
         {{"open dialog", true, "own.dre", "Return"},
          {"question", false, nullptr, "Escape"},
          {"question", true, nullptr, "Escape"}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChangedModel p;
        ASSERT_TRUE(p.input.Usable()) << "the X server offers no XTest";
        const std::string reference = fs::absolute("changed_reference.ovm").string();
        ASSERT_TRUE(CurrentModel.SaveToFile(reference, 1, nullptr));
        ASSERT_TRUE(CurrentModel.SaveTrianglesToDreiFile(p.Path() + "/Projects/own.dre", nullptr));
        std::vector<std::string> typed_paths;
        ModalAnswers answers;
        answers.NoteEveryWindow(p.input);
        std::vector<std::string> expected;
        for (const Step& step : c.steps) {
            expected.push_back(step.kind);
            answers.Then<QWidget>([&p, &typed_paths, step](QWidget& modal) {
                if (auto* dialog = qobject_cast<QFileDialog*>(&modal); dialog && step.typed) {
                    typed_paths.push_back(dialog->directory().absoluteFilePath(step.typed).toStdString());
                    if (dialog->acceptMode() == QFileDialog::AcceptSave) fs::remove(typed_paths.back());
                }
                // Events run on inside the modal window's own event loop for a while after the answer, as
                // they do when more are queued behind it: the close waits for the code that opened it.
                const auto answer = [&p, step] {
                    if (step.typed) p.input.Type(step.typed);
                    p.input.Key(step.key);
                    QEventLoop events;
                    QTimer::singleShot(300, &events, &QEventLoop::quit);
                    events.exec();
                };
                if (step.close_first) {
                    p.CloseThen(answer);
                } else {
                    answer();
                }
            });
        }
        answers.Start();
        std::optional<vodrel::FileSizeLimit> full_disk;
        const auto previous_signal = std::signal(SIGXFSZ, SIG_IGN);  // as the program's start-up leaves it
        if (c.full_disk) full_disk.emplace(16, vodrel::FileSizeLimit::kAsTheProgramLeftIt);
        switch (c.opens) {
            case Opens::kSaveButton:
                p.input.Click(ShownProgram::Centre(p.Find(p.w(), "TeSaveButton")));
                break;
            case Opens::kColourSwatch:
                QTimer::singleShot(0, [&] { p.app.Dispatch([&] { BackgroundColorShapeMouseUp(p.w()); }); });
                break;
            case Opens::kImportDre:
                QTimer::singleShot(0, [&] { p.app.Dispatch([&] { p.w().TopPanel.ImportDre1.Click(); }); });
                break;
        }
        const auto settled = [&] {
            if (answers.MetWindows().size() > c.steps.size()) return true;  // one too many: fails below
            return answers.Done() && !QApplication::activeModalWidget() && (!c.ends || p.app.Terminated());
        };
        EXPECT_TRUE(RunUntil(settled, 30000));
        // A close carried out past its time would have asked, or a box shown, by now.
        ProgramWindows::Settle(1000);
        WaitUntil([] { return !QApplication::activeModalWidget(); }, 5000);
        answers.Stop();
        full_disk.reset();
        std::signal(SIGXFSZ, previous_signal);

        std::vector<std::string> met;
        for (const auto& window : answers.MetWindows()) {
            met.push_back(window.kind);
            EXPECT_TRUE(window.drawn_beside.empty())
                << "beside the " << window.kind << ": " << ::testing::PrintToString(window.drawn_beside);
        }
        EXPECT_EQ(met, expected) << "the modal windows met, in order";
        if (c.ends) {
            EXPECT_TRUE(p.app.Terminated()) << "the program ends";
            ConsumeTheEndOfTheProgram();
        } else {
            p.ExpectKept();
        }
        if (c.opens == Opens::kSaveButton) {
            for (const std::string& saved : typed_paths) {
                EXPECT_EQ(fs::is_regular_file(saved), !c.full_disk);
                if (!c.full_disk)
                    EXPECT_EQ(ModelFileTextWithoutName(saved), ModelFileTextWithoutName(reference))
                        << "the file holds the changed model";
                fs::remove(saved);
            }
        }
        fs::remove(reference);
    }
}

// After a click in the view, and after a corner dragged in it, the question (asked by Alt+F4 on the main
// window) takes its keys: Escape cancels, Return ("Save") opens the save dialog (Escape there keeps
// everything), D ("Don't save") ends the program.
TEST(FrontEndWindowManager, AfterAClickOrADragInTheViewTheQuestionTakesItsKeys) {
    if (!UnderDisplay() || !WindowManagerRuns()) GTEST_SKIP() << "needs a window manager";
    const struct {
        const char* answer;
        const char* in_save_dialog;
        bool ends;
    } cases[] = {{"Escape", nullptr, false}, {"Return", "Escape", false}, {"d", nullptr, true}};
    for (const bool drag : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(drag ? "after a corner drag, " : "after a click in the view, ") +
                         c.answer);
            ChangedModel p;
            ASSERT_TRUE(p.input.Usable()) << "the X server offers no XTest";
            if (drag) {
                ASSERT_TRUE(p.DragACorner()) << "no corner could be dragged";
                p.changed = StoredModelContent::Of(CurrentModel);
            } else {
                p.input.Click(ShownProgram::Centre(p.ViewWidget()));
                ProgramWindows::Settle(300);
            }
            ASSERT_TRUE(ViewPanelHasKeyFocus) << "the view takes the keys";
            ModalAnswers answers;
            QString asked;
            answers.Then<QMessageBox>([&](QMessageBox& box) {
                asked = box.text();
                p.input.Key(c.answer);
            });
            if (c.in_save_dialog)
                answers.Then<QFileDialog>([&](QFileDialog&) { p.input.Key(c.in_save_dialog); });
            answers.Start();
            p.input.Chord("Alt_L", "F4");
            EXPECT_TRUE(RunUntil([&] { return answers.Done() && !QApplication::activeModalWidget(); }))
                << "the question did not take the keys";
            ProgramWindows::Settle(500);
            EXPECT_EQ(asked.toStdString(), kQuestion);
            if (c.ends) {
                EXPECT_TRUE(p.app.Terminated()) << "\"Don't save\" ends the program";
                ConsumeTheEndOfTheProgram();
            } else {
                p.ExpectKept();
            }
            ViewPanelHasKeyFocus = 0;  // the view's key focus is the process's: it outlives these windows
        }
    }
}

// The default start (the tour, without a model), the demo controller closed with its close button, user
// control allowed and a corner dragged in the view: closing asks.
TEST(FrontEndWindowManager, TheUsersDragOnTheDemosModelAsksOnClose) {
    if (!UnderDisplay() || !WindowManagerRuns()) GTEST_SKIP() << "needs a window manager";
    ShownProgram p(ProgramWindows::kDemo);
    ASSERT_TRUE(p.input.Usable()) << "the X server offers no XTest";
    QWidget* controller = p.WindowOf(*p.forms->demo_controller);
    ASSERT_TRUE(controller && controller->isVisible());
    p.input.Click(ShownProgram::CloseButton(controller));
    ASSERT_TRUE(WaitUntil([&] { return !p.forms->demo_controller->Visible(); }, 10000));
    ASSERT_FALSE(p.w().ModelChanges.HasUnsavedChanges()) << "the tour's own work does not count";
    p.app.Dispatch([&] { p.w().ObjectInspector.AllowUserControlCheckBox.ClickByUser(); });
    ASSERT_TRUE(p.w().ObjectInspector.AllowUserControlCheckBox.Checked());
    ASSERT_TRUE(p.DragACorner()) << "no corner could be dragged";
    EXPECT_EQ(p.CloseAndEscape().toStdString(), kQuestion);
    EXPECT_FALSE(p.app.Terminated());
    EXPECT_TRUE(p.w().ModelChanges.HasUnsavedChanges());
    ViewPanelHasKeyFocus = 0;
}

}  // namespace
}  // namespace orvane
