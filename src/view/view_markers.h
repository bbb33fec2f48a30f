#pragma once
// The markers of the structural model, drawn in immediate mode in the current modelview matrix (the caller has
// applied the camera): node spheres and popups, struts, ties, node vectors, biaxial samples, the geodesic line
// controls, the ponding contour and the axis tick labels. Colours are window colour values.

#include <GL/gl.h>

#include <cstdint>
#include <functional>
#include <string>

#include "model/geometry_kit.h"
#include "model/geomlib.h"
#include "model/orvane_dynamic_model.h"
#include "view/view_display_lists.h"

namespace orvane {

// Restraint nodes carry keys 66000001..66999999; their markers and links are drawn only with "Show restraints".
bool IsRestraintKey(int32_t key);

// MarkerSphereList (radius 5) at (x, y, z), scaled uniformly.
void DrawMarkerSphere(GLuint markerSphereList, double x, double y, double z, double scale);

// One sphere at node `node` (1..NumberOfAllNodes; any other index draws nothing), scale gos * 0.0015, in a
// lighter tint of `colour` (each byte + 40, clamped).
void DrawNodeMarker(const ViewDisplayLists& lists, const OrvaneDynamicModel& model, int node, uint32_t colour,
                    int gos);
// Spheres at the fully fixed nodes (freedom flags summing to 0 or less), restraint nodes only with
// `showRestraints`; selected ones blue unless `pickPass`.
void DrawFullyFixedNodes(const ViewDisplayLists& lists, const OrvaneDynamicModel& model, double scale,
                         uint32_t colour, bool showRestraints, bool pickPass = false);
// Spheres scaled gos * 0.0006 at nodes 1..NumberOfFreeOrPartiallyFixedNodes; selected ones blue.
void DrawFreeOrPartiallyFixedNodes(const ViewDisplayLists& lists, const OrvaneDynamicModel& model, int gos,
                                   uint32_t colour);
// Spheres at the first `count` nodes of `samples` (never past its node count) and black lines joining them.
void DrawBiaxialSamples(const ViewDisplayLists& lists, const OrvaneDynamicModel& samples, int count, double scale,
                        uint32_t colour);

// The turn that puts +z onto d: azimuth about z and elevation (both degrees; +x gives 0, 0; +z gives 0, 90).
void CylinderAngles(double dx, double dy, double dz, double& azimuth, double& elevation);
// Multiplies the current matrix by that turn (rotate azimuth about z, -elevation about y, 90 about y).
void TurnZOnto(double dx, double dy, double dz);
// UnitCylinderList from a to b with `radius`; nothing when |b - a| is 0.001 or less.
void DrawCylinderBetweenPoints(GLuint unitCylinderList, const double a[3], const double b[3], double radius);

// Thin cylinders (radius gos * 0.001) along the ties (links NumberOfCompressiveLinks + 1..NumberOfElasticLinks).
void DrawTies(const ViewDisplayLists& lists, const OrvaneDynamicModel& model, int gos, uint32_t colour,
              bool showRestraints);
// Tapered cylinders (radius gos * 0.004) along the struts (links 1..NumberOfCompressiveLinks), with a ball at
// node B when `asMasts`.
void DrawStruts(const ViewDisplayLists& lists, const OrvaneDynamicModel& model, int gos, uint32_t colour,
                bool showRestraints, bool asMasts);

enum class NodeVectorKind { Normals, Loads, Residuals };
struct NodeVectorOptions {
    int vectorScale = 60;             // VectorScaleTrackBar
    bool showAppliedLoads = false;    // "Show applied load vectors": lengths times 100 (normals) or 10
    bool showResultants = true;       // "Show resultants"
    bool showComponents = false;      // "Show components"
    bool lowLod = false;              // "Use low LOD vectors": ThinArrowList
};
// The vector node `node` shows: its normal, its load, or minus its residual.
void NodeVectorOf(const OrvaneDynamicModel& model, const GeomLibVector* normals, NodeVectorKind kind, int node,
                  double v[3]);
// An arrow per node 1..NumberOfAllNodes (and component arrows when asked); vectors of factored length 0.001 or
// less are not drawn. `normals` is indexed like the nodes.
void DrawNodeVectors(const ViewDisplayLists& lists, const OrvaneDynamicModel& model, const GeomLibVector* normals,
                     int normalCount, uint32_t colour, NodeVectorKind kind, const NodeVectorOptions& options);

// Spheres (gos * 0.0015) at the geodesic line's two control points and a blue cylinder (gos * 0.001) between.
void DrawGeodesicLineControls(const ViewDisplayLists& lists, const Vector3f& start, const Vector3f& end, int gos,
                              uint32_t colour);

// The contour lines of `contour` (its links) in dark blue and a translucent fan from each link to the mean of
// the links' A nodes. Links naming no node of `contour` are skipped.
void DrawPondingContour(const OrvaneDynamicModel& contour);

// Draws `text` with the glyph set `base` (256 lists, one per byte); nothing when the base is 0.
void DrawGlyphText(GLuint base, const std::string& text);

// The label of a node popup for key k: "Corner " + (k - 99000000) for 99000000 < k < 99000100, "Corner " + k
// for 0 < k < 100, else "Node: " + k.
std::string NodePopupLabel(int32_t key);

struct NodePopupSettings {
    int offsetX = -30, offsetY = 10, offsetZ = 50;  // the offset bars (tenths)
    bool styleLabel = false, stylePosition = true, styleReaction = false;
    bool showKeyLabel = true;
    bool perspective = false;
    float horizontalAngle = 0, verticalAngle = 0;      // the view angles (degrees)
    float orthoOffsetX = 0, orthoOffsetY = 0;          // the orthographic pan
    GLuint annotationGlyphs = 0, italicGlyphs = 0;     // FontLists bases
};
// The lines of text a popup shows for `node`: {italic caption, value} for the position and reaction styles,
// {"", label} for the label style, both empty when the key label is off.
struct NodePopupText {
    std::string caption;
    std::string value;
};
NodePopupText NodePopupTextFor(const OrvaneDynamicModel& model, int node, const NodePopupSettings& s);
// A white panel with a black frame facing the viewer at node `node`, with its text and a leader line.
void DrawNodePopup(const OrvaneDynamicModel& model, int node, const NodePopupSettings& s);

struct AxisTickLabelSettings {
    bool show[3] = {true, true, true};
    double step[3] = {2, 2, 2};
    int count[3] = {10, 10, 10};
    int format[3] = {1, 1, 0};  // 0 "%d" of i, 1 "%.1f" of i * 0.1
    float horizontalAngle = 0;
    int text3dScale = 100;      // Text3dScaleTrackBar
    GLuint annotationGlyphs = 0;
};
// The text of tick i in `format`.
std::string AxisTickLabel(int i, int format);
void DrawAxisTickLabels(uint32_t colour, const AxisTickLabelSettings& s);

}  // namespace orvane
