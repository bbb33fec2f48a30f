#pragma once
// The one QApplication of the front end's test program.  Without a platform chosen by the environment the
// widgets live on Qt's offscreen platform; ctest runs the tests that need a display under a virtual X server.
#include <QApplication>

namespace orvane::testing {

inline QApplication& QtApp() {
    static int argc = 1;
    static char name[] = "test_qtui";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept for the whole run and never destroyed: Qt's own teardown at exit outlives its thread storage.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

}  // namespace orvane::testing
