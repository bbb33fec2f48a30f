// The main window's response-test patches (see form1_response_test.h).

#include "app/form1_response_test.h"

#include "app/form1.h"
#include "app/other_forms.h"
#include "model/response_patches.h"
#include "view/response_test_lists.h"

namespace orvane {

namespace {

// The lookup's log: the textile response window's memo when the window exists.
ConsoleSink* ResponseLog() { return TextileResponseForm; }

}  // namespace

void InstallResponseTestPatches(TForm1& form) {
    ModifyLinkAttributesSection& s = form.ModifyLinkAttributes;
    // The handlers hold the form by reference, so none of them may run once the form is gone.
    s.ResponseTestTrackBar.OnChange = [&form] { ResponseTestTrackBarChange(form); };
    s.SetUFromResponseButton.OnClick = [&form] { SetUFromResponseButtonClick(form); };
    s.TeButton25.OnClick = [&form] { TeButton25Click(form); };
    form.ViewHooks.buildResponseTestLists = [&form](ViewDisplayLists& lists) {
        BuildResponseTestDisplayList(form, lists.ResponseTestLists[0], 0);
        BuildResponseTestDisplayList(form, lists.ResponseTestLists[1], 1);
    };
}

void BuildResponseTestDisplayList(TForm1& form, GLuint& list, int mode) {
    // The slider counts hundredths: position 50 passes 0.5 to the view's overload, which does the
    // building and compiling.
    BuildResponseTestDisplayList(list, mode,
                                 form.ModifyLinkAttributes.ResponseTestTrackBar.Position() * 0.01f);
}

void ResponseTestTrackBarChange(TForm1& form) {
    // The patches change before the context is tested, so they follow the slider even while
    // nothing can be compiled.
    BuildShapedResponsePatches(form.ModifyLinkAttributes.ResponseTestTrackBar.Position() * 0.01f);
    // Without a usable view there is nothing to compile into; the lists are built when the view starts.
    if (!form.MakeViewCurrent()) return;
    for (int mode : {0, 1})
        CompileResponseTestDisplayList(form.Lists.ResponseTestLists[mode], mode, ResponseTestPalette::Shaped);
}

void SetUFromResponseButtonClick(TForm1& form) {
    const ModifyLinkAttributesSection& s = form.ModifyLinkAttributes;
    // With both sliders at 100, c is 0.2 and d is 0.01.
    const double c = s.StrainDisplayGraphMaxTrackBar.Position() * 0.002;
    const double d = s.StressDisplayGraphScaleTrackBar.Position() * 0.0001;
    // As with the slider, the heights are set whether or not a view exists. The log is null while
    // the textile response window does not exist.
    SetResponsePatchHeightsFromResponse(c, d, ResponseLog());
    if (!form.MakeViewCurrent()) return;
    for (int mode : {0, 1})
        CompileResponseTestDisplayList(form.Lists.ResponseTestLists[mode], mode,
                                       ResponseTestPalette::FromResponse);
}

void TeButton25Click(TForm1& form) {
    // The surfaces are created before the heights are sampled from them. Without the window this
    // step is skipped and the heights come from the response surfaces as they stand.
    if (TextileResponseForm) {
        TextileResponseForm->ShowForm();
        TextileResponseForm->CreateLinearSurfacesButtonClick();
    }
    SetUFromResponseButtonClick(form);
}

}  // namespace orvane
