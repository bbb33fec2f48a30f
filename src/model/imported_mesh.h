#pragma once
// Buffers of a mesh imported from a .3ds file (vertices, faces, materials) with their counts.
// Filled by OrvaneDynamicModel::Load3dsFile and turned into nodes and triangles by BuildFromImportedMesh.

namespace orvane {

struct ImportedMesh {
    // The .3ds import fills this in.
};

}  // namespace orvane
