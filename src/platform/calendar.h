#pragma once
// Calendar dates as day numbers, and the computer's clock.
//
// A day number counts days from 1 January 1600 (day 0) in the Gregorian calendar; with the seconds since
// midnight it makes a date-time record. Valid dates run from 1 January 1600 to 31 December 3999.

#include <cstdint>
#include <string>

namespace orvane {

// A date and a time of day: day number D and seconds since midnight T (0..86399).
struct StDateTimeRec {
    int32_t D = 0;
    int32_t T = 0;
};

// The day number of a date that does not exist.
constexpr int32_t BadDate = -1;
constexpr int32_t SecondsInDay = 86400;
constexpr int MinCalendarYear = 1600;
constexpr int MaxCalendarYear = 3999;

bool IsLeapYear(int year);
// Days in `month` (1..12) of `year`; 0 for a month outside 1..12.
int DaysInMonth(int month, int year);

// The day number of day/month/year, or BadDate when that date does not exist or lies outside the range.
int32_t DMYtoStDate(int day, int month, int year);
// Splits a day number (0 up to the last valid day) into day, month and year. Outside that range all three are
// set to 0.
void StDateToDMY(int32_t date, int& day, int& month, int& year);

// `dateTime` moved by `seconds` (either sign), carrying whole days into the day number.
StDateTimeRec ShiftDateTime(const StDateTimeRec& dateTime, int64_t seconds);

// The computer's local date and time, and how far local time is ahead of universal time.
struct LocalDateTime {
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int32_t utcOffsetSeconds = 0;  // local time minus universal time (3600 for Central European Time)
};
LocalDateTime CurrentLocalDateTime();

// The universal time of a local date-time record whose local time runs `utcOffsetSeconds` ahead.
StDateTimeRec LocalToUniversalTime(const StDateTimeRec& local, int32_t utcOffsetSeconds);

// "hh:mm:ss", two digits each.
std::string TimeText(int hour, int minute, int second);

}  // namespace orvane
