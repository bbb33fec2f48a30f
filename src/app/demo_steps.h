#pragma once
// The steps of the guided tour as data: each step has a number, a caption (or none: the caption stays), the
// caption's colour, a list of actions run left to right, and the step that the next press performs.
//
// Actions drive the main window as a user would: through the command language, by setting named controls of
// the window (their handlers run on a change), by clicking named buttons, and by a few window operations.
// Controls are found by name when the step runs, so a control that the window does not have is skipped and
// the rest of the step still runs.

#include <string>
#include <vector>

namespace orvane {

class TForm1;
class TDemoControllerForm;

struct DemoAction {
    enum class Kind {
        Command,            // SetGuiStateCommand(text)
        CommandInt,         // SetGuiStateCommandInt(text, a)
        CommandDouble,      // SetGuiStateCommandDouble(text, value)
        CommandIntVector,   // SetGuiStateCommandIntVector(text, a, b, c)
        LoadModel,          // "LoadModel" with the demo folder + MapDemoModelName(text)
        Check,              // check box or radio button `name` := a != 0
        Position,           // track bar `name` := a
        PositionHalfMax,    // track bar `name` := its maximum div 2
        Range,              // track bar `name`'s range := a .. b
        ItemIndex,          // combo box `name` := entry a
        Text,               // edit `name` := text
        Click,              // runs the click handler of button, speed button or menu item `name`
        Colour,             // colour swatch `name` := colour
        ColourOf,           // colour swatch `name` := the colour of swatch `text`
        CaptionColourOf,    // the caption's font := the colour of swatch `name`
        Call,               // a handler of the main window
        DemoBar,            // the demo bar: a = 1 shown, 0 hidden, 2 bound to the step's slider
        CloseScriptServer,  // closes the script server window
    };
    Kind kind = Kind::Command;
    const char* name = "";
    const char* text = "";
    int a = 0, b = 0, c = 0;
    double value = 0.0;
    unsigned colour = 0;
    void (*call)(TForm1&) = nullptr;
};

struct DemoStep {
    int number = 0;
    const char* caption = nullptr;  // null: the caption stays
    // The caption's colour from this step on.
    enum class Colour { Keep, Annotation, White } colour = Colour::Keep;
    std::vector<DemoAction> actions;
    int next = 0;  // 0: the next press performs number + 1
};

// The steps of the tour in order of their numbers (1 to 199, with gaps).
const std::vector<DemoStep>& DemoSteps();
// The step with `number`, or null.
const DemoStep* FindDemoStep(int number);
// True when `step` loads a model or clears the one shown.
bool StepReplacesModel(const DemoStep& step);

// Runs one action on the main window (and the demo strip for the demo bar).
void RunDemoAction(TForm1& form, TDemoControllerForm& demo, const DemoAction& action);

// Every (control name, kind) that the steps set by name, and the names among them that `form` lacks or holds
// as another kind of control.
std::vector<std::string> DemoControlsMissingFrom(TForm1& form);

}  // namespace orvane
