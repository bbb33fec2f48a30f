// The feedback texts of the 3D view and the nearest-object searches behind them, on small hand-made models:
// numbers checked against C's printf in the C locale and against closed-form lengths and forces.
#include "app/inspection_texts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace orvane {
namespace {

// The texts' own printf formats are the oracle (tests run in the C locale).
template <class... T>
std::string Printf(const char* format, T... values) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

// Nodes with keys at positions; links between node indices; `elastic` links first.
std::unique_ptr<OrvaneDynamicModel> Model(const std::vector<std::pair<int32_t, std::array<double, 3>>>& nodes,
                                          const std::vector<std::pair<int, int>>& links, int elastic = 0) {
    auto m = std::make_unique<OrvaneDynamicModel>();
    for (const auto& [key, p] : nodes) {
        const int i = ++m->NumberOfAllNodes;
        m->NodeKey[i] = key;
        m->NodePositionX[i] = p[0];
        m->NodePositionY[i] = p[1];
        m->NodePositionZ[i] = p[2];
    }
    m->NumberOfFullyFixedNodes = m->NumberOfAllNodes;
    for (const auto& [a, b] : links) {
        const int i = ++m->NumberOfAllLinks;
        m->LinkNodeA[i] = a;
        m->LinkNodeB[i] = b;
    }
    m->NumberOfElasticLinks = elastic;
    return m;
}

TEST(InspectionTexts, ColumnsAreWrittenAsPrintfWritesThemInTheCLocale) {
    for (double v : {0.0, 1.0, -1.0, 0.123456, -0.000004, 12345.678915, 1.0e9, -99999.999996, 2.5e-6}) {
        EXPECT_EQ(FormatColumn(v, 10, 5), Printf("%10.5f", v)) << v;
        EXPECT_EQ(FormatColumn(v, 8, 2), Printf("%8.2f", v)) << v;
        EXPECT_EQ(FormatColumn(v, 10, 2), Printf("%10.2f", v)) << v;
    }
}

TEST(InspectionTexts, CornerShowsKeyPositionAndSupportReactions) {
    auto m = Model({{99000001, {1.5, -2.25, 6}}}, {});
    m->NodalResidualX[1] = 0.125;
    m->NodalResidualY[1] = -3;
    m->NodalResidualZ[1] = 1234.5;
    const FeedbackText t = CornerFeedback(*m, 1);
    EXPECT_EQ(t.label, "Corner:");
    EXPECT_EQ(t.lines, (std::vector<std::string>{
                           "Key: 99000001", Printf("Position:  %8.2f  %8.2f  %8.2f", 1.5, -2.25, 6.0),
                           Printf("Residuals: %8.2f  %8.2f  %8.2f", 0.125, -3.0, 1234.5)}));
    // An index that names no node (the model changed under the highlight) shows the caption alone.
    EXPECT_TRUE(CornerFeedback(*m, 2).lines.empty());
    EXPECT_TRUE(CornerFeedback(*m, 0).lines.empty());
}

TEST(InspectionTexts, CableShowsLengthsStrainAndForceOfItsLaw) {
    // A 3-4-5 triangle: every link is 5 long. Link 1 elastic (L0 4, EA 100): extension 1, strain 0.25, force
    // 25; link 2 force-density (q 2): force q L = 10.
    auto m =
        Model({{99000001, {0, 0, 0}}, {80010002, {3, 4, 0}}, {80010003, {6, 8, 0}}}, {{1, 2}, {2, 3}}, 1);
    m->NumberOfCompressiveLinks = 0;
    m->LinkUnstressedLength[1] = 4;
    m->LinkStiffness[1] = 100;
    m->LinkForceDensity[2] = 2;
    const FeedbackText elastic = CableFeedback(*m, 1);
    EXPECT_EQ(elastic.label, "Cable:");
    EXPECT_EQ(
        elastic.lines,
        (std::vector<std::string>{
            "Key: 8001", Printf("Stressed length:   %10.5f", 5.0), Printf("Unstressed length: %10.5f", 4.0),
            Printf("Extension:         %10.5f", 1.0), Printf("Strain:            %10.5f", 0.25),
            Printf("Stiffness:        %10.5f", 100.0), Printf("Force:             %10.5f", 25.0), ""}));
    const FeedbackText fd = CableFeedback(*m, 2);
    EXPECT_EQ(fd.lines, (std::vector<std::string>{"Key: 8001", Printf("Stressed length:   %10.5f", 5.0),
                                                  Printf("Force density:    %10.5f", 2.0),
                                                  Printf("Force:             %10.5f", 10.0), ""}));
    EXPECT_TRUE(CableFeedback(*m, 3).lines.empty());
}

TEST(InspectionTexts, TextileElementShowsTheBlockOfItsWarpLinkKind) {
    TextileElementInspection e;
    e.rootKey = 40010002;
    EXPECT_EQ(TextileElementFeedback(e).lines,
              (std::vector<std::string>{"Root node: 40010002", "                        Warp        Weft"}))
        << "an element that is not found again ends after the heading";

    e.found = true;
    e.Lw = 1.1, e.Lf = 2.2, e.L0w = 1.0, e.L0f = 2.0, e.R = 2.0 / 1.1, e.EAw = 500, e.EAf = 400;
    e.Fw = 3, e.Ff = 1.5, e.responseW = 2.5, e.responseF = 0.5;
    e.warpLink = TextileElementInspection::WarpLinkKind::Elastic;
    const auto lines = TextileElementFeedback(e).lines;
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[3], Printf("Unstressed lengths: %10.5f  %10.5f", 1.0, 2.0));
    EXPECT_EQ(lines[5], Printf("Strains:            %10.5f  %10.5f", 0.1, 0.1));
    EXPECT_EQ(lines[6], Printf("Real unstressed lengths: %10.5f  %10.5f", 1.0, 2.0 / 1.1));
    EXPECT_EQ(lines[8], Printf("Real strains:            %10.5f  %10.5f", 0.1, 0.21));
    EXPECT_EQ(lines[10], Printf("Equilibrium Forces: %10.5f  %10.5f", 3.0, 1.5));
    EXPECT_EQ(lines[11], Printf("Response Forces: %10.5f  %10.5f", 2.5, 0.5));
    EXPECT_EQ(lines[13], Printf("Force ratio: %10.2f", 2.0));

    e.warpLink = TextileElementInspection::WarpLinkKind::ForceDensity;
    e.qw = 0.5, e.qf = 0.25, e.Ff = 1e-6;
    const auto fd = TextileElementFeedback(e).lines;
    ASSERT_EQ(fd.size(), 8u);
    EXPECT_EQ(fd[3], Printf("Force densities:    %10.5f  %10.5f", 0.5, 0.25));
    EXPECT_EQ(fd[7], Printf("Force ratio: %10.2f", 0.0)) << "no ratio to a weft force of about 0";
    e.warpLink = TextileElementInspection::WarpLinkKind::None;
    EXPECT_EQ(TextileElementFeedback(e).lines.size(), 7u);
}

TEST(InspectionTexts, GeodesicControlPointNamesTriangleAndBarycentrics) {
    const FeedbackText t = GeodesicControlPointFeedback(17, 0.25, 0.5, 0.25);
    EXPECT_EQ(t.label, "Geodesic Line Control Point:");
    EXPECT_EQ(t.lines,
              (std::vector<std::string>{Printf("Triangle index: %8d", 17),
                                        Printf("Barycentrics: %8.5f  %8.5f  %8.5f", 0.25, 0.5, 0.25)}));
}

TEST(NearestObjects, NodesTieToTheLowerIndexAndRespectTheLimit) {
    auto m = Model({{1, {0, 0, 0}}, {2, {2, 0, 0}}, {3, {2, 0, 0}}}, {});
    EXPECT_EQ(NearestNode(*m, 1.9, 0, 0, 10000), 2) << "nodes 2 and 3 coincide: the lower index";
    EXPECT_EQ(NearestNode(*m, 0.9, 0, 0, 10000), 1);
    EXPECT_EQ(NearestNode(*m, 50, 0, 0, 10), 0);
    EXPECT_EQ(NearestNode(*Model({}, {}), 0, 0, 0, 10000), 0);
}

TEST(NearestObjects, TheCableUnderThePointIsFoundByItsSegmentNotByItsFirstEnd) {
    // Cable link 1 runs from (0, 0) to (10, 0); link 2 from (10, 0) to (11, 0); link 3 is a textile link.
    // A point over the middle of link 1 near its end B lies nearer to link 2's end A than to link 1's.
    auto m = Model({{80010001, {0, 0, 0}},
                    {80010002, {10, 0, 0}},
                    {80010003, {11, 0, 0}},
                    {40010001, {8, 0.1, 0}},
                    {40010002, {9, 0.1, 0}}},
                   {{1, 2}, {2, 3}, {4, 5}});
    EXPECT_EQ(NearestCableLink(*m, 8.5, 0.2, 0, 100000), 1);
    EXPECT_EQ(NearestCableLink(*m, 10.6, -0.3, 0, 100000), 2);
    EXPECT_EQ(NearestCableLink(*m, 10, 0, 0, 100000), 1) << "the shared end: the lower index";
    m->LinkNodeB[1] = 9;  // a broken link end is skipped, never read
    EXPECT_EQ(NearestCableLink(*m, 5, 0, 0, 100000), 2);
}

}  // namespace
}  // namespace orvane
