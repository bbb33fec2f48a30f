#pragma once
// The lists made from the structural model: the textile surface, the props mesh, the sun shadow on the ground
// and the six link line lists, and the per-mesh normal pools the mesh lists fill. The props mesh is a display
// list; the others, rebuilt at every model change (every mouse move of a node drag), are ModelGeometryList
// arrays (view_display_lists.h).
//
// Lists are a cache of the model: RebuildModelDisplayLists rebuilds them after every model change. Nodes,
// triangles and links that name a node index outside 1..NumberOfAllNodes are left out of every list.

#include <array>
#include <vector>

#include "model/geometry_kit.h"
#include "model/geomlib.h"
#include "model/orvane_dynamic_model.h"
#include "view/view_display_lists.h"

namespace orvane {

// --- normals ---------------------------------------------------------------------------------------------

using NodeNormalPool = std::array<GeomLibVector, OrvaneDynamicModel::MaxNodes + 1>;
using TriangleNormalPool = std::array<GeomLibVector, OrvaneDynamicModel::MaxTriangles + 1>;

// One mesh's normals, indexed like its nodes and triangles (slot 0 unused). Each mesh keeps its own set, so
// compiling the props never overwrites the surface normals that loads and measures read: the textile surface
// fills the process-wide NodeNormals and TriangleNormals, the props fill PropNodeNormals and
// PropTriangleNormals.
struct MeshNormals {
    NodeNormalPool& nodes;
    TriangleNormalPool& triangles;
};

extern NodeNormalPool PropNodeNormals;
extern TriangleNormalPool PropTriangleNormals;

// The surface's normal set (NodeNormals, TriangleNormals) and the props' set.
MeshNormals SurfaceMeshNormals();
MeshNormals PropMeshNormals();

// Unit normal (Pb - Pa) x (Pc - Pa) of every triangle 1..NumberOfTriangles into `normals.triangles`, and
// per node the normalised sum of the normals of its triangles into `normals.nodes` (1..NumberOfAllNodes).
// A degenerate triangle, or one naming a node outside the mesh, has the zero normal; a node whose sum is
// zero keeps the zero vector.
void ComputeMeshNormals(const OrvaneDynamicModel& mesh, MeshNormals normals);

// --- mesh lists --------------------------------------------------------------------------------------------

// Where a texture lies on the ground: texture coordinates ((X - originX) / width, (Y - originY) / height).
struct TexturePlacement {
    double originX = 0.0, originY = 0.0;
    double width = 20.0, height = 20.0;  // model units
};

// The size used in place of a texture width or height of 0 (or one that is no number): the design default.
constexpr double DefaultTextureRealSize = 20.0;

// `placement` with a zero or non-finite size replaced by DefaultTextureRealSize and a non-finite origin by 0.
TexturePlacement SanitizeTexturePlacement(const TexturePlacement& placement);

// The (X, Y) that give node `node`'s texture coordinates on the textile surface: the same node index of
// `reference` when the reference holds that node, else the node's own x and y in `current`. The texture is so
// pinned to the as-loaded shape and does not slide when form-finding moves the nodes.
void SurfaceTexturePosition(const OrvaneDynamicModel& current, const OrvaneDynamicModel& reference, int node,
                            double& X, double& Y);

// Rebuilds `surfaceList` with the smooth, textured triangles of `current`: GL_MODULATE, SurfaceTexture bound,
// per vertex texture coordinate, node normal and position. Fills `normals` first. With a `drawOrder` (triangle
// indices) the triangles are drawn in that order; indices that name no triangle are skipped.
void BuildTextileSurfaceDisplayList(ModelGeometryList& surfaceList, GLuint surfaceTexture,
                                    const OrvaneDynamicModel& current, const OrvaneDynamicModel& reference,
                                    const TexturePlacement& placement, MeshNormals normals,
                                    const std::vector<int>* drawOrder = nullptr);

// Deletes `propsList`, generates a new id and compiles the props mesh of `auxiliary` into it, like the surface
// but with PropTexture and the nodes' own x and y for the texture coordinates.
void BuildPropsDisplayList(GLuint& propsList, GLuint propTexture, const OrvaneDynamicModel& auxiliary,
                           const TexturePlacement& placement, MeshNormals normals);

// Sets `sunRayDirection` := (lookAtX, lookAtY, 0) - sunPosition and rebuilds `shadowList` with every
// triangle of `current` projected along it onto the ground z = 0. With the sun at or below the ground there
// is no such projection and the list is left empty.
void BuildShadowDisplayList(ModelGeometryList& shadowList, const OrvaneDynamicModel& current, double lookAtX,
                            double lookAtY, const Vector3f& sunPosition, Vector3f& sunRayDirection);

// --- link line lists ---------------------------------------------------------------------------------------

enum class LinkLineList { Cables, Seams, WarpNetLines, WeftNetLines, CurvatureLines, TextileLinks };

// Whether link i of `model` is drawn in `list`: cables IsCableLink; seams IsSeamLink; warp net lines neither
// IsWeftLink nor IsCableLink; weft net lines IsWeftLink (cables included); curvature lines
// IsCurvatureLineLink; textile links not IsCableLink and, unless `showRestraints`, not a restraint link (end A
// a contact restraint node).
bool LinkIsInLineList(const OrvaneDynamicModel& model, int i, LinkLineList list, bool showRestraints);

// Rebuilds `list` with one GL_LINES batch of the links of `model` that belong to `which`. Colour, width and
// lighting come from the caller.
void BuildLinkLinesDisplayList(ModelGeometryList& list, const OrvaneDynamicModel& model, LinkLineList which,
                               bool showRestraints);

void BuildCablesDisplayList(ViewDisplayLists& lists, const OrvaneDynamicModel& model);
void BuildSeamsDisplayList(ViewDisplayLists& lists, const OrvaneDynamicModel& model);
void BuildWarpNetLinesDisplayList(ViewDisplayLists& lists, const OrvaneDynamicModel& model);
void BuildWeftNetLinesDisplayList(ViewDisplayLists& lists, const OrvaneDynamicModel& model);
void BuildCurvatureLinesDisplayList(ViewDisplayLists& lists, const OrvaneDynamicModel& model);
void BuildTextileLinksDisplayList(ViewDisplayLists& lists, const OrvaneDynamicModel& model, bool showRestraints);

// --- all model lists ---------------------------------------------------------------------------------------

// The main window's settings that the model lists read.
struct ModelListSettings {
    TexturePlacement placement;
    bool showShadow = false;       // "Show shadow": the shadow list is rebuilt only while it is ticked
    bool showRestraints = false;   // restraint links in the textile links list
    double lookAtX = 10.0, lookAtY = 10.0;  // the perspective look-at point (model units), for the shadow
};

// After a change of `current`: the surface list, the shadow list when settings.showShadow, then the cables,
// seams, warp, weft, curvature and textile-links lists. The surface fills the surface normal set.
void RebuildModelDisplayLists(ViewDisplayLists& lists, const ViewTextures& textures,
                              const OrvaneDynamicModel& current, const OrvaneDynamicModel& reference,
                              const ModelListSettings& settings, const Vector3f& sunPosition,
                              Vector3f& sunRayDirection);

}  // namespace orvane
