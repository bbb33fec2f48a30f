#pragma once
// The few astronomical routines the program needs, on libnova: Greenwich sidereal time and the sun's apparent
// right ascension and declination for a date-time in universal time (platform/calendar.h). All angles are
// degrees.

#include "platform/calendar.h"

namespace orvane {

// The Julian day of a universal date-time record (day 0 is 1 January 1600, Julian day 2305447.5).
double JulianDay(const StDateTimeRec& universalTime);

// Greenwich apparent sidereal time at `universalTime`, degrees in [0, 360).
double SiderealTime(const StDateTimeRec& universalTime);

// The sun's apparent geocentric equatorial position.
struct SunEquatorialPosition {
    double rightAscension = 0.0;  // degrees, [0, 360)
    double declination = 0.0;     // degrees, -90..90
};
SunEquatorialPosition SunPos(const StDateTimeRec& universalTime);

}  // namespace orvane
