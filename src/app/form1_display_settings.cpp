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

// [SECTION] Colours -------------------------------------------------------------------------------------------

// A setting swatch opens the colour dialog; its four presets set it at once.
void WireColorRow(TForm1& f, ColorSwatch& setting, std::initializer_list<ColorSwatch*> presets,
                  std::function<void()> after = {}) {
    setting.SetHint("Choose color");
    setting.OnMouseUp = [&f, &setting, after](const MouseEvent&) {
        unsigned colour = setting.BrushColor();
        if (!f.App().Services().ChooseColor(colour)) return;
        setting.SetBrushColor(colour);
        if (after) after();
    };
    for (ColorSwatch* preset : presets) {
        preset->SetHint("Set color with preset");
        preset->OnMouseUp = [&setting, preset, after](const MouseEvent&) {
            setting.SetBrushColor(preset->BrushColor());
            if (after) after();
        };
    }
}

void WireColors(TForm1& f) {
    DisplaySection& d = f.Display;
    TextileSurfacesSection& t = f.TextileSurfaces;
    CablesAndTiesSection& c = f.CablesAndTies;
    NodesSection& n = f.Nodes;
    TForm1* p = &f;
    WireColorRow(f, d.BackgroundColorShape,
                 {&d.Preset3DDkShadowBackgroundShape, &d.PresetMedGrayBackgroundShape, &d.PresetWhiteBackgroundShape,
                  &d.Shape5},
                 [p] {
                     if (p->MakeViewCurrent()) SetupClearColorAndDepthTest(*p);
                 });
    WireColorRow(f, t.TextileSurfaceColorShape, {&t.PresetWhiteTextileSurfaceShape, &t.Shape20, &t.Shape21, &t.Shape22});
    WireColorRow(f, t.TextileSurfaceTextileLinksColorShape,
                 {&t.PresetWhiteAllLinksShape, &t.Shape16, &t.Shape17, &t.Shape18});
    WireColorRow(f, c.CablesColorShape, {&c.PresetWhiteCablesShape, &c.Shape7, &c.Shape11, &c.Shape15});
    WireColorRow(f, c.TiesColorShape, {&c.PresetWhiteTiesShape, &c.Shape24, &c.Shape25, &c.Shape26});
    StrutsSection& s = f.Struts;
    WireColorRow(f, s.StrutsColorShape, {&s.PresetWhiteStrutsShape, &s.Shape28, &s.Shape29, &s.Shape30});
    WireColorRow(f, n.FullyFixedNodesColorShape,
                 {&n.PresetWhiteFullyFixedNodesShape, &n.Shape12, &n.Shape13, &n.Shape14});
    WireColorRow(f, n.FreeOrPartiallyFixedNodesColorShape,
                 {&n.PresetWhiteNodesFreeOrPartiallyFixedNodesShape, &n.Shape8, &n.Shape9, &n.Shape10});
    VectorsSection& v = f.Vectors;
    WireColorRow(f, v.VectorsColorShape, {&v.PresetWhiteVectorsShape, &v.Shape3, &v.Shape4, &v.Shape6});
    PropsSection& pr = f.Props;
    WireColorRow(f, pr.PropsSurfaceColorShape,
                 {&pr.PresetWhitePropsSurfaceLinksShape, &pr.Shape38, &pr.Shape39, &pr.Shape40});
    AnnotationsSection& a = f.Annotations;
    WireColorRow(f, a.AnnotationTextColorShape, {&a.PresetWhiteAnnotationTextShape, &a.Shape19, &a.Shape23, &a.Shape27});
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
    ReferenceImagesSection& r = f.ReferenceImages;
    TracingTextureChange(f, r.TracingTextureXComboBox, f.Textures.TracingTextureX, "TracingTextureXComboBoxChange");
    TracingTextureChange(f, r.TracingTextureYComboBox, f.Textures.TracingTextureY, "TracingTextureYComboBoxChange");
    TracingTextureChange(f, r.TracingTextureZComboBox, f.Textures.TracingTextureZ, "TracingTextureZComboBoxChange");
    PropTextureComboBoxChange(f);
    TreeTextureComboBoxChange(f);
    SkyBoxTextureComboBoxChange(f);
}

// [SECTION] Props ---------------------------------------------------------------------------------------------

void LoadProp(TForm1& f, const char* file) {
    LoadingSection& l = f.Loading;
    const bool animating = l.AnimateLoadPositionCheckBox.Checked();
    const int position = l.LoadPositionTrackBar.Position();
    l.AnimateLoadPositionCheckBox.SetChecked(false);
    l.LoadPositionTrackBar.SetPosition(0);
    AuxiliaryModel.FreeImportedMesh();
    const std::string path = f.ApplicationFolder + "Props/" + file;
    if (AuxiliaryModel.Load3dsFile(path))
        AuxiliaryModel.BuildFromImportedMesh(&f.Console);
    else
        f.Console.AppendLine(std::string("LoadPropButtonClick: Error! Could not read ") + path);
    if (f.MakeViewCurrent()) BuildPropsDisplayList(f);
    l.LoadPositionTrackBar.SetPosition(position);
    l.AnimateLoadPositionCheckBox.SetChecked(animating);
}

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

void CopyCameraPosition(TForm1& f) {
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

}  // namespace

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

namespace {

void PasteCameraPosition(TForm1& f) {
    const std::string text = f.App().Services().ClipboardText();
    if (text.empty()) {
        f.App().Services().MessageBox("The clipboard does not contain text.", f.Caption(), MessageButtons::Ok);
        return;
    }
    f.Console.AppendLine(text);
    for (double value : ParseCameraPositionText(text)) f.Console.AppendLine(FormatGeneral(value));
}

// [SECTION] Trees ---------------------------------------------------------------------------------------------

}  // namespace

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
    TextileSurfacesSection& t = f.TextileSurfaces;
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
        RadioButton* buttons[6] = {&t.SortPlusXRadioButton, &t.SortMinusXRadioButton, &t.SortPlusYRadioButton,
                                   &t.SortMinusYRadioButton, &t.SortPlusZRadioButton, &t.SortMinusZRadioButton};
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

void InstallDisplaySettings(TForm1& form) {
    TForm1* f = &form;
    WireColors(form);
    TextileSurfacesSection& t = form.TextileSurfaces;
    DisplaySection& d = form.Display;
    ViewSection& v = form.View;
    t.SurfaceStyleComboBox.OnChange = [f] { SurfaceStyleComboBoxChange(*f); };
    for (TrackBar* bar : {&d.TransparencyTrackBar, &d.GeneralObjectScaleTrackBar, &form.Annotations.Text2dScaleTrackBar})
        bar->OnChange = [f] { TransparencyTrackBarChange(*f); };
    d.OpenGL_SurfaceShininessTeTrackBar.OnChange = [f] {
        f->Display.OpenGL_SurfaceShininessTeLabeledEdit.SetText(
            std::to_string(f->Display.OpenGL_SurfaceShininessTeTrackBar.Position()));
    };
    t.SurfaceTextureComboBox.OnChange = [f] { SurfaceTextureComboBoxChange(*f); };
    ReferenceImagesSection& r = form.ReferenceImages;
    r.TracingTextureXComboBox.OnChange = [f] {
        TracingTextureChange(*f, f->ReferenceImages.TracingTextureXComboBox, f->Textures.TracingTextureX,
                             "TracingTextureXComboBoxChange");
    };
    r.TracingTextureYComboBox.OnChange = [f] {
        TracingTextureChange(*f, f->ReferenceImages.TracingTextureYComboBox, f->Textures.TracingTextureY,
                             "TracingTextureYComboBoxChange");
    };
    r.TracingTextureZComboBox.OnChange = [f] {
        TracingTextureChange(*f, f->ReferenceImages.TracingTextureZComboBox, f->Textures.TracingTextureZ,
                             "TracingTextureZComboBoxChange");
    };
    r.Button1.OnClick = [] {};
    form.Props.PropTextureComboBox.OnChange = [f] { PropTextureComboBoxChange(*f); };
    form.EnvironmentalPerformance.TreeTextureComboBox.OnChange = [f] { TreeTextureComboBoxChange(*f); };
    d.SkyBoxTextureComboBox.OnChange = [f] { SkyBoxTextureComboBoxChange(*f); };
    form.ViewHooks.loadPickerTextures = [f](ViewTextures&) { RunTexturePickers(*f); };
    form.hooks.gradientImageClick = [f] { GradientImageClick(*f); };
    form.ForceDisplay.GradientImage.OnClick = [f] { GradientImageClick(*f); };
    PropsSection& p = form.Props;
    p.LoadBasePropButton.OnClick = [f] { LoadProp(*f, "Base.3ds"); };
    p.LoadGroundPropButton.OnClick = [f] { LoadProp(*f, "Ter1.3ds"); };
    p.LoadBoxesPropButton.OnClick = [f] { LoadProp(*f, "Boxes.3ds"); };
    p.LoadSpherePropButton.OnClick = [f] { LoadProp(*f, "CentreSphereR5.3ds"); };
    for (TrackBar* bar : {&d.SkyBoxWidthTrackBar, &d.SkyBoxHeightTrackBar})
        bar->OnChange = [f] {
            f->Display.SkyBoxWidthTeLabeledEdit.SetText(std::to_string(f->Display.SkyBoxWidthTrackBar.Position()));
            f->Display.SkyBoxHeightTeLabeledEdit.SetText(std::to_string(f->Display.SkyBoxHeightTrackBar.Position()));
        };
    // Camera.
    v.OldPerspectiveCameraChangeHiddenButton.Hide();
    v.OldPerspectiveCameraChangeHiddenButton.OnClick = [f] { PerspectiveOrbit(*f); };
    for (TrackBar* bar : {&form.ObjectInspector.InspectPopupOffsetXTrackBar, &form.ObjectInspector.InspectPopupOffsetYTrackBar,
                          &form.ObjectInspector.InspectPopupOffsetZTrackBar})
        bar->OnChange = [f] { PerspectiveOrbit(*f); };
    v.PerspectiveVerticalAngleTrackBar.OnChange = [f] { PerspectiveVerticalAngleTrackBarChange(*f); };
    v.SetPresetViewPlanButton.OnClick = [f] {
        f->ViewVerticalAngle = 0;
        SetViewHorizontalAngle(*f, 0);
    };
    v.SetPresetViewLeftSideButtton.OnClick = [f] {
        f->ViewVerticalAngle = 0;
        SetViewHorizontalAngle(*f, 90);
    };
    v.TeButton18.SetHint("Copy position");
    v.TeButton18.OnClick = [f] { CopyCameraPosition(*f); };
    v.TeButton26.SetHint("Paste position");
    v.TeButton26.OnClick = [f] { PasteCameraPosition(*f); };
    // Depth sort and trees.
    t.DepthSortTrianglesButton.OnClick = [f] { DepthSortTrianglesButtonClick(*f); };
    const std::pair<RadioButton*, const char*> sortButtons[] = {
        {&t.SortPlusXRadioButton, "+ve X"}, {&t.SortMinusXRadioButton, "-ve X"}, {&t.SortPlusYRadioButton, "+ve Y"},
        {&t.SortMinusYRadioButton, "-ve Y"}, {&t.SortPlusZRadioButton, "+ve Z"}, {&t.SortMinusZRadioButton, "-ve Z"}};
    for (const auto& [button, hint] : sortButtons) {
        button->SetHint(hint);
        button->OnClick = [f] { DepthSortTrianglesButtonClick(*f); };
    }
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
    form.TextileSurfaces.SortPlusXRadioButton.SetChecked(true);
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
