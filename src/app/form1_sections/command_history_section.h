#pragma once
// The "Command History" section of the main window's properties panel (rolled up at start).

#include "controls/controls.h"

namespace orvane {

struct CommandHistorySection : HeaderSection {
    explicit CommandHistorySection(Container* parent)
        : HeaderSection(parent, "CommandHistoryTeHeaderPanel", "Command History", /*rolled=*/true) {}

    // Controls of the section, in display order.
    Memo CommandUndoMemo{this, "CommandUndoMemo"};
    Memo CommandRedoMemo{this, "CommandRedoMemo"};
};

}  // namespace orvane
