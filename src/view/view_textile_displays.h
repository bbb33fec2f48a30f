#pragma once
// Result layers of the textile after form-finding, drawn in immediate mode from the model and its textile
// elements: link forces as coloured lines, the wrinkle image over each element, and the graph of one element
// (billboard label, strain/force graph, wrinkle fan, markers and link cylinders).
//
// Forces follow the link force law: (L - L0) EA / L0 for an elastic link, q L otherwise. Every function here
// leaves the matrix stack as it found it and reads nothing but its arguments.

#include <GL/gl.h>

#include <array>
#include <cstdint>

#include "platform/bmp.h"

namespace orvane {

class OrvaneDynamicModel;
class TextileElementList;

// --- force lines
// --------------------------------------------------------------------------------------------

// The range of the textile-link forces of one pass: for every link that is not a cable link (in index order)
// the minimum is first floored at 0 and then lowered to the force, so a negative force holds only until the
// next link. Starts from 1000000 and -1000000 (what an empty pass gives).
void ScanTextileLinkForces(const OrvaneDynamicModel& model, double& minimum, double& maximum);
// The smallest and largest cable-link force (no floor); 1000000 and -1000000 without cables.
void ScanCableLinkForces(const OrvaneDynamicModel& model, double& minimum, double& maximum);

// How one force line is drawn.
struct ForceLineStyle {
    float width = 0;
    std::array<float, 3> rgb{};
};

// The plot and critical ranges of one pass.
struct ForcePlotRange {
    double low = 0, high = 0;                  // the plot range; nothing is drawn when high equals low
    double criticalLow = 0, criticalHigh = 0;  // the critical range
    bool critical = false;                     // critical mode: red above, blue below, yellow within
    bool cables = false;                       // cables: width 2.0 outside the plot range (textile: 3 or 8)
};

// Width and colour of a line of force `f`: t = (f - low) / (high - low); normal mode: width 3 + 5 t within
// 0..1 (textile 3 below and 8 above, cables 2 outside), colour the ramp's pixel (trunc(255 t), 0) of
// `gradient`, black for k < 0 and white for k > 255; critical mode: width 8 outside the critical range and 2
// within, red above, blue below, yellow within.
ForceLineStyle LinkForceLineStyle(double f, const ForcePlotRange& range, const BmpImage& gradient);

// One GL_LINES segment per textile link (cables false) or cable link (cables true) in its style; with
// `mirror` also mirrored in x, in y and in both. Links whose ends name no node of the model are skipped.
void DrawLinkForceLines(const OrvaneDynamicModel& model, const ForcePlotRange& range,
                        const BmpImage& gradient, bool mirror);

// --- wrinkling
// ------------------------------------------------------------------------------------------------

// Fw / Ff when Ff > 0.01, else `slackWeft` (10 for the wrinkling display, 1000 for the element's fan).
double WrinkleForceRatio(double warpForce, double weftForce, double slackWeft);

// The wrinkle image (GL_MODULATE, blended, white at alpha 0.5) over every element of `list` as two triangles
// (root, weft opposite, warp opposite) and (root, warp neighbour, weft neighbour), turned a quarter turn when
// the weft carries more force. With `onlyCritical` only elements with a force below 0.01. Elements that no
// longer fit the model are skipped.
void DrawWrinkling(const OrvaneDynamicModel& model, const TextileElementList& list, GLuint wrinkleTexture,
                   bool onlyCritical);

// --- element graph
// ----------------------------------------------------------------------------------------------

// Radii of the warp and weft link cylinders of an element graph. Without `relative` both are r1; with it, b =
// 4 r1 and the direction with the larger force gets b, the other b divided by the force ratio (0.01 for a
// force below 0.001), each capped at b.
void ElementLinkRadii(double warpForce, double weftForce, double r1, bool relative, double& rw, double& rf);

struct ElementGraphSettings {
    uint32_t colour = 0;       // node markers (Windows colour value, red in the low byte)
    double strainScale = 0.2;  // S: strain at the graph's unit edge
    double forceScale = 0.01;  // K: height per unit force
    int objectScale = 30;      // g: size of markers and cylinders
    bool perspective = true;   // how the label faces the viewer
    float horizontalAngle = 0, verticalAngle = 0;
    bool showLabelTexts = true;                     // "Show corner key label"
    bool showGraph = true;                          // "Show graph"
    bool showTexture = false;                       // "Show texture"
    bool relativeForces = true;                     // "Relative forces"
    GLuint annotationGlyphs = 0, symbolGlyphs = 0;  // glyph list bases (0: no texts)
    GLuint markerSphereList = 0, unitCylinderList = 0;
    GLuint responseTestLists[2] = {0, 0};
    GLuint wrinkleTexture = 0;
};

// The graph of the element at `position` of `list` (see the settings); nothing for a position outside the
// list or an element that no longer fits the model. Lighting is switched as the parts need and left on.
void DrawTextileElementGraph(const OrvaneDynamicModel& model, const TextileElementList& list, int position,
                             const ElementGraphSettings& settings);

}  // namespace orvane
