#pragma once
// Shared rules of the host's native functions: the argument kinds as the engine delivers values,
// reading strings and class names, and the registration of the global functions and classes.
//
// A native that fails returns false without setting an exception: the engine then ends the whole
// script at once and a try/catch in the script does not see it.  Every native that succeeds sets its
// return value (undefined unless it returns a number).

#include <jsapi.h>

#include <cstdint>
#include <string>

namespace orvane {

// Integers are the whole numbers the classic engine kept as integers: -2^30 .. 2^30 - 1.
constexpr int32_t ScriptIntegerMin = -(1 << 30);
constexpr int32_t ScriptIntegerMax = (1 << 30) - 1;

// True when `v` is an integer in that range (2.0 counts, 2.5 and 1073741824 do not); stores it.
bool IsScriptInteger(const JS::Value& v, int32_t* out = nullptr);
// True when `v` is any number; stores it.
inline bool IsScriptNumber(const JS::Value& v, double* out = nullptr) {
    if (!v.isNumber()) return false;
    if (out) *out = v.toNumber();
    return true;
}
// True when `v` is a number that is neither NaN nor infinite; stores it.
bool IsFiniteScriptNumber(const JS::Value& v, double* out = nullptr);
// The UTF-8 text of a string value; false when `v` is no string or cannot be read.
bool ScriptStringArg(JSContext* cx, const JS::Value& v, std::string* out);
// The class name of an object ("Model", "Point", "Object", "Array", ...).
std::string ScriptClassName(JSObject* obj);
// The decimal number a text begins with (leading blanks skipped), 0 when it begins with none.
double LeadingNumberOfText(const std::string& text);
// A number cut towards zero to a pixel coordinate, kept within +-2^30 so later arithmetic stays in range.
int32_t CutToPixel(double value);

// Registration, called by the runner in this order on a fresh global object.
bool InitPointClass(JSContext* cx, JS::HandleObject global);
bool InitModelClass(JSContext* cx, JS::HandleObject global);
bool DefineGlobalFunctions(JSContext* cx, JS::HandleObject global);

// The "Point" and "Model" values of an object made by those classes; null for any other object,
// including the prototypes and objects of other classes.
struct OrvanePoint;
class OrvaneDynamicModel;
OrvanePoint* PointOfObject(JSObject* obj);
OrvaneDynamicModel* ModelOfObject(JSObject* obj);

}  // namespace orvane
