// Supports at the fixed corners, chosen from the corner reactions, and the node fixity listing.

#include "model/support_tools.h"

#include <algorithm>
#include <cmath>

#include "platform/number_text.h"

namespace orvane {

namespace {

using M = OrvaneDynamicModel;

// Below this height a corner stands on the ground: its members would have no length.
constexpr float kGroundTolerance = 1e-6f;

bool IsCorner(const M& model, int i) { return model.NodeKey[i] > SupportCornerKeyFloor; }

GeomLibPoint PointOf(const Vector3f& v) { return GeomLibPoint(v.x, v.y, v.z); }

float Distance(const Vector3f& a, const Vector3f& b) { return (a - b).Length(); }

bool FitsFloat(double v) { return std::isfinite(v) && std::fabs(v) <= 1e30; }

}  // namespace

int32_t SupportNodeKey(int32_t prefix, int32_t cornerKey) {
    const std::string text = std::to_string(cornerKey);
    const std::string digits = text.size() > 4 ? text.substr(4, 4) : std::string();
    int64_t key = prefix;
    for (char c : digits) key = key * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
    return static_cast<int32_t>(std::clamp<int64_t>(key, INT32_MIN, INT32_MAX));
}

SupportKind ChooseSupportKind(const Vector3f& R, const SupportSettings& settings) {
    if (R.z == 0.0f) return SupportKind::None;
    if (R.z > 0.001f) return settings.upwardMastAndTie ? SupportKind::MastAndTie : SupportKind::Tie;
    return settings.downwardMastAndTie ? SupportKind::MastAndTie : SupportKind::Mast;
}

std::string CheckSupportsFit(const OrvaneDynamicModel& model) {
    const int n = std::clamp(model.NumberOfAllNodes, 0, M::MaxNodes);
    int corners = 0;
    for (int i = 1; i <= n; ++i)
        if (IsCorner(model, i)) ++corners;
    const int64_t nodes = static_cast<int64_t>(model.NumberOfAllNodes) + 2 * corners;
    const int64_t links = static_cast<int64_t>(model.NumberOfAllLinks) + 2 * corners;
    if (nodes <= M::MaxNodes && links <= M::MaxLinks) return std::string();
    return "The supports of " + std::to_string(corners) + " corners need up to " +
           std::to_string(2 * corners) + " nodes and links more; the model holds at most " +
           std::to_string(M::MaxNodes) + " nodes and " + std::to_string(M::MaxLinks) + " links.";
}

SupportsResult CreateSupports(OrvaneDynamicModel& model, const SupportSettings& settings,
                              ConsoleSink* console) {
    SupportsResult result;
    const int n = std::clamp(model.NumberOfAllNodes, 0, M::MaxNodes);
    const double q = SupportMemberForceDensity, EA = SupportMemberStiffness;
    for (int c = 1; c <= n; ++c) {
        if (!IsCorner(model, c)) continue;
        const int32_t key = model.NodeKey[c];
        const Vector3f P(static_cast<float>(model.NodePositionX[c]),
                         static_cast<float>(model.NodePositionY[c]),
                         static_cast<float>(model.NodePositionZ[c]));
        const double rx = model.NodalResidualX[c], ry = model.NodalResidualY[c], rz = model.NodalResidualZ[c];
        if (!FitsFloat(rx) || !FitsFloat(ry) || !FitsFloat(rz)) {
            // Only a run that diverged leaves such a reaction; it gives no direction to build along.
            Report(console, "Model.CreateSupports: Error! Node " + std::to_string(key) +
                                " has no usable reaction; it gets no support.");
            ++result.unusable;
            continue;
        }
        Vector3f R(static_cast<float>(rx), static_cast<float>(ry), static_cast<float>(rz));
        R.Normalize();
        SupportKind kind = ChooseSupportKind(R, settings);
        if (kind == SupportKind::None) continue;
        if (std::fabs(P.z) < kGroundTolerance) {
            Report(console, "Model.CreateSupports: Node " + std::to_string(key) +
                                " stands on the ground (z = 0); it gets no support.");
            ++result.onGround;
            continue;
        }
        const int32_t anchorKey = SupportNodeKey(TieAnchorKeyPrefix, key);
        const int32_t footKey = SupportNodeKey(MastFootKeyPrefix, key);
        // Where the line of the reaction meets the ground.
        const Vector3f Q = P + R * (-P.z / R.z);
        if (kind == SupportKind::Tie) {
            const float reach = std::hypot(Q.x - P.x, Q.y - P.y);
            if (reach >= settings.tieReach) {
                kind = SupportKind::MastAndTie;
            } else {
                model.AddOrMoveNode(anchorKey, PointOf(Q), 0, 0, 0, false, console);
                model.InsertElasticLink(key, anchorKey, q, EA, Distance(P, Q), console);
                ++result.ties;
                continue;
            }
        }
        if (kind == SupportKind::Mast) {
            model.AddOrMoveNode(footKey, PointOf(Q), 0, 0, 0, false, console);
            model.InsertCompressionLink(key, footKey, q, EA, Distance(P, Q), console);
            ++result.masts;
            continue;
        }
        const float m = static_cast<float>(settings.mastBottomInset),
                    o = static_cast<float>(settings.tieOffset);
        const Vector3f foot(P.x + m * R.x * P.z, P.y + m * R.y * P.z, 0.0f);
        const Vector3f anchor(P.x - o * R.x * P.z, P.y - o * R.y * P.z, 0.0f);
        model.AddOrMoveNode(footKey, PointOf(foot), 0, 0, 0, false, console);
        model.InsertCompressionLink(key, footKey, q, EA, Distance(P, foot), console);
        model.AddOrMoveNode(anchorKey, PointOf(anchor), 0, 0, 0, false, console);
        model.InsertElasticLink(key, anchorKey, q, EA, Distance(P, anchor), console);
        ++result.mastsAndTies;
    }
    return result;
}

std::vector<std::string> NodeFixityListing(const OrvaneDynamicModel& model) {
    auto padded = [](std::string text, size_t width) {
        return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
    };
    std::vector<std::string> lines;
    lines.push_back("NumberOfAllNodes = " + padded(std::to_string(model.NumberOfAllNodes), 12));
    lines.push_back("NumberOfFreeOrPartiallyFixedNodes = " +
                    padded(std::to_string(model.NumberOfFreeOrPartiallyFixedNodes), 12));
    lines.push_back("NumberOfFullyFixedNodes = " + padded(std::to_string(model.NumberOfFullyFixedNodes), 12));
    const int n = std::clamp(model.NumberOfAllNodes, 0, M::MaxNodes);
    for (int i = 1; i <= n; ++i) {
        if (i == 1) lines.push_back("Free");
        if (i == model.NumberOfFreeOrPartiallyFixedNodes + 1) lines.push_back("Fixed");
        lines.push_back(padded(std::to_string(model.NodeKey[i]), 12) + " " +
                        padded(FormatFixed(model.NodePositionX[i], 4), 14) + " " +
                        padded(FormatFixed(model.NodePositionY[i], 4), 14) + " " +
                        padded(FormatFixed(model.NodePositionZ[i], 4), 14) + " " +
                        std::to_string(model.NodeFreeX[i]) + std::to_string(model.NodeFreeY[i]) +
                        std::to_string(model.NodeFreeZ[i]));
    }
    return lines;
}

}  // namespace orvane
