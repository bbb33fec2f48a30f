#pragma once
// The main window's half of the 3D view: the view fields of TForm1, and the handlers that read the window's
// controls and hand their values to the drawing code of view/.
//
// Index
//   form1_view_frame.cpp     set-up, projection, camera transform, RenderFrame and its animation steps,
//                            RenderAxesAndGrid, the hooks installed into TForm1
//   form1_view_keys.cpp      AppMessageHook, NavigateViewByKey, ResetViewCursor
//   form1_view_lists.cpp     CreateViewResources, RebuildModelDisplayLists and the single-list rebuilds, the
//                            start textures, the start model
//   form1_view_camera.cpp    SetViewHorizontalAngle and the camera bars (edits, perspective orbit)
//
// Every handler here reads the controls anew; none raises out of the frame loop: a target or camera edit whose
// text is no number keeps its last good value and is reported once on the console.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "view/view_display_lists.h"

namespace orvane {

class TForm1;
struct Form1ViewReaders;

// Steps of the view that later parts of the program fill in; an empty hook is skipped (or, where said, a basic
// stand-in runs).
struct ViewLayerHooks {
    // The scene pass after the axes and grid. Empty: the surface and the link lines in plain colours.
    std::function<void()> renderScene;
    // One form-finding run ("Force equilibriate model"); run by the node-translation animation.
    std::function<void()> formfind;
    // The axis tick labels of "Annotate graph", with the camera transform current.
    std::function<void()> drawAxisTickLabels;
    // The two response-test lists, at their place in CreateViewResources.
    std::function<void(ViewDisplayLists&)> buildResponseTestLists;
    // The texture pickers' change handlers at start-up. Empty: the pickers' start images are loaded.
    std::function<void(ViewTextures&)> loadPickerTextures;
};

// The view fields of the main window (TForm1 derives from this struct, so they are its fields).
struct Form1ViewState {
    Form1ViewState();
    ~Form1ViewState();

    float ViewportWidth = 1.0f, ViewportHeight = 1.0f;  // pixels, taken by UpdateProjection
    int ViewportFollowsPanel = 1;  // 1: the viewport follows OglPanel1; 0: the form's client area
    float ViewVerticalAngle = 0.0f;     // degrees about x (0 plan view, -90 front view); not wrapped
    float ViewHorizontalAngle = 0.0f;   // degrees about z, 0..360; set through SetViewHorizontalAngle
    float OrthographicViewZoom = 11.0f;  // half-height of the orthographic view volume, model units
    float OrthographicViewOffsetX = 0.0f, OrthographicViewOffsetY = 0.0f;  // screen-plane pan
    int SurfaceStyle = 3;       // 0 points, 1 lines, 2 flat, 3 smooth, 4 textured
    int SurfaceTextured = 0;    // 1 while SurfaceStyle is 4
    int PropsTextured = 0;      // set by every frame (the pick pass clears it)
    float SurfaceAlpha = 0.5f;  // alpha of the transparent textile surface
    unsigned char TransparencyRising = 1;  // direction of the transparency oscillation
    int HighlightedNode = 0;    // node of CurrentModel highlighted by inspection (0 none)
    // The view animations that change the model (ModelAnimation) whose frames are the demo's own work, which
    // never makes the model count as changed: for each, the settings its frames read (ModelAnimationSettings)
    // as the demo's work last left them.  None for an animation of the user's: one the user started, or one
    // the demo started whose settings the user has since changed.
    std::array<std::optional<std::string>, 5> DemoModelAnimationSettings;

    ViewDisplayLists Lists;
    ViewTextures Textures;
    ViewLayerHooks ViewHooks;

    // The texts of the four texture placement edits the surface list was last built from (empty before the
    // first build): a frame rebuilds the list when they changed (FollowSurfaceTexturePlacement).
    std::string SurfaceListPlacementTexts;

    // Per-edit readers that keep the last good value of the edits read on every frame.
    std::unique_ptr<Form1ViewReaders> viewReaders;
};

// The view animations whose frames change the model: the node translation (with its form-finding), the load
// intensity and load position animations (each frame finds the loaded shape) and the two tracing image
// targets (their bars' handler re-runs form-finding too).
enum class ModelAnimation { NodeTranslation, LoadIntensity, LoadPosition, TracingImageX, TracingImageY };
// Notes that `animation` has just been started (its box ticked): the demo's work when a demo step started it,
// the user's otherwise (see DemoModelAnimationSettings).
void NoteModelAnimationStarted(TForm1& form, ModelAnimation animation);
// Everything the frames of `animation` read that the user can set, as one text: the node translation's node
// index and X, Y, Z targets as the frame reads them, and for all three the model (which the user may load,
// clear or save) and the load settings their form-finding assembles the loads from (only those the load
// case reads).  Equal texts give equal frames.
std::string ModelAnimationSettings(TForm1& form, ModelAnimation animation);
// Notes whenever one of them starts whether a demo step started it, and makes an animation of the demo's the
// user's once the user has changed one of its settings between two pieces of the demo's work.  Called once
// the window's handlers are installed.
void WatchModelAnimations(TForm1& form);

// True after a left click on the 3D panel, false after one elsewhere: the panel then takes the arrow keys.
extern unsigned char ViewPanelHasKeyFocus;

// Connects the view to the window: the start-up and drawing seams of TForm1::hooks, the camera bars' handlers
// and the view start values. Called once, right after the window is constructed.
void InstallForm1View(TForm1& form);

// --- set-up, projection, camera, frame (form1_view_frame.cpp) ----------------------------------------------

// The clear colour from BackgroundColorShape and the depth test.
void SetupClearColorAndDepthTest(TForm1& form);
// Material, light 0 at SunPosition and the light model; shininess from OpenGL_SurfaceShininessTeLabeledEdit.
void SetupLightingAndMaterial(TForm1& form);
// Viewport from OglPanel1 (or the form's client area) and the projection of the perspective bars or the
// orthographic zoom; every value kept in a range that gives an invertible matrix.
void UpdateProjection(TForm1& form);
// Multiplies the current matrix by the view transform (perspective: the camera edits; orthographic: the
// orbit fields); `lift` moves everything 0.1 toward the viewer first.
void ApplyCameraTransform(TForm1& form, bool lift);
// One frame into the back buffer: clear, light, every view animation's step, axes and grid, scene. Never
// presents; the caller swaps.
void RenderFrame(TForm1& form);
// The current picture again, advancing nothing (for repaints the toolkit asks for).
void RepaintFrame(TForm1& form);
// Surface style state, axes (and their labels) and grid.
void RenderAxesAndGrid(TForm1& form);
// "Perspective view" and the three projection bars (field of view, near, far): UpdateProjection.
void PerspectiveViewCheckBoxClick(TForm1& form);
void PerspectiveTeTrackBar1Change(TForm1& form);

// --- keyboard (form1_view_keys.cpp) ------------------------------------------------------------------------

// Virtual-key navigation of the view; `shift` holds kShift and kCtrl bits (ShiftFlag).
void NavigateViewByKey(TForm1& form, int key, unsigned shift);
// The cursor after a key is released: drag over a highlighted node, else point.
void ResetViewCursor(TForm1& form);

// --- display lists (form1_view_lists.cpp) ------------------------------------------------------------------

void CreateViewResources(TForm1& form);
void RebuildModelDisplayLists(TForm1& form);
// With a `drawOrder` (triangle indices) the triangles are compiled in that order (the transparent depth sort).
void BuildTextileSurfaceDisplayList(TForm1& form, const std::vector<int>* drawOrder = nullptr);
// Rebuilds the surface list (in the model's order) when a texture placement edit changed since the list was
// built, so that the frame drawn next shows the texture where the edits put it, opaque or transparent (a
// transparent surface then sorts the new list again).  Run by every frame before it draws.
void FollowSurfaceTexturePlacement(TForm1& form);
void BuildShadowDisplayList(TForm1& form);
void BuildPropsDisplayList(TForm1& form);
// Loads ApplicationFolder + "Sample.ovm" into CurrentModel (and ReferenceModel) and rebuilds the lists, so the
// view has something to show before a model is given; reports on the console and changes nothing on failure.
void LoadStartModel(TForm1& form);

// --- camera controls (form1_view_camera.cpp) ---------------------------------------------------------------

// ViewHorizontalAngle := degrees, brought into [0, 360);
// PerspectiveHorizontalAngleTrackBar := the angle truncated.
void SetViewHorizontalAngle(TForm1& form, float degrees);
float GetViewHorizontalAngle(const TForm1& form);
// The camera bars' handlers: the six bars rewrite the six camera edits; the horizontal-angle and distance bars
// move the perspective eye around the look-at point.
void InstallCameraControls(TForm1& form);
// The perspective eye on a circle of the distance bar's radius about the look-at point, at the horizontal
// angle: the two camera bars move, the height stays.
void PerspectiveOrbit(TForm1& form);
// The handlers that run the orbit: the horizontal-angle bar (also shared by the three inspection pop-up offset
// bars), the distance bar and the hidden "OldPerspectiveCameraChangeHiddenButton".
void PerspectiveHorizontalAngleTrackBarChange(TForm1& form);
void PerspectiveDistanceTrackBarChange(TForm1& form);
void OldPerspectiveCameraChangeHiddenButtonClick(TForm1& form);

}  // namespace orvane
