// The main window's scene pass and display settings on an off-screen context: the layer gates read in the
// frame's pixels, the transparent depth sort leaving the model's order alone, the camera copy and paste, the
// tree layout, the view angle, the surroundings (skybox, camera path, 3D text) and the prop buttons.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

#include "app/form1_scene.h"
#include "app/other_forms.h"
#include "model/globals.h"
#include "platform/egl_context.h"
#include "shell_fixture.h"

namespace orvane {
namespace {

struct SceneFixture : ShellFixture {
    SceneFixture() : ShellFixture(BuiltApplicationFolder()) {
        EXPECT_NE(surface.context, nullptr) << surface.error;
        form().OglPanel1.SetWidth(200);
        form().OglPanel1.SetHeight(100);
        form().OglPanel1.AttachSurface(&surface);
        form().ShowForm();
    }
    uint32_t FrameCentre() { return FramePixel(100, 50); }
    // Renders a frame and reads pixel (x, y), y from the bottom, as 0xRRGGBB.
    uint32_t FramePixel(int x, int y) { return Pixel(Frame(), x, y); }
    std::vector<uint8_t> Frame() {
        form().MakeViewCurrent();
        RenderFrame(form());
        return surface.context->ReadPixels();
    }
    static uint32_t Pixel(const std::vector<uint8_t>& frame, int x, int y) {
        const uint8_t* q = frame.data() + (static_cast<size_t>(y) * 200 + x) * 4;
        return (uint32_t{q[0]} << 16) | (uint32_t{q[1]} << 8) | q[2];
    }
    // Clears every "Show ..." box of the main window, so a test shows only the layers it ticks.
    void HideEveryLayer() { HideEveryLayer(form()); }
    static void HideEveryLayer(const Container& c) {
        for (Control* child : c.Children()) {
            if (auto* box = dynamic_cast<CheckBox*>(child); box && box->Name().rfind("Show", 0) == 0)
                box->SetChecked(false);
            if (auto* inner = dynamic_cast<Container*>(child)) HideEveryLayer(*inner);
        }
    }
    // The orthographic plan view of the working area, its centre (10, 10) at the frame's centre.
    void PlanView() {
        form().View.PerspectiveViewCheckBox.SetChecked(false);
        form().View.SetPresetViewPlanButton.Click();
    }
    // The perspective camera at `eye` looking at `lookAt` (model units, whole tenths).
    void PerspectiveView(const int eye[3], const int lookAt[3]) {
        ViewSection& v = form().View;
        v.PerspectiveViewCheckBox.SetChecked(true);
        TrackBar* bars[6] = {&v.CameraPositionXTeTrackBar, &v.CameraPositionYTeTrackBar,
                             &v.CameraPositionZTeTrackBar, &v.CameraLookAtXTeTrackBar,
                             &v.CameraLookAtYTeTrackBar,   &v.CameraLookAtZTeTrackBar};
        for (int k = 0; k < 3; ++k)
            bars[k]->SetPosition(10 * eye[k]), bars[k + 3]->SetPosition(10 * lookAt[k]);
    }
    testing::EglTestSurface surface{200, 100};
};

uint8_t Red(uint32_t c) { return c >> 16; }
uint8_t Green(uint32_t c) { return (c >> 8) & 0xFF; }
uint8_t Blue(uint32_t c) { return c & 0xFF; }

// Each channel within `tolerance` of the expected colour.
::testing::AssertionResult Near(uint32_t got, uint32_t want, int tolerance) {
    for (int shift : {16, 8, 0})
        if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > tolerance)
            return ::testing::AssertionFailure() << std::hex << "0x" << got << " is not near 0x" << want;
    return ::testing::AssertionSuccess();
}

TEST(Form1Scene, LayerGatesDecideWhatTheFrameShows) {
    SceneFixture f;
    TForm1& w = f.form();
    f.HideEveryLayer();
    f.PlanView();
    TextileSurfacesSection& t = w.TextileSurfaces;
    t.UseSurfaceLightingCheckBox.SetChecked(false);  // unlit: the swatch colour exactly
    t.TextileSurfaceColorShape.SetBrushColor(RgbColor(200, 40, 120));
    w.Display.TransparencyTrackBar.SetPosition(50);
    const uint32_t background = 0x555555, surface = 0xC82878;
    const uint32_t half = 0x8E3F66;  // 0.5 surface + 0.5 background
    const struct {
        const char* gates;
        bool showSurface, transparent, skyBox;
        uint32_t centre;
    } cases[] = {{"nothing shown", false, false, false, background},
                 {"opaque surface", true, false, false, surface},
                 {"surface at alpha 0.5", true, true, false, half},
                 {"skybox in an orthographic view", false, false, true, background},
                 {"skybox behind the opaque surface", true, false, true, surface}};
    for (const auto& c : cases) {
        t.ShowSurfaceCheckBox.SetChecked(c.showSurface);
        t.UseSurfaceTransparencyCheckBox.SetChecked(c.transparent);
        w.Display.ShowSkyBoxCheckBox.SetChecked(c.skyBox);
        EXPECT_TRUE(Near(f.FrameCentre(), c.centre, 2)) << c.gates;
    }
}

TEST(Form1Scene, SkyBoxSurroundsThePerspectiveViewOnly) {
    SceneFixture f;
    TForm1& w = f.form();
    f.HideEveryLayer();
    // From inside the box, looking level toward +y: sky in the upper frame, ground in the lower.
    const int eye[3] = {10, 0, 8}, lookAt[3] = {10, 10, 8};
    f.PerspectiveView(eye, lookAt);
    EXPECT_EQ(f.FramePixel(100, 95), 0x555555u);
    w.Display.ShowSkyBoxCheckBox.SetChecked(true);
    const uint32_t sky = f.FramePixel(100, 95), ground = f.FramePixel(100, 3);
    EXPECT_GT(Blue(sky), Red(sky)) << std::hex << sky;
    EXPECT_GT(Green(ground), Blue(ground)) << std::hex << ground;
    // A missing skybox folder keeps the faces loaded before.
    w.Display.SkyBoxTextureComboBox.SetText("NoSuchSkyBox");
    EXPECT_EQ(f.FramePixel(100, 95), sky);
    w.Display.SkyBoxTextureComboBox.SetText("NightCity");
    const uint32_t night = f.FramePixel(100, 95);
    EXPECT_LT(Red(night) + Green(night) + Blue(night), Red(sky) + Green(sky) + Blue(sky))
        << std::hex << night;
}

TEST(Form1Scene, CameraPathShowsOnlyWhileTheAnimationControllerIsVisible) {
    SceneFixture f;
    f.HideEveryLayer();
    // Level view of the look-at point, where the path's ring target stands facing the viewer.
    const int eye[3] = {10, -10, 4}, lookAt[3] = {10, 10, 4};
    f.PerspectiveView(eye, lookAt);
    Form3->ShowPathsCheckBox.SetChecked(true);
    Form3->Hide();
    EXPECT_EQ(f.FrameCentre(), 0x555555u);
    Form3->ShowForm();
    const uint32_t centre = f.FrameCentre();
    EXPECT_GT(Red(centre), 2 * Green(centre)) << std::hex << centre;  // the target's red bull's-eye
    EXPECT_GT(Red(centre), 2 * Blue(centre)) << std::hex << centre;
    Form3->ShowPathsCheckBox.SetChecked(false);
    EXPECT_EQ(f.FrameCentre(), 0x555555u);
}

TEST(Form1Scene, TextInEyeCoordinatesStaysOnTheScreenAndTextSizeScalesIt) {
    SceneFixture f;
    TForm1& w = f.form();
    f.HideEveryLayer();
    f.PlanView();
    AnnotationsSection& a = w.Annotations;
    a.AnnotationTextEdit.SetText("l");  // one upright bar from the baseline up, just right of the origin
    a.Annotation2dWorldCoordinatesCheckBox.SetChecked(false);
    w.Display.Show3dOverlayTextCheckBox.SetChecked(true);
    // The bar's height in pixels up the column through its middle, the text starting at the frame's centre.
    auto barHeight = [&] {
        const std::vector<uint8_t> frame = f.Frame();
        int top = 50;
        for (int y = 50; y < 100; ++y)
            if (SceneFixture::Pixel(frame, 106, y) != 0x555555u) top = y;
        return top - 50;
    };
    const int startHeight = barHeight();
    EXPECT_GT(startHeight, 10);
    // Turning the view leaves text in eye coordinates where it was.
    SetViewHorizontalAngle(w, 90);
    EXPECT_EQ(barHeight(), startHeight);
    // "Text size" from 48 to 72 makes the glyphs half as tall again.
    a.Text2dScaleTrackBar.SetPosition(72);
    EXPECT_NEAR(barHeight(), 1.5 * startHeight, 2);
    w.Display.Show3dOverlayTextCheckBox.SetChecked(false);
    EXPECT_EQ(barHeight(), 0);
}

TEST(Form1Scene, TreesResortFarToNearOnlyInPerspective) {
    SceneFixture f;
    TForm1& w = f.form();
    f.HideEveryLayer();
    w.EnvironmentalPerformance.ShowTreesCheckBox.SetChecked(true);
    ASSERT_GT(w.TreeTable.TreeCount, 2);
    const int n = w.TreeTable.TreeCount;
    // An orthographic frame keeps whatever order the table holds (here: creation order reversed).
    f.PlanView();
    for (int k = 0; k < n; ++k) w.DepthSortTable[k] = {n - 1 - k, 0.0};
    f.FrameCentre();
    for (int k = 0; k < n; ++k) ASSERT_EQ(w.DepthSortTable[k].index, n - 1 - k);
    // A perspective frame orders them by ground distance from the eye, farthest first.
    const int eye[3] = {-40, 10, 20}, lookAt[3] = {10, 10, 4};
    f.PerspectiveView(eye, lookAt);
    f.FrameCentre();
    auto distance = [&](int k) {
        const int t = w.DepthSortTable[k].index;
        return std::hypot(w.TreeTable.x[t] - eye[0], w.TreeTable.y[t] - eye[1]);
    };
    for (int k = 1; k < n; ++k) EXPECT_GE(distance(k - 1), distance(k)) << k;
}

TEST(Form1Scene, PropButtonsLoadTheirMeshesAndKeepTheMaskAnimation) {
    SceneFixture f;
    TForm1& w = f.form();
    LoadingSection& l = w.Loading;
    PropsSection& p = w.Props;
    for (Button* button :
         {&p.LoadBasePropButton, &p.LoadGroundPropButton, &p.LoadBoxesPropButton, &p.LoadSpherePropButton}) {
        l.AnimateLoadPositionCheckBox.SetChecked(true);
        l.LoadPositionTrackBar.SetPosition(37);
        const size_t lines = w.Console.Lines().size();
        button->Click();
        EXPECT_EQ(w.Console.Lines().size(), lines) << button->Caption();
        EXPECT_GT(AuxiliaryModel.NumberOfTriangles, 0) << button->Caption();
        EXPECT_TRUE(l.AnimateLoadPositionCheckBox.Checked());
        EXPECT_EQ(l.LoadPositionTrackBar.Position(), 37);
        l.AnimateLoadPositionCheckBox.SetChecked(false);
    }
}

TEST(Form1Scene, TransparentSurfaceSortsItsOwnDrawOrderAndKeepsTheModelsOrder) {
    SceneFixture f;
    TForm1& w = f.form();
    ASSERT_GT(CurrentModel.NumberOfTriangles, 10);
    w.TextileSurfaces.ShowSurfaceCheckBox.SetChecked(true);
    w.TextileSurfaces.UseSurfaceTransparencyCheckBox.SetChecked(false);
    f.FrameCentre();
    const std::vector<int> before(&CurrentModel.TriangleNodeA[1],
                                  &CurrentModel.TriangleNodeA[1] + CurrentModel.NumberOfTriangles);
    w.TextileSurfaces.ShowSurfaceCheckBox.SetChecked(true);
    w.TextileSurfaces.UseSurfaceTransparencyCheckBox.SetChecked(true);
    f.FrameCentre();
    // The frame sorted a draw order of its own; the model (and so a saved file) keeps its triangle order.
    EXPECT_EQ(static_cast<int>(w.SurfaceDrawOrder.size()), CurrentModel.NumberOfTriangles);
    const std::vector<int> after(&CurrentModel.TriangleNodeA[1],
                                 &CurrentModel.TriangleNodeA[1] + CurrentModel.NumberOfTriangles);
    EXPECT_EQ(before, after);
}

// The frame sorts the transparent surface again when the camera moves or the model changes, in the order of
// the new view, and keeps the last order while neither changes.
TEST(Form1Scene, TransparentSurfaceIsSortedAgainWhenTheViewOrTheModelChangesAndOnlyThen) {
    SceneFixture f;
    TForm1& w = f.form();
    ASSERT_GT(CurrentModel.NumberOfTriangles, 10);
    w.TextileSurfaces.ShowSurfaceCheckBox.SetChecked(true);
    w.TextileSurfaces.UseSurfaceTransparencyCheckBox.SetChecked(true);
    const int lookAt[3] = {10, 10, 0};
    auto expected = [](const int eye[3]) {
        const float e[3] = {static_cast<float>(eye[0]), static_cast<float>(eye[1]), static_cast<float>(eye[2])};
        std::vector<int> order;
        EXPECT_TRUE(DepthSortTriangleOrder(CurrentModel, true, e, SortAxis::PlusX, order));
        return order;
    };
    const int west[3] = {-30, 10, 8}, east[3] = {50, 10, 8};
    f.PerspectiveView(west, lookAt);
    f.Frame();
    EXPECT_EQ(w.SurfaceDrawOrder, expected(west));

    // Nothing changed: the next frames keep the order they have.
    w.SurfaceDrawOrder.clear();
    f.Frame();
    EXPECT_TRUE(w.SurfaceDrawOrder.empty()) << "sorted again with the same view and model";

    // The camera moved to the other side: the order follows it.
    f.PerspectiveView(east, lookAt);
    f.Frame();
    EXPECT_EQ(w.SurfaceDrawOrder, expected(east));
    EXPECT_NE(expected(east), expected(west));

    // The model changed (a node raised and the lists rebuilt, as every model change ends): sorted anew.
    const std::vector<int> unchanged = expected(east);
    const int node = CurrentModel.TriangleNodeA[1];
    CurrentModel.NodePositionZ[node] += 15.0;
    ASSERT_NE(expected(east), unchanged);
    w.MakeViewCurrent();
    RebuildModelDisplayLists(w);
    f.Frame();
    EXPECT_EQ(w.SurfaceDrawOrder, expected(east));

    // In an orthographic view the order changes with the side the view looks from, not with every turn.
    w.View.PerspectiveViewCheckBox.SetChecked(false);
    w.ViewVerticalAngle = -60;
    SetViewHorizontalAngle(w, 10);
    f.Frame();
    const std::vector<int> minusY = w.SurfaceDrawOrder;
    w.SurfaceDrawOrder.clear();
    SetViewHorizontalAngle(w, 20);
    f.Frame();
    EXPECT_TRUE(w.SurfaceDrawOrder.empty()) << "the same side: no new sort";
    SetViewHorizontalAngle(w, 100);
    f.Frame();
    EXPECT_FALSE(w.SurfaceDrawOrder.empty());
    EXPECT_NE(w.SurfaceDrawOrder, minusY);
}

// Each texture placement edit moves the texture of the textured surface, transparent or opaque, on the next
// frame, to where a rebuild of the model's lists puts it.
void ExpectTexturedSurfaceFollowsEachTexturePlacementEdit(bool transparent) {
    SceneFixture f;
    TForm1& w = f.form();
    ASSERT_GT(CurrentModel.NumberOfTriangles, 10);
    f.HideEveryLayer();
    f.PlanView();
    TextileSurfacesSection& t = w.TextileSurfaces;
    t.ShowSurfaceCheckBox.SetChecked(true);
    t.UseSurfaceTransparencyCheckBox.SetChecked(transparent);
    t.SurfaceStyleComboBox.SetItemIndex(0);
    ASSERT_EQ(t.SurfaceStyleComboBox.Text(), "Textured");
    auto differing = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        int n = 0;
        for (size_t p = 0; p + 3 < a.size(); p += 4)
            n += a[p] != b[p] || a[p + 1] != b[p + 1] || a[p + 2] != b[p + 2];
        return n;
    };
    const std::pair<Edit*, const char*> edits[] = {{&t.SurfaceTextureOriginXEdit, "1.5"},
                                                   {&t.SurfaceTextureOriginYEdit, "-2.25"},
                                                   {&t.SurfaceTextureRealWidthEdit, "7"},
                                                   {&t.SurfaceTextureRealHeightEdit, "31,5"}};
    std::vector<uint8_t> before = f.Frame();
    ASSERT_EQ(f.Frame(), before);
    for (const auto& [edit, text] : edits) {
        edit->SetText(text);
        const std::vector<uint8_t> next = f.Frame();
        EXPECT_GT(differing(before, next), 500) << edit->Name() << " = " << text << ": the texture stayed";
        EXPECT_EQ(differing(f.Frame(), next), 0) << edit->Name() << " = " << text << ": the frame after moved on";
        w.MakeViewCurrent();
        RebuildModelDisplayLists(w);
        const std::vector<uint8_t> rebuilt = f.Frame();
        EXPECT_EQ(differing(rebuilt, next), 0) << edit->Name() << " = " << text;
        before = rebuilt;  // the next edit is measured from the placement as it stands
    }
}

TEST(Form1Scene, TransparentTexturedSurfaceFollowsEachTexturePlacementEditOnTheNextFrame) {
    ExpectTexturedSurfaceFollowsEachTexturePlacementEdit(true);
}

TEST(Form1Scene, OpaqueTexturedSurfaceFollowsEachTexturePlacementEditOnTheNextFrame) {
    ExpectTexturedSurfaceFollowsEachTexturePlacementEdit(false);
}

// The orthographic sort ticks the radio button of the view's axis on the mode toolbar (the plan view "-ve Z")
// and draws the farthest triangle first: in the plan view the lowest one.
TEST(Form1Scene, OrthographicSortTicksTheButtonOfItsViewAndDrawsTheLowestTriangleFirstInPlan) {
    SceneFixture f;
    TForm1& w = f.form();
    ViewModeToolbarRow& row = w.ModeToolbarContainerPanel.Mode_0_0_ToolbarPanel;
    ASSERT_GT(CurrentModel.NumberOfTriangles, 10);
    w.TextileSurfaces.ShowSurfaceCheckBox.SetChecked(true);
    w.TextileSurfaces.UseSurfaceTransparencyCheckBox.SetChecked(true);
    w.View.PerspectiveViewCheckBox.SetChecked(false);
    const struct {
        float vertical, horizontal;
        RadioButton* ticked;
    } cases[] = {{0, 200, &row.SortMinusZRadioButton},
                 {-60, 45, &row.SortMinusXRadioButton},
                 {-60, 315, &row.SortMinusYRadioButton},
                 {-60, 180, &row.SortPlusYRadioButton},
                 {-60, 250, &row.SortPlusXRadioButton}};
    for (const auto& c : cases) {
        w.ViewVerticalAngle = c.vertical;
        SetViewHorizontalAngle(w, c.horizontal);
        f.FrameCentre();
        for (RadioButton* b : {&row.SortPlusXRadioButton, &row.SortMinusXRadioButton, &row.SortPlusYRadioButton,
                               &row.SortMinusYRadioButton, &row.SortPlusZRadioButton, &row.SortMinusZRadioButton})
            EXPECT_EQ(b->Checked(), b == c.ticked) << b->Name() << " at " << c.vertical << ", " << c.horizontal;
    }
    // The last plan-view frame: centroid heights ascending along the draw order.
    w.ViewVerticalAngle = 0;
    f.FrameCentre();
    ASSERT_EQ(static_cast<int>(w.SurfaceDrawOrder.size()), CurrentModel.NumberOfTriangles);
    auto height = [](int t) {
        return CurrentModel.NodePositionZ[CurrentModel.TriangleNodeA[t]] +
               CurrentModel.NodePositionZ[CurrentModel.TriangleNodeB[t]] +
               CurrentModel.NodePositionZ[CurrentModel.TriangleNodeC[t]];
    };
    for (size_t k = 1; k < w.SurfaceDrawOrder.size(); ++k)
        EXPECT_LE(height(w.SurfaceDrawOrder[k - 1]), height(w.SurfaceDrawOrder[k]) + 1e-9) << k;
}

// Corners 3, 4, 12 and 13, the corners 30 and 31 that characters 3 to 5 of "80030001" would name, and the edge
// nodes of three cables.
void FixedCornersModel() {
    CurrentModel.Clear();
    const std::pair<int, GeomLibPoint> nodes[] = {
        {99000003, GeomLibPoint(1, 1, 0)}, {99000004, GeomLibPoint(2, 1, 0)}, {99000012, GeomLibPoint(3, 1, 0)},
        {99000013, GeomLibPoint(4, 1, 0)}, {99000030, GeomLibPoint(7, 7, 7)}, {99000031, GeomLibPoint(8, 8, 8)},
        {80030001, GeomLibPoint(1.5, 1, 0)}, {80120001, GeomLibPoint(3.3, 1, 0)}, {80120002, GeomLibPoint(3.6, 1, 0)}};
    for (const auto& [key, at] : nodes) CurrentModel.AddOrMoveNode(key, at, 0, 0, 0, false);
}

::testing::AssertionResult LineRunsFrom(float x0, float x1) {
    if (GeodesicLineStartPoint.x == x0 && GeodesicLineEndPoint.x == x1 && GeodesicLineStartPoint.y == 1 &&
        GeodesicLineEndPoint.y == 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the line runs from x " << GeodesicLineStartPoint.x << " to x "
                                         << GeodesicLineEndPoint.x;
}

// The cable's corner number is characters 2 to 4 of an edge key, counted from 1: 80030001 gives corners
// 99000003 and 99000004.
TEST(Form1Scene, FixedCornersTakeTheCornerNumberFromKeyCharactersTwoToFour) {
    SceneFixture f;
    TForm1& w = f.form();
    FixedCornersModel();
    w.ObjectInspector.InspectCornersCheckBox.SetChecked(true);
    const struct {
        int keyA, keyB;
        float startX, endX;
    } cases[] = {{99000003, 80030001, 1, 2}, {80030001, 99000004, 1, 2}, {80120001, 80120002, 3, 4}};
    for (const auto& c : cases) {
        CurrentModel.InsertElasticLink(c.keyA, c.keyB, 1, 1, 1);
        w.InspectedCable = CurrentModel.NumberOfCompressiveLinks + 1;
        GeodesicLineStartPoint = GeodesicLineEndPoint = Vector3f();
        DrawFixedCorners(w);
        EXPECT_TRUE(LineRunsFrom(c.startX, c.endX)) << c.keyA << " - " << c.keyB;
    }
}

// Each frame sets the line from where the corners stand then: a corner moved between two frames moves its end.
TEST(Form1Scene, FixedCornersFollowACornerMovedBetweenTwoFrames) {
    SceneFixture f;
    TForm1& w = f.form();
    FixedCornersModel();
    CurrentModel.InsertElasticLink(99000003, 80030001, 1, 1, 1);
    w.InspectedCable = 1;
    w.ObjectInspector.InspectCornersCheckBox.SetChecked(true);
    w.CablesAndTies.ShowCablesCheckBox.SetChecked(true);
    f.FrameCentre();
    EXPECT_TRUE(LineRunsFrom(1, 2));
    CurrentModel.NodePositionX[CurrentModel.FindNodeIndex(99000004)] = 5;
    f.FrameCentre();
    EXPECT_TRUE(LineRunsFrom(1, 5));
    // Without "Show cables" the frame leaves the line alone.
    w.CablesAndTies.ShowCablesCheckBox.SetChecked(false);
    CurrentModel.NodePositionX[CurrentModel.FindNodeIndex(99000004)] = 6;
    f.FrameCentre();
    EXPECT_TRUE(LineRunsFrom(1, 5));
}

// Every preset swatch sets its row's setting swatch (the window's one control of that name); the background row
// also sets the clear colour.  Setting swatches offer the colour dialog, presets their colour.
TEST(Form1Scene, PresetSwatchesSetTheirRowsSwatch) {
    SceneFixture f;
    TForm1& w = f.form();
    const struct {
        const char* setting;
        std::vector<const char*> presets;
    } rows[] = {
        {"BackgroundColorShape",
         {"Preset3DDkShadowBackgroundShape", "PresetMedGrayBackgroundShape", "PresetWhiteBackgroundShape", "Shape5"}},
        {"TextileSurfaceColorShape", {"PresetWhiteTextileSurfaceShape", "Shape20", "Shape21", "Shape22"}},
        {"TextileSurfaceTextileLinksColorShape", {"PresetWhiteAllLinksShape", "Shape16", "Shape17", "Shape18"}},
        {"CablesColorShape", {"PresetWhiteCablesShape", "Shape7", "Shape11", "Shape15"}},
        {"TiesColorShape", {"PresetWhiteTiesShape", "Shape24", "Shape25", "Shape26"}},
        {"StrutsColorShape", {"PresetWhiteStrutsShape", "Shape28", "Shape29", "Shape30"}},
        {"FullyFixedNodesColorShape", {"PresetWhiteFullyFixedNodesShape", "Shape12", "Shape13", "Shape14"}},
        {"FreeOrPartiallyFixedNodesColorShape",
         {"PresetWhiteNodesFreeOrPartiallyFixedNodesShape", "Shape8", "Shape9", "Shape10"}},
        {"VectorsColorShape", {"PresetWhiteVectorsShape", "Shape3", "Shape4", "Shape6"}},
        {"PropsSurfaceColorShape", {"PresetWhitePropsSurfaceLinksShape", "Shape38", "Shape39", "Shape40"}},
        {"AnnotationTextColorShape", {"PresetWhiteAnnotationTextShape", "Shape19", "Shape23", "Shape27"}}};
    auto swatch = [&](const char* name) { return dynamic_cast<ColorSwatch*>(w.FindControl(name)); };
    for (const auto& row : rows) {
        ColorSwatch* setting = swatch(row.setting);
        ASSERT_NE(setting, nullptr) << row.setting;
        EXPECT_EQ(setting->Hint(), "Choose color");
        for (const char* name : row.presets) {
            ColorSwatch* preset = swatch(name);
            ASSERT_NE(preset, nullptr) << name;
            EXPECT_EQ(preset->Hint(), "Set color with preset");
            setting->SetBrushColor(RgbColor(1, 2, 3));
            preset->OnMouseUp(MouseEvent{});
            EXPECT_EQ(setting->BrushColor(), preset->BrushColor()) << name;
        }
    }
    // The medium grey preset of the background: the frame clears to (160, 160, 164).
    w.Display.PresetMedGrayBackgroundShape.OnMouseUp(MouseEvent{});
    f.HideEveryLayer();
    EXPECT_EQ(f.FrameCentre(), 0xA0A0A4u);
}

TEST(Form1Scene, ShininessAndSkyBoxBarsWriteTheirEdits) {
    SceneFixture f;
    TForm1& w = f.form();
    DisplaySection& d = w.Display;
    d.OpenGL_SurfaceShininessTeTrackBar.SetPosition(77);
    EXPECT_EQ(d.OpenGL_SurfaceShininessTeLabeledEdit.Text(), "77");
    // The edit's change set up the material again with its shininess.
    ASSERT_TRUE(w.MakeViewCurrent());
    GLfloat shininess = 0;
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    EXPECT_EQ(shininess, 77.0f);
    d.SkyBoxHeightTrackBar.SetPosition(40);
    d.SkyBoxWidthTeLabeledEdit.SetText("1");
    d.SkyBoxWidthTrackBar.SetPosition(120);
    EXPECT_EQ(d.SkyBoxWidthTeLabeledEdit.Text(), "120");
    EXPECT_EQ(d.SkyBoxHeightTeLabeledEdit.Text(), "40");
}

TEST(Form1Scene, CameraPositionCopyAndPaste) {
    SceneFixture f;
    TForm1& w = f.form();
    w.View.CameraPositionXTeLabeledEdit.SetText("30");
    w.View.CameraPositionYTeLabeledEdit.SetText("3,5");
    w.View.CameraPositionZTeLabeledEdit.SetText("10");
    w.View.TeButton18.Click();
    EXPECT_EQ(f.services.clipboard, "NodePositionX 30 NodePositionY 3,5 NodePositionZ 10");
    const struct {
        const char* text;
        std::vector<double> values;
    } cases[] = {{"NodePositionX 1,5 NodePositionY -2 NodePositionZ 3.25", {1.5, -2, 3.25}},
                 {"NodePositionX 7", {7}},
                 {"NodePositionX x NodePositionY 2", {}},
                 {"hello", {}}};
    for (const auto& c : cases) EXPECT_EQ(ParseCameraPositionText(c.text), c.values) << c.text;
    f.services.clipboard = "NodePositionX 7";
    const size_t lines = w.Console.Lines().size();
    w.View.TeButton26.Click();
    ASSERT_EQ(w.Console.Lines().size(), lines + 2);
    EXPECT_EQ(w.Console.Lines().back(), "7");
    f.services.clipboard.clear();
    w.View.TeButton26.Click();
    ASSERT_FALSE(f.services.message_boxes.empty());
    EXPECT_EQ(f.services.message_boxes.back(), "The clipboard does not contain text.");
}

TEST(Form1Scene, TreeLayoutKeepsItsRulesAndEndsWhenCrowded) {
    SceneFixture f;
    TForm1& w = f.form();
    w.EnvironmentalPerformance.NumberOfTreesTrackBar.SetPosition(300);
    CreateTreesButtonClick(w);
    const auto& t = w.TreeTable;
    ASSERT_GT(t.TreeCount, 0);
    EXPECT_LE(t.TreeCount, 300);
    for (int i = 0; i < t.TreeCount; ++i) {
        EXPECT_GE(std::hypot(t.x[i] - 10, t.y[i] - 10), 14 - 1e-4);
        EXPECT_GE(t.scale[i], 0.1505 - 1e-9);
        EXPECT_LE(t.scale[i], 0.25);
        for (int s = 0; s < i; ++s) EXPECT_FALSE(std::abs(t.x[s] - t.x[i]) < 3 && std::abs(t.y[s] - t.y[i]) < 3);
    }
}

TEST(Form1Scene, HorizontalAngleWrapsIntoOneTurnAndElevationStaysOffThePoles) {
    SceneFixture f;
    TForm1& w = f.form();
    const std::pair<float, int> cases[] = {{725, 5}, {-30, 330}, {359.9f, 359}, {-1080, 0}};
    for (const auto& [in, bar] : cases) {
        SetViewHorizontalAngle(w, in);
        EXPECT_GE(w.ViewHorizontalAngle, 0.0f);
        EXPECT_LT(w.ViewHorizontalAngle, 360.0f);
        EXPECT_EQ(w.View.PerspectiveHorizontalAngleTrackBar.Position(), bar) << in;
    }
    w.View.PerspectiveVerticalAngleTrackBar.SetPosition(180);
    w.View.PerspectiveVerticalAngleTrackBar.SetPosition(0);
    // Straight below the look-at point at the orbit distance, nudged off the pole, written without an exponent.
    const std::string y = w.View.CameraPositionYTeLabeledEdit.Text();
    EXPECT_EQ(y.find_first_of("eE"), std::string::npos) << y;
    EXPECT_NE(y, "10");
    const double d = w.View.PerspectiveDistanceTrackBar.Position() * 0.1;
    EXPECT_NEAR(std::stod(w.View.CameraPositionZTeLabeledEdit.Text()),
                std::stod(w.View.CameraLookAtZTeLabeledEdit.Text()) - d, 0.01);
}

}  // namespace
}  // namespace orvane
