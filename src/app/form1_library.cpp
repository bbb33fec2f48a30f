// The library column `LibraryTePanel`: docked in the main window's view area or undocked into the library
// window TForm4, shown or hidden through the toggle button and its menu, and the two roll-up sections that
// size the library window.
//
// Placement                 column lies in                  toggle button
//   docked, shown           ViewsPanel, visible             up, hint "Undock library"
//   docked, hidden          ViewsPanel, hidden              up
//   undocked, shown         TForm4's DisplayPanel, shown     down, hint "Dock library"
//   undocked, hidden        TForm4's DisplayPanel, hidden    down
//
// Start-up undocks and hides the library, so only "Show library" is offered and the toggle button is down.

#include "app/form1.h"
#include "app/other_forms.h"

namespace orvane {

namespace {

constexpr int kLibraryWindowWidth = 127;
constexpr int kLibraryWindowRolledHeight = 70;
constexpr int kLibraryWindowOpenHeight = 500;

void ShowDockItems(TopToolbarPanel& top, bool docked) {
    top.Docklibrary1.SetVisible(!docked);
    top.Undocklibrary1.SetVisible(docked);
}

// Set while a rollup handler rolls the other section up, so that section's handler does not answer it.
bool g_rolling_other_section = false;

}  // namespace

void TForm1::Undocklibrary1Click() {
    if (Form4) {
        Form4->ShowForm();
        LibraryTePanel.SetParent(Form4->DisplayPanel);
    }
    // The window shows the library even when the column had been hidden while docked.
    LibraryTePanel.Show();
    FormResize();
    ShowDockItems(TopPanel, false);
    TopPanel.Showlibrary1.Hide();
    TopPanel.Hidelibrary1.Show();
    TopPanel.TogglePresetLibraryFormSpeedButton.SetDown(true);
    TopPanel.TogglePresetLibraryFormSpeedButton.SetHint("Dock library");
}

void TForm1::Docklibrary1Click() {
    const bool shown = Form4 ? Form4->Visible() && LibraryTePanel.Visible() : LibraryTePanel.Visible();
    if (Form4) Form4->Hide();
    LibraryTePanel.SetParent(ViewsPanel);
    LibraryTePanel.SetVisible(shown);
    FormResize();
    ShowDockItems(TopPanel, true);
    TopPanel.TogglePresetLibraryFormSpeedButton.SetDown(false);
    TopPanel.TogglePresetLibraryFormSpeedButton.SetHint("Undock library");
}

void TForm1::Showlibrary1Click() {
    LibraryTePanel.Show();
    if (TopPanel.TogglePresetLibraryFormSpeedButton.Down()) {
        if (Form4) Form4->ShowForm();
        ShowDockItems(TopPanel, false);
    } else {
        if (Form4) Form4->Hide();
        FormResize();
        ShowDockItems(TopPanel, true);
    }
    TopPanel.Showlibrary1.Hide();
    TopPanel.Hidelibrary1.Show();
}

void TForm1::Hidelibrary1Click() {
    if (TopPanel.TogglePresetLibraryFormSpeedButton.Down()) {
        if (Form4) Form4->Hide();
    } else {
        LibraryTePanel.Hide();
        FormResize();
    }
    TopPanel.Showlibrary1.Show();
    TopPanel.Hidelibrary1.Hide();
    TopPanel.Docklibrary1.Hide();
    TopPanel.Undocklibrary1.Hide();
}

void TForm1::TogglePresetLibraryFormSpeedButtonClick() {
    if (TopPanel.TogglePresetLibraryFormSpeedButton.Down()) {
        Undocklibrary1Click();
    } else {
        Docklibrary1Click();
    }
}

namespace {

// Unrolling one section of the floating library rolls the other up; the window is as tall as what is open.
void LibrarySectionRolled(HeaderSection& section, HeaderSection& other) {
    if (g_rolling_other_section || !Form4 || !Form4->Visible()) return;
    g_rolling_other_section = true;
    other.SetRolled(true);
    g_rolling_other_section = false;
    Form4->SetClientSize(kLibraryWindowWidth,
                         section.Rolled() ? kLibraryWindowRolledHeight : kLibraryWindowOpenHeight);
}

}  // namespace

void TForm1::LibraryModelsTeHeaderPanelRollup() { LibrarySectionRolled(LibraryModels, LibraryProps); }

void TForm1::LibraryPropsTeHeaderPanelRollup() { LibrarySectionRolled(LibraryProps, LibraryModels); }

void TForm1::LibraryFormClose() {
    // The column comes back to the main window, hidden, so the menu and the toggle button tell the truth:
    // "Show library" then shows it docked.
    LibraryTePanel.SetParent(ViewsPanel);
    LibraryTePanel.Hide();
    FormResize();
    TopPanel.TogglePresetLibraryFormSpeedButton.SetDown(false);
    TopPanel.TogglePresetLibraryFormSpeedButton.SetHint("Undock library");
    ShowDockItems(TopPanel, true);
    TopPanel.Showlibrary1.Show();
    TopPanel.Hidelibrary1.Hide();
}

void TForm1::InstallProjectLibraryHandlers() {
    TopToolbarPanel& top = TopPanel;
    top.TeClearButton.OnClick = [this] {
        if (AskToSaveModelChanges()) TeClearButtonClick();
    };
    top.TeSaveButton.OnClick = [this] { TeSaveButtonClick(); };
    top.Load1.OnClick = [this] { Load1Click(); };
    top.LoadOrvanemodel1.OnClick = [this] { LoadOrvanemodel1Click(); };
    top.LoadEin1.OnClick = [this] { LoadEin1Click(); };
    top.ImportDre1.OnClick = [this] { ImportDre1Click(); };
    top.Import3dsprop1.OnClick = [this] { Import3dsprop1Click(); };
    top.Loadtheme1.OnClick = [this] { Loadtheme1Click(); };
    top.Button4.OnClick = [this] { Button4Click(); };
    Debug.TeButton27.OnClick = [this] { TeButton27Click(); };
    top.TogglePresetLibraryFormSpeedButton.OnClick = [this] { TogglePresetLibraryFormSpeedButtonClick(); };
    top.Showlibrary1.OnClick = [this] { Showlibrary1Click(); };
    top.Hidelibrary1.OnClick = [this] { Hidelibrary1Click(); };
    top.Docklibrary1.OnClick = [this] { Docklibrary1Click(); };
    top.Undocklibrary1.OnClick = [this] { Undocklibrary1Click(); };
    LibraryModels.TeEffectSpeedButton3.OnClick = [this] { TeEffectSpeedButton3Click(); };
    LibraryModels.TeEffectSpeedButton4.OnClick = [this] { TeEffectSpeedButton4Click(); };
    LibraryModels.TeEffectSpeedButton5.OnClick = [this] { TeEffectSpeedButton5Click(); };
    LibraryModels.TeEffectSpeedButton7.OnClick = [this] { TeEffectSpeedButton7Click(); };
    LibraryModels.OnRollup = [this] { LibraryModelsTeHeaderPanelRollup(); };
    LibraryProps.OnRollup = [this] { LibraryPropsTeHeaderPanelRollup(); };
    hooks.undockAndHideLibrary = [this] {
        Undocklibrary1Click();
        Hidelibrary1Click();
    };
}

void TForm1::ConnectLibraryWindow() {
    if (!Form4) return;
    Form4->OnClose = [this](bool&) { LibraryFormClose(); };
}

}  // namespace orvane
