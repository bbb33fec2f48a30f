#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale>

namespace orvane {
namespace {

TEST(NumberText, FormatFixed) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {2.5, 4, "2.5000"},  {-0.00004, 4, "-0.0000"},  {1234.56789, 2, "1234.57"},
        {0.125, 2, "0.12"},  {1e7, 4, "10000000.0000"}, {3, 0, "3"},
        {0.1f, 4, "0.1000"}, {2.675, 2, "2.67"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value;
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::infinity(), 4), "INF");
    EXPECT_EQ(FormatFixed(std::nan(""), 4), "NAN");
}

TEST(NumberText, FormatGeneral) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {100, "100"},
        {123456789012345, "123456789012345"},
        {999999999999999.4, "999999999999999"},
        {1e15, "1E15"},
        {1234567890123456, "1.23456789012346E15"},
        {1e100, "1E100"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {0.00001, "1E-5"},
        {-1.5e-7, "-1.5E-7"},
        {0.1f, "0.100000001490116"},  // a single-precision value shows its binary value
        {20.0 / 32, "0.625"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatGeneral(c.value), c.text) << c.text;
    EXPECT_EQ(FormatGeneral(-2.5, ','), "-2,5");
    EXPECT_EQ(FormatGeneral(1.5e-7, ','), "1,5E-7");
    EXPECT_EQ(FormatGeneral(-std::numeric_limits<double>::infinity()), "-INF");
}

TEST(NumberText, ParseAcceptsCSyntaxOnly) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"1.5", true, 1.5},        {"  -2.25\r\n", true, -2.25},
        {"+3", true, 3},           {".5", true, 0.5},
        {"5.", true, 5},           {"1e3", true, 1000},
        {"-1.5E-2", true, -0.015}, {"", false, 0},
        {"   ", false, 0},         {"1,5", false, 0},
        {"1.5x", false, 0},        {"--1", false, 0},
        {"+-1", false, 0},         {"inf", false, 0},
        {"nan", false, 0},         {"1e", false, 0},
        {"e5", false, 0},          {".", false, 0},
        {"1e400", false, 0},       {"0x10", false, 0},
        {"1 2", false, 0},
    };
    for (const Case& c : cases) {
        double value = -77;
        EXPECT_EQ(ParseDouble(c.text, value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.value : -77) << '"' << c.text << '"';
    }
    float f = 0;
    ASSERT_TRUE(ParseFloat("0.1", f));
    EXPECT_EQ(f, 0.1f);
    EXPECT_FALSE(ParseFloat("1e39", f));  // beyond single precision
}

TEST(NumberText, ParseInt32) {
    struct Case {
        const char* text;
        bool ok;
        int32_t value;
    } cases[] = {
        {"42", true, 42},
        {" -99000001 ", true, -99000001},
        {"+7", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"1.0", false, 0},
        {"", false, 0},
        {"12a", false, 0},
    };
    for (const Case& c : cases) {
        int32_t value = -77;
        EXPECT_EQ(ParseInt32(c.text, value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.value : -77) << '"' << c.text << '"';
    }
}

// A locale whose numbers use "," as the decimal separator, installed as the process's global locale.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(NumberText, IgnoresTheProcessLocale) {
    const std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    EXPECT_EQ(FormatFixed(1.25, 2), "1.25");
    EXPECT_EQ(FormatGeneral(1.25), "1.25");
    double value = 0;
    EXPECT_TRUE(ParseDouble("1.25", value));
    EXPECT_EQ(value, 1.25);
    std::locale::global(saved);
}

TEST(NumberText, RoundTripsThroughFixedText) {
    // Four decimals, as model files are written, read back in single precision.
    for (double v : {0.0, 12.3456, -0.0001, 19.99995, 1234567.0}) {
        float back = 0;
        ASSERT_TRUE(ParseFloat(FormatFixed(v, 4), back)) << v;
        EXPECT_NEAR(back, v, 0.00005 + 1e-7 * std::fabs(v)) << v;
    }
}

}  // namespace
}  // namespace orvane
