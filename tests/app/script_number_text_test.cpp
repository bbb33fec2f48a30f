// Number texts of the script console: the class library's general float format.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/script/script_number_text.h"

namespace orvane {
namespace {

TEST(ScriptFloatText, GeneralFormatTable) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {1.0, "1"},
        {0.5, "0.5"},
        {-12.25, "-12.25"},
        {123.456, "123.456"},
        {0.1 + 0.2, "0.3"},                       // 15 significant digits hide the binary tail
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {123456789012345.0, "123456789012345"},  // 15 digits still fixed
        {1e15, "1E15"},                           // exponent 15: scientific
        {1e20, "1E20"},
        {0.00001, "0.00001"},                     // the smallest fixed magnitude
        {0.000015, "0.000015"},
        {1.5e-7, "1.5E-7"},
        {-1e-10, "-1E-10"},
        {9.99999999999999999e14, "1E15"},         // rounding moves the exponent
        {std::nan(""), "NAN"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const auto& c : cases) EXPECT_EQ(ScriptFloatText(c.value), c.text) << c.value;
}

TEST(ScriptIntText, PlainDecimal) {
    EXPECT_EQ(ScriptIntText(1073741823), "1073741823");
    EXPECT_EQ(ScriptIntText(-1073741824), "-1073741824");
    EXPECT_EQ(ScriptIntText(0), "0");
}

}  // namespace
}  // namespace orvane
