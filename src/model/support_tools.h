#pragma once
// Supports for the fixed corners of a form-found membrane. Each corner (a node keyed above 99000000) gets a
// support chosen from the direction of its reaction R (its residual after an equilibrium run, normalised):
// a single tie to the ground, a single mast to the ground, or a mast with a back-stay tie. Support nodes are
// new fully fixed ground nodes keyed "9971" (tie anchor) or "9972" (mast foot) followed by characters 5 to 8
// of the corner key (corner 99000001: 99710001 and 99720001); every member has force density 1 and EA 6000.
// Arithmetic is in single precision, like the geometry kit.

#include <cstdint>
#include <string>
#include <vector>

#include "model/geometry_kit.h"
#include "model/orvane_dynamic_model.h"
#include "platform/console_sink.h"

namespace orvane {

constexpr int32_t SupportCornerKeyFloor = 99000000;
constexpr int32_t TieAnchorKeyPrefix = 9971;
constexpr int32_t MastFootKeyPrefix = 9972;
constexpr double SupportMemberForceDensity = 1.0;
constexpr double SupportMemberStiffness = 6000.0;

// `prefix` (four digits) followed by characters 5 to 8 of the decimal text of `cornerKey` (as many as it
// has).
int32_t SupportNodeKey(int32_t prefix, int32_t cornerKey);

enum class SupportKind {
    None,        // the reaction has no vertical part
    Tie,         // kind 1: a tie along the reaction to the ground
    Mast,        // kind 2: a mast along the reaction to the ground
    MastAndTie,  // kind 3: a mast and a back-stay tie
};

struct SupportSettings {
    bool upwardMastAndTie = false;   // "Upward by mast and tie"
    bool downwardMastAndTie = true;  // "Downward by mast and tie"
    double mastBottomInset = 0.5;    // m: the mast foot lies m P.z |R.xy| from the corner, along R
    double tieOffset = 0.5;          // o: the tie anchor lies o P.z |R.xy| from the corner, against R
    double tieReach = 3.0;  // a single tie reaching the ground this far away or farther (horizontally)
                            // becomes a mast and tie
};

// The kind for a unit reaction R: none when R.z is 0; above 0.001 a tie (mast and tie when upward ones are
// asked for); otherwise a mast (mast and tie when downward ones are asked for). The tie's reach is not
// considered here.
SupportKind ChooseSupportKind(const Vector3f& unitReaction, const SupportSettings& settings);

// Empty when every corner of `model` can get its support nodes and members within the record's capacities,
// else the reason (the model would need two nodes and two links more per corner at most).
std::string CheckSupportsFit(const OrvaneDynamicModel& model);

struct SupportsResult {
    int ties = 0, masts = 0, mastsAndTies = 0;
    int onGround = 0;  // corners at z = 0: a member would have no length, so they get none
    int unusable = 0;  // corners whose reaction is not a finite number: reported, no support
};

// Adds a support to every corner among nodes 1..NumberOfAllNodes (nodes added here are not visited), from its
// position P and its residual as reaction R:
//  - tie: ground point Q = P + t R with t = -P.z / R.z, anchor node at Q, tie corner -> anchor with L0 |P -
//  Q|;
//    when Q lies settings.tieReach or farther from P horizontally, a mast and tie instead;
//  - mast: mast-foot node at the same Q, compression link corner -> foot with L0 |P - Q|;
//  - mast and tie: foot M = (P.x + m R.x P.z, P.y + m R.y P.z, 0), anchor T = (P.x - o R.x P.z,
//    P.y - o R.y P.z, 0), a compression link to M and a tie to T, each with L0 its distance from P.
// A support node whose key is already in the model is used where it stands. A corner at z = 0 would get
// members of no length (the solver cannot take them): it gets none and is reported on `console` with
// "Model.CreateSupports: ". Call CheckSupportsFit first: members that do not fit are refused by the record.
SupportsResult CreateSupports(OrvaneDynamicModel& model, const SupportSettings& settings,
                              ConsoleSink* console);

// The "Debug fixity" listing of `model`: the three node counts ("NumberOfAllNodes = %12d" ...), then every
// node 1..NumberOfAllNodes as "%12d %14.4f %14.4f %14.4f %1d%1d%1d" (key, x, y, z, freedom flags), preceded
// by a line "Free" before node 1 and "Fixed" before node NumberOfFreeOrPartiallyFixedNodes + 1. Numbers in
// the C locale.
std::vector<std::string> NodeFixityListing(const OrvaneDynamicModel& model);

}  // namespace orvane
