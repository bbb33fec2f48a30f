// The main window's textile tools on the "Modify Link Attributes" panel: the textile element list of
// CurrentModel, the TFM test mesh, the fixities and stretch sliders of its tests, the link updates from the
// textile response, and the biaxial sample files. The model operations themselves are in
// model/textile_elements.h and model/textile_tools.h.

#include <memory>
#include <string>

#include "app/form1.h"
#include "app/form1_textile.h"
#include "app/gui_state_commands.h"
#include "app/other_forms.h"
#include "app/textile_response_form.h"
#include "model/globals.h"
#include "model/response_patches.h"
#include "model/textile_elements.h"
#include "model/textile_response.h"
#include "model/textile_tools.h"
#include "view/view_primitives.h"

namespace orvane {

namespace {

// The response lookup of the textile response window (which logs into its own memo); the bare lookup when
// the window does not exist.
TextileStressLookup ResponseLookup() {
    return [](double ew, double ef, double& sw, double& sf) {
        if (TextileResponseForm) return TextileResponseForm->Strains(ew, ef, sw, sf);
        return Strains(ew, ef, sw, sf, nullptr);
    };
}

void UpdateLinks(TForm1& form, TextileLinkUpdate update) {
    UpdateTextileLinks(CurrentModel, TextileElements, update,
                       form.ModifyLinkAttributes.MinWeftUnstressedLengthPercentageTrackBar.Position(),
                       ResponseLookup());
}

// The display lists are a cache of CurrentModel: every change of it ends here.
void RebuildLists(TForm1& form) {
    if (form.MakeViewCurrent()) RebuildModelDisplayLists(form);
}

void FixGrid(TForm1& form, TestGridFixing fixing) {
    FixTestGrid(CurrentModel, fixing);
    RebuildLists(form);
}

// After a stretch slider: with "Couple weft to warp" the links follow the response at the new shape.
void AfterStretch(TForm1& form) {
    if (!form.ModifyLinkAttributes.CoupleWeftToWarpCheckBox.Checked()) {
        RebuildLists(form);
        return;
    }
    form.FormfindButtonClick();
    UpdateTextileWarpButtonClick(form);
    form.FormfindButtonClick();
    UpdateTextileWeftButtonClick(form);
}

// The view settings the TFM mesh is shown with.
void SetTfmViewSettings(TForm1& form) {
    form.Display.ShowSkyBoxCheckBox.SetChecked(false);
    form.Display.ShowGridCheckBox.SetChecked(false);
    form.View.PerspectiveViewCheckBox.SetChecked(false);
    UserDisplayPresetTeButtonCClick(form);
    form.Vectors.ShowResidualForceVectorsTeCheckBox.SetChecked(false);
    form.Loading.NoneLoadRadioButton.SetChecked(true);
    form.TextileSurfaces.SurfaceStyleComboBox.SetItemIndex(1);  // "Smooth shaded"
    form.ForceDisplay.TextileSurfaceAutoSetPlotRangeToCurrentCheckBox.SetChecked(false);
    form.ForceDisplay.TextileSurfaceAutoSetPlotRangeToStickyCheckBox.SetChecked(true);
    ResetStickyButtonClick(form);
    form.ObjectInspector.AllowUserControlCheckBox.SetChecked(true);
    form.Annotations.AnnotationTextFontNameEdit.SetText("Verdana");
    form.Annotations.AnnotationTextBoldCheckBox.SetChecked(true);
    CreateFontsButtonClick(form);
}

// A sample name from a combo box: one file or folder name inside the sample folder.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

}  // namespace

// [SECTION] Textile elements

void CreateTextileElementsButtonClick(TForm1&) { CreateTextileElements(CurrentModel, TextileElements); }

void ResetTextileElementsButtonClick(TForm1&) { TextileElements.Clear(); }

// [SECTION] TFM mesh and its tests

void TeButton20Click(TForm1& form) {
    // The test mesh replaces the model.
    if (!form.AskToSaveModelChanges()) return;
    if (TextileResponseForm) TextileResponseForm->ShowForm();
    SetTfmViewSettings(form);
    // The flat response patch gives the grid points.
    BuildResponsePatchBoundary(8, 0, 0, 0, 0);
    FillResponsePatch(0);
    auto elements = std::make_unique<TextileElementList>();
    BuildTfmMesh(AuxiliaryModel, *elements, [](int i, int j) {
        const Vector3f& p = ResponsePatches[0][static_cast<size_t>(i)][static_cast<size_t>(j)];
        return GeomLibPoint(p.x, p.y, p.z);
    });
    const bool saved = AuxiliaryModel.SaveToFile(TfmModelFileName, 1, &form.Console);
    AuxiliaryModel.SaveToFile(TfmEinFileName, 2, &form.Console);
    // The current model is replaced only by a mesh that was written and read back.
    if (!saved) return;
    auto loaded = std::make_unique<OrvaneDynamicModel>();
    if (!loaded->LoadFromOVMFile(TfmModelFileName, &form.Console)) return;
    CurrentModel.Clear();
    CurrentModel = *loaded;
    TextileElements = *elements;
    form.ResetStressRatioSlider();
    FixBiaxButtonClick(form);
    if (form.MakeViewCurrent()) {
        RebuildModelDisplayLists(form);
        if (form.ViewHooks.buildResponseTestLists) form.ViewHooks.buildResponseTestLists(form.Lists);
    }
    form.ElastifyModelButtonClick();
    form.SelectAllLinksButtonClick();
    form.ModelChanges.MarkUnchanged();  // a test mesh, made again by one click
}

void FixBiaxButtonClick(TForm1& form) { FixGrid(form, TestGridFixing::Biaxial); }
void FixUniaxButtonClick(TForm1& form) { FixGrid(form, TestGridFixing::SlidingUniaxial); }
void TeButton23Click(TForm1& form) { FixGrid(form, TestGridFixing::FullyUniaxial); }

void BiaxModelXTrackBarChange(TForm1& form) {
    StretchTestGridColumn0(CurrentModel, form.ModifyLinkAttributes.BiaxModelXTrackBar.Position());
    AfterStretch(form);
}

void BiaxModelYTrackBarChange(TForm1& form) {
    StretchTestGridRow0(CurrentModel, form.ModifyLinkAttributes.BiaxModelYTrackBar.Position());
    AfterStretch(form);
}

// [SECTION] Link updates from the textile response

void UpdateTextileWarpButtonClick(TForm1& form) { UpdateLinks(form, TextileLinkUpdate::WarpStiffness); }
void UpdateTextileWeftButtonClick(TForm1& form) { UpdateLinks(form, TextileLinkUpdate::WeftLength); }
void UpdateTextileWarpWeftButtonClick(TForm1& form) { UpdateLinks(form, TextileLinkUpdate::Both); }

void UpdateTextileMultiplyButtonClick(TForm1& form) {
    for (int pass = 0; pass < 5; ++pass) {
        form.FormfindButtonClick();
        UpdateTextileWarpButtonClick(form);
        form.FormfindButtonClick();
        UpdateTextileWeftButtonClick(form);
    }
}

// [SECTION] Biaxial samples

std::string BiaxialSamplePath(const TForm1& form) {
    const ModifyLinkAttributesSection& m = form.ModifyLinkAttributes;
    return form.ApplicationFolder + BiaxialSampleFolder + SampleProviderName + "/" +
           m.BiaxSamplesTypeComboBox.Text() + "/" + SampleProviderName + "_" +
           m.BiaxSamplesFileNameComboBox.Text();
}

void LoadBiaxialSamplesButtonClick(TForm1& form) {
    ModifyLinkAttributesSection& m = form.ModifyLinkAttributes;
    for (const std::string* name :
         {&m.BiaxSamplesTypeComboBox.Text(), &m.BiaxSamplesFileNameComboBox.Text()}) {
        if (!IsPlainName(*name)) {
            form.Console.AppendLine("LoadBiaxialSamplesButtonClick: Error! Not a sample name: " + *name);
            return;
        }
    }
    if (form.MakeViewCurrent()) BuildAxesDisplayList(form.Lists, 20, 20, 20);
    AuxiliaryModel.Clear();
    AuxiliaryModel.LoadFromEinFile(BiaxialSamplePath(form), &form.Console);
    TrackBar& samples = form.EnvironmentalPerformance.NumberOfDisplaySamplesTrackBar;
    samples.SetMax(AuxiliaryModel.NumberOfAllNodes);
    samples.SetPosition(samples.Max());
}

void BiaxSamplesFileNameComboBoxChange(TForm1& form) { LoadBiaxialSamplesButtonClick(form); }

// [SECTION] Wiring

void InstallTextileTools(TForm1& form) {
    ModifyLinkAttributesSection& m = form.ModifyLinkAttributes;
    TForm1* f = &form;
    m.CreateTextileElementsButton.OnClick = [f] { CreateTextileElementsButtonClick(*f); };
    m.ResetTextileElementsButton.OnClick = [f] { ResetTextileElementsButtonClick(*f); };
    m.TeButton20.OnClick = [f] { TeButton20Click(*f); };
    m.FixBiaxButton.OnClick = [f] { FixBiaxButtonClick(*f); };
    m.FixUniaxButton.OnClick = [f] { FixUniaxButtonClick(*f); };
    m.TeButton23.OnClick = [f] { TeButton23Click(*f); };
    m.BiaxModelXTrackBar.OnChange = [f] { BiaxModelXTrackBarChange(*f); };
    m.BiaxModelYTrackBar.OnChange = [f] { BiaxModelYTrackBarChange(*f); };
    m.UpdateTextileWarpButton.OnClick = [f] { UpdateTextileWarpButtonClick(*f); };
    m.UpdateTextileWeftButton.OnClick = [f] { UpdateTextileWeftButtonClick(*f); };
    m.UpdateTextileWarpWeftButton.OnClick = [f] { UpdateTextileWarpWeftButtonClick(*f); };
    m.UpdateTextileMultiplyButton.OnClick = [f] { UpdateTextileMultiplyButtonClick(*f); };
    m.LoadBiaxialSamplesButton.OnClick = [f] { LoadBiaxialSamplesButtonClick(*f); };
    m.BiaxSamplesFileNameComboBox.OnChange = [f] { BiaxSamplesFileNameComboBoxChange(*f); };
    m.BiaxSamplesTypeComboBox.OnChange = [f] { BiaxSamplesFileNameComboBoxChange(*f); };
    InstallTextileDisplays(form);
    form.CommandHooks.findTextileElementByRootNode = [](int node) {
        return TextileElements.FindByRootNode(node);
    };
}

}  // namespace orvane
