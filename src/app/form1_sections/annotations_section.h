#pragma once
// The "Annotations" section of the main window's tasks panel (open at start).

#include "controls/controls.h"

namespace orvane {

struct AnnotationsSection : HeaderSection {
    explicit AnnotationsSection(Container* parent)
        : HeaderSection(parent, "AnnotationsTeHeaderPanel", "Annotations", /*rolled=*/false) {}

    // Controls of the section, in display order.
    // The text of the 3D annotation.
    Edit AnnotationTextEdit{this, "AnnotationTextEdit", "Zandrel Design"};
};

}  // namespace orvane
