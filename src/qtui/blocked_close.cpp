#include "qtui/blocked_close.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <string>
#include <utility>

namespace orvane {

namespace {

uint32_t InternAtom(xcb_connection_t* connection, const std::string& name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.c_str()),
        nullptr);
    if (!reply) return 0;
    const uint32_t atom = reply->atom;
    std::free(reply);
    return atom;
}

// How often a close waiting for the work that opened a box looks whether it can be carried out.
constexpr int kWaitTickMs = 20;

}  // namespace

BlockedCloseRequests::BlockedCloseRequests(QWidget* main, std::function<bool()> asks)
    : QObject(main), main_(main), asks_(std::move(asks)) {
    wait_.setInterval(kWaitTickMs);
    connect(&wait_, &QTimer::timeout, this, [this] { TryCarryOut(); });
    const auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    wm_protocols_ = InternAtom(x11->connection(), "WM_PROTOCOLS");
    wm_delete_window_ = InternAtom(x11->connection(), "WM_DELETE_WINDOW");
    if (!wm_protocols_ || !wm_delete_window_) return;
    QCoreApplication::instance()->installNativeEventFilter(this);
    QCoreApplication::instance()->installEventFilter(this);
}

BlockedCloseRequests::~BlockedCloseRequests() {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->removeNativeEventFilter(this);
        app->removeEventFilter(this);
    }
}

void BlockedCloseRequests::BeginCloseQuery() {
    in_query_ = true;
    question_noted_ = false;
    question_ = nullptr;
}

void BlockedCloseRequests::EndCloseQuery(bool closing) {
    in_query_ = false;
    question_ = nullptr;
    if (closing) pending_ = false;  // the program ends: nothing more to carry out
    // The close that asked has ended (and kept the program, or it would not be running): a close asked for
    // meanwhile asks again, once the close event that ran the question is over.
    if (pending_) Wait();
}

void BlockedCloseRequests::Wait() {
    if (!wait_.isActive()) wait_.start();
}

void BlockedCloseRequests::TryCarryOut() {
    if (!pending_ || !main_) return wait_.stop();
    if (in_query_ || QApplication::activeModalWidget() ||
        QThread::currentThread()->loopLevel() > opener_level_)
        return;  // a box shows, or the work that opened the last one has not finished yet
    wait_.stop();
    CarryOut();
}

void BlockedCloseRequests::CarryOut() {
    if (!pending_ || !main_) return;
    pending_ = false;
    main_->close();
}

bool BlockedCloseRequests::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t" || !main_) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
    const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
    if (client->format != 32 || client->type != wm_protocols_ || client->data.data32[0] != wm_delete_window_)
        return false;
    if (client->window != main_->internalWinId()) return false;
    QWidget* modal = QApplication::activeModalWidget();
    if (in_query_) {
        // The question's own box: the same close.  Anything else: once the question has ended.
        if (!modal || modal != question_) pending_ = true;
        return true;
    }
    if (!modal) return false;  // Qt closes the window as usual
    // Qt drops this request while the modal window is open; it is carried out later.
    pending_ = true;
    return false;
}

bool BlockedCloseRequests::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::WindowBlocked && type != QEvent::WindowUnblocked) || !main_ ||
        watched != main_->windowHandle())
        return false;
    if (type == QEvent::WindowBlocked) {
        // Sent as the modal window shows, before its own event loop runs: the level of the code that opens
        // it.
        opener_level_ = QThread::currentThread()->loopLevel();
        if (in_query_ && !question_noted_) {
            question_noted_ = true;
            question_ = QApplication::activeModalWidget();
        }
    } else if (pending_ && !in_query_) {
        // A close that asks nothing ends the program now; one that asks waits for the work to finish.
        if (asks_ && asks_()) {
            Wait();
        } else {
            CarryOut();
        }
    }
    return false;
}

}  // namespace orvane
