// The "Pneumatic Form-finding" panel: constant-volume form-finding, the area and volume report and the
// ponding contour.  The arithmetic lives in model/constant_volume_search.h and model/ponding_contour.h.

#include <string>

#include "app/form1.h"
#include "model/constant_volume_search.h"
#include "model/constant_volume_state.h"
#include "model/globals.h"
#include "model/ponding_contour.h"
#include "model/surface_measures.h"
#include "platform/number_text.h"

namespace orvane {

namespace {

// The pressure factor's search tolerance on the volume; the "Epsilon:" slider only shows a value.
constexpr float kVolumeTolerance = 0.0001f;
// Kept as a double beside the float because 0.0001f widened to double is not exactly 0.0001 and
// could print stray digits; change both constants together.
constexpr double kVolumeToleranceShown = 0.0001;

// A relative name, with no folder put in front of it, and the same for every contour, so a new one
// goes to the same name as the last.
const char* const kContourFile = "Contours3.ein";

// The hourglass while a search runs.
class BusyCursor {
  public:
    // Tied to scope, so the cursor is also restored when a search or solve throws.
    explicit BusyCursor(DesktopServices& services) : services_(services) { services_.SetBusyCursor(true); }
    ~BusyCursor() { services_.SetBusyCursor(false); }
    // A copy's destructor would switch the hourglass off while the original is still in use.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

  private:
    DesktopServices& services_;
};

}  // namespace

// The handlers capture this, so the form must outlive the controls and hooks that hold them. The
// two Formfinding hooks run the same code as the buttons here.
void TForm1::InstallPneumaticFormfindingHandlers() {
    PneumaticFormFindingSection& p = PneumaticFormFinding;
    for (TrackBar* bar :
         {&p.TargetVolumeTrackBar, &p.ConstantVolumePrecisionTrackBar, &p.ConstantVolumeMaxLevelsTrackBar})
        bar->OnChange = [this] { TargetVolumeTrackBarChange(); };
    p.ConstantVolumeFormfindingButton.OnClick = [this] { ConstantVolumeFormfindingButtonClick(); };
    p.ResetPRessureFactorButton.OnClick = [this] { ResetPRessureFactorButtonClick(); };
    p.CalculateAreaButton.OnClick = [this] { CalculateAreaButtonClick(); };
    p.CreateContoursButton.OnClick = [this] { CreateContoursButtonClick(); };
    Formfinding.hooks.createContours = [this] { CreateContoursButtonClick(); };
    Formfinding.hooks.constantVolumeFormfinding = [this] { ConstantVolumeFormfindingButtonClick(); };
}

// Runs the whole search before returning. It starts from the PressureFactor the previous run left,
// so a repeated click continues from there rather than from 1.
void TForm1::ConstantVolumeFormfindingButtonClick() {
    PneumaticFormFindingSection& p = PneumaticFormFinding;
    Console.AppendLine("bisectionConvergenceEps: " + FormatGeneral(kVolumeToleranceShown));
    const int levels = p.ConstantVolumeMaxLevelsTrackBar.Position();
    Console.AppendLine("maxLevels: " + std::to_string(levels));
    BusyCursor busy(App().Services());

    TargetVolume = p.TargetVolumeTrackBar.Position();
    // Recorded before the first solve changes the model; a target of 250 gives
    // "Model.ConstantVolumeFormfinding ( 250.000 )".
    if (Formfinding.hooks.recordUndoStep)
        Formfinding.hooks.recordUndoStep("Model.ConstantVolumeFormfinding ( " + FormatFixed(TargetVolume, 3) +
                                         " )");
    // Only an exact zero is replaced; any other factor, negative ones included, goes into the
    // search as it is.
    if (PressureFactor == 0.0) PressureFactor = 1.0;
    // The animated load phase stays at its start while the search runs.
    Loading.LoadAnimationIntensityTrackBar.SetPosition(0);

    ConstantVolumeSearchSettings settings;
    settings.startFactor = PressureFactor;
    settings.targetVolume = TargetVolume;
    settings.maxLevels = levels;
    settings.eps = kVolumeTolerance;
    // One trial: the factor must be stored first, since FormfindButtonClick takes no argument.
    // With solves = 3 the model is form-found three times and measured once; with 0 it is only
    // measured.
    auto evaluate = [this](double factor, int solves) {
        PressureFactor = factor;
        for (int i = 0; i < solves; ++i) FormfindButtonClick();
        CurrentVolume = EnclosedVolume(CurrentModel);
        return VolumeSample{CurrentVolume, NormalLoadValue};
    };
    const ConstantVolumeResult result = SearchConstantVolume(settings, evaluate, &Console);
    // The trials overwrite PressureFactor, so the chosen factor is written back. No solve follows
    // here: CurrentModel and CurrentVolume stay as the last trial left them.
    PressureFactor = result.factor;
}

// Shared by three bars: with the box checked, a change to any of them starts a full search.
void TForm1::TargetVolumeTrackBarChange() {
    if (PneumaticFormFinding.ConstantVolumeUpdateCheckBox.Checked()) ConstantVolumeFormfindingButtonClick();
}

// Leaves the model's shape alone; the new factor is there for the next form-finding.
void TForm1::ResetPRessureFactorButtonClick() { PressureFactor = 1.0; }

void TForm1::CalculateAreaButtonClick() {
    Console.AppendLine("Surface area: " + FormatGeneral(TotalSurfaceArea(CurrentModel, TriangleNormals)) +
                       ".");
    Console.AppendLine("Volume: " + FormatGeneral(EnclosedVolume(CurrentModel)) + ".");
}

// Neither error ends the handler: the contour in AuxiliaryModel is saved even after a report.
void TForm1::CreateContoursButtonClick() {
    const PondingContourResult r = CreatePondingContour(CurrentModel, AuxiliaryModel);
    if (!r.hasBoundary) {
        Console.AppendLine(
            "Model.CreatePondingContour: Error! No node is keyed above " +
            std::to_string(PondingBoundaryKeyFloor) +
            " (the boundary nodes the water level starts from); the ponding contour is empty.");
    }
    if (r.truncatedLevels > 0) {
        Console.AppendLine(
            "Model.CreatePondingContour: Error! The cut of the surface at " +
            std::to_string(r.truncatedLevels) + (r.truncatedLevels == 1 ? " level" : " levels") +
            " needs more than " + std::to_string(OrvaneDynamicModel::MaxNodes) + " nodes or " +
            std::to_string(OrvaneDynamicModel::MaxLinks) + " links; such a level is not taken.");
    }
    // Format 2 is EIN, which stores no triangles.
    AuxiliaryModel.SaveToFile(kContourFile, 2, &Console);
}

}  // namespace orvane
