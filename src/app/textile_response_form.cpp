// The textile response window: its controls' start state and its handlers; the arithmetic is in
// model/textile_response.h.

#include "app/textile_response_form.h"

#include "platform/parse_decimal_text.h"

namespace orvane {

TTextileResponseForm::TTextileResponseForm() : Form("TextileResponseForm", "TextileResponseForm") {
    SetClientSize(600, 400);
    SetChildFlow(Flow::Row);
    OperationsPanel.SetWidth(220);
    OperationsPanel.SetAlign(Align::Left);
    Memo1.SetAlign(Align::Client);
    Memo1.SetReadOnly(true);
    Memo1.SetWordWrap(false);
    UsePlaneStressCheckBox.SetChecked(true);
    WarpStrainTrackBar.SetHint("Warp strain for \"Get stresses\" (position x 0.001)");
    WeftStrainTrackBar.SetHint("Weft strain for \"Get stresses\" (position x 0.001)");

    LoadResponseModelsButton.OnClick = [this] { LoadResponseModelsButtonClick(); };
    ExpandSurfacesButton.OnClick = [this] { ExpandSurfacesButtonClick(); };
    CreateLinearSurfacesButton.OnClick = [this] { CreateLinearSurfacesButtonClick(); };
    CreateSteppedSurfacesButton.OnClick = [this] { CreateSteppedSurfacesButtonClick(); };
    SaveResponseModelsButton.OnClick = [this] { SaveResponseModelsButtonClick(); };
    PrintStressesButton.OnClick = [this] { PrintStressesButtonClick(); };
    WarpStrainTrackBar.OnChange = [this] { WarpStrainTrackBarChange(); };
    WeftStrainTrackBar.OnChange = [this] { WeftStrainTrackBarChange(); };
    FormCreate();
}

void TTextileResponseForm::FormCreate() { PoissonsRatioEdit.SetText("0.3"); }

bool TTextileResponseForm::Strains(double warpStrain, double weftStrain, double& warpStress,
                                   double& weftStress) {
    return orvane::Strains(warpStrain, weftStrain, warpStress, weftStress, this);
}

bool TTextileResponseForm::ReadLinearResponseLaw(const std::string& operation, LinearResponseLaw& law) {
    const struct {
        const char* what;
        const LabeledEdit& edit;
        double& value;
    } fields[] = {{"Warp stiffness", WarpStiffnessEdit, law.E1},
                  {"Weft stiffness", WeftStiffnessEdit, law.E2},
                  {"Poisson's ratio", PoissonsRatioEdit, law.nu}};
    for (const auto& field : fields) {
        if (!TryParseDecimalText(field.edit.Text(), field.value)) {
            AppendLine(operation + ": Error! " + field.what + " '" + field.edit.Text() +
                       "' is not a number.");
            return false;
        }
    }
    law.planeStress = UsePlaneStressCheckBox.Checked();
    return true;
}

bool TTextileResponseForm::LinearResponseStresses(double warpStrain, double weftStrain, double& warpStress,
                                                  double& weftStress) {
    LinearResponseLaw law;
    if (!ReadLinearResponseLaw("LinearResponseStresses", law)) return false;
    orvane::LinearResponseStresses(law, warpStrain, weftStrain, warpStress, weftStress);
    return true;
}

void TTextileResponseForm::LoadResponseModelsButtonClick() {
    LoadResponseModels(ResponseFolder, WarpResponseModel, WeftResponseModel, this);
}

void TTextileResponseForm::SaveResponseModelsButtonClick() {
    SaveResponseModels(ResponseFolder, WarpResponseExpandedName, WeftResponseExpandedName, WarpResponseModel,
                       WeftResponseModel, this);
}

void TTextileResponseForm::ExpandSurfacesButtonClick() {
    ExpandResponseSurfaces(WarpResponseModel, WeftResponseModel);
    SaveResponseModelsButtonClick();
}

void TTextileResponseForm::CreateLinearSurfacesButtonClick() {
    // The edits are read before anything is loaded, so a text that is no number changes nothing.
    LinearResponseLaw law;
    if (!ReadLinearResponseLaw("CreateLinearSurfaces", law)) return;
    CreateResponseSurfaces(ResponseFolder, WarpResponseModel, WeftResponseModel, &law, this);
}

void TTextileResponseForm::CreateSteppedSurfacesButtonClick() {
    CreateResponseSurfaces(ResponseFolder, WarpResponseModel, WeftResponseModel, nullptr, this);
}

void TTextileResponseForm::PrintStressesButtonClick() {
    double warpStress = 0.0, weftStress = 0.0;
    if (!Strains(WarpStrainTrackBar.Position() * 0.001, WeftStrainTrackBar.Position() * 0.001, warpStress,
                 weftStress))
        AppendLine("Not OK");
}

void TTextileResponseForm::WarpStrainTrackBarChange() { PrintStressesButtonClick(); }

void TTextileResponseForm::WeftStrainTrackBarChange() { PrintStressesButtonClick(); }

}  // namespace orvane
