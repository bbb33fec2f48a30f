#pragma once
// A close of the main window asked for while a modal dialog or message box is open.
//
// Qt drops a close that the window system asks for (the window manager's close button: WM_DELETE_WINDOW on
// X11) while a modal window blocks the window, so a close made while, say, "Created AVI." shows would be
// lost and the program would stay open.  This filter notes such a request for the main window and carries
// it out once no modal window is left: the main window is then closed as its close button closes it.  On
// other window systems than X11 it does nothing.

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

  protected:
    // The main window unblocked (the last modal window went): a close asked for meanwhile is carried out
    // there and then, before the code that showed the modal window goes on.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QWidget> main_;
    bool pending_ = false;
    uint32_t wm_protocols_ = 0, wm_delete_window_ = 0;
};

}  // namespace orvane
