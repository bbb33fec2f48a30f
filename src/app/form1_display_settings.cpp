// The display and view settings of the main window: colour swatches, surface appearance, texture pickers, the
// force colour ramp, props, skybox size, camera controls, the depth sort and the tree layout (see
// form1_scene.h).

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "app/form1.h"
#include "app/form1_scene.h"
#include "app/form1_view.h"
#include "model/globals.h"
#include "platform/number_text.h"
#include "platform/runtime_random.h"
#include "view/view_markers.h"
#include "view/view_model_lists.h"
#include "view/view_scene.h"
#include "view/view_textures.h"

namespace orvane {

namespace {

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

// [SECTION] Colours -------------------------------------------------------------------------------------------

// A setting swatch: the colour dialog opens on its colour, and the colour confirmed becomes the swatch's.
void ChooseSwatchColor(TForm1& f, ColorSwatch& setting) {
    f.TeColorDialog1.SetColor(setting.BrushColor());
    if (f.TeColorDialog1.Execute(f.App().Services())) setting.SetBrushColor(f.TeColorDialog1.Color());
}

// The background also sets the clear colour.
void BackgroundColorShapeMouseUp(TForm1& f) {
    ChooseSwatchColor(f, f.Display.BackgroundColorShape);
    if (f.MakeViewCurrent()) SetupClearColorAndDepthTest(f);
}
void TextileSurfaceColorShapeMouseUp(TForm1& f) { ChooseSwatchColor(f, f.TextileSurfaces.TextileSurfaceColorShape); }
void TextileSurfaceTextileLinksColorShapeMouseUp(TForm1& f) {
    ChooseSwatchColor(f, f.TextileSurfaces.TextileSurfaceTextileLinksColorShape);
}
void CablesColorShapeMouseUp(TForm1& f) { ChooseSwatchColor(f, f.CablesAndTies.CablesColorShape); }
void TiesColorShapeMouseUp(TForm1& f) { ChooseSwatchColor(f, f.CablesAndTies.TiesColorShape); }
void StrutsColorShapeMouseUp(TForm1& f) { ChooseSwatchColor(f, f.Struts.StrutsColorShape); }
void FullyFixedNodesColorShapeMouseUp(TForm1& f) { ChooseSwatchColor(f, f.Nodes.FullyFixedNodesColorShape); }
void FreeOrPartiallyFixedNodesColorShapeMouseUp(TForm1& f) {
    ChooseSwatchColor(f, f.Nodes.FreeOrPartiallyFixedNodesColorShape);
}
void VectorsColorShapeMouseUp(TForm1& f) { ChooseSwatchColor(f, f.Vectors.VectorsColorShape); }
void PropsSurfaceColorShapeMouseUp(TForm1& f) { ChooseSwatchColor(f, f.Props.PropsSurfaceColorShape); }
void AnnotationTextColorShapeMouseUp(TForm1& f) { ChooseSwatchColor(f, f.Annotations.AnnotationTextColorShape); }

// Preset swatches: each handler serves the four presets of its row; `sender` is the preset released.
void PresetWhiteBackgroundShapeMouseUp(TForm1& f, const ColorSwatch& sender) {
    f.Display.BackgroundColorShape.SetBrushColor(sender.BrushColor());
    if (f.MakeViewCurrent()) SetupClearColorAndDepthTest(f);
}
void PresetWhiteTextileSurfaceShapeMouseUp(TForm1& f, const ColorSwatch& sender) {
    f.TextileSurfaces.TextileSurfaceColorShape.SetBrushColor(sender.BrushColor());
}
void PresetWhiteAllLinksShapeMouseUp(TForm1& f, const ColorSwatch& sender) {
    f.TextileSurfaces.TextileSurfaceTextileLinksColorShape.SetBrushColor(sender.BrushColor());
}
void PresetWhiteCablesShapeMouseUp(TForm1& f, const ColorSwatch& sender) {
    f.CablesAndTies.CablesColorShape.SetBrushColor(sender.BrushColor());
}
void PresetWhiteTiesShapeMouseUp(TForm1& f, const ColorSwatch& sender) {
    f.CablesAndTies.TiesColorShape.SetBrushColor(sender.BrushColor());
}
void PresetWhiteStrutsShapeMouseUp(TForm1& f, const ColorSwatch& sender) {
    f.Struts.StrutsColorShape.SetBrushColor(sender.BrushColor());
}
void PresetWhiteFullyFixedNodesShapeMouseUp(TForm1& f, const ColorSwatch& sender) {
    f.Nodes.FullyFixedNodesColorShape.SetBrushColor(sender.BrushColor());
}
void PresetWhiteNodesFreeOrPartiallyFixedNodesShapeMouseUp(TForm1& f, const ColorSwatch& sender) {
    f.Nodes.FreeOrPartiallyFixedNodesColorShape.SetBrushColor(sender.BrushColor());
}
void PresetWhiteVectorsShapeMouseUp(TForm1& f, const ColorSwatch& sender) {
    f.Vectors.VectorsColorShape.SetBrushColor(sender.BrushColor());
}
void PresetWhitePropsSurfaceLinksShapeMouseUp(TForm1& f, const ColorSwatch& sender) {
    f.Props.PropsSurfaceColorShape.SetBrushColor(sender.BrushColor());
}
void PresetWhiteAnnotationTextShapeMouseUp(TForm1& f, const ColorSwatch& sender) {
    f.Annotations.AnnotationTextColorShape.SetBrushColor(sender.BrushColor());
}

namespace {

// One row of swatches: the setting swatch with its handler and its four presets with theirs.
void WireColorRow(TForm1& f, ColorSwatch& setting, void (*settingMouseUp)(TForm1&),
                  std::initializer_list<ColorSwatch*> presets, void (*presetMouseUp)(TForm1&, const ColorSwatch&)) {
    TForm1* p = &f;
    setting.SetHint("Choose color");
    setting.OnMouseUp = [p, settingMouseUp](const MouseEvent&) { settingMouseUp(*p); };
    for (ColorSwatch* preset : presets) {
        preset->SetHint("Set color with preset");
        preset->OnMouseUp = [p, preset, presetMouseUp](const MouseEvent&) { presetMouseUp(*p, *preset); };
    }
}

void WireColors(TForm1& f) {
    DisplaySection& d = f.Display;
    WireColorRow(f, d.BackgroundColorShape, BackgroundColorShapeMouseUp,
                 {&d.Preset3DDkShadowBackgroundShape, &d.PresetMedGrayBackgroundShape, &d.PresetWhiteBackgroundShape,
                  &d.Shape5},
                 PresetWhiteBackgroundShapeMouseUp);
    TextileSurfacesSection& t = f.TextileSurfaces;
    WireColorRow(f, t.TextileSurfaceColorShape, TextileSurfaceColorShapeMouseUp,
                 {&t.PresetWhiteTextileSurfaceShape, &t.Shape20, &t.Shape21, &t.Shape22},
                 PresetWhiteTextileSurfaceShapeMouseUp);
    WireColorRow(f, t.TextileSurfaceTextileLinksColorShape, TextileSurfaceTextileLinksColorShapeMouseUp,
                 {&t.PresetWhiteAllLinksShape, &t.Shape16, &t.Shape17, &t.Shape18}, PresetWhiteAllLinksShapeMouseUp);
    CablesAndTiesSection& c = f.CablesAndTies;
    WireColorRow(f, c.CablesColorShape, CablesColorShapeMouseUp,
                 {&c.PresetWhiteCablesShape, &c.Shape7, &c.Shape11, &c.Shape15}, PresetWhiteCablesShapeMouseUp);
    WireColorRow(f, c.TiesColorShape, TiesColorShapeMouseUp,
                 {&c.PresetWhiteTiesShape, &c.Shape24, &c.Shape25, &c.Shape26}, PresetWhiteTiesShapeMouseUp);
    StrutsSection& s = f.Struts;
    WireColorRow(f, s.StrutsColorShape, StrutsColorShapeMouseUp,
                 {&s.PresetWhiteStrutsShape, &s.Shape28, &s.Shape29, &s.Shape30}, PresetWhiteStrutsShapeMouseUp);
    NodesSection& n = f.Nodes;
    WireColorRow(f, n.FullyFixedNodesColorShape, FullyFixedNodesColorShapeMouseUp,
                 {&n.PresetWhiteFullyFixedNodesShape, &n.Shape12, &n.Shape13, &n.Shape14},
                 PresetWhiteFullyFixedNodesShapeMouseUp);
    WireColorRow(f, n.FreeOrPartiallyFixedNodesColorShape, FreeOrPartiallyFixedNodesColorShapeMouseUp,
                 {&n.PresetWhiteNodesFreeOrPartiallyFixedNodesShape, &n.Shape8, &n.Shape9, &n.Shape10},
                 PresetWhiteNodesFreeOrPartiallyFixedNodesShapeMouseUp);
    VectorsSection& v = f.Vectors;
    WireColorRow(f, v.VectorsColorShape, VectorsColorShapeMouseUp,
                 {&v.PresetWhiteVectorsShape, &v.Shape3, &v.Shape4, &v.Shape6}, PresetWhiteVectorsShapeMouseUp);
    PropsSection& pr = f.Props;
    WireColorRow(f, pr.PropsSurfaceColorShape, PropsSurfaceColorShapeMouseUp,
                 {&pr.PresetWhitePropsSurfaceLinksShape, &pr.Shape38, &pr.Shape39, &pr.Shape40},
                 PresetWhitePropsSurfaceLinksShapeMouseUp);
    AnnotationsSection& a = f.Annotations;
    WireColorRow(f, a.AnnotationTextColorShape, AnnotationTextColorShapeMouseUp,
                 {&a.PresetWhiteAnnotationTextShape, &a.Shape19, &a.Shape23, &a.Shape27},
                 PresetWhiteAnnotationTextShapeMouseUp);
}

// [SECTION] Surface appearance --------------------------------------------------------------------------------

void SurfaceStyleComboBoxChange(TForm1& f) {
    static const std::pair<const char*, int> kStyles[] = {
        {"Points", 0}, {"Lines", 1}, {"Flat shaded", 2}, {"Smooth shaded", 3}, {"Textured", 4}};
    for (const auto& [text, style] : kStyles)
        if (f.TextileSurfaces.SurfaceStyleComboBox.Text() == text) f.SurfaceStyle = style;
}

void TransparencyTrackBarChange(TForm1& f) {
    if (!f.Display.VaryTransparencyCheckBox.Checked())
        f.SurfaceAlpha = static_cast<float>(f.Display.TransparencyTrackBar.Position()) * 0.01f;
}

}  // namespace

void OpenGL_SurfaceShininessTeTrackBarChange(TForm1& f) {
    f.Display.OpenGL_SurfaceShininessTeLabeledEdit.SetText(
        std::to_string(f.Display.OpenGL_SurfaceShininessTeTrackBar.Position()));
}

void OpenGL_SurfaceShininessTeLabeledEditChange(TForm1& f) {
    if (f.MakeViewCurrent()) SetupLightingAndMaterial(f);
}

namespace {

// [SECTION] Texture pickers -----------------------------------------------------------------------------------

// Loads `path` (with `mask` when it exists) into `name`; a missing file leaves the texture as it was.
void PickTexture(TForm1& f, const char* handler, GLuint& name, const std::string& path, const std::string& mask) {
    if (!FileExists(path)) return;
    if (!f.MakeViewCurrent()) return;
    std::string error;
    const bool ok = !mask.empty() && FileExists(mask) ? LoadBmpTextureWithMask(name, path, mask, error)
                                                      : LoadBmpTexture(name, path, error);
    if (!ok) f.Console.AppendLine(std::string(handler) + ": Error! Could not load texture: " + error);
}

// A picker's text names a file of the library folder: nothing that leaves the folder is accepted.
bool IsLibraryName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name != "." && name != "..";
}

std::string ImagesFolder(TForm1& f) { return f.ApplicationFolder + "Library/Images/"; }

void SurfaceTextureComboBoxChange(TForm1& f) {
    const std::string name = f.TextileSurfaces.SurfaceTextureComboBox.Text();
    if (IsLibraryName(name))
        PickTexture(f, "SurfaceTextureComboBoxChange", f.Textures.SurfaceTexture, ImagesFolder(f) + name + ".bmp", "");
}

void TracingTextureChange(TForm1& f, ComboBox& box, GLuint& name, const char* handler) {
    if (IsLibraryName(box.Text())) PickTexture(f, handler, name, ImagesFolder(f) + box.Text() + ".bmp", "");
}

void TracingTextureXComboBoxChange(TForm1& f) {
    TracingTextureChange(f, f.ReferenceImages.TracingTextureXComboBox, f.Textures.TracingTextureX,
                         "TracingTextureXComboBoxChange");
}

void TracingTextureYComboBoxChange(TForm1& f) {
    TracingTextureChange(f, f.ReferenceImages.TracingTextureYComboBox, f.Textures.TracingTextureY,
                         "TracingTextureYComboBoxChange");
}

void TracingTextureZComboBoxChange(TForm1& f) {
    TracingTextureChange(f, f.ReferenceImages.TracingTextureZComboBox, f.Textures.TracingTextureZ,
                         "TracingTextureZComboBoxChange");
}

void PropTextureComboBoxChange(TForm1& f) {
    const std::string name = f.Props.PropTextureComboBox.Text();
    if (!IsLibraryName(name)) return;
    const std::string mask =
        f.Props.UsePropTextureMaskCheckBox.Checked() ? ImagesFolder(f) + name + "Mask.bmp" : std::string();
    PickTexture(f, "PropTextureComboBoxChange", f.Textures.PropTexture, ImagesFolder(f) + name + ".bmp", mask);
}

void TreeTextureComboBoxChange(TForm1& f) {
    const std::string name = f.EnvironmentalPerformance.TreeTextureComboBox.Text();
    if (!IsLibraryName(name)) return;
    const std::string folder = ImagesFolder(f) + "Trees/";
    PickTexture(f, "TreeTextureComboBoxChange", f.Textures.TreeTexture, folder + name + ".bmp",
                folder + name + "Mask.bmp");
}

void SkyBoxTextureComboBoxChange(TForm1& f) {
    const std::string name = f.Display.SkyBoxTextureComboBox.Text();
    if (!IsLibraryName(name)) return;
    static const char* const kFaces[6] = {"EnvYNeg.bmp", "EnvYPos.bmp", "EnvZPos.bmp",
                                          "EnvZNeg.bmp", "EnvXNeg.bmp", "EnvXPos.bmp"};
    const std::string folder = ImagesFolder(f) + "SkyBoxes/" + name + "/";
    for (int k = 0; k < 6; ++k)
        PickTexture(f, "SkyBoxTextureComboBoxChange", f.SkyBoxTextures[k], folder + kFaces[k], "");
}

void RunTexturePickers(TForm1& f) {
    SurfaceTextureComboBoxChange(f);
    TracingTextureXComboBoxChange(f);
    TracingTextureYComboBoxChange(f);
    TracingTextureZComboBoxChange(f);
    PropTextureComboBoxChange(f);
    TreeTextureComboBoxChange(f);
    SkyBoxTextureComboBoxChange(f);
}

// [SECTION] Props ---------------------------------------------------------------------------------------------

// Replaces the prop with the mesh of Props/`file`; a running mask-position animation is paused around the load
// and left as it was.
void LoadProp(TForm1& f, const char* file) {
    LoadingSection& l = f.Loading;
    const bool animating = l.AnimateLoadPositionCheckBox.Checked();
    const int position = l.LoadPositionTrackBar.Position();
    l.AnimateLoadPositionCheckBox.SetChecked(false);
    l.LoadPositionTrackBar.SetPosition(0);
    AuxiliaryModel.FreeImportedMesh();
    const std::string path = f.ApplicationFolder + "Props/" + file;
    if (AuxiliaryModel.Load3dsFile(path, &f.Console))
        AuxiliaryModel.BuildFromImportedMesh(&f.Console);
    else
        f.Console.AppendLine(std::string("LoadPropButtonClick: Error! Could not read ") + path);
    if (f.MakeViewCurrent()) BuildPropsDisplayList(f);
    l.LoadPositionTrackBar.SetPosition(position);
    l.AnimateLoadPositionCheckBox.SetChecked(animating);
}

}  // namespace

void LoadBasePropButtonClick(TForm1& f) { LoadProp(f, "Base.3ds"); }
void LoadGroundPropButtonClick(TForm1& f) { LoadProp(f, "Ter1.3ds"); }
void LoadBoxesPropButtonClick(TForm1& f) { LoadProp(f, "Boxes.3ds"); }
void LoadSpherePropButtonClick(TForm1& f) { LoadProp(f, "CentreSphereR5.3ds"); }

// "Button1" of the tracing images: no action.
void Button1Click(TForm1&) {}

void SkyBoxWidthTrackBarChange(TForm1& f) {
    DisplaySection& d = f.Display;
    d.SkyBoxWidthTeLabeledEdit.SetText(std::to_string(d.SkyBoxWidthTrackBar.Position()));
    d.SkyBoxHeightTeLabeledEdit.SetText(std::to_string(d.SkyBoxHeightTrackBar.Position()));
}

namespace {

// [SECTION] Camera --------------------------------------------------------------------------------------------

// Plain decimal text (never an exponent), so the edits always read back.
std::string PlainDecimal(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", value);
    std::string s = buffer;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

void PerspectiveVerticalAngleTrackBarChange(TForm1& f) {
    ViewSection& v = f.View;
    double phi = v.PerspectiveVerticalAngleTrackBar.Position() * M_PI / 180.0;
    // Straight below or above the look-at point the eye and the z up vector are parallel: keep a tenth of a
    // degree off the poles.
    const double off = 0.1 * M_PI / 180.0;
    if (std::abs(std::sin(phi)) < std::sin(off)) phi += std::cos(phi) > 0 ? off : -off;
    const double d = v.PerspectiveDistanceTrackBar.Position() * 0.1;
    double values[6];
    LabeledEdit* edits[6] = {&v.CameraPositionXTeLabeledEdit, &v.CameraPositionYTeLabeledEdit,
                             &v.CameraPositionZTeLabeledEdit, &v.CameraLookAtXTeLabeledEdit,
                             &v.CameraLookAtYTeLabeledEdit,   &v.CameraLookAtZTeLabeledEdit};
    for (int k = 0; k < 6; ++k) {
        if (!TryParseDecimalText(edits[k]->Text(), values[k])) {
            f.Console.AppendLine(std::string("PerspectiveVerticalAngleTrackBarChange: Error! ") +
                                 ConvertError(edits[k]->Text()).what());
            return;
        }
    }
    const float camera[3] = {static_cast<float>(values[3]),
                             static_cast<float>(values[4] - d * std::sin(phi)),
                             static_cast<float>(values[5] - d * std::cos(phi))};
    for (int k = 0; k < 3; ++k) edits[k]->SetText(PlainDecimal(camera[k]));
}

}  // namespace

void TeButton18Click(TForm1& f) {
    ViewSection& v = f.View;
    for (LabeledEdit* e : {&v.CameraPositionXTeLabeledEdit, &v.CameraPositionYTeLabeledEdit,
                           &v.CameraPositionZTeLabeledEdit}) {
        double value = 0;
        if (!TryParseDecimalText(e->Text(), value)) {
            f.Console.AppendLine(std::string("TeButton18Click: Error! ") + ConvertError(e->Text()).what());
            return;
        }
    }
    f.App().Services().SetClipboardText("NodePositionX " + v.CameraPositionXTeLabeledEdit.Text() + " " +
                                        "NodePositionY " + v.CameraPositionYTeLabeledEdit.Text() + " " +
                                        "NodePositionZ " + v.CameraPositionZTeLabeledEdit.Text());
}

// The numbers of a "NodePositionX x NodePositionY y NodePositionZ z" text, in order, as far as they parse
// (either decimal separator).
std::vector<double> ParseCameraPositionText(const std::string& text) {
    std::vector<double> values;
    size_t at = 0;
    for (const char* label : {"NodePositionX", "NodePositionY", "NodePositionZ"}) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        const std::string l = label;
        if (text.compare(at, l.size(), l) != 0) break;
        at += l.size();
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        size_t end = at;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        double value = 0;
        if (!TryParseDecimalText(text.substr(at, end - at), value)) break;
        values.push_back(value);
        at = end;
    }
    return values;
}

void TeButton26Click(TForm1& f) {
    const std::string text = f.App().Services().ClipboardText();
    if (text.empty()) {
        f.App().Services().MessageBox("The clipboard does not contain text.", f.Caption(), MessageButtons::Ok);
        return;
    }
    f.Console.AppendLine(text);
    for (double value : ParseCameraPositionText(text)) f.Console.AppendLine(FormatGeneral(value));
}

void SetPresetViewPlanButtonClick(TForm1& f) {
    f.ViewVerticalAngle = 0;
    SetViewHorizontalAngle(f, 0);
}

void SetPresetViewLeftSideButttonClick(TForm1& f) {
    f.ViewVerticalAngle = 0;
    SetViewHorizontalAngle(f, 90);
}

// [SECTION] Trees ---------------------------------------------------------------------------------------------

void CreateTreesButtonClick(TForm1& f) {
    auto& table = f.TreeTable;
    const int wanted = std::min(f.EnvironmentalPerformance.NumberOfTreesTrackBar.Position(),
                                static_cast<int>(table.x.size()));
    // The grid holds 200 x 200 candidates; a tree that finds no free place after this many draws ends the
    // layout with the trees placed so far.
    constexpr int kMaxDrawsPerTree = 20000;
    int placed = 0;
    for (int t = 0; t < wanted; ++t) {
        bool accepted = false;
        for (int draw = 0; draw < kMaxDrawsPerTree && !accepted; ++draw) {
            const int a = RunTimeRandom() % 200, b = RunTimeRandom() % 200;
            const double x = (1 - 0.01 * a) * 40 + 10, y = (1 - 0.01 * b) * 40 + 10;
            const float dx = static_cast<float>(x - 10), dy = static_cast<float>(y - 10);
            if (std::sqrt(dx * dx + dy * dy) < 14.0f) continue;
            bool crowded = false;
            for (int s = 0; s < t && !crowded; ++s)
                crowded = std::abs(table.x[s] - x) < 3 && std::abs(table.y[s] - y) < 3;
            if (crowded) continue;
            table.x[t] = x;
            table.y[t] = y;
            table.scale[t] = (1 - 0.01 * (RunTimeRandom() % 200)) * 0.05 + 0.2;
            f.DepthSortTable[t].index = t;
            accepted = true;
        }
        if (!accepted) break;
        placed = t + 1;
    }
    table.TreeCount = placed;
    if (placed < wanted)
        f.Console.AppendLine("CreateTreesButtonClick: Error! Only " + std::to_string(placed) + " of " +
                             std::to_string(wanted) + " trees found a free place.");
}

void GradientImageClick(TForm1& f) {
    BmpImage image = BmpImage::Filled(256, 25, 0, 0, 0);
    for (int c = 0; c < 256; ++c) {
        const auto rgb = GradientRampColor(c);
        for (int row = 0; row < 25; ++row) image.SetPixel(c, row, rgb[0], rgb[1], rgb[2]);
    }
    f.ForceDisplay.GradientImage.SetPicture(std::move(image));
}

void DepthSortTrianglesButtonClick(TForm1& f) {
    ViewModeToolbarRow& r = f.ModeToolbarContainerPanel.Mode_0_0_ToolbarPanel;
    const bool perspective = f.View.PerspectiveViewCheckBox.Checked();
    float eye[3] = {0, 0, 0};
    SortAxis axis = SortAxis::PlusX;
    static bool sorting = false;  // checking a radio button below runs its handler: no second sort
    if (sorting) return;
    sorting = true;
    if (perspective) {
        ViewSection& v = f.View;
        eye[0] = static_cast<float>(f.SortCameraX.Read(v.CameraPositionXTeLabeledEdit.Text(), &f.Console));
        eye[1] = static_cast<float>(f.SortCameraY.Read(v.CameraPositionYTeLabeledEdit.Text(), &f.Console));
        eye[2] = static_cast<float>(f.SortCameraZ.Read(v.CameraPositionZTeLabeledEdit.Text(), &f.Console));
    } else {
        axis = SortAxisForView(f.ViewVerticalAngle, f.ViewHorizontalAngle);
        // The button of the view's axis.  The plan view looks down the z axis and ticks "-ve Z"; either Z
        // button sorts by ascending z, the lowest triangle first.
        RadioButton* buttons[6] = {&r.SortPlusXRadioButton,  &r.SortMinusXRadioButton, &r.SortPlusYRadioButton,
                                   &r.SortMinusYRadioButton, &r.SortMinusZRadioButton, &r.SortMinusZRadioButton};
        buttons[static_cast<int>(axis)]->SetChecked(true);
    }
    sorting = false;
    if (DepthSortTriangleOrder(CurrentModel, perspective, eye, axis, f.SurfaceDrawOrder) && f.MakeViewCurrent()) {
        f.SurfaceDrawOrder.shrink_to_fit();
        BuildTextileSurfaceDisplayList(f, &f.SurfaceDrawOrder);
    }
    if (!perspective) {
        const int n = std::min(f.TreeTable.TreeCount, static_cast<int>(f.DepthSortTable.size()));
        for (int k = 0; k < n; ++k) {
            f.DepthSortTable[k].index = k;
            f.DepthSortTable[k].depth = axis == SortAxis::PlusZ || axis == SortAxis::MinusZ
                                            ? 0.0
                                            : SortAxisDepth(axis, f.TreeTable.x[k], f.TreeTable.y[k], 0.0);
        }
        SortDepthSortEntries(f.DepthSortTable.data(), n);
    }
}

void SortPlusXRadioButtonClick(TForm1& f) { DepthSortTrianglesButtonClick(f); }

void InstallDisplaySettings(TForm1& form) {
    TForm1* f = &form;
    WireColors(form);
    TextileSurfacesSection& t = form.TextileSurfaces;
    DisplaySection& d = form.Display;
    ViewSection& v = form.View;
    t.SurfaceStyleComboBox.OnChange = [f] { SurfaceStyleComboBoxChange(*f); };
    for (TrackBar* bar : {&d.TransparencyTrackBar, &d.GeneralObjectScaleTrackBar, &form.Annotations.Text2dScaleTrackBar})
        bar->OnChange = [f] { TransparencyTrackBarChange(*f); };
    d.OpenGL_SurfaceShininessTeTrackBar.OnChange = [f] { OpenGL_SurfaceShininessTeTrackBarChange(*f); };
    d.OpenGL_SurfaceShininessTeLabeledEdit.OnChange = [f] { OpenGL_SurfaceShininessTeLabeledEditChange(*f); };
    t.SurfaceTextureComboBox.OnChange = [f] { SurfaceTextureComboBoxChange(*f); };
    ReferenceImagesSection& r = form.ReferenceImages;
    r.TracingTextureXComboBox.OnChange = [f] { TracingTextureXComboBoxChange(*f); };
    r.TracingTextureYComboBox.OnChange = [f] { TracingTextureYComboBoxChange(*f); };
    r.TracingTextureZComboBox.OnChange = [f] { TracingTextureZComboBoxChange(*f); };
    r.Button1.OnClick = [f] { Button1Click(*f); };
    form.Props.PropTextureComboBox.OnChange = [f] { PropTextureComboBoxChange(*f); };
    form.EnvironmentalPerformance.TreeTextureComboBox.OnChange = [f] { TreeTextureComboBoxChange(*f); };
    d.SkyBoxTextureComboBox.OnChange = [f] { SkyBoxTextureComboBoxChange(*f); };
    form.ViewHooks.loadPickerTextures = [f](ViewTextures&) { RunTexturePickers(*f); };
    form.hooks.gradientImageClick = [f] { GradientImageClick(*f); };
    form.ForceDisplay.GradientImage.OnClick = [f] { GradientImageClick(*f); };
    PropsSection& p = form.Props;
    p.LoadBasePropButton.OnClick = [f] { LoadBasePropButtonClick(*f); };
    p.LoadGroundPropButton.OnClick = [f] { LoadGroundPropButtonClick(*f); };
    p.LoadBoxesPropButton.OnClick = [f] { LoadBoxesPropButtonClick(*f); };
    p.LoadSpherePropButton.OnClick = [f] { LoadSpherePropButtonClick(*f); };
    for (TrackBar* bar : {&d.SkyBoxWidthTrackBar, &d.SkyBoxHeightTrackBar})
        bar->OnChange = [f] { SkyBoxWidthTrackBarChange(*f); };
    // Camera: the View section's buttons, and "Plan" and "Side" of the mode toolbar's view row.
    v.OldPerspectiveCameraChangeHiddenButton.Hide();
    v.OldPerspectiveCameraChangeHiddenButton.OnClick = [f] { OldPerspectiveCameraChangeHiddenButtonClick(*f); };
    for (TrackBar* bar : {&form.ObjectInspector.InspectPopupOffsetXTrackBar, &form.ObjectInspector.InspectPopupOffsetYTrackBar,
                          &form.ObjectInspector.InspectPopupOffsetZTrackBar})
        bar->OnChange = [f] { PerspectiveHorizontalAngleTrackBarChange(*f); };
    v.PerspectiveVerticalAngleTrackBar.OnChange = [f] { PerspectiveVerticalAngleTrackBarChange(*f); };
    ViewModeToolbarRow& row = form.ModeToolbarContainerPanel.Mode_0_0_ToolbarPanel;
    v.SetPresetViewPlanButton.OnClick = [f] { SetPresetViewPlanButtonClick(*f); };
    row.PlanViewToolbarButton.OnClick = v.SetPresetViewPlanButton.OnClick;
    v.SetPresetViewLeftSideButtton.OnClick = [f] { SetPresetViewLeftSideButttonClick(*f); };
    row.SideViewToolbarButton.OnClick = v.SetPresetViewLeftSideButtton.OnClick;
    v.TeButton18.SetHint("Copy position");
    v.TeButton18.OnClick = [f] { TeButton18Click(*f); };
    v.TeButton26.SetHint("Paste position");
    v.TeButton26.OnClick = [f] { TeButton26Click(*f); };
    // Depth sort and trees.
    row.DepthSortTrianglesButton.OnClick = [f] { DepthSortTrianglesButtonClick(*f); };
    for (RadioButton* button : {&row.SortPlusXRadioButton, &row.SortMinusXRadioButton, &row.SortPlusYRadioButton,
                                &row.SortMinusYRadioButton, &row.SortPlusZRadioButton, &row.SortMinusZRadioButton})
        button->OnClick = [f] { SortPlusXRadioButtonClick(*f); };
    form.EnvironmentalPerformance.CreateTreesButton.OnClick = [f] { CreateTreesButtonClick(*f); };
    form.hooks.createTrees = [f] { CreateTreesButtonClick(*f); };
    form.Annotations.CreateFontsButton.OnClick = [f] {
        if (f->MakeViewCurrent()) CreateFontsButtonClick(*f);
    };
}

void InstallForm1Scene(TForm1& form) {
    TForm1* f = &form;
    // Design start values.
    form.TextileSurfaces.ShowSurfaceCheckBox.SetChecked(true);
    form.TextileSurfaces.UseSurfaceLightingCheckBox.SetChecked(true);
    form.Vectors.ShowVectorResultantsCheckBox.SetChecked(true);
    form.ObjectInspector.NodePopupStylePositionCheckBox.SetChecked(true);
    form.ObjectInspector.ShowCornerKeyLabelCheckBox.SetChecked(true);
    form.ObjectInspector.InspectTextileElementsCheckBox.SetChecked(true);
    form.ReferenceImages.ShowCornerOrthoLinesCheckBox.SetChecked(true);
    form.Annotations.AnnotationTextBoldCheckBox.SetChecked(true);
    // The model's lines and corners are shown from the start, so a loaded model reads at once.
    form.CablesAndTies.ShowCablesCheckBox.SetChecked(true);
    form.TextileSurfaces.ShowWarpNetLinesCheckBox.SetChecked(true);
    form.TextileSurfaces.ShowWeftNetLinesCheckBox.SetChecked(true);
    form.Nodes.ShowFullyFixedNodesCheckBox.SetChecked(true);
    InstallDisplaySettings(form);
    form.ViewHooks.renderScene = [f] { RenderScene(*f); };
    form.ViewHooks.drawAxisTickLabels = [f] {
        AxisTickLabelSettings s;
        s.horizontalAngle = f->ViewHorizontalAngle;
        s.text3dScale = f->Annotations.Text3dScaleTrackBar.Position();
        s.annotationGlyphs = f->FontLists[0];
        DrawAxisTickLabels(0, s);
    };
    InstallForm1Surroundings(form);
    auto resources = form.hooks.createFontsAndViewResources;
    form.hooks.createFontsAndViewResources = [f, resources] {
        CreateFontsButtonClick(*f);
        if (resources) resources();
    };
}

}  // namespace orvane
