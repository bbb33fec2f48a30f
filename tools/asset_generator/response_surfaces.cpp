// WarpResponse.ovm and WeftResponse.ovm in the application folder: the textile response surfaces that the
// textile response window loads from the current folder (start the program in its own folder to find them).
//
// The 9 x 9 response grid over x, y = 0 to 20 (row 0 and column 0 at 20): the strains 0 to 0.2 that the element
// graph and "Set u[] from response" sample at full scale. As the linear surfaces do, the stresses are those of
// a tenth of the grid's strains, ew = x * 0.001 and ef = y * 0.001, so that 0.01 x stress stays within the
// graph's unit box. The fabric is a coated one whose warp starts stiffer than its weft and whose weft stiffens
// as its crimp is drawn out:
//   warp stress = 2000 ew + 300 ef + 40000 ew^2,   weft stress = 1000 ef + 300 ew + 60000 ef^2,
// stored as node z = 0.05 x stress (stresses of at most 62 and 50, at the far corner).
#include "asset_writer.h"
#include "model/orvane_dynamic_model.h"
#include "model/textile_response.h"

namespace orvane::assets {

namespace {

void WriteResponseSurfaces(AssetWriter& out) {
    static OrvaneDynamicModel warp, weft;  // too large for the stack
    BuildResponseGrid(warp, 0.0, 20.0);
    BuildResponseGrid(weft, 0.0, 20.0);
    warp.Name = "WarpResponse";
    weft.Name = "WeftResponse";
    for (int n = 1; n <= warp.NumberOfAllNodes; ++n) {
        const double ew = warp.NodePositionX[n] * 0.001, ef = warp.NodePositionY[n] * 0.001;
        warp.NodePositionZ[n] = ResponseHeightPerStress * (2000.0 * ew + 300.0 * ef + 40000.0 * ew * ew);
        weft.NodePositionZ[n] = ResponseHeightPerStress * (1000.0 * ef + 300.0 * ew + 60000.0 * ef * ef);
    }
    out.WriteModel(WarpResponseFileName, warp);
    out.WriteModel(WeftResponseFileName, weft);
}

}  // namespace

ORVANE_ASSET_FAMILY(response_surfaces, WriteResponseSurfaces);

}  // namespace orvane::assets
