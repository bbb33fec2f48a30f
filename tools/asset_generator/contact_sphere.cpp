// Props/CentreSphereR5.3ds: the contact sphere, radius 5 about the origin, as a .3ds mesh (the props
// translation bars place it, as they place the sphere that "Reset onto sphere" restrains the membrane onto).
//
// A latitude-longitude sphere: the two poles and 15 rings of 24 vertices, triangles counter-clockwise seen
// from outside, in the smallest .3ds file a reader needs (mesh_3ds.h).
#include <cmath>
#include <cstdint>
#include <vector>

#include "asset_writer.h"
#include "mesh_3ds.h"

namespace orvane::assets {

namespace {

constexpr double kRadius = 5.0;
constexpr int kRings = 15;   // latitude rings between the poles
constexpr int kSlices = 24;  // vertices per ring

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

    return Mesh3dsFile("Sphere", xyz, faces);
}

void WriteContactSphere(AssetWriter& out) { out.WriteBytes("Props/CentreSphereR5.3ds", SphereFile()); }

}  // namespace

ORVANE_ASSET_FAMILY(contact_sphere, WriteContactSphere);

}  // namespace orvane::assets
