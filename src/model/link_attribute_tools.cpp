// Link attribute rewrites and the widening of the solver's node group.

#include "model/link_attribute_tools.h"

#include <algorithm>
#include <cmath>

#include "model/geometry_kit.h"
#include "model/node_key.h"

namespace orvane {
namespace {

int LinkCount(const OrvaneDynamicModel& model) { return std::clamp(model.NumberOfAllLinks, 0, OrvaneDynamicModel::MaxLinks); }

bool EndsAreNodes(const OrvaneDynamicModel& model, int i) {
    const int a = model.LinkNodeA[i], b = model.LinkNodeB[i];
    return a >= 1 && a <= model.NumberOfAllNodes && b >= 1 && b <= model.NumberOfAllNodes;
}

}  // namespace

void ElastifyModel(OrvaneDynamicModel& model) { model.NumberOfElasticLinks = model.NumberOfAllLinks; }

void ScaleSelectedLinks(OrvaneDynamicModel& model, LinkAttribute attribute, double factor) {
    for (int i = 1; i <= LinkCount(model); ++i) {
        if (model.LinkSelected[i] == 0) continue;
        switch (attribute) {
            case LinkAttribute::ForceDensity: model.LinkForceDensity[i] *= factor; break;
            case LinkAttribute::Stiffness: model.LinkStiffness[i] *= factor; break;
            case LinkAttribute::UnstressedLength: model.LinkUnstressedLength[i] *= factor; break;
        }
    }
}

void ScaleCableStiffnesses(OrvaneDynamicModel& model, double factor) {
    for (int i = 1; i <= LinkCount(model); ++i) {
        if (IsCableLink(model, i)) model.LinkStiffness[i] *= factor;
    }
}

MateriResult MateriLinks(OrvaneDynamicModel& model) {
    MateriResult result;
    for (int i = 1; i <= LinkCount(model); ++i) {
        const double EA = model.LinkStiffness[i], q = model.LinkForceDensity[i];
        if (!(EA >= 0.00001)) {
            ++result.skippedLowStiffness;
            continue;
        }
        if (!EndsAreNodes(model, i)) {
            ++result.skippedBadEnds;
            continue;
        }
        const double L = LinkCurrentLength(model, i);
        const double h = EA + q * L;
        if (!(std::fabs(h) >= 0.0001)) {
            ++result.skippedSingular;
            continue;
        }
        model.LinkUnstressedLength[i] = EA * L / h;
    }
    return result;
}

void SetCompressionLinkLengthsToCurrent(OrvaneDynamicModel& model) {
    const int n = std::min(std::clamp(model.NumberOfCompressiveLinks, 0, OrvaneDynamicModel::MaxLinks), LinkCount(model));
    for (int i = 1; i <= n; ++i) {
        if (!EndsAreNodes(model, i)) continue;
        const int a = model.LinkNodeA[i], b = model.LinkNodeB[i];
        const Vector3f d(float(model.NodePositionX[a] - model.NodePositionX[b]),
                         float(model.NodePositionY[a] - model.NodePositionY[b]),
                         float(model.NodePositionZ[a] - model.NodePositionZ[b]));
        model.LinkUnstressedLength[i] = d.Length();
    }
}

double StressRatioForPosition(int position, int min, int max) {
    const double range = static_cast<double>(max) - static_cast<double>(min);
    if (range == 0.0) return 1.0;
    const double p = position;
    return p <= 0 ? p / range + 1.0 : 2.0 * p / range + 1.0;
}

void ApplyStressRatio(OrvaneDynamicModel& model, double previousRatio, double ratio) {
    const double previous = (std::isfinite(previousRatio) && previousRatio > 0.0) ? previousRatio : 1.0;
    for (int i = 1; i <= LinkCount(model); ++i) {
        if (model.LinkSelected[i] == 0) continue;
        model.LinkForceDensity[i] = model.LinkForceDensity[i] / previous * ratio;
    }
}

void MakeAllNodesFreeOrPartial(OrvaneDynamicModel& model) {
    model.NumberOfFreeOrPartiallyFixedNodes = model.NumberOfAllNodes;
    model.NumberOfFullyFixedNodes = 0;
}

}  // namespace orvane
