#pragma once
// The "Object Inspector" section of the main window's properties panel (rolled up at start).

#include "controls/controls.h"

namespace orvane {

struct ObjectInspectorSection : HeaderSection {
    explicit ObjectInspectorSection(Container* parent)
        : HeaderSection(parent, "ObjectInspectorTeHeaderPanel", "Object Inspector", /*rolled=*/true) {}

    // Controls of the section, in display order.
};

}  // namespace orvane
