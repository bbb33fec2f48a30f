#pragma once
// Node markers and node vectors built once into vertex arrays and drawn from them on every frame, one draw
// call per layer; a layer's geometry is built again only when what it shows changes: the model's nodes (positions, freedom, selection, keys),
// the vectors, a marker setting (colour, scale, restraints, vector options) or the sphere detail. The
// geometry of every marker is placed in model coordinates when it is built, so a frame draws the whole layer
// in one batch instead of a matrix change and a list call per node. (Compiling the same batch into a display
// list costs Mesa a tenth of a second or more at the record's capacity, which a node drag cannot afford.) The look is that of the
// immediate routines of view_markers.h; small markers, and markers by the thousand, get fewer sphere slices.

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/geomlib.h"
#include "model/orvane_dynamic_model.h"
#include "view/view_markers.h"

namespace orvane {

// A 64-bit fingerprint of the data a list is compiled from.
class ContentKey {
public:
    void Add(const void* data, size_t bytes);
    void Add(double v) { Add(&v, sizeof v); }
    void Add(int64_t v) { Add(&v, sizeof v); }
    uint64_t Value() const { return hash_; }

private:
    uint64_t hash_ = 14695981039346656037ull;
};

// Marker geometry in model coordinates: lit triangles over shared vertices with normals and colours, and
// unlit lines (width 2) with colours, drawn from client vertex arrays. The triangles come in chunks of at most
// 4096 vertices with 16-bit indices, one draw call each: llvmpipe sends a whole draw call down its slow path
// when one triangle of it needs clipping (a marker at the edge of a perspective view), and draws an index
// range beyond 65536 many times slower.
struct MarkerGeometry {
    static constexpr size_t kChunkVertices = 4096;
    struct Chunk {
        size_t firstVertex = 0, firstIndex = 0, indexCount = 0;
    };
    std::vector<float> points, normals;  // three floats per vertex
    std::vector<uint8_t> colours;        // RGBA per vertex
    std::vector<uint16_t> triangles;     // three vertex indices a triangle, from the chunk's first vertex
    std::vector<Chunk> chunks;
    std::vector<float> linePoints;       // two vertices a line
    std::vector<uint8_t> lineColours;
    uint8_t colour[4] = {0, 0, 0, 255};  // the colour of the vertices added next
    GLenum cullFace = 0;                 // for closed solids: the faces hidden behind the others (else 0)

    void SetColour(uint32_t windowColour);
    // Starts a new chunk unless `vertices` more still fit the current one.
    void BeginPiece(size_t vertices);
    // `count` vertices in the current colour at once, in a chunk where they fit; the caller writes their
    // points and normals (three floats each) through the returned block.
    struct VertexBlock {
        uint16_t first;  // the index in the chunk of the first
        float* points;
        float* normals;
    };
    VertexBlock AddVertices(size_t count);
    // `count` indices, `first` + offsets[k] each.
    void Indices(uint16_t first, const GLuint* offsets, size_t count);
    void Line(const double p[3]);                         // one vertex
    void Clear();  // cullFace included
    // Lines first (lighting off, width 2), then the triangles with the caller's lighting. Leaves lighting,
    // line width and culling as it found them; the current colour becomes the last vertex's.
    void Draw() const;
};

// Geometry and the key of what it was built from.
struct CachedMarkerGeometry {
    MarkerGeometry geometry;
    uint64_t key = 0;
    bool built = false;
};
// Rebuilds the geometry with `build` when the key differs from the last one, then draws it.
void DrawCachedGeometry(CachedMarkerGeometry& cache, uint64_t key, const std::function<void(MarkerGeometry&)>& build);

// Slices and stacks of a marker sphere (MarkerSphereList is 12 x 8).
struct SphereDetail {
    int slices = 12;
    int stacks = 8;
};
// The detail for markers of `pixelRadius` pixels when `markers` of them are drawn: the full 12 x 8 while the
// slices' edges stay within 2 pixels (4 pixels when there are 1000 markers or more), otherwise 8 x 6 or 6 x 4.
SphereDetail MarkerSphereDetailFor(double pixelRadius, int markers);
// Pixels per model unit at model point (x, y, z) under the current modelview and projection matrices and
// viewport (the screen size of a unit length there).
double PixelsPerUnitAt(double x, double y, double z);

// The cached layers of the main window.
struct NodeMarkerLists {
    CachedMarkerGeometry fullyFixed, freeOrPartiallyFixed, pickFullyFixed;
    CachedMarkerGeometry vectors[3];  // normals, loads, residuals
};

// The same layers as DrawFullyFixedNodes, DrawFreeOrPartiallyFixedNodes and DrawNodeVectors (view_markers.h),
// drawn from `cache` (rebuilt when their inputs change).
void DrawFullyFixedNodesListed(CachedMarkerGeometry& cache, const OrvaneDynamicModel& model, double scale, uint32_t colour,
                               bool showRestraints, bool pickPass = false);
void DrawFreeOrPartiallyFixedNodesListed(CachedMarkerGeometry& cache, const OrvaneDynamicModel& model, int gos,
                                         uint32_t colour);
void DrawNodeVectorsListed(CachedMarkerGeometry& cache, const OrvaneDynamicModel& model, const GeomLibVector* normals,
                           int normalCount, uint32_t colour, NodeVectorKind kind, const NodeVectorOptions& options);

}  // namespace orvane
