#pragma once
// The mode toolbar above the 3D view: two alternative rows, the view row `Mode_0_0_ToolbarPanel` (shown) and
// the editing row `Mode_0_1_ToolbarPanel` (hidden).  Each row starts with the five mode buttons; "Inspect"
// switches to the other row, the others have no action.

#include <string>

#include "controls/controls.h"

namespace orvane {

constexpr int kModeRowButtonsGroup = 1;

// The five mode buttons of one row; `inspect_name` is the name of the row's "Inspect" button.
struct ModeRowButtons {
    ModeRowButtons(Container* row, const std::string& prefix, const std::string& inspect_name);
    SpeedButton Edit;
    SpeedButton Report;
    SpeedButton Import;
    SpeedButton Inspect;
    SpeedButton Export;
};

struct ViewModeToolbarRow : Panel {
    explicit ViewModeToolbarRow(Container* parent);
    ModeRowButtons modes{this, "Mode_0_0", "TeEffectSpeedButton19"};
    CheckBox SpinCheckBox{this, "SpinCheckBox", "Spin"};
    CheckBox OglPaintngOnIdleCheckBox{this, "OglPaintngOnIdleCheckBox", "Render OnIdle"};
    CheckBox PlotPickRenderCheckBox{this, "PlotPickRenderCheckBox", "Plot pick render"};
    // Preset views: "Plan" and "Side" run the handlers of the View section's buttons of the same captions;
    // "Default" and "Front" have no action.
    SpeedButton PlanViewToolbarButton{this, "PlanViewToolbarButton", "Plan"};
    SpeedButton DefaultViewToolbarButton{this, "DefaultViewToolbarButton", "Default"};
    SpeedButton FrontViewToolbarButton{this, "FrontViewToolbarButton", "Front"};
    SpeedButton SideViewToolbarButton{this, "SideViewToolbarButton", "Side"};
    // The depth sort of the transparent surface (also run by every frame that draws it).
    SpeedButton DepthSortTrianglesButton{this, "DepthSortTrianglesButton", "Sort"};
    // The 3D panel's size for video capture (form1_save_view_images.cpp); nothing selected at start.
    ComboBox VideoSizeComboBox{this,
                               "VideoSizeComboBox",
                               {"Current panel size", "128 x 128", "320 x 240", "640 x 480", "550 x 400", "640 x 200",
                                "640 x 240"}};
    // The axis of the orthographic depth sort, one group; the hints name the axes ("+ve X" at start).
    RadioButton SortPlusXRadioButton{this, "SortPlusXRadioButton", "", "Sort"};
    RadioButton SortMinusXRadioButton{this, "SortMinusXRadioButton", "", "Sort"};
    RadioButton SortPlusYRadioButton{this, "SortPlusYRadioButton", "", "Sort"};
    RadioButton SortMinusYRadioButton{this, "SortMinusYRadioButton", "", "Sort"};
    RadioButton SortPlusZRadioButton{this, "SortPlusZRadioButton", "", "Sort"};
    RadioButton SortMinusZRadioButton{this, "SortMinusZRadioButton", "", "Sort"};
};

struct EditModeToolbarRow : Panel {
    explicit EditModeToolbarRow(Container* parent);
    ModeRowButtons modes{this, "Mode_0_1", "TeEffectSpeedButton24"};
    // Tool pictures dragged onto the 3D view (their drop is handled by the view).
    Image PresetImage1{this, "PresetImage1"};
    Image PresetImage3{this, "PresetImage3"};
    Image PresetImage4{this, "PresetImage4"};
    Edit EquilibriatonsPerformedEdit{this, "EquilibriatonsPerformedEdit", "1"};
    // Form-finding: "Find force equilibrium" with its drop-down menu, snow and wind loading, the hidden
    // "Force equilibriate model" button and the result of the last run.
    SpeedButton TeEffectSpeedButton15{this, "TeEffectSpeedButton15", "Find force equilibrium"};
    PopupMenu FormfindingButtonPopupMenu{this, "FormfindingButtonPopupMenu"};
    MenuItem Basicequilibriumformfinding1{&FormfindingButtonPopupMenu, "Basicequilibriumformfinding1",
                                          "Basic equilibrium form-finding"};
    MenuItem Constantvolumeequilibriumformfinding1{&FormfindingButtonPopupMenu, "Constantvolumeequilibriumformfinding1",
                                                   "Constant volume equilibrium form-finding"};
    MenuItem Conformingsurfaceequilibriumformfinding1{&FormfindingButtonPopupMenu,
                                                      "Conformingsurfaceequilibriumformfinding1",
                                                      "Conforming surface equilibrium form-finding"};
    SpeedButton ShowSnowTeEffectSpeedButton{this, "ShowSnowTeEffectSpeedButton", "Snow"};
    SpeedButton ShowWindTeEffectSpeedButton{this, "ShowWindTeEffectSpeedButton", "Wind"};
    Button FormfindButton{this, "FormfindButton", "Formfind"};
    Edit EquilibriumIterationsPerformedEdit{this, "EquilibriumIterationsPerformedEdit", "1"};
    CheckBox ForceEquilibriumConvergenceStateCheckBox{this, "ForceEquilibriumConvergenceStateCheckBox",
                                                      "Model is in equilibrium"};
};

struct ModeToolbarContainer : Panel {
    explicit ModeToolbarContainer(Container* parent);
    ViewModeToolbarRow Mode_0_0_ToolbarPanel{this};
    EditModeToolbarRow Mode_0_1_ToolbarPanel{this};
};

}  // namespace orvane
