#include "platform/parse_decimal_text.h"

#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace orvane {
namespace {

// Reference value from the C library's own conversion of the same number written with '.'.
double Reference(const char* c_text) { return std::strtod(c_text, nullptr); }

TEST(ParseDecimalText, ReadsBothSeparatorsSignsAndExponents) {
    struct Case {
        const char* text;
        double expect;
    };
    const Case cases[] = {
        {"1,5", 1.5},
        {"1.5", 1.5},
        {"-0.5", -0.5},  // the sign survives a zero integer part
        {".25", 0.25},
        {"-.25", -0.25},
        {"12", 12},
        {"0.05", 0.05},  // leading zeros of the fraction count
        {"-0,15", -0.15},
        {"1.", 1},
        {"+2,5", 2.5},
        {"1e3", 1000},
        {" 7 ", 7},
        // Texts the program writes itself: 15 significant digits, and exponent form.
        {"0.333333333333333", Reference("0.333333333333333")},
        {"0,333333333333333", Reference("0.333333333333333")},
        {"-123456.789012345", Reference("-123456.789012345")},
        {"1.5E-7", 1.5e-7},
        {"2,5e3", 2500},
        {"-3.25e+2", -325},
        {"4294967296.5", 4294967296.5},  // an integer part beyond 32 bits
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(ParseDecimalText(c.text), c.expect) << c.text;
    }
}

TEST(ParseDecimalText, RefusesTextsThatAreNoNumber) {
    for (const char* text : {"", "1,2.5", "abc", "1.5x", "--1.5", "1.-5", "e5", "1.5e", ".e3", "-", "nan", "inf",
                             "1e999", "1,5,5"}) {
        EXPECT_THROW(ParseDecimalText(text), ConvertError) << "'" << text << "'";
    }
    try {
        ParseDecimalText("abc");
    } catch (const ConvertError& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
    }
}

TEST(ParseDecimalText, ReadsBackEveryNumberTheProgramWritesIntoEdits) {
    // The general 15-digit format with either separator, compared with the C library's reading of the "." form.
    for (double v : {0.0, 1.0 / 3, -2.0 / 3, 0.15, -0.15, 12345.678901234, 1e20, 1.5e-7, -4.2e-12, 123456789012345.0,
                     0.0001, 0.00001234}) {
        const std::string point = FormatGeneral(v, '.');
        const std::string comma = FormatGeneral(v, ',');
        EXPECT_DOUBLE_EQ(ParseDecimalText(point), std::strtod(point.c_str(), nullptr)) << point;
        EXPECT_DOUBLE_EQ(ParseDecimalText(comma), std::strtod(point.c_str(), nullptr)) << comma;
    }
}

TEST(ParseDecimalText, DefaultOnlyForTheEmptyText) {
    EXPECT_EQ(ParseDecimalTextOrDefault("", 1), 1);
    EXPECT_EQ(ParseDecimalTextOrDefault("2,5", 1), 2.5);
    EXPECT_THROW(ParseDecimalTextOrDefault("x", 1), ConvertError);
}

TEST(DecimalFieldReader, KeepsTheLastGoodValueAndReportsOncePerBadSpell) {
    StringListConsole console;
    DecimalFieldReader reader("RenderFrame", "CameraPositionXTeLabeledEdit", 30);
    EXPECT_EQ(reader.Read("x", &console), 30);
    EXPECT_EQ(reader.Read("2,5", &console), 2.5);
    EXPECT_EQ(reader.Read("2,", &console), 2);
    EXPECT_EQ(reader.Read("2,a", &console), 2);
    EXPECT_EQ(reader.Read("2,ab", &console), 2);
    EXPECT_EQ(reader.Read("", &console), 2);
    ASSERT_EQ(console.lines.size(), 2u);
    EXPECT_EQ(console.lines[0].rfind("RenderFrame: Error! CameraPositionXTeLabeledEdit: 'x'", 0), 0u);
    EXPECT_NE(console.lines[1].find("Keeping 2."), std::string::npos);
}

}  // namespace
}  // namespace orvane
