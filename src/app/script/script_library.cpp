#include "app/script/script_library.h"

#include <algorithm>
#include <cstdio>

#include "model/model_text_io.h"
#include "platform/replace_file.h"

namespace orvane {

namespace {
// Writes `lines` with CR LF ends through a temporary file.  False after an error line.
bool WriteLines(const std::string& path, const std::vector<std::string>& lines, ConsoleSink* console) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    int systemError = 0;
    const ReplaceFileResult result = ReplaceFileContents(path, text, &systemError);
    if (result == ReplaceFileResult::Ok) return true;
    Report(console, "Scripting: Error! " + SaveFailureText("file", path, result, systemError));
    return false;
}
}  // namespace

bool IsConfinedScriptName(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
}

ScriptLibrary::ScriptLibrary(std::string scriptsFolder) : folder_(std::move(scriptsFolder)) {}

ScriptRows ScriptLibrary::LoadRows() const {
    ScriptRows rows;
    if (!ReadAllTextLines(ListFilePath(), rows)) rows.clear();  // no list yet: an empty list
    if (rows.empty()) rows.push_back("");
    return rows;
}

bool ScriptLibrary::SaveRows(const ScriptRows& rows, ConsoleSink* console) const {
    return WriteLines(ListFilePath(), rows, console);
}

std::vector<std::string> ScriptLibrary::LoadScript(const std::string& name, ConsoleSink* console) const {
    std::vector<std::string> lines;
    if (name.empty()) return lines;
    if (!IsConfinedScriptName(name)) {
        Report(console, "Scripting: Error! Invalid script name: " + name);
        return lines;
    }
    if (!ReadAllTextLines(ScriptFilePath(name), lines)) lines.clear();
    return lines;
}

bool ScriptLibrary::NameTakenByOther(const ScriptRows& rows, int row, const std::string& name) const {
    for (int r = 0; r < int(rows.size()); ++r)
        if (r != row && rows[r] == name) return true;
    const bool isThisScript = row >= 0 && row < int(rows.size()) && rows[row] == name;
    return !isThisScript && FileExists(ScriptFilePath(name));
}

bool ScriptLibrary::SaveScript(ScriptRows& rows, int row, const std::string& newName,
                               const std::vector<std::string>& lines, ConsoleSink* console) const {
    if (row < 0 || row >= int(rows.size())) return false;
    if (!IsConfinedScriptName(newName)) {
        Report(console, "Scripting: Error! Invalid script name: " + newName);
        return false;
    }
    if (NameTakenByOther(rows, row, newName)) {
        Report(console, "Scripting: Error! A script named " + newName + " already exists.");
        return false;
    }
    if (!WriteLines(ScriptFilePath(newName), lines, console)) return false;
    const std::string oldName = rows[row];
    rows[row] = newName;
    // The old file goes only once the list names the new one: a list that cannot be written keeps its file.
    if (!SaveRows(rows, console)) return false;
    if (oldName != newName && IsConfinedScriptName(oldName)) std::remove(ScriptFilePath(oldName).c_str());
    return true;
}

int ScriptLibrary::NewScript(ScriptRows& rows, ConsoleSink* console) const {
    if (!(rows.size() == 1 && rows[0].empty())) rows.insert(rows.begin(), "");
    // "Script" + the row count, unless another script already has that name.
    for (int n = int(rows.size());; ++n) {
        const std::string name = "Script" + std::to_string(n);
        if (!NameTakenByOther(rows, 0, name)) {
            rows[0] = name;
            break;
        }
    }
    SaveRows(rows, console);
    return 0;
}

void ScriptLibrary::DeleteRow(ScriptRows& rows, int row, ConsoleSink* console) const {
    if (row < 0 || row >= int(rows.size())) return;
    rows.erase(rows.begin() + row);
    if (rows.empty()) rows.push_back("");
    SaveRows(rows, console);
}

}  // namespace orvane
