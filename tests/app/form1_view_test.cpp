// The main window's half of the 3D view on an off-screen GL context: start-up resources and the start model,
// the frame's animation steps read from the window's controls, Skip, keyboard navigation, repaints.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "model/globals.h"
#include "platform/egl_context.h"
#include "shell_fixture.h"

namespace orvane {
namespace {

using EglSurface = testing::EglTestSurface;

constexpr int kWidth = 200, kHeight = 100;

// A shown main window over the built application folder, drawing into an off-screen surface.
struct ViewFixture : ShellFixture {
    ViewFixture() : ShellFixture(BuiltApplicationFolder()), surface(kWidth, kHeight) {
        EXPECT_NE(surface.context, nullptr) << surface.error;
        form().OglPanel1.SetWidth(kWidth);
        form().OglPanel1.SetHeight(kHeight);
        form().OglPanel1.AttachSurface(&surface);
        // The view's own start values, without the default view of the start-up arguments.
        form().hooks.applyStartupArguments = nullptr;
        form().ShowForm();
        form().ViewHooks.formfind = [this] { ++formfinds; };
        // The tracing-image bars re-run form-finding as well; here they only move, so that every run is counted.
        form().ReferenceImages.TracingImageXTrackBar.OnChange = [this] { ++formfinds; };
        form().ReferenceImages.TracingImageYTrackBar.OnChange = [this] { ++formfinds; };
    }
    // Draws `n` frames as the timer does.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) form().RenderAndPresentFrame();
    }
    // The pixel at (x, y), y from the bottom, as 0xRRGGBB.
    uint32_t Probe(int x, int y) {
        form().MakeViewCurrent();
        const std::vector<uint8_t> p = surface.context->ReadPixels();
        const uint8_t* q = p.data() + (static_cast<size_t>(y) * kWidth + x) * 4;
        return (uint32_t{q[0]} << 16) | (uint32_t{q[1]} << 8) | q[2];
    }
    bool Key(int key, unsigned shift, AppMessage::Type type = AppMessage::Type::KeyDown) {
        AppMessage m;
        m.type = type;
        m.key = key;
        m.shift = shift;
        m.target = &form().OglPanel1;
        return app.FilterMessage(m);
    }
    void Click(Control* target) {
        AppMessage m;
        m.type = AppMessage::Type::LeftButtonDown;
        m.target = target;
        app.FilterMessage(m);
    }
    EglSurface surface;
    int formfinds = 0;
};

TEST(Form1View, StartUpLoadsTexturesAndTheSaddleAndDrawsIt) {
    ViewFixture f;
    TForm1& w = f.form();
    EXPECT_TRUE(w.Console.Lines().empty()) << w.Console.Memo1.Lines().Text();
    for (GLuint t : {w.Textures.SurfaceTexture, w.Textures.PropTexture, w.Textures.TreeTexture,
                     w.Textures.TracingTextureX, w.Textures.TracingTextureY, w.Textures.TracingTextureZ,
                     w.Textures.WrinkleTexture})
        EXPECT_NE(t, 0u);
    ASSERT_TRUE(w.MakeViewCurrent());
    for (GLuint list : w.Lists.ResponseTestLists) EXPECT_TRUE(glIsList(list));  // compiled at start-up
    ASSERT_GT(CurrentModel.NumberOfAllNodes, 100);
    EXPECT_EQ(ReferenceModel.NumberOfAllNodes, CurrentModel.NumberOfAllNodes);
    // Plan view, zoom 11: the working area's centre (10, 10) lies at the frame's centre, under the saddle;
    // the bottom-left corner of the frame lies outside the grid and shows the background (85, 85, 85).
    f.Frames(1);
    EXPECT_EQ(f.Probe(0, 0), 0x555555u);
    EXPECT_EQ(f.Probe(kWidth - 1, kHeight - 1), 0x555555u);
    EXPECT_NE(f.Probe(kWidth / 2 + 3, kHeight / 2 + 3), 0x555555u);
    EXPECT_EQ(f.surface.presents, 1);
}

TEST(Form1View, SpinWrapsTheAngleBarAndARepaintAdvancesNothing) {
    ViewFixture f;
    TForm1& w = f.form();
    TrackBar& bar = w.View.PerspectiveHorizontalAngleTrackBar;
    w.View.PerspectiveViewCheckBox.SetChecked(true);
    bar.SetPosition(357);
    w.ModeToolbarContainerPanel.Mode_0_0_ToolbarPanel.SpinCheckBox.SetChecked(true);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        f.Frames(1);
        seen.push_back(bar.Position());
    }
    EXPECT_EQ(seen, (std::vector<int>{358, 359, 0, 1}));
    EXPECT_FLOAT_EQ(w.ViewHorizontalAngle, 1.0f);
    w.OglPanel1.OnRepaint();
    EXPECT_EQ(bar.Position(), 1);
    // The orbit follows the bar: the eye stays 37.5 from the look-at point in plan.
    const double ex = std::stod(w.View.CameraPositionXTeLabeledEdit.Text()) - 10.0;
    const double ey = std::stod(w.View.CameraPositionYTeLabeledEdit.Text()) - 10.0;
    EXPECT_NEAR(std::hypot(ex, ey), 37.5, 0.15);
}

TEST(Form1View, OrthographicSpinTurnsByThreeQuartersOfADegreeAndWraps) {
    ViewFixture f;
    TForm1& w = f.form();
    SetViewHorizontalAngle(w, 359.0f);
    w.ModeToolbarContainerPanel.Mode_0_0_ToolbarPanel.SpinCheckBox.SetChecked(true);
    f.Frames(1);
    EXPECT_FLOAT_EQ(w.ViewHorizontalAngle, 359.75f);
    f.Frames(1);
    EXPECT_FLOAT_EQ(w.ViewHorizontalAngle, 0.5f);  // 360.5 wrapped
    EXPECT_EQ(w.View.PerspectiveHorizontalAngleTrackBar.Position(), 0);
    f.Frames(4);
    EXPECT_FLOAT_EQ(w.ViewHorizontalAngle, 3.5f);
}

TEST(Form1View, HorizontalTargetBelowTheAngleIsReachedTurningUpward) {
    ViewFixture f;
    TForm1& w = f.form();
    SetViewHorizontalAngle(w, 350.0f);
    w.TasksMisc.SpinToHorizontalViewAngleEdit.SetText("365");  // the same as 5
    w.TasksMisc.SpinToHorizontalViewAngleCheckBox.SetChecked(true);
    std::vector<int> seen;
    while (w.TasksMisc.SpinToHorizontalViewAngleCheckBox.Checked() && seen.size() < 400) {
        f.Frames(1);
        seen.push_back(w.View.PerspectiveHorizontalAngleTrackBar.Position());
    }
    EXPECT_EQ(seen.size(), 16u);  // 351 .. 359, 0 .. 5, then the frame that finds the target
    EXPECT_EQ(seen[9], 0);
    EXPECT_FLOAT_EQ(w.ViewHorizontalAngle, 5.0f);
}

TEST(Form1View, ZoomTargetIsReachedExactlyOnFrame21) {
    ViewFixture f;
    TForm1& w = f.form();
    w.TasksMisc.AnimateToOrthographicZoomEdit.SetText("13");
    w.TasksMisc.AnimateToOrthographicZoomCheckBox.SetChecked(true);
    int frames = 0;
    while (w.TasksMisc.AnimateToOrthographicZoomCheckBox.Checked() && frames < 100) {
        f.Frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 21);
    EXPECT_EQ(w.OrthographicViewZoom, 13.0f);
    double m[16];
    glGetDoublev(GL_PROJECTION_MATRIX, m);
    EXPECT_NEAR(m[5], 1.0 / 13.0, 1e-7);  // the projection follows the zoom

    // A zoom target of 0 would make the projection singular: it stops at the smallest zoom instead.
    w.TasksMisc.AnimateToOrthographicZoomEdit.SetText("0");
    w.TasksMisc.AnimateToOrthographicZoomCheckBox.SetChecked(true);
    f.Frames(200);
    EXPECT_FALSE(w.TasksMisc.AnimateToOrthographicZoomCheckBox.Checked());
    EXPECT_FLOAT_EQ(w.OrthographicViewZoom, 0.1f);
}

TEST(Form1View, SkipPutsANodeAtItsTargetAndRunsFormFindingOnce) {
    ViewFixture f;
    TForm1& w = f.form();
    TasksMiscSection& m = w.TasksMisc;
    DemoControllerForm->FastModeCheckBox.SetChecked(true);
    m.AnimateToTranslateNodePositionXEdit.SetText("15");
    m.AnimateToTranslateNodePositionYEdit.SetText("25");
    m.AnimateToTranslateNodePositionZEdit.SetText("-5");
    m.AnimateToTranslateNodePositionIndexEdit.SetText("3");
    m.AnimateToTranslateNodePositionCheckBox.SetChecked(true);
    m.AnimateToTracingImageXEdit.SetText("55");
    m.AnimateToTracingImageXCheckBox.SetChecked(true);
    f.Frames(1);
    EXPECT_FALSE(m.AnimateToTranslateNodePositionCheckBox.Checked());
    EXPECT_DOUBLE_EQ(CurrentModel.NodePositionX[3], 1.5);
    EXPECT_DOUBLE_EQ(CurrentModel.NodePositionY[3], 2.5);
    EXPECT_DOUBLE_EQ(CurrentModel.NodePositionZ[3], -0.5);
    EXPECT_EQ(f.formfinds, 2);  // the node's translation, then the tracing image's move
    EXPECT_FALSE(m.AnimateToTracingImageXCheckBox.Checked());
    EXPECT_EQ(w.ReferenceImages.TracingImageXTrackBar.Position(), 55);
}

TEST(Form1View, NodeIndexOutsideTheModelIsClearedAndReported) {
    ViewFixture f;
    TForm1& w = f.form();
    TasksMiscSection& m = w.TasksMisc;
    const OrvaneDynamicModel before = CurrentModel;
    for (const char* index : {"0", "100000"}) {
        m.AnimateToTranslateNodePositionIndexEdit.SetText(index);
        m.AnimateToTranslateNodePositionCheckBox.SetChecked(true);
        f.Frames(1);
        EXPECT_FALSE(m.AnimateToTranslateNodePositionCheckBox.Checked()) << index;
        ASSERT_FALSE(w.Console.Lines().empty());
        EXPECT_EQ(w.Console.Lines().back().rfind("AnimateToTranslateNodePosition: Error! Node index ", 0), 0u);
    }
    EXPECT_EQ(f.formfinds, 0);
    EXPECT_EQ(CurrentModel.NodePositionX, before.NodePositionX);
    EXPECT_EQ(CurrentModel.NodePositionX[0], 0.0);
}

TEST(Form1View, EditsThatAreNoNumbersNeverStopTheFrameAndAreReportedOnce) {
    ViewFixture f;
    TForm1& w = f.form();
    w.View.PerspectiveViewCheckBox.SetChecked(true);
    w.View.CameraPositionXTeLabeledEdit.SetText("3O");  // letter O
    w.TasksMisc.SpinToHorizontalViewAngleEdit.SetText("");
    w.TasksMisc.SpinToHorizontalViewAngleCheckBox.SetChecked(true);
    const int presents = f.surface.presents;
    f.Frames(3);
    EXPECT_EQ(f.surface.presents, presents + 3);
    int reports = 0;
    for (const std::string& line : w.Console.Lines()) reports += line.rfind("RenderFrame: Error! ", 0) == 0;
    EXPECT_EQ(reports, 2) << w.Console.Memo1.Lines().Text();  // one per edit, not one per frame
}

TEST(Form1View, ArrowKeysTurnZoomAndPanOnlyAfterAClickOnThePanel) {
    ViewFixture f;
    TForm1& w = f.form();
    f.Click(&w.Console.Memo1);
    EXPECT_FALSE(f.Key(kVkLeft, 0));
    EXPECT_FLOAT_EQ(w.ViewHorizontalAngle, 0.0f);
    f.Click(&w.OglPanel1);
    EXPECT_TRUE(f.Key(kVkLeft, 0));
    EXPECT_FLOAT_EQ(w.ViewHorizontalAngle, 355.0f);
    EXPECT_EQ(w.View.PerspectiveHorizontalAngleTrackBar.Position(), 355);
    EXPECT_TRUE(f.Key(kVkDown, 0));
    EXPECT_FLOAT_EQ(w.ViewVerticalAngle, 5.0f);
    EXPECT_TRUE(f.Key(kVkLeft, kShift));
    EXPECT_FLOAT_EQ(w.OrthographicViewZoom, 11.0f * 1.1f);
    EXPECT_TRUE(f.Key(kVkRight, kShift | kCtrl));
    EXPECT_FLOAT_EQ(w.OrthographicViewOffsetX, 1.0f);
    EXPECT_TRUE(f.Key(kVkUp, kCtrl));
    EXPECT_FLOAT_EQ(w.OrthographicViewOffsetY, 10.0f);
    EXPECT_TRUE(f.Key(0x41, kShift));  // "A" with Shift: the zoom cursor
    EXPECT_EQ(w.OglPanel1.CursorSlot(), 4);
    EXPECT_TRUE(f.Key(0x41, 0, AppMessage::Type::KeyUp));
    EXPECT_EQ(w.OglPanel1.CursorSlot(), 2);
}

}  // namespace
}  // namespace orvane
