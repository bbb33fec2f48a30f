// The "Supports" panel: the support snapshot, supports at the fixed corners, the arch truss and the node
// fixity listing.  The arithmetic lives in model/support_tools.h and model/arch_truss.h.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/form1.h"
#include "app/gui_state_commands.h"
#include "model/arch_truss.h"
#include "model/globals.h"
#include "model/support_tools.h"

namespace orvane {

namespace {

const char* const kSnapshotName = "ForSupportsUpdate.ovm";

std::string SnapshotPath(const TForm1& form) { return form.ApplicationFolder + kSnapshotName; }

// Reloads the support snapshot into CurrentModel through the "LoadModel" command, after reading it into a
// scratch record and asking `check` whether the operation can run on it (an empty answer: yes).  A missing or
// unreadable snapshot, or one `check` refuses, is reported as an error of `operation` and CurrentModel stays
// as it was.
bool ReloadSupportSnapshot(TForm1& form, const std::string& operation,
                           const std::function<std::string(const OrvaneDynamicModel&)>& check) {
    const std::string path = SnapshotPath(form);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        form.Console.AppendLine(operation + ": Error! There is no support snapshot " + path +
                                "; press \"Prepare update\" first. The model is unchanged.");
        return false;
    }
    auto snapshot = std::make_unique<OrvaneDynamicModel>();
    StringListConsole progress;
    if (!snapshot->LoadFromOVMFile(path, &progress)) {
        for (const std::string& line : progress.lines) form.Console.AppendLine(line);
        form.Console.AppendLine(operation + ": Error! Could not load the support snapshot " + path +
                                ". The model is unchanged.");
        return false;
    }
    const std::string problem = check(*snapshot);
    if (!problem.empty()) {
        form.Console.AppendLine(operation + ": Error! " + problem + " The model is unchanged.");
        return false;
    }
    SetGuiStateCommandString(form, "LoadModel", path);
    return true;
}

}  // namespace

void TForm1::InstallSupportsHandlers() {
    SupportsSection& s = Supports;
    // Design-time state, set before the handlers are connected so that nothing runs.
    s.UpdateSupportsButton.Hide();
    s.AutoUpdateSupportsCheckBox.SetChecked(true);
    s.DownwardMastAndTieCheckBox.SetChecked(true);
    s.DoubleBoundaryArchCheckBox.SetChecked(true);

    s.PrepareForSupportUpdatesButton.OnClick = [this] { PrepareForSupportUpdatesButtonClick(); };
    s.CreateSupportsButton.OnClick = [this] { CreateSupportsButtonClick(); };
    s.UpdateSupportsButton.OnClick = [this] { UpdateSupportsButtonClick(); };
    s.AutoUpdateSupportsCheckBox.OnClick = [this] { AutoUpdateSupportsCheckBoxClick(); };
    ObjectInspector.FindNearestXYPlaneMousePositionCheckBox.OnClick = [this] {
        AutoUpdateSupportsCheckBoxClick();
    };
    s.MastBottomInsetTrackBar.OnChange = [this] { MastBottomInsetTrackBarChange(); };
    s.TieOffsetTrackBar.OnChange = [this] { TieOffsetTrackBarChange(); };
    s.RemoveSupportsButton.OnClick = [this] { RemoveSupportsButtonClick(); };
    s.CreateArchTrussButton.OnClick = [this] { CreateArchTrussButtonClick(); };
    s.ArchEndsDepthTrackBar.OnChange = [this] { ArchEndsDepthTrackBarChange(); };
    s.ArchMiddleDepthTrackBar.OnChange = [this] { ArchEndsDepthTrackBarChange(); };
    s.ArchEndsWidthTrackBar.OnChange = [this] { ArchEndsWidthTrackBarChange(); };
    s.ArchMiddleWidthTrackBar.OnChange = [this] { ArchEndsWidthTrackBarChange(); };
    s.DoubleBoundaryArchCheckBox.OnClick = [this] { DoubleBoundaryArchCheckBoxClick(); };
}

void TForm1::PrepareForSupportUpdatesButtonClick() {
    Vectors.ShowResidualForceVectorsTeCheckBox.SetChecked(false);
    SetGuiStateCommandString(*this, "SaveModel", kSnapshotName);
}

void TForm1::CreateSupportsButtonClick() {
    if (!ReloadSupportSnapshot(*this, "Model.CreateSupports", CheckSupportsFit)) return;
    // The residuals of the fixed corners are their reactions once the snapshot is in equilibrium.
    FormfindButtonClick();
    if (Formfinding.hooks.recordUndoStep) Formfinding.hooks.recordUndoStep("Model.CreateSupports ()");
    DeselectAllNodesButtonClick();
    const SupportsSection& s = Supports;
    SupportSettings settings;
    settings.upwardMastAndTie = s.UpwardMastAndTieCheckBox.Checked();
    settings.downwardMastAndTie = s.DownwardMastAndTieCheckBox.Checked();
    settings.mastBottomInset = s.MastBottomInsetTrackBar.Position() * 0.001;
    settings.tieOffset = s.TieOffsetTrackBar.Position() * 0.001;
    settings.tieReach = s.TieOffsetTrackBar.Position() * 6 * 0.001;
    CreateSupports(CurrentModel, settings, &Console);
    DeselectAllNodesButtonClick();
    // The supports are drawn from the display lists like the rest of the model.
    if (MakeViewCurrent()) RebuildModelDisplayLists(*this);
}

void TForm1::UpdateSupportsButtonClick() { CreateSupportsButtonClick(); }

void TForm1::MastBottomInsetTrackBarChange() {
    if (Supports.AutoUpdateSupportsCheckBox.Checked()) UpdateSupportsButtonClick();
}

void TForm1::TieOffsetTrackBarChange() {
    if (Supports.AutoUpdateSupportsCheckBox.Checked()) UpdateSupportsButtonClick();
}

void TForm1::AutoUpdateSupportsCheckBoxClick() {
    Supports.UpdateSupportsButton.SetVisible(!Supports.AutoUpdateSupportsCheckBox.Checked());
}

void TForm1::CreateArchTrussButtonClick() {
    const SupportsSection& s = Supports;
    ArchTrussSettings settings;
    settings.endsDepth = s.ArchEndsDepthTrackBar.Position() * 0.004;
    settings.middleDepth = s.ArchMiddleDepthTrackBar.Position() * 0.004;
    settings.endsWidth = s.ArchEndsWidthTrackBar.Position() * 0.004;
    settings.middleWidth = s.ArchMiddleWidthTrackBar.Position() * 0.004;
    settings.doubleBoundary = s.DoubleBoundaryArchCheckBox.Checked();
    auto check = [&settings](const OrvaneDynamicModel& m) {
        return CheckArchTrussPossible(m, settings.doubleBoundary);
    };
    if (!ReloadSupportSnapshot(*this, "Model.CreateArchTruss", check)) return;
    const ArchTrussResult r = CreateArchTruss(CurrentModel, settings);
    if (r.skippedMembers > 0) {
        Console.AppendLine("Model.CreateArchTruss: Left out " + std::to_string(r.skippedMembers) +
                           (r.skippedMembers == 1 ? " member" : " members") +
                           " whose two ends coincide (the truss has no width there).");
    }
    FormfindButtonClick();
}

void TForm1::ArchEndsDepthTrackBarChange() { CreateArchTrussButtonClick(); }
void TForm1::ArchEndsWidthTrackBarChange() { CreateArchTrussButtonClick(); }
void TForm1::DoubleBoundaryArchCheckBoxClick() { CreateArchTrussButtonClick(); }

void TForm1::RemoveSupportsButtonClick() {
    for (const std::string& line : NodeFixityListing(CurrentModel)) Console.AppendLine(line);
}

}  // namespace orvane
