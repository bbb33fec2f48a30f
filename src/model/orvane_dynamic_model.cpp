// The structural model record: construction, lookups by node key, and the editing primitives (nodes, links,
// triangles, whole-model transforms, load inversion, clearing). Model files are read and written elsewhere.
//
// Every operation keeps within the fixed capacities: an edit that would need a slot beyond a capacity is
// refused with an "Error!" line on the console (when one is given) and leaves the model as it was.

#include "model/orvane_dynamic_model.h"

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

// A count as a safe loop bound: never below 0 nor above the capacity of its arrays.
int Bounded(int32_t count, int capacity) { return std::clamp(static_cast<int>(count), 0, capacity); }

}  // namespace

OrvaneDynamicModel::OrvaneDynamicModel() = default;

void OrvaneDynamicModel::Clear() {
    const int nodes = Bounded(NumberOfAllNodes, MaxNodes);
    for (int i = 1; i <= nodes; ++i) {
        NodeKey[i] = 0;
        NodePositionX[i] = NodePositionY[i] = NodePositionZ[i] = 0.0;
        NodeFreeX[i] = NodeFreeY[i] = NodeFreeZ[i] = 0;
        NodeSelected[i] = 0;
        NodalLoadX[i] = NodalLoadY[i] = NodalLoadZ[i] = 0.0;
        // The residuals keep the last solver result until the next equilibrium run.
    }
    const int links = Bounded(NumberOfAllLinks, MaxLinks);
    for (int i = 1; i <= links; ++i) {
        LinkNodeA[i] = LinkNodeB[i] = 0;
        LinkUnstressedLength[i] = LinkForceDensity[i] = LinkStiffness[i] = 0.0;
        LinkSelected[i] = 0;
    }
    const int tElements = Bounded(NumberOfTElements, MaxTElements);
    for (int i = 1; i <= tElements; ++i) {
        TElementNodeA[i] = TElementNodeB[i] = 0;
        TElementWeightA[i] = TElementWeightB[i] = 0.0;
    }
    const int triangles = Bounded(NumberOfTriangles, MaxTriangles);
    for (int i = 1; i <= triangles; ++i) TriangleNodeA[i] = TriangleNodeB[i] = TriangleNodeC[i] = 0;

    Name.clear();
    NumberOfFreeOrPartiallyFixedNodes = 0;
    NumberOfFullyFixedNodes = 0;
    NumberOfAllLinks = 0;
    NumberOfTElements = 0;
    NumberOfAllNodes = 0;
    NumberOfElasticLinks = 0;
    NumberOfCompressiveLinks = 0;
    NumberOfTriangles = 0;
}

int OrvaneDynamicModel::FindNodeIndex(int32_t key) const {
    const int nodes = Bounded(NumberOfAllNodes, MaxNodes);
    for (int i = 1; i <= nodes; ++i)
        if (NodeKey[i] == key) return i;
    return 0;
}

int OrvaneDynamicModel::FindFullyFixedNodeIndex(int32_t key) const {
    const int nodes = Bounded(NumberOfAllNodes, MaxNodes);
    for (int i = std::max(1, NumberOfFreeOrPartiallyFixedNodes + 1); i <= nodes; ++i)
        if (NodeKey[i] == key) return i;
    return 0;
}

void OrvaneDynamicModel::AddOrMoveNode(int32_t key, const GeomLibPoint& position, int fx, int fy, int fz,
                                       bool update, ConsoleSink* console) {
    const int i = FindNodeIndex(key);
    if (i == 0) {
        if (NumberOfAllNodes < 0 || NumberOfAllNodes >= MaxNodes) {
            Report(console, "Model.AddOrMoveNode: Error! The model holds no more than " +
                                std::to_string(MaxNodes) + " nodes; node " + std::to_string(key) +
                                " was not added.");
            return;
        }
        ++NumberOfFullyFixedNodes;
        const int n = ++NumberOfAllNodes;
        // A new node joins the fully fixed group at the end, so it is fixed whatever the flags say. The slot
        // may hold a former node's data: every per-node field starts afresh.
        NodeKey[n] = key;
        NodePositionX[n] = position.x;
        NodePositionY[n] = position.y;
        NodePositionZ[n] = position.z;
        NodeFreeX[n] = NodeFreeY[n] = NodeFreeZ[n] = 0;
        NodeSelected[n] = 0;
        NodalLoadX[n] = NodalLoadY[n] = NodalLoadZ[n] = 0.0;
        NodalResidualX[n] = NodalResidualY[n] = NodalResidualZ[n] = 0.0;
        return;
    }
    if (!update) return;
    NodePositionX[i] = position.x;
    NodePositionY[i] = position.y;
    NodePositionZ[i] = position.z;
    NodeFreeX[i] = fx;
    NodeFreeY[i] = fy;
    NodeFreeZ[i] = fz;
}

bool OrvaneDynamicModel::InsertLinkAt(int index, int32_t keyA, int32_t keyB, double q, double EA, double L0,
                                      const char* operation, ConsoleSink* console) {
    if (NumberOfAllLinks < 0 || NumberOfAllLinks >= MaxLinks) {
        Report(console, std::string("Model.") + operation + ": Error! The model holds no more than " +
                            std::to_string(MaxLinks) + " links; the link from node " + std::to_string(keyA) +
                            " to node " + std::to_string(keyB) + " was not inserted.");
        return false;
    }
    index = std::clamp(index, 1, NumberOfAllLinks + 1);
    for (int j = NumberOfAllLinks; j >= index; --j) {
        LinkNodeA[j + 1] = LinkNodeA[j];
        LinkNodeB[j + 1] = LinkNodeB[j];
        LinkUnstressedLength[j + 1] = LinkUnstressedLength[j];
        LinkForceDensity[j + 1] = LinkForceDensity[j];
        LinkStiffness[j + 1] = LinkStiffness[j];
        LinkSelected[j + 1] = LinkSelected[j];  // a selection belongs to its link, not to the index
    }
    ++NumberOfAllLinks;
    LinkNodeA[index] = FindNodeIndex(keyA);
    LinkNodeB[index] = FindNodeIndex(keyB);
    LinkForceDensity[index] = q;
    LinkStiffness[index] = EA;
    LinkUnstressedLength[index] = L0;
    LinkSelected[index] = 0;
    return true;
}

void OrvaneDynamicModel::InsertCompressionLink(int32_t keyA, int32_t keyB, double q, double EA, double L0,
                                               ConsoleSink* console) {
    if (!InsertLinkAt(1, keyA, keyB, q, EA, L0, "InsertCompressionLink", console)) return;
    ++NumberOfElasticLinks;
    ++NumberOfCompressiveLinks;
}

void OrvaneDynamicModel::InsertElasticLink(int32_t keyA, int32_t keyB, double q, double EA, double L0,
                                           ConsoleSink* console) {
    if (!InsertLinkAt(NumberOfCompressiveLinks + 1, keyA, keyB, q, EA, L0, "InsertElasticLink", console))
        return;
    ++NumberOfElasticLinks;
}

void OrvaneDynamicModel::DeleteLink(int i) {
    const int links = Bounded(NumberOfAllLinks, MaxLinks);
    if (i < 1 || i > links) return;
    for (int j = i; j < links; ++j) {
        LinkNodeA[j] = LinkNodeA[j + 1];
        LinkNodeB[j] = LinkNodeB[j + 1];
        LinkUnstressedLength[j] = LinkUnstressedLength[j + 1];
        LinkForceDensity[j] = LinkForceDensity[j + 1];
        LinkStiffness[j] = LinkStiffness[j + 1];
        LinkSelected[j] = LinkSelected[j + 1];
    }
    LinkSelected[links] = 0;
    NumberOfAllLinks = links - 1;
    if (i <= NumberOfElasticLinks) --NumberOfElasticLinks;
    if (i <= NumberOfCompressiveLinks) --NumberOfCompressiveLinks;
}

void OrvaneDynamicModel::DeleteTriangle(int i) {
    const int triangles = Bounded(NumberOfTriangles, MaxTriangles);
    if (i < 1 || i > triangles) return;
    TriangleNodeA[i] = TriangleNodeA[triangles];
    TriangleNodeB[i] = TriangleNodeB[triangles];
    TriangleNodeC[i] = TriangleNodeC[triangles];
    NumberOfTriangles = triangles - 1;
}

void OrvaneDynamicModel::RenumberNodeReferences(int from, int to) {
    auto renumber = [from, to](int32_t& node) {
        if (node == from) node = to;
    };
    const int links = Bounded(NumberOfAllLinks, MaxLinks);
    for (int j = 1; j <= links; ++j) {
        renumber(LinkNodeA[j]);
        renumber(LinkNodeB[j]);
    }
    const int triangles = Bounded(NumberOfTriangles, MaxTriangles);
    for (int j = 1; j <= triangles; ++j) {
        renumber(TriangleNodeA[j]);
        renumber(TriangleNodeB[j]);
        renumber(TriangleNodeC[j]);
    }
    const int tElements = Bounded(NumberOfTElements, MaxTElements);
    for (int j = 1; j <= tElements; ++j) {
        renumber(TElementNodeA[j]);
        renumber(TElementNodeB[j]);
    }
}

int OrvaneDynamicModel::DeleteNode(int32_t key) {
    const int i = FindFullyFixedNodeIndex(key);
    if (i == 0) return 0;
    // The node lies in the fully fixed group, which ends at the last node. A node there with a free direction
    // (after AddOrMoveNode changed its flags) is removed the same way, so the counts stay consistent.
    const int last = Bounded(NumberOfAllNodes, MaxNodes);
    // Whatever still names the removed node now names no node; whatever named the last node follows it into
    // slot i.
    RenumberNodeReferences(i, 0);
    if (i != last) {
        NodeKey[i] = NodeKey[last];
        NodePositionX[i] = NodePositionX[last];
        NodePositionY[i] = NodePositionY[last];
        NodePositionZ[i] = NodePositionZ[last];
        NodeFreeX[i] = NodeFreeX[last];
        NodeFreeY[i] = NodeFreeY[last];
        NodeFreeZ[i] = NodeFreeZ[last];
        NodeSelected[i] = NodeSelected[last];
        NodalLoadX[i] = NodalLoadX[last];
        NodalLoadY[i] = NodalLoadY[last];
        NodalLoadZ[i] = NodalLoadZ[last];
        NodalResidualX[i] = NodalResidualX[last];
        NodalResidualY[i] = NodalResidualY[last];
        NodalResidualZ[i] = NodalResidualZ[last];
        RenumberNodeReferences(last, i);
    }
    --NumberOfFullyFixedNodes;
    NumberOfAllNodes = last - 1;
    return 1;
}

void OrvaneDynamicModel::DeleteLinksAndTrianglesOfNode(int32_t key) {
    const int i = FindFullyFixedNodeIndex(key);
    if (i == 0) return;
    for (int j = Bounded(NumberOfAllLinks, MaxLinks); j >= 1; --j)
        if (LinkNodeA[j] == i || LinkNodeB[j] == i) DeleteLink(j);
    for (int j = Bounded(NumberOfTriangles, MaxTriangles); j >= 1; --j)
        if (TriangleNodeA[j] == i || TriangleNodeB[j] == i || TriangleNodeC[j] == i) DeleteTriangle(j);
}

void OrvaneDynamicModel::Translate(double dx, double dy, double dz) {
    const int nodes = Bounded(NumberOfAllNodes, MaxNodes);
    for (int i = 1; i <= nodes; ++i) {
        NodePositionX[i] += dx;
        NodePositionY[i] += dy;
        NodePositionZ[i] += dz;
    }
}

void OrvaneDynamicModel::Scale(double sx, double sy, double sz) {
    const int nodes = Bounded(NumberOfAllNodes, MaxNodes);
    for (int i = 1; i <= nodes; ++i) {
        NodePositionX[i] *= sx;
        NodePositionY[i] *= sy;
        NodePositionZ[i] *= sz;
    }
}

void OrvaneDynamicModel::Rotate(double angleDegrees) {
    const double a = angleDegrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    const int nodes = Bounded(NumberOfAllNodes, MaxNodes);
    for (int i = 1; i <= nodes; ++i) {
        const double x = NodePositionX[i], y = NodePositionY[i];
        NodePositionX[i] = c * x + s * y;  // a positive angle turns clockwise seen from above
        NodePositionY[i] = c * y - s * x;
    }
}

void OrvaneDynamicModel::InvertLoading(ConsoleSink* console) {
    Report(console, "Model.InvertLoading: Inverting nodal load vectors.");
    const int nodes = Bounded(NumberOfAllNodes, MaxNodes);
    for (int i = 1; i <= nodes; ++i) {
        NodalLoadX[i] = -NodalLoadX[i];
        NodalLoadY[i] = -NodalLoadY[i];
        NodalLoadZ[i] = -NodalLoadZ[i];
    }
}

}  // namespace orvane
