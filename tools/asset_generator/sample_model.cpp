// Sample.ovm in the application folder: a four-corner saddle (hypar) the main window shows at start.
//
// A 13 x 13 net over the 20 x 20 working area: the four corners are fixed, two high (z 6 at (0, 0) and
// (20, 20)) and two low (z 1 at (20, 0) and (0, 20)); every other node is free. Keys follow the key coding:
// corners 99000001..99000004, edge nodes 80000000 + row * 10000 + column (so the links along the edges are
// cables), inner nodes 40000000 + row * 10000 + column on the textile grid (column in digits 5-8, so links
// along a row are warp and links along a column weft). All links are force-density links; each grid cell is
// two triangles.
#include <memory>
#include <stdexcept>

#include "asset_writer.h"
#include "model/orvane_dynamic_model.h"

namespace orvane::assets {

namespace {

constexpr int kCells = 12;  // grid cells per side

std::unique_ptr<OrvaneDynamicModel> Saddle() {
    auto m = std::make_unique<OrvaneDynamicModel>();
    m->Name = "Sample";
    m->EPS = 0.1;
    m->MaxOuterIterations = 50;
    int index[kCells + 1][kCells + 1] = {};
    auto isCorner = [](int r, int c) { return (r == 0 || r == kCells) && (c == 0 || c == kCells); };
    auto isEdge = [](int r, int c) { return r == 0 || r == kCells || c == 0 || c == kCells; };
    auto place = [&](int r, int c, int32_t key, int free) {
        const int i = ++m->NumberOfAllNodes;
        const double x = 20.0 * c / kCells, y = 20.0 * r / kCells;
        index[r][c] = i;
        m->NodeKey[i] = key;
        m->NodePositionX[i] = x;
        m->NodePositionY[i] = y;
        m->NodePositionZ[i] = 3.5 + 2.5 * (x - 10.0) * (y - 10.0) / 100.0;
        m->NodeFreeX[i] = m->NodeFreeY[i] = m->NodeFreeZ[i] = free;
    };
    // Free nodes first, then the fully fixed corners.
    for (int r = 0; r <= kCells; ++r)
        for (int c = 0; c <= kCells; ++c) {
            if (isCorner(r, c)) continue;
            const int32_t base = isEdge(r, c) ? 80000000 : 40000000;
            place(r, c, base + r * 10000 + c, 1);
        }
    m->NumberOfFreeOrPartiallyFixedNodes = m->NumberOfAllNodes;
    place(0, 0, 99000001, 0);
    place(0, kCells, 99000002, 0);
    place(kCells, kCells, 99000003, 0);
    place(kCells, 0, 99000004, 0);
    m->NumberOfFullyFixedNodes = 4;

    auto link = [&](int a, int b, double q) {
        const int l = ++m->NumberOfAllLinks;
        m->LinkNodeA[l] = a;
        m->LinkNodeB[l] = b;
        m->LinkForceDensity[l] = q;
    };
    for (int r = 0; r <= kCells; ++r)
        for (int c = 0; c <= kCells; ++c) {
            // Along a row (warp) and along a column (weft); the edges carry cables.
            if (c < kCells) link(index[r][c], index[r][c + 1], (r == 0 || r == kCells) ? 10.0 : 1.0);
            if (r < kCells) link(index[r][c], index[r + 1][c], (c == 0 || c == kCells) ? 10.0 : 1.0);
            if (r < kCells && c < kCells) {
                auto triangle = [&](int a, int b, int d) {
                    const int t = ++m->NumberOfTriangles;
                    m->TriangleNodeA[t] = a;
                    m->TriangleNodeB[t] = b;
                    m->TriangleNodeC[t] = d;
                };
                triangle(index[r][c], index[r][c + 1], index[r + 1][c + 1]);
                triangle(index[r][c], index[r + 1][c + 1], index[r + 1][c]);
            }
        }
    return m;
}

void WriteSampleModel(AssetWriter& out) { out.WriteModel("Sample.ovm", *Saddle()); }

}  // namespace

ORVANE_ASSET_FAMILY(sample_model, WriteSampleModel);

}  // namespace orvane::assets
