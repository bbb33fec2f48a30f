#pragma once
// The properties panel `ControlPanel` (right, hidden at start) and the tasks panel `TaskPanel` (below the view,
// hidden at start).  Each holds a title and a scrolling column of roll-up sections; the sections themselves are
// members of the main window, created with `Sections` as their parent.

#include "controls/controls.h"

namespace orvane {

struct PropertiesPanel : Panel {
    explicit PropertiesPanel(Container* parent);
    Panel TitlePanel{this, "PropertiesTitlePanel", "  Properties"};
    Panel Sections{this, "PropertiesSectionsPanel"};
};

struct TasksPanel : Panel {
    explicit TasksPanel(Container* parent);
    Panel Title{this, "TasksTitlePanel", "Tasks"};
    Panel Sections{this, "TasksScrollBox"};
};

}  // namespace orvane
