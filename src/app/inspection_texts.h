#pragma once
// The inspection texts of the 3D view's feedback panel and the nearest-object searches behind them: plain
// functions over a model, with no window and no GL, so every text is checked headless.
//
// Numbers are written as C's "%w.df" would write them in the C locale ("." separator, right-aligned in w
// characters), whatever the user's locale.

#include <functional>
#include <string>
#include <vector>

#include "model/orvane_dynamic_model.h"

namespace orvane {

// A caption for FeedbackTextLabel and the lines of FeedbackTextMemo.
struct FeedbackText {
    std::string label;
    std::vector<std::string> lines;
};

// `value` as "%<width>.<decimals>f" in the C locale.
std::string FormatColumn(double value, int width, int decimals);

// Of the candidates 0..count-1, each standing at the node `nodeOf`(k) of `model`, the one nearest to (x, y,
// z) and closer than `limit` (the lower k on a tie), or -1 when none is that near. A candidate whose node is
// no node of the model (0 included) is passed over.
int NearestCandidate(const OrvaneDynamicModel& model, int count, const std::function<int(int k)>& nodeOf,
                     double x, double y, double z, double limit);
// The node among 1..NumberOfAllNodes nearest to (x, y, z) and closer than `limit` (the lower index on a tie),
// 0 when none is that near.
int NearestNode(const OrvaneDynamicModel& model, double x, double y, double z, double limit);
// The cable link (IsCableLink) whose segment passes nearest to (x, y, z) and closer than `limit` (the lower
// index on a tie), 0 when none. Links with an end outside the nodes are skipped.
int NearestCableLink(const OrvaneDynamicModel& model, double x, double y, double z, double limit);

// "Corner:" with the node's key, position and residuals (the support reactions at its fixed directions).
// A node index outside 1..NumberOfAllNodes gives the caption alone.
FeedbackText CornerFeedback(const OrvaneDynamicModel& model, int node);
// "Cable:" with the cable's key (four digits), the link's lengths, strain, stiffness or force density and its
// force. A link index outside 1..NumberOfAllLinks (or with an end outside the nodes) gives the caption alone.
FeedbackText CableFeedback(const OrvaneDynamicModel& model, int link);

// What the textile element text shows; lengths in model units, forces in the model's force unit.
struct TextileElementInspection {
    int rootKey = 0;
    bool found = false;  // the element was found again by its root node; without it only the heading is shown
    double Lw = 0, Lf = 0;  // current warp and weft lengths
    enum class WarpLinkKind { None, Elastic, ForceDensity } warpLink = WarpLinkKind::None;
    double L0w = 0, L0f = 0;              // unstressed lengths of the warp and weft links
    double EAw = 0, EAf = 0;              // their stiffnesses
    double qw = 0, qf = 0;                // their force densities
    double R = 0;                         // the weft link's unstressed length when the element was made
    double Fw = 0, Ff = 0;                // equilibrium forces
    double responseW = 0, responseF = 0;  // forces of the response surfaces (0, 0 when outside them)
};
FeedbackText TextileElementFeedback(const TextileElementInspection& e);

// "Geodesic Line Control Point:" with the surface triangle and the point's barycentric coordinates in it.
FeedbackText GeodesicControlPointFeedback(int triangle, double b1, double b2, double b3);

}  // namespace orvane
