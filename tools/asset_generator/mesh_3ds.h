#pragma once
// The smallest .3ds file a reader needs for one triangle mesh: main chunk 0x4D4D, editor 0x3D3D, one named
// object 0x4000 with a triangle mesh 0x4100 holding its vertex list 0x4110 and face list 0x4120.

#include <cstdint>
#include <string>
#include <vector>

namespace orvane::assets {

// `xyz` holds x, y, z per vertex; `faces` three vertex indices per triangle (counter-clockwise seen from
// outside). Both counts must fit 16 bits.
std::vector<uint8_t> Mesh3dsFile(const std::string& objectName, const std::vector<float>& xyz,
                                 const std::vector<uint16_t>& faces);

}  // namespace orvane::assets
