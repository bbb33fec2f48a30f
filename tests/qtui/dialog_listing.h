#pragma once
// A file dialog listing a folder, for the Save dialog's test (long_work_test.cpp) and benchmark
// (bench/qtui/save_dialog_bench.cpp): how long the window's events wait at the most while the dialog opens
// and lists the folder, and the icon provider of the peer, Qt's own dialog naming nothing.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QTimer>
#include <algorithm>
#include <ctime>
#include <functional>
#include <string>

namespace orvane::testing {

// Looks nothing up: one icon and one type for every entry, so that Qt's dialog given it costs what Qt's
// listing, sorting and view cost alone.
class LooksNothingUpIconProvider : public QFileIconProvider {
  public:
    LooksNothingUpIconProvider() : file_(QFileIconProvider::icon(File)) {}
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo&) const override { return file_; }
    QString type(const QFileInfo&) const override { return QStringLiteral("File"); }

  private:
    const QIcon file_;
};

// What a dialog's listing cost the window, in ms, from the moment the dialog was asked for until it closed:
// the longest time between two ticks of a 10 ms timer, the processor time of the window's thread (steady on a
// busy machine), and the time until it had listed the folder (all -1 when it did not list it).
struct DialogListing {
    qint64 longest_wait_ms = -1, thread_cpu_ms = -1, listed_ms = -1;
};

inline qint64 ThreadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// Calls `open`, which opens a modal file dialog and returns once it is closed.  When the dialog has listed
// `entries` entries of `folder` (files and folders) and half a second more has passed (its last sort comes
// then) it is closed, and after two minutes also when it has not listed them.  `check` sees the dialog's
// model once it has listed them.
inline DialogListing ListInDialog(const std::string& folder, int entries, const std::function<void()>& open,
                                  const std::function<void(QFileSystemModel&)>& check = {}) {
    QElapsedTimer clock;
    clock.start();
    qint64 last_tick = 0, longest = 0, listed_at = -1;
    QTimer probe;
    probe.setInterval(10);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        longest = std::max(longest, clock.elapsed() - last_tick);
        last_tick = clock.elapsed();
    });
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        auto* model = dialog->findChild<QFileSystemModel*>();
        if (clock.elapsed() > 120000 || !model) {
            dialog->reject();
            return;
        }
        if (listed_at < 0 && model->rowCount(model->index(QString::fromStdString(folder))) >= entries) {
            listed_at = clock.elapsed();
            if (check) check(*model);
        }
        if (listed_at >= 0 && clock.elapsed() >= listed_at + 500) dialog->reject();
    });
    probe.start();
    watch.start();
    last_tick = clock.elapsed();
    const qint64 cpu_from_ns = ThreadCpuNs();
    open();
    DialogListing listing;
    if (listed_at >= 0) listing = {longest, (ThreadCpuNs() - cpu_from_ns) / 1000000, listed_at};
    return listing;
}

}  // namespace orvane::testing
