#pragma once
// The display-list ids and texture names of the 3D view, owned by the main window and filled by
// CreateViewResources (start-up) and RebuildModelDisplayLists (after every model change).

#include <GL/gl.h>

namespace orvane {

// Display-list ids; 0 means "not generated yet" (calling list 0 draws nothing).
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
    // Link line lists, recompiled in place.
    GLuint CablesList = 0, SeamsList = 0, WarpNetLinesList = 0, WeftNetLinesList = 0, CurvatureLinesList = 0,
           TextileLinksList = 0;
    GLuint ShadowList = 0;   // GL_TRIANGLES on z = 0, recompiled in place
    GLuint SurfaceList = 0;  // textured smooth mesh of the textile surface, recompiled in place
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
