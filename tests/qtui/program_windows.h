#pragma once
// The program started as its entry routine starts it, for the tests of its windows under the front end.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <cstdlib>
#include <memory>

#include "../app/shell_fixture.h"
#include "qt_app.h"
#include "qtui/front_end.h"
#include "qtui/qt_services.h"
#include "window_manager.h"

namespace orvane::testing {

// The program's start-up as its entry routine runs it, on a scratch copy of the application folder, with the
// sample model as its argument or with none (the guided demo); message boxes are printed instead of shown.
struct ProgramWindows : ScratchApplicationFolder {
    enum Start { kDemo, kSampleModel };
    explicit ProgramWindows(Start start) : app(services) {
        QtApp();
        app.exe_name = Path() + "/orvane";
        if (start == kSampleModel) app.arguments = {Path() + "/Sample.ovm"};
        services.SetUnattended(true);
        front_end = std::make_unique<FrontEnd>(app, services);
        app.Dispatch([&] { forms = CreateApplicationForms(app, front_end->Callbacks()); });
        front_end->ShowMainWindow(*forms->form1);
        Settle();
    }
    ~ProgramWindows() {
        app.Dispatch([&] { forms->form1->FormDestroy(); });
        front_end->Shutdown();
        forms.reset();
        FreeSplashForm(app);
    }
    static void Settle(int ms = 300) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // With a window manager: waits (at most 2 s) until it has framed every shown window of the program, the
    // windows stand still and the forms know their bounds with the frame.  Without one there is nothing to
    // wait for.
    void SettleFrames() const {
        if (!WindowManagerRuns()) return;
        auto framed = [&] {
            for (const Form* form : {static_cast<const Form*>(forms->form1.get()), static_cast<const Form*>(forms->form3.get()),
                                     static_cast<const Form*>(forms->script_server.get()),
                                     static_cast<const Form*>(forms->form4.get()),
                                     static_cast<const Form*>(forms->demo_controller.get()),
                                     static_cast<const Form*>(forms->textile_response.get())}) {
                const QWidget* window = WindowOf(*form);
                if (!window || !window->isVisible() || form->Borderless()) continue;
                if (!window->windowHandle() || window->windowHandle()->frameMargins().isNull()) return false;
                if (Frame(window) != QRect(form->Left(), form->Top(), form->Width(), form->Height()))
                    return false;
            }
            return true;
        };
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 2000) {
            if (!WaitUntil(framed, 2000 - int(clock.elapsed()))) return;
            Settle(60);
            if (framed()) return;
        }
    }
    QWidget* WindowOf(const Form& form) const { return front_end->WindowOf(form); }
    QWidget* Main() const { return WindowOf(*forms->form1); }
    template <class W = QWidget>
    W* Find(const Form& form, const char* name) const {
        return WindowOf(form)->findChild<W*>(name);
    }
    static QRect Area() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    // The main window maximised: by the window manager when one runs (waited for, at most 3 s), otherwise as
    // one would.
    void MaximiseMain() {
        if (WindowManagerRuns()) {
            WaitUntil([&] { return Frame(Main()) == Area(); }, 3000);
        } else {
            Main()->setGeometry(Area());
        }
        Settle();
    }
    static QRect GlobalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }
    // A window's place and size with its frame as the window system has them (QWidget::frameGeometry may
    // still lack a frame the window manager has just added).
    static QRect Frame(const QWidget* window) {
        const QWindow* handle = window->windowHandle();
        return handle && window->isVisible() ? handle->frameGeometry() : window->frameGeometry();
    }
    void Shot(const Form& form, const char* name) const {
        if (const char* folder = std::getenv("ORVANE_FRONT_END_SHOTS"))
            WindowOf(form)->grab().save(QString(folder) + "/" + name + ".png");
    }

    QtServices services;
    Application app;
    std::unique_ptr<FrontEnd> front_end;
    std::unique_ptr<ApplicationForms> forms;
};

inline bool UnderDisplay() { return QtApp().platformName() != "offscreen"; }

}  // namespace orvane::testing
