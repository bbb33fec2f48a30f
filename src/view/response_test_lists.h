#pragma once
// The response-test lists: the pair of response-test patches (model/response_patches.h) drawn into a display
// list, one patch opaque and the other translucent over it, with the grid lines of both. Mode 0 shows patch 1
// opaque under a translucent patch 0, mode 1 the other way round. The element graphs call the list of the
// mode whose patch should stand in front.

#include <GL/gl.h>

namespace orvane {

// The colours of a compiled pair: the shaped patches in green (patch 1) and red (patch 0); the patches set
// from the textile response in cyan (patch 1) and magenta (patch 0).
enum class ResponseTestPalette { Shaped, FromResponse };

// Immediate-mode triangles of patch `patch` (0 or 1) in colour (r, g, b, a): two triangles a grid cell, each
// with the (not normalised) normal of its corners, so a flat patch faces +z. Other patch indices draw
// nothing.
void DrawResponsePatchSurface(int patch, float r, float g, float b, float a);

// Immediate-mode grid lines of patch `patch` along every row and column, raised 0.001 in z so they stay
// visible over the shaded triangles; unlit. Every GL attribute is saved and restored around them.
void DrawResponsePatchGrid(int patch, float r, float g, float b, float a);

// Compiles the patches as they stand into `list` (mode 0 or 1) in `palette`: the opaque patch, the
// translucent one, then the grid lines of patch 0 (dark red) and patch 1 (dark green). A list id of 0 is
// generated first; an existing id is recompiled in place, so lists that call it stay valid. Needs a current
// GL context.
void CompileResponseTestDisplayList(GLuint& list, int mode, ResponseTestPalette palette);

// Rebuilds both patches (BuildShapedResponsePatches(z01)) and compiles them into `list` in the shaped
// palette. `z01` is the response-test slider's position x 0.01.
void BuildResponseTestDisplayList(GLuint& list, int mode, float z01);

}  // namespace orvane
