#pragma once
// The "Modify Link Attributes" section of the main window's tasks panel (open at start).

#include "controls/controls.h"

namespace orvane {

struct ModifyLinkAttributesSection : HeaderSection {
    explicit ModifyLinkAttributesSection(Container* parent)
        : HeaderSection(parent, "ModifyLinkAttributesTeHeaderPanel", "Modify Link Attributes", /*rolled=*/false) {}

    // Controls of the section, in display order.
    Edit ScaleFactorForceDensitiesEdit{this, "ScaleFactorForceDensitiesEdit", "1"};
    Button ScaleForceDensitiesButton{this, "ScaleForceDensitiesButton", "Scale force densities"};
    Edit ScaleFactorStiffnessesEdit{this, "ScaleFactorStiffnessesEdit", "1"};
    Button ScaleStiffnessesButton{this, "ScaleStiffnessesButton", "Scale stiffnesses"};
    Button TeButton12{this, "TeButton12", "Scale cable stiffnesses"};
    Edit ScaleFactorUnstressedLengthsEdit{this, "ScaleFactorUnstressedLengthsEdit", "1"};
    Button ScaleUnstressedLengthsButton{this, "ScaleUnstressedLengthsButton", "Scale unstressed lengths"};
    Button MateriButton{this, "MateriButton", "Materi"};
    Button ElastifyModelButton{this, "ElastifyModelButton", "Elastify Model"};
    Button SetUnstressedLengthsToCurrentButton{this, "SetUnstressedLengthsToCurrentButton", "Set lengths"};
    // The stress ratio of the selected links: 1:0.5 at the left end, 1:1 in the middle, 1:2 at the right end.
    TrackBar DemoScaleForceDensitiesTrackBar{this, "DemoScaleForceDensitiesTrackBar", -100, 100, 0, "Stress ratio"};
    Button TeButton1{this, "TeButton1", "Make all lnodes free/partial"};
};

}  // namespace orvane
