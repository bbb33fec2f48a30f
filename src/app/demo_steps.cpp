// The guided tour, step by step.  The table reads like the tour: each row a step number, its caption and its
// actions, left to right.
//
// Index
//   [SECTION] Action builders   the abbreviations of the table
//   [SECTION] Steps             1 (preparing the window) to 199
//   [SECTION] Running actions   named controls, commands, the demo bar

#include "app/demo_steps.h"

#include <algorithm>
#include <map>
#include <set>

#include "app/demo_controller.h"
#include "app/form1.h"
#include "app/gui_state_commands.h"
#include "app/other_forms.h"

namespace orvane {

// [SECTION] Action builders
// -------------------------------------------------------------------------------------
namespace {

using K = DemoAction::Kind;
using Colour = DemoStep::Colour;

constexpr unsigned kRed = RgbColor(255, 0, 0);
constexpr unsigned kYellow = RgbColor(255, 255, 0);

// The builders fill a DemoAction by position: kind, control name, text. Commands have no control,
// so the name is empty and the keyword goes into the text.
DemoAction Cmd(const char* keyword) { return {K::Command, "", keyword}; }
// The number travels in the field a, which RunDemoAction hands to the integer form of the command.
DemoAction CmdInt(const char* keyword, int v) {
    DemoAction x{K::CommandInt, "", keyword};
    x.a = v;
    return x;
}
DemoAction CmdDouble(const char* keyword, double v) {
    DemoAction x{K::CommandDouble, "", keyword};
    x.value = v;
    return x;
}
DemoAction CmdVector(const char* keyword, int a, int b, int c) {
    DemoAction x{K::CommandIntVector, "", keyword};
    x.a = a;
    x.b = b;
    x.c = c;
    return x;
}
// Stores the logical name. It is turned into a file name only when the action runs, so the table
// does not depend on the files' names.
DemoAction Load(const char* logicalName) { return {K::LoadModel, "", logicalName}; }
// A non-zero a means ticked. Off, below, leaves a at its default, which therefore has to be zero.
DemoAction On(const char* control) {
    DemoAction x{K::Check, control};
    x.a = 1;
    return x;
}
DemoAction Off(const char* control) { return {K::Check, control}; }
DemoAction Bar(const char* control, int position) {
    DemoAction x{K::Position, control};
    x.a = position;
    return x;
}
// Computed when the action runs, since the slider's maximum is known only from the live control.
DemoAction BarHalfMax(const char* control) { return {K::PositionHalfMax, control}; }
DemoAction BarRange(const char* control, int min, int max) {
    DemoAction x{K::Range, control};
    x.a = min;
    x.b = max;
    return x;
}
DemoAction Entry(const char* control, int index) {
    DemoAction x{K::ItemIndex, control};
    x.a = index;
    return x;
}
DemoAction Text(const char* control, const char* text) { return {K::Text, control, text}; }
DemoAction Click(const char* control) { return {K::Click, control}; }
// The trailing underscore keeps the name apart from the alias Colour for the step's caption
// colour.
DemoAction Colour_(const char* swatch, unsigned colour) {
    DemoAction x{K::Colour, swatch};
    x.colour = colour;
    return x;
}
// The name is the swatch to paint and the text the swatch to copy from. The text is a control name
// here, so DemoControlsMissingFrom has to check it too.
DemoAction ColourOf(const char* swatch, const char* from) { return {K::ColourOf, swatch, from}; }
// A plain function pointer can be compared, which StepReplacesModel relies on to recognise
// ClearModel.
DemoAction Call(void (*call)(TForm1&)) {
    DemoAction x{K::Call};
    x.call = call;
    return x;
}
// Mode 0 hides the demo bar, 1 shows it and 2 binds it to the current step's slider. Binding and
// showing are separate, so a step whose bar is already visible only binds it.
DemoAction DemoBar(int mode) {
    DemoAction x{K::DemoBar};
    x.a = mode;
    return x;
}
const DemoAction BarShown = DemoBar(1);
const DemoAction BarHidden = DemoBar(0);
const DemoAction BarBound = DemoBar(2);
const DemoAction CloseScriptServer{K::CloseScriptServer};

// The table's abbreviations.
DemoAction H(double a) { return CmdDouble("AnimateToViewHorizontalAngle", a); }
// Most of these short names start view animations, and the tour waits until their check boxes are
// clear again. Several of them in one row run together.
DemoAction V(double a) { return CmdDouble("AnimateToOrthographicViewVerticalAngle", a); }
DemoAction Z(double z) { return CmdDouble("AnimateToOrthographicViewZoom", z); }
DemoAction OX(double x) { return CmdDouble("AnimateToOrthographicViewOffsetX", x); }
DemoAction OY(double y) { return CmdDouble("AnimateToOrthographicViewOffsetY", y); }
DemoAction PH(double h) { return CmdDouble("AnimateToPerspectiveViewHeight", h); }
DemoAction D(double d) { return CmdDouble("AnimateToViewDistance", d); }
DemoAction T(int t) { return CmdInt("AnimateToTransparency", t); }
DemoAction S(int s) { return CmdInt("TextileSurfaceStyle", s); }
// Sets the transparency directly, while T above asks for an animation towards the value.
DemoAction ST(int t) { return CmdInt("TextileSurfaceTransparency", t); }
DemoAction HL(int key) { return CmdInt("HighlightNode", key); }
DemoAction LN(int key) { return CmdInt("AnimateToCameraLookAtNode", key); }
DemoAction W(int key) { return CmdInt("WatchNode", key); }
DemoAction WT(int key) { return CmdInt("WatchTextileElement", key); }
DemoAction TX(int v) { return CmdInt("AnimateToTracingImageX", v); }
DemoAction TY(int v) { return CmdInt("AnimateToTracingImageY", v); }
// Aims the camera at a position, where LN aims it at a node given by its key.
DemoAction LA(int x, int y, int z) { return CmdVector("AnimateToCameraLookAtPosition", x, y, z); }
// The three move builders pass the node key, then one coordinate; the third number is a filler
// because the command takes three integers.
DemoAction MX(int key, int x) { return CmdVector("AnimateToTranslateNodePositionX", key, x, 0); }
DemoAction MY(int key, int y) { return CmdVector("AnimateToTranslateNodePositionY", key, y, 0); }
DemoAction MZ(int key, int z) { return CmdVector("AnimateToTranslateNodePositionZ", key, z, 0); }

// These wrappers give the form's methods the one signature that Call accepts.
void FormFind(TForm1& f) { f.Basicequilibriumformfinding1Click(); }
void PresetA(TForm1& f) { UserDisplayPresetTeButtonAClick(f); }
void PresetC(TForm1& f) { UserDisplayPresetTeButtonCClick(f); }
// StepReplacesModel compares against this function. Clearing the model through another wrapper
// would skip the question about unsaved changes.
void ClearModel(TForm1& f) { f.TeClearButtonClick(); }
void Materi(TForm1& f) { f.MateriButtonClick(); }
void Elastify(TForm1& f) { f.ElastifyModelButtonClick(); }
void DeselectAllLinks(TForm1& f) { f.DeselectAllLinksButtonClick(); }
void SelectWeftLinks(TForm1& f) { f.SelectWeftLinksButtonClick(); }
// Calls the slider's change handler directly, so the ratio is applied even when the slider's
// position has not changed.
void ApplyStressRatio(TForm1& f) { f.DemoScaleForceDensitiesTrackBarChange(); }
const DemoAction FormFind_ = Call(FormFind);
const DemoAction PresetA_ = Call(PresetA);
const DemoAction PresetC_ = Call(PresetC);
const DemoAction Clear_ = Call(ClearModel);

// The texts of the "Corner n" steps must live as long as the table.
const char* const kCornerCaptions[] = {"Corner 2", "Corner 3", "Corner 4", "Corner 5", "Corner 6"};

}  // namespace

// [SECTION] Steps
// -----------------------------------------------------------------------------------------------

namespace {

// Rows must stay in ascending order of their numbers, because FindDemoStep searches them by
// halving. A gap in the numbers needs a `next` on the row before it; without one the tour would
// press through numbers that have no row.
std::vector<DemoStep> BuildDemoSteps() {
    std::vector<DemoStep> s;
    auto step = [&s](int number, const char* caption, Colour colour, std::vector<DemoAction> actions,
                     int next = 0) {
        // The number, caption and colour are copied; the action list is moved, as the row is its
        // only user.
        s.push_back(DemoStep{number, caption, colour, std::move(actions), next});
    };
    const Colour keep = Colour::Keep, annotation = Colour::Annotation, white = Colour::White;

    // Step 1 prepares the main window.
    step(1, "Doubly-Curved Structural Design by Zandrel", keep,
         {Off("AllowUserControlCheckBox"),
          // 3D text
          Text("AnnotationTextFontNameEdit", "Verdana"), On("AnnotationTextBoldCheckBox"),
          Click("CreateFontsButton"), Text("AnnotationTextEdit", "Orvane"), Bar("AnnotationXTrackBar", -7),
          Bar("AnnotationYTrackBar", 20), Bar("AnnotationZTrackBar", 1), Bar("Text3dScaleTrackBar", 60),
          Off("Show2dTextCheckBox"), Off("Show3dOverlayTextCheckBox"), On("Show3dTextCheckBox"),
          Off("ShowCornerBillboardGraphTrackBar"),
          // tracing images and sky
          Bar("TracingImageXTrackBar", 0), Bar("TracingImageYTrackBar", 0), Entry("SkyBoxTextureComboBox", 0),
          // sun
          CmdDouble("SunPositionY", -30), CmdDouble("SunPositionX", -13), CmdDouble("SunPositionZ", 18),
          On("ShowShadowCheckBox"), Off("ShowSunlightDirectionCheckBox"),
          // an empty model, the wide caption
          Clear_, BarHidden,
          // view
          Cmd("PerspectiveViewProjection"), On("ShowAxesCheckBox"), On("ShowGridCheckBox"),
          On("ShowSkyBoxCheckBox"), Bar("GeneralObjectScaleTrackBar", 30), PresetA_, Cmd("StopSpinAnimation"),
          Bar("GeneralObjectScaleTrackBar", 30), ST(50), Off("UseTracingImageTransparencyCheckBox"),
          // vectors
          Cmd("HideSurfaceNormalVectors"), Cmd("HideAppliedLoadVectors"), Cmd("ShowReactionForceVectors"),
          Cmd("ShowVectorResultants"), Cmd("HideVectorComponents"), ColourOf("VectorsColorShape", "Shape6"),
          Colour_("FullyFixedNodesColorShape", kRed), Bar("GlobalLoadIntensityTrackBar", 100),
          Bar("LoadPositionTrackBar", 0), Bar("LoadAnimationIntensityTrackBar", 0),
          Bar("VectorScaleTrackBar", 100),
          // surface
          Cmd("HideWarpNetLines"), Cmd("ShowTextileSurfaceTransparency"), S(0),
          Entry("SurfaceTextureComboBox", 0), Cmd("HideCables"), Cmd("ShowCableForces"),
          // loading
          BarRange("LoadPositionTrackBar", -100, 100), Cmd("DisableSnowLoading"), Cmd("EnableWindLoading"),
          On("UseCpDistributionImageCheckBox"), On("ApplyLoadingMaskCheckBox"),
          Cmd("StartLoadingPositionAnimation"), Off("ShowPropsCheckBox"), Off("ShowWindDirectionCheckBox"),
          // camera
          Bar("CameraLookAtXTeTrackBar", 70), Bar("CameraLookAtZTeTrackBar", 48),
          Bar("PerspectiveHorizontalAngleTrackBar", 329), Bar("CameraPositionZTeTrackBar", 59),
          Bar("PerspectiveDistanceTrackBar", 380),
          // the first model
          On("RandomiseTextileSurfaceTextureCheckBox"), Load("Saddle.ovm"), FormFind_,
          Off("RandomiseTextileSurfaceTextureCheckBox")});

    // Angle and distance are animated at the same time, and the next step has to wait for both.
    step(2, "This demo introduces the Orvane design system", keep, {H(240), D(35)});
    // The last argument jumps over the unused numbers 4 to 19.
    step(3, "Orvane is a system for the design of doubly-curved structures", keep, {H(70)}, 20);
    // Undoes step 1's wind loading, moving load and red fixed nodes before the model is loaded.
    // The font name and bold box are set before the click that creates the fonts.
    step(20, "A main field of application is stressed textile architecture", keep,
         {Text("AnnotationTextFontNameEdit", "Verdana"), On("AnnotationTextBoldCheckBox"),
          Click("CreateFontsButton"), Entry("SkyBoxTextureComboBox", 2), On("ShowTreesCheckBox"),
          Off("Show3dTextCheckBox"), Off("ShowAppliedLoadVectorsTeCheckBox"),
          Off("ShowResidualForceVectorsTeCheckBox"), Cmd("DisableWindLoading"),
          Cmd("StopLoadingPositionAnimation"), T(100), S(1), Cmd("ShowTextileSurfaceTransparency"),
          Cmd("ShowWarpNetLines"), Cmd("HideWeftNetLines"), Cmd("ShowCables"), Cmd("HideCableForces"),
          ColourOf("FullyFixedNodesColorShape", "Shape14"), Load("SaddleSupport.ovm")});
    // The spin goes on through the following models until step 33 stops it.
    step(21, "For example here is a typical Saddle configuration", keep, {Cmd("StartSpinAnimation")});
    // Shows the weft lines in place of the warp lines used for the saddle, and lowers the object
    // scale from 30 to 20.
    step(22, "Radial cones are also common", keep,
         {Bar("GeneralObjectScaleTrackBar", 20), S(1), Cmd("ShowTextileSurfaceTransparency"),
          Cmd("HideWarpNetLines"), Cmd("ShowWeftNetLines"), Cmd("ShowCables"), Cmd("HideCableForces"),
          ColourOf("FullyFixedNodesColorShape", "Shape14"), Load("RadialFixed.ovm"), D(25), PH(8)});
    // Sets no object scale of its own and relies on the 20 from step 22; the warp lines come back.
    step(23, "... as are arch supported structures", keep,
         {S(1), Cmd("ShowTextileSurfaceTransparency"), Cmd("ShowWarpNetLines"), Cmd("HideWeftNetLines"),
          Cmd("ShowCables"), Cmd("HideCableForces"), ColourOf("FullyFixedNodesColorShape", "Shape14"),
          Load("DoubleArchNoCable.ovm"), D(27), PH(10)});
    // PresetA_ runs before the hide commands, so these have the last word on what is shown. The
    // scale drops to 10 for this model.
    step(24, "Structures may be small or large", keep,
         {Off("ShowTreesCheckBox"), PresetA_, Bar("GeneralObjectScaleTrackBar", 10), ST(100),
          Cmd("ShowTextileSurfaceTransparency"), Cmd("HideFixedNodes"), Cmd("HideWarpNetLines"),
          Cmd("HideWeftNetLines"), Cmd("HideCables"), Cmd("HideCableForces"), Load("Stadium.ovm"), D(33),
          PH(10)});
    // The load is set up in full before the model is loaded: intensity 100, no offset, no load
    // animation and neither the Cp image nor the mask. Step 33 switches the load type to none
    // again.
    step(25, "Pneumatic ETFE cushions are increasingly popular", keep,
         {Entry("SkyBoxTextureComboBox", 3),
          Off("ShowTreesCheckBox"),
          Bar("GeneralObjectScaleTrackBar", 30),
          S(1),
          Cmd("ShowTextileSurfaceTransparency"),
          T(30),
          Cmd("HideFixedNodes"),
          Cmd("HideWarpNetLines"),
          Cmd("HideWeftNetLines"),
          Cmd("ShowCables"),
          Cmd("HideCableForces"),
          Cmd("StopLoadingPositionAnimation"),
          Bar("GlobalLoadIntensityTrackBar", 100),
          Bar("LoadPositionTrackBar", 0),
          Bar("LoadAnimationIntensityTrackBar", 0),
          On("NormalLoadRadioButton"),
          Off("UseCpDistributionImageCheckBox"),
          Off("ApplyLoadingMaskCheckBox"),
          Off("AnimateLoadPositionCheckBox"),
          Off("AnimateLoadIntensityCheckBox"),
          Load("Cushion.ovm"),
          PH(9),
          LA(100, 100, 80),
          D(26)},
         33);
    // Switches axes, grid and sky off, then only the axes on, so that the next steps can add the
    // others one at a time. Clear_ makes this a step that may ask about unsaved changes.
    step(
        33, "Coordinate axes", keep,
        {Cmd("ShowFixedNodes"), Clear_, On("NoneLoadRadioButton"), Cmd("StopSpinAnimation"), LA(100, 100, 40),
         Bar("GeneralObjectScaleTrackBar", 35), Off("ShowAxesCheckBox"), Off("ShowGridCheckBox"),
         Off("ShowSkyBoxCheckBox"), On("AllowUserControlCheckBox"), On("ShowAxesCheckBox"), D(40)});
    step(34, "Construction grid", keep, {On("ShowGridCheckBox")}, 36);
    step(36, "Environment images and props may be used", keep, {On("ShowSkyBoxCheckBox")});
    // Takes away the sky and props but keeps the grid, leaving a plain background for the display
    // styles that follow.
    step(37, "Now we will consider the model visualisation", keep,
         {Off("ShowSkyBoxCheckBox"), Off("ShowPropsCheckBox"), On("ShowGridCheckBox")});
    // The shadow and sunlight boxes come after the presets, so that a preset cannot override them.
    step(38, "We need realistic visualisation styles", keep,
         {Load("SaddleSupport.ovm"), PresetA_, Cmd("ShowTies"), PresetA_, On("ShowShadowCheckBox"),
          Off("ShowSunlightDirectionCheckBox")});
    step(39, "We also need styles to visualise response data", keep, {Off("ShowShadowCheckBox"), PresetC_});
    // No preset is called here: shadow and sky are added on top of preset C from step 39, which is
    // what the caption shows.
    step(40, "Display styles for all objects can be mixed", keep,
         {On("ShowShadowCheckBox"), On("ShowSkyBoxCheckBox")});
    // Gives the caption the annotation colour to mark an invitation to the user. Step 42 keeps it,
    // and step 50 returns to white.
    step(41, "Try changing the view using left mouse button", annotation,
         {Cmd("StopSpinAnimation"), On("AllowUserControlCheckBox")});
    step(42, "Try changing the zoom using right mouse button", keep,
         {Cmd("StopSpinAnimation"), On("AllowUserControlCheckBox")}, 50);
    // The red comes after PresetA_ so that it stays whatever colours the preset sets.
    step(50, "Popup feedback on the object attributes is provided", white,
         {PresetA_, Off("ShowShadowCheckBox"), Colour_("FullyFixedNodesColorShape", kRed)});
    step(51, "For example here are the coordinates of Corner 1", keep, {HL(99000001)});
    // One row for each corner: n = 2 gives step 52, the caption at index 0 and node 99000002; n =
    // 6 gives step 56 and node 99000006. The table of captions must cover n - 2 for the whole
    // range.
    for (int n = 2; n <= 6; ++n) step(50 + n, kCornerCaptions[n - 2], keep, {HL(99000000 + n)});
    // The search for the nearest object stays on through step 58, and step 59 turns it off
    // together with the user's control of the view.
    step(57, "Try dragging the supports with left mouse button", annotation,
         {On("FindNearestObjectTypeCheckBox")});
    // Only the caption changes; the actions are left to the user.
    step(58, "Try dragging the supports with right mouse button", keep, {});
    step(59, "Lets now form-find an example", white,
         {Off("FindNearestObjectTypeCheckBox"), Off("AllowUserControlCheckBox")});
    // The first step after the dragging that replaces the model. It also selects the orthographic
    // projection, which the zoom and offset animations of the next steps are meant for.
    step(60, "Architectural concept sketches: Plan view", keep,
         {Off("ShowSkyBoxCheckBox"), Clear_, Off("ShowShadowCheckBox"), Cmd("ShowTracingImageZ"),
          Cmd("OrthographicViewProjection"), Cmd("PlanPresetView"), On("ShowTracingAs2dArrayCheckBox")});
    step(61, "Architectural concept sketches: Front view", keep, {Z(15), OX(-9), Cmd("ShowTracingImageY")});
    step(62, "Architectural concept sketches: Side view", keep, {Cmd("ShowTracingImageX")});
    // Five animations start together, and the Next button comes back only when the last of them
    // has finished.
    step(63, "We will view these in their 3D locations", keep, {H(40), V(-70), Z(16), OX(-6), OY(-1)});
    step(64, "This is what we want to create", keep, {Off("ShowTracingAs2dArrayCheckBox")}, 70);
    // Steps 70 to 74 compare the model with the sketches. Both tracing images start at 2000 and
    // the view from above, with vertical angle -90 and zoom 8.
    step(70, "Compare the final model to the concept sketches", keep,
         {Load("Saddle.ovm"), ColourOf("TextileSurfaceColorShape", "Shape21"), Cmd("HideTextileLinks"),
          Cmd("HideWarpNetLines"), Cmd("HideWeftNetLines"), Cmd("HideCurvatureLines"),
          Cmd("UnHighlightAllNodes"), Bar("TracingImageXTrackBar", 2000), Bar("TracingImageYTrackBar", 2000),
          On("ShowCornerOrthoLinesCheckBox"), H(0), V(-90), Z(8), OX(0), OY(-4), T(100)});
    // The three watched nodes and the transparency of 60 carry over to the other side views. From
    // here each step turns the view by 90 degrees and moves the tracing images to suit it.
    step(71, "Left side view", keep,
         {W(99000001), W(99000004), W(99000008), Off("UseTracingImageTransparencyCheckBox"),
          Cmd("ShowTextileSurfaceTransparency"), T(60), Bar("TracingImageXTrackBar", 2000),
          Bar("TracingImageYTrackBar", 2000), H(90)});
    step(72, "Back view", keep,
         {Bar("TracingImageXTrackBar", 2000), Bar("TracingImageYTrackBar", 0), H(180)});
    step(73, "Right side view", keep,
         {Bar("TracingImageXTrackBar", 0), Bar("TracingImageYTrackBar", 0), H(270)});
    step(74, "Front view", keep, {Bar("TracingImageXTrackBar", 0), Bar("TracingImageYTrackBar", 2000), H(0)},
         80);
    // Repeats the four views of steps 71 to 74 with the images at the opposite positions: here 0
    // and 0, where step 71 had 2000 and 2000. The transparency now lies on the images and not on
    // the surface.
    step(80, "Left side view", keep,
         {On("UseTracingImageTransparencyCheckBox"), Cmd("HideTextileSurfaceTransparency"),
          Bar("TracingImageXTrackBar", 0), Bar("TracingImageYTrackBar", 0), H(90)});
    step(81, "Back view", keep,
         {Bar("TracingImageXTrackBar", 0), Bar("TracingImageYTrackBar", 2000), H(180)});
    step(82, "Right side view", keep,
         {Bar("TracingImageXTrackBar", 2000), Bar("TracingImageYTrackBar", 2000), H(270)});
    step(83, "Front view", keep, {Bar("TracingImageXTrackBar", 2000), Bar("TracingImageYTrackBar", 0), H(0)},
         90);
    // Loads the shape before the corners were moved and form-finds it, so steps 92 to 100 can drag
    // it to the sketch.
    step(90, "We can match the model to the sketch", keep,
         {Load("Undragged.ovm"), FormFind_, V(0), Z(8), OX(0), OY(-3), T(100)});
    step(91, "... by dragging the corners to the desired geometry", keep,
         {Off("UseTracingImageTransparencyCheckBox"), Cmd("ShowTextileSurfaceTransparency"), T(60)});
    // The three moves act on the same node, one for each coordinate: x 40, y 120 and z 40.
    // Highlighting it first shows which corner is meant.
    step(92, "Dragging corner 4", keep,
         {HL(99000004), MX(99000004, 40), MY(99000004, 120), MZ(99000004, 40)});
    step(93, "Dragging corner 6", keep,
         {HL(99000006), MX(99000006, 160), MY(99000006, 140), MZ(99000006, 40)});
    // PH(10) sets a perspective height although the view stays orthographic until step 99 changes
    // the projection.
    step(94, "Dragging is not restricted to orthogonal views", keep, {V(-75), H(150), Z(10), PH(10)});
    // Corner 5 is moved in two steps, first x and y and then the height in step 96, so that each
    // caption matches a single direction.
    step(95, "Dragging corner 5 horizontally", keep,
         {T(80), HL(99000005), MX(99000005, 110), MY(99000005, 150)});
    step(96, "Dragging corner 5 vertically", keep, {T(90), HL(99000005), MZ(99000005, 100)});
    step(97, "Dragging corner 1", keep,
         {T(100), HL(99000001), MX(99000001, 90), MY(99000001, 10), MZ(99000001, 100)});
    // Switches the links and curvature lines on while the last corners are moved; step 110 hides
    // them again.
    step(98, "Dragging corner 8", keep,
         {Cmd("ShowTextileLinks"), Cmd("ShowCurvatureLines"), HL(99000008), MX(99000008, 170),
          MY(99000008, 40), MZ(99000008, 20)});
    // The projection is changed before the corner is moved, so the move is seen in perspective.
    step(99, "Here is the current design in perspective view", keep,
         {Cmd("PerspectiveViewProjection"), HL(99000003), MX(99000003, 30), MY(99000003, 60),
          MZ(99000003, 20), T(100)});
    // Transparency is handed from the surface to the tracing images, and the last of the eight
    // corners moves in the same step.
    step(100, "Here is the current design in perspective view", keep,
         {On("ShowSkyBoxCheckBox"), On("UseTracingImageTransparencyCheckBox"),
          Cmd("HideTextileSurfaceTransparency"), T(40), H(280), HL(99000007), MX(99000007, 180),
          MY(99000007, 90), MZ(99000007, 20)});
    // Steps 101 to 105 move only the tracing images. The later rows have null captions, so this
    // sentence stays on the strip throughout.
    step(101, "Reference sketches may be positioned anywhere", keep, {TX(1000)});
    step(102, nullptr, keep, {TY(400)});
    step(103, nullptr, keep, {TY(1400)});
    step(104, nullptr, keep, {Cmd("StartSpinAnimation"), TY(600)});
    step(105, nullptr, keep, {TY(2000)}, 110);
    // PresetC_ comes before the hide commands, which then adjust it. The spin started in step 104
    // ends here.
    step(110, "Textile stress ratios can be simply varied", keep,
         {Entry("SkyBoxTextureComboBox", 3), Cmd("StopSpinAnimation"), PresetC_, Cmd("HideTextileLinks"),
          Cmd("HideCurvatureLines"), Cmd("HideTies"), Off("ShowCornerOrthoLinesCheckBox"), T(0),
          Cmd("UnHighlightAllNodes"), H(300), D(40)});
    // The order matters at the end of the row. The model is loaded first, BarBound puts the slider
    // at half its maximum, the selection is narrowed to the weft links, and only then is the
    // stress ratio applied to them.
    step(111, "Try varying the weft stress:", annotation,
         {Cmd("HideTracingImageX"), Cmd("HideTracingImageY"), Cmd("HideTracingImageZ"),
          Load("ElasticBoundarySaddle.ovm"), Bar("AnnotationXTrackBar", -8), Bar("AnnotationYTrackBar", 20),
          Bar("AnnotationZTrackBar", 12), Bar("Text3dScaleTrackBar", 30), On("Show3dTextCheckBox"), BarBound,
          BarShown, Call(DeselectAllLinks), Call(SelectWeftLinks), Call(ApplyStressRatio)});
    // Hides the bar before the tour leaves step 111, as other numbers do not bind it to the stress
    // slider.
    step(112, "It is important to know about the support reaction forces", white,
         {Off("Show3dTextCheckBox"), BarHidden}, 120);
    // Loading is followed by form-finding, so the reaction forces shown next belong to a computed
    // shape. The caption about them stays from step 112.
    step(120, nullptr, keep,
         {Off("Show3dTextCheckBox"), PresetA_, Off("ShowPropsCheckBox"), On("ShowGridCheckBox"),
          On("ShowSkyBoxCheckBox"), Load("Saddle.ovm"), FormFind_,
          Colour_("FullyFixedNodesColorShape", kRed)});
    step(121, "These are the resultants", keep,
         {Off("ShowAppliedLoadVectorsTeCheckBox"), On("ShowVectorResultantsCheckBox"),
          Cmd("HideVectorComponents"), Cmd("ShowReactionForceVectors")});
    step(122, nullptr, keep, {Cmd("StartSpinAnimation")});
    // Resultants go off as components come on, so the two are not drawn over each other.
    step(123, "We may be interested in inspecting the components", keep,
         {Off("ShowVectorResultantsCheckBox"), Cmd("ShowVectorComponents"), Cmd("ShowReactionForceVectors")});
    // Steps 124 to 128 move the camera's target from node to node; the close distance of 8 set
    // here holds until step 129 draws back to 40.
    step(124, "Reaction forces Node 1", keep, {LN(99000001), D(8)});
    step(125, "Reaction forces Node 2", keep, {PH(4), LN(99000002)});
    step(126, "Reaction forces Node 3", keep, {LN(99000003)});
    step(127, "Reaction forces Node 4", keep, {LN(99000004)});
    step(128, "Reaction forces Node 5", keep, {LN(99000005)});
    step(129, "Reaction forces Node 5", keep, {PH(10), D(40)});
    // Prepares the display before the model is loaded: components off, resultants on, supports
    // visible. Step 131 then creates the supports on the form-found model.
    step(130, "We need to create supports to match the reactions", keep,
         {Entry("SkyBoxTextureComboBox", 2), On("ShowTreesCheckBox"), Off("ShowPropsCheckBox"),
          On("ShowGridCheckBox"), Cmd("ShowTies"), Cmd("HideReactionForceVectors"),
          Cmd("HideVectorComponents"), Cmd("ShowReactionForceVectors"), Cmd("ShowVectorResultants"),
          Cmd("ShowTextileSurfaceTransparency"), ST(90), Load("Saddle.ovm"), FormFind_, LA(100, 100, 40)});
    // The prepare button is clicked before the create button; the actions run strictly from left
    // to right.
    step(131, "Here are the automatically created supports", keep,
         {Cmd("HideReactionForceVectors"), Click("PrepareForSupportUpdatesButton"),
          Click("CreateSupportsButton")});
    // Binding comes before showing, so the bar appears with the right range and position.
    step(132, "Try varying the mast bottom insets:", annotation,
         {Cmd("StopSpinAnimation"), H(300), BarBound, BarShown});
    // The bar is still visible from step 132, so it is only bound again, now to the tie offset.
    step(133, "Try varying the stay offsets:", keep, {BarBound});
    step(134, "Complex arches can also be generated", white,
         {BarHidden, LA(100, 100, 40), Clear_, Load("DoubleArchNoCable.ovm"), FormFind_,
          Bar("GeneralObjectScaleTrackBar", 15)});
    // The four arch sliders are all set to 200 and the double arch switched off before the truss
    // is created, so that the click finds these values.
    step(135, "Here is an external arch", keep,
         {Click("PrepareForSupportUpdatesButton"), Bar("ArchEndsDepthTrackBar", 200),
          Bar("ArchMiddleDepthTrackBar", 200), Bar("ArchEndsWidthTrackBar", 200),
          Bar("ArchMiddleWidthTrackBar", 200), Off("DoubleBoundaryArchCheckBox"),
          Click("CreateArchTrussButton")});
    // The sliders are set after the binding, which itself starts the bar at 200, so bar and
    // sliders agree.
    step(136, "Try varying the depth:", annotation,
         {BarBound, BarShown, Bar("ArchEndsDepthTrackBar", 200), Bar("ArchMiddleDepthTrackBar", 200),
          Bar("ArchEndsWidthTrackBar", 200), Bar("ArchMiddleWidthTrackBar", 200), D(25)});
    // The same bar now drives the width. Each of these steps needs its own case in both
    // BindDemoTrackBar and DemoTrackBarChange.
    step(137, "Try varying the width:", keep, {BarBound, H(100)});
    step(138, "Try varying the end depths:", keep, {BarBound, H(170), D(30)});
    step(139, "Try varying the end widths:", keep, {BarBound, H(285)});
    // Narrow ends of 10 against a middle of 100 by 200 make the taper visible. The bar is hidden
    // while the sliders change.
    step(140, "Other arch configurations may also be generated", white,
         {BarHidden, On("DoubleBoundaryArchCheckBox"), Bar("ArchEndsDepthTrackBar", 10),
          Bar("ArchMiddleDepthTrackBar", 100), Bar("ArchEndsWidthTrackBar", 10),
          Bar("ArchMiddleWidthTrackBar", 200), Cmd("ShowTextileSurfaceTransparency"), T(80), D(25)});
    // Moves the middle width alone, so the ends keep the 10 given in step 140.
    step(141, "Try varying the middle width:", annotation, {BarBound, BarShown, D(20)});
    step(142, "We need to analyse structures under applied loading", white,
         {BarHidden, Off("ShowTreesCheckBox"), Clear_}, 150);
    // OY(-4) is an orthographic offset, set ahead of step 151, which changes to that projection.
    step(150, "We will start with the simple saddle again", keep,
         {T(70), Cmd("StopSpinAnimation"), H(120), PH(16), Load("Saddle.ovm"), FormFind_,
          Bar("GeneralObjectScaleTrackBar", 30), OY(-4)});
    // Sets the whole loading state explicitly: a uniform load of 10 along constant Z, without Cp
    // image or mask. The vectors are enlarged to 300 to suit the low intensity, and their yellow
    // comes after PresetC_.
    step(151, "Snow loading may be performed with uniform distribution", keep,
         {Cmd("OrthographicViewProjection"), Cmd("FrontPresetView"), Cmd("EnableSnowLoading"), PresetC_,
          Cmd("ShowTextileSurfaceTransparency"), Cmd("HideReactionForceVectors"),
          Cmd("HideSurfaceNormalVectors"), Cmd("HideVectorComponents"), Cmd("ShowAppliedLoadVectors"),
          Cmd("ShowVectorResultants"), Colour_("VectorsColorShape", kYellow),
          Bar("GlobalLoadIntensityTrackBar", 10), Bar("LoadPositionTrackBar", 0),
          Bar("LoadAnimationIntensityTrackBar", 0), Bar("VectorScaleTrackBar", 300),
          On("ConstantZLoadRadioButton"), Off("UseCpDistributionImageCheckBox"),
          Off("ApplyLoadingMaskCheckBox")});
    // The intensity keeps changing while steps 153 to 156 turn the view through a full circle;
    // step 157 stops it.
    step(152, "Varying the uniform snow loading intensity", keep, {Cmd("StartLoadingIntensityAnimation")});
    step(153, nullptr, keep, {H(90)});
    step(154, nullptr, keep, {H(180)});
    step(155, nullptr, keep, {H(270)});
    step(156, nullptr, keep, {H(0)});
    // Turns the mask on, which makes the load non-uniform, and raises the intensity from 10 to 50
    // while the vector scale goes back to 100.
    step(157, "Non-uniform snow distributions may also be analysed", keep,
         {Cmd("StopLoadingIntensityAnimation"), S(0), Entry("SurfaceTextureComboBox", 1),
          Bar("GlobalLoadIntensityTrackBar", 50), Bar("LoadPositionTrackBar", 0),
          Bar("LoadAnimationIntensityTrackBar", 0), Bar("VectorScaleTrackBar", 100),
          Off("UseCpDistributionImageCheckBox"), On("ApplyLoadingMaskCheckBox")});
    // The ponding contour is on only from here to step 160, which switches to wind.
    step(158, "Varying the non-uniform snow loading location", keep,
         {On("ShowPondingContourCheckBox"), Cmd("StartLoadingPositionAnimation")});
    step(159, "Areas liable to ponding can be found", keep,
         {Cmd("PerspectiveViewProjection"), H(260), PH(16), D(26), Bar("LoadPositionTrackBar", 0)});
    // Snow is disabled before wind is enabled. The Cp image and the mask are both on, unlike in
    // the snow steps.
    step(160, "Highly complex wind loading distributions may be analysed", keep,
         {Off("ShowPondingContourCheckBox"), Bar("GlobalLoadIntensityTrackBar", 30),
          Bar("LoadPositionTrackBar", 0), Cmd("OrthographicViewProjection"), Cmd("FrontPresetView"),
          Cmd("DisableSnowLoading"), Cmd("EnableWindLoading"), Bar("GlobalLoadIntensityTrackBar", 100),
          Bar("LoadPositionTrackBar", 0), Bar("LoadAnimationIntensityTrackBar", 0),
          Bar("VectorScaleTrackBar", 200), On("NormalLoadRadioButton"), On("UseCpDistributionImageCheckBox"),
          On("ApplyLoadingMaskCheckBox"), Cmd("StartLoadingPositionAnimation")});
    step(161, nullptr, keep, {H(90)});
    step(162, nullptr, keep, {H(180)});
    step(163, nullptr, keep, {H(270)});
    step(164, nullptr, keep, {H(0)});
    // Loads the model with its supports. The wind settings of step 160 are not repeated, as they
    // are state of the window and still apply.
    step(165, "Now we apply wind loading to the complete structure", keep,
         {Bar("LoadPositionTrackBar", 0), Load("SaddleSupport.ovm"), FormFind_});
    step(166, nullptr, keep, {H(90)});
    // Two watched keys are corners and the third is another node; the watches are set before the
    // view turns on.
    step(167, "Nodal positions may be monitored", keep, {W(99000004), W(99000007), W(41083108), H(180)});
    step(168, nullptr, keep, {H(270)});
    // The order is needed: the elements are created before they are watched. Here 41083108 is the
    // key of a textile element, while step 167 passed the same number as a node key.
    step(169, "Textile stresses may be monitored", keep,
         {Load("SaddleSupport.ovm"), Call(Materi), Call(Elastify), Click("CreateTextileElementsButton"),
          Off("ShowWatchTextileElementsGraphCheckBox"), Cmd("UnHighlightAllNodes"), WT(41083108),
          WT(41063104)});
    step(170, nullptr, keep, {Cmd("PerspectiveViewProjection"), H(30), PH(16), D(30)});
    step(171, nullptr, keep, {H(130)}, 180);
    // Clears the highlights and ends the wind load and its moving position from the loading steps,
    // so that only the displacement of the mast bases is seen next.
    step(180, "Construction tolerance can be systematically checked", keep,
         {Cmd("UnHighlightAllNodes"), Cmd("UnHighlightAllTextileElements"), S(1), Cmd("DisableWindLoading"),
          Cmd("StopLoadingPositionAnimation"), Cmd("HideReactionForceVectors"),
          Cmd("HideSurfaceNormalVectors"), Cmd("HideAppliedLoadVectors"), H(210), D(30)});
    step(181, "Moving base of Mast 3 horizontally", keep,
         {MX(99910004, 40), MY(99910004, 120), MZ(99910004, 0)});
    step(182, "The sensitivity can be determined", keep, {H(310), PH(6)});
    step(183, "Moving base of Mast 9 horizontally", keep,
         {MX(99910009, 140), MY(99910009, 20), MZ(99910009, 0)});
    // Repeats x and y from step 183 and changes only z, from 0 to 1, so the difference between the
    // two steps is a purely vertical move.
    step(184, "Moving base of Mast 9 vertically", keep,
         {MX(99910009, 140), MY(99910009, 20), MZ(99910009, 1)}, 190);
    // The sun's day slider is set to the middle of its scale before the animation starts. ST(100)
    // and the shadow follow PresetA_ so that they override it.
    step(190, "The shading provided is often important", keep,
         {Off("Show3dTextCheckBox"), Off("ShowAppliedLoadVectorsTeCheckBox"),
          Off("ShowResidualForceVectorsTeCheckBox"), Cmd("DisableWindLoading"),
          Cmd("StopLoadingPositionAnimation"), Bar("PropsTranslationZTrackBar", -3),
          Cmd("PerspectiveViewProjection"), PresetA_, ST(100), Cmd("ShowTextileSurfaceTransparency"), H(190),
          PH(4), On("ShowShadowCheckBox"), Off("ShowSunlightDirectionCheckBox"), BarHalfMax("SunDayTrackBar"),
          On("AnimateSunPositionCheckBox")});
    // Stops the sun before the scene is rebuilt, so the shadow stands still for this view. The
    // prop texture is chosen before the button that loads the base prop.
    step(191, "This is particularly important for sporting facilities", keep,
         {Off("AnimateSunPositionCheckBox"),
          Bar("GeneralObjectScaleTrackBar", 10),
          Bar("PropsTranslationZTrackBar", 1),
          Entry("PropTextureComboBox", 1),
          Click("LoadBasePropButton"),
          On("ShowPropsCheckBox"),
          Off("ShowGridCheckBox"),
          Load("Stadium.ovm"),
          Cmd("PerspectiveViewProjection"),
          PresetA_,
          ST(100),
          Cmd("ShowTextileSurfaceTransparency"),
          Cmd("HideWarpNetLines"),
          Cmd("HideCables"),
          Cmd("HideCableForces"),
          BarHalfMax("SunDayTrackBar"),
          On("ShowShadowCheckBox"),
          Off("ShowSunlightDirectionCheckBox"),
          Off("AnimateSunPositionCheckBox"),
          H(0),
          PH(12)});
    step(192, "Shading analysis can be performed", keep,
         {Cmd("OrthographicViewProjection"), Cmd("PlanPresetView"), Bar("PropsTranslationZTrackBar", -3),
          T(100), Off("ShowSunlightDirectionCheckBox")});
    // Works only on zoom and offset, relying on the orthographic plan view from step 192.
    step(193, "Shading can be predicted for specific place and time", keep, {Z(13), OY(-5)});
    step(194, "The variation over any day can be animated", keep, {On("AnimateSunPositionCheckBox")}, 198);
    // Brings back the smaller model at scale 30 with the grid in place of the props, and turns the
    // sunlight direction on, which the earlier shading steps kept off.
    step(198, "Sunlight rays can help", keep,
         {CloseScriptServer, Bar("GeneralObjectScaleTrackBar", 30), Off("ShowPropsCheckBox"),
          On("ShowGridCheckBox"), Load("SaddleSupport.ovm"), PresetA_, On("AnimateSunPositionCheckBox"),
          On("ShowSunlightDirectionCheckBox")});
    // The highest number of the table; the press after it brings the counter to 200, and
    // NextButtonClick ends the tour.
    step(199, nullptr, keep,
         {CloseScriptServer, Bar("PropsTranslationZTrackBar", -3), Cmd("PerspectiveViewProjection"), H(190),
          PH(4)});
    return s;
}

}  // namespace

const std::vector<DemoStep>& DemoSteps() {
    // Built on first use, after the action constants above have been initialised, and kept for the
    // whole run. The pointers handed out by FindDemoStep therefore stay valid.
    static const std::vector<DemoStep> steps = BuildDemoSteps();
    return steps;
}

// Asking for 4 finds the row of step 20 as the first one not below it; the numbers differ, so the
// result is null. This only works on rows in ascending order.
const DemoStep* FindDemoStep(int number) {
    const std::vector<DemoStep>& steps = DemoSteps();
    auto it = std::lower_bound(steps.begin(), steps.end(), number,
                               [](const DemoStep& step, int n) { return step.number < n; });
    return it != steps.end() && it->number == number ? &*it : nullptr;
}

// Lets NextButtonClick ask about unsaved changes before the step runs. Loading a file and clearing
// the model both count.
bool StepReplacesModel(const DemoStep& step) {
    return std::any_of(step.actions.begin(), step.actions.end(), [](const DemoAction& a) {
        return a.kind == K::LoadModel || (a.kind == K::Call && a.call == ClearModel);
    });
}

// [SECTION] Running actions
// -------------------------------------------------------------------------------------
namespace {

// True for the actions that set or click a control named in the action (IsKindOf tells which kinds fit).
bool NamesControl(const DemoAction& a) {
    // Commands, model loads, calls and the demo bar name no control in the window, so the check
    // for missing controls passes over them. A new kind that names a control belongs in this list
    // and in IsKindOf.
    switch (a.kind) {
        case K::Check:
        case K::Position:
        case K::PositionHalfMax:
        case K::Range:
        case K::ItemIndex:
        case K::Text:
        case K::Click:
        case K::Colour:
        case K::ColourOf:
        case K::CaptionColourOf:
            return true;
        default:
            return false;
    }
}

template <typename T>
T* Named(TForm1& form, const char* name) {
    // Null both for an unknown name and for a control of another type. The callers then do
    // nothing, so a misspelt name in the table shows up only through DemoControlsMissingFrom.
    return dynamic_cast<T*>(form.FindControl(name));
}

// Tries the three clickable types in turn; a name that fits none of them is passed over silently.
void ClickNamed(TForm1& form, const char* name) {
    Control* c = form.FindControl(name);
    if (auto* b = dynamic_cast<Button*>(c)) return b->Click();
    if (auto* sb = dynamic_cast<SpeedButton*>(c)) return sb->Click();
    if (auto* m = dynamic_cast<MenuItem*>(c)) return m->Click();
}

// One action serves check boxes and radio buttons, so the table can use On for a load type as
// well.
void CheckNamed(TForm1& form, const char* name, bool on) {
    Control* c = form.FindControl(name);
    if (auto* box = dynamic_cast<CheckBox*>(c)) return box->SetChecked(on);
    if (auto* radio = dynamic_cast<RadioButton*>(c)) return radio->SetChecked(on);
}

bool IsKindOf(Control* c, const DemoAction& a) {
    // Mirrors the casts that RunDemoAction and its helpers make. If an action learns to accept
    // another control type, it must be added here too, or a valid name is reported as missing.
    switch (a.kind) {
        case K::Check:
            return dynamic_cast<CheckBox*>(c) || dynamic_cast<RadioButton*>(c);
        case K::Position:
        case K::PositionHalfMax:
        case K::Range:
            return dynamic_cast<TrackBar*>(c);
        case K::ItemIndex:
            return dynamic_cast<ComboBox*>(c);
        case K::Text:
            return dynamic_cast<Edit*>(c);
        case K::Click:
            return dynamic_cast<Button*>(c) || dynamic_cast<SpeedButton*>(c) || dynamic_cast<MenuItem*>(c);
        case K::Colour:
        case K::ColourOf:
        case K::CaptionColourOf:
            return dynamic_cast<ColorSwatch*>(c);
        default:
            return true;
    }
}

}  // namespace

// Carries out one action on the main window; the strip itself is needed only for the caption
// colour and the demo bar. Controls that are not found are skipped, so a step still runs its other
// actions.
void RunDemoAction(TForm1& form, TDemoControllerForm& demo, const DemoAction& a) {
    switch (a.kind) {
        case K::Command:
            return SetGuiStateCommand(form, a.text);
        case K::CommandInt:
            return SetGuiStateCommandInt(form, a.text, a.a);
        case K::CommandDouble:
            return SetGuiStateCommandDouble(form, a.text, a.value);
        case K::CommandIntVector:
            return SetGuiStateCommandIntVector(form, a.text, a.a, a.b, a.c);
        case K::LoadModel:
            // The path is the application folder, the demo folder and the mapped name:
            // "Saddle.ovm" is loaded from Projects/Demo/Ex6.ovm.
            SetGuiStateCommandString(form, "LoadModel",
                                     form.ApplicationFolder + "Projects/Demo/" + MapDemoModelName(a.text));
            return form.ModelChanges.MarkUnchanged();  // the demo's model from now on
        case K::Check:
            return CheckNamed(form, a.name, a.a != 0);
        case K::Position:
            if (auto* bar = Named<TrackBar>(form, a.name)) bar->SetPosition(a.a);
            return;
        case K::PositionHalfMax:
            // Whole-number division: a maximum of 365 would give 182.
            if (auto* bar = Named<TrackBar>(form, a.name)) bar->SetPosition(bar->Max() / 2);
            return;
        case K::Range:
            if (auto* bar = Named<TrackBar>(form, a.name)) bar->SetRange(a.a, a.b);
            return;
        case K::ItemIndex:
            if (auto* combo = Named<ComboBox>(form, a.name)) combo->SetItemIndex(a.a);
            return;
        case K::Text:
            if (auto* edit = Named<Edit>(form, a.name)) edit->SetText(a.text);
            return;
        case K::Click:
            return ClickNamed(form, a.name);
        case K::Colour:
            if (auto* swatch = Named<ColorSwatch>(form, a.name)) swatch->SetBrushColor(a.colour);
            return;
        case K::ColourOf: {
            auto* swatch = Named<ColorSwatch>(form, a.name);
            auto* from = Named<ColorSwatch>(form, a.text);
            // Copies the colour as it is at this moment; both swatches must exist, otherwise the
            // target keeps its own.
            if (swatch && from) swatch->SetBrushColor(from->BrushColor());
            return;
        }
        case K::CaptionColourOf:
            if (auto* swatch = Named<ColorSwatch>(form, a.name))
                demo.DemoLabel.SetFontColor(swatch->BrushColor());
            return;
        case K::Call:
            if (a.call) a.call(form);
            return;
        case K::DemoBar:
            // Binding goes by the strip's step counter, so this action is meaningful only while
            // its own step is running.
            if (a.a == 2) return demo.BindDemoTrackBar();
            return demo.ShowDemoTrackBar(a.a == 1);
        case K::CloseScriptServer:
            // The window may not exist or may be closed already; the first test guards the second.
            if (OrvaneScriptServerForm && OrvaneScriptServerForm->Visible()) OrvaneScriptServerForm->Close();
            return;
    }
}

// Checks the names in the table against the live window without changing it. The set removes
// repeats, as many steps name the same control, and returns the names sorted.
std::vector<std::string> DemoControlsMissingFrom(TForm1& form) {
    std::set<std::string> missing;
    auto check = [&](const char* name, const DemoAction& a) {
        Control* c = form.FindControl(name);
        // A control of the wrong type counts as missing, because the action would skip it just the
        // same.
        if (!c || !IsKindOf(c, a)) missing.insert(name);
    };
    // The sliders the demo bar is bound to.
    for (const char* slider : {"DemoScaleForceDensitiesTrackBar", "MastBottomInsetTrackBar",
                               "TieOffsetTrackBar", "ArchMiddleDepthTrackBar", "ArchMiddleWidthTrackBar",
                               "ArchEndsDepthTrackBar", "ArchEndsWidthTrackBar"})
        check(slider, Bar(slider, 0));
    for (const DemoStep& step : DemoSteps()) {
        for (const DemoAction& a : step.actions) {
            if (!NamesControl(a)) continue;
            check(a.name, a);
            // The source swatch is held in the text, so it needs a check of its own. The same
            // action is passed, as both ends must be colour swatches.
            if (a.kind == K::ColourOf) check(a.text, a);
        }
    }
    return {missing.begin(), missing.end()};
}

}  // namespace orvane
