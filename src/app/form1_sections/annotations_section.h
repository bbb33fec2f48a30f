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
    // 3D text: placement, colour and the three glyph sets (its two show boxes are in the Display section).
    CheckBox Annotation2dWorldCoordinatesCheckBox{this, "Annotation2dWorldCoordinatesCheckBox",
                                                  "World Coordinates"};
    TrackBar AnnotationXTrackBar{this, "AnnotationXTrackBar", -100, 100, 0, "Text x"};
    TrackBar AnnotationYTrackBar{this, "AnnotationYTrackBar", -100, 100, 0, "Text y"};
    TrackBar AnnotationZTrackBar{this, "AnnotationZTrackBar", -100, 100, 0, "Text z"};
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
