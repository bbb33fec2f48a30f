#pragma once
// The arithmetic of the sun panel: the sun's altitude and azimuth for a place, the scene sun placed from the
// sun sliders or along the day arc, the sun positions of the twelve-image shading sequence, and the count of
// lit (shaded-area) pixels in a read-back image. Angles are degrees unless said otherwise.

#include <cstdint>
#include <vector>

#include "model/geometry_kit.h"

namespace orvane {

// The sun above the horizon of an observer.
struct SunHorizontalPosition {
    double altitude = 0.0;  // degrees above the horizon, -90..90
    double azimuth = 0.0;   // degrees from north through east, [0, 360)
};

// Altitude and azimuth for Greenwich sidereal time `siderealTime`, the observer's `longitude` (east positive)
// and `latitude` (north positive) and the sun's `rightAscension` and `declination`: the local hour angle is
// LHA = st + lon - RA, altitude = asin(sin DEC sin lat + cos DEC cos lat cos LHA), and the azimuth is
// measured from north, west of south while sin LHA > 0 (afternoon). The azimuth is taken with atan2, so it
// stays defined at the poles and with the sun in the zenith.
SunHorizontalPosition SunAltitudeAzimuth(double siderealTime, double longitude, double rightAscension,
                                         double declination, double latitude);

// The scene sun from the three sun sliders: (x - 180, y - 180, z), model units.
Vector3f SunPositionFromSliders(int sunX, int sunY, int sunZ);

// The height the day slider gives the sun at slider position p (degrees along the day arc):
// trunc(100 sin(p / 2 in radians)) + 10, 110 at p = 180. The z slider clamps it into its own range.
int SunDayHeight(int p);

// The sun of image n (0..11) of the shading sequence for the sun sliders' positions: with b = n / 11 it moves
// in x from 190 to 190 - sunX, stays at y = sunY - 180 and rises and falls along half a sine to sunZ + 1.
Vector3f ShadingSequenceSunPosition(int n, int sunX, int sunY, int sunZ);
constexpr int kShadingSequenceImages = 12;
constexpr int kShadingSequenceColumns = 3;
constexpr int kShadingSequenceTile = 128;  // pixels each way

// A colour read back from the view (components 0..1) as bytes, each component times 255, truncated and kept
// in 0..255.
uint8_t ColorComponentByte(float component);

// Pixels of an RGB float image (`width` x `height`, rows bottom first) whose red byte is 128 or more: the lit
// pixels of the shaded-area measure.
int CountLitPixels(const std::vector<float>& rgb, int width, int height);

}  // namespace orvane
