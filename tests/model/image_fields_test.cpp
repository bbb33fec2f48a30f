// The Cp picture, the Cp array and the intensity mask: which pixel a plan point reads, what lies outside,
// and that no placement, position or picture size reads outside a picture or the array.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/image_fields.h"
#include "model_file_test_support.h"

namespace orvane {
namespace {

// 256 x 256 with red = column and green = row, so a value names the column it came from and only the red
// byte may count.
BmpImage ColumnRamp(int width = 256, int height = 256) {
    BmpImage image = BmpImage::Filled(width, height, 0, 0, 0);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) image.SetPixel(c, r, uint8_t(c & 0xFF), uint8_t(r & 0xFF), 99);
    return image;
}

double Cp(int p) { return (p - 127) / 255.0; }

TEST(ImageFields, PlanPointsReadTheExpectedPixel) {
    const BmpImage ramp = ColumnRamp();
    // Rows count from the top: red = row makes the row visible too.
    BmpImage rowRamp = BmpImage::Filled(256, 256, 0, 0, 0);
    for (int r = 0; r < 256; ++r)
        for (int c = 0; c < 256; ++c) rowRamp.SetPixel(c, r, uint8_t(r), 0, 0);
    const ImageFieldPlacement placement{0.0, 0.0, 20.0, 20.0};
    const ImageFieldPlacement shifted{-10.0, 5.0, 40.0, 10.0};
    struct Case {
        ImageFieldPlacement placement;
        double x, y;
        int column, row;  // worked out by hand from the placement
    } cases[] = {
        {placement, 0.0, 0.0, 0, 255},          // the origin is the bottom-left pixel
        {placement, 10.0, 10.0, 127, 128},      // 127.5 truncates to 127
        {placement, 19.99, 19.99, 254, 1},
        {placement, 20.0, 20.0, 255, 0},        // the far edge is still the last pixel
        {placement, -0.01, 0.0, 0, 255},        // truncation toward zero keeps a hair left of the origin inside
        {shifted, -10.0, 5.0, 0, 255},
        {shifted, 10.0, 10.0, 127, 128},        // (20 / 40, 5 / 10) of the way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "x " << c.x << " y " << c.y);
        const CpField cp{false, nullptr, &ramp, c.placement};
        EXPECT_DOUBLE_EQ(PressureCoefficientAt(cp, c.x, c.y), Cp(c.column));
        EXPECT_DOUBLE_EQ(IntensityMaskAt(ramp, c.placement, c.x, c.y), c.column / 255.0);
        EXPECT_DOUBLE_EQ(IntensityMaskAt(rowRamp, c.placement, c.x, c.y), c.row / 255.0);
    }
}

TEST(ImageFields, OutsideThePictureCpIsMinus127And255thsAndTheMaskIsZero) {
    const BmpImage ramp = ColumnRamp();
    const ImageFieldPlacement placement{0.0, 0.0, 20.0, 20.0};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double outside[][2] = {{-1.0, 5.0}, {20.1, 5.0}, {5.0, -0.1}, {5.0, 20.2},
                                 {1e300, 5.0}, {5.0, -1e300}, {nan, 5.0}, {5.0, inf}};
    for (const auto& p : outside) {
        SCOPED_TRACE(::testing::Message() << "x " << p[0] << " y " << p[1]);
        EXPECT_DOUBLE_EQ(PressureCoefficientAt({false, nullptr, &ramp, placement}, p[0], p[1]), -127.0 / 255.0);
        EXPECT_EQ(IntensityMaskAt(ramp, placement, p[0], p[1]), 0.0);
    }
    // A field without a picture reads as outside everywhere.
    EXPECT_DOUBLE_EQ(PressureCoefficientAt({false, nullptr, nullptr, placement}, 5, 5), CpOutsideValue);
    EXPECT_EQ(IntensityMaskAt(BmpImage{}, placement, 5, 5), 0.0);
}

TEST(ImageFields, ZeroOrNonFinitePlacementSizesReadAsOutside) {
    const BmpImage white = BmpImage::Filled(256, 256, 255, 255, 255);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const ImageFieldPlacement bad[] = {{0, 0, 0.0, 20.0}, {0, 0, 20.0, 0.0}, {0, 0, -0.0, 0.0}, {0, 0, nan, 20.0},
                                       {nan, 0, 20.0, 20.0}};
    for (const ImageFieldPlacement& p : bad) {
        EXPECT_DOUBLE_EQ(PressureCoefficientAt({false, nullptr, &white, p}, 0.0, 0.0), CpOutsideValue);
        EXPECT_EQ(IntensityMaskAt(white, p, 0.0, 0.0), 0.0);
    }
    // A negative size mirrors the picture; it is a placement, not an error.
    EXPECT_EQ(IntensityMaskAt(white, {20.0, 20.0, -20.0, -20.0}, 10.0, 10.0), 1.0);
}

TEST(ImageFields, SmallPicturesCoverOnlyTheirPixelsOfThe256Grid) {
    // The placement always spans 256 pixels, so a 4 x 4 picture covers the top-left corner of the area:
    // columns 0..3 (x below 4 * 20 / 255) and rows 0..3 (y from 252 * 20 / 255 up).
    const BmpImage small = BmpImage::Filled(4, 4, 255, 0, 0);
    const ImageFieldPlacement placement{0.0, 0.0, 20.0, 20.0};
    EXPECT_EQ(IntensityMaskAt(small, placement, 0.1, 19.9), 1.0);
    EXPECT_EQ(IntensityMaskAt(small, placement, 0.1, 10.0), 0.0);
    EXPECT_EQ(IntensityMaskAt(small, placement, 10.0, 19.9), 0.0);
}

TEST(CpDistributionArray, ReadsRedBytesAndAnswersLikeThePicture) {
    CpDistributionGrid grid;
    ReadCpDistributionImage(ColumnRamp(), grid);
    EXPECT_DOUBLE_EQ(grid[0][0], Cp(0));
    EXPECT_DOUBLE_EQ(grid[200][17], Cp(200));
    EXPECT_DOUBLE_EQ(grid[255][255], Cp(255));

    // The array spans 0..20 in x and y: column trunc(x * 12.75), row 255 - trunc(y * 12.75).
    const CpField field{true, &grid, nullptr, {}};
    EXPECT_DOUBLE_EQ(PressureCoefficientAt(field, 10.0, 3.0), Cp(127));
    EXPECT_DOUBLE_EQ(PressureCoefficientAt(field, 20.0, 20.0), Cp(255));
    EXPECT_DOUBLE_EQ(PressureCoefficientAt(field, 0.0, 0.0), Cp(0));
    // The array ignores the picture's placement, and positions beyond it read as outside the picture.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double x : {-0.1, 20.1, 1e9, -1e300, nan}) {
        EXPECT_DOUBLE_EQ(PressureCoefficientAt(field, x, 10.0), CpOutsideValue) << x;
        EXPECT_DOUBLE_EQ(PressureCoefficientAt(field, 10.0, x), CpOutsideValue) << x;
    }
    EXPECT_DOUBLE_EQ(PressureCoefficientAt({true, nullptr, nullptr, {}}, 10.0, 10.0), CpOutsideValue);
}

TEST(CpDistributionArray, PicturesOfAnySizeStayInsideTheArray) {
    CpDistributionGrid grid;
    // Larger than the array: only its top-left 256 x 256 pixels are read.
    ReadCpDistributionImage(ColumnRamp(300, 400), grid);
    EXPECT_DOUBLE_EQ(grid[255][255], Cp(255));
    // Smaller: the uncovered cells answer like the picture does outside it.
    ReadCpDistributionImage(BmpImage::Filled(2, 3, 255, 0, 0), grid);
    EXPECT_DOUBLE_EQ(grid[1][2], Cp(255));
    EXPECT_DOUBLE_EQ(grid[2][0], CpOutsideValue);
    EXPECT_DOUBLE_EQ(grid[0][3], CpOutsideValue);
    ReadCpDistributionImage(BmpImage{}, grid);
    EXPECT_DOUBLE_EQ(grid[0][0], CpOutsideValue);
}

TEST(CpDistributionArray, ABmpFileReadsBackThroughTheArray) {
    // A 24-bit file whose pixel (3, 1) is red 200: the whole path from file to Cp value.
    BmpImage image = BmpImage::Filled(256, 256, 127, 10, 20);
    image.SetPixel(3, 1, 200, 0, 0);
    const std::string path = testing::ScratchFolder() + "/cp.bmp";
    std::string error;
    ASSERT_TRUE(WriteBmpFile(path, image, error)) << error;
    BmpImage read;
    ASSERT_TRUE(ReadBmpFile(path, read, error)) << error;
    CpDistributionGrid grid;
    ReadCpDistributionImage(read, grid);
    EXPECT_DOUBLE_EQ(grid[3][1], Cp(200));
    EXPECT_DOUBLE_EQ(grid[4][1], 0.0);
}

}  // namespace
}  // namespace orvane
