// The main window's frame loop: set-up, projection, camera transform, RenderFrame with the view animations in
// their order, RenderAxesAndGrid, and the hooks that connect the view to the window (see form1_view.h).

#include <GL/gl.h>

#include <cmath>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "app/form1.h"
#include "app/form1_view.h"
#include "app/form1_view_readers.h"
#include "app/other_forms.h"
#include "model/globals.h"
#include "view/view_animation_steps.h"
#include "view/view_camera.h"
#include "view/view_setup.h"

namespace orvane {

unsigned char ViewPanelHasKeyFocus = 0;

Form1ViewState::Form1ViewState() : viewReaders(std::make_unique<Form1ViewReaders>()) {}
Form1ViewState::~Form1ViewState() = default;

namespace {

// The view's edits are read with the window's console as the place for "not a number" reports.
double ReadEdit(TForm1& form, DecimalFieldReader& reader, const Edit& edit) {
    return reader.Read(edit.Text(), &form.Console);
}

int ReadIntegerEdit(TForm1& form, DecimalFieldReader& reader, const Edit& edit) {
    const double v = ReadEdit(form, reader, edit);
    if (!(std::abs(v) < 2.0e9)) return v > 0 ? 2000000000 : -2000000000;
    return static_cast<int>(std::trunc(v));
}

ViewCamera CameraOf(TForm1& form) {
    Form1ViewReaders& r = *form.viewReaders;
    ViewSection& v = form.View;
    ViewCamera camera;
    camera.perspective = v.PerspectiveViewCheckBox.Checked();
    camera.offsetX = form.OrthographicViewOffsetX;
    camera.offsetY = form.OrthographicViewOffsetY;
    camera.verticalAngle = form.ViewVerticalAngle;
    camera.horizontalAngle = form.ViewHorizontalAngle;
    if (camera.perspective) {
        camera.eye[0] = ReadEdit(form, r.cameraX, v.CameraPositionXTeLabeledEdit);
        camera.eye[1] = ReadEdit(form, r.cameraY, v.CameraPositionYTeLabeledEdit);
        camera.eye[2] = ReadEdit(form, r.cameraZ, v.CameraPositionZTeLabeledEdit);
        camera.lookAt[0] = ReadEdit(form, r.lookAtX, v.CameraLookAtXTeLabeledEdit);
        camera.lookAt[1] = ReadEdit(form, r.lookAtY, v.CameraLookAtYTeLabeledEdit);
        camera.lookAt[2] = ReadEdit(form, r.lookAtZ, v.CameraLookAtZTeLabeledEdit);
    }
    return camera;
}

bool Skipping() { return DemoControllerForm && DemoControllerForm->FastModeCheckBox.Checked(); }

CheckBox& BoxOf(TForm1& form, ModelAnimation animation) {
    switch (animation) {
        case ModelAnimation::NodeTranslation:
            return form.TasksMisc.AnimateToTranslateNodePositionCheckBox;
        case ModelAnimation::LoadIntensity:
            return form.Loading.AnimateLoadIntensityCheckBox;
        case ModelAnimation::TracingImageX:
            return form.TasksMisc.AnimateToTracingImageXCheckBox;
        case ModelAnimation::TracingImageY:
            return form.TasksMisc.AnimateToTracingImageYCheckBox;
        case ModelAnimation::LoadPosition:
            break;
    }
    return form.Loading.AnimateLoadPositionCheckBox;
}

constexpr ModelAnimation kModelAnimations[] = {ModelAnimation::NodeTranslation, ModelAnimation::LoadIntensity,
                                               ModelAnimation::LoadPosition, ModelAnimation::TracingImageX,
                                               ModelAnimation::TracingImageY};

std::optional<std::string>& DemoSettingsOf(TForm1& form, ModelAnimation animation) {
    return form.DemoModelAnimationSettings[static_cast<int>(animation)];
}

// Before a piece of the demo's work or a frame of a model animation: an animation of the demo's whose
// settings are no longer those the demo's work left is the user's from now on (so is one that has ended; a
// new start decides anew).
void HandOverChangedAnimations(TForm1& form) {
    for (ModelAnimation animation : kModelAnimations) {
        std::optional<std::string>& demo = DemoSettingsOf(form, animation);
        if (demo && (!BoxOf(form, animation).Checked() || ModelAnimationSettings(form, animation) != *demo))
            demo.reset();
    }
}

// After a piece of the demo's work: what it set is the demo's.
void NoteDemoAnimationSettings(TForm1& form) {
    for (ModelAnimation animation : kModelAnimations) {
        std::optional<std::string>& demo = DemoSettingsOf(form, animation);
        if (demo) demo = ModelAnimationSettings(form, animation);
    }
}

// One frame of a model animation: the demo's own work while the animation is the demo's.
class DemoFrame {
  public:
    DemoFrame(TForm1& form, ModelAnimation animation) {
        if (!form.ModelChanges.InDemoStep()) HandOverChangedAnimations(form);
        if (DemoSettingsOf(form, animation)) scope_.emplace(form.ModelChanges);
    }

  private:
    std::optional<ModelChangeTracker::DemoStepScope> scope_;
};

// [SECTION] The animation steps of RenderFrame, in their order ------------------------------------------------

// Step 3: the continuous spin.
void StepSpin(TForm1& form) {
    if (!form.ModeToolbarContainerPanel.Mode_0_0_ToolbarPanel.SpinCheckBox.Checked()) return;
    if (form.View.PerspectiveViewCheckBox.Checked()) {
        TrackBar& bar = form.View.PerspectiveHorizontalAngleTrackBar;
        bar.SetPosition(SpinBarPosition(bar.Position(), bar.Min(), bar.Max()));
        form.ViewHorizontalAngle = static_cast<float>(bar.Position()) * 360.0f / static_cast<float>(bar.Max());
    } else {
        SetViewHorizontalAngle(form, form.ViewHorizontalAngle + 0.75f);
    }
}

// Step 4: the horizontal angle target, always turning upward (the target is taken onto the bar's circle, so
// it is always reached).
void StepHorizontalAngleTarget(TForm1& form) {
    TasksMiscSection& m = form.TasksMisc;
    TrackBar& bar = form.View.PerspectiveHorizontalAngleTrackBar;
    const int target = WrapSpinTarget(ReadIntegerEdit(form, form.viewReaders->horizontalAngleTarget,
                                                      m.SpinToHorizontalViewAngleEdit),
                                      bar.Min(), bar.Max());
    // The angle follows the bar only while the animation runs: otherwise the orthographic spin's fractions of a
    // degree would be cut off on every frame and the view would never turn.
    if (!m.SpinToHorizontalViewAngleCheckBox.Checked()) return;
    if (Skipping()) {
        m.SpinToHorizontalViewAngleCheckBox.SetChecked(false);
        bar.SetPosition(target);
    } else {
        const AnimationStep<int> s = StepSpinTowardTarget(bar.Position(), target, bar.Min(), bar.Max());
        if (s.reached)
            m.SpinToHorizontalViewAngleCheckBox.SetChecked(false);
        else
            bar.SetPosition(s.value);
    }
    form.ViewHorizontalAngle = static_cast<float>(bar.Position()) * 360.0f / static_cast<float>(bar.Max());
}

// Step 5: the orthographic vertical angle; stops on whole degrees, keeping the fraction.
void StepVerticalAngleTarget(TForm1& form) {
    TasksMiscSection& m = form.TasksMisc;
    const float target = ClampDecimalTarget(static_cast<float>(
        ReadEdit(form, form.viewReaders->verticalAngleTarget, m.SpinToOrthographicVerticalViewAngleEdit)));
    if (!m.SpinToOrthographicVerticalViewAngleCheckBox.Checked()) return;
    if (Skipping()) {
        m.SpinToOrthographicVerticalViewAngleCheckBox.SetChecked(false);
        form.ViewVerticalAngle = target;
        return;
    }
    const AnimationStep<float> s = StepDegreeTowardTarget(form.ViewVerticalAngle, target);
    if (s.reached)
        m.SpinToOrthographicVerticalViewAngleCheckBox.SetChecked(false);
    else
        form.ViewVerticalAngle = s.value;
}

// Steps 6 to 8: zoom and the two offsets in tenths, each followed by UpdateProjection while its box is ticked.
void StepTenthsTarget(TForm1& form, CheckBox& box, float target, float& value) {
    if (!box.Checked()) return;
    if (Skipping()) {
        box.SetChecked(false);
        value = target;
    } else {
        const AnimationStep<float> s = StepTenthsTowardTarget(value, target);
        value = s.value;
        if (s.reached) box.SetChecked(false);
    }
    UpdateProjection(form);
}

// Steps 9, 10 and 13 to 15: a bar moving toward a target (clamped into its range) by `step`, one frame at a
// time; the box is cleared on arrival, or at once with Skip.
using BarStep = std::function<AnimationStep<int>(int position, int target, int min, int max)>;

void StepBarTarget(CheckBox& box, TrackBar& bar, int target, const BarStep& step) {
    if (!box.Checked()) return;
    target = std::max(bar.Min(), std::min(bar.Max(), target));
    if (Skipping()) {
        box.SetChecked(false);
        bar.SetPosition(target);
        return;
    }
    const AnimationStep<int> s = step(bar.Position(), target, bar.Min(), bar.Max());
    if (s.reached)
        box.SetChecked(false);
    else
        bar.SetPosition(s.value);
}

// The same for a bar whose handler changes the model: the frame is the demo's work while the animation is.
void StepModelBarTarget(TForm1& form, ModelAnimation animation, TrackBar& bar, int target,
                        const BarStep& step) {
    CheckBox& box = BoxOf(form, animation);
    if (!box.Checked()) return;
    DemoFrame demo(form, animation);
    StepBarTarget(box, bar, target, step);
}

// One position a frame, wrapping at the ends (the camera bars in tenths).
const BarStep kOnePositionWrapping = StepBarTowardTarget;

// `positions` a frame, the last step shortened so every target in the range is reached.
BarStep PositionsPerFrame(int positions) {
    return [positions](int position, int target, int min, int max) {
        return StepBarByTowardTarget(position, target, positions, min, max);
    };
}

int TenthsOf(double value) {
    const double tenths = value * 10.0;
    if (!(std::abs(tenths) < 2.0e9)) return tenths > 0 ? 2000000000 : -2000000000;
    return static_cast<int>(std::trunc(tenths));
}

// Step 11: the three look-at bars together.
void StepLookAtTarget(TForm1& form) {
    TasksMiscSection& m = form.TasksMisc;
    Form1ViewReaders& r = *form.viewReaders;
    TrackBar* bars[3] = {&form.View.CameraLookAtXTeTrackBar, &form.View.CameraLookAtYTeTrackBar,
                         &form.View.CameraLookAtZTeTrackBar};
    int targets[3] = {ReadIntegerEdit(form, r.lookAtTargetX, m.SpinToCameraLookAtXEdit),
                      ReadIntegerEdit(form, r.lookAtTargetY, m.SpinToCameraLookAtYEdit),
                      ReadIntegerEdit(form, r.lookAtTargetZ, m.SpinToCameraLookAtZEdit)};
    if (!m.SpinToCameraLookAtCheckBox.Checked()) return;
    for (int k = 0; k < 3; ++k) targets[k] = std::max(bars[k]->Min(), std::min(bars[k]->Max(), targets[k]));
    if (Skipping()) {
        m.SpinToCameraLookAtCheckBox.SetChecked(false);
        for (int k = 0; k < 3; ++k) bars[k]->SetPosition(targets[k]);
        return;
    }
    bool all = true;
    for (int k = 0; k < 3; ++k) all = all && bars[k]->Position() == targets[k];
    if (all) {
        m.SpinToCameraLookAtCheckBox.SetChecked(false);
        return;
    }
    for (int k = 0; k < 3; ++k) {
        const AnimationStep<int> s = StepBarTowardTarget(bars[k]->Position(), targets[k], bars[k]->Min(),
                                                         bars[k]->Max());
        if (!s.reached) bars[k]->SetPosition(s.value);
    }
}

// Step 12: one node of CurrentModel toward a target in tenths, with one form-finding run on every frame the
// box was ticked. An index that names no node clears the box and is reported; nothing is written.
void StepNodeTranslationTarget(TForm1& form) {
    TasksMiscSection& m = form.TasksMisc;
    Form1ViewReaders& r = *form.viewReaders;
    const int targets[3] = {ReadIntegerEdit(form, r.nodeTargetX, m.AnimateToTranslateNodePositionXEdit),
                            ReadIntegerEdit(form, r.nodeTargetY, m.AnimateToTranslateNodePositionYEdit),
                            ReadIntegerEdit(form, r.nodeTargetZ, m.AnimateToTranslateNodePositionZEdit)};
    if (!m.AnimateToTranslateNodePositionCheckBox.Checked()) return;
    DemoFrame demo(form, ModelAnimation::NodeTranslation);
    const int i = ReadIntegerEdit(form, r.nodeTargetIndex, m.AnimateToTranslateNodePositionIndexEdit);
    if (i < 1 || i > CurrentModel.NumberOfAllNodes || i > OrvaneDynamicModel::MaxNodes) {
        m.AnimateToTranslateNodePositionCheckBox.SetChecked(false);
        form.Console.AppendLine("AnimateToTranslateNodePosition: Error! Node index " + std::to_string(i) +
                                " is not a node of the model (1.." + std::to_string(CurrentModel.NumberOfAllNodes) +
                                ").");
        return;
    }
    double* coordinates[3] = {&CurrentModel.NodePositionX[i], &CurrentModel.NodePositionY[i],
                              &CurrentModel.NodePositionZ[i]};
    if (Skipping()) {
        m.AnimateToTranslateNodePositionCheckBox.SetChecked(false);
        for (int k = 0; k < 3; ++k) *coordinates[k] = targets[k] / 10.0;
    } else {
        bool all = true;
        AnimationStep<double> steps[3] = {{0, false}, {0, false}, {0, false}};
        for (int k = 0; k < 3; ++k) {
            steps[k] = StepCoordinateTowardTenths(*coordinates[k], targets[k]);
            all = all && steps[k].reached;
        }
        if (all)
            m.AnimateToTranslateNodePositionCheckBox.SetChecked(false);
        else
            for (int k = 0; k < 3; ++k) *coordinates[k] = steps[k].value;
    }
    if (form.ViewHooks.formfind) form.ViewHooks.formfind();
}

void AdvanceTargetAnimations(TForm1& form) {
    TasksMiscSection& m = form.TasksMisc;
    Form1ViewReaders& r = *form.viewReaders;
    StepHorizontalAngleTarget(form);
    StepVerticalAngleTarget(form);
    const float zoomTarget = static_cast<float>(
        ClampOrthographicZoom(ReadEdit(form, r.zoomTarget, m.AnimateToOrthographicZoomEdit)));
    StepTenthsTarget(form, m.AnimateToOrthographicZoomCheckBox, zoomTarget, form.OrthographicViewZoom);
    StepTenthsTarget(form, m.AnimateToOrthographicOffsetXCheckBox,
                     ClampDecimalTarget(static_cast<float>(ReadEdit(form, r.offsetXTarget, m.AnimateToOrthographicOffsetXEdit))),
                     form.OrthographicViewOffsetX);
    StepTenthsTarget(form, m.AnimateToOrthographicOffsetYCheckBox,
                     ClampDecimalTarget(static_cast<float>(ReadEdit(form, r.offsetYTarget, m.AnimateToOrthographicOffsetYEdit))),
                     form.OrthographicViewOffsetY);
    StepBarTarget(m.SpinToPerspectiveVerticalViewHeightCheckBox, form.View.CameraPositionZTeTrackBar,
                  TenthsOf(ReadEdit(form, r.heightTarget, m.SpinToPerspectiveVerticalViewHeightEdit)),
                  kOnePositionWrapping);
    StepBarTarget(m.SpinToDistanceViewCheckBox, form.View.PerspectiveDistanceTrackBar,
                  TenthsOf(ReadEdit(form, r.distanceTarget, m.SpinToDistanceViewEdit)), kOnePositionWrapping);
    StepLookAtTarget(form);
    StepNodeTranslationTarget(form);
    StepBarTarget(m.AnimateToTransparencyCheckBox, form.Display.TransparencyTrackBar,
                  ReadIntegerEdit(form, r.transparencyTarget, m.AnimateToTransparencyEdit), PositionsPerFrame(1));
    StepModelBarTarget(form, ModelAnimation::TracingImageX, form.ReferenceImages.TracingImageXTrackBar,
                       ReadIntegerEdit(form, r.tracingXTarget, m.AnimateToTracingImageXEdit),
                       PositionsPerFrame(20));
    StepModelBarTarget(form, ModelAnimation::TracingImageY, form.ReferenceImages.TracingImageYTrackBar,
                       ReadIntegerEdit(form, r.tracingYTarget, m.AnimateToTracingImageYEdit),
                       PositionsPerFrame(20));
}

// Steps 16 to 20: the continuous animations.
void AdvanceContinuousAnimations(TForm1& form) {
    if (form.Display.VaryTransparencyCheckBox.Checked()) {
        const TransparencyOscillation s =
            StepTransparencyOscillation({form.SurfaceAlpha, form.TransparencyRising != 0});
        form.SurfaceAlpha = s.alpha;
        form.TransparencyRising = s.rising ? 1 : 0;
        form.Display.TransparencyTrackBar.SetPosition(static_cast<int>(std::trunc(form.SurfaceAlpha * 100.0f)));
    }
    if (form.EnvironmentalPerformance.AnimateSunPositionCheckBox.Checked()) {
        TrackBar& day = form.EnvironmentalPerformance.SunDayTrackBar;
        day.SetPosition(SunDayBarPosition(day.Position(), day.Min(), day.Max()));
    }
    if (Form3) {
        TrackBar& phase = Form3->SnowWindParticlesTrackBar;
        phase.SetPosition(CycleBarPosition(phase.Position(), phase.Min(), phase.Max()));
    }
    if (form.Loading.AnimateLoadIntensityCheckBox.Checked()) {
        DemoFrame demo(form, ModelAnimation::LoadIntensity);
        TrackBar& intensity = form.Loading.LoadAnimationIntensityTrackBar;
        intensity.SetPosition(CycleBarPosition(intensity.Position(), intensity.Min(), intensity.Max()));
        form.Loading.ShowCornerBillboardGraphTrackBar.SetChecked(true);
    }
    if (form.Loading.AnimateLoadPositionCheckBox.Checked()) {
        DemoFrame demo(form, ModelAnimation::LoadPosition);
        TrackBar& position = form.Loading.LoadPositionTrackBar;
        position.SetPosition(CycleBarPosition(position.Position(), position.Min(), position.Max()));
        BuildTextileSurfaceDisplayList(form);
        if (form.EnvironmentalPerformance.ShowShadowCheckBox.Checked()) BuildShadowDisplayList(form);
    }
}

// The scene until the scene pass exists: the lit surface in the textile colour and the link lines in black.
void RenderBasicScene(TForm1& form) {
    glPushMatrix();
    ApplyCameraTransform(form, false);
    glColor3f(1.0f, 128.0f / 255.0f, 51.0f / 255.0f);
    form.Lists.SurfaceList.Draw();
    glPopMatrix();
    // The lines are lifted toward the viewer so the surface they lie in does not hide them.
    glPushMatrix();
    ApplyCameraTransform(form, true);
    glDisable(GL_LIGHTING);
    glColor3f(0.0f, 0.0f, 0.0f);
    for (const ModelGeometryList* list :
         {&form.Lists.CablesList, &form.Lists.WarpNetLinesList, &form.Lists.WeftNetLinesList})
        list->Draw();
    glEnable(GL_LIGHTING);
    glPopMatrix();
}

void DrawFrameContent(TForm1& form) {
    FollowSurfaceTexturePlacement(form);
    RenderAxesAndGrid(form);
    if (form.ViewHooks.renderScene)
        form.ViewHooks.renderScene();
    else
        RenderBasicScene(form);
}

void ClearAndLight(TForm1& form) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    ApplyCameraTransform(form, false);
    SetLightPosition(&SunPosition.x);
    glPopMatrix();
}

}  // namespace

// [SECTION] Set-up, projection, camera ---------------------------------------------------------------------

void SetupClearColorAndDepthTest(TForm1& form) {
    SetupClearColorAndDepthTest(form.Display.BackgroundColorShape.BrushColor());
}

void SetupLightingAndMaterial(TForm1& form) {
    const double shininess =
        ReadEdit(form, form.viewReaders->shininess, form.Display.OpenGL_SurfaceShininessTeLabeledEdit);
    SetupLightingAndMaterial(shininess, &SunPosition.x);
}

void UpdateProjection(TForm1& form) {
    if (form.ViewportFollowsPanel) {
        form.ViewportWidth = static_cast<float>(form.OglPanel1.Width());
        form.ViewportHeight = static_cast<float>(form.OglPanel1.Height());
    } else {
        form.ViewportWidth = static_cast<float>(form.Width());
        form.ViewportHeight = static_cast<float>(form.Height());
    }
    if (form.ViewportHeight == 0.0f) form.ViewportHeight = 1.0f;
    ProjectionSettings p;
    p.viewportWidth = form.ViewportWidth;
    p.viewportHeight = form.ViewportHeight;
    p.perspective = form.View.PerspectiveViewCheckBox.Checked();
    p.fieldOfView = form.View.PerspectiveTeTrackBar1.Position();
    p.zNear = form.View.PerspectiveTeTrackBar2.Position();
    p.zFar = form.View.PerspectiveTeTrackBar3.Position();
    p.orthographicZoom = form.OrthographicViewZoom;
    UpdateProjection(p);
}

void ApplyCameraTransform(TForm1& form, bool lift) { ApplyCameraTransform(CameraOf(form), lift); }

// [SECTION] RenderFrame ----------------------------------------------------------------------------------------

void RenderFrame(TForm1& form) {
    ClearAndLight(form);
    StepSpin(form);
    AdvanceTargetAnimations(form);
    AdvanceContinuousAnimations(form);
    DrawFrameContent(form);
}

void RepaintFrame(TForm1& form) {
    ClearAndLight(form);
    DrawFrameContent(form);
}

void RenderAxesAndGrid(TForm1& form) {
    const int textured = ApplySurfaceStyle(form.SurfaceStyle);
    if (textured >= 0) form.SurfaceTextured = textured;
    form.PropsTextured = 1;
    glPushMatrix();
    ApplyCameraTransform(form, false);
    AxesAndGridOptions options;
    options.showAxes = form.Display.ShowAxesCheckBox.Checked();
    options.showGrid = form.Display.ShowGridCheckBox.Checked();
    if (form.Display.AnnotateGraphCheckBox.Checked()) options.drawAxisLabels = form.ViewHooks.drawAxisTickLabels;
    DrawAxesAndGrid(form.Lists, options);
    glPopMatrix();
}

void PerspectiveViewCheckBoxClick(TForm1& form) {
    if (form.MakeViewCurrent()) UpdateProjection(form);
}

void PerspectiveTeTrackBar1Change(TForm1& form) {
    if (form.MakeViewCurrent()) UpdateProjection(form);
}

// [SECTION] Hooks ----------------------------------------------------------------------------------------------

namespace {

// A picture as its size and a digest of its pixels.
std::string PictureText(const BmpImage& picture) {
    const std::string_view pixels(reinterpret_cast<const char*>(picture.rgba.data()), picture.rgba.size());
    return std::to_string(picture.width) + "x" + std::to_string(picture.height) + ":" +
           std::to_string(std::hash<std::string_view>{}(pixels));
}

std::string PlacementText(const ImageFieldPlacement& p, bool withOriginX) {
    std::ostringstream text;
    text << std::hexfloat;
    if (withOriginX) text << p.originX << ' ';
    text << p.originY << ' ' << p.width << ' ' << p.height;
    return text.str();
}

// What the load assembly reads of the Loading panel for the load case chosen (none: nothing).
std::string LoadSettingsText(TForm1& form) {
    const LoadingSettings s = form.CurrentLoadingSettings();
    std::ostringstream text;
    text << std::hexfloat << "loads " << static_cast<int>(s.loadCase);
    if (s.superimposeLoadsInFile || s.loadCase == LoadCase::FromFile) text << " file " << s.lastFilePath;
    if (s.loadCase == LoadCase::None) return text.str();
    text << " a " << s.globalIntensity << " phi " << s.intensityPhase;
    if (s.loadCase != LoadCase::FromFile) text << " invert " << s.invertLoads;
    if (s.loadCase == LoadCase::Normal) text << " pressure " << s.pressureFactor;
    const LoadImageFields f = form.CurrentLoadImageFields();
    if (s.useCpDistributionImage)
        text << " cp " << f.cp.useArray << ' ' << PictureText(*f.cp.image) << ' '
             << PlacementText(f.cp.placement, true);
    // The mask's origin x follows the mask position bar (AssembleNodalLoads writes it into its edit).
    if (s.applyIntensityMask)
        text << " mask " << PictureText(*f.intensityMask) << ' ' << PlacementText(f.maskPlacement, false)
             << " at " << form.Loading.LoadPositionTrackBar.Position();
    return text.str();
}

}  // namespace

std::string ModelAnimationSettings(TForm1& form, ModelAnimation animation) {
    // A model the user loaded, cleared or saved is the user's, whatever moves it.
    std::string text =
        "model " + std::to_string(form.ModelChanges.UserMarks()) + " " + LoadSettingsText(form);
    if (animation == ModelAnimation::NodeTranslation) {
        TasksMiscSection& m = form.TasksMisc;
        Form1ViewReaders& r = *form.viewReaders;
        // The node's index, then its X, Y and Z targets.
        const std::pair<DecimalFieldReader*, const Edit*> fields[] = {
            {&r.nodeTargetIndex, &m.AnimateToTranslateNodePositionIndexEdit},
            {&r.nodeTargetX, &m.AnimateToTranslateNodePositionXEdit},
            {&r.nodeTargetY, &m.AnimateToTranslateNodePositionYEdit},
            {&r.nodeTargetZ, &m.AnimateToTranslateNodePositionZEdit}};
        text += " node";
        for (const auto& [reader, edit] : fields)
            text += " " + std::to_string(ReadIntegerEdit(form, *reader, *edit));
    }
    return text;
}

void NoteModelAnimationStarted(TForm1& form, ModelAnimation animation) {
    std::optional<std::string>& demo = DemoSettingsOf(form, animation);
    if (form.ModelChanges.InDemoStep())
        demo = ModelAnimationSettings(form, animation);
    else
        demo.reset();
}

void WatchModelAnimations(TForm1& form) {
    TForm1* f = &form;
    for (ModelAnimation animation : kModelAnimations) {
        CheckBox& box = BoxOf(form, animation);
        box.OnClick = [f, &box, animation, handler = box.OnClick] {
            if (box.Checked()) NoteModelAnimationStarted(*f, animation);
            if (handler) handler();
        };
    }
    // What the user changed between two pieces of the demo's work is the user's, what the demo's work set is
    // the demo's.
    form.ModelChanges.SetDemoWorkHooks([f] { HandOverChangedAnimations(*f); },
                                       [f] { NoteDemoAnimationSettings(*f); });
}

void InstallForm1View(TForm1& form) {
    TForm1* f = &form;
    form.hooks.setViewStartValues = [f] {
        f->OrthographicViewZoom = 11.0f;
        f->OrthographicViewOffsetX = 0.0f;
        f->OrthographicViewOffsetY = 0.0f;
        f->ViewVerticalAngle = 0.0f;
        SetViewHorizontalAngle(*f, 0.0f);
        f->TransparencyRising = 1;
        f->SurfaceAlpha = 0.5f;
        f->Display.TransparencyTrackBar.SetPosition(50);
        f->ViewportFollowsPanel = 1;
        f->SurfaceStyle = 3;
        f->Display.ShowAxesCheckBox.SetChecked(true);
        f->Display.ShowGridCheckBox.SetChecked(true);
    };
    form.hooks.setupClearColorAndDepthTest = [f] { SetupClearColorAndDepthTest(*f); };
    form.hooks.setupLightingAndMaterial = [f] { SetupLightingAndMaterial(*f); };
    form.hooks.createFontsAndViewResources = [f] {
        CreateViewResources(*f);
        LoadStartModel(*f);
    };
    form.hooks.installMessageHook = [f] {
        // After a click on the view the program's windows pass their keys to the view; a key for a window
        // that is not one of the program's (a message box, a file dialog) stays with it.
        f->App().OnMessage = [f](AppMessage& message, bool& handled) {
            const bool viewKey = ViewPanelHasKeyFocus && message.target != nullptr;
            if (message.type == AppMessage::Type::LeftButtonDown) {
                ViewPanelHasKeyFocus = message.target == &f->OglPanel1 ? 1 : 0;
            } else if (viewKey && message.type == AppMessage::Type::KeyDown) {
                NavigateViewByKey(*f, message.key, message.shift);
                handled = true;
            } else if (viewKey && message.type == AppMessage::Type::KeyUp) {
                ResetViewCursor(*f);
                handled = true;
            }
        };
    };
    form.hooks.updateProjection = [f] { UpdateProjection(*f); };
    form.hooks.renderFrame = [f] { RenderFrame(*f); };
    form.hooks.repaintView = [f] {
        UpdateProjection(*f);
        RepaintFrame(*f);
    };
    form.View.PerspectiveViewCheckBox.OnClick = [f] { PerspectiveViewCheckBoxClick(*f); };
    for (TrackBar* bar : {&form.View.PerspectiveTeTrackBar1, &form.View.PerspectiveTeTrackBar2,
                          &form.View.PerspectiveTeTrackBar3})
        bar->OnChange = [f] { PerspectiveTeTrackBar1Change(*f); };
    InstallCameraControls(form);
}

}  // namespace orvane
