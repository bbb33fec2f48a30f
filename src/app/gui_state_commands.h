#pragma once
// The command language of the main window: a keyword with typed arguments sets the window's display state
// or starts a view animation, exactly as the user's change of the control would.  Callers are the display
// presets, the start-up routine, the support generator and the demo steps; failures go to the console.
//
// Keywords compare byte for byte (case-sensitive, no trimming).  Setting a control runs its handler only when
// its value changes; the wind and snow commands run their button's handler every time.

#include <string>

namespace orvane {

class TForm1;

// Commands without argument ("ShowCables", "HideCables", "PlanPresetView", ...).
void SetGuiStateCommand(TForm1& form, const std::string& keyword);
// Commands with one text ("LoadModel", "SaveModel").
void SetGuiStateCommandString(TForm1& form, const std::string& keyword, const std::string& text);
// Commands with one integer ("CameraLookAtNode", "TextileSurfaceStyle", "WatchNode", ...).
void SetGuiStateCommandInt(TForm1& form, const std::string& keyword, int value);
// Commands with one double (view animation targets, the sun position).
void SetGuiStateCommandDouble(TForm1& form, const std::string& keyword, double value);
// Commands with three integers (look-at position, node translation targets).
void SetGuiStateCommandIntVector(TForm1& form, const std::string& keyword, int a, int b, int c);

// The three display presets of the top toolbar ("View settings default A", "B", "C").
void UserDisplayPresetTeButtonAClick(TForm1& form);
void UserDisplayPresetTeButtonBClick(TForm1& form);
void UserDisplayPresetTeButtonCClick(TForm1& form);

// "Argv": the default view, then the program's own arguments: one argument opens that model with the toolbars
// shown; none, or more than one, enters demo mode.  Run last by FormShow and whenever the button is pressed.
void LoadModelFromArgumentFileButtonClick(TForm1& form);

// Model-changing operations report themselves here with a call-like text ("Model.Elastify ()").  No history
// is kept: "Undo" and "Redo" stay disabled and do nothing.
void RecordUndoStep(TForm1& form, const std::string& operation);
void TeUndoButtonClick(TForm1& form);
void TeRedoButtonClick(TForm1& form);

// Shifts every node of ReferenceModel (the surface's texture coordinates) by -1 .. -0.01 in x and y, drawn
// from the run-time library's generator; CurrentModel is not changed.
void JitterReferenceModelTexture();

// Connects the preset buttons, "Argv", "Undo", "Redo" and the start-up seam of the window.
void InstallGuiStateCommands(TForm1& form);

}  // namespace orvane
