#pragma once
// The "Loading" section of the main window's properties panel (rolled up at start).

#include "controls/controls.h"

namespace orvane {

struct LoadingSection : HeaderSection {
    explicit LoadingSection(Container* parent)
        : HeaderSection(parent, "LoadingTeHeaderPanel", "Loading", /*rolled=*/true) {}

    // Controls of the section, in display order.
    CheckBox AnimateLoadIntensityCheckBox{this, "AnimateLoadIntensityCheckBox", "Animate  load intensity"};
    TrackBar LoadAnimationIntensityTrackBar{this, "LoadAnimationIntensityTrackBar", 0, 100, 0, "Load intensity"};
    CheckBox AnimateLoadPositionCheckBox{this, "AnimateLoadPositionCheckBox", "Animate  mask position"};
    TrackBar LoadPositionTrackBar{this, "LoadPositionTrackBar", -100, 100, 0, "Mask position"};
    CheckBox ShowCornerBillboardGraphTrackBar{this, "ShowCornerBillboardGraphTrackBar", "Popup graph"};
    Image CpDistributionImage{this, "CpDistributionImage"};
    // The load case: exactly one of the four is checked ("None" at start).
    RadioButton NoneLoadRadioButton{this, "NoneLoadRadioButton", "None", "LoadCase"};
    RadioButton FromFileLoadRadioButton{this, "FromFileLoadRadioButton", "From file", "LoadCase"};
    RadioButton ConstantZLoadRadioButton{this, "ConstantZLoadRadioButton", "Constant Z", "LoadCase"};
    RadioButton NormalLoadRadioButton{this, "NormalLoadRadioButton", "Normal", "LoadCase"};
    CheckBox SuperimposeLoadsInFileCheckBox{this, "SuperimposeLoadsInFileCheckBox", "Superimpose loads in file"};
    CheckBox InvertLoadsCheckBox{this, "InvertLoadsCheckBox", "Invert loads"};
    CheckBox UseCpDistributionImageCheckBox{this, "UseCpDistributionImageCheckBox", "Use Cp distribution image"};
    CheckBox ApplyLoadingMaskCheckBox{this, "ApplyLoadingMaskCheckBox", "Apply intensity mask"};
    CheckBox UseArrayForCpCheckBox{this, "UseArrayForCpCheckBox", "Use array for Cp"};
    // Global intensity a = position / maximum.
    TrackBar GlobalLoadIntensityTrackBar{this, "GlobalLoadIntensityTrackBar", 0, 100, 100, "Global intensity"};
    // Wind and snow props of the view, switched by the wind and snow buttons.
    CheckBox ShowWindDirectionCheckBox{this, "ShowWindDirectionCheckBox", "Show wind direction"};
    ComboBox WindDirectionPropTeComboBox{
        this, "WindDirectionPropTeComboBox", {"None", "Wind streams", "Wind sock", "Snow"}, 3};
    // Snow: every (100 / position)-th sample of the fall is a flake.
    TrackBar SnowIntervalTrackBar{this, "SnowIntervalTrackBar", 1, 100, 10, "Snow interval"};
    // The Cp picture (CpDistributionImage) lies on the ground at these origin and size (model units).
    Edit CpDistributionOriginXEdit{this, "CpDistributionOriginXEdit", "0"};
    Edit CpDistributionOriginYEdit{this, "CpDistributionOriginYEdit", "0"};
    Edit CpDistributionRealWidthEdit{this, "CpDistributionRealWidthEdit", "20"};
    Edit CpDistributionRealHeightEdit{this, "CpDistributionRealHeightEdit", "20"};
    // The intensity mask and where it lies; its origin x follows the mask position bar.
    Image IntensityMaskImage{this, "IntensityMaskImage"};
    Edit IntensityMaskOriginXEdit{this, "IntensityMaskOriginXEdit", "0"};
    Edit IntensityMaskOriginYEdit{this, "IntensityMaskOriginYEdit", "0"};
    Edit IntensityMaskRealWidthEdit{this, "IntensityMaskRealWidthEdit", "20"};
    Edit IntensityMaskRealHeightEdit{this, "IntensityMaskRealHeightEdit", "20"};
};

}  // namespace orvane
