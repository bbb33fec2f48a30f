#pragma once
// One-time OpenGL state of the 3D view (surface format, clear colour, depth test, light and material) and the
// per-frame state set around the axes and grid.

#include <cstdint>
#include <functional>

#include "view/view_display_lists.h"

namespace orvane {

// The frame buffer the view asks its window surface for: RGBA with 24 colour bits and no alpha planes, a 24-bit
// depth buffer, double buffering, and an OpenGL compatibility profile (immediate mode and display lists; never
// a core profile).
struct ViewSurfaceFormat {
    static constexpr int RedBits = 8, GreenBits = 8, BlueBits = 8, AlphaBits = 0;
    static constexpr int DepthBits = 24;
    static constexpr bool DoubleBuffer = true;
    static constexpr bool CompatibilityProfile = true;
};

// Clear colour from a Windows colour value (red in the low byte, then green, then blue; each byte / 255,
// alpha 1); enables the depth test.
void SetupClearColorAndDepthTest(uint32_t backgroundColor);

// Front material ambient (0.5, 0.5, 0.5, 1), specular (1, 1, 1, 1) and `shininess` (clamped to GL's 0..128);
// light 0 directional from `sunPosition` (model units, w = 0); light-model ambient (0.5, 0.5, 0.5, 1); enables
// lighting, light 0 and colour material (front, ambient and diffuse).
void SetupLightingAndMaterial(double shininess, const float sunPosition[3]);

// Sets light 0's position to (sunPosition, 0) under the current modelview matrix, so the light direction is
// fixed in model space when the camera transform is current.
void SetLightPosition(const float sunPosition[3]);

// Polygon mode and shading for the surface style: 0 points, 1 lines, 2 flat fill, 3 and 4 smooth fill (both
// faces). Returns the textured flag for the style (1 for 4, 0 for 0..3), or -1 for any other style, which
// leaves the state as it was.
int ApplySurfaceStyle(int surfaceStyle);

// What DrawAxesAndGrid draws; the camera transform must already be current.
struct AxesAndGridOptions {
    bool showAxes = true;
    bool showGrid = true;
    // Called with the matrix pushed after the axes when labels are wanted (tick labels); may be empty.
    std::function<void()> drawAxisLabels;
};

// Unlit axes (line width 2) and grid (line width 1, grey 0.5), then lighting and light 0 back on and glFlush.
void DrawAxesAndGrid(const ViewDisplayLists& lists, const AxesAndGridOptions& options);

}  // namespace orvane
