/*
 * Answers desktop requests without showing anything: a request is written to `calls`, then takes
 * the front of its reply queue or, when that is empty, a fixed default. All four file dialog
 * methods draw on the one `file_replies` queue, so a test queues paths in the order the dialogs
 * will open, whatever their kind. RunProcess and ProcessPendingEvents also call hooks the test may
 * set, which run inside the call.
 */
#include "support/recording_services.h"

namespace orvane {

void RecordingServices::MoveMousePointer(int x, int y) {
    calls.push_back("MoveMousePointer " + std::to_string(x) + " " + std::to_string(y));
}

// The button set is neither recorded nor compared with the reply, so the test must script an
// answer the box could really give.
MessageResult RecordingServices::MessageBox(const std::string& text, const std::string& caption,
                                            MessageButtons, MessageIcon icon) {
    calls.push_back("MessageBox " + caption + ": " + text);
    message_boxes.push_back(text);
    message_icons.push_back(icon);
    if (message_replies.empty()) return MessageResult::Ok;
    MessageResult r = message_replies.front();
    message_replies.pop_front();
    return r;
}

SaveChangesAnswer RecordingServices::AskSaveChanges(const std::string& text, const std::string& caption) {
    calls.push_back("AskSaveChanges " + caption + ": " + text);
    save_changes_questions.push_back(text);
    if (save_changes_replies.empty()) return SaveChangesAnswer::DontSave;
    const SaveChangesAnswer r = save_changes_replies.front();
    save_changes_replies.pop_front();
    return r;
}

std::string RecordingServices::OpenFileDialog(const FileDialogOptions& options) {
    calls.push_back("OpenFileDialog " + options.title);
    // An empty path is what a cancelled dialog returns.
    if (file_replies.empty()) return {};
    std::string r = file_replies.front();
    file_replies.pop_front();
    return r;
}

std::string RecordingServices::SaveFileDialog(const FileDialogOptions& options) {
    calls.push_back("SaveFileDialog " + options.title);
    if (file_replies.empty()) return {};
    std::string r = file_replies.front();
    file_replies.pop_front();
    return r;
}

namespace {
// Filter indexes count from 1; 0 or less means none was chosen and shows the first, so 0 gives 1
// and 3 stays 3.
int ShownFilter(const FileDialogOptions& options) { return options.filter_index > 0 ? options.filter_index : 1; }

// Title "Open" with filter_index 0 records "ChooseOpenFile Open [1]"; with 2 queued in
// `filter_replies` the result carries 2, while the recorded line keeps the 1 shown at first.
FileDialogResult RecordedFileChoice(RecordingServices& s, const char* kind, const FileDialogOptions& options) {
    s.calls.push_back(std::string(kind) + " " + options.title + " [" + std::to_string(ShownFilter(options)) + "]");
    s.file_dialogs.push_back(options);
    FileDialogResult r;
    r.filter_index = ShownFilter(options);
    if (!s.file_replies.empty()) {
        r.path = s.file_replies.front();
        s.file_replies.pop_front();
    }
    // Taken even when no path was queued, so a cancelled dialog uses up a filter reply as well.
    if (!s.filter_replies.empty()) {
        r.filter_index = s.filter_replies.front();
        s.filter_replies.pop_front();
    }
    return r;
}
}  // namespace

FileDialogResult RecordingServices::ChooseOpenFile(const FileDialogOptions& options) {
    return RecordedFileChoice(*this, "ChooseOpenFile", options);
}

FileDialogResult RecordingServices::ChooseSaveFile(const FileDialogOptions& options) {
    return RecordedFileChoice(*this, "ChooseSaveFile", options);
}

bool RecordingServices::ChooseColor(unsigned& color) {
    calls.push_back("ChooseColor " + std::to_string(color));
    // A refusal leaves the caller's colour untouched; the line above recorded the value it came in
    // with.
    if (color_replies.empty()) return false;
    color = color_replies.front();
    color_replies.pop_front();
    return true;
}

std::string RecordingServices::ClipboardText() {
    calls.push_back("ClipboardText");
    return clipboard;
}

void RecordingServices::SetClipboardText(const std::string& text) {
    calls.push_back("SetClipboardText " + text);
    clipboard = text;
}

bool RecordingServices::LoadCursor(int slot, const std::string& path, int, int) {
    calls.push_back("LoadCursor " + std::to_string(slot) + " " + path);
    // The answer depends on the file on disk and not on a queue, so a test needs a readable file
    // there to see success.
    return FileIsReadable(path);
}

void RecordingServices::SetBusyCursor(bool busy) {
    // Matched on and off calls bring the depth back to 0; above 0 a busy cursor was left on, below
    // 0 one was ended too often.
    busy_depth += busy ? 1 : -1;
    calls.push_back(busy ? "BusyCursor on" : "BusyCursor off");
}

bool RecordingServices::ApplySkin(const std::string& path, std::string& error) {
    calls.push_back("ApplySkin " + path);
    if (FileIsReadable(path)) return true;
    // `error` is written on failure only and keeps its old content on success.
    error = "Cannot open file \"" + path + "\".";
    return false;
}

bool RecordingServices::ShellOpen(const std::string& path) {
    calls.push_back("ShellOpen " + path);
    return true;
}

ProcessOutcome RecordingServices::RunProcess(const std::string& program,
                                             const std::vector<std::string>& arguments, const ProcessOptions&,
                                             const std::function<bool()>& stop) {
    std::string line = "RunProcess " + program;
    for (const auto& a : arguments) line += " [" + a + "]";
    calls.push_back(line);
    // The order matters: `stop` is asked last, so it can react to files made by `on_process` and
    // to whatever `on_pending_events` did. The process hook has therefore run even when the
    // outcome is stopped.
    if (on_process) on_process();
    ProcessPendingEvents();
    if (stop && stop()) {
        // Built afresh, so nothing a test set in `process_outcome` shows in a stopped run.
        ProcessOutcome stopped;
        stopped.started = true;
        stopped.stopped = true;
        return stopped;
    }
    return process_outcome;
}

void RecordingServices::ProcessPendingEvents() {
    // Counted before the hook, which thus sees its own run included, and not written to `calls`.
    // The run inside RunProcess counts too.
    ++pending_event_runs;
    if (on_pending_events) on_pending_events();
}

}  // namespace orvane
