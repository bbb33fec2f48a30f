#pragma once
// The main window's top toolbar `TopPanel`: the panel toggles, the display presets, the window toggles, "Demo"
// and help.  Hidden in demo mode.

#include "controls/controls.h"

namespace orvane {

// Group indices of the toolbar's speed buttons.
constexpr int kModeButtonsGroup = 1;
constexpr int kAnimationFormToggleGroup = 2;
constexpr int kScriptServerAndDemoToggleGroup = 3;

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
    SpeedButton DemoControllerFormTeSpeedButton{this, "DemoControllerFormTeSpeedButton", "Demo controller"};
    Button DemoControllerButton{this, "DemoControllerButton", "Demo"};
    Button TeButton41{this, "TeButton41", "Help"};
};

}  // namespace orvane
