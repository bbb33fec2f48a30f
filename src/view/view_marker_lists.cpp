// Node markers and node vectors compiled into display lists (see view_marker_lists.h).

#include "view/view_marker_lists.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "view/view_scene.h"

namespace orvane {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMarkerSphereRadius = 5.0;  // MarkerSphereList
constexpr uint32_t kBlue = 0xFF0000u;

int NodeCount(const OrvaneDynamicModel& m) {
    return std::min(std::max(m.NumberOfAllNodes, 0), OrvaneDynamicModel::MaxNodes);
}

template <typename Array>
void AddRange(ContentKey& key, const Array& a, int first, int last) {
    if (last >= first) key.Add(&a[first], sizeof(a[first]) * static_cast<size_t>(last - first + 1));
}

// The nodes' part of a marker key: count, positions, freedom, selection and keys of nodes 1..n.
void AddNodes(ContentKey& key, const OrvaneDynamicModel& m, int n) {
    key.Add(static_cast<int64_t>(n));
    AddRange(key, m.NodePositionX, 1, n);
    AddRange(key, m.NodePositionY, 1, n);
    AddRange(key, m.NodePositionZ, 1, n);
    AddRange(key, m.NodeFreeX, 1, n);
    AddRange(key, m.NodeFreeY, 1, n);
    AddRange(key, m.NodeFreeZ, 1, n);
    AddRange(key, m.NodeSelected, 1, n);
    AddRange(key, m.NodeKey, 1, n);
}

// A unit-radius latitude-longitude sphere as GLU lays it out (slice angle from +y toward +x, stacks from the
// +z pole): its vertices (each its own unit normal) and triangles.
struct SphereMesh {
    std::vector<std::array<float, 3>> vertices;
    std::vector<GLuint> triangles;
};

const SphereMesh& UnitSphere(SphereDetail d) {
    static std::vector<std::pair<std::pair<int, int>, SphereMesh>> cache;
    for (const auto& [key, mesh] : cache)
        if (key.first == d.slices && key.second == d.stacks) return mesh;
    SphereMesh mesh;
    // Vertex 0 the +z pole, then the rings of stacks 1..stacks - 1, then the -z pole.
    mesh.vertices.push_back({0.0f, 0.0f, 1.0f});
    for (int j = 1; j < d.stacks; ++j)
        for (int i = 0; i < d.slices; ++i) {
            const double rho = kPi * j / d.stacks, theta = 2 * kPi * i / d.slices;
            mesh.vertices.push_back({static_cast<float>(std::sin(rho) * std::sin(theta)),
                                     static_cast<float>(std::sin(rho) * std::cos(theta)),
                                     static_cast<float>(std::cos(rho))});
        }
    const GLuint bottom = static_cast<GLuint>(mesh.vertices.size());
    mesh.vertices.push_back({0.0f, 0.0f, -1.0f});
    auto ring = [&d](int j, int i) { return static_cast<GLuint>(1 + (j - 1) * d.slices + i % d.slices); };
    for (int i = 0; i < d.slices; ++i) {
        mesh.triangles.insert(mesh.triangles.end(), {0, ring(1, i + 1), ring(1, i)});
        for (int j = 1; j + 1 < d.stacks; ++j)
            mesh.triangles.insert(mesh.triangles.end(), {ring(j, i), ring(j, i + 1), ring(j + 1, i + 1), ring(j, i),
                                                         ring(j + 1, i + 1), ring(j + 1, i)});
        mesh.triangles.insert(mesh.triangles.end(), {ring(d.stacks - 1, i), ring(d.stacks - 1, i + 1), bottom});
    }
    cache.push_back({{d.slices, d.stacks}, std::move(mesh)});
    return cache.back().second;
}

void EmitSphere(MarkerGeometry& g, const SphereMesh& mesh, double x, double y, double z, double radius) {
    const size_t count = mesh.vertices.size();
    const MarkerGeometry::VertexBlock block = g.AddVertices(count);
    float* points = block.points;
    float* normals = block.normals;
    for (size_t k = 0; k < count; ++k) {
        const auto& p = mesh.vertices[k];
        points[3 * k] = static_cast<float>(x + radius * p[0]);
        points[3 * k + 1] = static_cast<float>(y + radius * p[1]);
        points[3 * k + 2] = static_cast<float>(z + radius * p[2]);
        normals[3 * k] = p[0];
        normals[3 * k + 1] = p[1];
        normals[3 * k + 2] = p[2];
    }
    g.Indices(block.first, mesh.triangles.data(), mesh.triangles.size());
}

// The pixel radius of markers of model radius `radius` around the centre of nodes [first, last].
double PixelRadius(const OrvaneDynamicModel& m, int first, int last, double radius) {
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    for (int i = first; i <= last; ++i) {
        const double p[3] = {m.NodePositionX[i], m.NodePositionY[i], m.NodePositionZ[i]};
        for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
    }
    if (last < first) return 0;
    return radius * PixelsPerUnitAt((lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2);
}

// The faces of a sphere of `radius` that look away from the viewer from outside it: the back faces, or the
// front faces when a negative radius turns the sphere inside out.
GLenum OutsideFacing(double radius) { return radius < 0 ? GL_FRONT : GL_BACK; }

void AddDetail(ContentKey& key, SphereDetail d) {
    key.Add(static_cast<int64_t>(d.slices));
    key.Add(static_cast<int64_t>(d.stacks));
}

// A 3 x 3 rotation (row-major) of `degrees` about axis 0 (x), 1 (y) or 2 (z), as glRotated turns.
using Matrix3 = std::array<double, 9>;
Matrix3 Rotation(int axis, double degrees) {
    const double a = degrees * kPi / 180.0, c = std::cos(a), s = std::sin(a);
    if (axis == 0) return {1, 0, 0, 0, c, -s, 0, s, c};
    if (axis == 1) return {c, 0, s, 0, 1, 0, -s, 0, c};
    return {c, -s, 0, s, c, 0, 0, 0, 1};
}
Matrix3 Multiply(const Matrix3& a, const Matrix3& b) {
    Matrix3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) r[3 * i + j] += a[3 * i + k] * b[3 * k + j];
    return r;
}
const Matrix3 kIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// The turn of TurnZOnto (view_markers.h): azimuth about z, minus the elevation about y, 90 degrees about y.
Matrix3 TurnZOntoMatrix(double dx, double dy, double dz) {
    double azimuth = 0, elevation = 0;
    CylinderAngles(dx, dy, dz, azimuth, elevation);
    return Multiply(Multiply(Rotation(2, azimuth), Rotation(1, -elevation)), Rotation(1, 90.0));
}

// One arrow of the arrow lists (a unit shaft along +z and a cone head at its tip), placed at `origin`,
// turned by `turn` and scaled uniformly by `scale` (a negative scale points it the other way).
struct PlacedArrow {
    double origin[3];
    Matrix3 turn;
    double scale;
    uint32_t colour;  // window colour value
};

// The head of ArrowList (16 slices, capped) or ThinArrowList (3 slices, open): cone base radius 0.2, height
// 0.8, standing on the shaft's tip; triangles with their normals, in arrow coordinates.
struct HeadMesh {
    std::vector<std::array<float, 3>> points, normals;
};
const HeadMesh& ArrowHead(bool thin) {
    static HeadMesh meshes[2];
    HeadMesh& mesh = meshes[thin ? 1 : 0];
    if (!mesh.points.empty()) return mesh;
    const int slices = thin ? 3 : 16;
    const double r = 0.2, h = 0.8, zn = r / h, xy = 1.0 / std::sqrt(1 + zn * zn);
    auto base = [&](int i) {
        const double t = 2 * kPi * (i % slices) / slices;
        return std::array<float, 3>{static_cast<float>(r * std::sin(t)), static_cast<float>(r * std::cos(t)), 1.0f};
    };
    auto normal = [&](int i) {
        const double t = 2 * kPi * (i % slices) / slices;
        return std::array<float, 3>{static_cast<float>(std::sin(t) * xy), static_cast<float>(std::cos(t) * xy),
                                    static_cast<float>(zn * xy)};
    };
    const std::array<float, 3> apex{0.0f, 0.0f, static_cast<float>(1 + h)}, centre{0.0f, 0.0f, 1.0f},
        up{0.0f, 0.0f, 1.0f};
    for (int i = 0; i < slices; ++i) {
        mesh.points.insert(mesh.points.end(), {base(i), apex, base(i + 1)});
        mesh.normals.insert(mesh.normals.end(), {normal(i), normal(i + 1), normal(i + 1)});
        if (!thin) {
            mesh.points.insert(mesh.points.end(), {centre, base(i + 1), base(i)});
            mesh.normals.insert(mesh.normals.end(), {up, up, up});
        }
    }
    return mesh;
}

// 0, 1, 2, ... `count` - 1.
const GLuint* SequentialOffsets(size_t count) {
    static std::vector<GLuint> offsets;
    while (offsets.size() < count) offsets.push_back(static_cast<GLuint>(offsets.size()));
    return offsets.data();
}

void Transform(const PlacedArrow& a, const std::array<float, 3>& p, double out[3]) {
    for (int k = 0; k < 3; ++k)
        out[k] = a.origin[k] + a.scale * (a.turn[3 * k] * p[0] + a.turn[3 * k + 1] * p[1] + a.turn[3 * k + 2] * p[2]);
}

// The arrows as ArrowList draws them one by one: the shafts as unlit lines, the heads as lit triangles.
void EmitArrows(MarkerGeometry& g, const std::vector<PlacedArrow>& arrows, bool thin) {
    for (const PlacedArrow& a : arrows) {
        g.SetColour(a.colour);
        double p[3];
        Transform(a, {0.0f, 0.0f, 0.0f}, p);
        g.Line(p);
        Transform(a, {0.0f, 0.0f, 1.0f}, p);
        g.Line(p);
    }
    const HeadMesh& head = ArrowHead(thin);
    for (const PlacedArrow& a : arrows) {
        g.SetColour(a.colour);
        const double sign = a.scale < 0 ? -1.0 : 1.0;
        const size_t count = head.points.size();
        const MarkerGeometry::VertexBlock block = g.AddVertices(count);
        for (size_t v = 0; v < count; ++v) {
            const auto& n = head.normals[v];
            double world[3];
            for (int k = 0; k < 3; ++k)
                block.normals[3 * v + k] = static_cast<float>(
                    sign * (a.turn[3 * k] * n[0] + a.turn[3 * k + 1] * n[1] + a.turn[3 * k + 2] * n[2]));
            Transform(a, head.points[v], world);
            for (int k = 0; k < 3; ++k) block.points[3 * v + k] = static_cast<float>(world[k]);
        }
        g.Indices(block.first, SequentialOffsets(count), count);
    }
}

}  // namespace

void ContentKey::Add(const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    uint64_t h = hash_;
    size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 1099511628211ull;
        h ^= h >> 29;
    }
    for (; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
    hash_ = h ^ bytes;
}

void MarkerGeometry::SetColour(uint32_t c) {
    colour[0] = c & 255;
    colour[1] = (c >> 8) & 255;
    colour[2] = (c >> 16) & 255;
    colour[3] = 255;
}

void MarkerGeometry::BeginPiece(size_t vertices) {
    const size_t count = points.size() / 3;
    if (chunks.empty() || count - chunks.back().firstVertex + vertices > kChunkVertices) {
        Chunk c;
        c.firstVertex = count;
        c.firstIndex = triangles.size();
        chunks.push_back(c);
    }
}

MarkerGeometry::VertexBlock MarkerGeometry::AddVertices(size_t count) {
    BeginPiece(count);
    const size_t first = points.size() / 3;
    points.resize(3 * (first + count));
    normals.resize(3 * (first + count));
    colours.resize(4 * (first + count));
    for (size_t v = first; v < first + count; ++v) std::memcpy(&colours[4 * v], colour, 4);
    return VertexBlock{static_cast<uint16_t>(first - chunks.back().firstVertex), points.data() + 3 * first,
                       normals.data() + 3 * first};
}

void MarkerGeometry::Indices(uint16_t first, const GLuint* offsets, size_t count) {
    const size_t start = triangles.size();
    triangles.resize(start + count);
    for (size_t k = 0; k < count; ++k) triangles[start + k] = static_cast<uint16_t>(first + offsets[k]);
    chunks.back().indexCount += count;
}

void MarkerGeometry::Line(const double p[3]) {
    for (int k = 0; k < 3; ++k) linePoints.push_back(static_cast<float>(p[k]));
    lineColours.insert(lineColours.end(), colour, colour + 4);
}

void MarkerGeometry::Clear() {
    points.clear();
    normals.clear();
    colours.clear();
    triangles.clear();
    chunks.clear();
    linePoints.clear();
    lineColours.clear();
    cullFace = 0;
}

void MarkerGeometry::Draw() const {
    const size_t lines = linePoints.size() / 3;
    if (lines == 0 && triangles.empty()) return;
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    if (lines > 0) {
        // The lines are unlit and 2 wide; lighting and the line width are set back by hand afterwards, since
        // Mesa's glPopAttrib(GL_ENABLE_BIT) leaves the lights switched off when they were switched off
        // inside.
        const GLboolean lighting = glIsEnabled(GL_LIGHTING);
        GLfloat lineWidth = 1.0f;
        glGetFloatv(GL_LINE_WIDTH, &lineWidth);
        glDisable(GL_LIGHTING);
        glLineWidth(2.0f);
        for (size_t first = 0; first < lines; first += kChunkVertices) {
            glVertexPointer(3, GL_FLOAT, 0, linePoints.data() + 3 * first);
            glColorPointer(4, GL_UNSIGNED_BYTE, 0, lineColours.data() + 4 * first);
            glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(std::min(kChunkVertices, lines - first)));
        }
        glLineWidth(lineWidth);
        if (lighting) glEnable(GL_LIGHTING);
    }
    if (!triangles.empty()) {
        glEnableClientState(GL_NORMAL_ARRAY);
        // Closed solids hide their far faces behind the near ones wherever depth testing fills polygons, so
        // those need not be rasterised (half the triangles of a sphere layer).
        GLint polygonMode[2] = {0, 0};
        glGetIntegerv(GL_POLYGON_MODE, polygonMode);
        const bool cull = cullFace != 0 && glIsEnabled(GL_DEPTH_TEST) && polygonMode[0] == GL_FILL &&
                          polygonMode[1] == GL_FILL;
        // Culling and the culled face are set back by hand afterwards, as the lighting above.
        const GLboolean culling = glIsEnabled(GL_CULL_FACE);
        GLint culledFace = GL_BACK;
        glGetIntegerv(GL_CULL_FACE_MODE, &culledFace);
        if (cull) {
            glEnable(GL_CULL_FACE);
            glCullFace(cullFace);
        }
        for (const Chunk& c : chunks) {
            if (c.indexCount == 0) continue;
            glVertexPointer(3, GL_FLOAT, 0, points.data() + 3 * c.firstVertex);
            glNormalPointer(GL_FLOAT, 0, normals.data() + 3 * c.firstVertex);
            glColorPointer(4, GL_UNSIGNED_BYTE, 0, colours.data() + 4 * c.firstVertex);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_SHORT,
                           triangles.data() + c.firstIndex);
        }
        if (cull) {
            glCullFace(static_cast<GLenum>(culledFace));
            if (!culling) glDisable(GL_CULL_FACE);
        }
    }
    glPopClientAttrib();
    // The current colour after a colour array is undefined: leave the one of the last vertex.
    const std::vector<uint8_t>& last = !triangles.empty() ? colours : lineColours;
    glColor4ub(last[last.size() - 4], last[last.size() - 3], last[last.size() - 2], last[last.size() - 1]);
}

void DrawCachedGeometry(CachedMarkerGeometry& cache, uint64_t key,
                        const std::function<void(MarkerGeometry&)>& build) {
    if (!cache.built || cache.key != key) {
        cache.geometry.Clear();
        build(cache.geometry);
        cache.key = key;
        cache.built = true;
    }
    cache.geometry.Draw();
}

SphereDetail MarkerSphereDetailFor(double pixelRadius, int markers) {
    const double edge = markers >= 1000 ? 6.0 : 2.0;
    const double needed = 2 * kPi * pixelRadius / edge;
    if (!(needed > 8)) return needed > 6 ? SphereDetail{8, 6} : SphereDetail{6, 4};
    return SphereDetail{12, 8};
}

double PixelsPerUnitAt(double x, double y, double z) {
    GLdouble mv[16], pr[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Eye coordinates of the point, then the clip y and w of the point and of one unit above it on screen.
    double eye[4];
    for (int r = 0; r < 4; ++r) eye[r] = mv[r] * x + mv[4 + r] * y + mv[8 + r] * z + mv[12 + r];
    auto clip = [&pr](const double e[4], int row) {
        return pr[row] * e[0] + pr[4 + row] * e[1] + pr[8 + row] * e[2] + pr[12 + row] * e[3];
    };
    const double up[4] = {eye[0], eye[1] + 1.0, eye[2], eye[3]};
    const double w0 = clip(eye, 3), w1 = clip(up, 3);
    if (!(w0 > 0) || !(w1 > 0)) return 1e6;  // at or behind the eye: full detail
    const double dy = clip(up, 1) / w1 - clip(eye, 1) / w0;
    return std::abs(dy) * viewport[3] / 2.0;
}

void DrawFullyFixedNodesListed(CachedMarkerGeometry& cache, const OrvaneDynamicModel& model, double scale, uint32_t colour,
                               bool showRestraints, bool pickPass) {
    const int n = NodeCount(model);
    int markers = 0;
    for (int i = 1; i <= n; ++i)
        if (model.NodeFreeX[i] + model.NodeFreeY[i] + model.NodeFreeZ[i] <= 0) ++markers;
    const double radius = kMarkerSphereRadius * scale;
    const SphereDetail detail = MarkerSphereDetailFor(PixelRadius(model, 1, n, std::abs(radius)), markers);
    ContentKey key;
    AddNodes(key, model, n);
    key.Add(scale);
    key.Add(static_cast<int64_t>(colour));
    key.Add(static_cast<int64_t>(showRestraints) * 2 + static_cast<int64_t>(pickPass));
    AddDetail(key, detail);
    DrawCachedGeometry(cache, key.Value(), [&](MarkerGeometry& g) {
        g.cullFace = OutsideFacing(radius);
        const SphereMesh& mesh = UnitSphere(detail);
        for (int i = 1; i <= n; ++i) {
            if (model.NodeFreeX[i] + model.NodeFreeY[i] + model.NodeFreeZ[i] > 0) continue;
            if (!showRestraints && IsRestraintKey(model.NodeKey[i])) continue;
            g.SetColour(!pickPass && model.NodeSelected[i] ? kBlue : colour);
            EmitSphere(g, mesh, model.NodePositionX[i], model.NodePositionY[i], model.NodePositionZ[i], radius);
        }
    });
}

void DrawFreeOrPartiallyFixedNodesListed(CachedMarkerGeometry& cache, const OrvaneDynamicModel& model, int gos,
                                         uint32_t colour) {
    const int n = std::max(0, std::min(model.NumberOfFreeOrPartiallyFixedNodes, NodeCount(model)));
    const double radius = kMarkerSphereRadius * gos * 0.0006;
    const SphereDetail detail = MarkerSphereDetailFor(PixelRadius(model, 1, n, std::abs(radius)), n);
    ContentKey key;
    AddNodes(key, model, n);
    key.Add(static_cast<int64_t>(gos));
    key.Add(static_cast<int64_t>(colour));
    AddDetail(key, detail);
    DrawCachedGeometry(cache, key.Value(), [&](MarkerGeometry& g) {
        g.cullFace = OutsideFacing(radius);
        const SphereMesh& mesh = UnitSphere(detail);
        for (int i = 1; i <= n; ++i) {
            g.SetColour(model.NodeSelected[i] ? kBlue : colour);
            EmitSphere(g, mesh, model.NodePositionX[i], model.NodePositionY[i], model.NodePositionZ[i], radius);
        }
    });
}

void DrawNodeVectorsListed(CachedMarkerGeometry& cache, const OrvaneDynamicModel& model, const GeomLibVector* normals,
                           int normalCount, uint32_t colour, NodeVectorKind kind, const NodeVectorOptions& o) {
    int n = NodeCount(model);
    if (kind == NodeVectorKind::Normals) n = std::min(n, std::max(normalCount, 0));
    ContentKey key;
    key.Add(static_cast<int64_t>(kind));
    key.Add(static_cast<int64_t>(colour));
    key.Add(static_cast<int64_t>(o.vectorScale));
    key.Add(static_cast<int64_t>(o.showAppliedLoads) | static_cast<int64_t>(o.showResultants) << 1 |
            static_cast<int64_t>(o.showComponents) << 2 | static_cast<int64_t>(o.lowLod) << 3);
    key.Add(static_cast<int64_t>(n));
    AddRange(key, model.NodePositionX, 1, n);
    AddRange(key, model.NodePositionY, 1, n);
    AddRange(key, model.NodePositionZ, 1, n);
    if (kind == NodeVectorKind::Normals) {
        for (int i = 1; i <= n; ++i) {
            const double v[3] = {normals[i].x, normals[i].y, normals[i].z};
            key.Add(v, sizeof v);
        }
    } else if (kind == NodeVectorKind::Loads) {
        AddRange(key, model.NodalLoadX, 1, n);
        AddRange(key, model.NodalLoadY, 1, n);
        AddRange(key, model.NodalLoadZ, 1, n);
    } else {
        AddRange(key, model.NodalResidualX, 1, n);
        AddRange(key, model.NodalResidualY, 1, n);
        AddRange(key, model.NodalResidualZ, 1, n);
    }
    DrawCachedGeometry(cache, key.Value(), [&](MarkerGeometry& g) {
        const double scale = o.vectorScale * (kind == NodeVectorKind::Normals ? 0.02 : 0.001);
        const double factor = !o.showAppliedLoads ? 1.0 : kind == NodeVectorKind::Normals ? 100.0 : 10.0;
        std::vector<PlacedArrow> arrows;
        for (int i = 1; i <= n; ++i) {
            double v[3];
            NodeVectorOf(model, normals, kind, i, v);
            const double L = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) * factor;
            if (!(L > 0.001)) continue;
            const double origin[3] = {model.NodePositionX[i], model.NodePositionY[i], model.NodePositionZ[i]};
            auto place = [&](const Matrix3& turn, double length, uint32_t c) {
                arrows.push_back({{origin[0], origin[1], origin[2]}, turn, scale * length, c});
            };
            if (o.showResultants) place(TurnZOntoMatrix(v[0], v[1], v[2]), L, colour);
            if (o.showComponents) {
                place(Rotation(1, 90.0), v[0], 0x0000FFu);
                place(Rotation(0, -90.0), v[1], 0x00FF00u);
                place(kIdentity, v[2], kBlue);
            }
        }
        EmitArrows(g, arrows, o.lowLod);
    });
}

}  // namespace orvane
