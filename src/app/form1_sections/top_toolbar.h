#pragma once
// The main window's top toolbar `TopPanel`: the model file buttons, the panel toggles, the display presets, the
// window toggles with the library toggle, "Demo" and help.  Hidden in demo mode.

#include "controls/controls.h"

namespace orvane {

// Group indices of the toolbar's speed buttons.
constexpr int kModeButtonsGroup = 1;
constexpr int kAnimationFormToggleGroup = 2;
constexpr int kScriptServerAndDemoToggleGroup = 3;
constexpr int kLibraryToggleGroup = 11;

struct TopToolbarPanel : Panel {
    explicit TopToolbarPanel(Container* parent);

    // Seven mode buttons, hidden, one group; they have no action.
    SpeedButton ProjectModeTeEffectSpeedButton{this, "ProjectModeTeEffectSpeedButton", "Project manager mode"};
    SpeedButton FormDefinitionModeTeEffectSpeedButton{this, "FormDefinitionModeTeEffectSpeedButton",
                                                      "Form definition mode"};
    SpeedButton StructuralPerformanceModeTeEffectSpeedButton{this, "StructuralPerformanceModeTeEffectSpeedButton",
                                                             "Structural performance mode"};
    SpeedButton CostEstimatingModeTeEffectSpeedButton{this, "CostEstimatingModeTeEffectSpeedButton",
                                                      "Cost estimating mode"};
    SpeedButton EnvironmentalPerformanceModeTeEffectSpeedButton{
        this, "EnvironmentalPerformanceModeTeEffectSpeedButton", "Environmental performance mode"};
    SpeedButton ClothPatterningTeEffectSpeedButton{this, "ClothPatterningTeEffectSpeedButton", "Cloth patterning mode"};
    SpeedButton ConnectionDetailingModeTeEffectSpeedButton{this, "ConnectionDetailingModeTeEffectSpeedButton",
                                                           "Connection detailing mode"};

    // Model files (form1_project_files.cpp): clear, the "Open..." drop-down, save.
    Button TeClearButton{this, "TeClearButton", "Clear"};
    SpeedButton TeEffectSpeedButton14{this, "TeEffectSpeedButton14", "Open..."};
    PopupMenu LoadButtonPopupMenu{this, "LoadButtonPopupMenu"};
    MenuItem Load1{&LoadButtonPopupMenu, "Load1", "Load..."};
    MenuItem LoadOrvanemodel1{&LoadButtonPopupMenu, "LoadOrvanemodel1", "Load Orvane model..."};
    MenuItem LoadEin1{&LoadButtonPopupMenu, "LoadEin1", "Load Ein..."};
    MenuItem ImportDre1{&LoadButtonPopupMenu, "ImportDre1", "Import Dre..."};
    MenuItem Import3dsprop1{&LoadButtonPopupMenu, "Import3dsprop1", "Import 3ds prop..."};
    MenuItem Loadtheme1{&LoadButtonPopupMenu, "Loadtheme1", "Load theme..."};
    Button TeSaveButton{this, "TeSaveButton", "Save"};
    Button Button4{this, "Button4", "OVM"};

    CheckBox TasksPanelVisibleCheckBox{this, "TasksPanelVisibleCheckBox", "Tasks"};
    CheckBox ParametersPanelVisibleCheckBox{this, "ParametersPanelVisibleCheckBox", "Parameters"};

    Button UserDisplayPresetTeButtonA{this, "UserDisplayPresetTeButtonA", "A"};
    Button UserDisplayPresetTeButtonB{this, "UserDisplayPresetTeButtonB", "B"};
    Button UserDisplayPresetTeButtonC{this, "UserDisplayPresetTeButtonC", "C"};
    Button LoadModelFromArgumentFileButton{this, "LoadModelFromArgumentFileButton", "Argv"};
    Button TeUndoButton{this, "TeUndoButton", "Undo"};
    Button TeRedoButton{this, "TeRedoButton", "Redo"};

    SpeedButton ToggleAnimationFormTeSpeedButton{this, "ToggleAnimationFormTeSpeedButton", "Animation"};
    SpeedButton ToggleOrvaneScriptServerFormTeSpeedButton{this, "ToggleOrvaneScriptServerFormTeSpeedButton",
                                                          "Script server"};
    // The library column's toggle (form1_library.cpp): down while the library is undocked.
    SpeedButton TogglePresetLibraryFormSpeedButton{this, "TogglePresetLibraryFormSpeedButton", "Library"};
    PopupMenu ToggleLibraryPopupMenu{this, "ToggleLibraryPopupMenu"};
    MenuItem Showlibrary1{&ToggleLibraryPopupMenu, "Showlibrary1", "Show library"};
    MenuItem Hidelibrary1{&ToggleLibraryPopupMenu, "Hidelibrary1", "Hide library"};
    MenuItem Docklibrary1{&ToggleLibraryPopupMenu, "Docklibrary1", "Dock library"};
    MenuItem Undocklibrary1{&ToggleLibraryPopupMenu, "Undocklibrary1", "Undock library"};
    SpeedButton DemoControllerFormTeSpeedButton{this, "DemoControllerFormTeSpeedButton", "Demo controller"};
    Button DemoControllerButton{this, "DemoControllerButton", "Demo"};
    Button TeButton41{this, "TeButton41", "Help"};
};

}  // namespace orvane
