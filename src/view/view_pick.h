#pragma once
// The colour-coded pick pass: each pickable kind of object is drawn flat and unlit in a colour whose red
// channel is the kind's code (green and blue 0); reading back one pixel's depth and red tells whether
// anything lies under the mouse, which kind it is and where it is in model space.
//
// The drawing of the pass belongs to the window (it knows which kinds are shown); this file holds the codes,
// the GL state of the pass, the plane quads and the read-back.

#include <array>

namespace orvane {

// The red codes of the pick pass.
struct PickCodes {
    static constexpr float FullyFixedNode = 1.0f;
    static constexpr float Cable = 0.0f;
    static constexpr float TextileSurface = 0.8f;
    static constexpr float Prop = 0.1f;
    static constexpr float Plane = 0.2f;  // the XY plane (full pass) or the drag plane (drag-plane pass)
};

// True when a read-back red value stands for `code` (closer than 0.01: an 8-bit channel rounds every code to
// within 0.002).
bool MatchesPickCode(float red, float code);

// The matrices of the last pick pass, taken right after its camera transform.
struct PickMatrices {
    std::array<double, 16> modelview{};
    std::array<double, 16> projection{};
    std::array<int, 4> viewport{};
};

// Saves the GL state the pass changes and sets flat, unlit, untextured, unblended filling with the depth
// test, so that every pixel's red is exactly the code it was drawn with. Pair with EndPickPass.
void BeginPickPass();
// Restores the state saved by BeginPickPass (lighting, line width, shading, polygon mode ...).
void EndPickPass();

// Reads the current modelview and projection matrices and the viewport.
PickMatrices CapturePickMatrices();

// The plane quads of the pass, 200 x 200 model units centred on the z axis: horizontal at height z, or
// vertical through y (parallel to the x-z plane). Drawn in the current colour.
void DrawHorizontalPickPlane(double z);
void DrawVerticalPickPlane(double y);

// What lies under one pixel of the pick image.
struct PickSample {
    bool hit = false;            // false over empty background (depth 1.0) or outside the panel
    double x = 0, y = 0, z = 0;  // the model point under the pixel's centre
    float red = 0;               // the red channel there
};

// Reads the pick image under the mouse at (mouseX, mouseY), pixels from the panel's top-left corner, in a
// panel `panelHeight` pixels high and `panelWidth` wide; the point is unprojected with `matrices`. A mouse
// outside the panel is a miss (nothing is read).
PickSample ReadPickSample(const PickMatrices& matrices, int mouseX, int mouseY, int panelWidth,
                          int panelHeight);

}  // namespace orvane
