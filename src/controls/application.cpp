#include "controls/application.h"

#include <exception>

namespace orvane {

void Application::Dispatch(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        ShowException(e.what());
    } catch (...) {
        ShowException("Unknown exception.");
    }
}

void Application::ShowException(const std::string& message) {
    // The exception display must not raise in turn; a failing message box leaves nothing else to try.
    try {
        services_->MessageBox(message, title, MessageButtons::Ok, MessageIcon::Error);
    } catch (...) {
    }
}

bool Application::Idle() {
    bool done = true;
    if (OnIdle) Dispatch([&] { OnIdle(done); });
    return done;
}

void Application::SetActive(bool active) {
    if (active == active_) return;
    active_ = active;
    if (active) {
        if (OnActivate) Dispatch(OnActivate);
    } else {
        if (OnDeactivate) Dispatch(OnDeactivate);
    }
}

bool Application::FilterMessage(AppMessage& message) {
    bool handled = false;
    if (OnMessage) Dispatch([&] { OnMessage(message, handled); });
    return handled;
}

}  // namespace orvane
