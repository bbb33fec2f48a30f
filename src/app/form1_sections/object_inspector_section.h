#pragma once
// The "Object Inspector" section of the main window's properties panel (rolled up at start).

#include "controls/controls.h"

namespace orvane {

struct ObjectInspectorSection : HeaderSection {
    explicit ObjectInspectorSection(Container* parent)
        : HeaderSection(parent, "ObjectInspectorTeHeaderPanel", "Object Inspector", /*rolled=*/true) {
        InspectCornersCheckBox.SetChecked(true);
        AllowUserControlCheckBox.SetChecked(true);
        FindNearestObjectTypeCheckBox.SetChecked(true);
        FindNearestXYPlaneMousePositionCheckBox.SetChecked(true);
        FeedbackTextMemo.SetReadOnly(true);
        FeedbackTextMemo.SetWordWrap(false);
        FeedbackTextMemo.SetHeight(140);
    }

    // Controls of the section, in display order.
    // Inspection of corners and textile elements, and the node popup.
    CheckBox InspectCornersCheckBox{this, "InspectCornersCheckBox", "Fixed corners"};
    CheckBox InspectTextileElementsCheckBox{this, "InspectTextileElementsCheckBox", "Textile elements"};
    CheckBox NodePopupStyleLabelCheckBox{this, "NodePopupStyleLabelCheckBox", "NodePopupStyleLabel"};
    CheckBox NodePopupStylePositionCheckBox{this, "NodePopupStylePositionCheckBox", "NodePopupStylePosition"};
    CheckBox NodePopupStyleReactionCheckBox{this, "NodePopupStyleReactionCheckBox", "NodePopupStyleReaction"};
    CheckBox ShowCornerKeyLabelCheckBox{this, "ShowCornerKeyLabelCheckBox", "Show corner key label"};
    TrackBar InspectPopupOffsetXTrackBar{this, "InspectPopupOffsetXTrackBar", -30, 20, -30, "Popup offset X"};
    TrackBar InspectPopupOffsetYTrackBar{this, "InspectPopupOffsetYTrackBar", -20, 30, 10, "Popup offset Y"};
    TrackBar InspectPopupOffsetZTrackBar{this, "InspectPopupOffsetZTrackBar", 0, 100, 50, "Popup offset Z"};
    // The mouse over the 3D view: navigation and node dragging, hover inspection, the cursor demonstration.
    CheckBox AllowUserControlCheckBox{this, "AllowUserControlCheckBox", "AllowUserControl"};
    CheckBox FindNearestObjectTypeCheckBox{this, "FindNearestObjectTypeCheckBox", "Inspect objects"};
    CheckBox InspectCablesCheckBox{this, "InspectCablesCheckBox", "Cables"};
    CheckBox FindNearestXYPlaneMousePositionCheckBox{this, "FindNearestXYPlaneMousePositionCheckBox",
                                                     "XY plane position"};
    Button Button5{this, "Button5", "Mouse"};
    // The feedback panel: what the mouse is over.
    Label FeedbackTextLabel{this, "FeedbackTextLabel", ""};
    Memo FeedbackTextMemo{this, "FeedbackTextMemo"};
};

}  // namespace orvane
