#pragma once
// A tiny message-box service for rooms without a GUI (the model room shows "Out of Memory" and "Bad f " while
// importing a mesh). The desktop front end installs a handler that shows a real modal box; tests install a
// recording one. Without a handler, the text goes to stderr as one line.

#include <functional>
#include <string>

namespace orvane {

// Shows `text` in a modal box with an OK button; an empty `caption` means the program's default caption.
// Returns when the user has closed the box (the default handler returns at once).
using MessageBoxHandler = std::function<void(const std::string& text, const std::string& caption)>;

// Shows one message box through the installed handler.
void ShowMessageBox(const std::string& text, const std::string& caption = std::string());

// Installs `handler` for every later ShowMessageBox and returns the one it replaces; an empty handler
// restores the stderr default. Not thread-safe: install handlers at start-up or in a test's set-up.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace orvane
