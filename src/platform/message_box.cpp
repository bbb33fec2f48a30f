#include "platform/message_box.h"

#include <cstdio>
#include <utility>

namespace orvane {

namespace {

void ShowOnStderr(const std::string& text, const std::string& caption) {
    if (caption.empty())
        std::fprintf(stderr, "%s\n", text.c_str());
    else
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

MessageBoxHandler& InstalledHandler() {
    static MessageBoxHandler handler;
    return handler;
}

}  // namespace

void ShowMessageBox(const std::string& text, const std::string& caption) {
    const MessageBoxHandler& handler = InstalledHandler();
    if (handler)
        handler(text, caption);
    else
        ShowOnStderr(text, caption);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    return std::exchange(InstalledHandler(), std::move(handler));
}

}  // namespace orvane
