#pragma once
// The scene's surroundings: the skybox round the 20 x 20 working area (0..20 by 0..20 of z = 0, centred on
// (10, 10)), the wind and snow prop, the sun and its rays, the tree billboards drawn far to near, and the
// camera path of the animation controller with its ring target. Plain GL 1.1 routines over their inputs;
// the main window's scene pass places them in its layer order.

#include <GL/gl.h>

#include <array>
#include <vector>

#include "model/orvane_dynamic_model.h"
#include "view/view_scene.h"

namespace orvane {

// [SECTION] Skybox ------------------------------------------------------------------------------------------

// Skybox face textures in the order the texture picker loads them: EnvYNeg (ground), EnvYPos (sky overhead),
// EnvZPos, EnvZNeg, EnvXNeg, EnvXPos.
using SkyBoxFaceTextures = std::array<GLuint, 6>;

// Draws the six faces of the box x 10 + x0 -/+ width / 2, y 10 + y0 -/+ depth / 2, z bottom .. bottom +
// height (model units, z up), each a textured GL_QUADS with clamped wrapping, counter-clockwise as seen from
// inside. The vertices are issued in the box's upright frame (x, z, -y), so the caller turns it 90 degrees
// about x first, as the scene pass does. Texturing must be enabled by the caller; a texture name 0 draws that
// face untextured.
void DrawSkyBox(const SkyBoxFaceTextures& faces, float x0, float y0, float bottom, float width, float depth,
                float height);

// [SECTION] Wind and snow prop
// -------------------------------------------------------------------------------

// The items of the wind direction prop combo box.
enum class WindPropKind { None = 0, WindStreams = 1, WindSock = 2, Snow = 3 };

struct WindPropSettings {
    WindPropKind kind = WindPropKind::Snow;
    double size = 5.0;          // model units: the pole's height, the streams' and the snow fall's length
    int particlePosition = 0;   // p: position of the particle phase bar
    int particleMaximum = 100;  // m: its maximum; phase = 2 pi p / m
    int snowInterval = 10;      // 1..100: every (100 / interval)-th sample is a snow flake
    int sockJitterZ = 0;  // a random number: the sock turns (jitterZ % 40) * 0.1 - 2 degrees more about z
    int sockJitterY = 0;  // a random number: and (jitterY % 20) * 0.1 - 1 degrees more about y
    GLuint unitCylinderList = 0;  // the pole
};

// The particle phase 2 pi p / m in radians (0 when m is not positive).
double WindPropPhase(int position, int maximum);

// The samples 0..99 that are snow flakes: i with i % q == p % q, q = 100 / interval (integer division;
// intervals outside 1..100 are taken at the nearest end).
std::vector<int> ShownSnowSamples(int particlePosition, int snowInterval);

// Compiles the prop into `list` (a fresh list name each time; the old one is deleted). `None` leaves the list
// as it is. Snow: white points fading in and out along a falling spiral below (0, 0, 5); wind streams: a
// line strip of 100 samples along +x fading out; wind sock: a pole of height `size` and an orange sock at its
// top swinging with the phase.
void BuildWindPropDisplayList(GLuint& list, const WindPropSettings& settings);

// [SECTION] Sun --------------------------------------------------------------------------------------------

// The sun as a marker sphere (radius 0.5) at `sun`, unlit, in (1, 1, 0.2).
void DrawSun(GLuint markerSphereList, const float sun[3]);

// Sun rays: for every node of `model` whose key is 90000000 or more (edge and corner nodes), a line from the
// node toward the sun ray direction 2.5 units long, fading from alpha 0.5 to 0. A direction of length
// 1.1920929e-7 or less draws the rays with zero length. Lighting off, blending on around them; line width 3
// while drawing, 1 after.
void DrawSunlightDirection(const OrvaneDynamicModel& model, const float rayDirection[3]);

// [SECTION] Trees ------------------------------------------------------------------------------------------

// Fills entries 0..count-1 of `table` with {index i, depth = minus the ground-plane distance from the eye to
// tree i} and sorts them, so the farthest tree comes first. `count` is clamped to 0..capacity.
void SortTreesFarToNear(DepthSortEntry* table, int count, int capacity, const double* x, const double* y,
                        const double eye[3]);

struct TreeDrawSettings {
    GLuint billboardList = 0;   // a 20 x 20 textured quad in the plane y = 0, standing on z = 0
    double barScale = 1.0;      // tree scale bar position * 4 / its maximum
    float horizontalAngle = 0;  // the view's azimuth: billboards turn by minus this about z
};

// Draws the trees in the order of `table` (entries naming no tree are skipped), each a billboard at
// (x, y, 0) scaled by barScale times its own scale, blended, unlit, white.
void DrawTrees(const DepthSortEntry* table, int count, const double* x, const double* y, const double* scale,
               const TreeDrawSettings& settings);

// [SECTION] Camera path -----------------------------------------------------------------------------------

struct CameraPathSettings {
    int frames = 0;           // N: points of the path (capped at the table's 1000)
    int current = -1;         // the frame shown now (0-based), highlighted and tied to the look-at point
    double objectScale = 30;  // GOS: marker radius 5 * 0.002 GOS, path radius 0.003 GOS
    double lookAt[3] = {0, 0, 0};
    float horizontalAngle = 0;  // the target faces the viewer's azimuth
    GLuint markerSphereList = 0, unitCylinderList = 0, diskList = 0;
};

// The animation controller's camera path: a marker per frame at 0.1 * (x[i], y[i], z[i]) (yellow; the current
// one larger in (1, 0.5, 0.5)), a yellow rod from the current frame to the look-at point, red rods between
// successive frames, and a red-white-black ring target at the look-at point seen from both sides.
void DrawCameraPath(const double* x, const double* y, const double* z, const CameraPathSettings& settings);

}  // namespace orvane
