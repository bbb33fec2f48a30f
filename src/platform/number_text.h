#pragma once
// Number text independent of the process locale.
//
// Files (models, loads, residuals) always use "." as the decimal separator, whatever the user's locale:
// FormatFixed writes them and ParseDouble, ParseFloat and ParseInt32 read them back. FormatGeneral gives the
// class library's "general" text of a number (up to 15 significant digits, shortest form), which the
// program shows in edits and console lines, with the decimal separator of the caller's choice.

#include <cstdint>
#include <string>
#include <string_view>

namespace orvane {

// `value` with exactly `decimals` digits after a "." (0 to 17; fewer or more are clamped), rounded to
// nearest, "-" for negatives: FormatFixed(2.5, 4) == "2.5000". Infinities and NaN give "INF", "-INF", "NAN".
std::string FormatFixed(double value, int decimals);

// The general text: `value` rounded to 15 significant digits with trailing zeros removed, in fixed notation
// when its decimal exponent lies within the 15 digits and it is not below 0.0001, otherwise as mantissa, "E"
// and exponent ("1E20", "1.5E-7"). Examples: 0.1 -> "0.1", 1.0/3 -> "0.333333333333333", 1e15 -> "1E15".
// Infinities and NaN give "INF", "-INF", "NAN"; a negative zero gives "0".
std::string FormatGeneral(double value, char decimalSeparator = '.');

// Reads a whole field as a number in C syntax: blanks (spaces, tabs, line ends) around it are ignored; an
// optional sign, digits with an optional "." and an optional exponent. Returns false, leaving `value`
// unchanged, for an empty field, any other character, infinities, NaN and values out of the type's range.
bool ParseDouble(std::string_view text, double& value);
// The same, rounded to single precision (model files store real values in single precision).
bool ParseFloat(std::string_view text, float& value);
// A whole field as a signed 32-bit decimal integer (optional sign, digits, blanks around); false for
// anything else or a value out of range.
bool ParseInt32(std::string_view text, int32_t& value);

}  // namespace orvane
