#pragma once
// The tests' and benchmarks' stand-in for the desktop: a DesktopServices that records every call and answers
// from scripted replies, so windows run headless and a test can read what they asked of the desktop.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "controls/services.h"

namespace orvane {

// Records every call as one text line in `calls` and answers from the queued replies (defaults when empty):
// message boxes answer Ok, dialogs cancel, colours are refused, processes end as `process_outcome` says.
class RecordingServices : public DesktopServices {
public:
    MessageResult MessageBox(const std::string& text, const std::string& caption, MessageButtons buttons,
                             MessageIcon icon) override;
    // Records "AskSaveChanges <caption>: <text>" and answers from `save_changes_replies` (default: Don't save,
    // so that a test which does not script the question sees the action go on as before).
    SaveChangesAnswer AskSaveChanges(const std::string& text, const std::string& caption) override;
    std::string OpenFileDialog(const FileDialogOptions& options) override;
    std::string SaveFileDialog(const FileDialogOptions& options) override;
    // Record "ChooseOpenFile <title> [<filter index shown>]"; the path comes from `file_replies`, the filter
    // chosen from `filter_replies` (default: the one shown first).
    FileDialogResult ChooseOpenFile(const FileDialogOptions& options) override;
    FileDialogResult ChooseSaveFile(const FileDialogOptions& options) override;
    bool ChooseColor(unsigned& color) override;
    std::string ClipboardText() override;
    void SetClipboardText(const std::string& text) override;
    bool LoadCursor(int slot, const std::string& path, int hot_x, int hot_y) override;
    void SetBusyCursor(bool busy) override;
    bool ApplySkin(const std::string& path, std::string& error) override;
    bool ShellOpen(const std::string& path) override;
    // Records "RunProcess <program> [<argument>]...", runs `on_process` (a test makes the process's files
    // there), lets events run once and then asks `stop`; answers with `process_outcome` (stopped when `stop`
    // said so).
    ProcessOutcome RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                              const ProcessOptions& options, const std::function<bool()>& stop) override;
    void ProcessPendingEvents() override;
    void MoveMousePointer(int x, int y) override;

    std::vector<std::string> calls;
    std::vector<std::string> message_boxes;  // the texts of the message boxes shown, in order
    std::vector<MessageIcon> message_icons;  // and their icons
    std::deque<MessageResult> message_replies;
    std::vector<std::string> save_changes_questions;  // the texts of the save questions asked, in order
    std::deque<SaveChangesAnswer> save_changes_replies;
    std::deque<std::string> file_replies;
    std::deque<int> filter_replies;
    // The options of the file dialogs shown, in order.
    std::vector<FileDialogOptions> file_dialogs;
    std::deque<unsigned> color_replies;
    std::string clipboard;
    ProcessOutcome process_outcome{true, 0, "", false};
    std::function<void()> on_process;
    int pending_event_runs = 0;
    // Runs at every ProcessPendingEvents: a test acts there as a user would while long work lets events run.
    std::function<void()> on_pending_events;
    int busy_depth = 0;
};

}  // namespace orvane
