#pragma once
// Input as a user gives it, through the X server's XTest extension: the pointer moved and clicked, keys
// pressed.  The events go through the server like a real mouse's and keyboard's, so they reach whatever
// window lies under the pointer or has the focus (a window manager's frame and title bar included), as the
// window manager stacks and focuses them.  Xlib's headers stay in x_input.cpp: their macros (None, Status,
// ...) would clash with the program's names.
#include <QAbstractNativeEventFilter>
#include <QPoint>
#include <cstdint>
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

// Counts the close requests (WM_DELETE_WINDOW: the window manager's close button or close key) that reach
// this process for one window, before the program's own filters see them (it is installed after them).
class CloseRequestWatch : public QAbstractNativeEventFilter {
  public:
    explicit CloseRequestWatch(unsigned long window);
    ~CloseRequestWatch() override;
    CloseRequestWatch(const CloseRequestWatch&) = delete;
    CloseRequestWatch& operator=(const CloseRequestWatch&) = delete;

    int Count() const { return count_; }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

  private:
    unsigned long window_;
    uint32_t wm_protocols_ = 0, wm_delete_window_ = 0;
    int count_ = 0;
};

}  // namespace orvane::testing
