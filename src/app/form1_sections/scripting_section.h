#pragma once
// The "Scripting" section of the main window's properties panel (rolled up at start).

#include "controls/controls.h"

namespace orvane {

struct ScriptingSection : HeaderSection {
    explicit ScriptingSection(Container* parent)
        : HeaderSection(parent, "ScriptingTeHeaderPanel", "Scripting", /*rolled=*/true) {}

    // Controls of the section, in display order.
};

}  // namespace orvane
