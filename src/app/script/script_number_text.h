#pragma once
// Number texts of the script console: integers as plain decimals, every other number in the class
// library's general float format (shortest form of at most 15 significant digits, "." as separator,
// scientific form "1.5E-7" / "1E20" outside the fixed range), so 1.0 is "1" and 0.5 is "0.5".

#include <cstdint>
#include <string>

namespace orvane {

// General float text of `value`: "0", "0.5", "-12.25", "1E20", "1.5E-7"; "NAN", "INF", "-INF".
std::string ScriptFloatText(double value);

// Plain decimal text of an integer ("%i").
std::string ScriptIntText(int64_t value);

}  // namespace orvane
