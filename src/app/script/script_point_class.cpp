// The script class "Point".

#include "app/script/script_point_class.h"

#include <js/Object.h>

#include <atomic>

#include "app/script/script_natives.h"
#include "app/script/script_runner.h"
#include "platform/number_text.h"

namespace orvane {

namespace {
std::atomic<int> livePoints{0};
}

JSPoint::JSPoint() : point_(new OrvanePoint()) { ++livePoints; }
JSPoint::JSPoint(double x, double y, double z) : point_(new OrvanePoint(x, y, z)) { ++livePoints; }
JSPoint::~JSPoint() {
    delete point_;
    --livePoints;
}
int JSPoint::LiveCount() { return livePoints; }

namespace {

constexpr size_t PrivateSlot = 0;

void FinalizePoint(JS::GCContext*, JSObject* obj) {
    delete JS::GetMaybePtrFromReservedSlot<JSPoint>(obj, PrivateSlot);  // prototypes carry none
}

const JSClassOps PointClassOps = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, FinalizePoint, nullptr, nullptr, nullptr,
};

// clang-format off
const JSClass PointClass = {
    "Point", JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE, &PointClassOps,
    JS_NULL_CLASS_SPEC, JS_NULL_CLASS_EXT, JS_NULL_OBJECT_OPS,
};
// clang-format on

bool ConstructPoint(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ScriptRunner& runner = ScriptRunner::Of(cx);
    if (!args.isConstructing()) {
        runner.ReportScriptLine("Point: Error! A Point is made with new Point ( X, Y, Z ).");
        return false;
    }
    double xyz[3] = {0.0, 0.0, 0.0};
    if (argc == 3) {
        for (int k = 0; k < 3; ++k) {
            if (!IsScriptNumber(args[k], &xyz[k])) {
                runner.ReportScriptLine("Point ( X, Y, Z ): Error! Arguments wrong type.");
                return false;
            }
        }
    } else if (argc != 0) {
        return false;  // any other count ends the script without a line
    }
    JS::RootedObject obj(cx, JS_NewObjectForConstructor(cx, &PointClass, args));
    if (!obj) return false;
    JS::SetReservedSlot(obj, PrivateSlot, JS::PrivateValue(new JSPoint(xyz[0], xyz[1], xyz[2])));
    args.rval().setObject(*obj);
    return true;
}

// The point of `this`, or null when `this` is no Point object with data.
OrvanePoint* ThisPoint(const JS::CallArgs& args) {
    return args.thisv().isObject() ? PointOfObject(&args.thisv().toObject()) : nullptr;
}

double OrvanePoint::*const Coordinates[3] = {&OrvanePoint::x, &OrvanePoint::y, &OrvanePoint::z};
const char* const CoordinateNames[3] = {"X", "Y", "Z"};

// Property "X", "Y" or "Z" (Axis 0, 1, 2): read as a number.
template <int Axis>
bool GetCoordinateProperty(JSContext*, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (OrvanePoint* point = ThisPoint(args))
        args.rval().setNumber(point->*Coordinates[Axis]);
    else
        args.rval().setUndefined();
    return true;
}

// Property "X", "Y" or "Z": written with a number; anything else ends the script.
template <int Axis>
bool SetCoordinateProperty(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    double value;
    if (!IsScriptNumber(args.get(0), &value)) {
        ScriptRunner::Of(cx).ReportScriptLine(std::string("Point.") + CoordinateNames[Axis] +
                                              ": Error! Argument wrong type.");
        return false;
    }
    if (OrvanePoint* point = ThisPoint(args)) point->*Coordinates[Axis] = value;
    args.rval().setUndefined();
    return true;
}

// Method "GetX", "GetY" or "GetZ".
template <int Axis>
bool GetCoordinate(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ScriptRunner& runner = ScriptRunner::Of(cx);
    const std::string name = std::string("Point.Get") + CoordinateNames[Axis];
    if (argc != 0) {
        runner.ReportScriptLine(name + " (): Error! Wrong number of arguments: Need 0. " +
                                std::to_string(argc) + " provided.");
        return false;
    }
    OrvanePoint* point = ThisPoint(args);
    if (!point) {
        runner.ReportScriptLine(name + " (): Error! Not called on a Point.");
        return false;
    }
    runner.EchoScriptLine(name + " ();");
    args.rval().setNumber(point->*Coordinates[Axis]);
    return true;
}

// Method "SetX", "SetY" or "SetZ".
template <int Axis>
bool SetCoordinate(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ScriptRunner& runner = ScriptRunner::Of(cx);
    const std::string name = std::string("Point.Set") + CoordinateNames[Axis];
    if (argc != 1) {
        runner.ReportScriptLine(name + " (): Error! Wrong number of arguments: Need 1. " +
                                std::to_string(argc) + " provided.");
        return false;
    }
    double value;
    if (!IsScriptNumber(args[0], &value)) {
        runner.ReportScriptLine(name + " (): Error! Argument wrong type.");
        return false;
    }
    OrvanePoint* point = ThisPoint(args);
    if (!point) {
        runner.ReportScriptLine(name + " (): Error! Not called on a Point.");
        return false;
    }
    runner.EchoScriptLine(name + " ( " + FormatGeneral(value) + " );");
    point->*Coordinates[Axis] = value;
    args.rval().setUndefined();
    return true;
}

const JSPropertySpec PointProperties[] = {
    JS_PSGS("X", GetCoordinateProperty<0>, SetCoordinateProperty<0>, JSPROP_ENUMERATE),
    JS_PSGS("Y", GetCoordinateProperty<1>, SetCoordinateProperty<1>, JSPROP_ENUMERATE),
    JS_PSGS("Z", GetCoordinateProperty<2>, SetCoordinateProperty<2>, JSPROP_ENUMERATE),
    JS_PS_END,
};

const JSFunctionSpec PointMethods[] = {
    JS_FN("GetX", GetCoordinate<0>, 0, 0),
    JS_FN("GetY", GetCoordinate<1>, 0, 0),
    JS_FN("GetZ", GetCoordinate<2>, 0, 0),
    JS_FN("SetX", SetCoordinate<0>, 1, 0),
    JS_FN("SetY", SetCoordinate<1>, 1, 0),
    JS_FN("SetZ", SetCoordinate<2>, 1, 0),
    JS_FS_END,
};

}  // namespace

OrvanePoint* PointOfObject(JSObject* obj) {
    if (JS::GetClass(obj) != &PointClass) return nullptr;
    JSPoint* data = JS::GetMaybePtrFromReservedSlot<JSPoint>(obj, PrivateSlot);
    return data ? &data->Point() : nullptr;
}

bool InitPointClass(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject proto(cx, JS_InitClass(cx, global, nullptr, &PointClass, ConstructPoint, 0, nullptr,
                                            PointMethods, nullptr, nullptr));
    return proto && JS_DefineProperties(cx, proto, PointProperties);
}

}  // namespace orvane
