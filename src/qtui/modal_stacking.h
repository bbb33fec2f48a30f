#pragma once
// A modal dialog or message box above the stay-on-top windows.  The program's tool windows (and its splash)
// ask the window manager to keep them above other windows, and so does every dialog and box; within that one
// layer, a click on a tool window raises it, and under some window managers (openbox) nothing raises the
// dialog again: raising a modal raises the window it belongs to, which lies in the lower layer.  So while a
// modal window blocks a stay-on-top window, that window leaves the upper layer (it stays above its owner, the
// main window), and it returns there once nothing blocks it: the dialog, and any box it raised, stay above
// every window of the program whatever the user clicks.

#include <QObject>
#include <QPointer>
#include <QWindow>
#include <vector>

namespace orvane {

// An event filter for the whole application (install it on qApp).
class ModalStacking : public QObject {
  public:
    using QObject::QObject;

  protected:
    // Follows Qt's WindowBlocked and WindowUnblocked events of the top-level windows.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The windows taken out of the upper layer while a modal window blocks them.
    std::vector<QPointer<QWindow>> lowered_;
};

}  // namespace orvane
