// A box nobody answers fails the test it opens in, wherever it opens (within a test's own waits or outside
// them, in a nested event loop or in the test's teardown): every test of the front end's program runs with a
// watch that looks at the open modal window four times a second.  One that stays open
// kUnansweredMs fails the running test with its title and text and is closed (rejected, as Escape would);
// once that happened in a test, every later box of it is closed after kAfterFirstMs, so a fault that keeps
// opening boxes ends the test too.  A test then fails within a minute instead of hanging until CTest's
// limit.  Boxes the tests answer do so within seconds, also on a loaded machine.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "qt_app.h"

namespace orvane::testing {
namespace {

constexpr int kUnansweredMs = 30000;
constexpr int kAfterFirstMs = 1000;
constexpr int kLookIntervalMs = 250;

class UnansweredBoxWatchdog : public ::testing::EmptyTestEventListener {
  public:
    void OnTestStart(const ::testing::TestInfo&) override {
        QtApp();  // the watch's timer needs the application; every test of this program uses it
        box_ = nullptr;
        failed_ = false;
        timer_ = std::make_unique<QTimer>();
        timer_->setInterval(kLookIntervalMs);
        QObject::connect(timer_.get(), &QTimer::timeout, [this] { Look(); });
        timer_->start();
    }
    void OnTestEnd(const ::testing::TestInfo&) override { timer_.reset(); }

  private:
    void Look() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != box_) {
            box_ = modal;
            open_.start();
            return;
        }
        if (!modal || open_.elapsed() < (failed_ ? kAfterFirstMs : kUnansweredMs)) return;
        QString what = modal->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) what += " \"" + box->text() + "\"";
        ADD_FAILURE() << "a box nobody answered stayed open " << open_.elapsed() / 1000
                      << " s: " << what.toStdString() << " (closed now)";
        failed_ = true;
        box_ = nullptr;
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
    }

    std::unique_ptr<QTimer> timer_;
    QPointer<QWidget> box_;
    QElapsedTimer open_;
    bool failed_ = false;
};

// Installed before the first test runs (gtest_main runs them after static initialisation).
const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new UnansweredBoxWatchdog);
    return true;
}();

}  // namespace
}  // namespace orvane::testing
