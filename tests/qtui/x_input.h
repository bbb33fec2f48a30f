#pragma once
// Real pointer input for the tests of the program's windows under a window manager: a click given through the
// X server's XTest extension reaches whatever the server shows at that point (a window manager's frame and
// title bar included), as a user's click does, rather than a window of the program alone.  Xlib's headers
// stay in x_input.cpp: their macros (None, Status, ...) would clash with the program's names.
#include <QPoint>

struct _XDisplay;

namespace orvane::testing {

// A connection of its own to the display the test runs on; false where it cannot be opened or the server has
// no XTest extension.
class XInput {
  public:
    XInput();
    ~XInput();
    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;

    explicit operator bool() const { return display_ != nullptr; }

    // Moves the pointer to `at` (screen coordinates) and presses and releases the left button there; returns
    // once the server has taken the events.
    void Click(QPoint at) const;

  private:
    _XDisplay* display_;
};

}  // namespace orvane::testing
