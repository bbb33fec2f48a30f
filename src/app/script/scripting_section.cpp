#include "app/form1_sections/scripting_section.h"

namespace orvane {

ScriptingSection::ScriptingSection(Container* parent)
    : HeaderSection(parent, "ScriptingTeHeaderPanel", "Scripting", /*rolled=*/true) {
    ScriptNameEdit.Hide();
    LocalScriptMemo.SetReadOnly(true);
    LocalScriptMemo.SetWordWrap(false);
    LocalScriptMemo.Lines().Add("ViewRotateDeltaOmega 45");
    LocalScriptMemo.Lines().Add("ViewRotateDeltaAlpha 60");
    LocalScriptMemo.SetHeight(160);
    LocalScriptMemo.SetColor(clScrollBar);
    ScriptsStringGrid.SetHeight(96);
    ScriptsStringGrid.SetWidth(280);  // the section's width inside the properties panel
    ScriptsStringGrid.SetColor(clWindow);
    ScriptButtonsPanel.SetChildFlow(Flow::Row);
    ScriptStopSpeedButton.Hide();
    ScriptSaveSpeedButton.Hide();
    ScriptRecordSpeedButton.SetGroupIndex(1);
    ScriptRecordSpeedButton.SetAllowAllUp(true);
    ScriptRecordSpeedButton.Hide();
    ScriptLoadSpeedButton.Hide();
    ScriptDeleteSpeedButton.Hide();
}

}  // namespace orvane
