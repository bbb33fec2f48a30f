#include "x_input.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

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

}  // namespace orvane::testing
