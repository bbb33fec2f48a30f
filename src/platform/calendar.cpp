// Gregorian day numbers from 1 January 1600 and the computer's clock.

#include "platform/calendar.h"

#include <cstdio>
#include <ctime>

namespace orvane {

namespace {

// Days from 1 March of year 0 of the proleptic Gregorian calendar to the given date (the civil-from-days
// construction: years start in March, so the leap day ends the year).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
}

void CivilFromDays(int64_t z, int& d, int& m, int& y) {
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

const int64_t kDay0 = DaysFromCivil(1600, 1, 1);
const int64_t kLastDay = DaysFromCivil(MaxCalendarYear, 12, 31) - DaysFromCivil(1600, 1, 1);

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int month, int year) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int32_t DMYtoStDate(int day, int month, int year) {
    if (year < MinCalendarYear || year > MaxCalendarYear) return BadDate;
    if (day < 1 || day > DaysInMonth(month, year)) return BadDate;
    return static_cast<int32_t>(DaysFromCivil(year, month, day) - kDay0);
}

void StDateToDMY(int32_t date, int& day, int& month, int& year) {
    if (date < 0 || date > kLastDay) {
        day = month = year = 0;
        return;
    }
    CivilFromDays(kDay0 + date, day, month, year);
}

StDateTimeRec ShiftDateTime(const StDateTimeRec& dateTime, int64_t seconds) {
    int64_t total = static_cast<int64_t>(dateTime.T) + seconds;
    int64_t days = total / SecondsInDay;
    total %= SecondsInDay;
    if (total < 0) {
        total += SecondsInDay;
        --days;
    }
    return StDateTimeRec{static_cast<int32_t>(dateTime.D + days), static_cast<int32_t>(total)};
}

StDateTimeRec LocalToUniversalTime(const StDateTimeRec& local, int32_t utcOffsetSeconds) {
    return ShiftDateTime(local, -static_cast<int64_t>(utcOffsetSeconds));
}

LocalDateTime CurrentLocalDateTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    LocalDateTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second reads as the last second of its minute
    t.utcOffsetSeconds = static_cast<int32_t>(local.tm_gmtoff);
    return t;
}

std::string TimeText(int hour, int minute, int second) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour, minute, second);
    return text;
}

}  // namespace orvane
