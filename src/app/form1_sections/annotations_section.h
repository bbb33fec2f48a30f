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
    // 3D text: shown layers, colour and the three glyph sets.
    CheckBox Show3dTextCheckBox{this, "Show3dTextCheckBox", "Show 3D text"};
    CheckBox Show3dOverlayTextCheckBox{this, "Show3dOverlayTextCheckBox", "Show 3D overlay text"};
    ColorSwatch AnnotationTextColorShape{this, "AnnotationTextColorShape", RgbColor(255, 118, 17)};
    ColorSwatch PresetWhiteAnnotationTextShape{this, "PresetWhiteAnnotationTextShape", RgbColor(255, 255, 255)};
    ColorSwatch Shape19{this, "Shape19", RgbColor(0, 0, 0)};
    ColorSwatch Shape23{this, "Shape23", RgbColor(210, 210, 255)};
    ColorSwatch Shape27{this, "Shape27", RgbColor(255, 118, 17)};
    Edit AnnotationTextFontNameEdit{this, "AnnotationTextFontNameEdit", "Verdana"};
    CheckBox AnnotationTextItalicCheckBox{this, "AnnotationTextItalicCheckBox", "Italic"};
    CheckBox AnnotationTextBoldCheckBox{this, "AnnotationTextBoldCheckBox", "Bold"};
    TrackBar Text2dScaleTrackBar{this, "Text2dScaleTrackBar", 8, 100, 48, "Text size"};
    TrackBar Text3dScaleTrackBar{this, "Text3dScaleTrackBar", 1, 200, 100, "3D text scale"};
    TrackBar Text3dExtrusionDepthTrackBar{this, "Text3dExtrusionDepthTrackBar", 1, 200, 7, "Extrusion depth"};
    Button CreateFontsButton{this, "CreateFontsButton", "Rebuild fonts"};
};

}  // namespace orvane
