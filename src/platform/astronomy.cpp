// Sidereal time and the sun's position on libnova.
//
// libnova's solar coordinates are referred to the fixed equinox of J2000.0, while hour angles need the true
// equinox of the date. So the sun's apparent place is built here from libnova's parts (Meeus, "Astronomical
// Algorithms", ch. 21, 22 and 25): the geometric VSOP87 longitude L and latitude B (J2000.0 ecliptic) are
// carried to the date by the general precession in longitude p, then nutation in longitude and the annual
// aberration give the apparent longitude, which is turned into right ascension and declination with the true
// obliquity of the date.

#include "platform/astronomy.h"

#include <libnova/nutation.h>
#include <libnova/sidereal_time.h>
#include <libnova/solar.h>

#include <cmath>

namespace orvane {

namespace {
constexpr double kJulianDayOfDay0 = 2305447.5;  // 1 January 1600, 0 h universal time

double Wrap360(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0.0) d += 360.0;
    return d;
}
}  // namespace

double JulianDay(const StDateTimeRec& universalTime) {
    return kJulianDayOfDay0 + universalTime.D + universalTime.T / static_cast<double>(SecondsInDay);
}

double SiderealTime(const StDateTimeRec& universalTime) {
    // libnova gives hours.
    return Wrap360(ln_get_apparent_sidereal_time(JulianDay(universalTime)) * 15.0);
}

SunEquatorialPosition SunPos(const StDateTimeRec& universalTime) {
    constexpr double kDegree = 3.141592653589793 / 180.0;
    constexpr double kArcsecond = 1.0 / 3600.0;
    const double JD = JulianDay(universalTime);
    ln_helio_posn geometric{};  // the sun seen from the earth: L, B in degrees (J2000.0), R in AU
    ln_get_solar_geom_coords(JD, &geometric);
    ln_nutation nutation{};  // longitude and obliquity nutation, mean obliquity ("ecliptic"), degrees
    ln_get_nutation(JD, &nutation);

    const double T = (JD - 2451545.0) / 36525.0;  // Julian centuries from J2000.0
    const double p = (5029.0966 * T + 1.11113 * T * T - 0.000006 * T * T * T) * kArcsecond;
    const double aberration = -20.4898 * kArcsecond / geometric.R;
    const double lambda = (geometric.L + p + nutation.longitude + aberration) * kDegree;
    const double beta = geometric.B * kDegree;
    const double epsilon = (nutation.ecliptic + nutation.obliquity) * kDegree;

    const double ra = std::atan2(std::sin(lambda) * std::cos(epsilon) - std::tan(beta) * std::sin(epsilon),
                                 std::cos(lambda));
    const double dec =
        std::asin(std::sin(beta) * std::cos(epsilon) + std::cos(beta) * std::sin(epsilon) * std::sin(lambda));
    return SunEquatorialPosition{Wrap360(ra / kDegree), dec / kDegree};
}

}  // namespace orvane
