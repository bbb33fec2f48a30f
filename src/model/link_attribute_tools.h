#pragma once
// Rewrites of link attributes and node groups of a model, the arithmetic behind the main window's
// form-finding controls: elastify, scaling of q, EA and L0, "Materi" (unstressed lengths that make the
// elastic law give the force-density force), strut lengths set to the current ones, the stress ratio, and
// widening the solver's node group to every node.
//
// Links are 1..NumberOfAllLinks; q is the force density, EA the stiffness, L0 the unstressed length.

#include "model/orvane_dynamic_model.h"

namespace orvane {

// Every link follows the elastic law with its own L0 and EA: NumberOfElasticLinks := NumberOfAllLinks.
void ElastifyModel(OrvaneDynamicModel& model);

enum class LinkAttribute { ForceDensity, Stiffness, UnstressedLength };

// Multiplies the attribute of every selected link (LinkSelected not 0) by `factor`.
void ScaleSelectedLinks(OrvaneDynamicModel& model, LinkAttribute attribute, double factor);

// Multiplies EA of every cable link (both end keys begin with "9" or "8"), selected or not, by `factor`.
void ScaleCableStiffnesses(OrvaneDynamicModel& model, double factor);

// What MateriLinks left alone.
struct MateriResult {
    int skippedLowStiffness = 0;  // EA below 0.00001: no elastic law to match
    int skippedSingular = 0;      // |EA + q L| below 0.0001: no unstressed length gives the force
    int skippedBadEnds = 0;       // an end index that names no node
};

// For every link with EA >= 0.00001: with L its current length and h = EA + q L (|h| >= 0.0001),
// L0 := EA L / h, so that EA (L - L0) / L0 equals q L. Links that do not qualify are skipped and counted; the
// others are converted all the same.
MateriResult MateriLinks(OrvaneDynamicModel& model);

// L0 := current length (computed from single-precision positions) for the compression links
// 1..NumberOfCompressiveLinks whose ends name nodes.
void SetCompressionLinkLengthsToCurrent(OrvaneDynamicModel& model);

// The ratio of the stress-ratio slider at `position` in min..max: position / (max - min) + 1 at or below 0,
// 2 position / (max - min) + 1 above (0.5 at -100, 1 at 0, 2 at 100 for the range -100..100). A range of
// zero width gives 1.
double StressRatioForPosition(int position, int min, int max);

// q := q / previousRatio * ratio for every selected link; a previousRatio of 0 (none applied yet) or one that
// is not a finite positive number counts as 1.
void ApplyStressRatio(OrvaneDynamicModel& model, double previousRatio, double ratio);

// Widens the solver's node group to every node: NumberOfFreeOrPartiallyFixedNodes := NumberOfAllNodes,
// NumberOfFullyFixedNodes := 0. The freedom flags alone then hold the fixed directions.
void MakeAllNodesFreeOrPartial(OrvaneDynamicModel& model);

}  // namespace orvane
