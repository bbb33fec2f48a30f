// WarpResponse.ovm and WeftResponse.ovm in the application folder: the textile response surfaces that the
// textile response window loads from the current folder (start the program in its own folder to find them).
//
// The 9 x 9 response grid over warp and weft strains of 0 to 16 % (row 0 and column 0 at 16 %), with the
// stresses of a coated fabric whose warp starts stiffer than its weft and whose weft stiffens as its crimp
// is drawn out (kN/m, strains as fractions):
//   warp stress = 2000 ew + 300 ef + 4000 ew^2,   weft stress = 1000 ef + 300 ew + 6000 ef^2,
// stored as node z = 0.05 x stress. The initial stiffnesses match the test mesh's warp and weft links.
#include "asset_writer.h"
#include "model/orvane_dynamic_model.h"
#include "model/textile_response.h"

namespace orvane::assets {

namespace {

void WriteResponseSurfaces(AssetWriter& out) {
    static OrvaneDynamicModel warp, weft;  // too large for the stack
    BuildResponseGrid(warp, 0.0, 16.0);
    BuildResponseGrid(weft, 0.0, 16.0);
    warp.Name = "WarpResponse";
    weft.Name = "WeftResponse";
    for (int n = 1; n <= warp.NumberOfAllNodes; ++n) {
        const double ew = warp.NodePositionX[n] * 0.01, ef = warp.NodePositionY[n] * 0.01;
        warp.NodePositionZ[n] = ResponseHeightPerStress * (2000.0 * ew + 300.0 * ef + 4000.0 * ew * ew);
        weft.NodePositionZ[n] = ResponseHeightPerStress * (1000.0 * ef + 300.0 * ew + 6000.0 * ef * ef);
    }
    out.WriteModel(WarpResponseFileName, warp);
    out.WriteModel(WeftResponseFileName, weft);
}

}  // namespace

ORVANE_ASSET_FAMILY(response_surfaces, WriteResponseSurfaces);

}  // namespace orvane::assets
