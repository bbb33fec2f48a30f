#pragma once
// The main window's textile elements and textile tools, and its force, wrinkling and element-graph displays.
//
// Index
//   form1_textile_tools.cpp     "Create TextileElements", "Reset Textile Elements", "TFM Mesh", the fixing
//                               buttons, the biaxial stretch sliders, the link updates, the biaxial samples
//   form1_textile_display.cpp   the scene hooks of the force display, the wrinkling and the element graphs;
//                               the textile force range buttons "Reset" and "Set 90%"

#include <string>

namespace orvane {

class TForm1;

// The textile force range of the force display (all zero when the window is made).
struct TextileForceRangeValues {
    double currentMin = 0.0;   // smallest textile-link force of the latest pass (floored at 0, see the pass)
    double currentMax = 0.0;   // largest textile-link force of the latest pass
    double stickyMin = 0.0;    // lowest current minimum since the last "Reset"
    double stickyMax = 0.0;    // highest current maximum since the last "Reset"
    double criticalLow = 0.0;  // the textile critical range, from its two edits
    double criticalHigh = 0.0;
};

// Wires the textile tools and the textile displays: their handlers, the command language's element lookup and
// the scene hooks. Called once by the window's constructor.
void InstallTextileTools(TForm1& form);

// --- textile elements (form1_textile_tools.cpp)
// -------------------------------------------------------------- Rebuilds TextileElements from CurrentModel.
void CreateTextileElementsButtonClick(TForm1& form);
// Empties TextileElements.
void ResetTextileElementsButtonClick(TForm1& form);

}  // namespace orvane
