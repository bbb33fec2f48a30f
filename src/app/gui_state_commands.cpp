// The command language's five dispatchers, the display presets, the start-up arguments and undo/redo.
//
// Index
//   [SECTION] Helpers            node lookups, animation targets in reach, busy state
//   [SECTION] No argument        the show/hide pairs, then the preset views and the un-highlights
//   [SECTION] One text           LoadModel, SaveModel
//   [SECTION] One integer        look-at, highlight, style, transparency, watches
//   [SECTION] One double         view animation targets, the sun
//   [SECTION] Three integers     look-at position, node translation
//   [SECTION] Presets, start-up, undo

#include "app/gui_state_commands.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/form1.h"
#include "app/form1_view.h"
#include "app/other_forms.h"
#include "model/globals.h"
#include "platform/number_text.h"
#include "platform/open_regular_file.h"
#include "view/view_animation_steps.h"
#include "view/view_camera.h"

namespace orvane {

// [SECTION] Helpers
// ---------------------------------------------------------------------------------------------
namespace {

// value * 10 truncated toward zero, saturated to the int range (NaN gives 0).
int TruncatedTenths(double value) {
    const double tenths = value * 10.0;
    if (std::isnan(tenths)) return 0;
    if (!(std::abs(tenths) < 2.0e9)) return tenths > 0 ? 2000000000 : -2000000000;
    return static_cast<int>(std::trunc(tenths));
}

int ClampToBar(const TrackBar& bar, int value) {
    return value < bar.Min() ? bar.Min() : value > bar.Max() ? bar.Max() : value;
}

void EnterBusyMode(TForm1& form) {
    if (form.CommandHooks.enterBusyMode) form.CommandHooks.enterBusyMode();
}

// Writes an integer target clamped into `bar`'s range, so the animation toward it always arrives.
void ArmBarTarget(TForm1& form, Edit& edit, const TrackBar& bar, CheckBox& box, int target) {
    edit.SetText(std::to_string(ClampToBar(bar, target)));
    box.SetChecked(true);
    EnterBusyMode(form);
}

// The node index of `key`, or 0 with one console line naming the command when no node has the key.
int NodeIndexOrReport(TForm1& form, const std::string& prefix, const std::string& keyword, int key) {
    const int index = CurrentModel.FindNodeIndex(key);
    if (index == 0)
        form.Console.AppendLine(prefix + ": Error! " + keyword + ": no node has the key " +
                                std::to_string(key) + ".");
    return index;
}

// The three look-at bars' targets for a node: its position in tenths, the origin when no node has the key.
void LookAtTenthsOfNode(int key, int tenths[3]) {
    const int i = CurrentModel.FindNodeIndex(key);
    tenths[0] = tenths[1] = tenths[2] = 0;
    if (i == 0) return;
    tenths[0] = TruncatedTenths(CurrentModel.NodePositionX[i]);
    tenths[1] = TruncatedTenths(CurrentModel.NodePositionY[i]);
    tenths[2] = TruncatedTenths(CurrentModel.NodePositionZ[i]);
}

TrackBar* LookAtBar(TForm1& form, int k) {
    TrackBar* bars[3] = {&form.View.CameraLookAtXTeTrackBar, &form.View.CameraLookAtYTeTrackBar,
                         &form.View.CameraLookAtZTeTrackBar};
    return bars[k];
}

void SetLookAtBars(TForm1& form, const int tenths[3]) {
    for (int k = 0; k < 3; ++k) LookAtBar(form, k)->SetPosition(tenths[k]);
}

void ArmLookAtTarget(TForm1& form, const int tenths[3]) {
    TasksMiscSection& m = form.TasksMisc;
    Edit* edits[3] = {&m.SpinToCameraLookAtXEdit, &m.SpinToCameraLookAtYEdit, &m.SpinToCameraLookAtZEdit};
    for (int k = 0; k < 3; ++k) edits[k]->SetText(std::to_string(ClampToBar(*LookAtBar(form, k), tenths[k])));
    m.SpinToCameraLookAtCheckBox.SetChecked(true);
    EnterBusyMode(form);
}

// Sets a speed button down or up and runs its click handler, whether or not the state changed.
void PressSpeedButton(SpeedButton& button, bool down) {
    button.SetDown(down);
    button.Click();
}

}  // namespace

// [SECTION] No argument
// -----------------------------------------------------------------------------------------
namespace {

// One row of show/hide pairs: the first keyword sets the state `true`, the second `false`.
struct TogglePair {
    const char* on;
    const char* off;
    void (*apply)(TForm1& form, bool on);
};

#define ORVANE_BOX(path) [](TForm1& f, bool on) { f.path.SetChecked(on); }

const TogglePair kTogglePairs[] = {
    {"StartSpinAnimation", "StopSpinAnimation",
     ORVANE_BOX(ModeToolbarContainerPanel.Mode_0_0_ToolbarPanel.SpinCheckBox)},
    {"StartTransparencyAnimation", "StopTransparencyAnimation", ORVANE_BOX(Display.VaryTransparencyCheckBox)},
    {"StartLoadingIntensityAnimation", "StopLoadingIntensityAnimation",
     [](TForm1& f, bool on) {
         f.Loading.LoadAnimationIntensityTrackBar.SetPosition(f.Loading.LoadAnimationIntensityTrackBar.Min());
         f.Loading.AnimateLoadIntensityCheckBox.SetChecked(on);
     }},
    {"StartLoadingPositionAnimation", "StopLoadingPositionAnimation",
     [](TForm1& f, bool on) {
         if (!on) f.Loading.LoadPositionTrackBar.SetPosition(f.Loading.LoadPositionTrackBar.Min());
         f.Loading.AnimateLoadPositionCheckBox.SetChecked(on);
     }},
    {"ShowFixedNodes", "HideFixedNodes", ORVANE_BOX(Nodes.ShowFullyFixedNodesCheckBox)},
    {"ShowFreeOrPartiallyFixedNodes", "HideFreeOrPartiallyFixedNodes",
     ORVANE_BOX(Nodes.ShowFreeOrPartiallyFixedNodesCheckBox)},
    {"ShowCables", "HideCables", ORVANE_BOX(CablesAndTies.ShowCablesCheckBox)},
    {"ShowTextileLinks", "HideTextileLinks", ORVANE_BOX(TextileSurfaces.ShowTextileLinksCheckBox)},
    {"ShowWarpNetLines", "HideWarpNetLines", ORVANE_BOX(TextileSurfaces.ShowWarpNetLinesCheckBox)},
    {"ShowWeftNetLines", "HideWeftNetLines", ORVANE_BOX(TextileSurfaces.ShowWeftNetLinesCheckBox)},
    {"ShowTextileSurface", "HideTextileSurface", ORVANE_BOX(TextileSurfaces.ShowSurfaceCheckBox)},
    {"ShowTextileSurfaceTransparency", "HideTextileSurfaceTransparency",
     ORVANE_BOX(TextileSurfaces.UseSurfaceTransparencyCheckBox)},
    {"ShowSurfaceLighting", "HideSurfaceLighting", ORVANE_BOX(TextileSurfaces.UseSurfaceLightingCheckBox)},
    {"ShowTextileSurfaceForces", "HideTextileSurfaceForces",
     ORVANE_BOX(TextileSurfaces.ShowTextileStressVuCheckBox)},
    {"ShowSurfaceNormalVectors", "HideSurfaceNormalVectors", ORVANE_BOX(Vectors.ShowNormalVectorsTeCheckBox)},
    {"ShowAppliedLoadVectors", "HideAppliedLoadVectors",
     ORVANE_BOX(Vectors.ShowAppliedLoadVectorsTeCheckBox)},
    {"ShowReactionForceVectors", "HideReactionForceVectors",
     ORVANE_BOX(Vectors.ShowResidualForceVectorsTeCheckBox)},
    {"ShowVectorResultants", "HideVectorResultants", ORVANE_BOX(Vectors.ShowVectorResultantsCheckBox)},
    {"ShowVectorComponents", "HideVectorComponents", ORVANE_BOX(Vectors.ShowVectorComponentsCheckBox)},
    {"ShowCableForces", "HideCableForces", ORVANE_BOX(CablesAndTies.ShowCableStressVuCheckBox)},
    {"ShowCableForceRange", "HideCableForceRange",
     ORVANE_BOX(ForceDisplay.CablesAutoSetPlotRangeToCurrentCheckBox)},
    {"ShowProps", "HideProps", ORVANE_BOX(Props.ShowPropsCheckBox)},
    {"ShowPropTransparency", "HidePropTransparency", ORVANE_BOX(Props.UsePropsTransparencyCheckBox)},
    {"ShowTracingImageX", "HideTracingImageX", ORVANE_BOX(ReferenceImages.ShowTracingImageXCheckBox)},
    {"ShowTracingImageY", "HideTracingImageY", ORVANE_BOX(ReferenceImages.ShowTracingImageYCheckBox)},
    {"ShowTracingImageZ", "HideTracingImageZ", ORVANE_BOX(ReferenceImages.ShowTracingImageZCheckBox)},
    {"ShowTracingImageTransparency", "HideTracingImageTransparency",
     ORVANE_BOX(ReferenceImages.UseTracingImageTransparencyCheckBox)},
    {"ShowPonding", "HidePonding", ORVANE_BOX(PneumaticFormFinding.ShowPondingContourCheckBox)},
    {"ShowCriticalWrinkling", "HideCriticalWrinkling",
     [](TForm1& f, bool on) {
         f.TextileSurfaces.ShowWrinkledTextileElementsCheckBox.SetChecked(on);
         f.TextileSurfaces.ShowWrinklingOnlyCriticalCheckBox.SetChecked(on);
     }},
    {"ShowTies", "HideTies", ORVANE_BOX(CablesAndTies.ShowStaysCheckBox)},
    {"ShowCurvatureLines", "HideCurvatureLines", ORVANE_BOX(TextileSurfaces.ShowCurvatureLinesCheckBox)},
    {"ShowTextileForceRange", "HideTextileForceRange",
     ORVANE_BOX(ForceDisplay.TextileSurfaceAutoSetPlotRangeToCurrentCheckBox)},
    {"ShowCriticalTextileForces", "HideCriticalTextileForces",
     ORVANE_BOX(ForceDisplay.ShowTextileStressVuCriticalCheckBox)},
    {"EnableWindLoading", "DisableWindLoading",
     [](TForm1& f, bool on) {
         PressSpeedButton(f.ModeToolbarContainerPanel.Mode_0_1_ToolbarPanel.ShowWindTeEffectSpeedButton, on);
     }},
    {"EnableSnowLoading", "DisableSnowLoading",
     [](TForm1& f, bool on) {
         PressSpeedButton(f.ModeToolbarContainerPanel.Mode_0_1_ToolbarPanel.ShowSnowTeEffectSpeedButton, on);
     }},
    {"OrthographicViewProjection", "PerspectiveViewProjection",
     [](TForm1& f, bool on) { f.View.PerspectiveViewCheckBox.SetChecked(!on); }},
};

#undef ORVANE_BOX

// The orthographic view's fields of a preset view; the projection itself is not switched.
void SetPresetView(TForm1& form, float vertical, float horizontal, float offsetY, float zoom) {
    form.ViewVerticalAngle = vertical;
    SetViewHorizontalAngle(form, horizontal);
    form.OrthographicViewOffsetX = 0.0f;
    form.OrthographicViewOffsetY = offsetY;
    form.OrthographicViewZoom = zoom;
    UpdateProjection(form);
}

struct PlainCommand {
    const char* keyword;
    void (*run)(TForm1& form);
};

const PlainCommand kPlainCommands[] = {
    {"PlanPresetView", [](TForm1& f) { SetPresetView(f, 0.0f, 0.0f, 0.0f, 13.0f); }},
    {"FrontPresetView", [](TForm1& f) { SetPresetView(f, -90.0f, 0.0f, -4.0f, 8.0f); }},
    {"BackPresetView", [](TForm1& f) { SetPresetView(f, -90.0f, 180.0f, -4.0f, 8.0f); }},
    {"Side1PresetView", [](TForm1& f) { SetPresetView(f, -90.0f, 90.0f, -4.0f, 8.0f); }},
    {"Side2PresetView", [](TForm1& f) { SetPresetView(f, -90.0f, 270.0f, -4.0f, 8.0f); }},
    {"UnHighlightAllNodes",
     [](TForm1& f) {
         f.HighlightedNode = 0;
         f.WatchedNodes.Clear();
     }},
    {"UnHighlightAllTextileElements", [](TForm1& f) { f.WatchedTextileElements.Clear(); }},
};

}  // namespace

void SetGuiStateCommand(TForm1& form, const std::string& keyword) {
    for (const TogglePair& pair : kTogglePairs) {
        if (keyword == pair.on) return pair.apply(form, true);
        if (keyword == pair.off) return pair.apply(form, false);
    }
    for (const PlainCommand& command : kPlainCommands)
        if (keyword == command.keyword) return command.run(form);
    form.Console.AppendLine("SetGuiStateCommand: Error! Unknown command: " + keyword);
}

// [SECTION] One text
// --------------------------------------------------------------------------------------------

void JitterReferenceModelTexture() {
    for (int i = 1; i <= ReferenceModel.NumberOfAllNodes && i <= OrvaneDynamicModel::MaxNodes; ++i) {
        const int a = std::rand();
        const int b = std::rand();
        ReferenceModel.NodePositionX[i] += 0.01 * (a % 100) - 1.0;
        ReferenceModel.NodePositionY[i] += 0.01 * (b % 100) - 1.0;
    }
}

namespace {

// True when the model was read.
bool LoadModelCommand(TForm1& form, const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        form.Console.AppendLine("LoadModel: Error! Could not find file: " + path + ": " +
                                WhyNotARegularFile(path));
        return false;
    }
    // Read into a scratch record: a file that fails to load leaves both models as they were. The reader's
    // progress lines are kept back; only its failure reaches the console.
    auto model = std::make_unique<OrvaneDynamicModel>();
    StringListConsole progress;
    if (!model->LoadFromOVMFile(path, &progress)) {
        for (const std::string& line : progress.lines) form.Console.AppendLine(line);
        form.Console.AppendLine("LoadModel: Error! Could not load file: " + path);
        return false;
    }
    CurrentModel = *model;
    ReferenceModel = *model;
    form.ResetStressRatioSlider();  // the new model's force densities are its 1:1
    if (form.Misc.RandomiseTextileSurfaceTextureCheckBox.Checked()) JitterReferenceModelTexture();
    if (form.MakeViewCurrent()) RebuildModelDisplayLists(form);
    return true;
}

void SaveModelCommand(TForm1& form, const std::string& name) {
    const std::string path = form.ApplicationFolder + name;
    StringListConsole progress;
    if (!CurrentModel.SaveToFile(path, 1, &progress)) {
        for (const std::string& line : progress.lines) form.Console.AppendLine(line);
        form.Console.AppendLine("SaveModel: Error! Could not save the model to " + path);
    }
}

}  // namespace

void SetGuiStateCommandString(TForm1& form, const std::string& keyword, const std::string& text) {
    if (keyword == "LoadModel") {
        LoadModelCommand(form, text);
        return;
    }
    if (keyword == "SaveModel") return SaveModelCommand(form, text);
    form.Console.AppendLine("SetGuiStateCommandString: Error! Unknown command: " + keyword);
}

// [SECTION] One integer
// -----------------------------------------------------------------------------------------

void SetGuiStateCommandInt(TForm1& form, const std::string& keyword, int value) {
    static const std::string prefix = "SetGuiStateCommandInt";
    TasksMiscSection& m = form.TasksMisc;
    if (keyword == "CameraLookAtNode") {
        int tenths[3];
        LookAtTenthsOfNode(value, tenths);
        return SetLookAtBars(form, tenths);
    }
    if (keyword == "AnimateToCameraLookAtNode") {
        int tenths[3];
        LookAtTenthsOfNode(value, tenths);
        return ArmLookAtTarget(form, tenths);
    }
    if (keyword == "HighlightNode") {
        const int index = CurrentModel.FindNodeIndex(value);
        if (index != 0) form.HighlightedNode = index;
        return;
    }
    if (keyword == "TextileSurfaceStyle") {
        if (value == -1) return;  // no item: the style stays
        form.TextileSurfaces.SurfaceStyleComboBox.SetItemIndex(value < -1 ? 0 : value);
        return;
    }
    if (keyword == "TextileSurfaceTransparency" || keyword == "TracingImageTransparency") {
        // One bar sets the transparency of the textile surface and of the transparent tracing images alike.
        return form.Display.TransparencyTrackBar.SetPosition(value);
    }
    if (keyword == "AnimateToTransparency")
        return ArmBarTarget(form, m.AnimateToTransparencyEdit, form.Display.TransparencyTrackBar,
                            m.AnimateToTransparencyCheckBox, value);
    // The tracing image bars re-run form-finding: whoever arms the animation owns what its frames change.
    if (keyword == "AnimateToTracingImageX") {
        ArmBarTarget(form, m.AnimateToTracingImageXEdit, form.ReferenceImages.TracingImageXTrackBar,
                     m.AnimateToTracingImageXCheckBox, value);
        return NoteModelAnimationStarted(form, ModelAnimation::TracingImageX);
    }
    if (keyword == "AnimateToTracingImageY") {
        ArmBarTarget(form, m.AnimateToTracingImageYEdit, form.ReferenceImages.TracingImageYTrackBar,
                     m.AnimateToTracingImageYCheckBox, value);
        return NoteModelAnimationStarted(form, ModelAnimation::TracingImageY);
    }
    if (keyword == "WatchNode") {
        const int index = NodeIndexOrReport(form, prefix, keyword, value);
        if (index == 0) return;
        if (!form.WatchedNodes.Add(index))
            form.Console.AppendLine(prefix + ": Error! WatchNode: the node watch list is full (" +
                                    std::to_string(WatchedNodeList::kCapacity) + " nodes).");
        return;
    }
    if (keyword == "WatchTextileElement") {
        const int index = NodeIndexOrReport(form, prefix, keyword, value);
        if (index == 0 || !form.CommandHooks.findTextileElementByRootNode) return;
        const int element = form.CommandHooks.findTextileElementByRootNode(index);
        if (element < 0) return;
        if (!form.WatchedTextileElements.Add(element))
            form.Console.AppendLine(prefix +
                                    ": Error! WatchTextileElement: the element watch list is full (" +
                                    std::to_string(WatchedTextileElementList::kCapacity) + " elements).");
        return;
    }
    form.Console.AppendLine(prefix + ": Error! Unknown command: " + keyword);
}

// [SECTION] One double
// ------------------------------------------------------------------------------------------
namespace {

// A decimal target armed in its edit; `reach` brings the value to where the frame loop can arrive.
struct DecimalTarget {
    const char* keyword;
    Edit& (*edit)(TForm1& form);
    CheckBox& (*box)(TForm1& form);
    double (*reach)(TForm1& form, double value);
};

double TenthsBarReach(const TrackBar& bar, double value) {
    const double lo = bar.Min() / 10.0, hi = bar.Max() / 10.0;
    return value < lo ? lo : value > hi ? hi : value;
}

#define ORVANE_MISC(member) \
    [](TForm1 & f) -> auto& { return f.TasksMisc.member; }

const DecimalTarget kDecimalTargets[] = {
    {"AnimateToViewHorizontalAngle", ORVANE_MISC(SpinToHorizontalViewAngleEdit),
     ORVANE_MISC(SpinToHorizontalViewAngleCheckBox),
     [](TForm1&, double v) {
         const double wrapped = std::fmod(v, 360.0);
         return wrapped < 0 ? wrapped + 360.0 : wrapped;
     }},
    {"AnimateToOrthographicViewVerticalAngle", ORVANE_MISC(SpinToOrthographicVerticalViewAngleEdit),
     ORVANE_MISC(SpinToOrthographicVerticalViewAngleCheckBox),
     [](TForm1&, double v) { return static_cast<double>(ClampDecimalTarget(static_cast<float>(v))); }},
    {"AnimateToPerspectiveViewHeight", ORVANE_MISC(SpinToPerspectiveVerticalViewHeightEdit),
     ORVANE_MISC(SpinToPerspectiveVerticalViewHeightCheckBox),
     [](TForm1& f, double v) { return TenthsBarReach(f.View.CameraPositionZTeTrackBar, v); }},
    {"AnimateToViewDistance", ORVANE_MISC(SpinToDistanceViewEdit), ORVANE_MISC(SpinToDistanceViewCheckBox),
     [](TForm1& f, double v) { return TenthsBarReach(f.View.PerspectiveDistanceTrackBar, v); }},
    {"AnimateToOrthographicViewZoom", ORVANE_MISC(AnimateToOrthographicZoomEdit),
     ORVANE_MISC(AnimateToOrthographicZoomCheckBox),
     [](TForm1&, double v) { return ClampOrthographicZoom(v); }},
    {"AnimateToOrthographicViewOffsetX", ORVANE_MISC(AnimateToOrthographicOffsetXEdit),
     ORVANE_MISC(AnimateToOrthographicOffsetXCheckBox),
     [](TForm1&, double v) { return static_cast<double>(ClampDecimalTarget(static_cast<float>(v))); }},
    {"AnimateToOrthographicViewOffsetY", ORVANE_MISC(AnimateToOrthographicOffsetYEdit),
     ORVANE_MISC(AnimateToOrthographicOffsetYCheckBox),
     [](TForm1&, double v) { return static_cast<double>(ClampDecimalTarget(static_cast<float>(v))); }},
};

#undef ORVANE_MISC

void SetSunCoordinate(TForm1& form, float Vector3f::*coordinate, double value) {
    SunPosition.*coordinate = static_cast<float>(value);
    if (form.MakeViewCurrent()) SetupLightingAndMaterial(form);
}

}  // namespace

void SetGuiStateCommandDouble(TForm1& form, const std::string& keyword, double value) {
    static const std::string prefix = "SetGuiStateCommandDouble";
    for (const DecimalTarget& target : kDecimalTargets) {
        if (keyword != target.keyword) continue;
        if (!std::isfinite(value)) {
            form.Console.AppendLine(prefix + ": Error! " + keyword + ": the target " + FormatGeneral(value) +
                                    " is not a finite number.");
            return;
        }
        target.edit(form).SetText(FormatGeneral(target.reach(form, value)));
        target.box(form).SetChecked(true);
        EnterBusyMode(form);
        return;
    }
    if (keyword == "SunPositionX") return SetSunCoordinate(form, &Vector3f::x, value);
    if (keyword == "SunPositionY") return SetSunCoordinate(form, &Vector3f::y, value);
    if (keyword == "SunPositionZ") return SetSunCoordinate(form, &Vector3f::z, value);
    form.Console.AppendLine(prefix + ": Error! Unknown command: " + keyword);
}

// [SECTION] Three integers
// --------------------------------------------------------------------------------------
namespace {

// Arms the node translation toward `target` (tenths) on one coordinate.  The frame loop drives all three
// coordinates, so the other two targets are seeded from the node's current position unless an armed
// translation of the same node already holds them.
void ArmNodeTranslation(TForm1& form, const std::string& keyword, int coordinate, int key, int target) {
    const int index = NodeIndexOrReport(form, "SetGuiStateCommandIntVector", keyword, key);
    if (index == 0) return;
    TasksMiscSection& m = form.TasksMisc;
    Edit* edits[3] = {&m.AnimateToTranslateNodePositionXEdit, &m.AnimateToTranslateNodePositionYEdit,
                      &m.AnimateToTranslateNodePositionZEdit};
    const std::string indexText = std::to_string(index);
    const bool sameNodeArmed = m.AnimateToTranslateNodePositionCheckBox.Checked() &&
                               m.AnimateToTranslateNodePositionIndexEdit.Text() == indexText;
    if (!sameNodeArmed) {
        const double position[3] = {CurrentModel.NodePositionX[index], CurrentModel.NodePositionY[index],
                                    CurrentModel.NodePositionZ[index]};
        for (int k = 0; k < 3; ++k)
            if (k != coordinate) edits[k]->SetText(std::to_string(TruncatedTenths(position[k])));
    }
    m.AnimateToTranslateNodePositionIndexEdit.SetText(indexText);
    edits[coordinate]->SetText(std::to_string(target));
    m.AnimateToTranslateNodePositionCheckBox.SetChecked(true);
    NoteModelAnimationStarted(form, ModelAnimation::NodeTranslation);
    EnterBusyMode(form);
}

}  // namespace

void SetGuiStateCommandIntVector(TForm1& form, const std::string& keyword, int a, int b, int c) {
    const int tenths[3] = {a, b, c};
    if (keyword == "CameraLookAtPosition") return SetLookAtBars(form, tenths);
    if (keyword == "AnimateToCameraLookAtPosition") return ArmLookAtTarget(form, tenths);
    if (keyword == "AnimateToTranslateNodePositionX") return ArmNodeTranslation(form, keyword, 0, a, b);
    if (keyword == "AnimateToTranslateNodePositionY") return ArmNodeTranslation(form, keyword, 1, a, b);
    if (keyword == "AnimateToTranslateNodePositionZ") return ArmNodeTranslation(form, keyword, 2, a, b);
    form.Console.AppendLine("SetGuiStateCommandIntVector: Error! Unknown command: " + keyword);
}

// [SECTION] Presets, start-up, undo
// -----------------------------------------------------------------------------
namespace {

void RunCommands(TForm1& form, std::initializer_list<const char*> keywords) {
    for (const char* keyword : keywords) SetGuiStateCommand(form, keyword);
}

// The colours presets B and C share, copied from the preset swatches: yellow cables, lime textile links, a
// black surface and red fully fixed nodes.
void SetHighContrastColours(TForm1& form) {
    form.CablesAndTies.CablesColorShape.SetBrushColor(form.CablesAndTies.Shape15.BrushColor());
    form.TextileSurfaces.TextileSurfaceTextileLinksColorShape.SetBrushColor(
        form.TextileSurfaces.Shape18.BrushColor());
    form.TextileSurfaces.TextileSurfaceColorShape.SetBrushColor(form.TextileSurfaces.Shape20.BrushColor());
    form.Nodes.FullyFixedNodesColorShape.SetBrushColor(form.Nodes.Shape13.BrushColor());
}

}  // namespace

void UserDisplayPresetTeButtonAClick(TForm1& form) {
    SetGuiStateCommandInt(form, "TextileSurfaceStyle", 1);
    RunCommands(form, {"HideTextileLinks", "HideWeftNetLines", "HideTextileSurfaceForces",
                       "HideFreeOrPartiallyFixedNodes", "HideTextileSurfaceTransparency", "ShowCables",
                       "ShowWarpNetLines", "ShowTextileSurface", "ShowSurfaceLighting"});
    // Black cables and textile links, the cream surface of Shape22, dark grey fully fixed nodes.
    form.CablesAndTies.CablesColorShape.SetBrushColor(form.CablesAndTies.Shape7.BrushColor());
    form.TextileSurfaces.TextileSurfaceColorShape.SetBrushColor(form.TextileSurfaces.Shape22.BrushColor());
    form.TextileSurfaces.TextileSurfaceTextileLinksColorShape.SetBrushColor(
        form.TextileSurfaces.Shape16.BrushColor());
    form.Nodes.FullyFixedNodesColorShape.SetBrushColor(form.Nodes.Shape14.BrushColor());
}

void UserDisplayPresetTeButtonBClick(TForm1& form) {
    RunCommands(form, {"HideWarpNetLines", "HideWeftNetLines", "HideTextileSurfaceForces",
                       "HideFreeOrPartiallyFixedNodes", "HideSurfaceLighting", "ShowCables",
                       "ShowTextileSurface", "ShowTextileSurfaceTransparency", "ShowTextileLinks"});
    SetHighContrastColours(form);
}

void UserDisplayPresetTeButtonCClick(TForm1& form) {
    RunCommands(form, {"HideWarpNetLines", "HideWeftNetLines", "HideFreeOrPartiallyFixedNodes",
                       "HideTextileSurfaceTransparency", "HideSurfaceLighting", "HideTextileLinks",
                       "ShowCables", "ShowTextileSurface", "ShowTextileSurfaceForces"});
    SetHighContrastColours(form);
}

namespace {

// Whether applying the start-up arguments replaces the model: one argument naming a file loads it, and none
// or several show the demo controller, whose tour (when it is not shown yet) clears it.
bool StartupArgumentsReplaceModel(TForm1& form) {
    const std::vector<std::string>& arguments = form.App().arguments;
    std::error_code ec;
    if (arguments.size() == 1) return std::filesystem::is_regular_file(arguments[0], ec);
    return !DemoControllerForm || !DemoControllerForm->Visible();
}

}  // namespace

void LoadModelFromArgumentFileButtonClick(TForm1& form) {
    // The default view.
    form.Display.Show3dOverlayTextCheckBox.SetChecked(false);
    form.Display.Show3dTextCheckBox.SetChecked(false);
    form.Loading.ShowCornerBillboardGraphTrackBar.SetChecked(false);
    SetGuiStateCommandDouble(form, "SunPositionY", -30);
    SetGuiStateCommandDouble(form, "SunPositionX", -13);
    SetGuiStateCommandDouble(form, "SunPositionZ", 18);
    SetGuiStateCommand(form, "PerspectiveViewProjection");
    form.Display.ShowAxesCheckBox.SetChecked(true);
    form.Display.ShowGridCheckBox.SetChecked(true);
    form.Display.ShowSkyBoxCheckBox.SetChecked(true);
    UserDisplayPresetTeButtonAClick(form);
    form.TextileSurfaces.TextileSurfaceColorShape.SetBrushColor(form.TextileSurfaces.Shape21.BrushColor());
    RunCommands(form, {"HideSurfaceNormalVectors", "HideAppliedLoadVectors", "HideReactionForceVectors",
                       "ShowVectorResultants", "HideVectorComponents"});
    form.Vectors.VectorsColorShape.SetBrushColor(form.Vectors.Shape6.BrushColor());
    form.Loading.GlobalLoadIntensityTrackBar.SetPosition(100);
    form.Loading.LoadPositionTrackBar.SetPosition(0);
    form.Loading.LoadAnimationIntensityTrackBar.SetPosition(0);
    form.Vectors.VectorScaleTrackBar.SetPosition(100);
    RunCommands(form, {"ShowTextileLinks", "HideWarpNetLines", "HideWeftNetLines"});
    SetGuiStateCommandInt(form, "TextileSurfaceTransparency", 50);
    form.ReferenceImages.UseTracingImageTransparencyCheckBox.SetChecked(false);
    SetGuiStateCommand(form, "HideTextileSurfaceTransparency");
    SetGuiStateCommandInt(form, "TextileSurfaceStyle", 1);
    RunCommands(form, {"ShowCables", "HideCableForces", "DisableSnowLoading", "DisableWindLoading"});
    form.Loading.ShowWindDirectionCheckBox.SetChecked(false);
    form.View.CameraLookAtXTeTrackBar.SetPosition(100);
    form.View.CameraLookAtYTeTrackBar.SetPosition(100);
    form.View.CameraLookAtZTeTrackBar.SetPosition(40);
    form.View.PerspectiveHorizontalAngleTrackBar.SetPosition(270);
    form.View.CameraPositionZTeTrackBar.SetPosition(80);
    form.View.PerspectiveDistanceTrackBar.SetPosition(350);

    // The program's own arguments (the toolkit's options are not among them).
    const std::vector<std::string>& arguments = form.App().arguments;
    const std::size_t n = arguments.size();
    form.Console.AppendLine("Parsing parameters...");
    form.Console.AppendLine("numberOfParameters: " + std::to_string(n));
    form.Console.AppendLine("Param: " + form.App().exe_name);
    for (const std::string& argument : arguments) form.Console.AppendLine("Param: " + argument);
    form.TopPanel.Hide();
    form.ModeToolbarContainerPanel.Hide();
    if (n == 1) {
        const std::string& path = arguments[0];
        form.Console.AppendLine("filePath: " + path);
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) {
            form.Console.AppendLine("Loading file: " + path);
            if (LoadModelCommand(form, path)) form.ModelChanges.MarkUnchanged();
        } else {
            form.Console.AppendLine("Could not find file: " + path + ": " + WhyNotARegularFile(path));
        }
        form.LeaveDemoLayout();
    } else {
        form.Console.AppendLine("Demo mode.");
        form.DemoControllerButtonClick();
    }
    form.Console.AppendLine("Done parsing parameters.");
    UpdateProjection(form);
}

void RecordUndoStep(TForm1&, const std::string&) {}
void TeUndoButtonClick(TForm1&) {}
void TeRedoButtonClick(TForm1&) {}

void InstallGuiStateCommands(TForm1& form) {
    TopToolbarPanel& top = form.TopPanel;
    top.UserDisplayPresetTeButtonA.OnClick = [&form] { UserDisplayPresetTeButtonAClick(form); };
    top.UserDisplayPresetTeButtonB.OnClick = [&form] { UserDisplayPresetTeButtonBClick(form); };
    top.UserDisplayPresetTeButtonC.OnClick = [&form] { UserDisplayPresetTeButtonCClick(form); };
    top.LoadModelFromArgumentFileButton.OnClick = [&form] {
        if (StartupArgumentsReplaceModel(form) && !form.AskToSaveModelChanges()) return;
        LoadModelFromArgumentFileButtonClick(form);
    };
    top.TeUndoButton.OnClick = [&form] { TeUndoButtonClick(form); };
    top.TeRedoButton.OnClick = [&form] { TeRedoButtonClick(form); };
    form.hooks.applyStartupArguments = [&form] { LoadModelFromArgumentFileButtonClick(form); };
}

}  // namespace orvane
