// A changed model under a window manager, with input as a user gives it (XTest): "Demo controller" asks first
// and "Cancel" keeps the model, the view and the window as they were; closing the main window with
// its frame's close button asks first, and "Save" clicked, a new name typed into the save dialog and Return
// write the changed model and end the program.  (ctest runs these on a virtual X server with openbox,
// tests/qtui/under_window_manager.sh; without one they are skipped.)
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QOpenGLWidget>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/form1_view.h"
#include "app/other_forms.h"
#include "model/globals.h"
#include "model/stored_model_content.h"
#include "program_windows.h"
#include "support/model_file_text.h"
#include "x_input.h"

namespace orvane {
namespace {

using testing::ProgramWindows;
using testing::UnderDisplay;
using testing::WaitUntil;
using testing::WindowManagerRuns;
using testing::XInput;

constexpr const char* kQuestion = "The model has changes that are not saved. Save them first?";

using testing::ModelFileTextWithoutName;

// Answers the program's modal windows as they come, from within their own event loops: every 20 ms it looks
// at the active modal window and, once it is a W framed by the window manager and has the focus, runs the
// step for it (once).
class ModalAnswers {
  public:
    template <class W>
    void Then(std::function<void(W&)> step) {
        steps_.push_back([step](QWidget* modal) {
            auto* window = qobject_cast<W*>(modal);
            if (!window || !window->isVisible() || !window->isActiveWindow() || !window->windowHandle() ||
                window->windowHandle()->frameMargins().isNull())
                return false;
            step(*window);
            return true;
        });
    }
    void Start() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (answered_ >= steps_.size()) return timer_.stop();
            if (steps_[answered_](QApplication::activeModalWidget())) ++answered_;
        });
        timer_.start();
    }
    std::size_t Answered() const { return answered_; }
    bool Done() const { return answered_ == steps_.size(); }

  private:
    std::vector<std::function<bool(QWidget*)>> steps_;
    std::size_t answered_ = 0;
    QTimer timer_;
};

// The program with the sample model, its main window maximised, boxes shown; the model then changed as a
// node drag changes it.
struct ChangedModel : ProgramWindows {
    ChangedModel() : ProgramWindows(kSampleModel) {
        MaximiseMain();
        SettleFrames();
        services.SetUnattended(false);
        TForm1& w = *forms->form1;
        app.Dispatch([&] {
            CurrentModel.NodePositionZ[1] += 2.0;
            if (w.MakeViewCurrent()) RebuildModelDisplayLists(w);
        });
        Settle();
        changed = StoredModelContent::Of(CurrentModel);
    }
    QImage View() const {
        auto* view = Main()->findChild<QOpenGLWidget*>();
        return view ? view->grabFramebuffer() : QImage();
    }
    // The centre of a widget on the screen.
    static QPoint Centre(const QWidget* w) { return w->mapToGlobal(w->rect().center()); }

    XInput input;
    StoredModelContent changed;
};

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
    // The close button at the right end of the title bar the window manager draws above the window.
    const QRect frame = ProgramWindows::Frame(p.Main());
    const QRect client = p.Main()->windowHandle()->geometry();
    const int title = client.top() - frame.top();
    ASSERT_GT(title, 4) << "the main window has no title bar";
    QTimer::singleShot(0, [&] { p.input.Click(QPoint(frame.right() - title / 2, frame.top() + title / 2)); });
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

}  // namespace
}  // namespace orvane
