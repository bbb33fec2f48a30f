#pragma once
// ScriptLibrary: the named scripts of the scripting panel.  The list file "ScriptList.txt" in the Scripts
// folder holds one name a line (CR LF); each script is "<name>.ovs" in the same folder, one editor line a
// file line.  Names become file names, so only names that stay inside the folder are used for files.
//
// The row operations work on the panel's rows (the grid's column, top to bottom; never fewer than one
// row, an empty list being one empty row).  No operation loses a script it was not asked to drop: files
// are written whole through a temporary file, a renamed script's old file goes only after the new one is
// written, and a name already taken by another script is refused.

#include <string>
#include <vector>

#include "platform/console_sink.h"

namespace orvane {

using ScriptRows = std::vector<std::string>;

// True when `name` can be a script's file name in the Scripts folder: not empty, no "/" or "\",
// no "..", no control characters.
bool IsConfinedScriptName(const std::string& name);

class ScriptLibrary {
  public:
    // `scriptsFolder`: the folder of the list and the scripts, ending with "/".
    explicit ScriptLibrary(std::string scriptsFolder);

    std::string ListFilePath() const { return folder_ + "ScriptList.txt"; }
    // The file of a confined name (see IsConfinedScriptName); callers check the name first.
    std::string ScriptFilePath(const std::string& name) const { return folder_ + name + ".ovs"; }

    // "Load...": the rows of the list file; a missing or empty list file gives one empty row.
    ScriptRows LoadRows() const;
    // Writes `rows` to the list file.  False after an error line on `console`.
    bool SaveRows(const ScriptRows& rows, ConsoleSink* console) const;

    // The lines of the script `name`: empty when its file is missing; an unconfined name gets an error
    // line and no lines.
    std::vector<std::string> LoadScript(const std::string& name, ConsoleSink* console) const;

    // "Save...": stores `lines` as the script `newName` in row `row` (0-based), then the list.  The old
    // name's file is removed only after the new file is written and only when the name changed.  Refused
    // with an error line, changing nothing, when the name is not confined or names another script (another
    // row, or an existing file of a script that is not this one).  True when everything was written.
    bool SaveScript(ScriptRows& rows, int row, const std::string& newName,
                    const std::vector<std::string>& lines, ConsoleSink* console) const;

    // "New": a new script on top of the list (taking the one empty row of an empty list) named "Script"
    // followed by the row count, or the next number whose name is neither listed nor has a file; then the
    // list is written.  Returns the new row's index (0).
    int NewScript(ScriptRows& rows, ConsoleSink* console) const;

    // "Delete": removes row `row` from the list and writes the list; the script's file stays on disk.
    // The last row gone leaves one empty row.
    void DeleteRow(ScriptRows& rows, int row, ConsoleSink* console) const;

  private:
    bool NameTakenByOther(const ScriptRows& rows, int row, const std::string& name) const;

    std::string folder_;
};

}  // namespace orvane
