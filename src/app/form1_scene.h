#pragma once
// The main window's scene pass and display settings: the fields the scene reads besides the controls, the
// hooks through which the layers of other parts of the program are drawn, and the handlers of the display and
// view settings.
//
// Index
//   form1_scene.cpp               RenderScene with its layers in order, DrawFixedCorners, the node popups
//   form1_display_settings.cpp    colour swatches, surface style, texture pickers, ramp, props, skybox size,
//                                 camera controls, the depth sort, the tree layout
//   form1_fonts.cpp               the three 3D glyph sets ("Rebuild fonts")
//   form1_surroundings.cpp        the layers round the model: skybox, wind and snow prop, sun, trees,
//                                 3D text, the animation controller's camera path

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <GL/gl.h>

#include "controls/controls.h"
#include "platform/parse_decimal_text.h"
#include "view/view_marker_lists.h"

namespace orvane {

class TForm1;

// Layers of the scene pass drawn by other parts of the program; an empty hook draws nothing. Each runs at its
// place in the layer order with the matrix and state the pass set up for it.
struct SceneLayerHooks {
    std::function<void()> drawSkyBox;                  // camera applied, texturing on, lighting off
    std::function<void()> draw3dText;                  // the annotation colour set; layers 5 and 18
    std::function<void()> drawTextileElementWatches;   // lifted camera, yellow
    std::function<void()> drawCameraPaths;             // lifted camera; the animation controller's paths
    std::function<void(int mode)> drawLinkForces;      // lifted camera, lighting off; 0 textile, 1 cables
    std::function<void()> drawWindSock;                // lifted camera
    std::function<void()> drawWindStreams;             // lifted camera
    std::function<void()> drawSun;                     // no matrix change
    std::function<void()> drawWrinkling;               // lifted camera, yellow
    std::function<void()> drawTextileElementGraph;     // lifted camera, yellow; the inspected element
    std::function<void()> drawTrees;                   // no matrix change
    // Fills GeodesicLinePoints between GeodesicLineStartPoint and GeodesicLineEndPoint.
    std::function<void()> createGeodesicLine;
};

// Fields of the main window that the scene reads (TForm1 derives from this struct).
struct Form1SceneState {
    int InspectedCable = 0;            // link of CurrentModel under inspection (0 none)
    int InspectedTextileElement = 0;   // position in TextileElements of the inspected element (see the nodes)
    std::array<int, 5> InspectedElementNodes{};
    // Three glyph sets of 256 display lists each: annotation, serif italic, symbol (0: not built); a glyph's
    // list is compiled when a text first draws it (DrawGlyphString).
    std::array<GLuint, 3> FontLists{};
    // The random tree layout: TreeCount trees at (x, y) with a scale.
    struct TreeTableRecord {
        int TreeCount = 0;
        std::array<double, 1000> x{}, y{}, scale{};
    } TreeTable;
    // The triangle order the surface list was last compiled in (indices into CurrentModel's triangles).
    std::vector<int> SurfaceDrawOrder;
    // Compiles of the surface list so far, and what the transparent surface's last depth sort saw: the view
    // (perspective eye or orthographic axis), the model's triangles and nodes, the trees and the list's compile.
    unsigned SurfaceListBuilds = 0;
    uint64_t SurfaceSortKey = 0;
    bool SurfaceSortDone = false;
    // Skybox faces: EnvYNeg, EnvYPos, EnvZPos, EnvZNeg, EnvXNeg, EnvXPos.
    std::array<GLuint, 6> SkyBoxTextures{};
    SceneLayerHooks SceneHooks;
    // Edits read on every frame, keeping their last good value.
    DecimalFieldReader SkyBoxWidthReader{"RenderScene", "SkyBoxWidthTeLabeledEdit", 80.0};
    DecimalFieldReader SkyBoxHeightReader{"RenderScene", "SkyBoxHeightTeLabeledEdit", 25.0};
    DecimalFieldReader SkyBoxBottomReader{"RenderScene", "SkyBoxBottomZTeLabeledEdit", -0.15};
    DecimalFieldReader SortCameraX{"DepthSortTrianglesButtonClick", "CameraPositionXTeLabeledEdit", 30.0};
    DecimalFieldReader SortCameraY{"DepthSortTrianglesButtonClick", "CameraPositionYTeLabeledEdit", 30.0};
    DecimalFieldReader SortCameraZ{"DepthSortTrianglesButtonClick", "CameraPositionZTeLabeledEdit", 10.0};
    // The node markers and vectors, built when what they show changes.
    NodeMarkerLists MarkerLists;
    // The wind direction prop, recompiled on every frame it shows (0: not compiled yet).
    GLuint WindPropList = 0;
    // The trees' far-to-near sort reads the camera position, the camera path's target the look-at point.
    DecimalFieldReader TreeEyeX{"RenderScene", "CameraPositionXTeLabeledEdit", 30.0};
    DecimalFieldReader TreeEyeY{"RenderScene", "CameraPositionYTeLabeledEdit", 30.0};
    DecimalFieldReader TreeEyeZ{"RenderScene", "CameraPositionZTeLabeledEdit", 10.0};
    DecimalFieldReader PathLookAtX{"RenderScene", "CameraLookAtXTeLabeledEdit", 10.0};
    DecimalFieldReader PathLookAtY{"RenderScene", "CameraLookAtYTeLabeledEdit", 10.0};
    DecimalFieldReader PathLookAtZ{"RenderScene", "CameraLookAtZTeLabeledEdit", 4.0};
};

// Sets the scene's start values and the handlers of the display and view settings; installs RenderScene as
// the view's scene pass. Called once, after InstallForm1View.
void InstallForm1Scene(TForm1& form);

// The scene pass: every layer of the model and its surroundings in order, each gated by its control.
void RenderScene(TForm1& form);

// Multiplies the current matrix by the props' placement (the translation and scale bars of "Props").
void PropsPlacement(TForm1& form);

// Sets the geodesic line between the corners of the inspected cable, from their positions at this frame.
void DrawFixedCorners(TForm1& form);

// Orders the textile surface's triangles for transparent drawing (into SurfaceDrawOrder; the model keeps its
// own order) and rebuilds the surface list; in orthographic views also orders the trees.
void DepthSortTrianglesButtonClick(TForm1& form);
// The scene pass's depth sort of the transparent surface: runs DepthSortTrianglesButtonClick only when the view
// or the model changed since the last sort, or the surface list was compiled in another order meanwhile.
void DepthSortTransparentSurface(TForm1& form);
// The random tree layout; draws are capped and a shortfall is reported.
void CreateTreesButtonClick(TForm1& form);
// Paints GradientImage with the force colour ramp.
void GradientImageClick(TForm1& form);
// Builds the three glyph sets from the annotation font settings.
void CreateFontsButtonClick(TForm1& form);
// One glyph set: 256 lists of extruded outlines for `face`, each compiled when a text first needs it; false
// after a failure (reported on the console).
bool BuildAnnotationFontLists(TForm1& form, const std::string& face, GLuint& listBase, bool symbolEncoding);

// The numbers of a copied camera position ("NodePositionX x NodePositionY y NodePositionZ z"), in order, as
// far as they parse; either decimal separator.
std::vector<double> ParseCameraPositionText(const std::string& text);

// The display settings' handlers (form1_display_settings.cpp), wired by InstallForm1Scene.
void InstallDisplaySettings(TForm1& form);

// --- handlers of the display settings (form1_display_settings.cpp) -----------------------------------------

// Setting swatches: the colour dialog TeColorDialog1 opens on the swatch's colour and the colour confirmed
// becomes the swatch's (a cancel leaves it).  The background's also sets the clear colour.
void ChooseSwatchColor(TForm1& form, ColorSwatch& setting);
void BackgroundColorShapeMouseUp(TForm1& form);
void TextileSurfaceColorShapeMouseUp(TForm1& form);
void TextileSurfaceTextileLinksColorShapeMouseUp(TForm1& form);
void CablesColorShapeMouseUp(TForm1& form);
void TiesColorShapeMouseUp(TForm1& form);
void StrutsColorShapeMouseUp(TForm1& form);
void FullyFixedNodesColorShapeMouseUp(TForm1& form);
void FreeOrPartiallyFixedNodesColorShapeMouseUp(TForm1& form);
void VectorsColorShapeMouseUp(TForm1& form);
void PropsSurfaceColorShapeMouseUp(TForm1& form);
void AnnotationTextColorShapeMouseUp(TForm1& form);
// Preset swatches, one handler for the four presets of a row: the row's setting swatch takes the colour of
// `sender`, the preset released.
void PresetWhiteBackgroundShapeMouseUp(TForm1& form, const ColorSwatch& sender);
void PresetWhiteTextileSurfaceShapeMouseUp(TForm1& form, const ColorSwatch& sender);
void PresetWhiteAllLinksShapeMouseUp(TForm1& form, const ColorSwatch& sender);
void PresetWhiteCablesShapeMouseUp(TForm1& form, const ColorSwatch& sender);
void PresetWhiteTiesShapeMouseUp(TForm1& form, const ColorSwatch& sender);
void PresetWhiteStrutsShapeMouseUp(TForm1& form, const ColorSwatch& sender);
void PresetWhiteFullyFixedNodesShapeMouseUp(TForm1& form, const ColorSwatch& sender);
void PresetWhiteNodesFreeOrPartiallyFixedNodesShapeMouseUp(TForm1& form, const ColorSwatch& sender);
void PresetWhiteVectorsShapeMouseUp(TForm1& form, const ColorSwatch& sender);
void PresetWhitePropsSurfaceLinksShapeMouseUp(TForm1& form, const ColorSwatch& sender);
void PresetWhiteAnnotationTextShapeMouseUp(TForm1& form, const ColorSwatch& sender);
// The shininess bar writes its position into the shininess edit, whose change sets up the lighting again.
void OpenGL_SurfaceShininessTeTrackBarChange(TForm1& form);
void OpenGL_SurfaceShininessTeLabeledEditChange(TForm1& form);
// The prop buttons: Props/Base.3ds, Ter1.3ds, Boxes.3ds, CentreSphereR5.3ds replace the prop.
void LoadBasePropButtonClick(TForm1& form);
void LoadGroundPropButtonClick(TForm1& form);
void LoadBoxesPropButtonClick(TForm1& form);
void LoadSpherePropButtonClick(TForm1& form);
// "Button1" of the tracing images: no action.
void Button1Click(TForm1& form);
// The skybox width and height bars write both positions into the two skybox edits.
void SkyBoxWidthTrackBarChange(TForm1& form);
// Copy and paste of the camera position (the clipboard text "NodePositionX x NodePositionY y NodePositionZ z").
void TeButton18Click(TForm1& form);
void TeButton26Click(TForm1& form);
// "Plan": elevation 0, horizontal angle 0; "Side": elevation 0, horizontal angle 90.
void SetPresetViewPlanButtonClick(TForm1& form);
void SetPresetViewLeftSideButttonClick(TForm1& form);
// The six sort radio buttons: the depth sort.
void SortPlusXRadioButtonClick(TForm1& form);

// Fills the scene's hooks for the surroundings (form1_surroundings.cpp) and sets their controls' start
// values; run by InstallForm1Scene.
void InstallForm1Surroundings(TForm1& form);

// The glyph height of the 3D text in ems: "Text size" over its start position 48.
double AnnotationGlyphHeight(const TForm1& form);

}  // namespace orvane
