#include "mesh_3ds.h"

#include <cstring>

namespace orvane::assets {

namespace {

void PutU16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutF32(std::vector<uint8_t>& b, float f) {
    uint32_t v = 0;
    std::memcpy(&v, &f, 4);
    PutU32(b, v);
}

// A chunk: identifier, length counting the 6-byte header, contents.
std::vector<uint8_t> Chunk(uint16_t id, const std::vector<uint8_t>& contents) {
    std::vector<uint8_t> b;
    PutU16(b, id);
    PutU32(b, static_cast<uint32_t>(contents.size() + 6));
    b.insert(b.end(), contents.begin(), contents.end());
    return b;
}

}  // namespace

std::vector<uint8_t> Mesh3dsFile(const std::string& objectName, const std::vector<float>& xyz,
                                 const std::vector<uint16_t>& faces) {
    std::vector<uint8_t> vertices;
    PutU16(vertices, static_cast<uint16_t>(xyz.size() / 3));
    for (float f : xyz) PutF32(vertices, f);
    std::vector<uint8_t> faceList;
    PutU16(faceList, static_cast<uint16_t>(faces.size() / 3));
    for (size_t i = 0; i + 2 < faces.size(); i += 3) {
        for (size_t k = 0; k < 3; ++k) PutU16(faceList, faces[i + k]);
        PutU16(faceList, 0);  // edge flags
    }
    std::vector<uint8_t> mesh = Chunk(0x4110, vertices);
    const std::vector<uint8_t> faceChunk = Chunk(0x4120, faceList);
    mesh.insert(mesh.end(), faceChunk.begin(), faceChunk.end());
    std::vector<uint8_t> object(objectName.begin(), objectName.end());
    object.push_back(0);
    const std::vector<uint8_t> meshChunk = Chunk(0x4100, mesh);
    object.insert(object.end(), meshChunk.begin(), meshChunk.end());
    return Chunk(0x4D4D, Chunk(0x3D3D, Chunk(0x4000, object)));
}

}  // namespace orvane::assets
