// orvane: Orvane Designer.  One argument opens that model file; none enters the guided demo.
//
// The entry routine: Qt's application object with a compatibility-profile GL format, our services and
// front end, the windows in their start-up order, then the event loop; showing the main window at the start
// of the loop runs its FormShow.  An exception that escapes start-up is shown and the program ends with 0.
//
// ORVANE_SMOKE_TEST=<ms> (tests only): after the main window has been shown, print whether it is visible and
// close it after <ms> milliseconds; with ORVANE_SMOKE_SCREENSHOT=<file.png> it first saves the window's picture.
// Message boxes are then printed instead of shown (QtServices::SetUnattended).
//
// ORVANE_FIRST_FRAME_EXIT=1 (the start-up benchmark, bench/qtui/startup_bench.cpp): once the first frame of the 3D view has
// been put on the screen, print "orvane: first frame at <ns>" with the CLOCK_MONOTONIC time in nanoseconds
// and quit.
#include <QApplication>
#include <QMessageBox>
#include <QOpenGLWidget>
#include <QSurfaceFormat>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "app/frame_encoding.h"
#include "app/startup.h"
#include "platform/message_box.h"
#include "qtui/front_end.h"
#include "qtui/qt_services.h"
#include "view/view_setup.h"

namespace {

// The pixel format the 3D view asks for (view/view_setup.h): RGBA, 24-bit depth, double buffer, compatibility.
void SetDefaultGlFormat() {
    using F = orvane::ViewSurfaceFormat;
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(F::CompatibilityProfile ? QSurfaceFormat::CompatibilityProfile : QSurfaceFormat::CoreProfile);
    format.setRedBufferSize(F::RedBits);
    format.setGreenBufferSize(F::GreenBits);
    format.setBlueBufferSize(F::BlueBits);
    format.setAlphaBufferSize(F::AlphaBits);
    format.setDepthBufferSize(F::DepthBits);
    format.setSwapBehavior(F::DoubleBuffer ? QSurfaceFormat::DoubleBuffer : QSurfaceFormat::SingleBuffer);
    QSurfaceFormat::setDefaultFormat(format);
}

void ScheduleSmokeTestExit(QWidget* window) {
    const char* value = std::getenv("ORVANE_SMOKE_TEST");
    if (!value || !window) return;
    const int delay = std::max(0, std::atoi(value));
    QTimer::singleShot(delay, window, [window] {
        if (const char* shot = std::getenv("ORVANE_SMOKE_SCREENSHOT")) window->grab().save(shot);
        if (window->isVisible()) {
            std::printf("orvane: main window shown: %s\n", window->windowTitle().toUtf8().constData());
        } else {
            std::printf("orvane: smoke test failed: the main window is not visible\n");
        }
        std::fflush(stdout);
        window->close();
    });
}

// Quits after the first frame the view drew (renderFrame or repaintView) has been swapped onto the screen.
void ScheduleFirstFrameExit(orvane::TForm1& form, QWidget* window) {
    if (!std::getenv("ORVANE_FIRST_FRAME_EXIT") || !window) return;
    auto* view = window->findChild<QOpenGLWidget*>();
    if (!view) return;
    auto drawn = std::make_shared<bool>(false);
    for (orvane::EventHandler* hook : {&form.hooks.renderFrame, &form.hooks.repaintView}) {
        *hook = [drawn, draw = *hook] {
            *drawn = true;
            if (draw) draw();
        };
    }
    QObject::connect(view, &QOpenGLWidget::frameSwapped, view, [drawn] {
        if (!*drawn) return;
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("orvane: first frame at %lld\n", now.tv_sec * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        QCoreApplication::quit();
    });
}

}  // namespace

int main(int argc, char** argv) {
    SetDefaultGlFormat();
    QApplication qt_app(argc, argv);  // takes Qt's own options out of argv

    orvane::QtServices services;
    services.SetUnattended(std::getenv("ORVANE_SMOKE_TEST") != nullptr);
    orvane::Application app(services);
    app.exe_name = QCoreApplication::applicationFilePath().toStdString();
    for (int i = 1; i < argc; ++i) app.arguments.push_back(argv[i]);
    orvane::SetMessageBoxHandler([&services](const std::string& text, const std::string& caption) {
        services.MessageBox(text, caption, orvane::MessageButtons::Ok, orvane::MessageIcon::None);
    });

    {
        orvane::FrontEnd front_end(app, services);
        std::unique_ptr<orvane::ApplicationForms> forms;
        app.Dispatch([&] { forms = orvane::CreateApplicationForms(app, front_end.Callbacks()); });
        if (forms) {
            QTimer::singleShot(0, [&] {
                ScheduleFirstFrameExit(*forms->form1, front_end.WindowOf(*forms->form1));
                front_end.ShowMainWindow(*forms->form1);
                ScheduleSmokeTestExit(front_end.WindowOf(*forms->form1));
            });
            qt_app.exec();
            app.Dispatch([&] { forms->form1->FormDestroy(); });
            front_end.Shutdown();
        }
        forms.reset();
        orvane::FreeSplashForm(app);
    }
    orvane::SetMessageBoxHandler(nullptr);
    // A video frame whose export the close abandoned may still be encoding on its thread: the process ends
    // now rather than wait for it or run the exit under it.
    orvane::EndProcessIfFrameEncodingAbandoned();
    return 0;
}
