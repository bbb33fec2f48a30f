#pragma once
// Contacting: letting the membrane rest on a body.
//
// - Sphere: the unrestrained node nearest the sphere's centre that lies inside the sphere (grown by an
// offset)
//   is moved onto the sphere and held there by a restraint link to a new fixed anchor node, one node a pass.
//   Restraint anchors carry the keys ContactRestraintKeyBase + 1 upwards (RestraintCount counts them).
// - Strut from the origin: a fixed node at the origin and a compression link to a chosen node.
// - Prop: a fixed node at the nearest point of the props mesh (FindNearestSurfacePoint on AuxiliaryModel).
//
// Every operation checks the model's capacities before it changes anything, so a refused step leaves the
// model as it was.

#include <cstdint>

#include "model/geometry_kit.h"
#include "model/node_key.h"
#include "model/orvane_dynamic_model.h"
#include "model/surface_measures.h"
#include "platform/console_sink.h"

namespace orvane {

// Number of restraint anchors made since the last removal (0 at start); restraint k has key
// ContactRestraintKeyBase + k.
extern int RestraintCount;

// Nodes keyed in this range are never restrained (restraint anchors, seams and other helper nodes).
constexpr int32_t kFirstUnrestrainableKey = 50000000;
constexpr int32_t kLastUnrestrainableKey = 89999999;
// Passes of the sphere loop at most, one restraint a pass.
constexpr int kMaxSphereRestraintPasses = 50;
// Force density and stiffness of every link made here.
constexpr double kContactLinkForceDensity = 1.0;
constexpr double kContactLinkStiffness = 1000.0;
// Distance of an outside anchor from the sphere's centre.
constexpr float kOutsideAnchorDistance = 100.0f;
// Start value of the nearest-node searches (single precision): nothing farther is ever found.
constexpr float kNearestNodeSearchLimit = 10000000.0f;

// The smallest key at or above `first` that no node of `model` carries.
int32_t FirstUnusedNodeKey(const OrvaneDynamicModel& model, int32_t first);

// The node among 1..`lastNode` of `model` whose position (in single precision) lies nearest P; the lowest
// index wins ties. 0 when there is none. `distance` receives its distance (kNearestNodeSearchLimit when
// none).
int FindNearestNodeUpTo(const OrvaneDynamicModel& model, int lastNode, const Vector3f& P, float& distance);

// "Middle": a new fully fixed node at the origin and a compression link from it to `node` (force density 1,
// EA 1000, unstressed length the node's distance from the origin). The new node takes the key
// NumberOfAllNodes + 1, or the next unused key above it when that one is taken. Returns the new node's key,
// or 0 (an "Error!" line starting with `operation` on `console`, model unchanged) when `node` is no node of
// the model or there is no room for another node and link.
int32_t AddStrutFromOrigin(OrvaneDynamicModel& model, int node, ConsoleSink* console, const char* operation);

// "On prop": a new fully fixed node at `point` with the key NumberOfAllNodes + 1 (or the next unused key
// above it). Returns the key, or 0 (reported, model unchanged) when the model is full.
int32_t AddFixedNodeAt(OrvaneDynamicModel& model, const Vector3f& point, ConsoleSink* console,
                       const char* operation);

// The point of the props mesh `props`, placed as the view draws it (each vertex P at translation + scale * P,
// per axis), nearest P; triangle 0 when the mesh has no triangle within reach (FindNearestSurfacePoint's
// limit).
NearestSurfacePoint FindNearestPointOnPlacedProps(const OrvaneDynamicModel& props,
                                                  const Vector3f& translation, const Vector3f& scale,
                                                  const Vector3f& P);

// The sphere of a restraint run and the kind of restraint.
struct SphereRestraintSettings {
    Vector3f centre;      // c, model units
    double radius = 5.0;  // r
    double offset = 0.1;  // δ: nodes closer than r + δ to c count as inside
    bool inside = true;   // anchors at the centre (struts of length r + δ); else 100 out along the ray
    bool tie = false;     // elastic ties instead of compression links
};

// NodeSelected of nodes 1..NumberOfAllNodes := 1 for keys kFirstUnrestrainableKey..kLastUnrestrainableKey
// (never restrained), else 0 (free to be restrained).
void PrepareSphereRestraintFlags(OrvaneDynamicModel& model);

// What one pass of the sphere loop did.
struct SphereRestraintPass {
    enum class Result { Restrained, NoNodeInside, NoRoom } result = Result::NoNodeInside;
    int node = 0;           // the restrained node's index
    int32_t nodeKey = 0;    // and key
    float distance = 0;     // its distance from the centre before it was moved
    int32_t anchorKey = 0;  // the new anchor's key
};

// One pass: the node with NodeSelected 0 nearest the centre whose distance d < r + δ is flagged (NodeSelected
// 1), moved onto the sphere along the ray from the centre (straight up when it sits on the centre) and
// restrained: RestraintCount grows (skipping keys already in the model), a fixed anchor node is added
// (flagged too, so it is never restrained itself) and the restraint link runs from the anchor to the node.
// NoNodeInside when no such node exists; NoRoom (reported on `console` under `operation`, model unchanged)
// when the model cannot take another node and link.
SphereRestraintPass RestrainNearestNodeOntoSphere(OrvaneDynamicModel& model,
                                                  const SphereRestraintSettings& sphere, int& restraintCount,
                                                  ConsoleSink* console, const char* operation);

// Removes restraints 1..restraintCount (their links and triangles first, then the anchor nodes) and sets
// restraintCount to 0. NodeSelected flags are left as they are.
void RemoveRestraints(OrvaneDynamicModel& model, int& restraintCount);

}  // namespace orvane
