// Link attribute rewrites, the stress ratio and the selection tools: scaling only what is selected (or every
// cable), "Materi" checked against the elastic law it is meant to match, struts taking their current length,
// the slider's ratios and their round trip, and the selection classes by node key.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "model/link_attribute_tools.h"
#include "model/node_key.h"
#include "model/selection_tools.h"
#include "model_file_test_support.h"

namespace orvane {
namespace {

using testing::NewModel;

// Nodes with the given keys on the x axis at x = 0, 3, 6 ... and links between consecutive nodes.
std::unique_ptr<OrvaneDynamicModel> Chain(std::initializer_list<int32_t> keys) {
    auto m = NewModel();
    int i = 0;
    for (int32_t key : keys) {
        ++i;
        m->NodeKey[i] = key;
        m->NodePositionX[i] = 3.0 * (i - 1);
    }
    m->NumberOfAllNodes = m->NumberOfFullyFixedNodes = i;
    for (int l = 1; l < i; ++l) {
        m->LinkNodeA[l] = l;
        m->LinkNodeB[l] = l + 1;
        m->LinkForceDensity[l] = 1.0;
        m->LinkStiffness[l] = 100.0;
        m->LinkUnstressedLength[l] = 2.0;
    }
    m->NumberOfAllLinks = i - 1;
    return m;
}

TEST(LinkAttributes, ScalingTouchesOnlySelectedLinks) {
    auto m = Chain({1, 2, 3, 4});
    m->LinkSelected[2] = 1;
    m->LinkSelected[3] = 7;  // any non-zero flag counts as selected
    ScaleSelectedLinks(*m, LinkAttribute::ForceDensity, 2.0);
    ScaleSelectedLinks(*m, LinkAttribute::ForceDensity, 2.0);
    ScaleSelectedLinks(*m, LinkAttribute::Stiffness, 0.5);
    ScaleSelectedLinks(*m, LinkAttribute::UnstressedLength, 3.0);
    EXPECT_EQ(m->LinkForceDensity[1], 1.0);
    EXPECT_EQ(m->LinkForceDensity[2], 4.0);  // two clicks with factor 2
    EXPECT_EQ(m->LinkForceDensity[3], 4.0);
    EXPECT_EQ(m->LinkStiffness[1], 100.0);
    EXPECT_EQ(m->LinkStiffness[2], 50.0);
    EXPECT_EQ(m->LinkUnstressedLength[1], 2.0);
    EXPECT_EQ(m->LinkUnstressedLength[3], 6.0);
}

TEST(LinkAttributes, CableStiffnessesScaleWhateverTheSelection) {
    // Links: 9.. to 8.. (cable), 8.. to 4.. (textile), 4.. to 9.. (textile).
    auto m = Chain({91000001, 81000002, 41000003, 99000001});
    ScaleCableStiffnesses(*m, 3.0);
    EXPECT_EQ(m->LinkStiffness[1], 300.0);
    EXPECT_EQ(m->LinkStiffness[2], 100.0);
    EXPECT_EQ(m->LinkStiffness[3], 100.0);
}

TEST(LinkAttributes, ElastifyMakesEveryLinkElastic) {
    auto m = Chain({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    m->NumberOfElasticLinks = 3;
    ElastifyModel(*m);
    EXPECT_EQ(m->NumberOfElasticLinks, 12);
}

TEST(Materi, UnstressedLengthsMakeTheElasticLawGiveTheForceDensityForce) {
    auto m = Chain({1, 2, 3, 4, 5});
    // Link 1: q = 2, EA = 100 at L = 3 (a worked case: L0 = 100 * 3 / 106); link 2: EA below the limit;
    // link 3: EA + q L = 0; link 4: an ordinary link after the skipped ones.
    m->LinkForceDensity[1] = 2.0;
    m->LinkStiffness[2] = 0.000001;
    m->LinkForceDensity[3] = -100.0 / 3.0;
    m->LinkForceDensity[4] = 0.5;
    m->LinkStiffness[4] = 40.0;
    const MateriResult r = MateriLinks(*m);
    EXPECT_EQ(r.skippedLowStiffness, 1);
    EXPECT_EQ(r.skippedSingular, 1);
    EXPECT_EQ(r.skippedBadEnds, 0);
    EXPECT_DOUBLE_EQ(m->LinkUnstressedLength[1], 300.0 / 106.0);
    EXPECT_EQ(m->LinkUnstressedLength[2], 2.0);  // skipped links keep theirs
    EXPECT_EQ(m->LinkUnstressedLength[3], 2.0);
    // The converted links after the skipped ones obey the law they were converted for.
    m->NumberOfElasticLinks = 4;
    for (int i : {1, 4}) {
        EXPECT_NEAR(LinkForceLaw(*m, i, 3.0), m->LinkForceDensity[i] * 3.0, 1e-12) << "link " << i;
    }
}

TEST(Materi, LinksNamingMissingNodesAreSkipped) {
    auto m = Chain({1, 2, 3});
    m->LinkNodeB[1] = 99;
    const MateriResult r = MateriLinks(*m);
    EXPECT_EQ(r.skippedBadEnds, 1);
    EXPECT_EQ(m->LinkUnstressedLength[1], 2.0);
    EXPECT_DOUBLE_EQ(m->LinkUnstressedLength[2], 300.0 / 103.0);
}

TEST(LinkAttributes, StrutsTakeTheirCurrentLength) {
    auto m = Chain({1, 2, 3});
    m->NodePositionY[2] = 4.0;  // link 1 runs from (0, 0, 0) to (3, 4, 0): length 5
    m->NumberOfCompressiveLinks = m->NumberOfElasticLinks = 1;
    SetCompressionLinkLengthsToCurrent(*m);
    EXPECT_FLOAT_EQ(m->LinkUnstressedLength[1], 5.0f);
    EXPECT_EQ(m->LinkUnstressedLength[2], 2.0);  // not a strut
}

TEST(StressRatio, SliderPositionsGiveTheirRatios) {
    const struct {
        int position;
        double ratio;
    } cases[] = {{-100, 0.5}, {-50, 0.75}, {0, 1.0}, {50, 1.5}, {100, 2.0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(StressRatioForPosition(c.position, -100, 100), c.ratio);
    EXPECT_EQ(StressRatioForPosition(5, 3, 3), 1.0);
}

TEST(StressRatio, MovingOutAndBackRestoresTheForceDensities) {
    auto m = Chain({1, 2, 3});
    m->LinkSelected[1] = 1;
    m->LinkForceDensity[2] = 3.0;
    // From start (nothing applied yet: 0) to 1:2, then back to 1:1.
    ApplyStressRatio(*m, 0.0, 2.0);
    EXPECT_EQ(m->LinkForceDensity[1], 2.0);
    ApplyStressRatio(*m, 2.0, 1.0);
    EXPECT_EQ(m->LinkForceDensity[1], 1.0);
    ApplyStressRatio(*m, 1.0, 0.5);
    EXPECT_EQ(m->LinkForceDensity[1], 0.5);
    EXPECT_EQ(m->LinkForceDensity[2], 3.0);  // not selected
}

TEST(NodeGroups, MakeAllNodesFreeOrPartialWidensTheSolverGroup) {
    auto m = Chain({1, 2, 3});
    m->NumberOfFreeOrPartiallyFixedNodes = 1;
    m->NumberOfFullyFixedNodes = 2;
    MakeAllNodesFreeOrPartial(*m);
    EXPECT_EQ(m->NumberOfFreeOrPartiallyFixedNodes, 3);
    EXPECT_EQ(m->NumberOfFullyFixedNodes, 0);
    EXPECT_EQ(m->NumberOfAllNodes, 3);
}

TEST(Selection, NodesAllNoneInvertedAndFixed) {
    auto m = Chain({1, 2, 3, 4});
    m->NumberOfFreeOrPartiallyFixedNodes = 2;
    m->NumberOfFullyFixedNodes = 2;
    m->NodeSelected[1] = 5;
    InvertNodeSelection(*m);
    EXPECT_EQ(m->NodeSelected[1], 0);
    EXPECT_EQ(m->NodeSelected[2], 1);
    SetAllNodesSelected(*m, 0);
    SelectFixedNodes(*m);
    EXPECT_EQ((std::vector<int>{m->NodeSelected[1], m->NodeSelected[2], m->NodeSelected[3], m->NodeSelected[4]}),
              (std::vector<int>{0, 0, 1, 1}));
    SetAllNodesSelected(*m, 1);
    EXPECT_EQ(m->NodeSelected[1] + m->NodeSelected[2] + m->NodeSelected[3] + m->NodeSelected[4], 4);
}

TEST(Selection, LinkClassesAddToTheSelection) {
    // Links: cable (9 to 8), weft (digits 5-8 equal), warp (neither), and a cable whose digits 5-8 match.
    auto m = Chain({91000001, 81000002, 41000002, 41010003, 91010003, 81010003});
    // 1: 91000001-81000002 cable; 2: 81000002-41000002 weft; 3: 41000002-41010003 warp;
    // 4: 41010003-91010003 weft; 5: 91010003-81010003 cable and weft.
    const auto selected = [&] {
        std::vector<int> s;
        for (int i = 1; i <= m->NumberOfAllLinks; ++i) s.push_back(m->LinkSelected[i]);
        return s;
    };
    SelectCableLinks(*m);
    EXPECT_EQ(selected(), (std::vector<int>{1, 0, 0, 0, 1}));
    SetAllLinksSelected(*m, 0);
    SelectWeftLinks(*m);
    EXPECT_EQ(selected(), (std::vector<int>{0, 1, 0, 1, 1}));
    SetAllLinksSelected(*m, 0);
    SelectWarpLinks(*m);
    EXPECT_EQ(selected(), (std::vector<int>{0, 0, 1, 0, 0}));
    SelectCableLinks(*m);  // adds; keeps what was selected
    EXPECT_EQ(selected(), (std::vector<int>{1, 0, 1, 0, 1}));
    InvertLinkSelection(*m);
    InvertLinkSelection(*m);
    EXPECT_EQ(selected(), (std::vector<int>{1, 0, 1, 0, 1}));
}

}  // namespace
}  // namespace orvane
