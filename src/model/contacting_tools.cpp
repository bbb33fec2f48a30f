// Contacting tools: sphere restraints, the strut from the origin and a fixed node on the props.

#include "model/contacting_tools.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_set>

namespace orvane {

int RestraintCount = 0;

namespace {

Vector3f NodePosition(const OrvaneDynamicModel& model, int i) {
    return Vector3f(static_cast<float>(model.NodePositionX[i]), static_cast<float>(model.NodePositionY[i]),
                    static_cast<float>(model.NodePositionZ[i]));
}

GeomLibPoint ToPoint(const Vector3f& v) { return GeomLibPoint(v.x, v.y, v.z); }

int NodeCount(const OrvaneDynamicModel& model) {
    return std::min(std::max(model.NumberOfAllNodes, 0), OrvaneDynamicModel::MaxNodes);
}

// True when the model can take one more node and one more link; otherwise reports why under `operation`.
bool HasRoomForNodeAndLink(const OrvaneDynamicModel& model, ConsoleSink* console, const char* operation) {
    if (model.NumberOfAllNodes < OrvaneDynamicModel::MaxNodes &&
        model.NumberOfAllLinks < OrvaneDynamicModel::MaxLinks)
        return true;
    Report(console, std::string(operation) + ": Error! The model holds the most nodes (" +
                        std::to_string(OrvaneDynamicModel::MaxNodes) + ") or links (" +
                        std::to_string(OrvaneDynamicModel::MaxLinks) + ") it can; nothing was added.");
    return false;
}

}  // namespace

int32_t FirstUnusedNodeKey(const OrvaneDynamicModel& model, int32_t first) {
    std::unordered_set<int32_t> used;
    for (int i = 1; i <= NodeCount(model); ++i) used.insert(model.NodeKey[i]);
    int32_t key = first;
    while (used.count(key) != 0) ++key;
    return key;
}

int FindNearestNodeUpTo(const OrvaneDynamicModel& model, int lastNode, const Vector3f& P, float& distance) {
    distance = kNearestNodeSearchLimit;
    int nearest = 0;
    lastNode = std::min(lastNode, NodeCount(model));
    for (int i = 1; i <= lastNode; ++i) {
        const float d = (NodePosition(model, i) - P).Length();
        if (d < distance) {
            distance = d;
            nearest = i;
        }
    }
    return nearest;
}

int32_t AddStrutFromOrigin(OrvaneDynamicModel& model, int node, ConsoleSink* console, const char* operation) {
    if (node < 1 || node > NodeCount(model)) {
        Report(console,
               std::string(operation) + ": Error! Node " + std::to_string(node) + " does not exist.");
        return 0;
    }
    if (!HasRoomForNodeAndLink(model, console, operation)) return 0;
    const int32_t key = FirstUnusedNodeKey(model, model.NumberOfAllNodes + 1);
    const int32_t nodeKey = model.NodeKey[node];
    const double L0 = std::sqrt(model.NodePositionX[node] * model.NodePositionX[node] +
                                model.NodePositionY[node] * model.NodePositionY[node] +
                                model.NodePositionZ[node] * model.NodePositionZ[node]);
    model.AddOrMoveNode(key, GeomLibPoint(0.0, 0.0, 0.0), 0, 0, 0, false, console);
    model.InsertCompressionLink(key, nodeKey, kContactLinkForceDensity, kContactLinkStiffness, L0, console);
    return key;
}

int32_t AddFixedNodeAt(OrvaneDynamicModel& model, const Vector3f& point, ConsoleSink* console,
                       const char* operation) {
    if (model.NumberOfAllNodes >= OrvaneDynamicModel::MaxNodes) {
        Report(console, std::string(operation) + ": Error! The model holds the most nodes (" +
                            std::to_string(OrvaneDynamicModel::MaxNodes) + ") it can; nothing was added.");
        return 0;
    }
    const int32_t key = FirstUnusedNodeKey(model, model.NumberOfAllNodes + 1);
    model.AddOrMoveNode(key, ToPoint(point), 0, 0, 0, false, console);
    return key;
}

NearestSurfacePoint FindNearestPointOnPlacedProps(const OrvaneDynamicModel& props,
                                                  const Vector3f& translation, const Vector3f& scale,
                                                  const Vector3f& P) {
    auto placed = std::make_unique<OrvaneDynamicModel>(props);
    for (int i = 1; i <= NodeCount(*placed); ++i) {
        placed->NodePositionX[i] = translation.x + scale.x * props.NodePositionX[i];
        placed->NodePositionY[i] = translation.y + scale.y * props.NodePositionY[i];
        placed->NodePositionZ[i] = translation.z + scale.z * props.NodePositionZ[i];
    }
    return FindNearestSurfacePoint(*placed, P);
}

void PrepareSphereRestraintFlags(OrvaneDynamicModel& model) {
    for (int i = 1; i <= NodeCount(model); ++i) {
        const int32_t key = model.NodeKey[i];
        model.NodeSelected[i] = key >= kFirstUnrestrainableKey && key <= kLastUnrestrainableKey ? 1 : 0;
    }
}

SphereRestraintPass RestrainNearestNodeOntoSphere(OrvaneDynamicModel& model,
                                                  const SphereRestraintSettings& sphere, int& restraintCount,
                                                  ConsoleSink* console, const char* operation) {
    SphereRestraintPass pass;
    const Vector3f& c = sphere.centre;
    const double reach = sphere.radius + sphere.offset;
    float best = kNearestNodeSearchLimit;
    for (int i = 1; i <= NodeCount(model); ++i) {
        if (model.NodeSelected[i] != 0) continue;
        const float d = (NodePosition(model, i) - c).Length();
        if (d < reach && d < best) {
            best = d;
            pass.node = i;
        }
    }
    if (pass.node == 0) return pass;
    if (!HasRoomForNodeAndLink(model, console, operation)) {
        pass.result = SphereRestraintPass::Result::NoRoom;
        return pass;
    }
    const int i = pass.node;
    pass.nodeKey = model.NodeKey[i];
    pass.distance = best;
    model.NodeSelected[i] = 1;

    // Onto the sphere along the ray from the centre; a node on the centre itself has no ray and goes up.
    Vector3f u = NodePosition(model, i) - c;
    if (u.Normalize() == 0.0f) u = Vector3f(0.0f, 0.0f, 1.0f);
    const Vector3f P = c + u * static_cast<float>(sphere.radius);
    model.NodePositionX[i] = P.x;
    model.NodePositionY[i] = P.y;
    model.NodePositionZ[i] = P.z;

    Vector3f anchor = c;
    double L0 = reach;
    if (!sphere.inside) {
        anchor = c + u * kOutsideAnchorDistance;
        L0 = kOutsideAnchorDistance - reach;
    }
    // Keys already in the model (a loaded model with restraints of its own) are skipped, so every anchor is
    // new.
    do {
        ++restraintCount;
        pass.anchorKey = ContactRestraintKeyBase + restraintCount;
    } while (model.FindNodeIndex(pass.anchorKey) != 0);
    model.AddOrMoveNode(pass.anchorKey, ToPoint(anchor), 0, 0, 0, false, console);
    // The anchor lies inside the sphere (at its centre when restraining from inside): it must not be the next
    // node pushed onto the sphere.
    const int anchorIndex = model.FindNodeIndex(pass.anchorKey);
    if (anchorIndex != 0) model.NodeSelected[anchorIndex] = 1;
    if (sphere.tie) {
        model.InsertElasticLink(pass.anchorKey, pass.nodeKey, kContactLinkForceDensity, kContactLinkStiffness,
                                L0, console);
    } else {
        model.InsertCompressionLink(pass.anchorKey, pass.nodeKey, kContactLinkForceDensity,
                                    kContactLinkStiffness, L0, console);
    }
    pass.result = SphereRestraintPass::Result::Restrained;
    return pass;
}

void RemoveRestraints(OrvaneDynamicModel& model, int& restraintCount) {
    for (int k = 1; k <= restraintCount; ++k)
        model.DeleteLinksAndTrianglesOfNode(ContactRestraintKeyBase + k);
    for (int k = 1; k <= restraintCount; ++k) model.DeleteNode(ContactRestraintKeyBase + k);
    restraintCount = 0;
}

}  // namespace orvane
