// The sun panel of "Environmental Performance": the sun's position for a place and today's date, the preset
// locations, and the scene sun placed from its sliders or along the day arc.

#include <GL/gl.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "app/form1.h"
#include "app/sun_position.h"
#include "model/sun_shading.h"
#include "platform/astronomy.h"
#include "platform/number_text.h"
#include "platform/parse_decimal_text.h"
#include "view/view_setup.h"

namespace orvane {

namespace {

// The preset locations: latitude north positive, longitude east positive, degrees + minutes / 60.
struct Location {
    const char* name;
    double latitude;
    double longitude;
};
constexpr Location kLocations[] = {
    {"Aberdeen", 57.0 + 9.0 / 60.0, -(2.0 + 9.0 / 60.0)},   // 57° 9' N, 2° 9' W
    {"Berlin", 52.0 + 30.0 / 60.0, 13.0 + 25.0 / 60.0},     // 52° 30' N, 13° 25' E
    {"Shanghai", 31.0 + 10.0 / 60.0, 121.0 + 28.0 / 60.0},  // 31° 10' N, 121° 28' E
    {"Sydney", -34.0, 151.0},                               // 34° 0' S, 151° 0' E
};

// The entry whose name is `text` (letter case ignored, blanks around ignored), or -1.
int LocationIndexOfText(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    const size_t last = text.find_last_not_of(" \t");
    if (first == std::string::npos) return -1;
    const std::string name = text.substr(first, last - first + 1);
    for (int i = 0; i < static_cast<int>(std::size(kLocations)); ++i) {
        const std::string entry = kLocations[i].name;
        if (entry.size() == name.size() &&
            std::equal(entry.begin(), entry.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            }))
            return i;
    }
    return -1;
}

// The class library's text-to-integer conversion: a whole decimal integer, blanks around allowed.
bool ReadInteger(const Edit& edit, int32_t& value) { return ParseInt32(edit.Text(), value); }

// The class library's text-to-real conversion with the system's decimal separator ".".
bool ReadReal(const Edit& edit, double& value) { return ParseDouble(edit.Text(), value); }

}  // namespace

void TForm1::InstallSunPositionHandlers() {
    EnvironmentalPerformanceSection& e = EnvironmentalPerformance;
    e.MonthEF.SetHint("1 to 12");
    e.DateEF.SetHint("1 to 31");
    e.YearEF.SetHint("1800 to 2200");
    e.LongEF.SetHint("-180 to 180 (DDD.dd)");
    e.LatEF.SetHint("-90 to 90 (DD.dd)");
    e.LocationComboBox.SetText("Berlin");
    for (Edit* result : {&e.LocalTimeEF, &e.SiderealTimeEF, &e.SunRAEdit, &e.SunDECEdit, &e.SunALTEdit,
                         &e.SunAZEdit, &e.TotalShadedAreaEdit})
        result->SetReadOnly(true);

    e.TeButton3.OnClick = [this] { TeButton3Click(); };
    e.LocationComboBox.OnChange = [this] { LocationComboBoxChange(); };
    for (TrackBar* bar : {&e.SunXTrackBar, &e.SunYTrackBar, &e.SunZTrackBar})
        bar->OnChange = [this] { SunXTrackBarChange(); };
    e.SunDayTrackBar.OnChange = [this] { SunDayTrackBarChange(); };
    e.TeButton16.OnClick = [this] { TeButton16Click(); };
    SaveViewImages.MakeCompositeSequenceButton.OnClick = [this] { MakeCompositeSequenceButtonClick(); };
    hooks.locationComboBoxChange = [this] { LocationComboBoxChange(); };
}

void TForm1::TeButton3Click() {
    EnvironmentalPerformanceSection& e = EnvironmentalPerformance;
    auto refuse = [this](const char* text) {
        app_.Services().MessageBox(text, app_.title, MessageButtons::Ok);
    };
    const LocalDateTime now = SunClock();

    // Today's date, shown and used.
    SunDateTime.D = DMYtoStDate(now.day, now.month, now.year);
    int day = 0, month = 0, year = 0;
    StDateToDMY(SunDateTime.D, day, month, year);
    SunDay = day;
    SunMonth = month;
    SunYear = year;
    e.MonthEF.SetText(std::to_string(SunMonth));
    e.DateEF.SetText(std::to_string(SunDay));
    e.YearEF.SetText(std::to_string(SunYear));

    double lon = 0.0, lat = 0.0;
    try {
        lon = ParseDecimalText(e.LongEF.Text());
        lat = ParseDecimalText(e.LatEF.Text());
    } catch (const ConvertError& error) {
        app_.ShowException(error.what());
        return;
    }

    // Local time is shown; the astronomical routines take universal time.
    e.LocalTimeEF.SetText(TimeText(now.hour, now.minute, now.second));
    SunDateTime.T = now.hour * 3600 + now.minute * 60 + now.second;
    const double st = SiderealTime(LocalToUniversalTime(SunDateTime, now.utcOffsetSeconds));
    e.SiderealTimeEF.SetText(FormatGeneral(st));

    constexpr const char* kIllegal = "One or more entry fields has illegal data";
    int32_t value = 0;
    if (!ReadInteger(e.MonthEF, value)) return refuse(kIllegal);
    SunMonth = value;
    if (SunMonth < 1 || SunMonth > 12) return refuse("Month value out of range (1..12)");
    if (!ReadInteger(e.DateEF, value)) return refuse(kIllegal);
    SunDay = value;
    if (SunDay < 1 || SunDay > 31) return refuse("Date value out of range (1..31)");
    if (!ReadInteger(e.YearEF, value)) return refuse(kIllegal);
    SunYear = value;
    if (SunYear < 1800 || SunYear > 2200) return refuse("Year value out of range (1800..2200)");
    const int32_t date = DMYtoStDate(SunDay, SunMonth, SunYear);
    if (date == BadDate) return refuse("Invalid date");
    SunDateTime = LocalToUniversalTime(StDateTimeRec{date, now.hour * 3600 + now.minute * 60 + now.second},
                                       now.utcOffsetSeconds);
    double coordinate = 0.0;
    if (!ReadReal(e.LongEF, coordinate)) return refuse(kIllegal);
    SunLongitude = coordinate;
    if (SunLongitude < -180.0 || SunLongitude > 180.0) return refuse("Longitude out of range (-180..180)");
    if (!ReadReal(e.LatEF, coordinate)) return refuse(kIllegal);
    SunLatitude = coordinate;
    if (SunLatitude < -90.0 || SunLatitude > 90.0) return refuse("Latitude out of range (-90..90)");

    const SunEquatorialPosition sun = SunPos(SunDateTime);
    e.SunRAEdit.SetText(FormatGeneral(sun.rightAscension));
    e.SunDECEdit.SetText(FormatGeneral(sun.declination));
    const SunHorizontalPosition seen = SunAltitudeAzimuth(st, lon, sun.rightAscension, sun.declination, lat);
    e.SunALTEdit.SetText(FormatGeneral(seen.altitude));
    e.SunAZEdit.SetText(FormatGeneral(seen.azimuth));
}

void TForm1::LocationComboBoxChange() {
    EnvironmentalPerformanceSection& e = EnvironmentalPerformance;
    int i = e.LocationComboBox.ItemIndex();
    // No entry selected (at start-up, or a typed name): a typed name of an entry counts as choosing it.
    if (i < 0 || i >= static_cast<int>(std::size(kLocations)))
        i = LocationIndexOfText(e.LocationComboBox.Text());
    if (i < 0) return;
    e.LatEF.SetText(FormatGeneral(kLocations[i].latitude));
    e.LongEF.SetText(FormatGeneral(kLocations[i].longitude));
}

void TForm1::SunXTrackBarChange() {
    EnvironmentalPerformanceSection& e = EnvironmentalPerformance;
    SunPosition = SunPositionFromSliders(e.SunXTrackBar.Position(), e.SunYTrackBar.Position(),
                                         e.SunZTrackBar.Position());
    // The shadow list and the light live in the view's context; without one there is nothing to update.
    if (!MakeViewCurrent()) return;
    BuildShadowDisplayList(*this);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    ApplyCameraTransform(*this, false);
    SetLightPosition(&SunPosition.x);
    glPopMatrix();
}

void TForm1::SunDayTrackBarChange() {
    EnvironmentalPerformanceSection& e = EnvironmentalPerformance;
    const int p = e.SunDayTrackBar.Position();
    e.SunXTrackBar.SetPosition(p);
    e.SunZTrackBar.SetPosition(SunDayHeight(p));
    SunXTrackBarChange();
}

}  // namespace orvane
