#pragma once
// Close requests of the main window that come while it cannot take them: while a modal dialog or message box
// is open, or while the main window's own close question runs.
//
// Qt drops a close that the window system asks for (the window manager's close button or its close key:
// WM_DELETE_WINDOW on X11) while a modal window blocks the window, so a close made while, say, the save
// dialog shows would be lost and the program would stay open.  This filter notes such a request for the main
// window and carries it out later, as the main window's close button closes it, so the close asks its
// question as any other does:
//  - once the box has gone and the work that opened it has finished (the model saved, the file read, a box
//    that work raised next answered): the question then asks only when the model is still unsaved, and no
//    box of that work is left drawn beneath it.  Work that lets events run meanwhile (a script, the
//    converter's run) takes the close there, as it takes one asked while no box shows.
//  - at once when the box goes, when the close would ask nothing: the program ends, and work that opened the
//    box stops there as work that lets events run stops at a close (the export after "Created AVI.").
//
// The main window's close question (BeginCloseQuery .. EndCloseQuery) is one close: a request that comes
// while its question shows is that same close and is dropped (its answer stands: after "Cancel" the program
// stays).  A request that comes while a later box or dialog of it shows (the save dialog, a failed save's
// box) is carried out once the question has ended without closing, so it asks again.  A request is never
// handed to Qt while the question runs: Qt would take a second close of a window that is closing as done
// and end the program past the question.  On other window systems than X11 it does nothing.

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace orvane {

class BlockedCloseRequests : public QObject, public QAbstractNativeEventFilter {
  public:
    // Watches for close requests to `main` (which owns the object) while the object lives; `asks` tells
    // whether closing `main` would ask the user now.
    BlockedCloseRequests(QWidget* main, std::function<bool()> asks);
    ~BlockedCloseRequests() override;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

    // The main window's close question begins and ends (the main window's close event); `closing`: its
    // answer lets the window close.
    void BeginCloseQuery();
    void EndCloseQuery(bool closing);

  protected:
    // Follows the main window's WindowBlocked and WindowUnblocked events (an application-wide filter: the
    // main window's QWindow comes and goes with it).  The first modal window of the close question is noted
    // as its question.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Waits until the close can be carried out (TryCarryOut on every tick).
    void Wait();
    void TryCarryOut();
    void CarryOut();

    QPointer<QWidget> main_;
    std::function<bool()> asks_;
    bool pending_ = false;
    bool in_query_ = false;
    bool question_noted_ = false;
    QPointer<QWidget> question_;  // the close question's box while it shows
    // The event-loop level of the code that opened the modal window which last blocked the main window: that
    // code has finished, or lets events run, once events run at this level again.
    int opener_level_ = 0;
    QTimer wait_;
    uint32_t wm_protocols_ = 0, wm_delete_window_ = 0;
};

}  // namespace orvane
