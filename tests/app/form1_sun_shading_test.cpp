// The sun panel on a shown window with a fixed clock: the sun's position against published values and the
// midsummer noon height in Berlin, the refusals of bad entries, the preset locations, the sun and day
// sliders, the shaded-area measure on a drawn pattern, and the tiles of the shading sequence.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/other_forms.h"
#include "app/script/orvane_script_server_form.h"
#include "model/globals.h"
#include "platform/parse_decimal_text.h"
#include "view_capture_fixture.h"

namespace orvane {
namespace {

LocalDateTime Clock(int year, int month, int day, int hour, int minute, int offsetHours) {
    LocalDateTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.utcOffsetSeconds = offsetHours * 3600;
    return t;
}

struct SunFixture : CaptureFixture {
    SunFixture() { form().Console.ConsolePopupClearCustomItemClick(); }
    EnvironmentalPerformanceSection& e() { return form().EnvironmentalPerformance; }
    double Number(const Edit& edit) { return ParseDecimalText(edit.Text()); }
    void SetClock(const LocalDateTime& t) {
        form().SunClock = [t] { return t; };
    }
};

TEST(SunPositionPanel, PublishedPositionFromLocalTimeAndTheMidsummerNoonSun) {
    SunFixture f;
    // 01:00 local time an hour ahead of universal time: 1992 October 13, 0 h UT.
    f.SetClock(Clock(1992, 10, 13, 1, 0, 1));
    f.e().LongEF.SetText("0");
    f.e().LatEF.SetText("0");
    f.e().TeButton3.Click();
    EXPECT_TRUE(f.services.message_boxes.empty());
    EXPECT_EQ(f.e().MonthEF.Text(), "10");
    EXPECT_EQ(f.e().DateEF.Text(), "13");
    EXPECT_EQ(f.e().YearEF.Text(), "1992");
    EXPECT_EQ(f.e().LocalTimeEF.Text(), "01:00:00");
    // Greenwich mean sidereal time 280.46061837 + 360.98564736629 (JD - 2451545) (+ tiny terms), and the
    // apparent place 198.378178, -7.783871 of the sun at that moment (Meeus, examples 12.a and 25.b).
    EXPECT_NEAR(f.Number(f.e().SiderealTimeEF), 21.8013392, 0.01);
    EXPECT_NEAR(f.Number(f.e().SunRAEdit), 198.378178, 0.003);
    EXPECT_NEAR(f.Number(f.e().SunDECEdit), -7.783871, 0.003);

    // Berlin, 2021 June 21 at 13:08 summer time (11:08 UT), when the sun crosses the meridian: it stands
    // 90 - 52.5 + 23.4346 degrees high, due south.
    f.SetClock(Clock(2021, 6, 21, 13, 8, 2));
    f.e().LocationComboBox.SetItemIndex(1);
    f.e().TeButton3.Click();
    EXPECT_TRUE(f.services.message_boxes.empty());
    EXPECT_NEAR(f.Number(f.e().SunALTEdit), 90 - 52.5 + 23.4346, 0.02);
    EXPECT_NEAR(f.Number(f.e().SunAZEdit), 180.0, 1.0);
}

TEST(SunPositionPanel, BadEntriesAreRefusedAndLeaveTheResults) {
    SunFixture f;
    f.SetClock(Clock(2024, 3, 1, 12, 0, 0));
    const struct {
        const char* longitude;
        const char* latitude;
        const char* message;  // empty: accepted
    } cases[] = {
        {"180", "-90", ""},
        {"-180", "90", ""},
        {"180.0001", "0", "Longitude out of range (-180..180)"},
        {"0", "-90.0001", "Latitude out of range (-90..90)"},
        {"13,5", "0", "One or more entry fields has illegal data"},  // the checks read "." only
        {"abc", "0", "'abc' is not a valid floating point value"},
    };
    for (const auto& c : cases) {
        f.services.message_boxes.clear();
        f.e().SunALTEdit.SetText("unchanged");
        f.e().LongEF.SetText(c.longitude);
        f.e().LatEF.SetText(c.latitude);
        f.e().TeButton3.Click();
        if (*c.message == '\0') {
            EXPECT_TRUE(f.services.message_boxes.empty()) << c.longitude;
            EXPECT_NE(f.e().SunALTEdit.Text(), "unchanged") << c.longitude;
        } else {
            ASSERT_EQ(f.services.message_boxes.size(), 1u) << c.longitude;
            EXPECT_EQ(f.services.message_boxes[0], c.message);
            EXPECT_EQ(f.e().SunALTEdit.Text(), "unchanged") << c.longitude;
        }
    }
    // Each press shows today's date, so a typed date is replaced; then today is checked.
    f.SetClock(Clock(2250, 1, 2, 12, 0, 0));
    f.e().LongEF.SetText("0");
    f.e().YearEF.SetText("2000");
    f.services.message_boxes.clear();
    f.e().TeButton3.Click();
    EXPECT_EQ(f.e().YearEF.Text(), "2250");
    EXPECT_EQ(f.services.message_boxes, std::vector<std::string>{"Year value out of range (1800..2200)"});
}

TEST(SunPositionPanel, PresetLocations) {
    SunFixture f;
    // At start the box shows "Berlin" with no entry selected: Berlin's coordinates.
    EXPECT_EQ(f.e().LocationComboBox.ItemIndex(), -1);
    EXPECT_EQ(f.e().LatEF.Text(), "52.5");
    EXPECT_EQ(f.e().LongEF.Text(), "13.4166666666667");
    const struct {
        int item;
        const char* latitude;
        const char* longitude;
    } cases[] = {{0, "57.15", "-2.15"}, {2, "31.1666666666667", "121.466666666667"}, {3, "-34", "151"}};
    for (const auto& c : cases) {
        f.e().LocationComboBox.SetItemIndex(c.item);
        EXPECT_EQ(f.e().LatEF.Text(), c.latitude) << c.item;
        EXPECT_EQ(f.e().LongEF.Text(), c.longitude) << c.item;
    }
    f.e().LocationComboBox.SetText(" berlin ");
    EXPECT_EQ(f.e().LatEF.Text(), "52.5");
    f.e().LocationComboBox.SetText("Paris");  // not a preset: the coordinates stay for the user to type
    EXPECT_EQ(f.e().LatEF.Text(), "52.5");
}

TEST(SunSliders, SlidersAndTheDayArcPlaceTheSun) {
    SunFixture f;
    f.e().SunXTrackBar.SetPosition(200);
    f.e().SunYTrackBar.SetPosition(100);
    f.e().SunZTrackBar.SetPosition(50);
    EXPECT_EQ(SunPosition, Vector3f(20, -80, 50));
    f.e().SunDayTrackBar.SetPosition(180);
    EXPECT_EQ(f.e().SunXTrackBar.Position(), 180);
    EXPECT_EQ(SunPosition, Vector3f(0, -80, 110));
    f.e().SunDayTrackBar.SetPosition(360);  // height 10 there: the bar keeps it at its minimum 12
    EXPECT_EQ(SunPosition, Vector3f(180, -80, 12));
    EXPECT_TRUE(f.form().Console.Lines().empty());
}

TEST(Shading, ShadedAreaCountsTheLitPixelsOfTheLowerLeftSquare) {
    SunFixture f;
    TForm1& w = f.form();
    ScriptCanvas& canvas = OrvaneScriptServerForm->Canvas();
    canvas.Clear();
    // Lit (red 0.6) in the lowest 30 rows, dark above.
    auto draw = [&] {
        ASSERT_TRUE(w.MakeViewCurrent());
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 200, 30);
        glClearColor(0.6f, 0.2f, 0.4f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    };
    draw();
    w.EnvironmentalPerformance.TeButton16.Click();
    EXPECT_EQ(w.EnvironmentalPerformance.TotalShadedAreaEdit.Text(), "0.3");
    // The lit pixels were copied to the picture at (column, row from the bottom): upside down.
    EXPECT_EQ(canvas.PixelAt(5, 10), WindowColorToPixel(RgbColor(153, 51, 102)));
    EXPECT_EQ(canvas.PixelAt(99, 29), WindowColorToPixel(RgbColor(153, 51, 102)));
    EXPECT_EQ(canvas.PixelAt(5, 30), WindowColorToPixel(clWhite));
    EXPECT_EQ(canvas.PixelAt(100, 10), WindowColorToPixel(clWhite));
    EXPECT_EQ(OrvaneScriptServerForm->Image1.Picture().width, canvas.Width());

    // A panel narrower than the square: only what was drawn is read.
    w.OglPanel1.SetWidth(64);
    w.FormResize();
    draw();
    w.EnvironmentalPerformance.TeButton16.Click();
    EXPECT_EQ(w.EnvironmentalPerformance.TotalShadedAreaEdit.Text(), "0.192");
}

TEST(Shading, SequenceTilesTwelveUprightPlanViewsUnderAMovingSun) {
    SunFixture f;
    TForm1& w = f.form();
    ScriptCanvas& canvas = OrvaneScriptServerForm->Canvas();
    canvas.Clear();
    w.EnvironmentalPerformance.SunXTrackBar.SetPosition(100);
    w.EnvironmentalPerformance.SunZTrackBar.SetPosition(60);
    w.ViewVerticalAngle = -45;
    // Each frame: red 20 n over the whole image, its bottom row green.
    std::vector<Vector3f> suns;
    std::vector<int> widths;
    w.hooks.renderFrame = [&] {
        const int n = static_cast<int>(suns.size());
        suns.push_back(SunPosition);
        widths.push_back(w.OglPanel1.Width());
        glDisable(GL_SCISSOR_TEST);
        glClearColor(20 * n / 255.0f, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 132, 1);
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    };
    w.SaveViewImages.MakeCompositeSequenceButton.Click();
    ASSERT_EQ(suns.size(), 12u);
    EXPECT_EQ(w.ViewVerticalAngle, 0.0f);
    EXPECT_EQ(suns.front(), Vector3f(190, -136, 1));
    EXPECT_FLOAT_EQ(suns.back().x, 90);
    for (int width : widths) EXPECT_EQ(width, 132);  // "128 x 128" is a 132-pixel panel
    for (int n = 0; n < 12; ++n) {
        const int x = 128 * (n % 3), y = 128 * (n / 3);
        const uint32_t image = WindowColorToPixel(RgbColor(20 * n, 0, 0));
        const uint32_t green = WindowColorToPixel(RgbColor(0, 255, 0));
        EXPECT_EQ(canvas.PixelAt(x + 64, y), image) << n;  // top row of the tile
        EXPECT_EQ(canvas.PixelAt(x + 64, y + 64), image) << n;
        if (y + 127 < canvas.Height()) {
            EXPECT_EQ(canvas.PixelAt(x + 5, y + 127), green) << n;  // bottom row
        }
    }
    // Back to the panel filling its area.
    EXPECT_EQ(w.ModeToolbarContainerPanel.Mode_0_0_ToolbarPanel.VideoSizeComboBox.ItemIndex(), 0);
    EXPECT_EQ(w.OglPanel1.Alignment(), Align::Client);
}

}  // namespace
}  // namespace orvane
