#pragma once
// Close requests of the main window that come while it cannot take them: while a modal dialog or message box
// is open, or while the main window's own close question runs.
//
// Qt drops a close that the window system asks for (the window manager's close button or its close key:
// WM_DELETE_WINDOW on X11) while a modal window blocks the window, so a close made while, say, "Created AVI."
// shows would be lost and the program would stay open.  This filter notes such a request for the main window
// and carries it out once no modal window is left: the main window is then closed as its close button
// closes it, so the close asks its question as any other does.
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
#include <QWidget>
#include <cstdint>

namespace orvane {

class BlockedCloseRequests : public QObject, public QAbstractNativeEventFilter {
  public:
    // Watches for close requests to `main` (which owns the object) while the object lives.
    explicit BlockedCloseRequests(QWidget* main);
    ~BlockedCloseRequests() override;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

    // The main window's close question begins and ends (the main window's close event); `closing`: its
    // answer lets the window close.
    void BeginCloseQuery();
    void EndCloseQuery(bool closing);

  protected:
    // The main window unblocked (the last modal window went): a close asked for meanwhile is carried out
    // there and then, before the code that showed the modal window goes on, unless the close question runs.
    // The first modal window of the close question is noted as its question.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void WatchMainWindow();
    void CarryOut();

    QPointer<QWidget> main_;
    bool pending_ = false;
    bool in_query_ = false;
    bool question_noted_ = false;
    QPointer<QWidget> question_;  // the close question's box while it shows
    uint32_t wm_protocols_ = 0, wm_delete_window_ = 0;
};

}  // namespace orvane
