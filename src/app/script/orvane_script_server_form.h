#pragma once
// TOrvaneScriptServerForm: the script server window.  It runs scripts (RunScript) and shows what they leave:
// the canvas Image1 (382 x 510) they draw on and the script console Memo1.  "Run Silently" hides the echo
// of every call; errors and traces always show.  The window is hidden until its toggle button shows it and
// is hidden again, not destroyed, when closed; a run works the same whether it is shown or not.

#include <functional>
#include <string>

#include "app/script/script_canvas.h"
#include "app/script/script_runner.h"
#include "controls/controls.h"
#include "platform/console_sink.h"

namespace orvane {

class TOrvaneScriptServerForm : public Form {
  public:
    TOrvaneScriptServerForm();

    // Left: the canvas.  Its panel is not aligned, so the canvas keeps its size when the window grows.
    Panel LeftPanel{this, "LeftPanel"};
    Panel DisplayPanel{&LeftPanel, "DisplayPanel"};
    Image Image1{&DisplayPanel, "Image1"};
    PopupMenu ImagePopupMenu{this, "ImagePopupMenu"};
    MenuItem Clearimage1{&ImagePopupMenu, "Clearimage1", "Clear image"};

    // Right, in view when the window is widened: the console and the parameters.
    Panel RightPanel{this, "RightPanel"};
    HeaderSection TeHeaderPanel1{&RightPanel, "TeHeaderPanel1", "Console", false};
    Memo Memo1{&TeHeaderPanel1, "Memo1"};
    HeaderSection TeHeaderPanel2{&RightPanel, "TeHeaderPanel2", "Parameters", true};
    CheckBox RunSilentlyCheckBox{&TeHeaderPanel2, "RunSilentlyCheckBox", "Run Silently"};
    Label Label15{&TeHeaderPanel2, "Label15", "EA Stiffnesses:"};

    // Hidden: the script to run, copied in by the main window, and the Last-file line buffer.
    Memo ScriptMemo{this, "ScriptMemo"};
    Memo InputOutputMemo{this, "InputOutputMemo"};

    // Runs the script in ScriptMemo (see ScriptRunner::RunScript); true when it ran to its end.
    bool RunScript();
    bool ScriptRunning() const { return runner_.IsRunning(); }
    // Ends the running script at its next interrupt check.
    void StopScript() { runner_.RequestStop(); }

    // Lets the program's pending events run during a script; set by the main window.
    std::function<void()> processPendingEvents;

    ScriptCanvas& Canvas() { return canvas_; }
    ConsoleSink& ScriptConsole() { return console_; }

    // "Clear image": fills the canvas with its brush.
    void Clearimage1Click();
    // Drag and drop onto the canvas: a picture of the program (any image control) is taken, and its drop
    // draws a line with the canvas pen from pixel (100, 100) to the drop point (canvas pixels).
    void Image1DragOver(Control& source, int x, int y, bool& accept);
    void Image1DragDrop(Control& source, int x, int y);
    // Shows the canvas's latest drawing in Image1 when it changed.
    void ShowCanvas();

  private:
    class MemoConsole : public ConsoleSink {
      public:
        explicit MemoConsole(Memo& memo) : memo_(memo) {}
        void AppendLine(const std::string& line) override { memo_.Lines().Add(line); }

      private:
        Memo& memo_;
    };

    ScriptCanvas canvas_{382, 510};
    MemoConsole console_{Memo1};
    ScriptRunner runner_{canvas_, console_};
    uint64_t shownGeneration_ = ~uint64_t(0);
};

}  // namespace orvane
