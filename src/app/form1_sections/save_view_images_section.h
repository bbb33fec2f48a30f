#pragma once
// The "Save View Images" section of the main window's tasks panel (rolled up at start).

#include "controls/controls.h"

namespace orvane {

struct SaveViewImagesSection : HeaderSection {
    explicit SaveViewImagesSection(Container* parent)
        : HeaderSection(parent, "SaveViewImagesTeHeaderPanel", "Save View Images", /*rolled=*/true) {}

    // Controls of the section, in display order (handlers: form1_save_view_images.cpp).
    Button SaveImagesButton{this, "SaveImagesButton", "Save view"};
    Button TeButton2{this, "TeButton2", "Save plan view"};
    Button TeButton4{this, "TeButton4", "Save front view"};
    Button SaveFourViewsButton{this, "SaveFourViewsButton", "Save report views"};
    Button SwapBuffersTeButton{this, "SwapBuffersTeButton", "Swap buffers"};
    // Twelve plan views under a moving sun, tiled into the script server window's picture.
    Button MakeCompositeSequenceButton{this, "MakeCompositeSequenceButton", "Create Sequence"};
};

}  // namespace orvane
