/*
 * Finds the node, candidate or cable link nearest to a point, and turns model data into the lines
 * of the feedback panel. Nodes and links are numbered from 1, so 0 can stand for none, and node
 * numbers pass IsNodeIndex before they are used as subscripts. The searches start from the
 * caller's limit and tighten it with each closer hit. The text functions put the caption in first
 * and add lines after it, so an early return still gives a usable result. Numbers with decimals go
 * through FormatColumn, which keeps the columns aligned. Nothing here changes the model or keeps
 * state between calls.
 */
#include "app/inspection_texts.h"

#include <algorithm>
#include <cmath>

#include "model/node_key.h"
#include "platform/number_text.h"

namespace orvane {

namespace {

// The upper bound is the smaller of the model's count and MaxNodes, so a count above the capacity
// admits no index beyond it. With 50 nodes, 1 and 50 pass while 0 and 51 fail.
bool IsNodeIndex(const OrvaneDynamicModel& m, int i) {
    return i >= 1 && i <= std::min(m.NumberOfAllNodes, OrvaneDynamicModel::MaxNodes);
}

std::string Columns(const char* caption, double a, double b, int width, int decimals) {
    return caption + FormatColumn(a, width, decimals) + "  " + FormatColumn(b, width, decimals);
}

// Distance from P to the segment AB.
double SegmentDistance(const double P[3], const double A[3], const double B[3]) {
    double d[3], w[3];
    double dd = 0, wd = 0;
    for (int k = 0; k < 3; ++k) {
        d[k] = B[k] - A[k];
        w[k] = P[k] - A[k];
        dd += d[k] * d[k];
        wd += w[k] * d[k];
    }
    // The parameter t is the foot of the perpendicular, clamped so that beyond an end the distance
    // is taken to that end. For A (0,0,0), B (10,0,0) and P (13,4,0), wd / dd is 1.3, t becomes 1
    // and the result is 5. Coinciding ends give dd = 0; t = 0 then avoids the division and
    // measures to A.
    const double t = dd > 0 ? std::clamp(wd / dd, 0.0, 1.0) : 0.0;
    double s = 0;
    for (int k = 0; k < 3; ++k) s += (w[k] - t * d[k]) * (w[k] - t * d[k]);
    return std::sqrt(s);
}

}  // namespace

std::string FormatColumn(double value, int width, int decimals) {
    std::string text = FormatFixed(value, decimals);
    // The test must come first, because the subtraction is unsigned and would wrap for a text
    // longer than the column. Such a text is kept whole and pushes the rest of its line to the
    // right; four characters in a width of 8 get four spaces.
    if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
    return text;
}

int NearestCandidate(const OrvaneDynamicModel& model, int count, const std::function<int(int k)>& nodeOf,
                     double x, double y, double z, double limit) {
    int best = -1;
    // Starting from the limit lets one comparison serve both rules: closer than the limit and
    // closer than the best so far. A candidate exactly at the limit is not taken.
    double bestDistance = limit;
    for (int k = 0; k < count; ++k) {
        const int i = nodeOf(k);
        if (!IsNodeIndex(model, i)) continue;
        const double dx = model.NodePositionX[i] - x, dy = model.NodePositionY[i] - y,
                     dz = model.NodePositionZ[i] - z;
        const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
        // The strict comparison keeps the earlier candidate on a tie, and a NaN distance never
        // passes it.
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    return best;
}

int NearestNode(const OrvaneDynamicModel& model, double x, double y, double z, double limit) {
    const int n = std::min(model.NumberOfAllNodes, OrvaneDynamicModel::MaxNodes);
    // Candidates count from 0 and nodes from 1, so the shift is applied on the way in and again on
    // the result. Node 7 is candidate 6 and comes back as 7, while -1 for no hit becomes 0.
    return NearestCandidate(
               model, n, [](int k) { return k + 1; }, x, y, z, limit) +
           1;
}

int NearestCableLink(const OrvaneDynamicModel& model, double x, double y, double z, double limit) {
    int best = 0;
    double bestDistance = limit;
    const double P[3] = {x, y, z};
    const int n = std::min(model.NumberOfAllLinks, OrvaneDynamicModel::MaxLinks);
    for (int i = 1; i <= n; ++i) {
        const int a = model.LinkNodeA[i], b = model.LinkNodeB[i];
        // Both ends are checked before their positions are read below, and a link with a bad end
        // never reaches IsCableLink.
        if (!IsNodeIndex(model, a) || !IsNodeIndex(model, b) || !IsCableLink(model, i)) continue;
        const double A[3] = {model.NodePositionX[a], model.NodePositionY[a], model.NodePositionZ[a]};
        const double B[3] = {model.NodePositionX[b], model.NodePositionY[b], model.NodePositionZ[b]};
        const double d = SegmentDistance(P, A, B);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

FeedbackText CornerFeedback(const OrvaneDynamicModel& model, int node) {
    FeedbackText t{"Corner:", {}};
    if (!IsNodeIndex(model, node)) return t;
    auto three = [](const char* caption, double a, double b, double c) {
        return caption + FormatColumn(a, 8, 2) + "  " + FormatColumn(b, 8, 2) + "  " + FormatColumn(c, 8, 2);
    };
    t.lines.push_back("Key: " + std::to_string(model.NodeKey[node]));
    t.lines.push_back(three("Position:  ", model.NodePositionX[node], model.NodePositionY[node],
                            model.NodePositionZ[node]));
    t.lines.push_back(three("Residuals: ", model.NodalResidualX[node], model.NodalResidualY[node],
                            model.NodalResidualZ[node]));
    return t;
}

FeedbackText CableFeedback(const OrvaneDynamicModel& model, int link) {
    FeedbackText t{"Cable:", {}};
    if (link < 1 || link > std::min(model.NumberOfAllLinks, OrvaneDynamicModel::MaxLinks)) return t;
    const int a = model.LinkNodeA[link], b = model.LinkNodeB[link];
    if (!IsNodeIndex(model, a) || !IsNodeIndex(model, b)) return t;
    // A cable is named by the first four digits of its edge nodes' keys; a corner's key begins with "99".
    const std::string keyA = NodeKeyText(model.NodeKey[a]);
    // Keys "99120003" at A and "12340001" at B give the cable key "1234". If the conditional
    // yields a temporary string, binding it to a const reference keeps it alive to the end of the
    // function.
    const std::string& source = keyA.compare(0, 2, "99") == 0 ? NodeKeyText(model.NodeKey[b]) : keyA;
    t.lines.push_back("Key: " + source.substr(0, 4));
    const double L = LinkCurrentLength(model, link);
    t.lines.push_back("Stressed length:   " + FormatColumn(L, 10, 5));
    if (IsElasticLink(model, link)) {
        const double L0 = model.LinkUnstressedLength[link];
        t.lines.push_back("Unstressed length: " + FormatColumn(L0, 10, 5));
        t.lines.push_back("Extension:         " + FormatColumn(L - L0, 10, 5));
        // Strain is the extension relative to the unstressed length: L0 = 4 and L = 4.1 give an
        // extension of 0.1 and a strain of 0.025.
        t.lines.push_back("Strain:            " + FormatColumn((L - L0) / L0, 10, 5));
        t.lines.push_back("Stiffness:        " + FormatColumn(model.LinkStiffness[link], 10, 5));
    } else {
        t.lines.push_back("Force density:    " + FormatColumn(model.LinkForceDensity[link], 10, 5));
    }
    // The force is evaluated at the same L that is printed above, so the length and force shown
    // belong together.
    t.lines.push_back("Force:             " + FormatColumn(LinkForceLaw(model, link, L), 10, 5));
    t.lines.push_back("");
    return t;
}

FeedbackText TextileElementFeedback(const TextileElementInspection& e) {
    FeedbackText t{"Textile element:", {}};
    t.lines.push_back("Root node: " + std::to_string(e.rootKey));
    t.lines.push_back("                        Warp        Weft");
    if (!e.found) return t;
    t.lines.push_back(Columns("Stressed lengths:   ", e.Lw, e.Lf, 10, 5));
    using Kind = TextileElementInspection::WarpLinkKind;
    // A warp link of kind None matches neither branch, so the stressed lengths are followed
    // directly by the forces.
    if (e.warpLink == Kind::Elastic) {
        t.lines.push_back(Columns("Unstressed lengths: ", e.L0w, e.L0f, 10, 5));
        t.lines.push_back(Columns("Extensions:         ", e.Lw - e.L0w, e.Lf - e.L0f, 10, 5));
        t.lines.push_back(
            Columns("Strains:            ", (e.Lw - e.L0w) / e.L0w, (e.Lf - e.L0f) / e.L0f, 10, 5));
        // Only the weft column differs in the real values: R replaces L0f, while the warp repeats
        // its figures. With Lf = 2.1, L0f = 2 and R = 1.75, the weft extension goes from 0.1 to
        // 0.35 and the strain from 0.05 to 0.2.
        t.lines.push_back(Columns("Real unstressed lengths: ", e.L0w, e.R, 10, 5));
        t.lines.push_back(Columns("Real extensions:         ", e.Lw - e.L0w, e.Lf - e.R, 10, 5));
        t.lines.push_back(
            Columns("Real strains:            ", (e.Lw - e.L0w) / e.L0w, (e.Lf - e.R) / e.R, 10, 5));
        t.lines.push_back(Columns("Stiffnesses:        ", e.EAw, e.EAf, 10, 5));
    } else if (e.warpLink == Kind::ForceDensity) {
        t.lines.push_back(Columns("Force densities:    ", e.qw, e.qf, 10, 5));
    }
    t.lines.push_back(Columns("Equilibrium Forces: ", e.Fw, e.Ff, 10, 5));
    t.lines.push_back(Columns("Response Forces: ", e.responseW, e.responseF, 10, 5));
    t.lines.push_back("");
    // A weft force that is zero, negative or tiny shows a ratio of 0.00 instead of a division by
    // it; Fw = 3 and Ff = 2 show 1.50.
    t.lines.push_back("Force ratio: " + FormatColumn(e.Ff > 1e-05 ? e.Fw / e.Ff : 0.0, 10, 2));
    return t;
}

FeedbackText GeodesicControlPointFeedback(int triangle, double b1, double b2, double b3) {
    FeedbackText t{"Geodesic Line Control Point:", {}};
    std::string index = std::to_string(triangle);
    if (index.size() < 8) index.insert(0, 8 - index.size(), ' ');
    t.lines.push_back("Triangle index: " + index);
    t.lines.push_back("Barycentrics: " + FormatColumn(b1, 8, 5) + "  " + FormatColumn(b2, 8, 5) + "  " +
                      FormatColumn(b3, 8, 5));
    return t;
}

}  // namespace orvane
