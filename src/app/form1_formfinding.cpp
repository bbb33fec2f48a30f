// "Force equilibriate model" and the buttons that rewrite link attributes of CurrentModel before re-running
// it; also the wiring of every loads and form-finding control.

#include <string>

#include "app/form1.h"
#include "model/analysis_ff.h"
#include "model/globals.h"
#include "model/link_attribute_tools.h"
#include "platform/number_text.h"

namespace orvane {

// --- wiring ---------------------------------------------------------------------------------------------

void TForm1::InstallFormfindingHandlers() {
    LoadingSection& l = Loading;
    // Design-time state, set before the handlers are connected so that nothing runs.
    l.NoneLoadRadioButton.SetChecked(true);
    l.InvertLoadsCheckBox.SetChecked(true);
    l.UseCpDistributionImageCheckBox.SetChecked(true);
    l.ApplyLoadingMaskCheckBox.SetChecked(true);
    CablesAndTies.ShowStaysCheckBox.SetChecked(true);

    l.NoneLoadRadioButton.OnClick = [this] { NoneLoadRadioButtonClick(); };
    l.FromFileLoadRadioButton.OnClick = [this] { ConstantZLoadRadioButtonClick(); };
    l.ConstantZLoadRadioButton.OnClick = [this] { ConstantZLoadRadioButtonClick(); };
    l.NormalLoadRadioButton.OnClick = [this] { NormalLoadRadioButtonClick(); };
    for (CheckBox* box : {&l.SuperimposeLoadsInFileCheckBox, &l.InvertLoadsCheckBox, &l.ApplyLoadingMaskCheckBox,
                          &l.UseCpDistributionImageCheckBox}) {
        box->OnClick = [this] { SuperimposeLoadsInFileCheckBoxClick(); };
    }
    for (TrackBar* bar : {&l.LoadAnimationIntensityTrackBar, &l.LoadPositionTrackBar, &l.GlobalLoadIntensityTrackBar,
                          &ReferenceImages.TracingImageXTrackBar, &ReferenceImages.TracingImageYTrackBar}) {
        bar->OnChange = [this] { LoadAnimationIntensityTrackBarChange(); };
    }
    l.AnimateLoadIntensityCheckBox.OnClick = [this] { AnimateLoadIntensityCheckBoxClick(); };
    l.IntensityMaskImage.OnClick = [this] { IntensityMaskImageClick(); };
    l.CpDistributionImage.OnClick = [this] { CpDistributionImageClick(); };

    EditModeToolbarRow& row = ModeToolbarContainerPanel.Mode_0_1_ToolbarPanel;
    row.TeEffectSpeedButton15.SetHint("Find force equilibrium");
    row.FormfindButton.SetHint("Force equilibriate model");
    row.FormfindButton.Hide();
    row.EquilibriumIterationsPerformedEdit.SetReadOnly(true);
    row.EquilibriumIterationsPerformedEdit.SetHint("Equilibrium iterations performed");
    row.ShowSnowTeEffectSpeedButton.SetGroupIndex(11);
    row.ShowSnowTeEffectSpeedButton.SetAllowAllUp(true);
    row.ShowSnowTeEffectSpeedButton.SetHint("Show snow");
    row.ShowWindTeEffectSpeedButton.SetGroupIndex(12);
    row.ShowWindTeEffectSpeedButton.SetAllowAllUp(true);
    row.ShowWindTeEffectSpeedButton.SetHint("Show wind");
    row.FormfindButton.OnClick = [this] { FormfindButtonClick(); };
    row.TeEffectSpeedButton15.OnClick = [this] { TeEffectSpeedButton15Click(); };
    row.Basicequilibriumformfinding1.OnClick = [this] { Basicequilibriumformfinding1Click(); };
    row.Constantvolumeequilibriumformfinding1.OnClick = [this] { Constantvolumeequilibriumformfinding1Click(); };
    row.Conformingsurfaceequilibriumformfinding1.OnClick = [this] { Conformingsurfaceequilibriumformfinding1Click(); };
    row.ShowSnowTeEffectSpeedButton.OnClick = [this] { ShowSnowTeEffectSpeedButtonClick(); };
    row.ShowWindTeEffectSpeedButton.OnClick = [this] { ShowWindTeEffectSpeedButtonClick(); };

    ModifyLinkAttributesSection& m = ModifyLinkAttributes;
    m.ElastifyModelButton.OnClick = [this] { ElastifyModelButtonClick(); };
    m.ScaleForceDensitiesButton.OnClick = [this] { ScaleForceDensitiesButtonClick(); };
    m.ScaleStiffnessesButton.OnClick = [this] { ScaleStiffnessesButtonClick(); };
    m.ScaleUnstressedLengthsButton.OnClick = [this] { ScaleUnstressedLengthsButtonClick(); };
    m.TeButton12.OnClick = [this] { TeButton12Click(); };
    m.MateriButton.OnClick = [this] { MateriButtonClick(); };
    m.SetUnstressedLengthsToCurrentButton.OnClick = [this] { SetUnstressedLengthsToCurrentButtonClick(); };
    m.DemoScaleForceDensitiesTrackBar.OnChange = [this] { DemoScaleForceDensitiesTrackBarChange(); };
    m.TeButton1.OnClick = [this] { TeButton1Click(); };

    SelectionSection& s = Selection;
    s.SelectAllNodesButton.OnClick = [this] { SelectAllNodesButtonClick(); };
    s.DeselectAllNodesButton.OnClick = [this] { DeselectAllNodesButtonClick(); };
    s.InvertNodalSelectionButton.OnClick = [this] { InvertNodalSelectionButtonClick(); };
    s.SelectFixedNodesButton.OnClick = [this] { SelectFixedNodesButtonClick(); };
    s.SelectAllLinksButton.OnClick = [this] { SelectAllLinksButtonClick(); };
    s.DeselectAllLinksButton.OnClick = [this] { DeselectAllLinksButtonClick(); };
    s.InvertlLinksSelectionButton.OnClick = [this] { InvertlLinksSelectionButtonClick(); };
    s.SelectWarpLinksButton.OnClick = [this] { SelectWarpLinksButtonClick(); };
    s.SelectCableLinksButton.OnClick = [this] { SelectCableLinksButtonClick(); };
    s.SelectWeftLinksButton.OnClick = [this] { SelectWeftLinksButtonClick(); };

    FixedCornerPointVariationSection& v = FixedCornerPointVariation;
    v.VaryNodeKeyTeLabeledEdit.OnChange = [this] { VaryNodeKeyTeLabeledEditChange(); };
    v.TeSpinButton1Up.OnClick = [this] { StepVaryNodeKey(+1); };
    v.TeSpinButton1Down.OnClick = [this] { StepVaryNodeKey(-1); };
    v.VaryNodeX_TeTrackBar.OnChange = [this] { UserTrackbarChange(1001); };
    v.VaryNodeY_TeTrackBar.OnChange = [this] { UserTrackbarChange(1002); };
    v.VaryNodeZ_TeTrackBar.OnChange = [this] { UserTrackbarChange(1003); };
    v.AdTrackBarTeButton.OnClick = [this] { AdTrackBarTeButtonClick(); };

    // The view's node-translation animation re-runs form-finding on every step.
    ViewHooks.formfind = [this] { FormfindButtonClick(); };

    // Start-up: the default intensity mask is loaded with the Cp picture, before the Cp array is read.
    hooks.readCpDistributionImage = [this] {
        LoadStartIntensityMask();
        ReadCpDistributionImage();
    };
}

// --- form-finding ---------------------------------------------------------------------------------------

void TForm1::FormfindButtonClick() {
    AssembleNodalLoads();
    const int r = FormFindingAnalysis.Equilibrium(CurrentModel, nullptr);
    EditModeToolbarRow& row = ModeToolbarContainerPanel.Mode_0_1_ToolbarPanel;
    row.EquilibriumIterationsPerformedEdit.SetText(std::to_string(r));
    ++EquilibrationCounter;
    row.EquilibriatonsPerformedEdit.SetText(std::to_string(EquilibrationCounter));
    row.ForceEquilibriumConvergenceStateCheckBox.SetChecked(r != -1 && r < CurrentModel.MaxOuterIterations);
    if (PneumaticFormFinding.ShowPondingContourCheckBox.Checked() && Formfinding.hooks.createContours) {
        Formfinding.hooks.createContours();
    }
    // The lists live in the view's GL context; without one there is nothing to rebuild.
    if (MakeViewCurrent()) RebuildModelDisplayLists(*this);
}

void TForm1::TeEffectSpeedButton15Click() { FormfindButtonClick(); }
void TForm1::Basicequilibriumformfinding1Click() { FormfindButtonClick(); }

void TForm1::Constantvolumeequilibriumformfinding1Click() {
    if (Formfinding.hooks.constantVolumeFormfinding) Formfinding.hooks.constantVolumeFormfinding();
}

void TForm1::Conformingsurfaceequilibriumformfinding1Click() {
    const FormfindingHooks& h = Formfinding.hooks;
    for (const EventHandler* step : {&h.removeRestraints, &h.loadContactSphere, &h.resetOntoSphere}) {
        if (*step) (*step)();
    }
}

// --- link attributes ------------------------------------------------------------------------------------

namespace {

void RecordUndo(TForm1& form, const std::string& text) {
    if (form.Formfinding.hooks.recordUndoStep) form.Formfinding.hooks.recordUndoStep(text);
}

// The factor typed into `edit`; a text that is no number is reported as an error of `operation` and false is
// returned, so that nothing changes.
bool ReadScaleFactor(TForm1& form, const Edit& edit, const std::string& operation, double& factor) {
    if (TryParseDecimalText(edit.Text(), factor)) return true;
    form.Console.AppendLine("Model." + operation + ": Error! The scale factor '" + edit.Text() +
                            "' is not a number. Nothing was scaled.");
    return false;
}

void ScaleSelected(TForm1& form, const Edit& edit, const std::string& operation, LinkAttribute attribute) {
    double factor = 1.0;
    if (!ReadScaleFactor(form, edit, operation, factor)) return;
    RecordUndo(form, "Model." + operation + " ( " + edit.Text() + " )");
    ScaleSelectedLinks(CurrentModel, attribute, factor);
    form.FormfindButtonClick();
}

std::string LinkCountText(int n) { return std::to_string(n) + (n == 1 ? " link" : " links"); }

}  // namespace

void TForm1::ElastifyModelButtonClick() {
    RecordUndo(*this, "Model.Elastify ()");
    ElastifyModel(CurrentModel);
    FormfindButtonClick();
    CablesAndTies.ShowStaysCheckBox.SetChecked(false);
}

void TForm1::ScaleForceDensitiesButtonClick() {
    ScaleSelected(*this, ModifyLinkAttributes.ScaleFactorForceDensitiesEdit, "ScaleForceDensities",
                  LinkAttribute::ForceDensity);
}

void TForm1::ScaleStiffnessesButtonClick() {
    ScaleSelected(*this, ModifyLinkAttributes.ScaleFactorStiffnessesEdit, "ScaleStiffnesses",
                  LinkAttribute::Stiffness);
}

void TForm1::ScaleUnstressedLengthsButtonClick() {
    ScaleSelected(*this, ModifyLinkAttributes.ScaleFactorUnstressedLengthsEdit, "ScaleUnstressedLengths",
                  LinkAttribute::UnstressedLength);
}

void TForm1::TeButton12Click() {
    const Edit& edit = ModifyLinkAttributes.ScaleFactorStiffnessesEdit;
    double factor = 1.0;
    if (!ReadScaleFactor(*this, edit, "ScaleStiffnesses", factor)) return;
    RecordUndo(*this, "Model.ScaleStiffnesses ( " + edit.Text() + " )");
    ScaleCableStiffnesses(CurrentModel, factor);
    FormfindButtonClick();
}

void TForm1::MateriButtonClick() {
    RecordUndo(*this, "Model.Materi ()");
    const MateriResult r = MateriLinks(CurrentModel);
    if (r.skippedLowStiffness > 0) {
        Console.AppendLine("Model.Materi: Skipped " + LinkCountText(r.skippedLowStiffness) +
                           " whose stiffness EA is below 0.00001.");
    }
    if (r.skippedSingular > 0) {
        Console.AppendLine("Model.Materi: Skipped " + LinkCountText(r.skippedSingular) +
                           " for which EA + q L is near 0.");
    }
    if (r.skippedBadEnds > 0) {
        Console.AppendLine("Model.Materi: Skipped " + LinkCountText(r.skippedBadEnds) +
                           " whose ends name no node.");
    }
    FormfindButtonClick();
}

void TForm1::SetUnstressedLengthsToCurrentButtonClick() { SetCompressionLinkLengthsToCurrent(CurrentModel); }

void TForm1::DemoScaleForceDensitiesTrackBarChange() {
    if (Formfinding.resettingStressRatio) return;
    const TrackBar& bar = ModifyLinkAttributes.DemoScaleForceDensitiesTrackBar;
    const double a = StressRatioForPosition(bar.Position(), bar.Min(), bar.Max());
    Annotations.AnnotationTextEdit.SetText("Stress Ratio: 1:" + FormatGeneral(a));
    // A previous ratio of 0 (none applied since start) counts as the slider's neutral 1:1.
    ApplyStressRatio(CurrentModel, PreviousStressRatio, a);
    FormfindButtonClick();
    PreviousStressRatio = a;
}

void TForm1::ResetStressRatioSlider() {
    TrackBar& bar = ModifyLinkAttributes.DemoScaleForceDensitiesTrackBar;
    Formfinding.resettingStressRatio = true;
    bar.SetPosition(0);
    Formfinding.resettingStressRatio = false;
    PreviousStressRatio = StressRatioForPosition(bar.Position(), bar.Min(), bar.Max());
}

void TForm1::TeButton1Click() { MakeAllNodesFreeOrPartial(CurrentModel); }

}  // namespace orvane
