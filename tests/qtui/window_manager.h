#pragma once
// What the tests of the program's windows ask the X server's window manager, through xprop (x11-utils): whether
// one runs, and the order in which it stacks the windows it manages.  tests/qtui/under_window_manager.sh runs a
// test program on a virtual X server of its own with openbox.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <functional>
#include <vector>

namespace orvane::testing {

// Runs until `done` holds or `ms` milliseconds have passed, letting events run; returns `done()`.
inline bool WaitUntil(const std::function<bool()>& done, int ms = 2000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// What xprop prints for `arguments` (empty when it cannot be run or the display has no such property).
inline QString Xprop(const QStringList& arguments) {
    QProcess xprop;
    xprop.start("xprop", arguments);
    if (!xprop.waitForFinished(3000)) {
        xprop.kill();
        xprop.waitForFinished(1000);
        return {};
    }
    return QString::fromUtf8(xprop.readAllStandardOutput());
}

// The text of one property of the root window.
inline QString RootWindowProperty(const char* name) { return Xprop({"-root", name}); }

// Whether a window manager manages the display (it announces itself on the root window).
inline bool WindowManagerRuns() {
    static const bool runs = RootWindowProperty("_NET_SUPPORTING_WM_CHECK").contains("window id");
    return runs;
}

// The text of one property of the window `id`.
inline QString WindowProperty(unsigned long id, const char* name) {
    return Xprop({"-id", QString::number(id), name});
}

// Whether the window manager keeps the window `id` above the others (_NET_WM_STATE_ABOVE in its state).
inline bool KeptAbove(unsigned long id) {
    return WindowProperty(id, "_NET_WM_STATE").contains("_NET_WM_STATE_ABOVE");
}

// The windows the window manager manages, bottom to top (_NET_CLIENT_LIST_STACKING); empty without one.
inline std::vector<unsigned long> StackingOrder() {
    std::vector<unsigned long> order;
    const QString text = RootWindowProperty("_NET_CLIENT_LIST_STACKING");
    const int at = text.indexOf('#');
    if (at < 0) return order;
    for (const QString& id : text.mid(at + 1).split(',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const unsigned long window = id.trimmed().toULong(&ok, 16);
        if (ok) order.push_back(window);
    }
    return order;
}

}  // namespace orvane::testing
