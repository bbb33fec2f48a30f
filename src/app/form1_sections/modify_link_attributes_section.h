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

    // Textile tools: the element list, the TFM test mesh and its fixities, the biaxial stretch sliders, the
    // link updates from the textile response and the biaxial sample files.
    Button CreateTextileElementsButton{this, "CreateTextileElementsButton", "Create TextileElements"};
    Button ResetTextileElementsButton{this, "ResetTextileElementsButton", "Reset Textile Elements"};
    Button TeButton20{this, "TeButton20", "TFM Mesh"};
    Button FixBiaxButton{this, "FixBiaxButton", "Fix biax"};
    Button FixUniaxButton{this, "FixUniaxButton", "Fix slide uniax"};
    Button TeButton23{this, "TeButton23", "Fix fully uniax"};
    TrackBar BiaxModelXTrackBar{this, "BiaxModelXTrackBar", 100, 120, 100};
    TrackBar BiaxModelYTrackBar{this, "BiaxModelYTrackBar", 100, 120, 120};
    CheckBox CoupleWeftToWarpCheckBox{this, "CoupleWeftToWarpCheckBox", "Couple weft to warp"};
    Button UpdateTextileWarpButton{this, "UpdateTextileWarpButton", "Update warp EA"};
    Button UpdateTextileWeftButton{this, "UpdateTextileWeftButton", "Update weft l0"};
    Button UpdateTextileWarpWeftButton{this, "UpdateTextileWarpWeftButton", "Update links"};
    Button UpdateTextileMultiplyButton{this, "UpdateTextileMultiplyButton", "Update links * n"};
    TrackBar MinWeftUnstressedLengthPercentageTrackBar{
        this, "MinWeftUnstressedLengthPercentageTrackBar", 1, 100, 1, "Min l0 %"};
    // Scales of the textile element graphs (strain: Position * 0.002, force: Position * 0.0001).
    TrackBar StrainDisplayGraphMaxTrackBar{
        this, "StrainDisplayGraphMaxTrackBar", 1, 100, 100, "Strain display max:"};
    TrackBar StressDisplayGraphScaleTrackBar{
        this, "StressDisplayGraphScaleTrackBar", 1, 100, 100, "Stress display scale:"};
    Button LoadBiaxialSamplesButton{this, "LoadBiaxialSamplesButton", "Load samples"};
    ComboBox BiaxSamplesFileNameComboBox{
        this,
        "BiaxSamplesFileNameComboBox",
        {"WarpStrain.ein", "WeftStrain.ein", "WarpStress.ein", "WeftStress.ein"},
        0};
    ComboBox BiaxSamplesTypeComboBox{
        this, "BiaxSamplesTypeComboBox", {"Unadjusted", "AdjustedBottom", "AdjustedTop"}, 0};

    // Response-test patches: the slider shapes patch 0 (its corner (0, 1) at Position x 0.01), the buttons set
    // both patches from the textile response surfaces (form1_response_test.h).
    TrackBar ResponseTestTrackBar{this, "ResponseTestTrackBar", 0, 100, 0, "Response warp stress 0,1:"};
    Button SetUFromResponseButton{this, "SetUFromResponseButton", "Set u[] from response"};
    Button TeButton25{this, "TeButton25", "TextileForm"};
};

}  // namespace orvane
