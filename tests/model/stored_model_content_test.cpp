// What a model file keeps decides whether a model changed: every field the files write counts, and nothing
// else does (the name, selections, loads, residuals, solver settings, slots past the counts).
#include "model/stored_model_content.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "support/model_building.h"

namespace orvane {
namespace {

using namespace orvane::testing;

// Three nodes, two links, one T-element and one triangle.
std::unique_ptr<OrvaneDynamicModel> SmallModel() {
    auto m = std::make_unique<OrvaneDynamicModel>();
    AppendNode(*m, 1.0, 2.0, 3.0, kFree);
    AppendNode(*m, 4.0, 5.0, 6.0);
    AppendNode(*m, 7.0, 8.0, 9.0);
    AppendLink(*m, 1, 2, 1.5, 100.0, 2.0);
    AppendLink(*m, 2, 3, 2.5, 200.0, 3.0);
    AppendTriangle(*m, 1, 2, 3);
    m->NumberOfTElements = 1;
    m->TElementNodeA[1] = 2;
    m->TElementNodeB[1] = 3;
    m->TElementWeightA[1] = 0.25;
    m->TElementWeightB[1] = 0.75;
    return m;
}

TEST(StoredModelContent, EveryFieldTheFilesWriteCountsAndNothingElse) {
    using Edit = std::function<void(OrvaneDynamicModel&)>;
    const struct {
        const char* what;
        Edit edit;
        bool counts;
    } cases[] = {
        {"node key", [](auto& m) { m.NodeKey[2] = 99; }, true},
        {"node x", [](auto& m) { m.NodePositionX[1] += 1e-12; }, true},
        {"node y", [](auto& m) { m.NodePositionY[3] = -m.NodePositionY[3]; }, true},
        {"node z", [](auto& m) { m.NodePositionZ[2] = std::nan(""); }, true},
        {"freedom", [](auto& m) { m.NodeFreeZ[1] = 0; }, true},
        {"link end", [](auto& m) { m.LinkNodeB[1] = 3; }, true},
        {"L0", [](auto& m) { m.LinkUnstressedLength[2] *= 2; }, true},
        {"q", [](auto& m) { m.LinkForceDensity[1] *= 2; }, true},
        {"EA", [](auto& m) { m.LinkStiffness[2] += 1; }, true},
        {"T-element node", [](auto& m) { m.TElementNodeA[1] = 1; }, true},
        {"T-element weight", [](auto& m) { m.TElementWeightA[1] = 0.5; }, true},
        {"triangle corner", [](auto& m) { m.TriangleNodeC[1] = 1; }, true},
        {"a link more", [](auto& m) { AppendLink(m, 1, 3); }, true},
        {"a triangle less", [](auto& m) { m.DeleteTriangle(1); }, true},
        {"elastic count", [](auto& m) { m.NumberOfElasticLinks = 1; }, true},
        {"name", [](auto& m) { m.Name = "elsewhere.ovm"; }, false},
        {"selections", [](auto& m) { m.NodeSelected[1] = m.LinkSelected[2] = 1; }, false},
        {"loads", [](auto& m) { m.NodalLoadZ[1] = -5; }, false},
        {"residuals", [](auto& m) { m.NodalResidualX[2] = 0.1; }, false},
        {"solver settings", [](auto& m) { m.EPS = 0.5, m.MaxOuterIterations = 7; }, false},
        {"a slot past the count", [](auto& m) { m.NodePositionX[4] = 1; }, false},
        {"imported mesh",
         [](auto& m) {
             m.Imported.vertices.push_back({1, 2, 3});
         },
         false},
    };
    const auto base = SmallModel();
    const StoredModelContent before = StoredModelContent::Of(*base);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto m = std::make_unique<OrvaneDynamicModel>(*base);
        c.edit(*m);
        EXPECT_EQ(StoredModelContent::Of(*m) != before, c.counts);
    }
}

// A value that is not a number equals itself, so such a model is not changed for ever.
TEST(StoredModelContent, AModelWithAValueThatIsNotANumberEqualsItself) {
    const auto m = SmallModel();
    m->NodePositionZ[1] = std::nan("");
    EXPECT_TRUE(StoredModelContent::Of(*m) == StoredModelContent::Of(*m));
}

// Counts past the capacities (or below zero), as a damaged record could hold, read nothing past the arrays.
TEST(StoredModelContent, CountsBeyondTheCapacitiesReadOnlyTheRecord) {
    auto m = std::make_unique<OrvaneDynamicModel>();
    m->NumberOfAllNodes = OrvaneDynamicModel::MaxNodes + 7;
    m->NumberOfAllLinks = OrvaneDynamicModel::MaxLinks + 1;
    m->NumberOfTElements = OrvaneDynamicModel::MaxTElements * 2;
    m->NumberOfTriangles = -3;
    const StoredModelContent full = StoredModelContent::Of(*m);
    m->NodePositionX[OrvaneDynamicModel::MaxNodes] = 1;
    EXPECT_TRUE(StoredModelContent::Of(*m) != full) << "the last node counts";
}

}  // namespace
}  // namespace orvane
