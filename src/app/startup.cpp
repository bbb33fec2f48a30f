#include "app/startup.h"

#include "app/demo_controller.h"

#include <csignal>
#include <type_traits>

namespace orvane {

namespace {
std::unique_ptr<TSplashForm> g_splash;
std::function<void(Form&)> g_form_released;
}  // namespace

ApplicationForms::~ApplicationForms() {
    // Windows go in reverse order of creation; the globals never point at a freed window.
    textile_response.reset();
    TextileResponseForm = nullptr;
    demo_controller.reset();
    DemoControllerForm = nullptr;
    form4.reset();
    Form4 = nullptr;
    script_server.reset();
    OrvaneScriptServerForm = nullptr;
    form3.reset();
    Form3 = nullptr;
    form1.reset();
}

std::unique_ptr<ApplicationForms> CreateApplicationForms(Application& app, const StartupCallbacks& callbacks) {
    auto created = [&](Form& form) {
        if (callbacks.form_created) callbacks.form_created(form);
    };
    g_form_released = callbacks.form_released;

    // A save past the user's file-size limit (ulimit -f) must fail with EFBIG, which every writer reports and
    // after which the previous file stands, rather than end the program with SIGXFSZ and lose the model.
    // Process-wide, before the encoding thread of a video export can exist.
    std::signal(SIGXFSZ, SIG_IGN);

    g_splash = std::make_unique<TSplashForm>();
    SplashForm = g_splash.get();
    created(*g_splash);
    g_splash->ShowForm();
    if (callbacks.splash_shown) callbacks.splash_shown();
    app.ProcessMessages();

    app.title = "Orvane Designer";

    auto forms = std::make_unique<ApplicationForms>();
    forms->form1 = std::make_unique<TForm1>(app);
    app.AddForm(*forms->form1);
    created(*forms->form1);
    forms->form1->FormCreate();
    auto create = [&](auto& owner, auto*& global) {
        owner = std::make_unique<typename std::remove_reference_t<decltype(owner)>::element_type>();
        global = owner.get();
        app.AddForm(*owner);
        created(*owner);
    };
    create(forms->form3, Form3);
    create(forms->script_server, OrvaneScriptServerForm);
    create(forms->form4, Form4);
    create(forms->demo_controller, DemoControllerForm);
    create(forms->textile_response, TextileResponseForm);
    forms->form1->ConnectOtherWindows();
    forms->form1->ConnectLibraryWindow();
    ConnectDemoController(*forms->form1, *forms->demo_controller);
    return forms;
}

void FreeSplashForm(Application&) {
    if (!g_splash) return;
    g_splash->Hide();
    if (g_form_released) g_form_released(*g_splash);
    SplashForm = nullptr;
    g_splash.reset();
}

}  // namespace orvane
