#pragma once
// ScriptRunner: the JavaScript host of the script server window.  Each RunScript call builds a fresh
// SpiderMonkey context with its own global object, the standard classes, the classes "Point" and
// "Model" and the global functions, evaluates the script and destroys the context again, which
// finalises every object the script made.  The engine itself is initialised once per process.
//
// During a run an interrupt request arrives every few tens of milliseconds; it lets the window's
// pending events run (so the program stays responsive even in an endless loop) and ends the script
// when RequestStop was called.  A RunScript call made while a script runs is refused.

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "platform/console_sink.h"

struct JSContext;

namespace orvane {

class ScriptCanvas;

class ScriptRunner {
  public:
    // `canvas` receives all drawing, `console` the script console's lines; both must outlive the runner.
    ScriptRunner(ScriptCanvas& canvas, ConsoleSink& console);
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Hooks the window fills in; each may stay empty.
    std::function<void()> clearConsole;          // empties the script console at the start of a run
    std::function<bool()> runSilently;           // "Run Silently"; silent when empty
    std::function<void()> processPendingEvents;  // lets the window's pending events run

    // Runs the script made of `lines` (joined with line breaks, evaluated as "script" from line 1).
    // Returns true when it ran to its end; false after an error, a stop request or a refused nested
    // call.  Every reason reaches the script console.
    bool RunScript(const std::vector<std::string>& lines);

    bool IsRunning() const { return context_ != nullptr; }
    // Ends the running script at its next interrupt check; nothing when no script runs.
    void RequestStop();

    // --- for the native functions ---------------------------------------------------------------
    // Appends `text` to the script console unless "Run Silently" is ticked (progress and echoes).
    void EchoScriptLine(const std::string& text);
    // Always appends `text` to the script console (errors and traces).
    void ReportScriptLine(const std::string& text);
    bool RunSilently() const { return !runSilently || runSilently(); }
    // The console handed to model operations (file saves and loads, the solver): the script console; while
    // running silently only their error lines (those holding "Error!") reach it, as every error does.
    ConsoleSink* OperationConsole() { return RunSilently() ? &errorsOnlyConsole_ : &console_; }
    void ProcessPendingEvents();
    ScriptCanvas& Canvas() { return canvas_; }
    // The hidden line buffer through which the Last-file operations read and write.
    std::vector<std::string>& LineBuffer() { return lineBuffer_; }
    // A console whose lines go into the hidden line buffer, never to the screen.
    ConsoleSink& HiddenConsole() { return hiddenConsole_; }

    // The runner of the script running on `cx`.
    static ScriptRunner& Of(JSContext* cx);

  private:
    class LineBufferConsole : public ConsoleSink {
      public:
        explicit LineBufferConsole(std::vector<std::string>& lines) : lines_(lines) {}
        void AppendLine(const std::string& line) override { lines_.push_back(line); }

      private:
        std::vector<std::string>& lines_;
    };

    // Passes on to the script console only the lines that report an error.
    class ErrorLinesConsole : public ConsoleSink {
      public:
        explicit ErrorLinesConsole(ConsoleSink& console) : console_(console) {}
        void AppendLine(const std::string& line) override {
            if (line.find("Error!") != std::string::npos) console_.AppendLine(line);
        }

      private:
        ConsoleSink& console_;
    };

    static bool InterruptCallback(JSContext* cx);
    bool Evaluate(JSContext* cx, const std::string& source);

    ScriptCanvas& canvas_;
    ConsoleSink& console_;
    std::vector<std::string> lineBuffer_;
    LineBufferConsole hiddenConsole_{lineBuffer_};
    ErrorLinesConsole errorsOnlyConsole_{console_};
    JSContext* context_ = nullptr;
    std::atomic<bool> stopRequested_{false};
};

}  // namespace orvane
