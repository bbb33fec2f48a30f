#pragma once
// The "Scripting" section of the main window's properties panel (rolled up at start): the list of named
// scripts, the editor of the selected one and its buttons.  The handlers are TForm1's
// (app/script/form1_scripting.cpp); the section has two states, browsing and editing.

#include "controls/controls.h"

namespace orvane {

struct ScriptingSection : HeaderSection {
    explicit ScriptingSection(Container* parent);

    // Controls of the section, in display order.
    Label Label14{this, "Label14", "Script:  "};
    Label ScriptNameLabel{this, "ScriptNameLabel", "Script name"};
    Edit ScriptNameEdit{this, "ScriptNameEdit"};
    Memo LocalScriptMemo{this, "LocalScriptMemo"};
    StringGrid ScriptsStringGrid{this, "ScriptsStringGrid", 1, 1};
    Panel ScriptButtonsPanel{this, "ScriptButtonsPanel"};
    SpeedButton ScriptPlaySpeedButton{&ScriptButtonsPanel, "ScriptPlaySpeedButton", "Run"};
    // Shown only while a script runs: ends it.
    SpeedButton ScriptStopSpeedButton{&ScriptButtonsPanel, "ScriptStopSpeedButton", "Stop"};
    SpeedButton ScriptNewSpeedButton{&ScriptButtonsPanel, "ScriptNewSpeedButton", "New"};
    SpeedButton ScriptEditSpeedButton{&ScriptButtonsPanel, "ScriptEditSpeedButton", "Edit..."};
    SpeedButton ScriptSaveSpeedButton{&ScriptButtonsPanel, "ScriptSaveSpeedButton", "Save..."};
    SpeedButton ScriptRecordSpeedButton{&ScriptButtonsPanel, "ScriptRecordSpeedButton", "Record"};
    SpeedButton ScriptLoadSpeedButton{&ScriptButtonsPanel, "ScriptLoadSpeedButton", "Load..."};
    SpeedButton ScriptDeleteSpeedButton{&ScriptButtonsPanel, "ScriptDeleteSpeedButton", "Delete"};
};

}  // namespace orvane
