// Locale-independent number text built on std::to_chars and std::from_chars, which never consult the
// process locale.

#include "platform/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace orvane {

namespace {

std::string NonFiniteText(double value) {
    if (std::isnan(value)) return "NAN";
    return value < 0 ? "-INF" : "INF";
}

std::string_view TrimBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Strips one leading "+" (from_chars takes only "-") unless a second sign follows.
bool StripPlus(std::string_view& text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) return false;
    }
    return !text.empty();
}

// True when the text is a plain decimal number: digits, at most one ".", an optional exponent.
// (from_chars would also take "inf", "nan" and hexadecimal-looking forms in some modes.)
bool LooksDecimal(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        size_t exponentDigits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    return i == text.size();
}

template <typename T>
bool ParseReal(std::string_view text, T& value) {
    text = TrimBlanks(text);
    if (!StripPlus(text) || !LooksDecimal(text)) return false;
    T parsed{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

}  // namespace

std::string FormatFixed(double value, int decimals) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    decimals = std::clamp(decimals, 0, 17);
    char buffer[400];  // the largest double has 309 integer digits
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

std::string FormatGeneral(double value, char decimalSeparator) {
    constexpr int Precision = 15;
    if (!std::isfinite(value)) return NonFiniteText(value);
    if (value == 0.0) return "0";

    // d.dddddddddddddde+XX: the 15 significant digits, correctly rounded, and the decimal exponent.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific, Precision - 1);
    const std::string scientific(buffer, result.ptr);
    const size_t e = scientific.find('e');
    std::string digits = scientific.substr(0, 1) + scientific.substr(2, e - 2);
    const int exponent = std::atoi(scientific.c_str() + e + 1);  // value = d.ddd * 10^exponent
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int count = static_cast<int>(digits.size());

    std::string text = value < 0 ? "-" : "";
    // Fixed notation when the integer part fits in the 15 digits and the value is at least 0.0001.
    if (exponent >= Precision || exponent < -4) {
        text += digits[0];
        if (count > 1) text += decimalSeparator + digits.substr(1);
        text += 'E';
        if (exponent < 0) text += '-';
        text += std::to_string(std::abs(exponent));
    } else if (exponent < 0) {
        text += '0';
        text += decimalSeparator;
        text.append(static_cast<size_t>(-exponent - 1), '0');
        text += digits;
    } else {
        const int integerDigits = exponent + 1;
        if (count <= integerDigits) {
            text += digits;
            text.append(static_cast<size_t>(integerDigits - count), '0');
        } else {
            text += digits.substr(0, static_cast<size_t>(integerDigits));
            text += decimalSeparator;
            text += digits.substr(static_cast<size_t>(integerDigits));
        }
    }
    return text;
}

bool ParseDouble(std::string_view text, double& value) { return ParseReal(text, value); }

bool ParseFloat(std::string_view text, float& value) { return ParseReal(text, value); }

bool ParseInt32(std::string_view text, int32_t& value) {
    text = TrimBlanks(text);
    if (!StripPlus(text)) return false;
    int32_t parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed, 10);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    value = parsed;
    return true;
}

}  // namespace orvane
