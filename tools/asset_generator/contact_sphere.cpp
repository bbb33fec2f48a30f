// Props/CentreSphereR5.3ds: the contact sphere, radius 5 about the origin, as a .3ds mesh (the props
// translation bars place it, as they place the sphere that "Reset onto sphere" restrains the membrane onto).
//
// A latitude-longitude sphere: the two poles and 15 rings of 24 vertices, triangles counter-clockwise seen
// from outside. The file is the smallest .3ds a reader needs: main chunk 0x4D4D, editor 0x3D3D, one named
// object 0x4000 with a triangle mesh 0x4100 holding its vertex list 0x4110 and face list 0x4120.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "asset_writer.h"

namespace orvane::assets {

namespace {

constexpr double kRadius = 5.0;
constexpr int kRings = 15;   // latitude rings between the poles
constexpr int kSlices = 24;  // vertices per ring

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

std::vector<uint8_t> SphereFile() {
    constexpr double kPi = 3.141592653589793;
    std::vector<float> xyz = {0.0f, 0.0f, static_cast<float>(kRadius)};  // vertex 0: north pole
    for (int r = 1; r <= kRings; ++r) {
        const double polar = kPi * r / (kRings + 1);
        for (int s = 0; s < kSlices; ++s) {
            const double azimuth = 2.0 * kPi * s / kSlices;
            xyz.push_back(static_cast<float>(kRadius * std::sin(polar) * std::cos(azimuth)));
            xyz.push_back(static_cast<float>(kRadius * std::sin(polar) * std::sin(azimuth)));
            xyz.push_back(static_cast<float>(kRadius * std::cos(polar)));
        }
    }
    xyz.insert(xyz.end(), {0.0f, 0.0f, static_cast<float>(-kRadius)});  // last vertex: south pole
    const uint16_t south = static_cast<uint16_t>(xyz.size() / 3 - 1);
    auto ring = [](int r, int s) { return static_cast<uint16_t>(1 + (r - 1) * kSlices + (s % kSlices)); };

    std::vector<uint16_t> faces;
    for (int s = 0; s < kSlices; ++s) faces.insert(faces.end(), {0, ring(1, s), ring(1, s + 1)});
    for (int r = 1; r < kRings; ++r)
        for (int s = 0; s < kSlices; ++s) {
            faces.insert(faces.end(), {ring(r, s), ring(r + 1, s), ring(r + 1, s + 1)});
            faces.insert(faces.end(), {ring(r, s), ring(r + 1, s + 1), ring(r, s + 1)});
        }
    for (int s = 0; s < kSlices; ++s)
        faces.insert(faces.end(), {ring(kRings, s), south, ring(kRings, s + 1)});

    std::vector<uint8_t> vertices;
    PutU16(vertices, static_cast<uint16_t>(xyz.size() / 3));
    for (float f : xyz) PutF32(vertices, f);
    std::vector<uint8_t> faceList;
    PutU16(faceList, static_cast<uint16_t>(faces.size() / 3));
    for (size_t i = 0; i < faces.size(); i += 3) {
        for (size_t k = 0; k < 3; ++k) PutU16(faceList, faces[i + k]);
        PutU16(faceList, 0);  // edge flags
    }
    std::vector<uint8_t> mesh = Chunk(0x4110, vertices);
    const std::vector<uint8_t> faceChunk = Chunk(0x4120, faceList);
    mesh.insert(mesh.end(), faceChunk.begin(), faceChunk.end());
    std::vector<uint8_t> object = {'S', 'p', 'h', 'e', 'r', 'e', 0};
    const std::vector<uint8_t> meshChunk = Chunk(0x4100, mesh);
    object.insert(object.end(), meshChunk.begin(), meshChunk.end());
    return Chunk(0x4D4D, Chunk(0x3D3D, Chunk(0x4000, object)));
}

void WriteContactSphere(AssetWriter& out) { out.WriteBytes("Props/CentreSphereR5.3ds", SphereFile()); }

}  // namespace

ORVANE_ASSET_FAMILY(contact_sphere, WriteContactSphere);

}  // namespace orvane::assets
