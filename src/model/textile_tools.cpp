// The textile tools as model operations: the TFM test mesh, its fixities and stretch, and the link updates
// from the textile response (see textile_tools.h).

#include "model/textile_tools.h"

#include <algorithm>
#include <cmath>

#include "model/orvane_dynamic_model.h"
#include "model/textile_elements.h"

namespace orvane {

namespace {

constexpr int kLast = TestGridSize - 1;
constexpr double kTfmSpacing = 1.25;

// The count is also capped at MaxNodes, so a count beyond the array size cannot lead to an index
// past it.
bool IsModelNode(const OrvaneDynamicModel& model, int n) {
    return n >= 1 && n <= std::min(model.NumberOfAllNodes, OrvaneDynamicModel::MaxNodes);
}

// A freedom flag to set (0 fixed, 1 free) or -1 to leave it.
struct Fix {
    int x, y, z;
};

Fix FixOf(TestGridFixing fixing, int i, int j) {
    constexpr int keep = -1;
    const bool row0 = i == 0, row8 = i == kLast, col0 = j == 0, col8 = j == kLast;
    const bool slide = fixing != TestGridFixing::Biaxial;
    // Corners come first because they also satisfy the edge tests below, which would leave some of
    // their flags untouched. With slide, the corner of row 8 and column 0 stays free in x so that
    // it can move along with column 0.
    if ((row0 || row8) && (col0 || col8)) {  // corners
        if (row8 && col0 && slide) return {1, 0, 0};
        return {0, 0, 0};
    }
    if (row0) return {fixing == TestGridFixing::FullyUniaxial ? 0 : keep, 0, keep};
    if (row8) return {keep, 0, keep};
    if (col0) return {slide ? 1 : 0, keep, keep};
    if (col8) return {0, keep, keep};
    // Interior nodes keep all their flags, and edges keep those marked keep. The final fixity
    // therefore depends on the flags before the call as well as on the chosen fixing.
    return {keep, keep, keep};
}

void SetFlag(int32_t& flag, int value) {
    if (value >= 0) flag = value;
}

}  // namespace

void BuildTfmMesh(OrvaneDynamicModel& model, TextileElementList& list,
                  const std::function<GeomLibPoint(int i, int j)>& patchPoint) {
    model.Clear();
    for (int i = 0; i < TestGridSize; ++i)
        for (int j = 0; j < TestGridSize; ++j) {
            // Starting from a cleared model, keys run 1, 2, 3 and so on in step with the node
            // index, which is why the key can index the freedom flags below. TestGridNode has to
            // number the grid in this same order.
            const int key = model.NumberOfAllNodes + 1;
            model.AddOrMoveNode(key, patchPoint(i, j), 1, 1, 1, false);
            model.NodeFreeX[key] = model.NodeFreeY[key] = model.NodeFreeZ[key] = 1;
        }
    model.Scale(10, 10, 1);
    model.Translate(-10, -10, 0);
    for (int n = 1; n <= model.NumberOfAllNodes; ++n) {
        // Negating both x and y is a half turn about the z axis, so it keeps the sense of the
        // triangles. Negating just one would mirror the mesh.
        model.NodePositionX[n] = -model.NodePositionX[n];
        model.NodePositionY[n] = -model.NodePositionY[n];
    }
    list.Clear();
    constexpr int cells = kLast * kLast;
    for (int m = 0; m < kLast; ++m)
        for (int n = 0; n < kLast; ++n) {
            const int h = TestGridNode(m, n);
            // Each insertion puts the new link at index 1 and moves the earlier ones up.
            model.InsertElasticLink(h, h + 1, 1.0, 1000.0, kTfmSpacing);
            model.InsertElasticLink(h, h + TestGridSize, 1.0, 2000.0, kTfmSpacing);
            const int t = ++model.NumberOfTriangles;
            model.TriangleNodeA[t] = h;
            model.TriangleNodeB[t] = h + 1;
            model.TriangleNodeC[t] = h + TestGridSize;
            const int u = ++model.NumberOfTriangles;
            model.TriangleNodeA[u] = h + TestGridSize + 1;
            model.TriangleNodeB[u] = h + TestGridSize;
            model.TriangleNodeC[u] = h + 1;
            // The c-th cell's two links end up behind the 2 (cells - 1 - c) links of the later cells.
            const int c = kLast * m + n;
            TextileElement e;
            e.RootNode = h;
            e.WarpNeighbourNode = e.WarpOppositeNode = h + TestGridSize;
            e.WeftNeighbourNode = e.WeftOppositeNode = h + 1;
            // The warp link is inserted after the weft link, so it sits one index lower. The last
            // cell gets links 1 and 2, the cell before it 3 and 4. Changing the order of the two
            // insertions, or inserting more links later, would make these indices wrong.
            e.WarpLink = 2 * (cells - 1 - c) + 1;
            e.WeftLink = 2 * (cells - 1 - c) + 2;
            e.WeftReferenceLength = kTfmSpacing;
            list.Add(e);
        }
    model.NumberOfElasticLinks = 0;
}

void FixTestGrid(OrvaneDynamicModel& model, TestGridFixing fixing) {
    for (int i = 0; i < TestGridSize; ++i)
        for (int j = 0; j < TestGridSize; ++j) {
            const int node = TestGridNode(i, j);
            if (!IsModelNode(model, node)) continue;
            const Fix f = FixOf(fixing, i, j);
            SetFlag(model.NodeFreeX[node], f.x);
            SetFlag(model.NodeFreeY[node], f.y);
            SetFlag(model.NodeFreeZ[node], f.z);
        }
    model.NumberOfFreeOrPartiallyFixedNodes = model.NumberOfAllNodes;
    model.NumberOfFullyFixedNodes = 0;
}

// The position counts tenths, so 105 puts the column at x = 10.5. The coordinate is set outright,
// not shifted, so repeating a position changes nothing.
void StretchTestGridColumn0(OrvaneDynamicModel& model, int position) {
    for (int i = 0; i < TestGridSize; ++i)
        if (IsModelNode(model, TestGridNode(i, 0))) model.NodePositionX[TestGridNode(i, 0)] = position * 0.1;
}

// Here a larger position lowers y: 120 gives 22 - 12 = 10.
void StretchTestGridRow0(OrvaneDynamicModel& model, int position) {
    for (int j = 0; j < TestGridSize; ++j)
        if (IsModelNode(model, TestGridNode(0, j)))
            model.NodePositionY[TestGridNode(0, j)] = 22 - position * 0.1;
}

int UpdateTextileLinks(OrvaneDynamicModel& model, const TextileElementList& list, TextileLinkUpdate update,
                       int minLengthPercent, const TextileStressLookup& stresses) {
    // Counts only failed stress lookups. Elements that do not fit the model or lack a defined
    // strain are passed over without being counted.
    int notFound = 0;
    for (int p = 0; p < list.Count; ++p) {
        TextileElementForces f;
        if (!GetTextileElementForces(model, list, p, f)) continue;
        const TextileElement& e = list.Elements[static_cast<size_t>(p)];
        double ew = 0, ef = 0;
        if (!GetTextileElementStrains(model, e, f, ew, ef)) continue;
        double sw = 0, sf = 0;
        if (!stresses(ew, ef, sw, sf)) {
            ++notFound;
            continue;
        }
        // Both skips the small-strain threshold, leaving the finite test to discard a division by
        // zero. A strain of 0.01 with a stress of 20 gives a stiffness of 2000, which makes the
        // link carry that stress at its present strain.
        if (update != TextileLinkUpdate::WeftLength && (update == TextileLinkUpdate::Both || ew > 0.000001)) {
            const double EAw = sw / ew;
            if (std::isfinite(EAw)) model.LinkStiffness[static_cast<size_t>(e.WarpLink)] = EAw;
        }
        if (update != TextileLinkUpdate::WarpStiffness && (update == TextileLinkUpdate::Both || sf > 0.01)) {
            const double EAf = model.LinkStiffness[static_cast<size_t>(e.WeftLink)];
            // Solves sf = EAf * (L - L0) / L0 for L0. With L = 1.25, EAf = 1000 and sf = 250, L0
            // is 1250 / 1250 = 1, and the strain of 0.25 returns 250. The weft strain is measured
            // from WeftReferenceLength, so the new L0 does not alter this element's next lookup at
            // the same geometry.
            const double L0 = f.weftLength * EAf / (sf + EAf);
            if (std::isfinite(L0) && L0 > minLengthPercent * e.WeftReferenceLength * 0.01)
                model.LinkUnstressedLength[static_cast<size_t>(e.WeftLink)] = L0;
        }
    }
    return notFound;
}

}  // namespace orvane
