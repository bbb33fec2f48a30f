// The Loading panel of the main window: the load assembly that runs before every form-finding run, the Cp and
// intensity-mask pictures, the handlers that re-run form-finding when a load setting changes, and the snow and
// wind buttons.

#include <string>

#include "app/form1.h"
#include "controls/services.h"
#include "model/constant_volume_state.h"
#include "model/globals.h"
#include "platform/number_text.h"

namespace orvane {

namespace {

constexpr const char* kPictureFilter = "Bitmap files (*.bmp)|*.bmp|All files (*)|*";
constexpr const char* kStartIntensityMask = "Library/Images/IntensityMask.bmp";

double BarFraction(const TrackBar& bar) { return bar.Max() == 0 ? 0.0 : double(bar.Position()) / bar.Max(); }

}  // namespace

FormfindingState::FormfindingState()
    : CpDistributionArray(std::make_unique<CpDistributionGrid>()),
      cpOriginX("AssembleNodalLoads", "CpDistributionOriginXEdit", 0.0),
      cpOriginY("AssembleNodalLoads", "CpDistributionOriginYEdit", 0.0),
      cpWidth("AssembleNodalLoads", "CpDistributionRealWidthEdit", 20.0),
      cpHeight("AssembleNodalLoads", "CpDistributionRealHeightEdit", 20.0),
      maskOriginX("AssembleNodalLoads", "IntensityMaskOriginXEdit", 0.0),
      maskOriginY("AssembleNodalLoads", "IntensityMaskOriginYEdit", 0.0),
      maskWidth("AssembleNodalLoads", "IntensityMaskRealWidthEdit", 20.0),
      maskHeight("AssembleNodalLoads", "IntensityMaskRealHeightEdit", 20.0) {
    ReadCpDistributionImage(BmpImage{}, *CpDistributionArray);
}

FormfindingState::~FormfindingState() = default;

LoadingSettings TForm1::CurrentLoadingSettings() {
    LoadingSettings s;
    if (Loading.FromFileLoadRadioButton.Checked()) s.loadCase = LoadCase::FromFile;
    if (Loading.ConstantZLoadRadioButton.Checked()) s.loadCase = LoadCase::ConstantZ;
    if (Loading.NormalLoadRadioButton.Checked()) s.loadCase = LoadCase::Normal;
    s.superimposeLoadsInFile = Loading.SuperimposeLoadsInFileCheckBox.Checked();
    s.invertLoads = Loading.InvertLoadsCheckBox.Checked();
    s.useCpDistributionImage = Loading.UseCpDistributionImageCheckBox.Checked();
    s.applyIntensityMask = Loading.ApplyLoadingMaskCheckBox.Checked();
    s.globalIntensity = BarFraction(Loading.GlobalLoadIntensityTrackBar);
    s.intensityPhase = BarFraction(Loading.LoadAnimationIntensityTrackBar);
    s.pressureFactor = PressureFactor;
    // The project's Last file; without one named, "From file" has nothing to read.
    if (!ProjectLasFile.empty()) s.lastFilePath = ApplicationFolder + ProjectFolder + ProjectLasFile;
    return s;
}

LoadImageFields TForm1::CurrentLoadImageFields() {
    FormfindingState& f = Formfinding;
    LoadImageFields fields;
    fields.cp.useArray = Loading.UseArrayForCpCheckBox.Checked();
    fields.cp.array = f.CpDistributionArray.get();
    fields.cp.image = &Loading.CpDistributionImage.Picture();
    fields.cp.placement = {f.cpOriginX.Read(Loading.CpDistributionOriginXEdit.Text(), &Console),
                           f.cpOriginY.Read(Loading.CpDistributionOriginYEdit.Text(), &Console),
                           f.cpWidth.Read(Loading.CpDistributionRealWidthEdit.Text(), &Console),
                           f.cpHeight.Read(Loading.CpDistributionRealHeightEdit.Text(), &Console)};
    fields.intensityMask = &Loading.IntensityMaskImage.Picture();
    fields.maskPlacement = {f.maskOriginX.Read(Loading.IntensityMaskOriginXEdit.Text(), &Console),
                            f.maskOriginY.Read(Loading.IntensityMaskOriginYEdit.Text(), &Console),
                            f.maskWidth.Read(Loading.IntensityMaskRealWidthEdit.Text(), &Console),
                            f.maskHeight.Read(Loading.IntensityMaskRealHeightEdit.Text(), &Console)};
    return fields;
}

void TForm1::AssembleNodalLoads() {
    // The mask (and the surface texture with it) follows the mask position bar.
    if (Loading.ApplyLoadingMaskCheckBox.Checked()) {
        const std::string origin = FormatGeneral(Loading.LoadPositionTrackBar.Position() * 0.1);
        Loading.IntensityMaskOriginXEdit.SetText(origin);
        TextileSurfaces.SurfaceTextureOriginXEdit.SetText(origin);
    }
    NormalLoadValue = orvane::AssembleNodalLoads(CurrentModel, CurrentLoadingSettings(), CurrentLoadImageFields(),
                                                 NodeNormals, NormalLoadValue);
}

void TForm1::ReadCpDistributionImage() {
    orvane::ReadCpDistributionImage(Loading.CpDistributionImage.Picture(), *Formfinding.CpDistributionArray);
}

// --- handlers that re-run form-finding ------------------------------------------------------------------

void TForm1::NoneLoadRadioButtonClick() { FormfindButtonClick(); }
void TForm1::ConstantZLoadRadioButtonClick() { FormfindButtonClick(); }
void TForm1::NormalLoadRadioButtonClick() { FormfindButtonClick(); }
void TForm1::NormalLoadingCheckBoxClick() { FormfindButtonClick(); }
void TForm1::SuperimposeLoadsInFileCheckBoxClick() { FormfindButtonClick(); }
void TForm1::LoadAnimationIntensityTrackBarChange() { FormfindButtonClick(); }
// The animations these boxes start are driven by the frame loop.
void TForm1::AnimateLoadIntensityCheckBoxClick() {}

// --- pictures -------------------------------------------------------------------------------------------

namespace {

// Asks for a BMP file and loads it into `image`; false when the user cancelled or the file could not be
// loaded (reported on the console, the picture unchanged).
bool ChoosePicture(TForm1& form, Image& image, const std::string& operation) {
    FileDialogOptions options;
    options.title = "Open picture";
    options.filter = kPictureFilter;
    options.initial_dir = form.ApplicationFolder + "Library/Images";
    const std::string path = form.App().Services().OpenFileDialog(options);
    if (path.empty()) return false;
    std::string error;
    if (!image.LoadFromFile(path, error)) {
        form.Console.AppendLine(operation + ": Error! Could not load " + path + ": " + error);
        return false;
    }
    return true;
}

}  // namespace

void TForm1::IntensityMaskImageClick() { ChoosePicture(*this, Loading.IntensityMaskImage, "IntensityMaskImageClick"); }

void TForm1::CpDistributionImageClick() {
    if (!ChoosePicture(*this, Loading.CpDistributionImage, "CpDistributionImageClick")) return;
    DesktopServices& services = App().Services();
    services.SetBusyCursor(true);
    ReadCpDistributionImage();
    services.SetBusyCursor(false);
}

// --- snow and wind ----------------------------------------------------------------------------------------

void TForm1::ShowSnowTeEffectSpeedButtonClick() {
    SpeedButton& button = ModeToolbarContainerPanel.Mode_0_1_ToolbarPanel.ShowSnowTeEffectSpeedButton;
    const bool down = button.Down();
    Loading.ShowWindDirectionCheckBox.SetChecked(down);
    Loading.WindDirectionPropTeComboBox.SetItemIndex(down ? 3 : 0);
    button.SetHint(down ? "Hide snow" : "Show snow");
    (down ? Loading.ConstantZLoadRadioButton : Loading.NoneLoadRadioButton).SetChecked(true);
}

void TForm1::ShowWindTeEffectSpeedButtonClick() {
    const bool down = ModeToolbarContainerPanel.Mode_0_1_ToolbarPanel.ShowWindTeEffectSpeedButton.Down();
    Loading.ShowWindDirectionCheckBox.SetChecked(down);
    Loading.WindDirectionPropTeComboBox.SetItemIndex(down ? 2 : 0);
    (down ? Loading.NormalLoadRadioButton : Loading.NoneLoadRadioButton).SetChecked(true);
}

}  // namespace orvane

namespace orvane {

void TForm1::LoadStartIntensityMask() {
    const std::string path = ApplicationFolder + kStartIntensityMask;
    std::string error;
    if (!Loading.IntensityMaskImage.LoadFromFile(path, error)) {
        Console.AppendLine("FormShow: Error! Could not load " + path + ": " + error);
    }
}

}  // namespace orvane
