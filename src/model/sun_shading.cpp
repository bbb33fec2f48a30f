// Sun altitude and azimuth, the scene sun from its sliders and the sequence, and the lit-pixel count.

#include "model/sun_shading.h"

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kDegree = kPi / 180.0;
}  // namespace

SunHorizontalPosition SunAltitudeAzimuth(double siderealTime, double longitude, double rightAscension,
                                         double declination, double latitude) {
    const double H = (siderealTime + longitude - rightAscension) * kDegree;
    const double dec = declination * kDegree, lat = latitude * kDegree;
    const double sinAltitude = std::sin(dec) * std::sin(lat) + std::cos(dec) * std::cos(lat) * std::cos(H);
    SunHorizontalPosition p;
    p.altitude = std::asin(std::clamp(sinAltitude, -1.0, 1.0)) / kDegree;
    // Same angle as acos((sin DEC - sin lat sin alt) / (cos lat cos alt)), mirrored to 360 - A when sin LHA >
    // 0, without the division that fails at the poles and at the zenith.
    const double north = std::sin(dec) * std::cos(lat) - std::cos(dec) * std::sin(lat) * std::cos(H);
    const double east = -std::cos(dec) * std::sin(H);
    double A = std::atan2(east, north) / kDegree;
    if (A < 0.0) A += 360.0;
    if (A >= 360.0) A -= 360.0;
    p.azimuth = A;
    return p;
}

Vector3f SunPositionFromSliders(int sunX, int sunY, int sunZ) {
    return Vector3f(static_cast<float>(sunX - 180), static_cast<float>(sunY - 180), static_cast<float>(sunZ));
}

int SunDayHeight(int p) { return static_cast<int>(std::trunc(100.0 * std::sin(p * kPi / 180.0 * 0.5))) + 10; }

Vector3f ShadingSequenceSunPosition(int n, int sunX, int sunY, int sunZ) {
    const double b = n / 11.0;
    return Vector3f(static_cast<float>(190.0 - sunX * b), static_cast<float>(sunY - 180),
                    static_cast<float>(std::sin(kPi * b) * sunZ + 1.0));
}

uint8_t ColorComponentByte(float component) {
    const float byte = std::trunc(component * 255.0f);
    if (!(byte > 0.0f)) return 0;  // also NaN
    return byte >= 255.0f ? 255 : static_cast<uint8_t>(byte);
}

int CountLitPixels(const std::vector<float>& rgb, int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    const size_t pixels = std::min(rgb.size() / 3, static_cast<size_t>(width) * static_cast<size_t>(height));
    int count = 0;
    for (size_t i = 0; i < pixels; ++i) count += ColorComponentByte(rgb[3 * i]) >= 128 ? 1 : 0;
    return count;
}

}  // namespace orvane
