#pragma once
// Buffers of a mesh imported from .3ds files (vertices, faces, materials). Filled by
// OrvaneDynamicModel::Load3dsFile, which appends every file's objects, emptied by FreeImportedMesh and turned
// into nodes and triangles by BuildFromImportedMesh.

#include <cstdint>
#include <string>
#include <vector>

namespace orvane {

struct ImportedVertex {
    double x = 0, y = 0, z = 0;  // position as stored in the file (single precision widened)
    double u = 0, v = 0;         // mapping coordinates; 0 when the file gives none
};

struct ImportedFace {
    int32_t a = 0, b = 0, c = 0;                 // corners: 0-based numbers into ImportedMesh::vertices
    uint8_t red = 255, green = 255, blue = 255;  // diffuse colour of the face's material, white without one
    int32_t material = 0;                        // number of the face's material record when textured
    int32_t textured = 0;                        // 1 when the face's material has a map record
    int32_t smoothed = 0;                        // 1 when the file gives smoothing groups for the face list
};

struct ImportedMaterial {
    static constexpr size_t MaxTextureNameLength = 127;  // names are cut to this length
    std::string textureFileName;                         // as written in the file (a bare file name)
    int32_t hasTexture = 0;                              // 1 when the material has a texture map
};

struct ImportedMesh {
    std::vector<ImportedVertex> vertices;
    std::vector<ImportedFace> faces;
    std::vector<ImportedMaterial> materials;

    int VertexCount() const { return static_cast<int>(vertices.size()); }
    int FaceCount() const { return static_cast<int>(faces.size()); }
    int MaterialCount() const { return static_cast<int>(materials.size()); }
};

}  // namespace orvane
