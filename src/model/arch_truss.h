#pragma once
// An arch truss in place of a straight membrane edge. The edge is the chain of 18 nodes E_0..E_17 keyed
// 99000001, 90120001..90120016, 99000006 (17 segments); a double-boundary edge has a second chain F_0..F_17
// keyed 99001001, 91120001..91120016, 99001006. Over segment i the truss has depth h and width l that vary
// from the ends' values to the middle's as s = sin(i pi / 16) (peaking at segment 8), measured from the
// segment's midpoint Mi along r = normalise(Mi - c), c = (10, 10, -4), and along the arch plane's normal
// n = normalise((E_0 - c) x (E_17 - c)): A_i = Mi + h r + l n, B_i = Mi + h r - l n.
//  - Single boundary: new chord nodes 90126001 + i at A_i and 90127001 + i at B_i joined to the edge nodes.
//  - Double boundary: new nodes 90126001 + i (i = 0..17) at the edge's old positions; F_i moves to A_i and
//    E_i to B_i, and the truss joins the three.
// Every member is a compression link with force density 1 and EA 6000; unstressed lengths become the current
// ones. Arithmetic is in single precision, like the geometry kit.

#include <array>
#include <cstdint>
#include <string>

#include "model/orvane_dynamic_model.h"
#include "platform/console_sink.h"

namespace orvane {

constexpr int ArchBoundaryNodeCount = 18;
using ArchBoundaryKeys = std::array<int32_t, ArchBoundaryNodeCount>;

// The keys of the first (0) or second (1) boundary chain, in order.
ArchBoundaryKeys ArchBoundaryChain(int boundary);

constexpr int32_t ArchChordKeyA = 90126001;  // + i: node A_i (single) or the old edge position g_i (double)
constexpr int32_t ArchChordKeyB = 90127001;  // + i: node B_i (single boundary only)
constexpr double ArchMemberForceDensity = 1.0;
constexpr double ArchMemberStiffness = 6000.0;

struct ArchTrussSettings {
    double endsDepth = 0.8, middleDepth = 0.8;  // S and U (model units)
    double endsWidth = 0.8, middleWidth = 0.8;  // V and W (model units)
    bool doubleBoundary = true;
};

// Empty when `model` holds every key of the chains the truss needs and has room for its nodes and members
// (34 nodes and 150 links at most); otherwise the reason, naming the first missing key.
std::string CheckArchTrussPossible(const OrvaneDynamicModel& model, bool doubleBoundary);

struct ArchTrussResult {
    int members = 0;         // compression links inserted
    int skippedMembers = 0;  // members whose ends coincide (a truss of no width): not built
};

// Builds the truss on `model` (check with CheckArchTrussPossible first), sets every compression link's L0
// to its current length and frees the edge: single boundary E_1..E_16, double boundary every node of both
// chains (freedom flags 1, 1, 1; position unchanged). A member whose two ends coincide would have no length,
// which the solver cannot take: it is left out and counted.
ArchTrussResult CreateArchTruss(OrvaneDynamicModel& model, const ArchTrussSettings& settings);

}  // namespace orvane
