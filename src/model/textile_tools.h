#pragma once
// The textile tools of the "Modify Link Attributes" panel, as model operations: the TFM test mesh, the
// boundary fixities of biaxial and uniaxial tests on it, the biaxial stretch of its edges, and the link
// updates that make the textile links follow a measured textile response.
//
// The test mesh is a 9 x 9 grid of nodes: grid row i and column j (0..8) is node 9 i + j + 1.

#include <functional>

#include "model/geomlib.h"

namespace orvane {

class OrvaneDynamicModel;
class TextileElementList;

constexpr int TestGridSize = 9;  // nodes along each side of the test grid

// Node index of grid row i, column j of the test grid.
constexpr int TestGridNode(int i, int j) { return TestGridSize * i + j + 1; }

// Builds the TFM test mesh into `model` (cleared first) and its 64 elements into `list` (replaced).
// `patchPoint(i, j)` gives the grid point of row i and column j of a unit patch; the nodes are that point
// scaled by 10 in x and y, moved by (-10, -10, 0) and turned half round about z, so a flat unit patch gives
// node (i, j) at (10 - 1.25 j, 10 - 1.25 i, 0). Every node is free in all directions. Each cell (m, n) gets a
// weft link (h to h + 1, EA 1000) and a warp link (h to h + 9, EA 2000), both with q 1.0 and L0 1.25, two
// triangles and an element rooted at h = 9 m + n + 1 (neighbour and opposite nodes h + 9 in warp, h + 1 in
// weft, weft reference length 1.25). All 128 links end up as force-density links.
void BuildTfmMesh(OrvaneDynamicModel& model, TextileElementList& list,
                  const std::function<GeomLibPoint(int i, int j)>& patchPoint);

// The fixities of the three test set-ups.
enum class TestGridFixing {
    Biaxial,          // "Fix biax": every edge node held normal to its edge, corners fixed
    SlidingUniaxial,  // "Fix slide uniax": column 0 free to slide in x (corner (8, 0) too)
    FullyUniaxial,    // "Fix fully uniax": as sliding, but row 0 also held in x
};

// Sets the freedom flags of the test grid's edge nodes for `fixing` (interior nodes keep theirs) and makes
// every node movable (free count := node count, fully fixed count := 0), so that the flags alone hold the
// fixed directions. Grid nodes past the model's node count are left alone.
void FixTestGrid(OrvaneDynamicModel& model, TestGridFixing fixing);

// The biaxial stretch sliders (positions 100..120): column 0 of every row to x = position * 0.1, or row 0 of
// every column to y = 22 - position * 0.1. Grid nodes past the model's node count are left alone.
void StretchTestGridColumn0(OrvaneDynamicModel& model, int position);
void StretchTestGridRow0(OrvaneDynamicModel& model, int position);

// The textile response lookup: the warp and weft stresses of a strain pair; false when the pair lies outside
// the response (the stresses are then not written).
using TextileStressLookup =
    std::function<bool(double warpStrain, double weftStrain, double& warpStress, double& weftStress)>;

enum class TextileLinkUpdate {
    WarpStiffness,  // "Update warp EA": EA_w := sigma_w / eps_w where eps_w > 0.000001
    WeftLength,     // "Update weft l0": L0_f := Lf EA_f / (sigma_f + EA_f) where sigma_f > 0.01
    Both,           // "Update links": both, without the two thresholds
};

// Updates the warp and weft links of every element of `list` (in position order) from the stresses that
// `stresses` gives for the element's strains. A new weft length must exceed minLengthPercent % of the
// element's weft reference length. Elements are skipped where the update has no meaning: the element does not
// fit the model, its strains are undefined (no link, no reference length), the lookup finds no stresses, or
// the new value would be infinite or not a number (a zero warp strain, sigma_f + EA_f = 0). Returns the
// number of elements whose stresses could not be looked up.
int UpdateTextileLinks(OrvaneDynamicModel& model, const TextileElementList& list, TextileLinkUpdate update,
                       int minLengthPercent, const TextileStressLookup& stresses);

}  // namespace orvane
