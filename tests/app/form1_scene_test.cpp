// The main window's scene pass and display settings on an off-screen context: the transparent
// depth sort leaving the model's order alone, the camera copy and paste, the tree layout and the view angle.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

#include "app/form1_scene.h"
#include "model/globals.h"
#include "platform/egl_context.h"
#include "shell_fixture.h"

namespace orvane {
namespace {

class SceneSurface : public GlSurface {
public:
    SceneSurface() {
        std::string error;
        context = EglContext::Create(200, 100, error);
        EXPECT_NE(context, nullptr) << error;
    }
    bool MakeCurrent() override { return context && context->MakeCurrent(); }
    void Present() override {}
    std::unique_ptr<EglContext> context;
};

struct SceneFixture : ShellFixture {
    SceneFixture() : ShellFixture(BuiltApplicationFolder()) {
        form().OglPanel1.SetWidth(200);
        form().OglPanel1.SetHeight(100);
        form().OglPanel1.AttachSurface(&surface);
        form().ShowForm();
    }
    uint32_t FrameCentre() {
        form().MakeViewCurrent();
        RenderFrame(form());
        const std::vector<uint8_t> p = surface.context->ReadPixels();
        const uint8_t* q = p.data() + (static_cast<size_t>(50) * 200 + 100) * 4;
        return (uint32_t{q[0]} << 16) | (uint32_t{q[1]} << 8) | q[2];
    }
    SceneSurface surface;
};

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
    // In an orthographic view the sort checks the button of its axis (and checking it ran no second sort).
    if (!w.View.PerspectiveViewCheckBox.Checked() && w.ViewVerticalAngle == 0.0f) {
        EXPECT_TRUE(w.TextileSurfaces.SortPlusZRadioButton.Checked());
    }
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
