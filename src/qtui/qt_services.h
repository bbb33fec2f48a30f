#pragma once
// The desktop services on Qt: message boxes, file and colour dialogs, clipboard, cursors, the skin as an
// application style sheet, opening documents, starting processes with an argument list.

#include <QCursor>
#include <QWidget>
#include <map>

#include "controls/services.h"

namespace orvane {

class QtServices : public DesktopServices {
public:
    // Dialogs are owned by the window returned by `dialog_parent` (the main window once it exists).
    void SetDialogParent(QWidget* parent) { parent_ = parent; }
    // Unattended runs (the program's smoke tests): a message box is printed to standard output as
    // "orvane: message box: <text>" and answered as if its first button were pressed, without showing it.
    void SetUnattended(bool unattended) { unattended_ = unattended; }

    // Every dialog below, and every box such a dialog raises itself (the file dialog asking before it replaces
    // a file), is kept on top of every window, the program's stay-on-top windows included, until it is
    // answered.  The file and colour dialogs are Qt's own, never the desktop's native ones, so that holds.
    //
    // A modal message box owned by the active window of the program (else the dialog parent).
    MessageResult MessageBox(const std::string& text, const std::string& caption, MessageButtons buttons,
                             MessageIcon icon) override;
    // The same box with "Save", "Don't save" and "Cancel"; unattended, it is printed and answered "Don't save".
    SaveChangesAnswer AskSaveChanges(const std::string& text, const std::string& caption) override;
    std::string OpenFileDialog(const FileDialogOptions& options) override;
    std::string SaveFileDialog(const FileDialogOptions& options) override;
    FileDialogResult ChooseOpenFile(const FileDialogOptions& options) override;
    FileDialogResult ChooseSaveFile(const FileDialogOptions& options) override;
    bool ChooseColor(unsigned& color) override;
    std::string ClipboardText() override;
    void SetClipboardText(const std::string& text) override;
    bool LoadCursor(int slot, const std::string& path, int hot_x, int hot_y) override;
    void SetBusyCursor(bool busy) override;
    bool ApplySkin(const std::string& path, std::string& error) override;
    bool ShellOpen(const std::string& path) override;
    ProcessOutcome RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                              const ProcessOptions& options, const std::function<bool()>& stop) override;
    void ProcessPendingEvents() override;
    void MoveMousePointer(int x, int y) override;

    // The cursor of a slot (the arrow for slot 0 or a slot that was not loaded).
    QCursor CursorForSlot(int slot) const;

private:
    QWidget* parent_ = nullptr;
    bool unattended_ = false;
    std::map<int, QCursor> cursors_;
};

// Converts a filter "Bitmaps (*.bmp)|*.bmp|All files|*" into Qt's "Bitmaps (*.bmp);;All files (*)".
QString QtFileFilter(const std::string& filter);

}  // namespace orvane
