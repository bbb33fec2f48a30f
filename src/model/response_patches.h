#pragma once
// The response-test patches: two small surfaces over the unit square that picture a warp response (patch 0)
// and a weft response (patch 1). Each is a bilinearly blended Coons patch on a grid of up to 10 x 10 points,
// built from four straight boundary curves with given corner heights. The same grid (9 x 9, point (i, j) at
// x = j/8, y = i/8) is the node layout of the textile test mesh.
//
// The data is process-wide and there is one set of boundary curves: building the boundary for patch 1
// replaces the curves patch 0 was built from. All coordinates are single precision.

#include <array>
#include <cstdint>

#include "model/geometry_kit.h"
#include "platform/console_sink.h"

namespace orvane {

// A boundary has at most 9 steps (10 points a curve, 10 x 10 points a patch).
constexpr int MaxResponsePatchSteps = 9;
constexpr int MaxResponsePatchPoints = MaxResponsePatchSteps + 1;

using ResponsePatchCurve = std::array<Vector3f, MaxResponsePatchPoints>;
// Point (i, j) of a patch is grid row i, column j: ResponsePatch[i][j].
using ResponsePatch = std::array<std::array<Vector3f, MaxResponsePatchPoints>, MaxResponsePatchPoints>;

// The size of the current grid: both steps + 1 after a boundary was built (0 before the first).
extern int32_t ResponsePatchColumns;
extern int32_t ResponsePatchRows;
// The boundary curves C1 (edge y = 0), C2 (edge y = 1), C3 (edge x = 0) and C4 (edge x = 1), points 0..steps.
extern std::array<ResponsePatchCurve, 4> ResponsePatchBoundary;
// Patch 0 and patch 1; rows 0..ResponsePatchRows - 1 and columns 0..ResponsePatchColumns - 1 are used.
extern std::array<ResponsePatch, 2> ResponsePatches;

// Sets the grid size to steps + 1 both ways and the four boundary curves to straight lines between the
// corners (0, 0, z00), (1, 0, z10), (0, 1, z01) and (1, 1, z11), point k = start + (end - start) k / steps.
// Steps outside 1..9 are refused: false, nothing changed.
bool BuildResponsePatchBoundary(int steps, float z00, float z10, float z01, float z11);

// Fills patch `patch` (0 or 1) from the current curves as the bilinearly blended Coons patch: with
// v = i / (rows - 1) and u = j / (columns - 1), point (i, j) =
// (1 - v) C1[j] + v C2[j] + (1 - u) C3[i] + u C4[i]
//   - [(1 - u)(1 - v) C1[0] + u (1 - v) C1[last] + (1 - u) v C2[0] + u v C2[last]].
// Refuses (false, nothing changed) another patch index or a grid that has no boundary yet.
bool FillResponsePatch(int patch);

// The shaped pair, each from straight boundaries in 8 steps: patch 0 with the corner heights 0, 0.5, z01, 0.5
// at (0, 0), (1, 0), (0, 1), (1, 1), then patch 1 with 0, 0.25, 0.5, 0.5 (whose boundary stays the current
// one).
void BuildShapedResponsePatches(float z01);

// Replaces the heights of both patches by scaled stresses of the textile response surfaces
// (model/textile_response.h): for every grid point (i, j), rows outer, with (x, y) the point of patch 0, the
// lookup Strains(strainScale x, strainScale y) gives σw and σf; patch 0's z := stressScale σw and patch 1's
// z := stressScale σf. A point whose strains lie outside the surfaces gets height 0 in both patches (the
// lookup reports it on `log`). x and y stay. Returns the number of points found on the surfaces.
int SetResponsePatchHeightsFromResponse(double strainScale, double stressScale, ConsoleSink* log);

}  // namespace orvane
