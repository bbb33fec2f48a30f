// The sun panel's arithmetic: altitude and azimuth against closed forms (transit, the equator at six hours,
// the pole) and a published worked example; the day arc and the shading sequence; the lit-pixel count and the
// bytes of read-back colours.

#include "model/sun_shading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orvane {
namespace {

TEST(SunAltitudeAzimuth, ClosedFormsAndAPublishedExample) {
    const struct {
        const char* what;
        double st, lon, ra, dec, lat;
        double altitude, azimuth;  // azimuth < 0: not defined (the zenith)
    } cases[] = {
        // At transit (LHA 0) the sun stands 90 - |lat - dec| high, due south or due north.
        {"Berlin, midsummer noon", 100, 13.4, 113.4, 23.44, 52.5, 90 - 52.5 + 23.44, 180},
        {"Sydney, June noon", 100, 151, 251, 23.44, -34, 90 - 34 - 23.44, 0},
        {"zenith", 40, 0, 40, 10, 10, 90, -1},
        // On the equator at an equinox the sun sets due west six hours after noon and rises due east.
        {"equator, evening", 90, 0, 0, 0, 0, 0, 270},
        {"equator, morning", 270, 0, 0, 0, 0, 0, 90},
        // At the north pole the sun's height is its declination, whatever the hour.
        {"pole", 123, 45, 17, 12.5, 90, 12.5, -1},
        // A worked example of the coordinate transformation (Venus from Washington, 1987 April 10, 19:21 UT):
        // h = 15.1249, A = 68.0337 measured from the south, i.e. 248.0337 from the north.
        {"worked example", 128.7368875, -77.0655556, 347.3193375, -6.7198917, 38.9213889, 15.1249, 248.0337},
    };
    for (const auto& c : cases) {
        const SunHorizontalPosition p = SunAltitudeAzimuth(c.st, c.lon, c.ra, c.dec, c.lat);
        EXPECT_NEAR(p.altitude, c.altitude, 5e-4) << c.what;
        EXPECT_TRUE(std::isfinite(p.azimuth)) << c.what;
        EXPECT_GE(p.azimuth, 0.0) << c.what;
        EXPECT_LT(p.azimuth, 360.0) << c.what;
        if (c.azimuth >= 0) {
            const double d = std::remainder(p.azimuth - c.azimuth, 360.0);
            EXPECT_NEAR(d, 0.0, 5e-4) << c.what << ": " << p.azimuth;
        }
    }
}

TEST(SunSliders, DayArcAndShadingSequence) {
    EXPECT_EQ(SunPositionFromSliders(180, 44, 44), Vector3f(0, -136, 44));
    const std::pair<int, int> heights[] = {{180, 110}, {90, 80}, {44, 47}, {12, 20}, {358, 11}, {360, 10}};
    for (const auto& [p, z] : heights) EXPECT_EQ(SunDayHeight(p), z) << p;

    // The sun moves from x = 190 to 190 - sunX and rises along half a sine to sunZ + 1 in the middle.
    EXPECT_EQ(ShadingSequenceSunPosition(0, 100, 50, 60), Vector3f(190, -130, 1));
    const Vector3f last = ShadingSequenceSunPosition(11, 100, 50, 60);
    EXPECT_FLOAT_EQ(last.x, 90);
    EXPECT_NEAR(last.z, 1, 1e-5);
    for (int n = 0; n < kShadingSequenceImages; ++n) {
        const Vector3f s = ShadingSequenceSunPosition(n, 0, 180, 60);
        EXPECT_FLOAT_EQ(s.x, 190) << n;  // sun X bar at 0: only the height changes
        EXPECT_FLOAT_EQ(s.y, 0) << n;
        EXPECT_NEAR(s.z, 60 * std::sin(3.141592653589793 * n / 11) + 1, 1e-4) << n;
    }
}

TEST(LitPixels, BytesOfReadBackColoursAndTheCount) {
    // A frame-buffer byte read back as a float comes back as the same byte, whatever rounding the division
    // left.
    for (int v = 0; v <= 255; ++v) EXPECT_EQ(ColorComponentByte(v / 255.0f), v) << v;
    EXPECT_EQ(ColorComponentByte(-0.5f), 0);
    EXPECT_EQ(ColorComponentByte(7.0f), 255);
    EXPECT_EQ(ColorComponentByte(std::nanf("")), 0);

    // A 3 x 2 image: red bytes 127, 128, 255 in the bottom row, 0, 200, 128 above.
    const std::vector<float> rgb = {127 / 255.f, 1, 1, 128 / 255.f, 0, 0, 1,           0,    0,
                                    0,           1, 1, 200 / 255.f, 0, 0, 128 / 255.f, 0.2f, 0};
    EXPECT_EQ(CountLitPixels(rgb, 3, 2), 4);
    EXPECT_EQ(CountLitPixels(rgb, 3, 1), 2);
    EXPECT_EQ(CountLitPixels(rgb, 3, 5), 4);  // never reads past the data
    EXPECT_EQ(CountLitPixels(rgb, 0, 2), 0);
}

}  // namespace
}  // namespace orvane
