#pragma once
// TTextileResponseForm: the textile response window. It loads, expands, generates and saves the two textile
// response surfaces (model/textile_response.h: WarpResponseModel, WeftResponseModel) and offers their lookup
// `Strains`, which the textile tools, the response-test patches and the inspection call. Its memo Memo1 is
// its own log: the lookup and the window's file operations write there, never to the main window's console.
//
// The window is created at start-up and stays hidden until a textile tool shows it; `Strains` works whether
// it is shown or not. The response files are read from and written to `ResponseFolder`, the current folder.

#include <string>

#include "controls/controls.h"
#include "model/textile_response.h"
#include "platform/console_sink.h"

namespace orvane {

class TTextileResponseForm : public Form, public ConsoleSink {
  public:
    // Builds the controls and runs FormCreate.
    TTextileResponseForm();

    // Left: the operations on the surfaces and the linear law's parameters.
    Panel OperationsPanel{this, "OperationsPanel"};
    Button LoadResponseModelsButton{&OperationsPanel, "LoadResponseModelsButton", "Load Response Models"};
    Button ExpandSurfacesButton{&OperationsPanel, "ExpandSurfacesButton", "Expand response surfaces"};
    Button CreateLinearSurfacesButton{&OperationsPanel, "CreateLinearSurfacesButton",
                                      "Create linear surfaces"};
    Button CreateSteppedSurfacesButton{&OperationsPanel, "CreateSteppedSurfacesButton",
                                       "Create stepped surfaces"};
    Button SaveResponseModelsButton{&OperationsPanel, "SaveResponseModelsButton", "Save Response Models"};
    LabeledEdit WarpStiffnessEdit{&OperationsPanel, "WarpStiffnessEdit", "Warp stiffness:", "2000"};
    LabeledEdit WeftStiffnessEdit{&OperationsPanel, "WeftStiffnessEdit", "Weft stiffness:", "1000"};
    LabeledEdit PoissonsRatioEdit{&OperationsPanel, "PoissonsRatioEdit", "Poisson's ratio:", "0"};
    CheckBox UsePlaneStressCheckBox{&OperationsPanel, "UsePlaneStressCheckBox", "Use Plane Stress"};
    // Test strains: position x 0.001.
    TrackBar WarpStrainTrackBar{&OperationsPanel, "WarpStrainTrackBar", 0, 100, 0};
    TrackBar WeftStrainTrackBar{&OperationsPanel, "WeftStrainTrackBar", 0, 100, 0};
    Button PrintStressesButton{&OperationsPanel, "PrintStressesButton", "Get stresses"};
    // Right: the window's log.
    Memo Memo1{this, "Memo1"};

    // Where the response files are read and written: "" is the process's current folder; otherwise a folder
    // ending with '/'.
    std::string ResponseFolder;

    // The lookup of the response surfaces (LookUpResponseStresses over WarpResponseModel and
    // WeftResponseModel), logging to Memo1: true with the warp and weft stresses of the strain pair when a
    // triangle holds it, false with the outputs untouched otherwise.
    bool Strains(double warpStrain, double weftStrain, double& warpStress, double& weftStress);

    // The linear law of "Create linear surfaces" read from WarpStiffnessEdit, WeftStiffnessEdit,
    // PoissonsRatioEdit and UsePlaneStressCheckBox. An edit whose text is no number is reported in Memo1 as
    // "<operation>: Error! ..." and false is returned.
    bool ReadLinearResponseLaw(const std::string& operation, LinearResponseLaw& law);
    // The stresses of the linear law for a strain pair; false (outputs untouched) when the edits do not read.
    bool LinearResponseStresses(double warpStrain, double weftStrain, double& warpStress, double& weftStress);

    // Handlers.
    void FormCreate();
    void LoadResponseModelsButtonClick();
    void ExpandSurfacesButtonClick();
    void CreateLinearSurfacesButtonClick();
    void CreateSteppedSurfacesButtonClick();
    void SaveResponseModelsButtonClick();
    void PrintStressesButtonClick();
    void WarpStrainTrackBarChange();
    void WeftStrainTrackBarChange();

    // The window's log: appends one line to Memo1.
    void AppendLine(const std::string& line) override { Memo1.Lines().Add(line); }
};

}  // namespace orvane
