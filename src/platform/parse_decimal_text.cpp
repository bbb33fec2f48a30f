#include "platform/parse_decimal_text.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace orvane {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(const std::string& s, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
        if (!IsDigit(s[i])) return false;
    }
    return true;
}

// Length of an exponent "e" [sign] digits starting at `from` that runs to the end of `s`; 0 when `s` has none
// there, npos when what follows is not a valid exponent.
size_t ExponentLength(const std::string& s, size_t from) {
    if (from >= s.size()) return 0;
    if (s[from] != 'e' && s[from] != 'E') return std::string::npos;
    size_t i = from + 1;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (i >= s.size() || !AllDigits(s, i, s.size())) return std::string::npos;
    return s.size() - from;
}

// Converts a C-locale number text that has already been checked; refuses infinities.
bool ConvertChecked(const std::string& text, double& value) {
    double v = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (*first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::general);
    if (ec != std::errc() || ptr != last || !std::isfinite(v)) return false;
    value = v;
    return true;
}

std::string Trim(const std::string& text) {
    const size_t b = text.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    const size_t e = text.find_last_not_of(" \t");
    return text.substr(b, e - b + 1);
}

// The standard conversion: [sign] digits [exponent].
bool ConvertWhole(const std::string& s, double& value) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const size_t digits_from = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    if (i == digits_from) return false;
    if (ExponentLength(s, i) == std::string::npos) return false;
    return ConvertChecked(s, value);
}

}  // namespace

ConvertError::ConvertError(const std::string& text)
    : std::runtime_error("'" + text + "' is not a valid floating point value") {}

bool TryParseDecimalText(const std::string& text, double& value) {
    const std::string s = Trim(text);
    if (s.empty()) return false;
    const size_t comma = s.find(',');
    const size_t point = s.find('.');
    if (comma == std::string::npos && point == std::string::npos) return ConvertWhole(s, value);

    const size_t sep = comma != std::string::npos ? comma : point;
    const bool negative = s[0] == '-';
    const size_t int_from = negative || s[0] == '+' ? 1 : 0;
    if (int_from > sep || !AllDigits(s, int_from, sep)) return false;
    size_t frac_to = sep + 1;
    while (frac_to < s.size() && IsDigit(s[frac_to])) ++frac_to;
    const size_t exponent = ExponentLength(s, frac_to);
    if (exponent == std::string::npos) return false;
    // An exponent needs a mantissa with at least one digit.
    if (exponent > 0 && sep == int_from && frac_to == sep + 1) return false;

    std::string normal = negative ? "-" : "";
    normal += sep > int_from ? s.substr(int_from, sep - int_from) : "0";
    normal += '.';
    normal += frac_to > sep + 1 ? s.substr(sep + 1, frac_to - sep - 1) : "0";
    normal += s.substr(frac_to);
    return ConvertChecked(normal, value);
}

double ParseDecimalText(const std::string& text) {
    double value = 0;
    if (!TryParseDecimalText(text, value)) throw ConvertError(text);
    return value;
}

double ParseDecimalTextOrDefault(const std::string& text, double default_value) {
    if (text.empty()) return default_value;
    return ParseDecimalText(text);
}

DecimalFieldReader::DecimalFieldReader(std::string operation, std::string field, double initial)
    : operation_(std::move(operation)), field_(std::move(field)), last_good_(initial) {}

double DecimalFieldReader::Read(const std::string& text, ConsoleSink* console) {
    double value = 0;
    if (TryParseDecimalText(text, value)) {
        last_good_ = value;
        reported_ = false;
        return value;
    }
    if (!reported_) {
        std::ostringstream line;
        line << operation_ << ": Error! " << field_ << ": '" << text << "' is not a valid floating point value. "
             << "Keeping " << last_good_ << ".";
        Report(console, line.str());
        reported_ = true;
    }
    return last_good_;
}

}  // namespace orvane
