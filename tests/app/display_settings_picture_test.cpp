// The display settings as the picture shows them: the presets "A", "B" and "C", the start-up default view,
// "TextileSurfaceStyle" 0 to 4, a colour step of the guided demo and a colour chosen through the colour dialog
// each change the rendered surface, cable, fixed-node or background colours (or the polygon style), read back
// from the window's off-screen view.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/demo_steps.h"
#include "app/form1_scene.h"
#include "app/gui_state_commands.h"
#include "model/globals.h"
#include "shell_fixture.h"

namespace orvane {
namespace {

constexpr int kWidth = 200, kHeight = 100;

// A pixel as 0xRRGGBB.
struct Rgb {
    int r = 0, g = 0, b = 0;
};

::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.r << ", " << got.g << ", " << got.b << ") is not within "
                                         << tolerance << " of (" << want.r << ", " << want.g << ", " << want.b
                                         << ")";
}

// The main window over the built application folder, shown (start-up arguments: none), drawing a small model in
// the orthographic plan view of the working area (10 model units = 45 pixels, (10, 10) at the frame's centre):
//   - a textile surface square of two triangles from (6, 6) to (14, 14), one corner raised to z = 4;
//   - a cable along y = 2 from x = 1 to x = 19;
//   - a lone fully fixed node at (10, 18);
//   - a textile (warp) link of force density along y = 16 from x = 2 to x = 18.
// Every node is fully fixed.  Axes and grid are hidden, so they never cross the points read.
struct PictureFixture : ShellFixture {
    PictureFixture() : ShellFixture(BuiltApplicationFolder()), surface(kWidth, kHeight) {
        form().OglPanel1.SetWidth(kWidth);
        form().OglPanel1.SetHeight(kHeight);
        form().OglPanel1.AttachSurface(&surface);
        form().ShowForm();
        EXPECT_TRUE(form().MakeViewCurrent()) << surface.error;
        CurrentModel.Clear();
        const std::pair<int, GeomLibPoint> nodes[] = {
            {99000001, GeomLibPoint(6, 6, 0)},   {99000002, GeomLibPoint(14, 6, 0)},
            {99000003, GeomLibPoint(14, 14, 4)}, {99000004, GeomLibPoint(6, 14, 0)},
            {99000011, GeomLibPoint(1, 2, 0)},   {99000012, GeomLibPoint(19, 2, 0)},
            {99000020, GeomLibPoint(10, 18, 0)}, {40010001, GeomLibPoint(2, 16, 0)},
            {40020002, GeomLibPoint(18, 16, 0)}};
        for (const auto& [key, at] : nodes) CurrentModel.AddOrMoveNode(key, at, 0, 0, 0, false);
        CurrentModel.InsertElasticLink(99000011, 99000012, 1, 1, 1);
        // A force-density link: no tie, so no tie cylinder is drawn over its line.
        const int link = ++CurrentModel.NumberOfAllLinks;
        CurrentModel.LinkNodeA[link] = CurrentModel.FindNodeIndex(40010001);
        CurrentModel.LinkNodeB[link] = CurrentModel.FindNodeIndex(40020002);
        const int corners[2][3] = {{1, 2, 3}, {1, 3, 4}};
        for (int t = 0; t < 2; ++t) {
            CurrentModel.TriangleNodeA[t + 1] = corners[t][0];
            CurrentModel.TriangleNodeB[t + 1] = corners[t][1];
            CurrentModel.TriangleNodeC[t + 1] = corners[t][2];
        }
        CurrentModel.NumberOfTriangles = 2;
        ReferenceModel = CurrentModel;
        RebuildModelDisplayLists(form());
        form().Display.GeneralObjectScaleTrackBar.SetPosition(100);  // node markers of 2.3 pixels' radius
        PlanView();
    }
    TForm1& w() { return form(); }
    void PlanView() {
        w().View.PerspectiveViewCheckBox.SetChecked(false);
        w().View.SetPresetViewPlanButton.Click();
        w().OrthographicViewZoom = 11;
        w().OrthographicViewOffsetX = w().OrthographicViewOffsetY = 0;
        w().Display.ShowAxesCheckBox.SetChecked(false);
        w().Display.ShowGridCheckBox.SetChecked(false);
        UpdateProjection(w());
    }
    void Render() {
        ASSERT_TRUE(w().MakeViewCurrent());
        RenderFrame(w());
        frame = surface.context->ReadPixels();
    }
    // Pixel (x, y), y from the bottom.
    Rgb At(int x, int y) const {
        const uint8_t* q = frame.data() + (static_cast<size_t>(y) * kWidth + x) * 4;
        return {q[0], q[1], q[2]};
    }
    // Pixel of model point (x, y) in the plan view.
    Rgb AtModel(double x, double y) const {
        return At(static_cast<int>(100 + (x - 10) * 50 / 11.0), static_cast<int>(50 + (y - 10) * 50 / 11.0));
    }
    // Whether some pixel within `radius` of model point (x, y) is within `tolerance` of `want`.
    bool AnyNear(double x, double y, int radius, Rgb want, int tolerance) const {
        const int cx = static_cast<int>(100 + (x - 10) * 50 / 11.0), cy = static_cast<int>(50 + (y - 10) * 50 / 11.0);
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (Near(At(cx + dx, cy + dy), want, tolerance)) return true;
        return false;
    }
    Rgb Surface() const { return AtModel(8, 12); }          // inside the triangle (1, 3, 4)
    Rgb SurfaceOtherPoint() const { return AtModel(7, 9); }  // further along the same triangle
    Rgb FixedNode() const { return AtModel(10, 18); }
    // The pixels within 4 of the lone fixed node, row by row.
    std::vector<uint8_t> FixedNodeBlock() const {
        std::vector<uint8_t> block;
        const int cx = static_cast<int>(100 + (10 - 10) * 50 / 11.0),
                  cy = static_cast<int>(50 + (18 - 10) * 50 / 11.0);
        for (int y = cy - 4; y <= cy + 4; ++y)
            block.insert(block.end(), frame.begin() + (static_cast<size_t>(y) * kWidth + cx - 4) * 4,
                         frame.begin() + (static_cast<size_t>(y) * kWidth + cx + 5) * 4);
        return block;
    }
    // The fixed node's pixels in a frame of the same settings with the node swatch set to `colour` instead.
    std::vector<uint8_t> FixedNodeBlockIn(uint32_t colour) {
        const std::vector<uint8_t> kept = frame;
        const uint32_t swatch = w().Nodes.FullyFixedNodesColorShape.BrushColor();
        w().Nodes.FullyFixedNodesColorShape.SetBrushColor(colour);
        Render();
        std::vector<uint8_t> block = FixedNodeBlock();
        w().Nodes.FullyFixedNodesColorShape.SetBrushColor(swatch);
        frame = kept;
        return block;
    }
    testing::EglTestSurface surface;
    std::vector<uint8_t> frame;
};

bool IsBackground(Rgb c, Rgb background) { return Near(c, background, 1); }

// A grey of the lit marker spheres: the three channels alike, darker than `below`.
::testing::AssertionResult IsGrey(Rgb c, int below) {
    if (std::abs(c.r - c.g) <= 3 && std::abs(c.g - c.b) <= 3 && c.r > 10 && c.r < below)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << c.r << ", " << c.g << ", " << c.b << ") is no dark grey";
}
::testing::AssertionResult IsRed(Rgb c) {
    if (c.r > 150 && c.g < 50 && c.b < 50) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << c.r << ", " << c.g << ", " << c.b << ") is no red";
}
// The lit cream surface of Shape22 (252, 248, 214): near white with less blue.
::testing::AssertionResult IsLitCream(Rgb c) {
    if (c.r >= 235 && c.g >= 230 && c.b < c.g && c.b > 150) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << c.r << ", " << c.g << ", " << c.b << ") is no lit cream";
}
// The lit orange surface of Shape21 (255, 128, 64).
::testing::AssertionResult IsLitOrange(Rgb c) {
    if (c.r >= 235 && c.r > c.g + 30 && c.g > c.b + 30) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << c.r << ", " << c.g << ", " << c.b << ") is no lit orange";
}

const Rgb kBlue{0, 0, 160};

// Swatch colours none of the presets gives, a blue background and plain gates, so every preset has to change
// what the frame shows.
void ContrastingStart(PictureFixture& f) {
    TForm1& w = f.w();
    w.TextileSurfaces.TextileSurfaceColorShape.SetBrushColor(RgbColor(255, 0, 255));
    w.TextileSurfaces.TextileSurfaceTextileLinksColorShape.SetBrushColor(RgbColor(0, 255, 255));
    w.CablesAndTies.CablesColorShape.SetBrushColor(RgbColor(0, 255, 255));
    w.Nodes.FullyFixedNodesColorShape.SetBrushColor(RgbColor(0, 255, 0));
    w.Display.BackgroundColorShape.SetBrushColor(RgbColor(kBlue.r, kBlue.g, kBlue.b));
    SetupClearColorAndDepthTest(w);
    w.Display.TransparencyTrackBar.SetPosition(50);
}

// "A": lit cream surface, black cables and textile links (the warp net lines show them), dark grey fixed
// nodes. "B": black surface at half transparency, unlit, yellow cables, lime textile links, red fixed nodes.
// "C": opaque unlit black surface, yellow cables, red fixed nodes and lime textile links (C hides the links
// and shows the link forces over them: the links are shown and the forces hidden to read the colour).  Lines
// are unlit and read exactly; the lit node markers are read exactly against a node drawn in the preset's
// colour.
TEST(DisplaySettingsPicture, PresetsABAndCGiveTheirColoursInTheFrame) {
    PictureFixture f;
    TForm1& w = f.w();
    TopToolbarPanel& top = w.TopPanel;
    const Rgb yellow{255, 255, 0}, black{0, 0, 0}, lime{0, 255, 0};
    const uint32_t darkGrey = RgbColor(60, 60, 60), red = RgbColor(255, 0, 0);
    ContrastingStart(f);
    top.UserDisplayPresetTeButtonA.ClickByUser();
    f.Render();
    EXPECT_TRUE(IsLitCream(f.Surface()));
    EXPECT_TRUE(f.AnyNear(10, 2, 2, black, 0)) << "black cable";
    EXPECT_TRUE(f.AnyNear(10, 16, 2, black, 0)) << "black textile link";
    EXPECT_TRUE(IsGrey(f.FixedNode(), 85));
    EXPECT_EQ(f.FixedNodeBlock(), f.FixedNodeBlockIn(darkGrey)) << "a node of (60, 60, 60)";
    EXPECT_NE(f.FixedNodeBlock(), f.FixedNodeBlockIn(RgbColor(64, 64, 64)));
    EXPECT_TRUE(IsBackground(f.At(2, 98), kBlue));

    ContrastingStart(f);
    top.UserDisplayPresetTeButtonB.ClickByUser();
    f.Render();
    EXPECT_TRUE(Near(f.Surface(), {0, 0, 80}, 2)) << "black at alpha 0.5 over the blue background";
    EXPECT_TRUE(f.AnyNear(10, 2, 2, yellow, 0)) << "yellow cable";
    EXPECT_TRUE(f.AnyNear(10, 16, 2, lime, 0)) << "lime textile link";
    EXPECT_TRUE(IsRed(f.FixedNode()));
    EXPECT_EQ(f.FixedNodeBlock(), f.FixedNodeBlockIn(red)) << "a node of (255, 0, 0)";

    ContrastingStart(f);
    top.UserDisplayPresetTeButtonC.ClickByUser();
    f.Render();
    EXPECT_TRUE(Near(f.Surface(), black, 1)) << "opaque unlit black";
    EXPECT_TRUE(f.AnyNear(10, 2, 2, yellow, 0)) << "yellow cable";
    EXPECT_TRUE(IsRed(f.FixedNode()));
    EXPECT_EQ(f.FixedNodeBlock(), f.FixedNodeBlockIn(red)) << "a node of (255, 0, 0)";
    w.TextileSurfaces.ShowTextileLinksCheckBox.SetChecked(true);
    w.TextileSurfaces.ShowTextileStressVuCheckBox.SetChecked(false);
    f.Render();
    EXPECT_TRUE(f.AnyNear(10, 16, 2, lime, 0)) << "lime textile link";
}

// "Argv" (the start-up default view, here without arguments): preset A, then the orange surface of Shape21,
// smooth shaded and lit, opaque; black cables, dark grey fixed nodes.  Read in the plan view.
TEST(DisplaySettingsPicture, StartUpDefaultViewGivesTheOrangeSmoothSurface) {
    PictureFixture f;
    TForm1& w = f.w();
    ContrastingStart(f);
    w.TextileSurfaces.SurfaceStyleComboBox.SetItemIndex(4);  // "Points"
    w.TextileSurfaces.UseSurfaceTransparencyCheckBox.SetChecked(true);
    w.TopPanel.LoadModelFromArgumentFileButton.ClickByUser();
    f.PlanView();
    f.Render();
    EXPECT_TRUE(IsLitOrange(f.Surface()));
    EXPECT_FALSE(Near(f.Surface(), f.SurfaceOtherPoint(), 3)) << "smooth shading over the raised corner";
    EXPECT_TRUE(f.AnyNear(10, 2, 2, {0, 0, 0}, 0)) << "black cable";
    EXPECT_TRUE(IsGrey(f.FixedNode(), 85));
}

// "TextileSurfaceStyle" 0 to 4: textured, smooth and flat shaded fill the triangles (flat shading one colour per
// triangle, smooth shading a gradient toward the raised corner); lines leave the inside empty but draw the
// diagonal; points leave the diagonal empty too but draw the corners.
TEST(DisplaySettingsPicture, SurfaceStyleCommandChangesThePolygonStyle) {
    PictureFixture f;
    TForm1& w = f.w();
    w.Nodes.ShowFullyFixedNodesCheckBox.SetChecked(false);  // no markers over the corners
    w.TextileSurfaces.UseSurfaceTransparencyCheckBox.SetChecked(false);
    w.TextileSurfaces.UseSurfaceLightingCheckBox.SetChecked(true);
    const Rgb background = {85, 85, 85};
    auto drawnNear = [&](double x, double y) {
        for (int d = -1; d <= 1; ++d)
            for (int e = -1; e <= 1; ++e)
                if (!IsBackground(f.At(static_cast<int>(100 + (x - 10) * 50 / 11.0) + d,
                                       static_cast<int>(50 + (y - 10) * 50 / 11.0) + e),
                                  background))
                    return true;
        return false;
    };
    SetGuiStateCommandInt(w, "TextileSurfaceStyle", 1);
    f.Render();
    EXPECT_EQ(w.SurfaceStyle, 3);
    const Rgb smooth = f.Surface();
    EXPECT_FALSE(IsBackground(smooth, background));
    EXPECT_FALSE(Near(smooth, f.SurfaceOtherPoint(), 3)) << "a gradient";

    SetGuiStateCommandInt(w, "TextileSurfaceStyle", 2);
    f.Render();
    EXPECT_EQ(w.SurfaceStyle, 2);
    EXPECT_FALSE(IsBackground(f.Surface(), background));
    EXPECT_TRUE(Near(f.Surface(), f.SurfaceOtherPoint(), 0)) << "one colour per triangle";

    SetGuiStateCommandInt(w, "TextileSurfaceStyle", 0);
    f.Render();
    EXPECT_EQ(w.SurfaceStyle, 4);
    EXPECT_FALSE(IsBackground(f.Surface(), background));
    EXPECT_FALSE(Near(f.Surface(), smooth, 3)) << "the texture, not the swatch colour";

    SetGuiStateCommandInt(w, "TextileSurfaceStyle", 3);
    f.Render();
    EXPECT_EQ(w.SurfaceStyle, 1);
    EXPECT_TRUE(IsBackground(f.Surface(), background)) << "no fill";
    EXPECT_TRUE(drawnNear(10, 10)) << "the diagonal";

    SetGuiStateCommandInt(w, "TextileSurfaceStyle", 4);
    f.Render();
    EXPECT_EQ(w.SurfaceStyle, 0);
    EXPECT_TRUE(IsBackground(f.Surface(), background)) << "no fill";
    EXPECT_FALSE(drawnNear(10, 10)) << "no edges";
    EXPECT_TRUE(drawnNear(6, 14)) << "the corner point";
}

// Step 50 of the guided tour runs preset A and then turns the fixed nodes red by name.
TEST(DisplaySettingsPicture, DemoColourStepReachesTheFrame) {
    PictureFixture f;
    ContrastingStart(f);
    const DemoStep* step = FindDemoStep(50);
    ASSERT_NE(step, nullptr);
    for (const DemoAction& a : step->actions) RunDemoAction(f.w(), *f.forms->demo_controller, a);
    f.Render();
    EXPECT_TRUE(IsRed(f.FixedNode()));
    EXPECT_TRUE(IsLitCream(f.Surface()));
}

// A colour chosen in the colour dialog (the recorded desktop answers it) reaches the frame through the window's
// one swatch of that name; a cancelled dialog leaves the colour.  The background's swatch sets the clear colour.
TEST(DisplaySettingsPicture, ColourChosenThroughTheDialogReachesTheFrame) {
    PictureFixture f;
    TForm1& w = f.w();
    w.TextileSurfaces.UseSurfaceLightingCheckBox.SetChecked(false);
    w.TextileSurfaces.UseSurfaceTransparencyCheckBox.SetChecked(false);
    auto release = [&](const char* name) {
        auto* swatch = dynamic_cast<ColorSwatch*>(w.FindControl(name));
        ASSERT_NE(swatch, nullptr) << name;
        ASSERT_TRUE(swatch->OnMouseUp) << name;
        swatch->OnMouseUp(MouseEvent{});
    };
    f.services.color_replies.push_back(RgbColor(0, 160, 0));
    release("TextileSurfaceColorShape");
    f.services.color_replies.push_back(RgbColor(kBlue.r, kBlue.g, kBlue.b));
    release("BackgroundColorShape");
    f.Render();
    EXPECT_TRUE(Near(f.Surface(), {0, 160, 0}, 0));
    EXPECT_TRUE(Near(f.At(2, 98), kBlue, 0));
    release("TextileSurfaceColorShape");  // no reply queued: the user cancels
    f.Render();
    EXPECT_TRUE(Near(f.Surface(), {0, 160, 0}, 0));
    // The dialog opened on each swatch's colour at the time.
    const std::vector<std::string> asked = {"ChooseColor " + std::to_string(RgbColor(255, 128, 64)),
                                            "ChooseColor " + std::to_string(RgbColor(85, 85, 85)),
                                            "ChooseColor " + std::to_string(RgbColor(0, 160, 0))};
    std::vector<std::string> got;
    for (const std::string& call : f.services.calls)
        if (call.rfind("ChooseColor", 0) == 0) got.push_back(call);
    EXPECT_EQ(got, asked);
}

}  // namespace
}  // namespace orvane
