#pragma once
// The display-list ids, model lists and texture names of the 3D view, owned by the main window and filled by
// CreateViewResources (start-up) and RebuildModelDisplayLists (after every model change).

#include <GL/gl.h>

#include <cstdint>
#include <vector>

namespace orvane {

// One of the model's lists (the surface, the shadow, a link line list): its geometry kept in client vertex
// arrays, filled when the model changes and drawn with one call on every frame. A node drag rebuilds these
// lists at every mouse move; filling arrays costs a fraction of compiling the same vertices into a display
// list, and the surface's depth order is only a new index array. Drawing leaves the state a call of the
// compiled list left: the surface's texture bound under GL_MODULATE and, as current normal and texture
// coordinate, those of the last vertex drawn.
struct ModelGeometryList {
    GLenum mode = GL_TRIANGLES;   // GL_TRIANGLES or GL_LINES
    std::vector<float> points;    // x, y, z per vertex
    std::vector<float> normals;   // x, y, z per vertex, or none
    std::vector<float> texCoords; // s, t per vertex, or none
    std::vector<GLuint> indices;  // the primitives' vertices in drawing order, when `indexed`
    bool indexed = true;          // else every vertex in turn (the line lists)
    bool bindsTexture = false;    // binds `texture` (the name current when the list was built)
    GLuint texture = 0;

    void Clear();  // an empty list that binds nothing
    void Draw() const;
};

// The line lists each link belongs to (bit k for list k of LinkLineList, links 1..count), with a fingerprint
// of what decides that (link ends, node keys, whether restraints are shown): a rebuild after the nodes only
// moved, as in a node drag, reuses it instead of testing the key texts of every link again.
struct LinkLineMembership {
    uint64_t key = 0;
    bool known = false;
    std::vector<uint8_t> lists;
};

// Display-list ids; 0 means "not generated yet" (calling list 0 draws nothing). The model's lists are arrays.
struct ViewDisplayLists {
    GLuint AxesList = 0;          // coordinate triad; deleted and regenerated on each build
    GLuint GridList = 0;          // ground grid in z = 0
    GLuint DiskList = 0;          // unit disk
    GLuint MarkerSphereList = 0;  // sphere of radius 5
    GLuint ConeHeadList = 0;      // arrow head
    GLuint ThinConeHeadList = 0;  // thin arrow head
    GLuint UnitCylinderList = 0;  // cylinder r 1, h 1
    GLuint StrutCylinderList = 0; // cylinder r 1, h 1 (fill, smooth)
    GLuint ArrowList = 0;         // line plus cone head, length 1
    GLuint ThinArrowList = 0;     // line plus thin head, length 1
    GLuint ResponseTestLists[2] = {0, 0};
    GLuint TracingPlaneListX = 0, TracingPlaneListY = 0, TracingPlaneListZ = 0;
    GLuint TreeBillboardList = 0;
    // The lists made from the model, rebuilt in place (empty until the first model change).
    ModelGeometryList CablesList, SeamsList, WarpNetLinesList, WeftNetLinesList, CurvatureLinesList,
        TextileLinksList;  // GL_LINES
    LinkLineMembership LinkLineClasses;
    ModelGeometryList ShadowList;   // GL_TRIANGLES on z = 0
    ModelGeometryList SurfaceList;  // textured smooth mesh of the textile surface
    GLuint PropsList = 0;    // textured smooth mesh of the props; deleted and regenerated on each build
};

// Texture names; 0 means "no texture" (binding 0 draws untextured). Every texture is 256 x 256 RGBA.
struct ViewTextures {
    GLuint WrinkleTexture = 0;
    GLuint SurfaceTexture = 0;
    GLuint PropTexture = 0;
    GLuint TreeTexture = 0;
    GLuint TracingTextureX = 0, TracingTextureY = 0, TracingTextureZ = 0;
};

}  // namespace orvane
