#pragma once
// The main window's state for loads and form-finding, and the hooks by which later parts of the program join
// the form-finding controls. The handlers themselves are members of TForm1:
//
//   form1_loading.cpp          the Loading panel: load assembly, the Cp and mask pictures, snow and wind
//   form1_formfinding.cpp      "Force equilibriate model" and its variants, link attribute buttons, stress ratio
//   form1_selection.cpp        the node and link selection buttons
//   form1_corner_variation.cpp the "Fixed Corner Point Variation" panel and its added track bars

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/controls.h"
#include "model/image_fields.h"
#include "model/nodal_loads.h"
#include "platform/parse_decimal_text.h"

namespace orvane {

// A track bar added by "Add track bar": it moves the z of the node whose key it captured.
struct UserTrackBar {
    int coordinate = 3;  // always 3 (z)
    int32_t nodeKey = 0;
    int left = 0, top = 0;
    std::unique_ptr<TrackBar> bar;
};
constexpr int MaxUserTrackBars = 20;

// Steps of form-finding that other parts of the program fill in; an empty hook is skipped.
struct FormfindingHooks {
    // "Show ponding contour" is ticked: rebuild the contour after a run (CreateContoursButtonClick).
    EventHandler createContours;
    // The menu's "Constant volume equilibrium form-finding" (ConstantVolumeFormfindingButtonClick).
    EventHandler constantVolumeFormfinding;
    // The menu's "Conforming surface equilibrium form-finding": remove restraints, load the contact sphere,
    // reset onto the sphere (TeButton17Click, TeButton14Click, TeButton15Click).
    EventHandler removeRestraints;
    EventHandler loadContactSphere;
    EventHandler resetOntoSphere;
    // The undo recorder, given the call-like text of a model-changing button (RecordUndoStep).
    std::function<void(const std::string&)> recordUndoStep;
};

struct FormfindingState {
    FormfindingState();
    ~FormfindingState();

    // The Cp values sampled from CpDistributionImage ("Use array for Cp").
    std::unique_ptr<CpDistributionGrid> CpDistributionArray;
    // Bars added by "Add track bar", in the order added; entry t has tag t.
    std::vector<UserTrackBar> UserTrackBars;
    // Set while the key edit shows a node on the three coordinate bars: their handlers then leave the node be.
    bool showingVaryNode = false;
    // Set while the stress-ratio slider is put back to 1:1 without scaling anything.
    bool resettingStressRatio = false;
    // The Cp and mask placement edits, read on every load assembly (which also runs from animation frames):
    // a text that is no number keeps the last good value and is reported once.
    DecimalFieldReader cpOriginX, cpOriginY, cpWidth, cpHeight;
    DecimalFieldReader maskOriginX, maskOriginY, maskWidth, maskHeight;

    FormfindingHooks hooks;
};

}  // namespace orvane
