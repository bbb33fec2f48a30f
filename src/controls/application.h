#pragma once
// The application object: its title, its forms in creation order, the idle, activation, deactivation and
// message hooks, and the one place where an exception escaping an event handler is caught and shown.
//
// The front end calls `Dispatch` around every event it delivers (clicks, timer ticks, idle passes, window
// events), so a failing handler shows its message and the event loop goes on.

#include <functional>
#include <string>
#include <vector>

#include "controls/containers.h"
#include "controls/services.h"

namespace orvane {

// Virtual-key codes of the keys the program reads.
constexpr int kVkShift = 0x10;
constexpr int kVkControl = 0x11;
constexpr int kVkEscape = 0x1B;
constexpr int kVkLeft = 0x25;
constexpr int kVkUp = 0x26;
constexpr int kVkRight = 0x27;
constexpr int kVkDown = 0x28;

// An input message as the application sees it before the control it is meant for.
struct AppMessage {
    enum class Type { LeftButtonDown, KeyDown, KeyUp };
    Type type = Type::KeyDown;
    Control* target = nullptr;  // the control under the mouse or with the focus (null: not one of ours)
    int key = 0;                // virtual-key code, for key messages
    unsigned shift = 0;         // ShiftFlag bits held when the message was made
};

class Application {
public:
    explicit Application(DesktopServices& services) : services_(&services) {}
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    DesktopServices& Services() { return *services_; }

    std::string title;
    // The program's full path and its own command-line arguments (the toolkit's options removed).
    std::string exe_name;
    std::vector<std::string> arguments;

    // Forms in creation order; the first is the main window.
    void AddForm(Form& form) { forms_.push_back(&form); }
    const std::vector<Form*>& Forms() const { return forms_; }
    Form* MainForm() const { return forms_.empty() ? nullptr : forms_.front(); }

    // Hooks the main window installs.
    std::function<void(bool& done)> OnIdle;
    EventHandler OnActivate;
    EventHandler OnDeactivate;
    std::function<void(AppMessage&, bool& handled)> OnMessage;

    // Runs `handler`; an exception that escapes it is shown in a message box and swallowed, so the event loop
    // goes on.
    void Dispatch(const std::function<void()>& handler);
    // Shows an error message as the application's exception display does.
    void ShowException(const std::string& message);

    // One idle pass: runs OnIdle and returns its "done" flag (true: wait for the next event; false: call again).
    bool Idle();
    // The front end reports the application's activation; OnActivate or OnDeactivate runs on a change.
    void SetActive(bool active);
    // Passes an input message to OnMessage; true when the hook handled it (the control must not see it).
    bool FilterMessage(AppMessage& message);

    // Lets pending events run (the services' loop step).
    void ProcessMessages() { services_->ProcessPendingEvents(); }

    // Ends the run: the front end calls it when the main window is closed, and then ends its event loop.
    // Long work that lets events run (a script, a video export) checks Terminated() after each turn of
    // events and stops, so the loop can end and the program with it.
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }

private:
    DesktopServices* services_;
    std::vector<Form*> forms_;
    bool active_ = false;
    bool terminated_ = false;
};

}  // namespace orvane
