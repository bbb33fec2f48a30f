#pragma once
// Ponding: where rain water would collect on a membrane. The surface's triangles are cut with horizontal
// planes just below its lowest boundary point (a node keyed above 90000000); the highest plane whose cut
// forms closed loops gives the ponding contour, kept as fully fixed nodes (keys 77000001, 77000002, ... in
// the order of creation) joined by one tie per straight piece (force density, stiffness and unstressed
// length 0). The contour fits in a model record, so the contour model's capacities bound it.

#include <cstdint>

#include "model/orvane_dynamic_model.h"

namespace orvane {

constexpr int32_t PondingContourFirstKey = 77000001;
// Nodes keyed above this are the boundary and corner nodes whose lowest one starts the search.
constexpr int32_t PondingBoundaryKeyFloor = 90000000;
// The lowest boundary z when the model has no boundary node.
constexpr double PondingNoBoundaryZ = 10000.0;
// The search tries this many levels from the lowest boundary z downwards, 0.1 / 20 = 0.005 apart.
constexpr int PondingLevelCount = 20;
constexpr double PondingSearchDepth = 0.1;
// Contour ends closer than this in each of x, y and z are one point.
constexpr double PondingMergeTolerance = 0.001;

// The lowest z of the nodes 1..NumberOfAllNodes keyed above PondingBoundaryKeyFloor; PondingNoBoundaryZ when
// there is none (or a lower z is not below it).
double LowestBoundaryNodeZ(const OrvaneDynamicModel& surface);

// Empties `contour` and fills it with the cut of `surface`'s triangles by the plane z = level, over the
// square -2..22 in x and y (two plane triangles): each triangle of the surface and each plane triangle that
// cross in a segment add two nodes at its ends and a tie between them. Triangles naming no node are skipped.
// Returns false when the cut needs more nodes or links than the record holds: the pieces that fit are kept.
bool BuildPondingContour(const OrvaneDynamicModel& surface, double level, OrvaneDynamicModel& contour);

// Joins nodes that lie within `tolerance` of each other in each of x, y and z, and groups that such pairs
// chain together: every link end and triangle corner naming a node of a group names the group's first node.
// Nodes are not removed; a joined node is left without links. Node selection is not touched.
void MergeCoincidentNodes(OrvaneDynamicModel& model, double tolerance);

// The number of nodes 1..NumberOfAllNodes at which exactly k link ends meet (ends naming no node are not
// counted).
int CountNodesOfValence(const OrvaneDynamicModel& model, int k);

struct PondingContourResult {
    double lowestBoundaryZ = PondingNoBoundaryZ;
    bool hasBoundary = false;  // some node is keyed above PondingBoundaryKeyFloor
    int level = -1;            // 0..PondingLevelCount-1 of the closed contour kept, -1 when none closed
    double levelZ = 0.0;       // z of the contour kept (the last level tried when none closed)
    int truncatedLevels = 0;   // levels whose cut did not fit in the record (they do not count as closed)
};

// The ponding contour of `surface` into `contour`: levels z_k = zMin - k x 0.005, k = 0..19, from the lowest
// boundary z downwards; the first whose cut has a linked node and no open end (no node with one link end) is
// kept. When none qualifies the cut of the last level stays.
PondingContourResult CreatePondingContour(const OrvaneDynamicModel& surface, OrvaneDynamicModel& contour);

}  // namespace orvane
