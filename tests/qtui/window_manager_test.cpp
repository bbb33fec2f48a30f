// The program's windows under a window manager (ctest runs these on a virtual X server of their own with
// openbox at two screen sizes, tests/qtui/under_window_manager.sh; without one they are skipped): a message box,
// a file or colour dialog and a box such a dialog raises open above every window of the program, its
// stay-on-top windows included, as the window manager stacks them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "program_windows.h"

namespace orvane {
namespace {

using testing::ProgramWindows;
using testing::StackingOrder;
using testing::UnderDisplay;
using testing::WaitUntil;
using testing::WindowManagerRuns;

// Waits (at most 3 s) until a modal window of type W is shown and framed by the window manager, so that it has
// been stacked; null when none came.
template <class W>
W* FramedModal() {
    W* window = nullptr;
    WaitUntil(
        [&] {
            window = qobject_cast<W*>(QApplication::activeModalWidget());
            return window && window->isVisible() && window->windowHandle() &&
                   !window->windowHandle()->frameMargins().isNull();
        },
        3000);
    if (window) ProgramWindows::Settle(50);
    return window;
}

// Whether `window` is the topmost window the window manager stacks, with a line saying where it was found.
// With ORVANE_FRONT_END_SHOTS set, the screen as it then shows is saved there as <shot>.png.
::testing::AssertionResult Topmost(const QWidget* window, const std::string& what, const std::string& shot) {
    if (!window) return ::testing::AssertionFailure() << "no " << what << " was shown";
    if (const char* folder = std::getenv("ORVANE_FRONT_END_SHOTS"))
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString(folder) + "/" +
                                                             QString::fromStdString(shot).replace(' ', '_') + ".png");
    const std::vector<unsigned long> order = StackingOrder();
    const unsigned long id = window->winId();
    if (!order.empty() && order.back() == id) return ::testing::AssertionSuccess();
    const auto at = std::find(order.begin(), order.end(), id);
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    if (at == order.end()) return failure << "the " << what << " is not among the windows stacked";
    return failure << "the " << what << " is window " << (at - order.begin() + 1) << " of " << order.size()
                   << " from the bottom";
}

// Raises a message box through the desktop services and, while it waits for its answer, reads the window
// manager's stacking order; then answers it.
::testing::AssertionResult MessageBoxIsTopmost(QtServices& services, const std::string& text) {
    ::testing::AssertionResult topmost = ::testing::AssertionFailure() << "no message box was shown";
    QTimer::singleShot(0, [&] {
        if (QMessageBox* box = FramedModal<QMessageBox>()) {
            topmost = Topmost(box, "box", "message_box");
            box->done(QMessageBox::Ok);
        }
    });
    services.MessageBox(text, "Export video", MessageButtons::Ok, MessageIcon::None);
    if (topmost) return topmost;
    return ::testing::AssertionFailure() << "\"" << text << "\": " << topmost.message();
}

TEST(FrontEndWindowManager, AMessageBoxOpensAboveEveryWindowOfTheProgram) {
    if (!UnderDisplay() || !WindowManagerRuns()) GTEST_SKIP() << "needs a window manager";
    ProgramWindows p(ProgramWindows::kSampleModel);
    p.MaximiseMain();
    p.services.SetUnattended(false);  // the boxes are shown; the check above answers them

    // Without GL the start-up reports the missing context while the splash is still shown.
    TSplashForm splash;
    p.front_end->Callbacks().form_created(splash);
    splash.ShowForm();
    p.SettleFrames();
    ProgramWindows::Settle(100);
    EXPECT_TRUE(MessageBoxIsTopmost(p.services, ":-)~ hrc == NULL")) << "over the splash";
    splash.Hide();
    p.front_end->Callbacks().form_released(splash);

    // The end of an export, with the animation controller shown; a box while the script server is shown.
    struct Case {
        Form& window;
        const char* text;
    };
    for (const Case& c : {Case{*p.forms->form3, "Created AVI."}, Case{*p.forms->script_server, "Created SWF."}}) {
        p.app.Dispatch([&] { c.window.ShowForm(); });
        p.SettleFrames();
        EXPECT_TRUE(MessageBoxIsTopmost(p.services, c.text)) << "over " << c.window.Name();
    }
    // All three at once, the one the user works in active.
    p.app.Dispatch([&] { p.forms->form4->ShowForm(); });
    p.SettleFrames();
    p.WindowOf(*p.forms->form3)->activateWindow();
    ProgramWindows::Settle(100);
    EXPECT_TRUE(MessageBoxIsTopmost(p.services, "Created AVI.")) << "over every tool window";
}

// Every dialog the program opens (file and colour dialogs) opens above each of its stay-on-top tool windows,
// and so does the box a dialog raises itself: the save dialog's question before it replaces a file.
TEST(FrontEndWindowManager, DialogsAndTheBoxesTheyRaiseOpenAboveTheToolWindows) {
    if (!UnderDisplay() || !WindowManagerRuns()) GTEST_SKIP() << "needs a window manager";
    ProgramWindows p(ProgramWindows::kSampleModel);
    p.MaximiseMain();
    QtServices& services = p.services;
    FileDialogOptions options;
    options.title = "Save model";
    options.filter = "All files (*.*)|*.*|Orvane model files (*.ovm)|*.ovm";
    options.filter_index = 2;
    options.initial_dir = p.Path();
    options.file_name = "Sample.ovm";  // exists: saving asks before replacing it
    struct Dialog {
        const char* name;
        std::function<void()> open;
    };
    const Dialog dialogs[] = {
        {"save dialog", [&] { services.ChooseSaveFile(options); }},
        {"open dialog", [&] { services.ChooseOpenFile(options); }},
        {"plain save dialog", [&] { services.SaveFileDialog(options); }},
        {"plain open dialog", [&] { services.OpenFileDialog(options); }},
        {"colour dialog", [&] {
             unsigned color = 0x00FF8040;
             services.ChooseColor(color);
         }},
    };
    int tool_windows = 0;
    for (Form* tool : p.app.Forms()) {
        if (!tool->StayOnTop() || !tool->ToolWindow()) continue;
        ++tool_windows;
        p.app.Dispatch([&] { tool->ShowForm(); });
        p.SettleFrames();
        p.WindowOf(*tool)->activateWindow();  // the window the user works in
        ProgramWindows::Settle(100);
        for (const Dialog& d : dialogs) {
            ::testing::AssertionResult topmost = ::testing::AssertionFailure() << "not checked";
            QTimer::singleShot(0, [&] {
                QDialog* dialog = FramedModal<QDialog>();
                topmost = Topmost(dialog, d.name, tool->Name() + "_" + d.name);
                if (dialog) dialog->reject();
            });
            d.open();
            EXPECT_TRUE(topmost) << "the " << d.name << " over " << tool->Name();
        }
        // "Save" on the name of a file that exists: the dialog asks before replacing it, and the box it raises
        // is the topmost window; "Yes" gives the name.
        ::testing::AssertionResult dialog_topmost = ::testing::AssertionFailure() << "not checked";
        ::testing::AssertionResult box_topmost = ::testing::AssertionFailure() << "no box was shown";
        QString box_text;
        QTimer::singleShot(0, [&] {
            QFileDialog* dialog = FramedModal<QFileDialog>();
            dialog_topmost = Topmost(dialog, "save dialog", tool->Name() + "_save_dialog_before_replacing");
            if (!dialog) return;
            QTimer::singleShot(0, [&] {
                QMessageBox* box = FramedModal<QMessageBox>();
                if (!box) return;
                box_text = box->text();
                box_topmost = Topmost(box, "replace box", tool->Name() + "_replace_box");
                if (QAbstractButton* yes = box->button(QMessageBox::Yes)) yes->click();
                if (box->isVisible()) box->done(QMessageBox::No);
            });
            static_cast<QDialog*>(dialog)->accept();  // "Save" (the file dialog's own): the box comes first
            if (dialog->isVisible()) dialog->reject();
        });
        const FileDialogResult chosen = services.ChooseSaveFile(options);
        EXPECT_TRUE(dialog_topmost) << "over " << tool->Name();
        EXPECT_TRUE(box_topmost) << "over " << tool->Name();
        EXPECT_TRUE(box_text.contains("already exists")) << box_text.toStdString();
        EXPECT_EQ(chosen.path, p.Path() + "/Sample.ovm");
        p.app.Dispatch([&] { tool->Hide(); });
        ProgramWindows::Settle(100);
    }
    EXPECT_GE(tool_windows, 3);
}

}  // namespace
}  // namespace orvane
