/*
 * Sends pointer and key events to the X server on a connection separate from Qt's, and counts the
 * close requests that reach Qt. The input methods queue fake events and end in XSync, so the
 * server has processed them on return, while Qt sees them only once its event loop runs. Type
 * passes its text to Key one character at a time. CloseRequestWatch listens on Qt's own
 * connection, comparing client messages with two atoms interned there.
 */
#include "x_input.h"

// Qt's headers first: Xlib's macros (None, Status, Bool) would break them.
// clang-format off
#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>
// clang-format on

#include <cstdlib>
#include <cstring>

namespace orvane::testing {

XInput::XInput() : display_(XOpenDisplay(nullptr)) {
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    // The query demands the four outputs, though nothing reads them. Without XTest the pointer
    // goes back to null, so the methods and the destructor act as if the display had never opened.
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
    // Screen -1 is the one the pointer is on, and CurrentTime is 0, which here means no delay
    // before the event.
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
    // Both codes are checked before the first press, so a key missing from the keymap cannot leave
    // the modifier held down.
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
            // A keycode names a key without its shift level, so 'Q' becomes Key("q", true).
            const std::string name(1, char(c - 'A' + 'a'));
            Key(name.c_str(), true);
            continue;
        }
        // Letters and digits are their own keysym names, but punctuation needs the spelled-out
        // one: "a_1" sends a, then underscore with Shift, then 1.
        const std::string name = c == '.'   ? std::string("period")
                                 : c == '/' ? std::string("slash")
                                 : c == '-' ? std::string("minus")
                                 : c == '_' ? std::string("underscore")
                                            : std::string(1, c);
        Key(name.c_str(), c == '_');
    }
}

namespace {

uint32_t Atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    // Stays 0 when the request fails. The reply is allocated by xcb and is the caller's to free.
    const uint32_t atom = reply ? reply->atom : 0;
    std::free(reply);
    return atom;
}

}  // namespace

CloseRequestWatch::CloseRequestWatch(unsigned long window) : window_(window) {
    const auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // On a platform other than X11 no filter is installed and the count stays 0.
    if (!x11 || !x11->connection()) return;
    wm_protocols_ = Atom(x11->connection(), "WM_PROTOCOLS");
    wm_delete_window_ = Atom(x11->connection(), "WM_DELETE_WINDOW");
    QCoreApplication::instance()->installNativeEventFilter(this);
}

CloseRequestWatch::~CloseRequestWatch() {
    // The application may already be gone; removing a filter that was never installed does
    // nothing.
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool CloseRequestWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events made by SendEvent, as close requests are: 161 & 0x7F gives 33,
    // XCB_CLIENT_MESSAGE.
    if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
    const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
    // Other protocols, such as a ping, share the WM_PROTOCOLS type, so the first data word has to
    // match too.
    if (client->format == 32 && client->window == window_ && client->type == wm_protocols_ &&
        client->data.data32[0] == wm_delete_window_)
        ++count_;
    // False lets Qt go on to handle the close itself.
    return false;
}

}  // namespace orvane::testing
