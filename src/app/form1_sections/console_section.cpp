#include "app/form1_sections/console_section.h"

namespace orvane {

ConsoleSection::ConsoleSection(Container* parent) : HeaderSection(parent, "TeHeaderPanel8", "Console", false) {
    SetAlign(Align::Client);
    Memo1.SetAlign(Align::Client);
    Memo1.SetReadOnly(true);
    Memo1.SetPopupMenu(&TePopupMenu1);
    OnRollup = [this] { TeHeaderPanel8Rollup(); };
    ConsolePopupClearCustomItem.OnClick = [this] { ConsolePopupClearCustomItemClick(); };
}

void ConsoleSection::TeHeaderPanel8Rollup() {
    if (Rolled()) SetRolled(false);
}

void ConsoleSection::ConsolePopupClearCustomItemClick() { Memo1.Lines().Clear(); }

}  // namespace orvane
