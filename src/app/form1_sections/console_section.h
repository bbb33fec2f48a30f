#pragma once
// The "Console" section of the properties panel: the memo `Memo1` to which every operation reports, with the
// pop-up menu whose one item "Clear" empties it.  The section never stays rolled up.
//
// The section is the program's console sink: `AppendLine` adds one whole line at the end.

#include "controls/controls.h"
#include "platform/console_sink.h"

namespace orvane {

struct ConsoleSection : HeaderSection, ConsoleSink {
    explicit ConsoleSection(Container* parent);

    void AppendLine(const std::string& line) override { Memo1.Lines().Add(line); }
    const std::vector<std::string>& Lines() const { return Memo1.Lines().Lines(); }

    Memo Memo1{this, "Memo1"};
    PopupMenu TePopupMenu1{this, "TePopupMenu1"};
    MenuItem ConsolePopupClearCustomItem{&TePopupMenu1, "ConsolePopupClearCustomItem", "Clear"};

    // Rolling the section up unrolls it again.
    void TeHeaderPanel8Rollup();
    // "Clear": removes every line.
    void ConsolePopupClearCustomItemClick();
};

}  // namespace orvane
