// Props/BasePlate2.3ds: the base plate that the "Drag to add prop baseplate" picture drops onto the 3D view.
// A square steel plate 2 x 2 model units and 0.2 thick whose underside centre is the mesh origin, so the
// drop's translation sets it on the point under the mouse.
#include "asset_writer.h"
#include "mesh_3ds.h"

namespace orvane::assets {

namespace {

std::vector<uint8_t> BasePlateFile() {
    const std::vector<float> xyz = {-1, -1, 0,    1, -1, 0,    1, 1, 0,    -1, 1, 0,      // underside
                                    -1, -1, 0.2f, 1, -1, 0.2f, 1, 1, 0.2f, -1, 1, 0.2f};  // top
    // Counter-clockwise seen from outside: bottom, top, then the four sides.
    const std::vector<uint16_t> faces = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                         1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
    return Mesh3dsFile("BasePlate", xyz, faces);
}

void WriteBasePlate(AssetWriter& out) { out.WriteBytes("Props/BasePlate2.3ds", BasePlateFile()); }

}  // namespace

ORVANE_ASSET_FAMILY(base_plate, WriteBasePlate);

}  // namespace orvane::assets
