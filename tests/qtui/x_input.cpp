#include "x_input.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace orvane::testing {

XInput::XInput() : display_(XOpenDisplay(nullptr)) {
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    if (display_ && !XTestQueryExtension(display_, &event_base, &error_base, &major, &minor)) {
        XCloseDisplay(display_);
        display_ = nullptr;
    }
}

XInput::~XInput() {
    if (display_) XCloseDisplay(display_);
}

void XInput::Click(QPoint at) const {
    if (!display_) return;
    XTestFakeMotionEvent(display_, -1, at.x(), at.y(), CurrentTime);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
}

void XInput::Move(QPoint at) const {
    if (!display_) return;
    XTestFakeMotionEvent(display_, -1, at.x(), at.y(), CurrentTime);
    XSync(display_, False);
}

void XInput::Button(bool down) const {
    if (!display_) return;
    XTestFakeButtonEvent(display_, 1, down ? True : False, CurrentTime);
    XSync(display_, False);
}

void XInput::Chord(const char* modifier_keysym, const char* keysym_name) const {
    if (!display_) return;
    const KeyCode modifier = XKeysymToKeycode(display_, XStringToKeysym(modifier_keysym));
    const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysym_name));
    if (modifier == 0 || code == 0) return;
    XTestFakeKeyEvent(display_, modifier, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XTestFakeKeyEvent(display_, modifier, False, CurrentTime);
    XSync(display_, False);
}

void XInput::Key(const char* keysym_name, bool shift) const {
    if (!display_) return;
    const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysym_name));
    if (code == 0) return;
    const KeyCode shift_code = XKeysymToKeycode(display_, XK_Shift_L);
    if (shift) XTestFakeKeyEvent(display_, shift_code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    if (shift) XTestFakeKeyEvent(display_, shift_code, False, CurrentTime);
    XSync(display_, False);
}

void XInput::Type(const std::string& text) const {
    for (char c : text) {
        if (c >= 'A' && c <= 'Z') {
            const std::string name(1, char(c - 'A' + 'a'));
            Key(name.c_str(), true);
            continue;
        }
        const std::string name = c == '.'   ? std::string("period")
                                 : c == '/' ? std::string("slash")
                                 : c == '-' ? std::string("minus")
                                 : c == '_' ? std::string("underscore")
                                            : std::string(1, c);
        Key(name.c_str(), c == '_');
    }
}

}  // namespace orvane::testing
