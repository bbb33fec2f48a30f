// Calendar day numbers and the sun's position against published values: Julian days of known dates, the
// sidereal time and the sun's apparent right ascension and declination of worked examples (Meeus,
// "Astronomical Algorithms", examples 7.a, 12.a, 12.b and 25.b), and the closed forms at an equinox and a
// solstice.

#include "platform/astronomy.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/calendar.h"

namespace orvane {
namespace {

StDateTimeRec At(int day, int month, int year, int hour = 0, int minute = 0, int second = 0) {
    return StDateTimeRec{DMYtoStDate(day, month, year), hour * 3600 + minute * 60 + second};
}

// Degrees from hours, minutes and seconds of time.
double Hms(double h, double m, double s) { return 15.0 * (h + m / 60.0 + s / 3600.0); }

TEST(Calendar, DayNumbersJulianDaysAndInvalidDates) {
    const struct {
        int day, month, year;
        int32_t number;
    } known[] = {
        {1, 1, 1600, 0}, {1, 3, 1600, 60}, {1, 1, 1601, 366}, {1, 1, 2000, 146097}, {31, 12, 3999, 876581}};
    for (const auto& k : known) {
        EXPECT_EQ(DMYtoStDate(k.day, k.month, k.year), k.number) << k.year;
        int d = 0, m = 0, y = 0;
        StDateToDMY(k.number, d, m, y);
        EXPECT_EQ(d * 1000000 + m * 10000 + y, k.day * 1000000 + k.month * 10000 + k.year);
    }
    // Published Julian days: J2000.0 (2000 January 1, 12 h), examples 7.a and 12.a.
    EXPECT_DOUBLE_EQ(JulianDay(At(1, 1, 2000, 12)), 2451545.0);
    EXPECT_NEAR(JulianDay(At(4, 10, 1957, 19, 26, 24)), 2436116.31, 1e-8);
    EXPECT_DOUBLE_EQ(JulianDay(At(10, 4, 1987)), 2446895.5);

    const int bad[][3] = {{29, 2, 1900}, {31, 4, 2020}, {0, 1, 2020},   {32, 1, 2020},
                          {1, 13, 2020}, {1, 0, 2020},  {31, 12, 1599}, {1, 1, 4000}};
    for (const auto& b : bad)
        EXPECT_EQ(DMYtoStDate(b[0], b[1], b[2]), BadDate) << b[0] << "." << b[1] << "." << b[2];
    EXPECT_NE(DMYtoStDate(29, 2, 2000), BadDate);
    EXPECT_NE(DMYtoStDate(29, 2, 2024), BadDate);

    // Every day of the years the sun panel accepts follows the one before.
    int32_t previous = DMYtoStDate(31, 12, 1799);
    for (int year = 1800; year <= 2200; ++year)
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= DaysInMonth(month, year); ++day) {
                const int32_t n = DMYtoStDate(day, month, year);
                ASSERT_EQ(n, previous + 1) << day << "." << month << "." << year;
                previous = n;
            }
}

TEST(Calendar, LocalTimeToUniversalTimeCarriesWholeDays) {
    const struct {
        StDateTimeRec local;
        int32_t offset;
        StDateTimeRec universal;
    } cases[] = {
        {At(1, 1, 2021, 0, 30), 3600, At(31, 12, 2020, 23, 30)},
        {At(31, 12, 2020, 23, 30), -5 * 3600, At(1, 1, 2021, 4, 30)},
        {At(15, 6, 2021, 12), 0, At(15, 6, 2021, 12)},
        {At(1, 3, 2024, 5, 0), 10 * 3600 + 1800, At(29, 2, 2024, 18, 30)},
    };
    for (const auto& c : cases) {
        const StDateTimeRec u = LocalToUniversalTime(c.local, c.offset);
        EXPECT_EQ(u.D, c.universal.D) << c.offset;
        EXPECT_EQ(u.T, c.universal.T) << c.offset;
    }
    EXPECT_EQ(TimeText(7, 5, 9), "07:05:09");
}

TEST(SunPosition, PublishedSiderealTimesAndSunPositions) {
    // Apparent sidereal time at Greenwich, 1987 April 10, 0 h UT: 13h 10m 46.1351s (example 12.a); at 19h 21m
    // UT the mean time is 128.7378734 degrees (12.b), the apparent 8h 34m 56.853s.
    EXPECT_NEAR(SiderealTime(At(10, 4, 1987)), Hms(13, 10, 46.1351), 1e-4);
    EXPECT_NEAR(SiderealTime(At(10, 4, 1987, 19, 21)), Hms(8, 34, 56.853), 1e-4);

    // The sun, 1992 October 13, 0 h: apparent right ascension 198.378178 and declination -7.783871 (25.b).
    const SunEquatorialPosition october = SunPos(At(13, 10, 1992));
    EXPECT_NEAR(october.rightAscension, 198.378178, 2e-3);
    EXPECT_NEAR(october.declination, -7.783871, 2e-3);

    // At the March equinox of 2021 (March 20, 09:37 UT) the sun crosses the equator at right ascension 0; at
    // the June solstice (June 21, 03:32 UT) its declination is the obliquity of the ecliptic, 23.4365.
    const SunEquatorialPosition equinox = SunPos(At(20, 3, 2021, 9, 37));
    EXPECT_NEAR(std::remainder(equinox.rightAscension, 360.0), 0.0, 5e-3);
    EXPECT_NEAR(equinox.declination, 0.0, 5e-3);
    const SunEquatorialPosition solstice = SunPos(At(21, 6, 2021, 3, 32));
    EXPECT_NEAR(solstice.rightAscension, 90.0, 5e-3);
    EXPECT_NEAR(solstice.declination, 23.4365, 5e-3);
}

}  // namespace
}  // namespace orvane
