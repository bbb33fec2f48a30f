#pragma once
// Node and link selection of a model (NodeSelected, LinkSelected: 1 selected, 0 not).

#include "model/orvane_dynamic_model.h"

namespace orvane {

// Sets NodeSelected of nodes 1..NumberOfAllNodes to `selected` (0 or 1).
void SetAllNodesSelected(OrvaneDynamicModel& model, int selected);
// Each node's flag: 0 becomes 1, anything else 0.
void InvertNodeSelection(OrvaneDynamicModel& model);
// Selects the fully fixed group (NumberOfFreeOrPartiallyFixedNodes + 1..NumberOfAllNodes); others unchanged.
void SelectFixedNodes(OrvaneDynamicModel& model);

// Sets LinkSelected of links 1..NumberOfAllLinks to `selected` (0 or 1).
void SetAllLinksSelected(OrvaneDynamicModel& model, int selected);
// Each link's flag: 0 becomes 1, anything else 0.
void InvertLinkSelection(OrvaneDynamicModel& model);
// Select the links of one key class (node_key.h); the other links keep their flags.
void SelectWarpLinks(OrvaneDynamicModel& model);   // neither weft nor cable links
void SelectCableLinks(OrvaneDynamicModel& model);
void SelectWeftLinks(OrvaneDynamicModel& model);

}  // namespace orvane
