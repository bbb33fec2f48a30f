// The program's windows under a window manager (ctest runs these on a virtual X server of their own with
// openbox at two screen sizes, tests/qtui/under_window_manager.sh; without one they are skipped): a message box
// opens above every window of the program, its stay-on-top windows included, as the window manager stacks them.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <string>

#include "program_windows.h"

namespace orvane {
namespace {

using testing::ProgramWindows;
using testing::StackingOrder;
using testing::UnderDisplay;
using testing::WaitUntil;
using testing::WindowManagerRuns;

// Raises a message box through the desktop services and, while it waits for its answer, reads the window
// manager's stacking order; then answers it.  Returns whether the box was the topmost window, with a line
// saying what was found.
::testing::AssertionResult MessageBoxIsTopmost(QtServices& services, const std::string& text) {
    std::string found = "no message box was shown";
    bool topmost = false;
    QTimer::singleShot(0, [&] {
        QMessageBox* box = nullptr;
        // Shown and framed, so the window manager has stacked it (at most 3 s).
        WaitUntil(
            [&] {
                box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                return box && box->isVisible() && box->windowHandle() &&
                       !box->windowHandle()->frameMargins().isNull();
            },
            3000);
        if (box) {
            ProgramWindows::Settle(50);
            const std::vector<unsigned long> order = StackingOrder();
            const unsigned long id = box->winId();
            topmost = !order.empty() && order.back() == id;
            const auto at = std::find(order.begin(), order.end(), id);
            found = "the box is window " + std::to_string(at - order.begin() + 1) + " of " +
                    std::to_string(order.size()) + " from the bottom";
            box->done(QMessageBox::Ok);
        }
    });
    services.MessageBox(text, "Export video", MessageButtons::Ok, MessageIcon::None);
    if (topmost) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << text << "\": " << found;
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

}  // namespace
}  // namespace orvane
