// The arch truss along a membrane edge, segment by segment.

#include "model/arch_truss.h"

#include <cmath>

#include "model/geometry_kit.h"
#include "model/link_attribute_tools.h"

namespace orvane {

namespace {

using M = OrvaneDynamicModel;

constexpr int kSegments = ArchBoundaryNodeCount - 1;
constexpr int kMaxNewNodes = 2 * kSegments;                        // single boundary: A_i and B_i
constexpr int kMaxNewLinks = 6 * kSegments + 3 * (kSegments - 1);  // 150
// Members shorter than this have no length for the solver.
constexpr float kCoincident = 1e-6f;
constexpr float kPi = 3.14159265358979f;

Vector3f PositionOf(const M& model, int i) {
    return {static_cast<float>(model.NodePositionX[i]), static_cast<float>(model.NodePositionY[i]),
            static_cast<float>(model.NodePositionZ[i])};
}

GeomLibPoint PointOf(const Vector3f& v) { return GeomLibPoint(v.x, v.y, v.z); }

void MoveNode(M& model, int i, const Vector3f& p) {
    model.NodePositionX[i] = p.x;
    model.NodePositionY[i] = p.y;
    model.NodePositionZ[i] = p.z;
}

class TrussBuilder {
  public:
    TrussBuilder(M& model, ArchTrussResult& result) : model_(model), result_(result) {}

    // A compression link between the nodes keyed a and b, unless they coincide.
    void Member(int32_t a, int32_t b) {
        const int ia = model_.FindNodeIndex(a), ib = model_.FindNodeIndex(b);
        if (ia == 0 || ib == 0 || ia == ib ||
            (PositionOf(model_, ia) - PositionOf(model_, ib)).Length() < kCoincident) {
            ++result_.skippedMembers;
            return;
        }
        model_.InsertCompressionLink(a, b, ArchMemberForceDensity, ArchMemberStiffness, 1.0);
        ++result_.members;
    }
    // A new fully fixed node (an existing key stays where it is).
    void FixedNode(int32_t key, const Vector3f& p) { model_.AddOrMoveNode(key, PointOf(p), 0, 0, 0, false); }
    // The node keyed `key` freed in all three directions where it stands (or at p).
    void Free(int32_t key, const Vector3f& p) { model_.AddOrMoveNode(key, PointOf(p), 1, 1, 1, true); }
    void Free(int32_t key) {
        const int i = model_.FindNodeIndex(key);
        if (i != 0) Free(key, PositionOf(model_, i));
    }

  private:
    M& model_;
    ArchTrussResult& result_;
};

}  // namespace

ArchBoundaryKeys ArchBoundaryChain(int boundary) {
    ArchBoundaryKeys keys{};
    const int32_t offset = boundary == 0 ? 0 : 1000;
    keys[0] = 99000001 + offset;
    for (int i = 1; i <= 16; ++i) keys[i] = (boundary == 0 ? 90120000 : 91120000) + i;
    keys[17] = 99000006 + offset;
    return keys;
}

std::string CheckArchTrussPossible(const OrvaneDynamicModel& model, bool doubleBoundary) {
    for (int boundary = 0; boundary < (doubleBoundary ? 2 : 1); ++boundary) {
        for (int32_t key : ArchBoundaryChain(boundary)) {
            if (model.FindNodeIndex(key) == 0) {
                const ArchBoundaryKeys chain = ArchBoundaryChain(boundary);
                return "The model has no node with the key " + std::to_string(key) +
                       "; the arch truss needs the " + std::string(boundary == 0 ? "" : "second ") + "edge " +
                       std::to_string(chain[0]) + ", " + std::to_string(chain[1]) + " to " +
                       std::to_string(chain[16]) + ", " + std::to_string(chain[17]) + ".";
            }
        }
    }
    if (static_cast<int64_t>(model.NumberOfAllNodes) + kMaxNewNodes > M::MaxNodes ||
        static_cast<int64_t>(model.NumberOfAllLinks) + kMaxNewLinks > M::MaxLinks)
        return "The arch truss needs up to " + std::to_string(kMaxNewNodes) + " nodes and " +
               std::to_string(kMaxNewLinks) + " links more; the model holds at most " +
               std::to_string(M::MaxNodes) + " nodes and " + std::to_string(M::MaxLinks) + " links.";
    return std::string();
}

ArchTrussResult CreateArchTruss(OrvaneDynamicModel& model, const ArchTrussSettings& settings) {
    ArchTrussResult result;
    TrussBuilder build(model, result);
    const ArchBoundaryKeys k = ArchBoundaryChain(0), kk = ArchBoundaryChain(1);
    std::array<int, ArchBoundaryNodeCount> E{}, F{};
    for (int i = 0; i < ArchBoundaryNodeCount; ++i) {
        E[i] = model.FindNodeIndex(k[i]);
        F[i] = settings.doubleBoundary ? model.FindNodeIndex(kk[i]) : 0;
        if (E[i] == 0 || (settings.doubleBoundary && F[i] == 0))
            return result;  // CheckArchTrussPossible says why
    }
    const float S = static_cast<float>(settings.endsDepth), U = static_cast<float>(settings.middleDepth);
    const float V = static_cast<float>(settings.endsWidth), W = static_cast<float>(settings.middleWidth);
    const Vector3f c(10.0f, 10.0f, -4.0f);
    Vector3f n = (PositionOf(model, E[0]) - c).Cross(PositionOf(model, E[kSegments]) - c);
    n.Normalize();

    for (int i = 0; i < kSegments; ++i) {
        const float s = std::sin(static_cast<float>(i) * kPi / 16.0f);
        const float h = S + s * (U - S);
        const float l = V + s * (W - V);
        const Vector3f Mi = (PositionOf(model, E[i]) + PositionOf(model, E[i + 1])) * 0.5f;
        Vector3f r = Mi - c;
        r.Normalize();
        const Vector3f A = Mi + r * h + n * l;
        const Vector3f B = Mi + r * h - n * l;
        if (!settings.doubleBoundary) {
            const int32_t a = ArchChordKeyA + i, b = ArchChordKeyB + i;
            build.FixedNode(a, A);
            build.Free(a, A);
            build.FixedNode(b, B);
            build.Free(b, B);
            for (auto [x, y] :
                 {std::pair{k[i], a}, {k[i], b}, {k[i + 1], a}, {k[i + 1], b}, {a, b}, {k[i], k[i + 1]}})
                build.Member(x, y);
            if (i >= 1) {
                build.Member(a - 1, a);
                build.Member(b - 1, b);
                if (i % 2 == 1)
                    build.Member(b - 1, a);
                else
                    build.Member(a - 1, b);
            }
        } else {
            const int32_t g = ArchChordKeyA + i;
            if (i == 0) build.FixedNode(g, PositionOf(model, E[0]));
            build.FixedNode(g + 1, PositionOf(model, E[i + 1]));
            if (i == kSegments - 1) build.Free(g + 1);
            MoveNode(model, F[i], A);
            MoveNode(model, E[i], B);
            for (auto [x, y] :
                 {std::pair{g, k[i]}, {g, kk[i]}, {g + 1, k[i]}, {g + 1, kk[i]}, {k[i], kk[i]}, {g, g + 1}})
                build.Member(x, y);
            if (i >= 1) {
                build.Member(k[i - 1], k[i]);
                build.Member(kk[i - 1], kk[i]);
                if (i % 2 == 1)
                    build.Member(k[i - 1], kk[i]);
                else
                    build.Member(kk[i - 1], k[i]);
            }
        }
    }

    SetCompressionLinkLengthsToCurrent(model);
    if (!settings.doubleBoundary) {
        for (int i = 1; i < kSegments; ++i) build.Free(k[i]);
    } else {
        for (int i = 0; i < ArchBoundaryNodeCount; ++i) {
            build.Free(k[i]);
            build.Free(kk[i]);
        }
    }
    return result;
}

}  // namespace orvane
