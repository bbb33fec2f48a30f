#pragma once
// Input as a user gives it, through the X server's XTest extension: the pointer moved and clicked, keys
// pressed.  The events go through the server like a real mouse's and keyboard's, so they reach whatever
// window lies under the pointer or has the focus (a window manager's frame and title bar included), as the
// window manager stacks and focuses them.  Xlib's headers stay in x_input.cpp: their macros (None, Status,
// ...) would clash with the program's names.
#include <QPoint>
#include <string>

struct _XDisplay;

namespace orvane::testing {

// A connection of its own to the display of $DISPLAY; false where it cannot be opened or the server has no
// XTest extension.
class XInput {
  public:
    XInput();
    ~XInput();
    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;

    explicit operator bool() const { return display_ != nullptr; }
    bool Usable() const { return display_ != nullptr; }

    // Moves the pointer to `at` (screen coordinates, Qt's global coordinates on an unscaled screen) and
    // presses and releases the left button there; returns once the server has taken the events.
    void Click(QPoint at) const;
    // Moves the pointer to `at` without a button held, or with the left button held during a drag.
    void Move(QPoint at) const;
    // Presses (`down`) or releases the left button where the pointer is.
    void Button(bool down) const;
    // Presses and releases the key of a keysym name ("Escape", "Return", "a", "period"), with Shift held when
    // `shift` is set.
    void Key(const char* keysym_name, bool shift = false) const;
    // Presses and releases a key with a modifier key held ("Alt_L", "F4": the window manager's close key).
    void Chord(const char* modifier_keysym, const char* keysym_name) const;
    // Types letters, digits and ".", "/", "-" and "_" (the US keyboard of a virtual X server).
    void Type(const std::string& text) const;

  private:
    _XDisplay* display_;
};

}  // namespace orvane::testing
