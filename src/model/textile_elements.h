#pragma once
// Textile elements: one cell of a membrane's textile grid, named by its root node.
//
// A textile grid node has a key 40,000,001..49,999,999 read as row * 10000 + column. Its grid neighbours have
// the keys key - 1 and key + 1 (same row) and key - 10000 and key + 10000 (same column). The link from the
// root to its key - 1 neighbour is the element's warp link, the link to its key - 10000 neighbour its weft
// link. Elements refer to nodes and links by their 1-based index in the model they were made from.
//
// Strains: warp eps_w = (Lw - L0w) / L0w with L0w the warp link's current unstressed length; weft
// eps_f = (Lf - R) / R with R the weft link's unstressed length when the element was made
// (WeftReferenceLength).

#include <array>
#include <cstdint>

namespace orvane {

class OrvaneDynamicModel;

struct TextileElement {
    int32_t RootNode = 0;
    int32_t WarpNeighbourNode = 0;  // key - 1, the other end of the warp link
    int32_t WeftNeighbourNode = 0;  // key - 10000, the other end of the weft link
    int32_t WarpOppositeNode = 0;   // key + 1
    int32_t WeftOppositeNode = 0;   // key + 10000
    int32_t WarpLink = 0;           // 0 when no link joins the root and WarpNeighbourNode
    int32_t WeftLink = 0;           // 0 when no link joins the root and WeftNeighbourNode
    double WeftReferenceLength = 0.0;
};

constexpr int MaxTextileElements = 5000;

// A count and up to MaxTextileElements elements at positions 0..Count-1 (0-based, unlike the model's arrays).
// An element's position is how the view, the inspection and the watch lists refer to it.
class TextileElementList {
  public:
    int32_t Count = 0;
    std::array<TextileElement, MaxTextileElements> Elements{};

    // Position of the first element whose RootNode is `node`; -1 when there is none.
    int FindByRootNode(int node) const;
    // True for a position 0..Count-1.
    bool IsPosition(int position) const { return position >= 0 && position < Count; }
    // Appends `element`; false (list unchanged) when the list is full.
    bool Add(const TextileElement& element);
    void Clear() { Count = 0; }
};

// The process-wide list (empty at start; filled by "Create TextileElements" and "TFM Mesh").
extern TextileElementList TextileElements;

// Rebuilds `list` from `model`: every node r (in index order) with a textile grid key whose four grid
// neighbours all exist becomes an element; its warp and weft links are the lowest-indexed links joining r to
// the key - 1 and key - 10000 neighbours (either direction), 0 when none. Nodes whose neighbours are missing
// are skipped silently. Runs in time linear in the nodes and links.
void CreateTextileElements(const OrvaneDynamicModel& model, TextileElementList& list);

// Lengths and forces of one element in a model.
struct TextileElementForces {
    double warpLength = 0.0;  // Lw: root to WarpNeighbourNode
    double weftLength = 0.0;  // Lf: root to WeftNeighbourNode
    double warpForce = 0.0;   // Fw by the link force law of WarpLink at Lw; 0 without a warp link
    double weftForce = 0.0;   // Ff likewise for WeftLink at Lf
};

// True when every node and link `element` names (0 links allowed) lies within `model`'s counts, so that
// its lengths and forces describe the current model rather than stale slots.
bool TextileElementFitsModel(const OrvaneDynamicModel& model, const TextileElement& element);

// Lengths and forces of the element at `position` of `list` in `model`; false (and all zero) when the
// position is not in the list or the element does not fit the model. Changes nothing.
bool GetTextileElementForces(const OrvaneDynamicModel& model, const TextileElementList& list, int position,
                             TextileElementForces& out);

// Warp and weft strains of `element` with the given lengths. A direction is defined only when its link exists
// and its reference length (L0w, R) is positive; an undefined strain is given as 0, and the result is true
// only when both are defined.
bool GetTextileElementStrains(const OrvaneDynamicModel& model, const TextileElement& element,
                              const TextileElementForces& forces, double& warpStrain, double& weftStrain);

}  // namespace orvane
