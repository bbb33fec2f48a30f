#pragma once
// The "Reference Images" section of the main window's properties panel (open at start).

#include "controls/controls.h"

namespace orvane {

struct ReferenceImagesSection : HeaderSection {
    explicit ReferenceImagesSection(Container* parent)
        : HeaderSection(parent, "ReferenceImagesTeHeaderPanel", "Reference Images", /*rolled=*/false) {}

    // Controls of the section, in display order.
    TrackBar TracingImageXTrackBar{this, "TracingImageXTrackBar", 0, 2000, 0, "Tracing image X"};
    TrackBar TracingImageYTrackBar{this, "TracingImageYTrackBar", 0, 2000, 0, "Tracing image Y"};
    CheckBox ShowTracingImageXCheckBox{this, "ShowTracingImageXCheckBox", "Show image"};
    CheckBox ShowTracingImageYCheckBox{this, "ShowTracingImageYCheckBox", "Show image"};
    CheckBox ShowTracingImageZCheckBox{this, "ShowTracingImageZCheckBox", "Show image"};
    CheckBox UseTracingImageTransparencyCheckBox{this, "UseTracingImageTransparencyCheckBox", "Use tracing image transparency"};
    // Tracing images.
    CheckBox ShowTracingAs2dArrayCheckBox{this, "ShowTracingAs2dArrayCheckBox", "Show tracing as 2D array"};
    CheckBox ShowCornerOrthoLinesCheckBox{this, "ShowCornerOrthoLinesCheckBox", "ShowCornerOrthoLines"};
    ComboBox TracingTextureXComboBox{this, "TracingTextureXComboBox", {"DefaultTracingX", "DefaultTracingY"}, 0};
    ComboBox TracingTextureYComboBox{this, "TracingTextureYComboBox", {"DefaultTracingY", "DefaultTracingX"}, 0};
    ComboBox TracingTextureZComboBox{this, "TracingTextureZComboBox",
                                     {"DefaultTracingZ", "SkyBoxTerrainTracing", "LandscapingPlan1",
                                      "LandscapingPlan2"},
                                     0};
    Button Button1{this, "Button1", "Button1"};
};

}  // namespace orvane
