#include "x_input.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace orvane::testing {

namespace {
Display* D(void* display) { return static_cast<Display*>(display); }
}  // namespace

XInput::XInput() : display_(XOpenDisplay(nullptr)) {}

XInput::~XInput() {
    if (display_) XCloseDisplay(D(display_));
}

bool XInput::Usable() const {
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    return display_ && XTestQueryExtension(D(display_), &event_base, &error_base, &major, &minor);
}

void XInput::Click(QPoint at) {
    if (!display_) return;
    XTestFakeMotionEvent(D(display_), -1, at.x(), at.y(), CurrentTime);
    XTestFakeButtonEvent(D(display_), 1, True, CurrentTime);
    XTestFakeButtonEvent(D(display_), 1, False, CurrentTime);
    XSync(D(display_), False);
}

void XInput::Key(const char* keysym_name, bool shift) {
    if (!display_) return;
    const KeySym sym = XStringToKeysym(keysym_name);
    const KeyCode code = XKeysymToKeycode(D(display_), sym);
    if (code == 0) return;
    const KeyCode shift_code = XKeysymToKeycode(D(display_), XK_Shift_L);
    if (shift) XTestFakeKeyEvent(D(display_), shift_code, True, CurrentTime);
    XTestFakeKeyEvent(D(display_), code, True, CurrentTime);
    XTestFakeKeyEvent(D(display_), code, False, CurrentTime);
    if (shift) XTestFakeKeyEvent(D(display_), shift_code, False, CurrentTime);
    XSync(D(display_), False);
}

void XInput::Type(const std::string& text) {
    for (char c : text) {
        const std::string name = c == '.' ? std::string("period") : std::string(1, c);
        Key(name.c_str());
    }
}

}  // namespace orvane::testing
