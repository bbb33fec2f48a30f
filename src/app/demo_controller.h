#pragma once
// The guided demo controller TDemoControllerForm (other_forms.h): its step machine, autorun, busy state and
// the demo bar.  The steps themselves are data (demo_steps.h).

#include <string>

namespace orvane {

class TForm1;
class TDemoControllerForm;

// The file in Projects/Demo that a logical demo model name stands for ("Saddle.ovm" is "Ex6.ovm"); names are
// compared exactly, and any other name is returned unchanged.
std::string MapDemoModelName(const std::string& name);

// Wires the strip's handlers and makes every command that arms a view animation put the strip into its busy
// state.  Run once at start-up, after both windows exist.
void ConnectDemoController(TForm1& form, TDemoControllerForm& demo);

}  // namespace orvane
