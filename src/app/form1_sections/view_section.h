#pragma once
// The "View" section of the main window's properties panel (rolled up at start).

#include "controls/controls.h"

namespace orvane {

struct ViewSection : HeaderSection {
    explicit ViewSection(Container* parent)
        : HeaderSection(parent, "ViewTeHeaderPanel", "View", /*rolled=*/true) {}

    // Controls of the section, in display order.
    // The perspective camera in tenths of a model unit; the bars write the six edits below, which the camera
    // transform reads (model units).
    TrackBar CameraPositionXTeTrackBar{this, "CameraPositionXTeTrackBar", -2000, 2000, 300, "Camera X"};
    TrackBar CameraPositionYTeTrackBar{this, "CameraPositionYTeTrackBar", -2000, 2000, 300, "Camera Y"};
    TrackBar CameraPositionZTeTrackBar{this, "CameraPositionZTeTrackBar", -2000, 2000, 100, "Camera Z"};
    TrackBar CameraLookAtXTeTrackBar{this, "CameraLookAtXTeTrackBar", -200, 200, 100, "Look at X"};
    TrackBar CameraLookAtYTeTrackBar{this, "CameraLookAtYTeTrackBar", -200, 200, 100, "Look at Y"};
    TrackBar CameraLookAtZTeTrackBar{this, "CameraLookAtZTeTrackBar", -200, 200, 40, "Look at Z"};
    LabeledEdit CameraPositionXTeLabeledEdit{this, "CameraPositionXTeLabeledEdit", "Camera X:", "30"};
    LabeledEdit CameraPositionYTeLabeledEdit{this, "CameraPositionYTeLabeledEdit", "Camera Y:", "30"};
    LabeledEdit CameraPositionZTeLabeledEdit{this, "CameraPositionZTeLabeledEdit", "Camera Z:", "10"};
    LabeledEdit CameraLookAtXTeLabeledEdit{this, "CameraLookAtXTeLabeledEdit", "Look at X:", "10"};
    LabeledEdit CameraLookAtYTeLabeledEdit{this, "CameraLookAtYTeLabeledEdit", "Look at Y:", "10"};
    LabeledEdit CameraLookAtZTeLabeledEdit{this, "CameraLookAtZTeLabeledEdit", "Look at Z:", "4"};
    // Perspective orbit about the look-at point: angle in degrees, distance in tenths.
    TrackBar PerspectiveHorizontalAngleTrackBar{this, "PerspectiveHorizontalAngleTrackBar", 0, 360, 0,
                                                "Horizontal angle"};
    TrackBar PerspectiveDistanceTrackBar{this, "PerspectiveDistanceTrackBar", 30, 1000, 375, "Distance"};
    // Field of view (degrees), near and far distance (model units) of the perspective projection.
    TrackBar PerspectiveTeTrackBar1{this, "PerspectiveTeTrackBar1", 0, 100, 30, "Field of view"};
    TrackBar PerspectiveTeTrackBar2{this, "PerspectiveTeTrackBar2", 0, 100, 1, "Near"};
    TrackBar PerspectiveTeTrackBar3{this, "PerspectiveTeTrackBar3", 0, 1000, 1000, "Far"};
    CheckBox PerspectiveViewCheckBox{this, "PerspectiveViewCheckBox", "Perspective view"};
    // Elevation, preset views, copy and paste of the camera position.
    TrackBar PerspectiveVerticalAngleTrackBar{this, "PerspectiveVerticalAngleTrackBar", 0, 360, 0, "Vertical angle"};
    Button SetPresetViewPlanButton{this, "SetPresetViewPlanButton", "Plan"};
    Button SetPresetViewLeftSideButtton{this, "SetPresetViewLeftSideButtton", "Side"};
    Button TeButton18{this, "TeButton18", "Copy"};
    Button TeButton26{this, "TeButton26", "Paste"};
    Button OldPerspectiveCameraChangeHiddenButton{this, "OldPerspectiveCameraChangeHiddenButton",
                                                  "OldPerspectiveCameraChangeHiddenButton"};
};

}  // namespace orvane
