// The "Scripting" section's handlers on the main window: the script list and editor (browsing and editing
// states) and the run exchange with the script server window.  The file and list rules are ScriptLibrary's,
// the exchange is RunScriptExchange's; these handlers move texts between them and the controls.

#include "app/form1.h"
#include "app/form1_view.h"
#include "app/other_forms.h"
#include "app/script/script_exchange.h"
#include "app/script/script_library.h"
#include "model/globals.h"

namespace orvane {

namespace {

ScriptLibrary LibraryOf(const TForm1& form) { return ScriptLibrary(form.ApplicationFolder + "Scripts/"); }

ScriptRows GridRows(const StringGrid& grid) {
    ScriptRows rows;
    for (int r = 0; r < grid.RowCount(); ++r) rows.push_back(grid.Cell(0, r));
    return rows;
}

void SetGridRows(StringGrid& grid, const ScriptRows& rows) {
    grid.SetRowCount(std::max<int>(1, int(rows.size())));
    for (int r = 0; r < int(rows.size()); ++r) grid.SetCell(0, r, rows[r]);
}

void SetEditorLines(Memo& memo, const std::vector<std::string>& lines) {
    memo.Lines().Clear();
    for (const std::string& line : lines) memo.Lines().Add(line);
}

}  // namespace

void TForm1::WireScriptingHandlers() {
    ScriptingSection& s = Scripting;
    s.ScriptsStringGrid.OnClick = [this] { ScriptsStringGridClick(); };
    s.ScriptsStringGrid.OnDblClick = [this] { ScriptPlaySpeedButtonClick(); };
    s.ScriptPlaySpeedButton.OnClick = [this] { ScriptPlaySpeedButtonClick(); };
    s.ScriptStopSpeedButton.OnClick = [this] { ScriptStopSpeedButtonClick(); };
    s.ScriptNewSpeedButton.OnClick = [this] { ScriptNewSpeedButtonClick(); };
    s.ScriptEditSpeedButton.OnClick = [this] { ScriptEditSpeedButtonClick(); };
    s.ScriptSaveSpeedButton.OnClick = [this] { ScriptSaveSpeedButtonClick(); };
    s.ScriptRecordSpeedButton.OnClick = [this] { ScriptRecordSpeedButtonClick(); };
    s.ScriptLoadSpeedButton.OnClick = [this] { ScriptLoadSpeedButtonClick(); };
    s.ScriptDeleteSpeedButton.OnClick = [this] { ScriptDeleteSpeedButtonClick(); };
    hooks.loadScripts = [this] {
        ScriptLoadSpeedButtonClick();
        ScriptsStringGridClick();
    };
}

// Browsing: the list chooses the script, the editor only shows it.  Editing: the list is locked, the name
// and the editor are open, "Run" reads "Test", and only "Save..." ends the state.
void TForm1::SetScriptEditing(bool editing) {
    ScriptingSection& s = Scripting;
    s.ScriptPlaySpeedButton.SetCaption(editing ? "Test" : "Run");
    s.ScriptSaveSpeedButton.SetVisible(editing && !s.ScriptRecordSpeedButton.Down());
    s.ScriptRecordSpeedButton.SetVisible(editing);
    for (SpeedButton* b : {&s.ScriptLoadSpeedButton, &s.ScriptNewSpeedButton, &s.ScriptEditSpeedButton,
                           &s.ScriptDeleteSpeedButton})
        b->SetVisible(!editing);
    s.ScriptNameLabel.SetVisible(!editing);
    s.ScriptNameEdit.SetVisible(editing);
    s.ScriptsStringGrid.SetEnabled(!editing);
    s.ScriptsStringGrid.SetColor(editing ? clSilver : clWindow);
    s.LocalScriptMemo.SetReadOnly(!editing);
    s.LocalScriptMemo.SetColor(editing ? clWindow : clScrollBar);
}

void TForm1::ScriptLoadSpeedButtonClick() {
    StringGrid& grid = Scripting.ScriptsStringGrid;
    SetGridRows(grid, LibraryOf(*this).LoadRows());
    grid.SetColWidth(0, grid.Width());
}

void TForm1::ScriptsStringGridClick() {
    ScriptingSection& s = Scripting;
    const std::string name = s.ScriptsStringGrid.Cell(0, s.ScriptsStringGrid.Row());
    SetEditorLines(s.LocalScriptMemo, LibraryOf(*this).LoadScript(name, &Console));
    s.ScriptNameLabel.SetCaption(name);
    s.ScriptNameEdit.SetText(name);
}

void TForm1::ScriptNewSpeedButtonClick() {
    ScriptingSection& s = Scripting;
    ScriptRows rows = GridRows(s.ScriptsStringGrid);
    const int row = LibraryOf(*this).NewScript(rows, &Console);
    SetGridRows(s.ScriptsStringGrid, rows);
    s.ScriptsStringGrid.Select(0, row);
    s.LocalScriptMemo.Lines().Clear();
    s.ScriptNameLabel.SetCaption(rows[row]);
    s.ScriptNameEdit.SetText(rows[row]);
    SetScriptEditing(true);
}

void TForm1::ScriptEditSpeedButtonClick() { SetScriptEditing(true); }

void TForm1::ScriptSaveSpeedButtonClick() {
    ScriptingSection& s = Scripting;
    ScriptRows rows = GridRows(s.ScriptsStringGrid);
    const std::string name = s.ScriptNameEdit.Text();
    // A refused name (outside the Scripts folder, or another script's) or a failed write keeps the editing
    // state open so that nothing typed is lost; the user is told in a box as well as on the console.
    if (!SaveFromWindow(App().Services(), Console, "Save script", [&](ConsoleSink& console) {
            return LibraryOf(*this).SaveScript(rows, s.ScriptsStringGrid.Row(), name,
                                               s.LocalScriptMemo.Lines().Lines(), &console);
        }))
        return;
    SetGridRows(s.ScriptsStringGrid, rows);
    s.ScriptNameLabel.SetCaption(name);
    SetScriptEditing(false);
}

void TForm1::ScriptRecordSpeedButtonClick() {
    ScriptingSection& s = Scripting;
    const bool recording = s.ScriptRecordSpeedButton.Down();
    s.ScriptRecordSpeedButton.SetCaption(recording ? "Stop" : "Record");
    s.ScriptPlaySpeedButton.SetVisible(!recording);
    s.ScriptSaveSpeedButton.SetVisible(!recording);
}

void TForm1::ScriptDeleteSpeedButtonClick() {
    ScriptingSection& s = Scripting;
    ScriptRows rows = GridRows(s.ScriptsStringGrid);
    const int row = s.ScriptsStringGrid.Row();
    LibraryOf(*this).DeleteRow(rows, row, &Console);
    SetGridRows(s.ScriptsStringGrid, rows);
    s.ScriptsStringGrid.Select(0, std::min(row, int(rows.size()) - 1));
    ScriptsStringGridClick();
}

void TForm1::ScriptPlaySpeedButtonClick() {
    ScriptingSection& s = Scripting;
    TOrvaneScriptServerForm* server = OrvaneScriptServerForm;
    if (!server) return;
    if (server->ScriptRunning()) {
        // The script's drawing and its interrupts let events run, so this click can come during a run.
        Console.AppendLine("Scripting: Error! A script is already running.");
        return;
    }
    if (!server->processPendingEvents) {
        server->processPendingEvents = [this, server] {
            App().ProcessMessages();
            if (App().Terminated()) server->StopScript();  // the main window was closed: the program ends
        };
    }
    s.ScriptStopSpeedButton.Show();
    const ScriptExchangeResult result = RunScriptExchange(CurrentModel, &Console, [&] {
        SetEditorLines(server->ScriptMemo, s.LocalScriptMemo.Lines().Lines());
        return server->RunScript();
    });
    s.ScriptStopSpeedButton.Hide();
    if (result.modelLoaded) RebuildModelDisplayLists(*this);
}

void TForm1::ScriptStopSpeedButtonClick() {
    if (OrvaneScriptServerForm) OrvaneScriptServerForm->StopScript();
}

}  // namespace orvane
