// The main window's frame: construction, FormCreate, FormShow, resizing, destruction, the panel and window
// toggles, demo layout, help and the mode toolbar rows.
#include <exception>
#include <string>

#include "app/form1.h"
#include "app/form1_response_test.h"
#include "app/form1_textile.h"
#include "app/form1_save_view_images.h"
#include "app/form1_picking.h"
#include "app/gui_state_commands.h"
#include "app/other_forms.h"
#include "app/startup.h"
#include "app/sun_position.h"
#include "app/wind_particle_field.h"
#include "controls/services.h"

namespace orvane {

TForm1* Form1 = nullptr;

namespace {

constexpr const char* kCaptionPrefix = "Zandrel Orvane Designer ";

// The screen cursors loaded at creation: slot, file under the application folder, hot spot, message on failure.
// Cursor images are 32-bit BMP files with alpha; the hot spot is where the pointer's tip is drawn.
struct CursorFile {
    int slot;
    const char* file;
    int hot_x, hot_y;
    const char* failure;
};
constexpr CursorFile kCursorFiles[] = {
    {1, "Resources/leftpick2ab1.bmp", 1, 1, "Could not load Pick cursor."},
    {2, "Resources/leftpoint1.bmp", 1, 1, "Could not load Point cursor."},
    {3, "Resources/rightdrag1ab.bmp", 16, 16, "Could not load Drag cursor."},
    {4, "Resources/rightzoom.bmp", 12, 12, "Could not load Zoom cursor."},
};

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return "./";
    return path.substr(0, slash + 1);
}

}  // namespace

TForm1::TForm1(Application& app) : Form("Form1", "Orvane Designer"), app_(app) {
    SetClientSize(997, 652);

    WorkspacePanel.SetAlign(Align::Client);
    LeftPanel.SetAlign(Align::Client);
    TopLeftPanel.SetAlign(Align::Client);
    ViewsPanel.SetAlign(Align::Client);
    OglBorderPanel1.SetAlign(Align::Client);
    OglBorderPanel1.SetChildFlow(Flow::Overlay);
    BackgroundImage.SetAlign(Align::Client);
    OglPanel1.SetAlign(Align::Client);
    LibraryTePanel.SetAlign(Align::Right);
    LibraryTePanel.SetWidth(127);
    LibraryTePanel.Hide();
    OuterProjectViewTePanel.SetAlign(Align::Bottom);
    OuterProjectViewTePanel.Hide();

    // Texts and tables start empty; DepthSortTable's entries are index 0, depth 0.
    ApplicationFolder.clear();
    UtdFolder.clear();
    DepthSortTable.fill(DepthSortEntry{});

    WireShellHandlers();
    InstallProjectLibraryHandlers();
    InstallForm1View(*this);
    InstallForm1Scene(*this);
    InstallForm1Picking(*this);
    InstallGuiStateCommands(*this);
    WireScriptingHandlers();
    app_.OnIdle = [this](bool& done) { AppIdle(done); };
    Form1 = this;
    InstallFormfindingHandlers();
    InstallTextileTools(*this);
    InstallSaveViewImages(*this);
    InstallPneumaticFormfindingHandlers();
    InstallSupportsHandlers();
    InstallGeodesicAndContactingHandlers();
    InstallSunPositionHandlers();
    InstallResponseTestPatches(*this);
    WatchModelAnimations(*this);  // last: it wraps the animation boxes' handlers
}

TForm1::~TForm1() {
    if (!destroyed_) FormDestroy();
    if (Form1 == this) Form1 = nullptr;
    app_.OnIdle = nullptr;
    app_.OnActivate = nullptr;
    app_.OnDeactivate = nullptr;
}

void TForm1::WireShellHandlers() {
    OnShow = [this] { FormShow(); };
    OnCloseQuery = [this](bool& can_close) { can_close = AskToSaveModelChanges(); };
    OnCloseQueryAsks = [this] { return WouldAskToSaveModelChanges(); };
    OnResize = [this] { FormResize(); };
    OglPanel1.OnResize = [this] { FormResize(); };
    OglPanel1.OnRepaint = [this] {
        if (hooks.repaintView && ReadyToRender) {
            hooks.repaintView();
        } else {
            ClearViewToBackground();
        }
    };
    Timer1.OnTimer = [this] { Timer1Timer(); };
    TopPanel.TasksPanelVisibleCheckBox.OnClick = [this] { TasksPanelVisibleCheckBoxClick(); };
    TopPanel.ParametersPanelVisibleCheckBox.OnClick = [this] { ParametersPanelVisibleCheckBoxClick(); };
    TopPanel.ToggleAnimationFormTeSpeedButton.OnClick = [this] { ToggleAnimationFormTeSpeedButtonClick(); };
    TopPanel.ToggleOrvaneScriptServerFormTeSpeedButton.OnClick = [this] {
        ToggleOrvaneScriptServerFormTeSpeedButtonClick();
    };
    TopPanel.DemoControllerFormTeSpeedButton.OnClick = [this] { DemoControllerFormTeSpeedButtonClick(); };
    TopPanel.DemoControllerButton.OnClick = [this] {
        // The tour starts by clearing the model.
        if (DemoControllerForm && !DemoControllerForm->Visible() && !AskToSaveModelChanges()) return;
        DemoControllerButtonClick();
    };
    TopPanel.TeButton41.OnClick = [this] { TeButton41Click(); };
    ModeToolbarContainerPanel.Mode_0_0_ToolbarPanel.modes.Inspect.OnClick = [this] { TeEffectSpeedButton19Click(); };
    ModeToolbarContainerPanel.Mode_0_1_ToolbarPanel.modes.Inspect.OnClick = [this] { TeEffectSpeedButton24Click(); };
}

// The toggle buttons follow their windows' visibility, however a window is shown or hidden (its button, its
// close box, demo mode, another part of the program).  The script server and the demo controller share one
// button group: when one of them is shown, the other is closed, so a released button never leaves its window
// open.
void TForm1::ConnectOtherWindows() {
    struct Toggle {
        SpeedButton* button;
        Form* window;
        const char* show_hint;
        const char* hide_hint;
    };
    const Toggle toggles[] = {
        {&TopPanel.ToggleAnimationFormTeSpeedButton, Form3, "Show animation controller", "Hide animation controller"},
        {&TopPanel.ToggleOrvaneScriptServerFormTeSpeedButton, OrvaneScriptServerForm, "Show script server",
         "Hide script server"},
        {&TopPanel.DemoControllerFormTeSpeedButton, DemoControllerForm, "Show demo controller",
         "Hide demo controller"},
    };
    for (const Toggle& t : toggles) {
        if (!t.window) continue;
        t.window->AddVisibilityListener(
            [this, t] { SyncWindowToggle(*t.button, *t.window, t.show_hint, t.hide_hint); });
    }
    if (DemoControllerForm) {
        DemoControllerForm->AddVisibilityListener([this] {
            if (!DemoControllerForm->Visible() && !TopPanel.Visible()) LeaveDemoLayout();
        });
    }
}

void TForm1::SyncWindowToggle(SpeedButton& button, Form& window, const char* show_hint, const char* hide_hint) {
    const bool shown = window.Visible();
    button.SetDown(shown);
    button.SetHint(shown ? hide_hint : show_hint);
    if (!shown || button.GroupIndex() != kScriptServerAndDemoToggleGroup) return;
    Form* partner = &window == DemoControllerForm ? static_cast<Form*>(OrvaneScriptServerForm)
                                                  : static_cast<Form*>(DemoControllerForm);
    if (partner && partner->Visible()) partner->Close();
}

// [SECTION] FormCreate ----------------------------------------------------------------------------------------

void TForm1::FormCreate() {
    VersionNumbers = {0, 4, 1};
    SetCaption(kCaptionPrefix + std::to_string(VersionNumbers[0]) + "." + std::to_string(VersionNumbers[1]) + "." +
               std::to_string(VersionNumbers[2]));
    ApplicationFolder = FolderOf(app_.exe_name);
    if (hooks.setViewStartValues) hooks.setViewStartValues();
    // The view's GL context comes with the panel's surface when the window is first shown; FormShow checks it.
    LoadCursors();
    ApplySkin();
    app_.OnActivate = [this] { AppActivate(); };
    app_.OnDeactivate = [this] { AppDeactivate(); };
}

void TForm1::LoadCursors() {
    for (const CursorFile& c : kCursorFiles) {
        if (!app_.Services().LoadCursor(c.slot, ApplicationFolder + c.file, c.hot_x, c.hot_y)) {
            app_.Services().MessageBox(c.failure, app_.title);
        }
    }
}

void TForm1::ApplySkin() {
    const std::string path = ApplicationFolder + "Themes/aqua.mskn";
    std::string error;
    if (!app_.Services().ApplySkin(path, error)) {
        Console.AppendLine("FormCreate: Error! Could not apply the skin " + path + ": " + error +
                           " The windows keep the default look.");
    }
}

// [SECTION] FormShow -----------------------------------------------------------------------------------------

namespace {

// Runs one step of FormShow; a step that fails is reported and start-up goes on with the next one.
void RunShowStep(ConsoleSink& console, const char* step, const EventHandler& handler) {
    if (!handler) return;
    try {
        handler();
    } catch (const std::exception& e) {
        console.AppendLine(std::string("FormShow: Error! ") + step + ": " + e.what());
    }
}

}  // namespace

void TForm1::LoadStartPicture(Image& image, const std::string& relative_path) {
    const std::string path = ApplicationFolder + relative_path;
    std::string error;
    if (!image.LoadFromFile(path, error)) {
        Console.AppendLine("FormShow: Error! Could not load " + path + ": " + error);
    }
}

void TForm1::FormShow() {
    if (ReadyToRender) return;  // shown again after being hidden: start-up has run
    ApplicationFolder = FolderOf(app_.exe_name);
    UtdFolder = ApplicationFolder + "Utd/";

    // The rendering context: the panel's surface brings it; without one the view stays empty.
    if (!OglPanel1.Surface()) {
        app_.Services().MessageBox(":-)~ hrc == NULL", app_.title);
    } else if (!OglPanel1.Surface()->MakeCurrent()) {
        app_.Services().MessageBox("Could not MakeCurrent", app_.title);
    }

    ModeToolbarContainerPanel.SetHeight(38);
    LoadStartPicture(BackgroundImage, "Resources/BG.bmp");
    // SurfaceStyle 3 (smooth shaded) is set by the view's start values.
    RunShowStep(Console, "SetupClearColorAndDepthTest", hooks.setupClearColorAndDepthTest);
    SunPosition[0] = -13;
    SunPosition[1] = -30;
    SunPosition[2] = 18;
    RunShowStep(Console, "SetupLightingAndMaterial", hooks.setupLightingAndMaterial);
    RunShowStep(Console, "LocationComboBoxChange", hooks.locationComboBoxChange);
    Display.SkyBoxWidthTeLabeledEdit.SetText("80");
    Display.SkyBoxHeightTeLabeledEdit.SetText("25");
    Display.SkyBoxBottomZTeLabeledEdit.SetText("-0.15");
    LoadStartPicture(Loading.CpDistributionImage, "Library/Images/CpDistribution.bmp");
    RunShowStep(Console, "ReadCpDistributionImage", hooks.readCpDistributionImage);
    ForceDisplay.TextileSurfacePlotRangeLowForceEdit.SetText("0.7");
    ForceDisplay.TextileSurfacePlotRangeHighForceEdit.SetText("2.0");
    ForceDisplay.TextileSurfaceCriticalLowForceEdit.SetText("0.1");
    ForceDisplay.TextileSurfaceCriticalHighForceEdit.SetText("10.0");
    ForceDisplay.CablePlotRangeLowForceEdit.SetText("0.0");
    ForceDisplay.CablePlotRangeHighForceEdit.SetText("10.0");
    ForceDisplay.CableCriticalLowForceEdit.SetText("0.1");
    ForceDisplay.CableCriticalHighForceEdit.SetText("8.0");
    RunShowStep(Console, "CreateViewResources", hooks.createFontsAndViewResources);
    RunShowStep(Console, "AppMessageHook", hooks.installMessageHook);
    RunShowStep(Console, "GradientImageClick", hooks.gradientImageClick);
    RunShowStep(Console, "CreateGeodesicLineButtonClick", hooks.createGeodesicLine);
    RunShowStep(Console, "ScriptLoadSpeedButtonClick", hooks.loadScripts);
    FillWindParticleField(WindParticleField);
    RunShowStep(Console, "CreateTreesButtonClick", hooks.createTrees);
    RunShowStep(Console, "Undocklibrary1Click", hooks.undockAndHideLibrary);
    RunShowStep(Console, "UpdateProjection", hooks.updateProjection);
    ReadyToRender = 1;
    PreviousStressRatio = 0;
    FreeSplashForm(app_);
    SetWindowState(WindowState::Maximized);
    if (DemoControllerForm) {
        DemoControllerForm->SetLeft(Left() + (Width() - DemoControllerForm->Width()) / 2);
        DemoControllerForm->SetTop(Height() - DemoControllerForm->Height() - 4);
    }
    EquilibrationCounter = 0;
    ModeToolbarContainerPanel.Mode_0_1_ToolbarPanel.EquilibriatonsPerformedEdit.SetText("0");
    if (hooks.applyStartupArguments) {
        RunShowStep(Console, "LoadModelFromArgumentFileButtonClick", hooks.applyStartupArguments);
    } else {
        // Until the start-up arguments are read, the window starts in the demo layout.
        DemoControllerButtonClick();
    }
}

// [SECTION] Resize and destroy -------------------------------------------------------------------------------

void TForm1::FormResize() {
    // The projection is GL state of the view's context: without a usable context there is nothing to update
    // (the surface reports its size again once it has one).
    if (hooks.updateProjection && MakeViewCurrent()) hooks.updateProjection();
}

void TForm1::FormDestroy() {
    destroyed_ = true;
    ReadyToRender = 0;
    Timer1.SetTimerEnabled(false);
    if (app_.OnIdle) app_.OnIdle = nullptr;
}

// [SECTION] Panel and window toggles -------------------------------------------------------------------------

void TForm1::TasksPanelVisibleCheckBoxClick() {
    TaskPanel.SetVisible(TopPanel.TasksPanelVisibleCheckBox.Checked());
    FormResize();
}

void TForm1::ParametersPanelVisibleCheckBoxClick() {
    ControlPanel.SetVisible(TopPanel.ParametersPanelVisibleCheckBox.Checked());
    FormResize();
}

namespace {
void ShowOrClose(Form* window, bool show) {
    if (!window) return;
    if (show) {
        window->ShowForm();
    } else {
        window->Close();
    }
}
}  // namespace

void TForm1::ToggleAnimationFormTeSpeedButtonClick() {
    ShowOrClose(Form3, TopPanel.ToggleAnimationFormTeSpeedButton.Down());
}

void TForm1::ToggleOrvaneScriptServerFormTeSpeedButtonClick() {
    ShowOrClose(OrvaneScriptServerForm, TopPanel.ToggleOrvaneScriptServerFormTeSpeedButton.Down());
}

void TForm1::DemoControllerFormTeSpeedButtonClick() {
    SpeedButton& button = TopPanel.DemoControllerFormTeSpeedButton;
    // Showing the demo controller starts the tour, which clears the model: the user may keep a changed one.
    if (button.Down() && DemoControllerForm && !DemoControllerForm->Visible() && !AskToSaveModelChanges()) {
        // Kept: the two buttons of the group show their windows as they are.
        button.SetDown(false);
        if (OrvaneScriptServerForm)
            TopPanel.ToggleOrvaneScriptServerFormTeSpeedButton.SetDown(OrvaneScriptServerForm->Visible());
        return;
    }
    ShowOrClose(DemoControllerForm, button.Down());
}

void TForm1::DemoControllerButtonClick() {
    TopPanel.Hide();
    ModeToolbarContainerPanel.Hide();
    if (DemoControllerForm) DemoControllerForm->ShowForm();
    FormResize();
}

void TForm1::LeaveDemoLayout() {
    TopPanel.Show();
    ModeToolbarContainerPanel.Show();
    FormResize();
}

void TForm1::TeButton41Click() {
    const std::string path = ApplicationFolder + "Help/Orvane.html";
    if (!FileIsReadable(path)) {
        Console.AppendLine("TeButton41Click: Error! The help reference is missing: " + path);
        return;
    }
    if (!app_.Services().ShellOpen(path)) {
        Console.AppendLine("TeButton41Click: Error! Could not open the help reference: " + path);
    }
}

void TForm1::TeEffectSpeedButton19Click() {
    ModeToolbarContainerPanel.Mode_0_0_ToolbarPanel.Hide();
    ModeToolbarContainerPanel.Mode_0_1_ToolbarPanel.Show();
}

void TForm1::TeEffectSpeedButton24Click() {
    ModeToolbarContainerPanel.Mode_0_1_ToolbarPanel.Hide();
    ModeToolbarContainerPanel.Mode_0_0_ToolbarPanel.Show();
}

}  // namespace orvane
