// The main window's textile tools: the textile element list of CurrentModel.

#include "app/form1.h"
#include "app/form1_textile.h"
#include "model/globals.h"
#include "model/textile_elements.h"

namespace orvane {

void CreateTextileElementsButtonClick(TForm1&) { CreateTextileElements(CurrentModel, TextileElements); }

void ResetTextileElementsButtonClick(TForm1&) { TextileElements.Clear(); }

void InstallTextileTools(TForm1& form) {
    ModifyLinkAttributesSection& m = form.ModifyLinkAttributes;
    m.CreateTextileElementsButton.OnClick = [&form] { CreateTextileElementsButtonClick(form); };
    m.ResetTextileElementsButton.OnClick = [&form] { ResetTextileElementsButtonClick(form); };
    form.CommandHooks.findTextileElementByRootNode = [](int node) {
        return TextileElements.FindByRootNode(node);
    };
}

}  // namespace orvane
