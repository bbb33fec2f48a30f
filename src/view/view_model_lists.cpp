// The display lists made from the structural model (see view_model_lists.h).

#include "view/view_model_lists.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "model/globals.h"
#include "model/node_key.h"
#include "view/view_marker_lists.h"

namespace orvane {

// Separate storage from the surface's pools, because ComputeMeshNormals overwrites whatever it is
// given: rebuilding the props must not disturb the normals of the textile surface.
NodeNormalPool PropNodeNormals{};
TriangleNormalPool PropTriangleNormals{};

// The value handed out refers to the shared pools. It is passed by value to ComputeMeshNormals,
// and the results are then read through the caller's own copy.
MeshNormals SurfaceMeshNormals() { return MeshNormals{NodeNormals, TriangleNormals}; }
MeshNormals PropMeshNormals() { return MeshNormals{PropNodeNormals, PropTriangleNormals}; }

namespace {

// Counts clamped to the record's capacities, so a corrupt count can never index past the arrays.
int NodeCount(const OrvaneDynamicModel& m) {
    // Nodes are numbered from 1, so this count is also the last usable index. A negative count
    // gives 0, which makes the loops over 1..count do nothing.
    return m.NumberOfAllNodes < 0 ? 0 : std::min(m.NumberOfAllNodes, OrvaneDynamicModel::MaxNodes);
}
int TriangleCount(const OrvaneDynamicModel& m) {
    return m.NumberOfTriangles < 0 ? 0 : std::min(m.NumberOfTriangles, OrvaneDynamicModel::MaxTriangles);
}
int LinkCount(const OrvaneDynamicModel& m) {
    return m.NumberOfAllLinks < 0 ? 0 : std::min(m.NumberOfAllLinks, OrvaneDynamicModel::MaxLinks);
}

bool IsNodeOf(const OrvaneDynamicModel& mesh, int node) { return node >= 1 && node <= NodeCount(mesh); }

// Reads the corner arrays at t without checking it, so callers must first bring t within
// 1..TriangleCount.
bool TriangleIsDrawable(const OrvaneDynamicModel& mesh, int t) {
    return IsNodeOf(mesh, mesh.TriangleNodeA[t]) && IsNodeOf(mesh, mesh.TriangleNodeB[t]) &&
           IsNodeOf(mesh, mesh.TriangleNodeC[t]);
}

GeomLibPoint NodePoint(const OrvaneDynamicModel& mesh, int node) {
    return GeomLibPoint(mesh.NodePositionX[node], mesh.NodePositionY[node], mesh.NodePositionZ[node]);
}

// The nodes 1..count of `mesh` as the list's vertices (slot 0 unused), positions as GL keeps them.
void FillPoints(ModelGeometryList& list, const OrvaneDynamicModel& mesh) {
    // One extra slot lets a node number serve directly as vertex index: node 7 occupies floats 21
    // to 23. Slot 0 is zeroed by hand because resize keeps old values when the list is reused.
    const int nodes = NodeCount(mesh);
    list.points.resize(3 * static_cast<size_t>(nodes + 1));
    float* p = list.points.data();
    p[0] = p[1] = p[2] = 0.0f;
    for (int i = 1; i <= nodes; ++i) {
        p[3 * i] = static_cast<float>(mesh.NodePositionX[i]);
        p[3 * i + 1] = static_cast<float>(mesh.NodePositionY[i]);
        p[3 * i + 2] = static_cast<float>(mesh.NodePositionZ[i]);
    }
}

// The drawable triangles of `mesh`, in `order` (triangle indices; those that name no triangle are skipped)
// or in their own order, as vertex (node) indices.
void FillTriangleIndices(ModelGeometryList& list, const OrvaneDynamicModel& mesh, const std::vector<int>* order) {
    list.indices.clear();
    // A given but empty order yields no triangles; only a null pointer falls back to the mesh's
    // own order.
    const int count = order ? static_cast<int>(order->size()) : TriangleCount(mesh);
    list.indices.reserve(3 * static_cast<size_t>(count));
    for (int k = 1; k <= count; ++k) {
        const int t = order ? (*order)[k - 1] : k;
        // The range tests must come before TriangleIsDrawable, which indexes with t. A triangle
        // repeated in the order is emitted twice, and one left out of it is not drawn.
        if (t < 1 || t > TriangleCount(mesh) || !TriangleIsDrawable(mesh, t)) continue;
        for (int node : {mesh.TriangleNodeA[t], mesh.TriangleNodeB[t], mesh.TriangleNodeC[t]})
            list.indices.push_back(static_cast<GLuint>(node));
    }
}

// The smooth, textured triangles of `mesh`: per node its position, normal and the texture coordinate of
// `texturePosition(node, X, Y)`; the texture bound under GL_MODULATE when drawn.
template <typename TexturePosition>
void FillMesh(ModelGeometryList& list, const OrvaneDynamicModel& mesh, GLuint texture,
              const TexturePlacement& placement, const MeshNormals& normals, TexturePosition texturePosition,
              const std::vector<int>* order = nullptr) {
    // Width and height are divisors below, so the placement is cleaned first; a zero or non-finite
    // size would otherwise put infinities or NaN into the coordinates.
    const TexturePlacement p = SanitizeTexturePlacement(placement);
    list.mode = GL_TRIANGLES;
    list.indexed = true;
    list.bindsTexture = true;
    list.texture = texture;
    FillPoints(list, mesh);
    const int nodes = NodeCount(mesh);
    list.normals.assign(3 * static_cast<size_t>(nodes + 1), 0.0f);
    list.texCoords.assign(2 * static_cast<size_t>(nodes + 1), 0.0f);
    for (int i = 1; i <= nodes; ++i) {
        // Reads the results of ComputeMeshNormals, which must already have run for this same mesh;
        // otherwise the pool still holds the previous mesh's normals.
        const GeomLibVector& n = normals.nodes[i];
        list.normals[3 * i] = static_cast<float>(n.x);
        list.normals[3 * i + 1] = static_cast<float>(n.y);
        list.normals[3 * i + 2] = static_cast<float>(n.z);
        double X = 0.0, Y = 0.0;
        texturePosition(i, X, Y);
        // Distance from the texture origin in texture widths: with originX 2 and width 4, a node
        // at X = 10 gets (10 - 2) / 4 = 2.
        list.texCoords[2 * i] = static_cast<float>((X - p.originX) / p.width);
        list.texCoords[2 * i + 1] = static_cast<float>((Y - p.originY) / p.height);
    }
    FillTriangleIndices(list, mesh, order);
}

// The triangles of `mesh` with texture coordinates from `texturePosition(node, X, Y)`, compiled into the
// current display list.
template <typename TexturePosition>
void CompileMesh(const OrvaneDynamicModel& mesh, GLuint texture, const TexturePlacement& placement,
                 const MeshNormals& normals, TexturePosition texturePosition) {
    const TexturePlacement p = SanitizeTexturePlacement(placement);
    // The texture state has to be recorded before glBegin, since GL rejects these calls between
    // glBegin and glEnd.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_TRIANGLES);
    for (int t = 1; t <= TriangleCount(mesh); ++t) {
        if (!TriangleIsDrawable(mesh, t)) continue;
        for (int node : {mesh.TriangleNodeA[t], mesh.TriangleNodeB[t], mesh.TriangleNodeC[t]}) {
            double X = 0.0, Y = 0.0;
            texturePosition(node, X, Y);
            // Texture coordinate and normal precede glVertex3d, because the vertex takes whatever
            // values are current when it is issued.
            glTexCoord2d((X - p.originX) / p.width, (Y - p.originY) / p.height);
            const GeomLibVector& n = normals.nodes[node];
            glNormal3d(n.x, n.y, n.z);
            glVertex3d(mesh.NodePositionX[node], mesh.NodePositionY[node], mesh.NodePositionZ[node]);
        }
    }
    glEnd();
}

}  // namespace

// Sums the unit normals of the triangles around each node, then normalizes the sum. Each triangle
// weighs the same whatever its area: neighbours facing (0, 0, 1) and (1, 0, 0) give their shared
// node about (0.707, 0, 0.707).
void ComputeMeshNormals(const OrvaneDynamicModel& mesh, MeshNormals normals) {
    const int nodes = NodeCount(mesh);
    // The pools outlive a build and the loop below adds to them, so the sums must restart here.
    // Slots beyond the node count keep their old contents.
    for (int i = 1; i <= nodes; ++i) normals.nodes[i] = GeomLibVector();
    for (int t = 1; t <= TriangleCount(mesh); ++t) {
        GeomLibVector n;
        if (TriangleIsDrawable(mesh, t)) {
            const GeomLibPoint a = NodePoint(mesh, mesh.TriangleNodeA[t]);
            const GeomLibPoint b = NodePoint(mesh, mesh.TriangleNodeB[t]);
            const GeomLibPoint c = NodePoint(mesh, mesh.TriangleNodeC[t]);
            // Corner order decides the facing: a = (0, 0, 0), b = (1, 0, 0), c = (0, 1, 0) gives
            // +z, and swapping b and c gives -z.
            n = GeomLibVector::Cross(GeomLibVector::Difference(b, a), GeomLibVector::Difference(c, a));
            n.Normalize();  // a zero vector stays zero
            for (int node : {mesh.TriangleNodeA[t], mesh.TriangleNodeB[t], mesh.TriangleNodeC[t]}) {
                normals.nodes[node].x += n.x;
                normals.nodes[node].y += n.y;
                normals.nodes[node].z += n.z;
            }
        }
        // Stored for undrawable triangles too, so that no normal of an earlier mesh lingers in the
        // slot.
        normals.triangles[t] = n;
    }
    for (int i = 1; i <= nodes; ++i) normals.nodes[i].Normalize();
}

// Replaces NaN, infinities and zero sizes one field at a time, leaving usable fields as they are.
// Negative sizes pass through and mirror the texture.
TexturePlacement SanitizeTexturePlacement(const TexturePlacement& placement) {
    TexturePlacement p = placement;
    if (!std::isfinite(p.originX)) p.originX = 0.0;
    if (!std::isfinite(p.originY)) p.originY = 0.0;
    if (!std::isfinite(p.width) || p.width == 0.0) p.width = DefaultTextureRealSize;
    if (!std::isfinite(p.height) || p.height == 0.0) p.height = DefaultTextureRealSize;
    return p;
}

// Takes the texture coordinates from the reference shape, so the image stays attached to the nodes
// while the current shape deforms. `node` must be a valid node of `current`, as the fallback does
// not check it.
void SurfaceTexturePosition(const OrvaneDynamicModel& current, const OrvaneDynamicModel& reference, int node,
                            double& X, double& Y) {
    // A reference with fewer nodes than the current model has no slot for the extra nodes: their stale
    // contents must not be lent out as coordinates.
    const OrvaneDynamicModel& source = IsNodeOf(reference, node) ? reference : current;
    X = source.NodePositionX[node];
    Y = source.NodePositionY[node];
}

void BuildTextileSurfaceDisplayList(ModelGeometryList& surfaceList, GLuint surfaceTexture,
                                    const OrvaneDynamicModel& current, const OrvaneDynamicModel& reference,
                                    const TexturePlacement& placement, MeshNormals normals,
                                    const std::vector<int>* drawOrder) {
    // Must precede FillMesh, which copies the node normals from these same pools into the list.
    ComputeMeshNormals(current, normals);
    FillMesh(
        surfaceList, current, surfaceTexture, placement, normals,
        [&](int node, double& X, double& Y) { SurfaceTexturePosition(current, reference, node, X, Y); },
        drawOrder);
}

void BuildPropsDisplayList(GLuint& propsList, GLuint propTexture, const OrvaneDynamicModel& auxiliary,
                           const TexturePlacement& placement, MeshNormals normals) {
    ComputeMeshNormals(auxiliary, normals);
    // The old list is released before its id is overwritten, or it would leak on each rebuild. An
    // id of 0 means that no list exists yet.
    if (propsList != 0) glDeleteLists(propsList, 1);
    propsList = glGenLists(1);
    glNewList(propsList, GL_COMPILE);
    // The props are textured from their own positions, with no reference shape, so the image
    // slides over a prop that moves.
    CompileMesh(auxiliary, propTexture, placement, normals, [&](int node, double& X, double& Y) {
        X = auxiliary.NodePositionX[node];
        Y = auxiliary.NodePositionY[node];
    });
    glEndList();
}

void BuildShadowDisplayList(ModelGeometryList& shadowList, const OrvaneDynamicModel& current, double lookAtX,
                            double lookAtY, const Vector3f& sunPosition, Vector3f& sunRayDirection) {
    // The rays run from the sun to the look-at point on the ground (z = 0). This is set before the
    // early return, so the caller gets the direction even when there is no shadow.
    sunRayDirection = Vector3f(static_cast<float>(lookAtX) - sunPosition.x,
                               static_cast<float>(lookAtY) - sunPosition.y, 0.0f - sunPosition.z);
    shadowList.Clear();
    shadowList.mode = GL_TRIANGLES;
    shadowList.indexed = true;
    // Rays from a sun at or below the ground never reach z = 0 from above: no shadow.
    const double Dz = sunRayDirection.z;
    // Phrased as a negation so that a NaN direction is caught as well. The list has already been
    // cleared, so no earlier shadow stays visible.
    if (!(Dz < 0.0)) return;
    // Each node's foot on the ground along the rays.
    const int nodes = NodeCount(current);
    // The zero fill also supplies every foot's z, which the loop does not write.
    shadowList.points.assign(3 * static_cast<size_t>(nodes + 1), 0.0f);
    for (int i = 1; i <= nodes; ++i) {
        // Solves z + s * Dz = 0. With node z = 3 and Dz = -10, s is 0.3, so a ray x of 5 shifts
        // the foot by 1.5. A node on the ground stays where it is.
        const double s = -current.NodePositionZ[i] / Dz;
        shadowList.points[3 * i] = static_cast<float>(current.NodePositionX[i] + s * sunRayDirection.x);
        shadowList.points[3 * i + 1] = static_cast<float>(current.NodePositionY[i] + s * sunRayDirection.y);
    }
    FillTriangleIndices(shadowList, current, nullptr);
}

// The classes overlap: a link that is neither weft nor cable is a warp line and can be a textile
// link too. `i` must be a valid link index, as it is not checked here.
bool LinkIsInLineList(const OrvaneDynamicModel& model, int i, LinkLineList list, bool showRestraints) {
    switch (list) {
        case LinkLineList::Cables:
            return IsCableLink(model, i);
        case LinkLineList::Seams:
            return IsSeamLink(model, i);
        case LinkLineList::WarpNetLines:
            return !IsWeftLink(model, i) && !IsCableLink(model, i);
        case LinkLineList::WeftNetLines:
            return IsWeftLink(model, i);
        case LinkLineList::CurvatureLines:
            return IsCurvatureLineLink(model, i);
        case LinkLineList::TextileLinks: {
            if (IsCableLink(model, i)) return false;
            if (showRestraints) return true;
            // The key of node A alone decides. An A outside the model counts as unrestrained here,
            // but the list builders drop such links beforehand.
            const int a = model.LinkNodeA[i];
            return !(IsNodeOf(model, a) && IsContactRestraintNodeKey(model.NodeKey[a]));
        }
    }
    return false;
}

void BuildLinkLinesDisplayList(ModelGeometryList& list, const OrvaneDynamicModel& model, LinkLineList which,
                               bool showRestraints) {
    list.Clear();
    list.mode = GL_LINES;
    list.indexed = false;
    for (int i = 1; i <= LinkCount(model); ++i) {
        const int a = model.LinkNodeA[i], b = model.LinkNodeB[i];
        // A link with a missing end is skipped whole, which keeps the vertices in pairs as
        // GL_LINES needs.
        if (!IsNodeOf(model, a) || !IsNodeOf(model, b)) continue;
        if (!LinkIsInLineList(model, i, which, showRestraints)) continue;
        for (int n : {a, b}) {
            list.points.push_back(static_cast<float>(model.NodePositionX[n]));
            list.points.push_back(static_cast<float>(model.NodePositionY[n]));
            list.points.push_back(static_cast<float>(model.NodePositionZ[n]));
        }
    }
}

namespace {

// The six line lists of `model` in one pass over its links, from the membership kept in `lists` (tested anew
// when the link ends, the node keys or `showRestraints` changed).
void BuildLinkLineLists(ViewDisplayLists& lists, const OrvaneDynamicModel& model, bool showRestraints) {
    // Position k here, position k in `targets` and bit k of the membership mask belong together,
    // so the two arrays must be reordered or extended in step.
    constexpr LinkLineList kLists[] = {LinkLineList::Cables,         LinkLineList::Seams,
                                       LinkLineList::WarpNetLines,   LinkLineList::WeftNetLines,
                                       LinkLineList::CurvatureLines, LinkLineList::TextileLinks};
    ModelGeometryList* const targets[] = {&lists.CablesList,       &lists.SeamsList,
                                          &lists.WarpNetLinesList, &lists.WeftNetLinesList,
                                          &lists.CurvatureLinesList, &lists.TextileLinksList};
    const int links = LinkCount(model), nodes = NodeCount(model);
    ContentKey key;
    // Packs three values without overlap: links in the upper 32 bits, nodes above bit 0 and the
    // flag in bit 0. With 5 nodes and restraints shown, the lower half is 5 * 2 + 1 = 11.
    key.Add(static_cast<int64_t>(links) << 32 | static_cast<int64_t>(nodes) << 1 | (showRestraints ? 1 : 0));
    if (links > 0) {
        key.Add(&model.LinkNodeA[1], sizeof(model.LinkNodeA[1]) * static_cast<size_t>(links));
        key.Add(&model.LinkNodeB[1], sizeof(model.LinkNodeB[1]) * static_cast<size_t>(links));
    }
    // Node positions are left out of the key on purpose of reuse: a model that only moves keeps
    // its membership, and just the coordinates are gathered again.
    if (nodes > 0) key.Add(&model.NodeKey[1], sizeof(model.NodeKey[1]) * static_cast<size_t>(nodes));
    LinkLineMembership& m = lists.LinkLineClasses;
    if (!m.known || m.key != key.Value()) {
        // Resets all masks, so links skipped below for a missing end stay 0 and go into no list.
        m.lists.assign(static_cast<size_t>(links) + 1, 0);
        for (int i = 1; i <= links; ++i) {
            if (!IsNodeOf(model, model.LinkNodeA[i]) || !IsNodeOf(model, model.LinkNodeB[i])) continue;
            // Sets one bit per matching list: a link that is both cable (bit 0) and seam (bit 1)
            // gets mask 3.
            for (int k = 0; k < 6; ++k)
                if (LinkIsInLineList(model, i, kLists[k], showRestraints)) m.lists[i] |= 1u << k;
        }
        m.key = key.Value();
        m.known = true;
    }
    // Emptied even when the membership was reused, because the positions may have changed.
    for (ModelGeometryList* list : targets) {
        list->Clear();
        list->mode = GL_LINES;
        list->indexed = false;
    }
    for (int i = 1; i <= links; ++i) {
        const unsigned bits = m.lists[i];
        // A nonzero mask also implies that both ends are nodes of the model: that was tested when
        // it was set, and the key covers the link ends and the node count. The coordinates below
        // are therefore read without another test.
        if (bits == 0) continue;
        const float ends[6] = {static_cast<float>(model.NodePositionX[model.LinkNodeA[i]]),
                               static_cast<float>(model.NodePositionY[model.LinkNodeA[i]]),
                               static_cast<float>(model.NodePositionZ[model.LinkNodeA[i]]),
                               static_cast<float>(model.NodePositionX[model.LinkNodeB[i]]),
                               static_cast<float>(model.NodePositionY[model.LinkNodeB[i]]),
                               static_cast<float>(model.NodePositionZ[model.LinkNodeB[i]])};
        for (int k = 0; k < 6; ++k)
            if (bits & (1u << k)) targets[k]->points.insert(targets[k]->points.end(), ends, ends + 6);
    }
}

}  // namespace

// The single-list builders test each link afresh and leave the kept membership alone. The flag
// passed as false has no effect here, since only the TextileLinks case reads it.
void BuildCablesDisplayList(ViewDisplayLists& lists, const OrvaneDynamicModel& model) {
    BuildLinkLinesDisplayList(lists.CablesList, model, LinkLineList::Cables, false);
}
void BuildSeamsDisplayList(ViewDisplayLists& lists, const OrvaneDynamicModel& model) {
    BuildLinkLinesDisplayList(lists.SeamsList, model, LinkLineList::Seams, false);
}
void BuildWarpNetLinesDisplayList(ViewDisplayLists& lists, const OrvaneDynamicModel& model) {
    BuildLinkLinesDisplayList(lists.WarpNetLinesList, model, LinkLineList::WarpNetLines, false);
}
void BuildWeftNetLinesDisplayList(ViewDisplayLists& lists, const OrvaneDynamicModel& model) {
    BuildLinkLinesDisplayList(lists.WeftNetLinesList, model, LinkLineList::WeftNetLines, false);
}
void BuildCurvatureLinesDisplayList(ViewDisplayLists& lists, const OrvaneDynamicModel& model) {
    BuildLinkLinesDisplayList(lists.CurvatureLinesList, model, LinkLineList::CurvatureLines, false);
}
void BuildTextileLinksDisplayList(ViewDisplayLists& lists, const OrvaneDynamicModel& model, bool showRestraints) {
    BuildLinkLinesDisplayList(lists.TextileLinksList, model, LinkLineList::TextileLinks, showRestraints);
}

void RebuildModelDisplayLists(ViewDisplayLists& lists, const ViewTextures& textures,
                              const OrvaneDynamicModel& current, const OrvaneDynamicModel& reference,
                              const ModelListSettings& settings, const Vector3f& sunPosition,
                              Vector3f& sunRayDirection) {
    BuildTextileSurfaceDisplayList(lists.SurfaceList, textures.SurfaceTexture, current, reference,
                                   settings.placement, SurfaceMeshNormals());
    // With the shadow switched off, both the old shadow list and sunRayDirection keep their
    // previous values.
    if (settings.showShadow)
        BuildShadowDisplayList(lists.ShadowList, current, settings.lookAtX, settings.lookAtY, sunPosition,
                               sunRayDirection);
    BuildLinkLineLists(lists, current, settings.showRestraints);
}

// `mode` and `indexed` are not reset, so a builder has to set them itself.
void ModelGeometryList::Clear() {
    points.clear();
    normals.clear();
    texCoords.clear();
    indices.clear();
    bindsTexture = false;
    texture = 0;
}

void ModelGeometryList::Draw() const {
    // Done before the empty check, so a textured list without triangles still leaves its texture
    // and GL_MODULATE in force for later drawing.
    if (bindsTexture) {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    if (indexed ? indices.empty() : points.empty()) return;
    // Saves the array enables and pointers, so that the pointers into these vectors do not stay
    // set after the draw. Each path below must pop once.
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, points.data());
    if (!normals.empty()) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 0, normals.data());
    }
    if (!texCoords.empty()) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, texCoords.data());
    }
    // In batches: llvmpipe sends a whole draw call down its slow path when one primitive of it needs clipping.
    // (Line lists repeat the vertices of shared nodes: drawn by index they made some perspective frames of the
    // capacity net three times slower.)
    if (!indexed) {
        // The batch size is even, so no GL_LINES pair is split: 10000 vertices go out as 4096,
        // 4096 and 1808. Unindexed triangles would need a multiple of 3.
        const size_t n = points.size() / 3;
        for (size_t first = 0; first < n; first += 4096)
            glDrawArrays(mode, static_cast<GLint>(first), static_cast<GLsizei>(std::min<size_t>(4096, n - first)));
        glPopClientAttrib();
        return;
    }
    const GLuint last = indices.back();
    // A multiple of 3 keeps triangles whole, 1024 to a call: 2500 triangles are 7500 indices, sent
    // as 3072, 3072 and 1356.
    const size_t chunk = 3 * 1024;
    for (size_t first = 0; first < indices.size(); first += chunk)
        glDrawElements(mode, static_cast<GLsizei>(std::min(chunk, indices.size() - first)), GL_UNSIGNED_INT,
                       indices.data() + first);
    glPopClientAttrib();
    // The current values after arrays are undefined: leave those of the last vertex, as glBegin/glEnd did.
    if (!normals.empty()) glNormal3fv(&normals[3 * last]);
    if (!texCoords.empty()) glTexCoord2fv(&texCoords[2 * last]);
}

}  // namespace orvane
