// Textile elements of a membrane's grid: their creation from the grid keys, their lengths, forces and
// strains.

#include "model/textile_elements.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "model/node_key.h"
#include "model/orvane_dynamic_model.h"

namespace orvane {

TextileElementList TextileElements;

int TextileElementList::FindByRootNode(int node) const {
    for (int p = 0; p < Count; ++p)
        if (Elements[static_cast<size_t>(p)].RootNode == node) return p;
    return -1;
}

bool TextileElementList::Add(const TextileElement& element) {
    if (Count < 0 || Count >= MaxTextileElements) return false;
    Elements[static_cast<size_t>(Count++)] = element;
    return true;
}

namespace {

constexpr int32_t kWarpStep = 1;
constexpr int32_t kWeftStep = 10000;

int NodeCount(const OrvaneDynamicModel& model) {
    return std::clamp(model.NumberOfAllNodes, 0, OrvaneDynamicModel::MaxNodes);
}
int LinkCount(const OrvaneDynamicModel& model) {
    return std::clamp(model.NumberOfAllLinks, 0, OrvaneDynamicModel::MaxLinks);
}

uint64_t NodePairKey(int a, int b) {
    const auto lo = static_cast<uint64_t>(std::min(a, b)), hi = static_cast<uint64_t>(std::max(a, b));
    return (lo << 32) | hi;
}

double Distance(const OrvaneDynamicModel& m, int a, int b) {
    const auto i = static_cast<size_t>(a), j = static_cast<size_t>(b);
    const double dx = m.NodePositionX[j] - m.NodePositionX[i];
    const double dy = m.NodePositionY[j] - m.NodePositionY[i];
    const double dz = m.NodePositionZ[j] - m.NodePositionZ[i];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

void CreateTextileElements(const OrvaneDynamicModel& model, TextileElementList& list) {
    list.Clear();
    const int nodes = NodeCount(model);
    // First node of each key (as FindNodeIndex finds it) and lowest link joining each pair of nodes.
    std::unordered_map<int32_t, int> nodeOfKey;
    nodeOfKey.reserve(static_cast<size_t>(nodes) * 2);
    for (int i = 1; i <= nodes; ++i) nodeOfKey.emplace(model.NodeKey[static_cast<size_t>(i)], i);
    std::unordered_map<uint64_t, int> linkOfPair;
    const int links = LinkCount(model);
    linkOfPair.reserve(static_cast<size_t>(links) * 2);
    for (int l = 1; l <= links; ++l) {
        const int a = model.LinkNodeA[static_cast<size_t>(l)], b = model.LinkNodeB[static_cast<size_t>(l)];
        if (a < 1 || a > nodes || b < 1 || b > nodes) continue;
        linkOfPair.emplace(NodePairKey(a, b), l);
    }
    auto node = [&](int64_t key) {
        if (key < INT32_MIN || key > INT32_MAX) return 0;
        const auto it = nodeOfKey.find(static_cast<int32_t>(key));
        return it == nodeOfKey.end() ? 0 : it->second;
    };
    auto link = [&](int a, int b) {
        const auto it = linkOfPair.find(NodePairKey(a, b));
        return it == linkOfPair.end() ? 0 : it->second;
    };
    for (int r = 1; r <= nodes; ++r) {
        const int32_t k = model.NodeKey[static_cast<size_t>(r)];
        if (!(k > 40000000 && k < 50000000)) continue;
        TextileElement e;
        e.RootNode = r;
        e.WarpNeighbourNode = node(int64_t{k} - kWarpStep);
        e.WarpOppositeNode = node(int64_t{k} + kWarpStep);
        e.WeftNeighbourNode = node(int64_t{k} - kWeftStep);
        e.WeftOppositeNode = node(int64_t{k} + kWeftStep);
        if (e.WarpNeighbourNode == 0 || e.WarpOppositeNode == 0 || e.WeftNeighbourNode == 0 ||
            e.WeftOppositeNode == 0)
            continue;
        e.WarpLink = link(r, e.WarpNeighbourNode);
        e.WeftLink = link(r, e.WeftNeighbourNode);
        e.WeftReferenceLength =
            e.WeftLink != 0 ? model.LinkUnstressedLength[static_cast<size_t>(e.WeftLink)] : 0.0;
        if (!list.Add(e)) return;  // cannot happen: one element per node at most
    }
}

bool TextileElementFitsModel(const OrvaneDynamicModel& model, const TextileElement& e) {
    const int nodes = NodeCount(model), links = LinkCount(model);
    auto nodeOk = [&](int n) { return n >= 1 && n <= nodes; };
    auto linkOk = [&](int l) { return l >= 0 && l <= links; };
    return nodeOk(e.RootNode) && nodeOk(e.WarpNeighbourNode) && nodeOk(e.WeftNeighbourNode) &&
           nodeOk(e.WarpOppositeNode) && nodeOk(e.WeftOppositeNode) && linkOk(e.WarpLink) &&
           linkOk(e.WeftLink);
}

bool GetTextileElementForces(const OrvaneDynamicModel& model, const TextileElementList& list, int position,
                             TextileElementForces& out) {
    out = TextileElementForces{};
    if (!list.IsPosition(position)) return false;
    const TextileElement& e = list.Elements[static_cast<size_t>(position)];
    if (!TextileElementFitsModel(model, e)) return false;
    out.warpLength = Distance(model, e.WarpNeighbourNode, e.RootNode);
    out.weftLength = Distance(model, e.WeftNeighbourNode, e.RootNode);
    if (e.WarpLink != 0) out.warpForce = LinkForceLaw(model, e.WarpLink, out.warpLength);
    if (e.WeftLink != 0) out.weftForce = LinkForceLaw(model, e.WeftLink, out.weftLength);
    return true;
}

bool GetTextileElementStrains(const OrvaneDynamicModel& model, const TextileElement& e,
                              const TextileElementForces& forces, double& warpStrain, double& weftStrain) {
    warpStrain = weftStrain = 0.0;
    bool warpDefined = false, weftDefined = false;
    if (e.WarpLink >= 1 && e.WarpLink <= LinkCount(model)) {
        const double L0w = model.LinkUnstressedLength[static_cast<size_t>(e.WarpLink)];
        if (L0w > 0.0) {
            warpStrain = (forces.warpLength - L0w) / L0w;
            warpDefined = true;
        }
    }
    if (e.WeftLink >= 1 && e.WeftLink <= LinkCount(model) && e.WeftReferenceLength > 0.0) {
        weftStrain = (forces.weftLength - e.WeftReferenceLength) / e.WeftReferenceLength;
        weftDefined = true;
    }
    return warpDefined && weftDefined;
}

}  // namespace orvane
