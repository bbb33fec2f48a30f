#pragma once
// The program started as its entry routine starts it, for the tests of its windows under the front end.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <memory>

#include "../app/shell_fixture.h"
#include "qt_app.h"
#include "qtui/front_end.h"
#include "qtui/qt_services.h"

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
    QWidget* WindowOf(const Form& form) const { return front_end->WindowOf(form); }
    QWidget* Main() const { return WindowOf(*forms->form1); }
    template <class W = QWidget>
    W* Find(const Form& form, const char* name) const {
        return WindowOf(form)->findChild<W*>(name);
    }
    static QRect Area() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    // What a window manager does with a maximised window (the virtual server runs none).
    void MaximiseMain() {
        Main()->setGeometry(Area());
        Settle();
    }
    static QRect GlobalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }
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
