// The script class "Model".
//
// Index [1] Data and registration  [2] Properties  [3] Call helper  [4] File methods
// [5] No-argument methods  [6] Getters  [7] Setters  [8] Transforms  [9] SetPropsFromModel  [10] Tables

#include "app/script/script_model_class.h"

#include <js/MemoryFunctions.h>
#include <js/Object.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <new>

#include "app/script/script_canvas.h"
#include "app/script/script_natives.h"
#include "app/script/script_runner.h"
#include "model/analysis_ff.h"
#include "platform/number_text.h"

namespace orvane {

// [SECTION] [1] Data and registration --------------------------------------------------------------

namespace {
std::atomic<int> liveModels{0};

OrvaneDynamicModel* AllocateRecord() { return new (std::nothrow) OrvaneDynamicModel(); }
ModelRecordAllocator recordAllocator = AllocateRecord;
}  // namespace

ModelRecordAllocator SetModelRecordAllocator(ModelRecordAllocator allocator) {
    const ModelRecordAllocator previous = recordAllocator;
    recordAllocator = allocator ? allocator : AllocateRecord;
    return previous;
}

JSModel::JSModel(OrvaneDynamicModel* record) : model_(record) { ++liveModels; }
JSModel::~JSModel() {
    delete model_;
    --liveModels;
}
int JSModel::LiveCount() { return liveModels; }

namespace {

constexpr size_t PrivateSlot = 0;  // the JSModel
constexpr size_t NameSlot = 1;     // the value last written to "Name"

void FinalizeModel(JS::GCContext*, JSObject* obj) {
    if (JSModel* data = JS::GetMaybePtrFromReservedSlot<JSModel>(obj, PrivateSlot)) {
        JS::RemoveAssociatedMemory(obj, sizeof(OrvaneDynamicModel), JS::MemoryUse::Embedding1);
        delete data;
    }
}

const JSClassOps ModelClassOps = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, FinalizeModel, nullptr, nullptr, nullptr,
};

// clang-format off
const JSClass ModelClass = {
    "Model", JSCLASS_HAS_RESERVED_SLOTS(2) | JSCLASS_FOREGROUND_FINALIZE, &ModelClassOps,
    JS_NULL_CLASS_SPEC, JS_NULL_CLASS_EXT, JS_NULL_OBJECT_OPS,
};
// clang-format on

bool ConstructModel(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!args.isConstructing()) {
        ScriptRunner::Of(cx).ReportScriptLine("Model: Error! A Model is made with new Model ().");
        return false;
    }
    JS::RootedObject obj(cx, JS_NewObjectForConstructor(cx, &ModelClass, args));
    if (!obj) return false;
    // A record is a megabyte or so outside the engine's heap: running out of memory ends the script with an
    // error instead of the program.
    std::unique_ptr<OrvaneDynamicModel> record(recordAllocator());
    JSModel* data = record ? new (std::nothrow) JSModel(record.get()) : nullptr;
    if (!data) {
        ScriptRunner::Of(cx).ReportScriptLine("Model: Error! Out of memory: no room for another model.");
        return false;
    }
    record.release();  // owned by `data` now
    JS::SetReservedSlot(obj, PrivateSlot, JS::PrivateValue(data));
    // The record lives outside the engine's heap; telling the collector its size lets it collect
    // unreachable models in a loop before memory runs short.
    JS::AddAssociatedMemory(obj, sizeof(OrvaneDynamicModel), JS::MemoryUse::Embedding1);
    args.rval().setObject(*obj);
    return true;
}

OrvaneDynamicModel* ThisModel(const JS::CallArgs& args) {
    return args.thisv().isObject() ? ModelOfObject(&args.thisv().toObject()) : nullptr;
}

// [SECTION] [2] Properties -------------------------------------------------------------------------

bool GetName(JSContext*, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSObject* obj = args.thisv().isObject() ? &args.thisv().toObject() : nullptr;
    if (obj && JS::GetClass(obj) == &ModelClass)
        args.rval().set(JS::GetReservedSlot(obj, NameSlot));
    else
        args.rval().setUndefined();
    return true;
}

bool SetName(JSContext*, unsigned argc, JS::Value* vp) {
    // The value is kept for the script; the record's own Name is not involved.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSObject* obj = args.thisv().isObject() ? &args.thisv().toObject() : nullptr;
    if (obj && JS::GetClass(obj) == &ModelClass) JS::SetReservedSlot(obj, NameSlot, args.get(0));
    args.rval().setUndefined();
    return true;
}

// "NumberOfAllNodes" (Links false) or "NumberOfAllLinks" (Links true).
template <bool Links>
bool GetCount(JSContext*, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (const OrvaneDynamicModel* model = ThisModel(args))
        args.rval().setInt32(Links ? model->NumberOfAllLinks : model->NumberOfAllNodes);
    else
        args.rval().setUndefined();
    return true;
}

template <bool Links>
bool SetCount(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ScriptRunner& runner = ScriptRunner::Of(cx);
    const std::string name = Links ? "Model.NumberOfAllLinks" : "Model.NumberOfAllNodes";
    const int capacity = Links ? OrvaneDynamicModel::MaxLinks : OrvaneDynamicModel::MaxNodes;
    int32_t count;
    if (!IsScriptInteger(args.get(0), &count)) {
        runner.ReportScriptLine(name + ": Error! Argument wrong type.");
        return false;
    }
    if (count < 0 || count > capacity) {
        runner.ReportScriptLine(name + ": Error! Count " + std::to_string(count) + " out of range 0.." +
                                std::to_string(capacity) + ".");
        return false;
    }
    if (OrvaneDynamicModel* model = ThisModel(args))
        (Links ? model->NumberOfAllLinks : model->NumberOfAllNodes) = count;
    args.rval().setUndefined();
    return true;
}

// [SECTION] [3] Call helper ------------------------------------------------------------------------

// One call of a method named `name`: the count check and the object check with their error lines.
struct ModelCall {
    ModelCall(JSContext* cx_, unsigned argc_, JS::Value* vp, const char* name_)
        : cx(cx_),
          argc(argc_),
          args(JS::CallArgsFromVp(argc_, vp)),
          runner(ScriptRunner::Of(cx_)),
          name(std::string("Model.") + name_) {}

    // True when the count is acceptable; otherwise writes the count error ("Need <need>. ").
    bool CountIs(bool acceptable, const std::string& need) {
        if (acceptable) return true;
        runner.ReportScriptLine(name + ": Error! Wrong number of arguments: Need " + need + ". " +
                                std::to_string(argc) + " provided.");
        return false;
    }
    bool CountIs(unsigned n) { return CountIs(argc == n, std::to_string(n)); }

    // The model of `this`; null after an error line when the method was applied to another object.
    OrvaneDynamicModel* Model() {
        OrvaneDynamicModel* model = ThisModel(args);
        if (!model) runner.ReportScriptLine(name + ": Error! Not called on a Model.");
        return model;
    }

    void Echo(const std::string& rest) { runner.EchoScriptLine(name + rest); }
    bool Fail(const std::string& what) {
        runner.ReportScriptLine(name + ": Error! " + what);
        return false;
    }
    bool Done() {
        args.rval().setUndefined();
        return true;
    }
    bool Return(double value) {
        args.rval().setNumber(value);
        return true;
    }

    JSContext* cx;
    unsigned argc;
    JS::CallArgs args;
    ScriptRunner& runner;
    std::string name;
};

// Node and link index checks: an index must name a slot of the record, 1..MaxNodes or 1..MaxLinks. Slots above
// the model's count hold no node or link; scripts may still read and write them.
bool NodeIndexOk(ModelCall& call, int32_t i) {
    if (i >= 1 && i <= OrvaneDynamicModel::MaxNodes) return true;
    return call.Fail("Node index " + std::to_string(i) + " out of range 1.." +
                     std::to_string(OrvaneDynamicModel::MaxNodes) + ".");
}
bool LinkIndexOk(ModelCall& call, int32_t i) {
    if (i >= 1 && i <= OrvaneDynamicModel::MaxLinks) return true;
    return call.Fail("Link index " + std::to_string(i) + " out of range 1.." +
                     std::to_string(OrvaneDynamicModel::MaxLinks) + ".");
}

// Current length of link i over the node positions; false when an end index lies outside the record.
bool LinkLength(const OrvaneDynamicModel& m, int i, double* length) {
    const int a = m.LinkNodeA[i], b = m.LinkNodeB[i];
    if (a < 0 || b < 0 || a > OrvaneDynamicModel::MaxNodes || b > OrvaneDynamicModel::MaxNodes) return false;
    const double dx = m.NodePositionX[b] - m.NodePositionX[a];
    const double dy = m.NodePositionY[b] - m.NodePositionY[a];
    const double dz = m.NodePositionZ[b] - m.NodePositionZ[a];
    *length = std::sqrt(dx * dx + dy * dy + dz * dz);
    return true;
}

// Defines the native NAME as IMPL called with the method's name.
#define ORVANE_NAMED_NATIVE(NAME, IMPL) \
    bool NAME(JSContext* cx, unsigned argc, JS::Value* vp) { return IMPL(cx, argc, vp, #NAME); }

// [SECTION] [4] File methods -----------------------------------------------------------------------

enum class FileOp { LoadFromFile, SaveToFile, LoadLoading, SaveLoading, SaveResiduals, Nothing };

template <FileOp Op>
bool FileMethod(JSContext* cx, unsigned argc, JS::Value* vp, const char* methodName) {
    ModelCall call(cx, argc, vp, methodName);
    if (!call.CountIs(1)) return false;
    OrvaneDynamicModel* model = call.Model();
    if (!model) return false;
    std::string path;
    if (!ScriptStringArg(cx, call.args[0], &path)) return call.Done();  // not a path: ignored
    call.Echo(" ( \"" + path + "\" );");
    ConsoleSink* console = call.runner.OperationConsole();
    std::vector<std::string>& buffer = call.runner.LineBuffer();
    switch (Op) {
        case FileOp::LoadFromFile:
            model->LoadFromEinFile(path, console);
            break;
        case FileOp::SaveToFile:
            model->SaveToFile(path, 2, console);
            break;
        case FileOp::LoadLoading:
            model->LoadLoadingFromLastFile(path, buffer, console);
            break;
        case FileOp::SaveLoading:
            model->SaveLoadingToLastFile(path, buffer, console);
            break;
        case FileOp::SaveResiduals:
            model->SaveResidualsToLastFile(path, buffer, console);
            break;
        case FileOp::Nothing:
            break;
    }
    return call.Done();
}

ORVANE_NAMED_NATIVE(LoadFromFile, FileMethod<FileOp::LoadFromFile>)
ORVANE_NAMED_NATIVE(SaveToFile, FileMethod<FileOp::SaveToFile>)
ORVANE_NAMED_NATIVE(LoadLoadingFromFile, FileMethod<FileOp::LoadLoading>)
ORVANE_NAMED_NATIVE(SaveLoadingToFile, FileMethod<FileOp::SaveLoading>)
ORVANE_NAMED_NATIVE(SaveResidualsToFile, FileMethod<FileOp::SaveResiduals>)
ORVANE_NAMED_NATIVE(ImportFromFile, FileMethod<FileOp::Nothing>)
ORVANE_NAMED_NATIVE(ExportToFile, FileMethod<FileOp::Nothing>)

// [SECTION] [5] No-argument methods ----------------------------------------------------------------

// Checks the count (0) and the object and echoes "Model.<name> ();".  Null after an error.
OrvaneDynamicModel* BeginNoArgumentCall(ModelCall& call) {
    if (!call.CountIs(0)) return nullptr;
    OrvaneDynamicModel* model = call.Model();
    if (model) call.Echo(" ();");
    return model;
}

bool Equilibrium(JSContext* cx, unsigned argc, JS::Value* vp) {
    ModelCall call(cx, argc, vp, "Equilibrium");
    OrvaneDynamicModel* model = BeginNoArgumentCall(call);
    if (!model) return false;
    // A work area of its own for every call: two models never share solver state.
    std::unique_ptr<CAnalysisFF> analysis;
    try {
        analysis = std::make_unique<CAnalysisFF>();
    } catch (const std::bad_alloc&) {
        return call.Fail("Out of memory: no room for the solver's work area.");
    }
    analysis->Equilibrium(*model, call.runner.OperationConsole());
    return call.Done();
}

bool Plot(JSContext* cx, unsigned argc, JS::Value* vp) {
    ModelCall call(cx, argc, vp, "Plot");
    OrvaneDynamicModel* model = BeginNoArgumentCall(call);
    if (!model) return false;
    // Every link in plan, one unit a pixel, the plan's origin at the canvas's bottom-left corner.
    ScriptCanvas& canvas = call.runner.Canvas();
    const double height = canvas.Height();
    for (int i = 1; i <= model->NumberOfAllLinks; ++i) {
        const int a = model->LinkNodeA[i], b = model->LinkNodeB[i];
        if (a < 0 || b < 0 || a > OrvaneDynamicModel::MaxNodes || b > OrvaneDynamicModel::MaxNodes) continue;
        const double xa = model->NodePositionX[a], ya = height - model->NodePositionY[a];
        const double xb = model->NodePositionX[b], yb = height - model->NodePositionY[b];
        if (!std::isfinite(xa) || !std::isfinite(ya) || !std::isfinite(xb) || !std::isfinite(yb)) continue;
        canvas.MoveTo(CutToPixel(xa), CutToPixel(ya));
        canvas.LineTo(CutToPixel(xb), CutToPixel(yb));
    }
    call.runner.ProcessPendingEvents();
    return call.Done();
}

bool InvertLoading(JSContext* cx, unsigned argc, JS::Value* vp) {
    ModelCall call(cx, argc, vp, "InvertLoading");
    OrvaneDynamicModel* model = BeginNoArgumentCall(call);
    if (!model) return false;
    model->InvertLoading(&call.runner.HiddenConsole());  // its progress line is not shown
    return call.Done();
}

bool SelectObjects(JSContext* cx, unsigned argc, JS::Value* vp) {
    ModelCall call(cx, argc, vp, "SelectObjects");
    OrvaneDynamicModel* model = BeginNoArgumentCall(call);
    if (!model) return false;
    model->SelectObjects();
    return call.Done();
}

bool DeleteSelectedObjects(JSContext* cx, unsigned argc, JS::Value* vp) {
    ModelCall call(cx, argc, vp, "DeleteSelectedObjects");
    OrvaneDynamicModel* model = BeginNoArgumentCall(call);
    if (!model) return false;
    model->DeleteSelectedObjects();
    return call.Done();
}

// Methods kept for older scripts that only echo their call.
bool EchoOnlyMethod(JSContext* cx, unsigned argc, JS::Value* vp, const char* methodName) {
    ModelCall call(cx, argc, vp, methodName);
    return BeginNoArgumentCall(call) ? call.Done() : false;
}
ORVANE_NAMED_NATIVE(Orient, EchoOnlyMethod)
ORVANE_NAMED_NATIVE(AddObjects, EchoOnlyMethod)
ORVANE_NAMED_NATIVE(BuildMeshes, EchoOnlyMethod)
ORVANE_NAMED_NATIVE(BuildLoading, EchoOnlyMethod)

// [SECTION] [6] Getters ----------------------------------------------------------------------------

enum class Getter {
    NodeArrayX,
    NodeArrayY,
    NodeArrayZ,
    NodeKeyX,
    NodeKeyY,
    NodeKeyZ,
    ForceDensity,
    UnstressedLength,
    CurrentLength,
    Strain,
    Force
};

template <Getter G>
bool GetterMethod(JSContext* cx, unsigned argc, JS::Value* vp, const char* methodName) {
    ModelCall call(cx, argc, vp, methodName);
    if (!call.CountIs(1)) return false;
    OrvaneDynamicModel* model = call.Model();
    if (!model) return false;
    int32_t n;
    if (!IsScriptInteger(call.args[0], &n)) return call.Fail("Argument wrong type.");
    const OrvaneDynamicModel& m = *model;

    constexpr bool byIndex = G == Getter::NodeArrayX || G == Getter::NodeArrayY || G == Getter::NodeArrayZ;
    constexpr bool byKey = G == Getter::NodeKeyX || G == Getter::NodeKeyY || G == Getter::NodeKeyZ;
    if (byIndex && !NodeIndexOk(call, n)) return false;
    if (!byIndex && !byKey && !LinkIndexOk(call, n)) return false;
    call.Echo(" ( " + std::to_string(n) + " );");

    // A key that no node bears gives index 0, the record's unused slot: no node is read.
    const int node = byKey ? m.FindNodeIndex(n) : n;
    double length = 0.0;
    switch (G) {
        case Getter::NodeArrayX:
        case Getter::NodeKeyX:
            return call.Return(m.NodePositionX[node]);
        case Getter::NodeArrayY:
        case Getter::NodeKeyY:
            return call.Return(m.NodePositionY[node]);
        case Getter::NodeArrayZ:
        case Getter::NodeKeyZ:
            return call.Return(m.NodePositionZ[node]);
        case Getter::ForceDensity:
            return call.Return(m.LinkForceDensity[n]);
        case Getter::UnstressedLength:
            return call.Return(m.LinkUnstressedLength[n]);
        default:
            break;
    }
    if (!LinkLength(m, n, &length)) return call.Fail("Link " + std::to_string(n) + " names no node.");
    if (G == Getter::CurrentLength) return call.Return(length);
    if (G == Getter::Force) return call.Return(m.LinkForceDensity[n] * length);
    const double L0 = m.LinkUnstressedLength[n];
    if (L0 == 0.0) {
        // No strain without an unstressed length; the script gets NaN and goes on.
        call.runner.ReportScriptLine(call.name + ": Error! Link " + std::to_string(n) +
                                     " has unstressed length 0.");
        return call.Return(std::nan(""));
    }
    return call.Return((length - L0) / L0);
}

ORVANE_NAMED_NATIVE(GetNodePositionArrayX, GetterMethod<Getter::NodeArrayX>)
ORVANE_NAMED_NATIVE(GetNodePositionArrayY, GetterMethod<Getter::NodeArrayY>)
ORVANE_NAMED_NATIVE(GetNodePositionArrayZ, GetterMethod<Getter::NodeArrayZ>)
ORVANE_NAMED_NATIVE(GetNodePositionX, GetterMethod<Getter::NodeKeyX>)
ORVANE_NAMED_NATIVE(GetNodePositionY, GetterMethod<Getter::NodeKeyY>)
ORVANE_NAMED_NATIVE(GetNodePositionZ, GetterMethod<Getter::NodeKeyZ>)
ORVANE_NAMED_NATIVE(GetLinkForceDensity, GetterMethod<Getter::ForceDensity>)
ORVANE_NAMED_NATIVE(GetLinkUnstressedLength, GetterMethod<Getter::UnstressedLength>)
ORVANE_NAMED_NATIVE(GetLinkCurrentLength, GetterMethod<Getter::CurrentLength>)
ORVANE_NAMED_NATIVE(GetLinkStrain, GetterMethod<Getter::Strain>)
ORVANE_NAMED_NATIVE(GetLinkForce, GetterMethod<Getter::Force>)

// [SECTION] [7] Setters ----------------------------------------------------------------------------

enum class Setter { NodeArray, NodeKey, ForceDensity, UnstressedLength, DesiredForce };

template <Setter S>
bool SetterMethod(JSContext* cx, unsigned argc, JS::Value* vp, const char* methodName) {
    constexpr bool position = S == Setter::NodeArray || S == Setter::NodeKey;
    constexpr unsigned count = position ? 4 : 2;
    ModelCall call(cx, argc, vp, methodName);
    if (!call.CountIs(count)) return false;
    OrvaneDynamicModel* model = call.Model();
    if (!model) return false;
    int32_t n;
    double v[3] = {0.0, 0.0, 0.0};
    bool kindsOk = IsScriptInteger(call.args[0], &n);
    // Values must be finite: a NaN or an infinity written into the record would spread through the
    // solver and into the saved files.
    for (unsigned k = 1; kindsOk && k < count; ++k) kindsOk = IsFiniteScriptNumber(call.args[k], &v[k - 1]);
    if (!kindsOk) return call.Fail("Arguments wrong type.");
    OrvaneDynamicModel& m = *model;

    if (S == Setter::NodeArray && !NodeIndexOk(call, n)) return false;
    if (!position && !LinkIndexOk(call, n)) return false;
    double length = 0.0;
    if (S == Setter::DesiredForce) {
        if (!LinkLength(m, n, &length)) return call.Fail("Link " + std::to_string(n) + " names no node.");
        if (length == 0.0) return call.Fail("Link " + std::to_string(n) + " has length 0.");
    }

    std::string echo = " ( " + std::to_string(n) + " " + FormatGeneral(v[0]);
    if (position) echo += " , " + FormatGeneral(v[1]) + ", " + FormatGeneral(v[2]);
    call.Echo(echo + " );");

    switch (S) {
        case Setter::NodeArray:
        case Setter::NodeKey: {
            // A key that no node bears gives index 0, the record's unused slot: no node moves.
            const int node = S == Setter::NodeKey ? m.FindNodeIndex(n) : n;
            m.NodePositionX[node] = v[0];
            m.NodePositionY[node] = v[1];
            m.NodePositionZ[node] = v[2];
            break;
        }
        case Setter::ForceDensity:
            m.LinkForceDensity[n] = v[0];
            break;
        case Setter::UnstressedLength:
            m.LinkUnstressedLength[n] = v[0];
            break;
        case Setter::DesiredForce:
            m.LinkForceDensity[n] = v[0] / length;
            break;  // q = F / L
    }
    return call.Done();
}

ORVANE_NAMED_NATIVE(SetNodePositionArray, SetterMethod<Setter::NodeArray>)
ORVANE_NAMED_NATIVE(SetNodePosition, SetterMethod<Setter::NodeKey>)
ORVANE_NAMED_NATIVE(SetLinkForceDensity, SetterMethod<Setter::ForceDensity>)
ORVANE_NAMED_NATIVE(SetLinkUnstressedLength, SetterMethod<Setter::UnstressedLength>)
ORVANE_NAMED_NATIVE(SetLinkDesiredForce, SetterMethod<Setter::DesiredForce>)

#undef ORVANE_NAMED_NATIVE

// [SECTION] [8] Transforms -------------------------------------------------------------------------

// Reads the transform's numbers; false when one is not a finite number (the call is then ignored).
bool TransformArgs(const ModelCall& call, double* out) {
    for (unsigned k = 0; k < call.argc; ++k)
        if (!IsFiniteScriptNumber(call.args[k], &out[k])) return false;
    return true;
}

bool Translate(JSContext* cx, unsigned argc, JS::Value* vp) {
    ModelCall call(cx, argc, vp, "Translate");
    if (!call.CountIs(3)) return false;
    OrvaneDynamicModel* model = call.Model();
    if (!model) return false;
    double d[3];
    if (!TransformArgs(call, d)) return call.Done();
    call.Echo(" ( " + FormatGeneral(d[0]) + " , " + FormatGeneral(d[1]) + ", " + FormatGeneral(d[2]) + " );");
    model->Translate(d[0], d[1], d[2]);
    return call.Done();
}

bool Scale(JSContext* cx, unsigned argc, JS::Value* vp) {
    ModelCall call(cx, argc, vp, "Scale");
    if (!call.CountIs(argc >= 1 && argc <= 3, "1, 2 or 3")) return false;
    OrvaneDynamicModel* model = call.Model();
    if (!model) return false;
    double s[3];
    if (!TransformArgs(call, s)) return call.Done();
    if (argc == 1) {
        call.Echo(" ( " + FormatGeneral(s[0]) + " );");
        model->Scale(s[0], s[0], s[0]);
    } else if (argc == 2) {
        call.Echo(" ( " + FormatGeneral(s[0]) + " , " + FormatGeneral(s[1]) + ", 1.0 );");
        model->Scale(s[0], s[1], 1.0);
    } else {
        call.Echo(" ( " + FormatGeneral(s[0]) + " , " + FormatGeneral(s[1]) + ", " + FormatGeneral(s[2]) +
                  " );");
        model->Scale(s[0], s[1], s[2]);
    }
    return call.Done();
}

bool Rotate(JSContext* cx, unsigned argc, JS::Value* vp) {
    ModelCall call(cx, argc, vp, "Rotate");
    if (!call.CountIs(1)) return false;
    OrvaneDynamicModel* model = call.Model();
    if (!model) return false;
    double angle;
    if (!TransformArgs(call, &angle)) return call.Done();
    call.Echo(" ( " + FormatGeneral(angle) + " );");
    model->Rotate(angle);
    return call.Done();
}

// [SECTION] [9] SetPropsFromModel ------------------------------------------------------------------

bool SetPropsFromModel(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ScriptRunner& runner = ScriptRunner::Of(cx);
    if (argc != 1) {
        runner.ReportScriptLine("SetPropsFromModel: Error! Wrong number of arguments. Need 1, " +
                                std::to_string(argc) + " provided.");
        return false;
    }
    OrvaneDynamicModel* a = ThisModel(args);
    if (!a) {
        runner.ReportScriptLine("SetPropsFromModel: Error! Not called on a Model.");
        return false;
    }
    if (!args[0].isObject()) {  // null and every other value: ignored
        args.rval().setUndefined();
        return true;
    }
    JSObject* argument = &args[0].toObject();
    const std::string className = ScriptClassName(argument);
    runner.EchoScriptLine("SetPropsFromModel: ModelA.NumberOfAllNodes = " +
                          std::to_string(a->NumberOfAllNodes));
    runner.EchoScriptLine("SetPropsFromModel: Class name: " + className);
    const OrvaneDynamicModel* b = ModelOfObject(argument);
    if (!b) {
        runner.ReportScriptLine("SetPropsFromModel: Error! Argument has unknown object class: " + className);
        args.rval().setUndefined();
        return true;
    }
    runner.EchoScriptLine("SetPropsFromModel: ModelB.NumberOfAllNodes = " +
                          std::to_string(b->NumberOfAllNodes));
    for (int j = 1; j <= b->NumberOfAllNodes; ++j) {
        const int i = a->FindNodeIndex(b->NodeKey[j]);
        if (i <= 0) continue;  // B's node has no counterpart in A
        a->NodePositionX[i] = b->NodePositionX[j];
        a->NodePositionY[i] = b->NodePositionY[j];
        a->NodePositionZ[i] = b->NodePositionZ[j];
    }
    args.rval().setUndefined();
    return true;
}

// [SECTION] [10] Tables ----------------------------------------------------------------------------

const JSPropertySpec ModelProperties[] = {
    JS_PSGS("Name", GetName, SetName, JSPROP_ENUMERATE),
    JS_PSGS("NumberOfAllNodes", GetCount<false>, SetCount<false>, JSPROP_ENUMERATE),
    JS_PSGS("NumberOfAllLinks", GetCount<true>, SetCount<true>, JSPROP_ENUMERATE),
    JS_PS_END,
};

const JSFunctionSpec ModelMethods[] = {
    JS_FN("LoadFromFile", LoadFromFile, 1, 0),
    JS_FN("SaveToFile", SaveToFile, 1, 0),
    JS_FN("LoadLoadingFromFile", LoadLoadingFromFile, 1, 0),
    JS_FN("SaveLoadingToFile", SaveLoadingToFile, 1, 0),
    JS_FN("SaveResidualsToFile", SaveResidualsToFile, 1, 0),
    JS_FN("Equilibrium", Equilibrium, 0, 0),
    JS_FN("GetNodePositionArrayX", GetNodePositionArrayX, 1, 0),
    JS_FN("GetNodePositionArrayY", GetNodePositionArrayY, 1, 0),
    JS_FN("GetNodePositionArrayZ", GetNodePositionArrayZ, 1, 0),
    JS_FN("GetNodePositionX", GetNodePositionX, 1, 0),
    JS_FN("GetNodePositionY", GetNodePositionY, 1, 0),
    JS_FN("GetNodePositionZ", GetNodePositionZ, 1, 0),
    JS_FN("GetLinkForceDensity", GetLinkForceDensity, 1, 0),
    JS_FN("GetLinkUnstressedLength", GetLinkUnstressedLength, 1, 0),
    JS_FN("GetLinkCurrentLength", GetLinkCurrentLength, 1, 0),
    JS_FN("GetLinkStrain", GetLinkStrain, 1, 0),
    JS_FN("GetLinkForce", GetLinkForce, 1, 0),
    JS_FN("SetNodePositionArray", SetNodePositionArray, 4, 0),
    JS_FN("SetNodePosition", SetNodePosition, 4, 0),
    JS_FN("SetLinkForceDensity", SetLinkForceDensity, 2, 0),
    JS_FN("SetLinkUnstressedLength", SetLinkUnstressedLength, 2, 0),
    JS_FN("SetLinkDesiredForce", SetLinkDesiredForce, 2, 0),
    JS_FN("Plot", Plot, 4, 0),
    JS_FN("Translate", Translate, 3, 0),
    JS_FN("Scale", Scale, 3, 0),
    JS_FN("Rotate", Rotate, 1, 0),
    JS_FN("InvertLoading", InvertLoading, 0, 0),
    JS_FN("SetPropsFromModel", SetPropsFromModel, 1, 0),
    JS_FN("SelectObjects", SelectObjects, 1, 0),
    JS_FN("DeleteSelectedObjects", DeleteSelectedObjects, 0, 0),
    JS_FN("ImportFromFile", ImportFromFile, 1, 0),
    JS_FN("ExportToFile", ExportToFile, 1, 0),
    JS_FN("Orient", Orient, 3, 0),
    JS_FN("AddObjects", AddObjects, 1, 0),
    JS_FN("BuildMeshes", BuildMeshes, 0, 0),
    JS_FN("BuildLoading", BuildLoading, 0, 0),
    JS_FS_END,
};

}  // namespace

OrvaneDynamicModel* ModelOfObject(JSObject* obj) {
    if (JS::GetClass(obj) != &ModelClass) return nullptr;
    JSModel* data = JS::GetMaybePtrFromReservedSlot<JSModel>(obj, PrivateSlot);
    return data ? &data->Model() : nullptr;
}

bool InitModelClass(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject proto(cx, JS_InitClass(cx, global, nullptr, &ModelClass, ConstructModel, 0, nullptr,
                                            ModelMethods, nullptr, nullptr));
    return proto && JS_DefineProperties(cx, proto, ModelProperties);
}

}  // namespace orvane
