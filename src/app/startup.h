#pragma once
// The program's start-up order, without the toolkit: the splash window first, then the application title, then
// the main window (its FormCreate runs at once) and the other windows in their fixed order.  The front end
// builds each window's widgets as it is created and runs the event loop afterwards; showing the main window
// then runs its FormShow, which frees the splash window.

#include <functional>
#include <memory>

#include "app/form1.h"
#include "app/other_forms.h"

namespace orvane {

struct ApplicationForms {
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm3> form3;
    std::unique_ptr<TOrvaneScriptServerForm> script_server;
    std::unique_ptr<TForm4> form4;
    std::unique_ptr<TDemoControllerForm> demo_controller;
    std::unique_ptr<TTextileResponseForm> textile_response;
    ~ApplicationForms();
};

// Called for each window right after it is constructed (and, for the main window, before its FormCreate),
// so the front end can build its widgets; `splash_shown` runs once the splash window is visible, to let it
// paint.
struct StartupCallbacks {
    std::function<void(Form&)> form_created;
    std::function<void(Form&)> form_released;
    std::function<void()> splash_shown;
};

// Runs the entry routine's steps up to the event loop: splash, title, windows.  The splash window lives until
// FreeSplashForm.  The returned windows are registered with `app` in creation order.
std::unique_ptr<ApplicationForms> CreateApplicationForms(Application& app, const StartupCallbacks& callbacks);

// Hides and frees the splash window (nothing when there is none).
void FreeSplashForm(Application& app);

}  // namespace orvane
