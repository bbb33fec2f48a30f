#include "app/script/script_runner.h"

#include <js/CompilationAndEvaluation.h>
#include <js/ErrorReport.h>
#include <js/Exception.h>
#include <js/Initialization.h>
#include <js/Interrupt.h>
#include <js/SourceText.h>
#include <js/Stack.h>
#include <jsapi.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "app/script/script_natives.h"
#include "platform/number_text.h"

namespace orvane {

namespace {
// The engine's garbage-collected heap may grow to this size during one run.
constexpr uint32_t HeapLimitBytes = 256u * 1024 * 1024;
// Native stack the engine may use before it reports "too much recursion" instead of overflowing.
constexpr size_t NativeStackQuotaBytes = 1024 * 1024;
// How often a running script is interrupted to let window events run and to check for a stop.
constexpr std::chrono::milliseconds InterruptInterval(40);

// JS_Init once per process; JS_ShutDown when the process exits.
bool InitialiseEngineOnce() {
    static const bool initialised = [] {
        if (!JS_Init()) return false;
        std::atexit([] { JS_ShutDown(); });
        return true;
    }();
    return initialised;
}

// clang-format off
const JSClass GlobalClass = {
    "Global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps,
    JS_NULL_CLASS_SPEC, JS_NULL_CLASS_EXT, JS_NULL_OBJECT_OPS,
};
// clang-format on

// Asks the engine for an interrupt at a fixed interval until stopped; the one thread of the host.
// The engine runs the interrupt callback on the script's own thread.
class InterruptTicker {
  public:
    explicit InterruptTicker(JSContext* cx)
        : thread_([this, cx] {
              std::unique_lock<std::mutex> lock(mutex_);
              while (!condition_.wait_for(lock, InterruptInterval, [this] { return done_; }))
                  JS_RequestInterruptCallback(cx);
          }) {}
    ~InterruptTicker() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        condition_.notify_one();
        thread_.join();
    }

  private:
    std::mutex mutex_;
    std::condition_variable condition_;
    bool done_ = false;
    std::thread thread_;
};

// "script line 3: SyntaxError: ..." from the pending exception; empty when none is pending
// (a native that ended the script has already written its own line).
std::string PendingExceptionText(JSContext* cx) {
    if (!JS_IsExceptionPending(cx)) return {};
    JS::ExceptionStack stack(cx);
    if (!JS::StealPendingExceptionStack(cx, &stack)) return {};
    JS::ErrorReportBuilder report(cx);
    if (!report.init(cx, stack, JS::ErrorReportBuilder::NoSideEffects)) {
        JS_ClearPendingException(cx);
        return "unknown error";
    }
    std::string text;
    if (const JSErrorReport* r = report.report(); r && r->filename) {
        // (Only the line: the engine counts columns from 0 for syntax errors and from 1 for thrown errors.)
        text = std::string(r->filename) + " line " + std::to_string(r->lineno) + ": ";
    }
    if (const char* message = report.toStringResult().c_str()) text += message;
    return text;
}
}  // namespace

ScriptRunner::ScriptRunner(ScriptCanvas& canvas, ConsoleSink& console) : canvas_(canvas), console_(console) {}

ScriptRunner& ScriptRunner::Of(JSContext* cx) {
    return *static_cast<ScriptRunner*>(JS_GetContextPrivate(cx));
}

void ScriptRunner::EchoScriptLine(const std::string& text) {
    if (!RunSilently()) console_.AppendLine(text);
}

void ScriptRunner::ReportScriptLine(const std::string& text) { console_.AppendLine(text); }

void ScriptRunner::ProcessPendingEvents() {
    if (processPendingEvents) processPendingEvents();
}

void ScriptRunner::RequestStop() {
    if (!context_) return;
    stopRequested_ = true;
    JS_RequestInterruptCallback(context_);
}

bool ScriptRunner::InterruptCallback(JSContext* cx) {
    ScriptRunner& runner = Of(cx);
    runner.ProcessPendingEvents();
    if (!runner.stopRequested_) return true;
    runner.ReportScriptLine("JavaScript: Script stopped by the user.");
    return false;  // ends the script; a try/catch in it does not see this
}

bool ScriptRunner::RunScript(const std::vector<std::string>& lines) {
    if (context_) {
        // The drawing functions and the interrupt let events run, so a second "Run" can arrive here;
        // a nested context on the same thread would break the running one.
        ReportScriptLine("JavaScript: Error! A script is already running.");
        return false;
    }
    if (clearConsole) clearConsole();
    stopRequested_ = false;

    if (!InitialiseEngineOnce()) {
        ReportScriptLine("JavaScript: Error! Unable to initialize the JavaScript Engine");
        return false;
    }
    JSContext* cx = JS_NewContext(HeapLimitBytes);
    if (!cx) {
        ReportScriptLine("JavaScript: Error! Unable to initialize the JavaScript Engine");
        return false;
    }
    JS_SetNativeStackQuota(cx, NativeStackQuotaBytes);
    if (!JS::InitSelfHostedCode(cx)) {
        ReportScriptLine("JavaScript: Error! Unable to create JavaScript context");
        JS_DestroyContext(cx);
        return false;
    }
    JS_SetContextPrivate(cx, this);
    context_ = cx;

    // Lines joined with line breaks: a "//" comment ends with its line, and engine messages give the
    // editor's line numbers.
    std::string source;
    for (const std::string& line : lines) {
        source += line;
        source += '\n';
    }
    const bool ok = Evaluate(cx, source);

    context_ = nullptr;
    JS_DestroyContext(cx);  // finalises every object of the run
    return ok;
}

bool ScriptRunner::Evaluate(JSContext* cx, const std::string& source) {
    JS::RealmOptions options;
    JS::RootedObject global(cx,
                            JS_NewGlobalObject(cx, &GlobalClass, nullptr, JS::FireOnNewGlobalHook, options));
    if (!global) {
        ReportScriptLine("JavaScript: Error! Unable to create the global JavaScript object");
        return false;
    }
    JSAutoRealm realm(cx, global);
    if (!JS::InitRealmStandardClasses(cx) || !InitPointClass(cx, global) || !InitModelClass(cx, global)) {
        ReportScriptLine("JavaScript: Error! Unable to create the global JavaScript object");
        return false;
    }
    if (!DefineGlobalFunctions(cx, global)) {
        ReportScriptLine("JavaScript: Error! Failed to define global user functions.");
        return false;
    }
    EchoScriptLine("JavaScript: Defined global user functions OK.");

    JS::CompileOptions compileOptions(cx);
    compileOptions.setFileAndLine("script", 1);
    JS::SourceText<mozilla::Utf8Unit> text;
    if (!text.init(cx, source.data(), source.size(), JS::SourceOwnership::Borrowed)) {
        ReportScriptLine("JavaScript: Error running script!");
        return false;
    }
    JS_AddInterruptCallback(cx, &ScriptRunner::InterruptCallback);
    bool ok;
    {
        InterruptTicker ticker(cx);
        JS::RootedValue result(cx);
        ok = JS::Evaluate(cx, compileOptions, text, &result);
    }
    if (ok) {
        EchoScriptLine("JavaScript: Script run OK.");
        return true;
    }
    ReportScriptLine("JavaScript: Error running script!");
    const std::string reason = PendingExceptionText(cx);
    if (!reason.empty()) ReportScriptLine("JavaScript: " + reason);
    return false;
}

}  // namespace orvane
