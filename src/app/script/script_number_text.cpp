#include "app/script/script_number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace orvane {

namespace {
constexpr int Precision = 15;

// Removes trailing zeros of a fraction, and the point when nothing follows it.
void StripFractionZeros(std::string& text) {
    if (text.find('.') == std::string::npos) return;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
}
}  // namespace

std::string ScriptFloatText(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    if (value == 0.0) return "0";

    // Round to 15 significant digits first; the exponent of the rounded value picks the form.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", Precision - 1, value);
    std::string scientific = buffer;
    const std::size_t e = scientific.find('e');
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    const double rounded = std::strtod(scientific.c_str(), nullptr);

    if (exponent < Precision && std::fabs(rounded) >= 0.00001) {
        const int decimals = std::max(0, Precision - 1 - exponent);
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
        std::string fixed = buffer;
        StripFractionZeros(fixed);
        return fixed;
    }
    std::string mantissa = scientific.substr(0, e);
    StripFractionZeros(mantissa);
    return mantissa + "E" + std::to_string(exponent);
}

std::string ScriptIntText(int64_t value) { return std::to_string(value); }

}  // namespace orvane
