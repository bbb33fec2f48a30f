// The script canvas: the pen's line rule, the brush, the text cell and the BMP file.

#include "app/script/script_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <utility>

namespace orvane {
namespace {

using PixelSet = std::set<std::pair<int, int>>;

constexpr uint32_t White = 0xFFFFFFFF;
constexpr uint32_t Black = 0xFF000000;

PixelSet PixelsNotWhite(const ScriptCanvas& canvas) {
    PixelSet set;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            if (canvas.PixelAt(x, y) != White) set.insert({x, y});
    return set;
}

TEST(ScriptCanvas, LinesKeepTheStartAndLeaveOutTheEndPixel) {
    const struct {
        int x0, y0, x1, y1;
        PixelSet expected;
    } cases[] = {
        {5, 505, 50, 505,
         [] {
             PixelSet s;
             for (int x = 5; x < 50; ++x) s.insert({x, 505});
             return s;
         }()},
        {50, 505, 5, 505,
         [] {
             PixelSet s;
             for (int x = 50; x > 5; --x) s.insert({x, 505});
             return s;
         }()},
        {7, 10, 7, 14, {{7, 10}, {7, 11}, {7, 12}, {7, 13}}},
        // From the bottom-left corner upwards: (0, 510) lies one row below the canvas.
        {0, 510, 10, 500,
         [] {
             PixelSet s;
             for (int k = 1; k < 10; ++k) s.insert({k, 510 - k});
             return s;
         }()},
        {3, 3, 3, 3, {}},      // a line to its own start draws nothing
        {1, 510, 2, 510, {}},  // the row y = height is below the canvas
    };
    for (const auto& c : cases) {
        ScriptCanvas canvas(382, 510);
        canvas.MoveTo(c.x0, c.y0);
        canvas.LineTo(c.x1, c.y1);
        EXPECT_EQ(PixelsNotWhite(canvas), c.expected) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
        EXPECT_EQ(canvas.PenX(), c.x1);
        EXPECT_EQ(canvas.PenY(), c.y1);
    }
}

TEST(ScriptCanvas, SlopedLinesAreConnectedAndFollowTheExactLine) {
    // Every pixel lies within half a pixel of the true line along the minor axis; one pixel per step of
    // the major axis; the end pixel is never set.
    const int ends[][4] = {{10, 20, 200, 73}, {300, 400, 12, 33}, {100, 5, 131, 480}, {50, 50, 7, 490}};
    for (const auto& e : ends) {
        ScriptCanvas canvas(382, 510);
        canvas.MoveTo(e[0], e[1]);
        canvas.LineTo(e[2], e[3]);
        const PixelSet set = PixelsNotWhite(canvas);
        const int dx = e[2] - e[0], dy = e[3] - e[1];
        const bool xMajor = std::abs(dx) >= std::abs(dy);
        EXPECT_EQ(int(set.size()), std::max(std::abs(dx), std::abs(dy)));
        EXPECT_TRUE(set.count({e[0], e[1]}));
        EXPECT_FALSE(set.count({e[2], e[3]}));
        for (const auto& [x, y] : set) {
            const double t = xMajor ? double(x - e[0]) / dx : double(y - e[1]) / dy;
            const double minorExact = xMajor ? e[1] + t * dy : e[0] + t * dx;
            EXPECT_LE(std::fabs((xMajor ? y : x) - minorExact), 0.5 + 1e-9) << x << "," << y;
        }
    }
}

TEST(ScriptCanvas, HugeCoordinatesAreClippedWithoutWalkingTheWholeLine) {
    ScriptCanvas canvas(382, 510);
    canvas.MoveTo(-1073741824, 255);
    canvas.LineTo(1073741823, 255);
    PixelSet row;
    for (int x = 0; x < 382; ++x) row.insert({x, 255});
    EXPECT_EQ(PixelsNotWhite(canvas), row);

    ScriptCanvas steep(382, 510);
    steep.MoveTo(191, -2000000000);
    steep.LineTo(191, 2000000000);
    EXPECT_EQ(PixelsNotWhite(steep).size(), 510u);
}

TEST(ScriptCanvas, ClearFillsWithTheBrush) {
    ScriptCanvas canvas(20, 10);
    canvas.MoveTo(0, 0);
    canvas.LineTo(19, 9);
    canvas.brush.color = 0x0000FF;  // red in the low byte
    canvas.Clear();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(canvas.PixelAt(x, y), 0xFFFF0000u);
}

TEST(ScriptCanvas, TextIsWrittenOnAnOpaqueCellAtItsTopLeftCorner) {
    ScriptCanvas canvas(382, 510);
    canvas.brush.color = 0x0000FF;  // a red cell shows where the text's background goes
    const int width = canvas.TextOut(10, 490, "A");
    ASSERT_GT(width, 0) << "no font could be loaded";
    const uint32_t red = 0xFFFF0000;
    EXPECT_EQ(canvas.PixelAt(10, 490), red);    // the cell's corner
    EXPECT_EQ(canvas.PixelAt(9, 490), White);   // nothing left of it
    EXPECT_EQ(canvas.PixelAt(10, 489), White);  // nothing above it
    int glyphPixels = 0, bottom = 490;
    for (const auto& [x, y] : PixelsNotWhite(canvas)) {
        EXPECT_GE(x, 10);
        EXPECT_LT(x, 10 + width);
        EXPECT_GE(y, 490);
        bottom = std::max(bottom, y);
        glyphPixels += canvas.PixelAt(x, y) == Black;
    }
    EXPECT_GT(glyphPixels, 5);        // the letter itself, in the font colour
    EXPECT_GE(bottom - 490 + 1, 11);  // at least one line of an 11-pixel font
    EXPECT_LE(bottom - 490 + 1, 16);
}

TEST(ScriptCanvas, TextAtTheEdgeIsClipped) {
    ScriptCanvas canvas(382, 510);
    EXPECT_GT(canvas.TextOut(375, 505, "Hello, edge \xC3\xA4\xE2\x82\xAC \xFF"), 0);
    EXPECT_GT(canvas.TextOut(-1073741824, 1073741823, "far away"), 0);
    EXPECT_GT(canvas.TextOut(1073741823, -1073741824, "far away"), 0);
    for (const auto& [x, y] : PixelsNotWhite(canvas)) {
        EXPECT_GE(x, 375);
        EXPECT_GE(y, 505);
    }
}

TEST(ScriptCanvas, SavedBmpDecodesToTheSamePixels) {
    // ffmpeg reads the file back as an independent decoder.
    ScriptCanvas canvas(37, 21);  // an odd width exercises the row padding
    canvas.brush.color = 0x336699;
    canvas.FillRect(3, 4, 20, 15);
    canvas.pen.color = 0x00FF00;
    canvas.MoveTo(0, 20);
    canvas.LineTo(36, 0);
    ASSERT_TRUE(canvas.SaveToBmpFile("canvas_roundtrip.bmp"));
    std::remove("canvas_roundtrip.rgb");
    ASSERT_EQ(std::system("ffmpeg -loglevel error -y -i canvas_roundtrip.bmp -f rawvideo -pix_fmt rgb24 "
                          "canvas_roundtrip.rgb"),
              0);
    std::ifstream in("canvas_roundtrip.rgb", std::ios::binary);
    const std::string rgb((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(rgb.size(), 37u * 21 * 3);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 37; ++x) {
            const std::size_t at = (std::size_t(y) * 37 + x) * 3;
            const uint32_t decoded =
                0xFF000000u | (uint8_t(rgb[at]) << 16) | (uint8_t(rgb[at + 1]) << 8) | uint8_t(rgb[at + 2]);
            ASSERT_EQ(decoded, canvas.PixelAt(x, y)) << x << "," << y;
        }
}

TEST(ScriptCanvas, SavingIntoAMissingFolderFailsAndWritesNothing) {
    ScriptCanvas canvas(4, 4);
    EXPECT_FALSE(canvas.SaveToBmpFile("no_such_folder/image.bmp"));
}

}  // namespace
}  // namespace orvane
