#pragma once
// The main window's textile elements and textile tools, and its force, wrinkling and element-graph displays.
//
// Index
//   form1_textile_tools.cpp     "Create TextileElements", "Reset Textile Elements", "TFM Mesh", the fixing
//                               buttons, the biaxial stretch sliders, the link updates, the biaxial samples
//   form1_textile_display.cpp   the scene hooks of the force display, the wrinkling and the element graphs;
//                               the textile force range buttons "Reset" and "Set 90%"

#include <cstdint>
#include <string>

#include "platform/parse_decimal_text.h"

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

// The edits the force display reads on every frame; a text that is no number keeps the last good value and is
// reported once on the console.
struct TextileDisplayReaders {
    DecimalFieldReader plotLow{"DrawLinkForces", "TextileSurfacePlotRangeLowForceEdit", 0.7};
    DecimalFieldReader plotHigh{"DrawLinkForces", "TextileSurfacePlotRangeHighForceEdit", 2.0};
    DecimalFieldReader criticalLow{"DrawLinkForces", "TextileSurfaceCriticalLowForceEdit", 0.1};
    DecimalFieldReader criticalHigh{"DrawLinkForces", "TextileSurfaceCriticalHighForceEdit", 10.0};
    DecimalFieldReader cablePlotLow{"DrawLinkForces", "CablePlotRangeLowForceEdit", 0.0};
    DecimalFieldReader cablePlotHigh{"DrawLinkForces", "CablePlotRangeHighForceEdit", 10.0};
    DecimalFieldReader cableCriticalLow{"DrawLinkForces", "CableCriticalLowForceEdit", 0.1};
    DecimalFieldReader cableCriticalHigh{"DrawLinkForces", "CableCriticalHighForceEdit", 8.0};
};

// Wires the textile tools and the textile displays: their handlers, the command language's element lookup and
// the scene hooks. Called once by the window's constructor.
void InstallTextileTools(TForm1& form);

// --- textile elements (form1_textile_tools.cpp)
// -------------------------------------------------------------- Rebuilds TextileElements from CurrentModel.
void CreateTextileElementsButtonClick(TForm1& form);
// Empties TextileElements.
void ResetTextileElementsButtonClick(TForm1& form);

// --- textile tools (form1_textile_tools.cpp)
// ------------------------------------------------------------------ Files of the TFM test mesh, written to
// and read from the current folder.
constexpr const char* TfmModelFileName = "TFM.ovm";
constexpr const char* TfmEinFileName = "TFM.ein";
// The biaxial sample files: ApplicationFolder + BiaxialSampleFolder + provider + "/" + type + "/" + provider
// +
// "_" + file name, with the type and file name from the two combo boxes.
constexpr const char* BiaxialSampleFolder = "Library/BiaxialSamples/";
constexpr const char* SampleProviderName = "Reference";

// "TFM Mesh": shows the textile response window, sets the view for the test, builds the TFM test mesh with
// its 64 elements (saved as TFM.ovm and TFM.ein, then loaded as CurrentModel), fixes it for a biaxial test
// and makes its links elastic and selected. CurrentModel and TextileElements change only when the mesh was
// saved and read back.
void TeButton20Click(TForm1& form);
// "Fix biax", "Fix slide uniax", "Fix fully uniax": the test fixities on nodes 1..81 of CurrentModel.
void FixBiaxButtonClick(TForm1& form);
void FixUniaxButtonClick(TForm1& form);
void TeButton23Click(TForm1& form);
// The biaxial stretch sliders; with "Couple weft to warp" followed by form-finding and the link updates.
void BiaxModelXTrackBarChange(TForm1& form);
void BiaxModelYTrackBarChange(TForm1& form);
// The link updates of every element from the textile response (lookups outside it leave the element's links).
void UpdateTextileWarpButtonClick(TForm1& form);
void UpdateTextileWeftButtonClick(TForm1& form);
void UpdateTextileWarpWeftButtonClick(TForm1& form);
// Five passes of form-finding, warp update, form-finding, weft update.
void UpdateTextileMultiplyButtonClick(TForm1& form);
// The sample file the two combo boxes name (see BiaxialSampleFolder).
std::string BiaxialSamplePath(const TForm1& form);
// Reads that file into AuxiliaryModel (EIN, reported on the console) and shows all its samples. A type or
// file name that is not a plain name inside the sample folder is refused with a console line, nothing
// changed.
void LoadBiaxialSamplesButtonClick(TForm1& form);
void BiaxSamplesFileNameComboBoxChange(TForm1& form);

// --- textile displays (form1_textile_display.cpp)
// ------------------------------------------------------------- Wires the display hooks of the scene pass and
// the two textile force range buttons (run by InstallTextileTools).
void InstallTextileDisplays(TForm1& form);
// Force lines of the textile links (mode 0: updates TextileForceRange and its edits) or the cables (mode 1).
void DrawLinkForces(TForm1& form, int mode);
// The wrinkle image over every textile element.
void DrawWrinkling(TForm1& form);
// A graph for every watched element, in yellow; nothing without elements.
void DrawTextileElementWatches(TForm1& form);
// The graph of the element at `position`; `colour` (Windows colour value) for its node markers.
void DrawTextileElementGraph(TForm1& form, uint32_t colour, int position);
// "Reset": the sticky range := the current range, both shown in the sticky edits.
void ResetStickyButtonClick(TForm1& form);
// "Set 90%": the critical range := 0.01 .. 0.9 * the current maximum, shown in the critical edits.
void TeButton19Click(TForm1& form);

}  // namespace orvane
