#pragma once
// Input as a user gives it, through the X server's XTest extension: the pointer moved and clicked, keys
// pressed.  The events go through the server like a real mouse's and keyboard's, so they reach whatever
// window lies under the pointer or has the focus (the window manager's frame included), as the window manager
// stacks and focuses them.  The X headers stay in x_input.cpp: their macros clash with Qt's names.
#include <QPoint>
#include <string>

namespace orvane::testing {

class XInput {
  public:
    // Opens its own connection to the display of $DISPLAY.
    XInput();
    ~XInput();
    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;

    // True when the display is open and offers XTest.
    bool Usable() const;
    // Moves the pointer to `at` (root window pixels, Qt's global coordinates on an unscaled screen) and
    // clicks the left button there.
    void Click(QPoint at);
    // Presses and releases the key of a keysym name ("Escape", "Return", "a", "period"), with Shift held when
    // `shift` is set.
    void Key(const char* keysym_name, bool shift = false);
    // Types lower-case letters, digits and "." (the US keyboard of a virtual X server).
    void Type(const std::string& text);

  private:
    void* display_ = nullptr;
};

}  // namespace orvane::testing
