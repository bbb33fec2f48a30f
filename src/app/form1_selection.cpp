// The node and link selection buttons; none of them re-runs form-finding.

#include "app/form1.h"
#include "model/globals.h"
#include "model/selection_tools.h"

namespace orvane {

void TForm1::SelectAllNodesButtonClick() { SetAllNodesSelected(CurrentModel, 1); }
void TForm1::DeselectAllNodesButtonClick() { SetAllNodesSelected(CurrentModel, 0); }
void TForm1::InvertNodalSelectionButtonClick() { InvertNodeSelection(CurrentModel); }
void TForm1::SelectFixedNodesButtonClick() { SelectFixedNodes(CurrentModel); }
void TForm1::SelectAllLinksButtonClick() { SetAllLinksSelected(CurrentModel, 1); }
void TForm1::DeselectAllLinksButtonClick() { SetAllLinksSelected(CurrentModel, 0); }
void TForm1::InvertlLinksSelectionButtonClick() { InvertLinkSelection(CurrentModel); }
void TForm1::SelectWarpLinksButtonClick() { SelectWarpLinks(CurrentModel); }
void TForm1::SelectCableLinksButtonClick() { SelectCableLinks(CurrentModel); }
void TForm1::SelectWeftLinksButtonClick() { SelectWeftLinks(CurrentModel); }

}  // namespace orvane
