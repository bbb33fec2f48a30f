// Node and link selection.

#include "model/selection_tools.h"

#include <algorithm>

#include "model/node_key.h"

namespace orvane {
namespace {

int NodeCount(const OrvaneDynamicModel& m) { return std::clamp(m.NumberOfAllNodes, 0, OrvaneDynamicModel::MaxNodes); }
int LinkCount(const OrvaneDynamicModel& m) { return std::clamp(m.NumberOfAllLinks, 0, OrvaneDynamicModel::MaxLinks); }

template <typename Test>
void SelectLinksWhere(OrvaneDynamicModel& model, Test test) {
    for (int i = 1; i <= LinkCount(model); ++i) {
        if (test(i)) model.LinkSelected[i] = 1;
    }
}

}  // namespace

void SetAllNodesSelected(OrvaneDynamicModel& model, int selected) {
    for (int i = 1; i <= NodeCount(model); ++i) model.NodeSelected[i] = selected;
}

void InvertNodeSelection(OrvaneDynamicModel& model) {
    for (int i = 1; i <= NodeCount(model); ++i) model.NodeSelected[i] = model.NodeSelected[i] == 0 ? 1 : 0;
}

void SelectFixedNodes(OrvaneDynamicModel& model) {
    for (int i = std::max(model.NumberOfFreeOrPartiallyFixedNodes, 0) + 1; i <= NodeCount(model); ++i) {
        model.NodeSelected[i] = 1;
    }
}

void SetAllLinksSelected(OrvaneDynamicModel& model, int selected) {
    for (int i = 1; i <= LinkCount(model); ++i) model.LinkSelected[i] = selected;
}

void InvertLinkSelection(OrvaneDynamicModel& model) {
    for (int i = 1; i <= LinkCount(model); ++i) model.LinkSelected[i] = model.LinkSelected[i] == 0 ? 1 : 0;
}

void SelectWarpLinks(OrvaneDynamicModel& model) {
    SelectLinksWhere(model, [&](int i) { return IsWarpLink(model, i); });
}

void SelectCableLinks(OrvaneDynamicModel& model) {
    SelectLinksWhere(model, [&](int i) { return IsCableLink(model, i); });
}

void SelectWeftLinks(OrvaneDynamicModel& model) {
    SelectLinksWhere(model, [&](int i) { return IsWeftLink(model, i); });
}

}  // namespace orvane
