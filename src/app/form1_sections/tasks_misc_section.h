#pragma once
// The "Misc" section of the main window's tasks panel (open at start).

#include "controls/controls.h"

namespace orvane {

struct TasksMiscSection : HeaderSection {
    explicit TasksMiscSection(Container* parent)
        : HeaderSection(parent, "TasksMiscTeHeaderPanel", "Misc", /*rolled=*/false) {}

    // Controls of the section, in display order.
    // View animations: a ticked box runs its animation toward the target in the edit beside it; the frame
    // clears the box on arrival.
    CheckBox SpinToHorizontalViewAngleCheckBox{this, "SpinToHorizontalViewAngleCheckBox", "SpinToHorizontalViewAngle"};
    Edit SpinToHorizontalViewAngleEdit{this, "SpinToHorizontalViewAngleEdit", "0.0"};
    CheckBox SpinToOrthographicVerticalViewAngleCheckBox{this, "SpinToOrthographicVerticalViewAngleCheckBox",
                                                         "SpinToOrthographicVerticalViewAngle"};
    Edit SpinToOrthographicVerticalViewAngleEdit{this, "SpinToOrthographicVerticalViewAngleEdit", "0"};
    CheckBox AnimateToOrthographicZoomCheckBox{this, "AnimateToOrthographicZoomCheckBox", "AnimateToOrthographicZoom"};
    Edit AnimateToOrthographicZoomEdit{this, "AnimateToOrthographicZoomEdit", "0"};
    CheckBox AnimateToOrthographicOffsetXCheckBox{this, "AnimateToOrthographicOffsetXCheckBox",
                                                  "AnimateToOrthographicOffsetX"};
    Edit AnimateToOrthographicOffsetXEdit{this, "AnimateToOrthographicOffsetXEdit", "0"};
    CheckBox AnimateToOrthographicOffsetYCheckBox{this, "AnimateToOrthographicOffsetYCheckBox",
                                                  "AnimateToOrthographicOffsetY"};
    Edit AnimateToOrthographicOffsetYEdit{this, "AnimateToOrthographicOffsetYEdit", "0"};
    CheckBox SpinToPerspectiveVerticalViewHeightCheckBox{this, "SpinToPerspectiveVerticalViewHeightCheckBox",
                                                         "SpinToPerspectiveVerticalViewAngle"};
    Edit SpinToPerspectiveVerticalViewHeightEdit{this, "SpinToPerspectiveVerticalViewHeightEdit", "0"};
    CheckBox SpinToDistanceViewCheckBox{this, "SpinToDistanceViewCheckBox", "SpinToDistanceView"};
    Edit SpinToDistanceViewEdit{this, "SpinToDistanceViewEdit", "0"};
    CheckBox SpinToCameraLookAtCheckBox{this, "SpinToCameraLookAtCheckBox", "SpinToCameraLookAt"};
    Edit SpinToCameraLookAtXEdit{this, "SpinToCameraLookAtXEdit", "100"};
    Edit SpinToCameraLookAtYEdit{this, "SpinToCameraLookAtYEdit", "100"};
    Edit SpinToCameraLookAtZEdit{this, "SpinToCameraLookAtZEdit", "40"};
    CheckBox AnimateToTranslateNodePositionCheckBox{this, "AnimateToTranslateNodePositionCheckBox",
                                                    "AnimateToTranslateNodePosition"};
    Edit AnimateToTranslateNodePositionXEdit{this, "AnimateToTranslateNodePositionXEdit", "40"};
    Edit AnimateToTranslateNodePositionYEdit{this, "AnimateToTranslateNodePositionYEdit", "40"};
    Edit AnimateToTranslateNodePositionZEdit{this, "AnimateToTranslateNodePositionZEdit", "40"};
    Edit AnimateToTranslateNodePositionIndexEdit{this, "AnimateToTranslateNodePositionIndexEdit", "1"};
    CheckBox AnimateToTransparencyCheckBox{this, "AnimateToTransparencyCheckBox", "AnimateToTransparency"};
    Edit AnimateToTransparencyEdit{this, "AnimateToTransparencyEdit", "0"};
    CheckBox AnimateToTracingImageXCheckBox{this, "AnimateToTracingImageXCheckBox", "AnimateToTracingImageX"};
    Edit AnimateToTracingImageXEdit{this, "AnimateToTracingImageXEdit", "0"};
    CheckBox AnimateToTracingImageYCheckBox{this, "AnimateToTracingImageYCheckBox", "AnimateToTracingImageY"};
    Edit AnimateToTracingImageYEdit{this, "AnimateToTracingImageYEdit", "0"};
};

}  // namespace orvane
