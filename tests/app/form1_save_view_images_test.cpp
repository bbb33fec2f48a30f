// Saving the 3D view as BMP images, read back by ffmpeg and ffprobe: the picture the panel holds with its
// rows in order, the fixed-size plan and front views, the five report views, and the video panel sizes.

#include "app/form1_save_view_images.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "../platform/media_tool_support.h"
#include "view_capture_fixture.h"

namespace orvane {
namespace {

using testing::DecodeVideoRgb;
using testing::ProbeVideoStream;

std::string SizeOf(const std::string& bmp) {
    auto probe = ProbeVideoStream(bmp);
    return probe["width"] + " x " + probe["height"];
}

TEST(SaveViewImages, SaveViewWritesThePanelsPictureWithoutANewFrame) {
    CaptureFixture f;
    TForm1& w = f.form();
    w.RenderAndPresentFrame();
    // A red block in the picture's top-left corner (GL rows count from the bottom), drawn after the frame.
    ASSERT_TRUE(w.MakeViewCurrent());
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 100 - 10, 30, 10);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    const std::vector<uint8_t> gl = f.surface.context->ReadPixels();
    const int presents = f.surface.presents;

    std::filesystem::remove("Render.bmp");
    w.SaveViewImages.SaveImagesButton.Click();
    EXPECT_EQ(f.surface.presents, presents);  // nothing was drawn or shown
    const std::vector<uint8_t> rgb = DecodeVideoRgb("Render.bmp");
    ASSERT_EQ(rgb.size(), 200u * 100 * 3);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            const uint8_t* p = rgb.data() + (y * 200 + x) * 3;
            const uint8_t* q = gl.data() + ((99 - y) * 200 + x) * 4;
            ASSERT_TRUE(p[0] == q[0] && p[1] == q[1] && p[2] == q[2]) << x << ", " << y;
        }
    }
    EXPECT_EQ(rgb[0], 255);
    EXPECT_EQ(rgb[1], 0);
    EXPECT_TRUE(w.Console.Lines().empty());
}

TEST(SaveViewImages, PlanAndFrontViewsAre256SquareCentredInTheViewsPanel) {
    struct Case {
        const char* file;
        float vertical;
        int views_width, expected_left;  // (views width - 256) / 2, truncated toward zero
    };
    for (const Case c : {Case{"PlanView.bmp", 0.0f, 801, 272}, Case{"FrontView.bmp", -90.0f, 201, -27}}) {
        SCOPED_TRACE(c.file);
        CaptureFixture f(c.views_width, 300);
        TForm1& w = f.form();
        w.View.PerspectiveViewCheckBox.SetChecked(true);
        SetViewHorizontalAngle(w, 120.0f);
        std::filesystem::remove(c.file);
        (c.vertical == 0.0f ? w.SaveViewImages.TeButton2 : w.SaveViewImages.TeButton4).Click();
        EXPECT_EQ(SizeOf(c.file), "256 x 256");
        EXPECT_EQ(w.OglPanel1.Alignment(), Align::None);
        EXPECT_EQ(w.OglPanel1.Left(), c.expected_left);
        EXPECT_EQ(w.OglPanel1.Top(), (300 - 256) / 2);
        EXPECT_EQ(w.ViewVerticalAngle, c.vertical);
        EXPECT_EQ(w.ViewHorizontalAngle, 0.0f);
        // The projection stays the one the window shows.
        EXPECT_TRUE(w.View.PerspectiveViewCheckBox.Checked());
        EXPECT_GE(f.services.pending_event_runs, 1);
    }
}

TEST(SaveViewImages, ReportViewsWriteFiveImagesAndLeaveTheOrthographicObliqueView) {
    CaptureFixture f;
    TForm1& w = f.form();
    w.View.PerspectiveViewCheckBox.SetChecked(true);
    w.SaveViewImages.SaveFourViewsButton.Click();
    EXPECT_EQ(SizeOf(f.utd + "BigOrthoView.bmp"), "640 x 480");
    for (const char* name : {"PlanView.bmp", "FrontView.bmp", "SideView.bmp", "OrthoView.bmp"}) {
        EXPECT_EQ(SizeOf(f.utd + name), "320 x 240") << name;
    }
    // The plan and the side view of the same model differ.
    EXPECT_NE(DecodeVideoRgb(f.utd + "PlanView.bmp"), DecodeVideoRgb(f.utd + "SideView.bmp"));
    EXPECT_EQ(w.OglPanel1.Width(), 320);
    EXPECT_EQ(w.OglPanel1.Height(), 240);
    EXPECT_FALSE(w.View.PerspectiveViewCheckBox.Checked());
    EXPECT_EQ(w.ViewVerticalAngle, -45.0f);
    EXPECT_EQ(w.ViewHorizontalAngle, 225.0f);
    EXPECT_TRUE(w.Console.Lines().empty()) << w.Console.Memo1.Lines().Text();
}

TEST(SaveViewImages, AFileThatCannotBeWrittenIsReportedAndTheReportStopsWithTheViewAsItWas) {
    CaptureFixture f;
    TForm1& w = f.form();
    w.UtdFolder = f.utd + "missing/";
    w.View.PerspectiveViewCheckBox.SetChecked(true);
    w.ViewVerticalAngle = -30.0f;
    SetViewHorizontalAngle(w, 40.0f);
    const int presents = f.surface.presents;
    w.SaveViewImages.SaveFourViewsButton.Click();
    ASSERT_EQ(w.Console.Lines().size(), 1u);
    EXPECT_EQ(w.Console.Lines()[0].rfind("SaveDisplayPanelImageToFile: Error! ", 0), 0u)
        << w.Console.Lines()[0];
    EXPECT_NE(w.Console.Lines()[0].find("BigOrthoView.bmp"), std::string::npos) << w.Console.Lines()[0];
    // It stopped after the first image (no other was tried), and the view is back as it was.
    EXPECT_FALSE(std::filesystem::exists(f.utd + "missing"));
    EXPECT_EQ(w.OglPanel1.Width(), 200);
    EXPECT_EQ(w.OglPanel1.Height(), 100);
    EXPECT_TRUE(w.View.PerspectiveViewCheckBox.Checked());
    EXPECT_EQ(w.ViewVerticalAngle, -30.0f);
    EXPECT_EQ(w.ViewHorizontalAngle, 40.0f);
    EXPECT_EQ(f.surface.presents, presents + 2) << "the first image and the view as it was";
}

TEST(SaveViewImages, VideoSizesPlaceThePanelInTheBorderPanel) {
    struct Case {
        int item, width, height, left, top;
    };
    // Border panel 800 x 600; items 1 and 2 are 4 pixels larger than named and centred as if 4 more again.
    const Case cases[] = {{1, 132, 132, 332, 232}, {2, 324, 244, 236, 176}, {3, 640, 480, 80, 60},
                          {4, 550, 400, 125, 100}, {5, 640, 200, 80, 200},  {6, 640, 240, 80, 180}};
    CaptureFixture f;
    TForm1& w = f.form();
    ComboBox& sizes = w.ModeToolbarContainerPanel.Mode_0_0_ToolbarPanel.VideoSizeComboBox;
    EXPECT_EQ(sizes.ItemIndex(), -1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        sizes.SetItemIndex(c.item);
        EXPECT_EQ(w.OglPanel1.Alignment(), Align::None);
        EXPECT_EQ(std::vector<int>(
                      {w.OglPanel1.Width(), w.OglPanel1.Height(), w.OglPanel1.Left(), w.OglPanel1.Top()}),
                  std::vector<int>({c.width, c.height, c.left, c.top}));
    }
    // A frame captured at "128 x 128" is 132 pixels square.
    sizes.SetItemIndex(1);
    w.RenderAndPresentFrame();
    ASSERT_TRUE(SaveDisplayPanelImageToFile(w, "Video128.bmp"));
    EXPECT_EQ(SizeOf("Video128.bmp"), "132 x 132");
    sizes.SetItemIndex(0);
    EXPECT_EQ(w.OglPanel1.Alignment(), Align::Client);
}

}  // namespace
}  // namespace orvane
