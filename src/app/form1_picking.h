#pragma once
// The mouse side of the 3D panel OglPanel1: view navigation (orbit, pan, zoom), dragging of the highlighted
// node with a fresh equilibrium after every step, hover inspection through the colour-coded pick pass with
// its texts in the feedback panel, the geodesic control point that follows the mouse, and the tool pictures
// dropped onto the view (fixed node, node watch, textile element watch, prop base plate).
//
// Index
//   form1_picking.cpp          pick pass, read-back, mouse handlers, drops, buttons, InstallForm1Picking
//   inspection_texts.h/.cpp    the feedback texts and the nearest-object searches (no window, no GL)

#include <array>
#include <functional>

#include "controls/controls.h"
#include "view/view_pick.h"

namespace orvane {

class TForm1;

// Mouse state of the view and the results of the last pick (TForm1::Picking).
struct Form1PickingState {
    // Navigation: from a press with no highlighted node until the release.
    unsigned char MouseNavigationActive = 0;
    std::array<int, 2> MouseNavigationStart{};        // x, y of the press (re-anchored by zoom and pan)
    std::array<int, 2> MouseNavigationStartAngles{};  // horizontal, vertical view angle at the press, degrees
    // Dragging the highlighted node: in the horizontal plane through it, or in the vertical plane y = its y.
    unsigned char NodeDragInPlane = 0;
    unsigned char NodeDragVertical = 0;
    std::array<float, 3> NodeDragPoint{};  // the node's position at the press
    // The matrices of the last pick pass (PickModelviewMatrix, PickProjectionMatrix, PickViewport).
    PickMatrices Pick;
    // The forces of the inspected textile element.
    double InspectedElementWarpForce = 0;
    double InspectedElementWeftForce = 0;
};

// Connects the panel's mouse and drop events, the tool pictures, the buttons and the pick pass seam of
// TForm1::hooks. Called once, after the view is installed.
void InstallForm1Picking(TForm1& form);

// The pick pass into the back buffer: mode 0 every pickable kind that is shown, mode 1 the drag plane only.
// The matrices are kept in form.Picking.Pick. Does not present.
void RenderPickFrame(TForm1& form, int mode);
// The pick pass of `mode` and what it draws under the mouse at (x, y) (pixels from the panel's top left); a
// miss without a usable context or outside the panel. The pass draws into that one pixel only: the rest of the
// back buffer keeps what it held.
PickSample PickUnderMouse(TForm1& form, int mode, int x, int y);
// The model point on the drag plane under the mouse; false when the drag plane is not there. Ends with a
// normal frame in the back buffer.
bool PickDragPlanePoint(TForm1& form, int x, int y, double& px, double& py, double& pz);
// The corner text of HighlightedNode in the feedback panel.
void ShowCornerFeedback(TForm1& form);

// Handlers of OglPanel1 and of the tool pictures.
void OglPanel1MouseDown(TForm1& form, const MouseEvent& e);
void OglPanel1MouseMove(TForm1& form, const MouseEvent& e);
void OglPanel1MouseUp(TForm1& form, const MouseEvent& e);
// Takes a drop of any picture control.
void PresetImage1DragOver(TForm1& form, Control& source, int x, int y, bool& accept);
void OglPanel1DragDrop(TForm1& form, Control& source, int x, int y);

// Buttons.
void InspectCablesCheckBoxClick(TForm1& form);
void TeButton21Click(TForm1& form);  // "Delete corner watches"
void TeButton9Click(TForm1& form);   // "Delete textile watches"
void Button5Click(TForm1& form);     // "Mouse": the cursor demonstration

}  // namespace orvane
