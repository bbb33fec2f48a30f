#include "app/script/script_natives.h"

#include <js/Object.h>

#include <cmath>
#include <cstdlib>

namespace orvane {

bool IsScriptInteger(const JS::Value& v, int32_t* out) {
    double d;
    if (v.isInt32()) {
        d = v.toInt32();
    } else if (v.isDouble()) {
        // The engine may hold a whole number such as 2.0 as a double; it still counts.
        d = v.toDouble();
        if (!std::isfinite(d) || std::trunc(d) != d || (d == 0.0 && std::signbit(d))) return false;
    } else {
        return false;
    }
    if (d < ScriptIntegerMin || d > ScriptIntegerMax) return false;
    if (out) *out = static_cast<int32_t>(d);
    return true;
}

bool IsFiniteScriptNumber(const JS::Value& v, double* out) {
    double d;
    if (!IsScriptNumber(v, &d) || !std::isfinite(d)) return false;
    if (out) *out = d;
    return true;
}

bool ScriptStringArg(JSContext* cx, const JS::Value& v, std::string* out) {
    if (!v.isString()) return false;
    JS::RootedString string(cx, v.toString());
    JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, string);
    if (!chars) {
        JS_ClearPendingException(cx);
        return false;
    }
    *out = chars.get();
    return true;
}

std::string ScriptClassName(JSObject* obj) {
    const JSClass* clasp = JS::GetClass(obj);
    return clasp && clasp->name ? clasp->name : "";
}

double LeadingNumberOfText(const std::string& text) {
    // The classic engine's string-to-number prefix rule: optional sign, digits, fraction, exponent.
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t' || *begin == '\n' || *begin == '\r') ++begin;
    const char* p = begin;
    if (*p == '+' || *p == '-') ++p;
    const char* digits = p;
    while (*p >= '0' && *p <= '9') ++p;
    if (*p == '.') {
        ++p;
        while (*p >= '0' && *p <= '9') ++p;
    }
    if (p == digits || (p == digits + 1 && *digits == '.')) return 0.0;
    if (*p == 'e' || *p == 'E') {
        const char* e = p + 1;
        if (*e == '+' || *e == '-') ++e;
        if (*e >= '0' && *e <= '9') {
            while (*e >= '0' && *e <= '9') ++e;
            p = e;
        }
    }
    return std::strtod(std::string(begin, p).c_str(), nullptr);
}

int32_t CutToPixel(double value) {
    if (std::isnan(value)) return 0;
    const double cut = std::trunc(value);
    if (cut < ScriptIntegerMin) return ScriptIntegerMin;
    if (cut > ScriptIntegerMax) return ScriptIntegerMax;
    return static_cast<int32_t>(cut);
}

}  // namespace orvane
