// The "Fixed Corner Point Variation" panel: three bars that move one node (named by its key) in x, y and z in
// hundredths of a model unit and re-run form-finding, and up to 20 added bars that each move the z of the
// node they were added for.

#include <cmath>
#include <string>

#include "app/form1.h"
#include "model/globals.h"
#include "platform/number_text.h"

namespace orvane {

namespace {

constexpr int kTagX = 1001, kTagY = 1002, kTagZ = 1003;

// The bar position that shows coordinate `v`: truncate(100 v), kept within int range (the bar clamps it
// further into its own range).
int BarPositionOf(double v) {
    const double t = std::trunc(100.0 * v);
    if (!(t > -1e9)) return -1000000000;
    if (!(t < 1e9)) return 1000000000;
    return static_cast<int>(t);
}

// The node key in the key edit; false while the text is no whole number (empty, "-", half typed).
bool VaryNodeKey(const TForm1& form, int32_t& key) {
    return ParseInt32(form.FixedCornerPointVariation.VaryNodeKeyTeLabeledEdit.Text(), key);
}

}  // namespace

void TForm1::VaryNodeKeyTeLabeledEditChange() {
    int32_t key = 0;
    if (!VaryNodeKey(*this, key)) return;
    const int i = CurrentModel.FindNodeIndex(key);
    if (i == 0) return;
    // Showing a node moves the bars only: the bars round and clamp, so letting their handlers run would move
    // the node (and solve once per bar).
    FixedCornerPointVariationSection& v = FixedCornerPointVariation;
    Formfinding.showingVaryNode = true;
    v.VaryNodeX_TeTrackBar.SetPosition(BarPositionOf(CurrentModel.NodePositionX[i]));
    v.VaryNodeY_TeTrackBar.SetPosition(BarPositionOf(CurrentModel.NodePositionY[i]));
    v.VaryNodeZ_TeTrackBar.SetPosition(BarPositionOf(CurrentModel.NodePositionZ[i]));
    Formfinding.showingVaryNode = false;
}

void TForm1::TeSpinButton1MouseUp() { VaryNodeKeyTeLabeledEditChange(); }

void TForm1::StepVaryNodeKey(int step) {
    int32_t key = 0;
    if (!VaryNodeKey(*this, key)) return;
    const int64_t next = static_cast<int64_t>(key) + step;
    if (next < INT32_MIN || next > INT32_MAX) return;
    FixedCornerPointVariation.VaryNodeKeyTeLabeledEdit.SetText(std::to_string(next));
    TeSpinButton1MouseUp();
}

void TForm1::UserTrackbarChange(int tag) {
    if (Formfinding.showingVaryNode) return;
    ReadyToRender = 1;
    FixedCornerPointVariationSection& v = FixedCornerPointVariation;
    if (tag == kTagX || tag == kTagY || tag == kTagZ) {
        int32_t key = 0;
        if (!VaryNodeKey(*this, key)) return;
        const int i = CurrentModel.FindNodeIndex(key);
        if (i == 0) {
            Console.AppendLine("UserTrackbarChange: Error! No node has the key " + std::to_string(key) + ".");
            return;
        }
        if (tag == kTagX) CurrentModel.NodePositionX[i] = v.VaryNodeX_TeTrackBar.Position() * 0.01;
        if (tag == kTagY) CurrentModel.NodePositionY[i] = v.VaryNodeY_TeTrackBar.Position() * 0.01;
        if (tag == kTagZ) CurrentModel.NodePositionZ[i] = v.VaryNodeZ_TeTrackBar.Position() * 0.01;
    } else {
        if (tag < 0 || tag >= static_cast<int>(Formfinding.UserTrackBars.size())) return;
        const UserTrackBar& entry = Formfinding.UserTrackBars[tag];
        const int i = CurrentModel.FindNodeIndex(entry.nodeKey);
        if (i == 0) {
            Console.AppendLine("UserTrackbarChange: Error! No node has the key " + std::to_string(entry.nodeKey) +
                               ".");
            return;
        }
        CurrentModel.NodePositionZ[i] = entry.bar->Position() * 0.01;
    }
    FormfindButtonClick();
}

void TForm1::AdTrackBarTeButtonClick() {
    std::vector<UserTrackBar>& bars = Formfinding.UserTrackBars;
    if (static_cast<int>(bars.size()) >= MaxUserTrackBars) return;
    int32_t key = 0;
    if (!VaryNodeKey(*this, key)) {
        Console.AppendLine("AdTrackBarTeButtonClick: Error! The node key '" +
                           FixedCornerPointVariation.VaryNodeKeyTeLabeledEdit.Text() + "' is not a whole number.");
        return;
    }
    const int i = CurrentModel.FindNodeIndex(key);
    if (i == 0) {
        Console.AppendLine("AdTrackBarTeButtonClick: Error! No node has the key " + std::to_string(key) + ".");
        return;
    }
    const int value = BarPositionOf(CurrentModel.NodePositionZ[i]);
    const int tag = static_cast<int>(bars.size());
    UserTrackBar entry;
    entry.coordinate = 3;
    entry.nodeKey = key;
    entry.left = 350;
    entry.top = tag * 21 + 30;
    entry.bar = std::make_unique<TrackBar>(&FixedCornerPointVariation.UserTrackBarsPanel,
                                           "UserTrackBar" + std::to_string(tag), value - 1000, value + 1000, value,
                                           std::to_string(key));
    entry.bar->SetHeight(21);
    entry.bar->SetWidth(129);
    entry.bar->SetLeft(entry.left);
    entry.bar->SetTop(entry.top);
    entry.bar->OnChange = [this, tag] { UserTrackbarChange(tag); };
    bars.push_back(std::move(entry));
}

}  // namespace orvane
