#pragma once
// What the windows need from the desktop, behind one interface: message boxes, file and colour dialogs, the
// clipboard, cursors, the skin, opening a document with its program, starting a process, and letting pending
// events run.  The Qt front end implements it; the tests' stand-in is `RecordingServices`
// (tests/support/recording_services.h).

#include <functional>
#include <string>
#include <vector>

#include "platform/console_sink.h"

namespace orvane {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageResult { Ok, Cancel, Yes, No };
enum class MessageIcon { None, Information, Warning, Error, Question };
// The answers to the question asked before changes are thrown away (DesktopServices::AskSaveChanges).
enum class SaveChangesAnswer { Save, DontSave, Cancel };

struct FileDialogOptions {
    std::string title;
    // Filter pairs in the form "Bitmap files (*.bmp)|*.bmp|All files (*)|*".
    std::string filter;
    std::string initial_dir;
    std::string file_name;
    // The filter pair shown first, counted from 1 (0: the first).
    int filter_index = 0;
};

// What a file dialog that reports its filter returns: the chosen path (empty when the user cancelled) and the
// filter pair chosen when the dialog closed, counted from 1.
struct FileDialogResult {
    std::string path;
    int filter_index = 1;
};

struct ProcessOptions {
    std::string working_dir;  // empty: the current folder
    bool hidden = true;       // no window of its own
};

// What became of a process that RunProcess started.
struct ProcessOutcome {
    bool started = false;      // false: it could not be started (`error_output` says why)
    int exit_code = -1;        // its exit code; -1 when it was not started, crashed or was ended
    std::string error_output;  // what it wrote to its standard error
    bool stopped = false;      // ended because `stop` asked: killed and reaped
    int signal = 0;            // the signal that ended it, when one did (11: a segmentation fault)
};

// Cursor slots: 0 is the default arrow, 1..4 the cursors loaded at start (pick, point, drag, zoom), -1 the
// hourglass.
constexpr int kCursorDefault = 0;
constexpr int kCursorHourglass = -1;

class DesktopServices {
  public:
    virtual ~DesktopServices() = default;

    // Shows a modal message box and returns the button pressed.
    virtual MessageResult MessageBox(const std::string& text, const std::string& caption,
                                     MessageButtons buttons = MessageButtons::Ok,
                                     MessageIcon icon = MessageIcon::None) = 0;
    // Asks whether to save changes before an action throws them away: a modal message box with `text`, the
    // question icon and the buttons "Save" (the default: Enter), "Don't save" and "Cancel" (also Escape and
    // the box's close button).
    virtual SaveChangesAnswer AskSaveChanges(const std::string& text, const std::string& caption) = 0;
    // File dialogs: the chosen path, or the empty text when the user cancelled.
    virtual std::string OpenFileDialog(const FileDialogOptions& options) = 0;
    virtual std::string SaveFileDialog(const FileDialogOptions& options) = 0;
    // The same dialogs, also reporting the filter chosen at close.  By default they ask the plain dialogs and
    // report the filter shown first.
    virtual FileDialogResult ChooseOpenFile(const FileDialogOptions& options);
    virtual FileDialogResult ChooseSaveFile(const FileDialogOptions& options);
    // Colour dialog starting at `color` (a Windows colour value); true and the new colour when confirmed.
    virtual bool ChooseColor(unsigned& color) = 0;

    // The clipboard's text (empty when it holds none), and setting it.
    virtual std::string ClipboardText() = 0;
    virtual void SetClipboardText(const std::string& text) = 0;

    // Loads the cursor image at `path` (a BMP, 32-bit with alpha or 24-bit) into cursor slot `slot` (1..4),
    // with its hot spot at (hot_x, hot_y) pixels from the top-left corner; false when the file cannot be
    // loaded.
    virtual bool LoadCursor(int slot, const std::string& path, int hot_x, int hot_y) = 0;
    // Shows the hourglass over the whole application while `busy` (nestable), for long operations.
    virtual void SetBusyCursor(bool busy) = 0;

    // Applies a skin (a style sheet file) to every window; false with `error` set when it cannot be read.
    virtual bool ApplySkin(const std::string& path, std::string& error) = 0;

    // Opens a document with the desktop's program for it; false when that failed.
    virtual bool ShellOpen(const std::string& path) = 0;
    // Starts `program` with an argument list (never through a shell) and waits until it ends, letting events
    // run about every 20 ms meanwhile, so the windows keep answering.  Its standard error is kept in the
    // outcome (its standard output goes to ours).  After each turn of events `stop` (when given) is asked:
    // when it says so, the process is killed and reaped at once and the outcome says `stopped`.
    virtual ProcessOutcome RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                                      const ProcessOptions& options, const std::function<bool()>& stop) = 0;
    // Lets the events that are waiting run once (repaints, input), then returns.
    virtual void ProcessPendingEvents() = 0;
    // Moves the mouse pointer to (x, y) screen pixels, where the desktop allows it (a no-op by default).
    virtual void MoveMousePointer(int /*x*/, int /*y*/) {}
};

// The class library's colour dialog component: Execute shows the desktop's colour dialog starting at Color
// and, when the user confirms, keeps the colour chosen and returns true; a cancel leaves Color as it was.
class ColorDialog {
  public:
    unsigned Color() const { return color_; }
    void SetColor(unsigned color) { color_ = color; }
    bool Execute(DesktopServices& services) {
        unsigned chosen = color_;
        if (!services.ChooseColor(chosen)) return false;
        color_ = chosen;
        return true;
    }

  private:
    unsigned color_ = 0;
};

// A save the user started from a window reports as every save does, on the console, and when it fails it also
// says why in a message box, since the console may be hidden: the user would take the failed save for done.
// This console passes every line on to `console` and keeps the failures among them (the text after
// "Error! "), which ShowFailures then repeats.  Saves that a script or a command makes report on the console
// alone: a box would stop a running script.
class SaveFailureWatch : public ConsoleSink {
  public:
    explicit SaveFailureWatch(ConsoleSink& console) : console_(console) {}
    void AppendLine(const std::string& line) override;
    bool Failed() const { return !failures_.empty(); }
    // One message box (error icon, `caption`) with the failures reported, one a line; `fallback` when the
    // save failed without reporting one.
    void ShowFailures(DesktopServices& services, const std::string& caption,
                      const std::string& fallback = "The file could not be saved.") const;

  private:
    ConsoleSink& console_;
    std::vector<std::string> failures_;
};

// Runs `save` (a save the user started from a window) on a SaveFailureWatch over `console` and, when it
// returns false, shows the failures it reported in a message box titled `caption`.  Returns what `save`
// returned.
bool SaveFromWindow(DesktopServices& services, ConsoleSink& console, const std::string& caption,
                    const std::function<bool(ConsoleSink& console)>& save);

// True when `path` names a readable regular file.
bool FileIsReadable(const std::string& path);

}  // namespace orvane
