// The global functions of a script: trace, ClearImage, PlotLine, MoveTo, LineTo, TextOut,
// SaveImageToFile and DoIt.  Script y coordinates count upwards from the canvas's bottom edge: a
// script point (x, y) is the pixel (x, height - y).

#include <array>

#include "app/script/script_canvas.h"
#include "app/script/script_model_class.h"
#include "app/script/script_natives.h"
#include "app/script/script_point_class.h"
#include "app/script/script_runner.h"
#include "platform/number_text.h"

namespace orvane {

namespace {

std::string CountText(unsigned argc) { return std::to_string(argc); }

bool Trace(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ScriptRunner& runner = ScriptRunner::Of(cx);
    if (argc != 1) {
        runner.ReportScriptLine("trace: Error! Wrong number of arguments. Need 1, " + CountText(argc) +
                                " provided.");
        return false;
    }
    std::string text;
    int32_t integer;
    if (ScriptStringArg(cx, args[0], &text)) {
        runner.ReportScriptLine(text);
    } else if (IsScriptInteger(args[0], &integer)) {
        runner.ReportScriptLine(std::to_string(integer));
    } else if (args[0].isNumber()) {
        runner.ReportScriptLine(FormatGeneral(args[0].toNumber()));
    } else {
        runner.ReportScriptLine("trace: Error! Argument must be of type String or Number.");
        return false;
    }
    args.rval().setUndefined();
    return true;
}

bool ClearImage(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ScriptRunner& runner = ScriptRunner::Of(cx);
    if (argc != 0) {
        runner.ReportScriptLine("ClearImage: Error! Wrong number of arguments. Need 0. " + CountText(argc) +
                                " provided.");
        return false;
    }
    runner.Canvas().Clear();
    args.rval().setUndefined();
    return true;
}

// Reads `N` coordinate arguments as pixels: x cut towards zero, y as height - y cut towards zero.
// False (after the error line) when one is not a finite number.
template <std::size_t N>
bool PixelArgs(ScriptRunner& runner, const JS::CallArgs& args, const char* name,
               std::array<int32_t, N>& out) {
    for (std::size_t k = 0; k < N; ++k) {
        double value;
        if (!IsFiniteScriptNumber(args[k], &value)) {
            runner.ReportScriptLine(std::string(name) + ": Error! Arguments must be finite numbers.");
            return false;
        }
        const int32_t cut = CutToPixel(value);
        out[k] = k % 2 == 0 ? cut : runner.Canvas().Height() - cut;
    }
    return true;
}

bool PlotLine(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ScriptRunner& runner = ScriptRunner::Of(cx);
    if (argc != 4) {
        runner.ReportScriptLine("Plot: Error! Wrong number of arguments: Need 4. " + CountText(argc) +
                                " provided.");
        return false;
    }
    std::array<int32_t, 4> p;
    if (!PixelArgs(runner, args, "Plot", p)) return false;
    runner.EchoScriptLine("Plot ( " + std::to_string(p[0]) + ", " + std::to_string(p[1]) + " , " +
                          std::to_string(p[2]) + ", " + std::to_string(p[3]) + " );");
    runner.Canvas().MoveTo(p[0], p[1]);
    runner.Canvas().LineTo(p[2], p[3]);
    runner.ProcessPendingEvents();
    args.rval().setUndefined();
    return true;
}

bool MoveTo(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ScriptRunner& runner = ScriptRunner::Of(cx);
    if (argc != 2) {
        runner.ReportScriptLine("MoveTo: Error! Wrong number of arguments: Need 2. " + CountText(argc) +
                                " provided.");
        return false;
    }
    std::array<int32_t, 2> p;
    if (!PixelArgs(runner, args, "MoveTo", p)) return false;
    runner.EchoScriptLine("MoveTo ( " + std::to_string(p[0]) + ", " + std::to_string(p[1]) + " );");
    runner.Canvas().MoveTo(p[0], p[1]);
    runner.Canvas().LineTo(p[0], p[1]);  // a line to its own start draws nothing
    args.rval().setUndefined();
    return true;
}

bool LineTo(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ScriptRunner& runner = ScriptRunner::Of(cx);
    if (argc != 2) {
        runner.ReportScriptLine("LineTo: Error! Wrong number of arguments: Need 2. " + CountText(argc) +
                                " provided.");
        return false;
    }
    std::array<int32_t, 2> p;
    if (!PixelArgs(runner, args, "LineTo", p)) return false;
    runner.EchoScriptLine("LineTo ( " + std::to_string(p[0]) + ", " + std::to_string(p[1]) + " );");
    runner.Canvas().LineTo(p[0], p[1]);
    runner.ProcessPendingEvents();
    args.rval().setUndefined();
    return true;
}

bool TextOut(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ScriptRunner& runner = ScriptRunner::Of(cx);
    if (argc != 3) {
        runner.ReportScriptLine("TextOut: Error! Wrong number of arguments: Need 3. " + CountText(argc) +
                                " provided.");
        return false;
    }
    double x, y;
    std::string text;
    if (!IsFiniteScriptNumber(args[0], &x) || !IsFiniteScriptNumber(args[1], &y) ||
        !ScriptStringArg(cx, args[2], &text)) {
        runner.ReportScriptLine(
            "TextOut: Error! Arguments wrong type. Need: int,int,String or number,number,String.");
        return false;
    }
    y = runner.Canvas().Height() - y;  // as a number; cut only for drawing
    runner.Canvas().TextOut(CutToPixel(x), CutToPixel(y), text);
    runner.EchoScriptLine("TextOut ( " + FormatGeneral(x) + ", " + FormatGeneral(y) + ", \"" + text +
                          "\" );");
    runner.ProcessPendingEvents();
    args.rval().setUndefined();
    return true;
}

bool SaveImageToFile(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ScriptRunner& runner = ScriptRunner::Of(cx);
    if (argc != 1) {
        runner.ReportScriptLine("SaveImageToFile: Error! Wrong number of arguments. Need 1. " +
                                CountText(argc) + " provided.");
        return false;
    }
    std::string path;
    if (!ScriptStringArg(cx, args[0], &path)) {
        runner.ReportScriptLine("SaveImageToFile: Error! Argument must be string.");
        return false;
    }
    runner.EchoScriptLine("SaveImageToFile ( \"" + path + "\" );");
    runner.ProcessPendingEvents();
    if (!runner.Canvas().SaveToBmpFile(path)) {
        runner.ReportScriptLine("SaveImageToFile: Error! Could not write file: " + path);
        return false;
    }
    args.rval().setUndefined();
    return true;
}

// Describes argument `i` of DoIt on the script console.
void DescribeDoItArgument(JSContext* cx, ScriptRunner& runner, int i, const JS::Value& v) {
    const std::string argv = "argv[" + std::to_string(i) + "]";
    int32_t integer;
    std::string text;
    if (v.isNumber()) {
        runner.EchoScriptLine(argv + " is a number.");
        if (IsScriptInteger(v, &integer)) {
            runner.EchoScriptLine(argv + " is an int.");
            runner.EchoScriptLine("JSVAL_TO_INT " + std::to_string(integer));
        } else {
            runner.EchoScriptLine(argv + " is a double.");
            runner.EchoScriptLine("JS_ValueToNumber: " + FormatGeneral(v.toNumber()));
        }
    } else if (ScriptStringArg(cx, v, &text)) {
        runner.EchoScriptLine(argv + " is a string.");
        runner.EchoScriptLine("JS_GetStringBytes: " + text);
        runner.EchoScriptLine("Double from string: " + FormatGeneral(LeadingNumberOfText(text)));
    } else if (v.isObject()) {
        JSObject* obj = &v.toObject();
        const std::string className = ScriptClassName(obj);
        runner.EchoScriptLine(argv + " is an object.");
        runner.EchoScriptLine("Class name: " + className);
        if (const OrvanePoint* point = PointOfObject(obj)) {
            runner.EchoScriptLine("DoIt: Point.X = " + FormatGeneral(point->x));
        } else if (const OrvaneDynamicModel* model = ModelOfObject(obj)) {
            runner.EchoScriptLine("DoIt: Model.NumberOfAllNodes = " +
                                  std::to_string(model->NumberOfAllNodes));
        } else if (className != "Point" && className != "Model") {
            // (A prototype of either class carries no data and gets no value line.)
            runner.ReportScriptLine("DoIt: Error! Argument has unknown object class: " + className);
        }
    }
    // Booleans, null and undefined give no line.
}

bool DoIt(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ScriptRunner& runner = ScriptRunner::Of(cx);
    runner.EchoScriptLine("Running DoIt...");
    if (argc != 2) {
        runner.ReportScriptLine("DoIt: Error! Wrong number of arguments. Need 2, " + CountText(argc) +
                                " provided.");
        return false;
    }
    for (int i = 0; i < 2; ++i) DescribeDoItArgument(cx, runner, i, args[i]);
    args.rval().setUndefined();
    return true;
}

const JSFunctionSpec GlobalFunctions[] = {
    JS_FN("trace", Trace, 1, 0),
    JS_FN("ClearImage", ClearImage, 0, 0),
    JS_FN("PlotLine", PlotLine, 4, 0),
    JS_FN("MoveTo", MoveTo, 2, 0),
    JS_FN("LineTo", LineTo, 2, 0),
    JS_FN("TextOut", TextOut, 3, 0),
    JS_FN("SaveImageToFile", SaveImageToFile, 1, 0),
    JS_FN("DoIt", DoIt, 2, 0),
    JS_FS_END,
};

}  // namespace

bool DefineGlobalFunctions(JSContext* cx, JS::HandleObject global) {
    return JS_DefineFunctions(cx, global, GlobalFunctions);
}

}  // namespace orvane
