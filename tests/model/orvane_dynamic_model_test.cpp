#include "model/orvane_dynamic_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "support/model_building.h"

namespace orvane {
namespace {

using Model = OrvaneDynamicModel;
using testing::AppendNode;
using testing::kFixed;
using testing::kFree;

// The record is about a megabyte: keep it off the stack.
std::unique_ptr<Model> NewModel() { return std::make_unique<Model>(); }

// True when every field of the two records is equal (arrays compared slot by slot, beyond the counts too).
bool SameRecord(const Model& a, const Model& b) {
    return a.Name == b.Name && a.NumberOfFreeOrPartiallyFixedNodes == b.NumberOfFreeOrPartiallyFixedNodes &&
           a.NumberOfFullyFixedNodes == b.NumberOfFullyFixedNodes &&
           a.NumberOfAllLinks == b.NumberOfAllLinks && a.NumberOfTElements == b.NumberOfTElements &&
           a.NumberOfAllNodes == b.NumberOfAllNodes && a.NumberOfElasticLinks == b.NumberOfElasticLinks &&
           a.NumberOfCompressiveLinks == b.NumberOfCompressiveLinks &&
           a.NumberOfTriangles == b.NumberOfTriangles && a.NodeKey == b.NodeKey &&
           a.NodePositionX == b.NodePositionX && a.NodePositionY == b.NodePositionY &&
           a.NodePositionZ == b.NodePositionZ && a.NodeFreeX == b.NodeFreeX && a.NodeFreeY == b.NodeFreeY &&
           a.NodeFreeZ == b.NodeFreeZ && a.NodeSelected == b.NodeSelected && a.NodalLoadX == b.NodalLoadX &&
           a.NodalLoadY == b.NodalLoadY && a.NodalLoadZ == b.NodalLoadZ &&
           a.NodalResidualX == b.NodalResidualX && a.NodalResidualY == b.NodalResidualY &&
           a.NodalResidualZ == b.NodalResidualZ && a.LinkNodeA == b.LinkNodeA && a.LinkNodeB == b.LinkNodeB &&
           a.LinkUnstressedLength == b.LinkUnstressedLength && a.LinkForceDensity == b.LinkForceDensity &&
           a.LinkStiffness == b.LinkStiffness && a.LinkSelected == b.LinkSelected &&
           a.TriangleNodeA == b.TriangleNodeA && a.TriangleNodeB == b.TriangleNodeB &&
           a.TriangleNodeC == b.TriangleNodeC && a.TElementNodeA == b.TElementNodeA &&
           a.TElementNodeB == b.TElementNodeB && a.TElementWeightA == b.TElementWeightA &&
           a.TElementWeightB == b.TElementWeightB && a.EPS == b.EPS &&
           a.MaxOuterIterations == b.MaxOuterIterations;
}

void AppendLink(Model& m, int a, int b, double L0) {
    const int i = ++m.NumberOfAllLinks;
    m.LinkNodeA[i] = a;
    m.LinkNodeB[i] = b;
    m.LinkUnstressedLength[i] = L0;
    m.LinkForceDensity[i] = 10 * L0;
    m.LinkStiffness[i] = 100 * L0;
}

// Ten nodes (1..6 free, 7..10 fixed) and twelve links: 3 compression, 2 further ties, 7 force-density links;
// link i has L0 = i so every link can be told by its length.
std::unique_ptr<Model> LinkFixture() {
    auto m = NewModel();
    for (int k = 1; k <= 10; ++k) AppendNode(*m, 1000 + k, k, 0, 0, k <= 6 ? kFree : kFixed);
    for (int i = 1; i <= 12; ++i) AppendLink(*m, 1 + (i % 10), 1 + ((i + 1) % 10), i);
    m->NumberOfElasticLinks = 5;
    m->NumberOfCompressiveLinks = 3;
    return m;
}

TEST(ModelRecord, ConstructionAndClear) {
    auto m = LinkFixture();
    EXPECT_EQ(NewModel()->NumberOfAllNodes, 0);
    EXPECT_TRUE(NewModel()->Name.empty());
    m->Name = "Tent";
    m->NodalResidualZ[3] = 4.5;
    m->NodalLoadZ[3] = -2;
    m->NodeSelected[2] = 1;
    m->LinkSelected[5] = 1;
    m->NumberOfTriangles = 1;
    m->TriangleNodeA[1] = 3;
    m->EPS = 0.1;
    m->MaxOuterIterations = 50;
    m->Clear();
    EXPECT_TRUE(m->Name.empty());
    EXPECT_EQ(m->NumberOfAllNodes + m->NumberOfFreeOrPartiallyFixedNodes + m->NumberOfFullyFixedNodes, 0);
    EXPECT_EQ(m->NumberOfAllLinks + m->NumberOfElasticLinks + m->NumberOfCompressiveLinks, 0);
    EXPECT_EQ(m->NumberOfTriangles + m->NumberOfTElements, 0);
    EXPECT_EQ(m->NodeKey[3], 0);
    EXPECT_EQ(m->NodePositionX[3], 0.0);
    EXPECT_EQ(m->NodeFreeX[3], 0);
    EXPECT_EQ(m->NodeSelected[2], 0);
    EXPECT_EQ(m->NodalLoadZ[3], 0.0);
    EXPECT_EQ(m->LinkUnstressedLength[12], 0.0);
    EXPECT_EQ(m->LinkSelected[5], 0);
    EXPECT_EQ(m->TriangleNodeA[1], 0);
    // Kept: the last solver result and the solver settings.
    EXPECT_EQ(m->NodalResidualZ[3], 4.5);
    EXPECT_EQ(m->EPS, 0.1);
    EXPECT_EQ(m->MaxOuterIterations, 50);
}

TEST(ModelRecord, LookupsTakeTheFirstMatch) {
    auto m = NewModel();
    AppendNode(*m, 7, 0, 0, 0, kFree);
    AppendNode(*m, 5, 0, 0, 0, kFixed);
    AppendNode(*m, 7, 0, 0, 0, kFixed);
    AppendNode(*m, 5, 0, 0, 0, kFixed);
    EXPECT_EQ(m->FindNodeIndex(7), 1);
    EXPECT_EQ(m->FindNodeIndex(5), 2);
    EXPECT_EQ(m->FindNodeIndex(6), 0);
    EXPECT_EQ(m->FindFullyFixedNodeIndex(7), 3);  // node 1 is free, so the fixed group's first 7 is node 3
    EXPECT_EQ(m->FindFullyFixedNodeIndex(5), 2);
    m->InsertElasticLink(7, 5, 0, 0, 0);
    EXPECT_EQ(m->LinkNodeA[1], 1);
    EXPECT_EQ(m->LinkNodeB[1], 2);
    m->InsertElasticLink(7, 99, 0, 0, 0);  // a key that is not present gives end 0, silently
    EXPECT_EQ(m->LinkNodeB[1], 0);
    EXPECT_EQ(m->LinkNodeB[2], 2);
}

TEST(ModelRecord, AddOrMoveNode) {
    auto m = NewModel();
    AppendNode(*m, 1, 0, 0, 0, kFree);
    // A new key appends a fully fixed node whatever flags are asked for.
    m->AddOrMoveNode(77, GeomLibPoint(1, 2, 3), 1, 1, 1, true);
    EXPECT_EQ(m->NumberOfAllNodes, 2);
    EXPECT_EQ(m->NumberOfFullyFixedNodes, 1);
    EXPECT_EQ(m->NumberOfFreeOrPartiallyFixedNodes, 1);
    EXPECT_EQ(m->NodeKey[2], 77);
    EXPECT_EQ(m->NodePositionZ[2], 3.0);
    EXPECT_EQ(m->NodeFreeX[2] + m->NodeFreeY[2] + m->NodeFreeZ[2], 0);
    // A known key without update changes nothing.
    auto before = std::make_unique<Model>(*m);
    m->AddOrMoveNode(77, GeomLibPoint(9, 9, 9), 1, 0, 1, false);
    EXPECT_TRUE(SameRecord(*m, *before));
    // With update it moves in place and takes the flags.
    m->AddOrMoveNode(77, GeomLibPoint(9, 8, 7), 1, 0, 1, true);
    EXPECT_EQ(m->NumberOfAllNodes, 2);
    EXPECT_EQ(m->NodePositionX[2], 9.0);
    EXPECT_EQ(m->NodePositionZ[2], 7.0);
    EXPECT_EQ(m->NodeFreeX[2], 1);
    EXPECT_EQ(m->NodeFreeY[2], 0);
    EXPECT_EQ(m->NodeFreeZ[2], 1);
}

TEST(ModelRecord, AddedNodeDoesNotInheritWhatItsSlotLastHeld) {
    auto m = NewModel();
    AppendNode(*m, 1, 0, 0, 0, kFixed);
    AppendNode(*m, 2, 0, 0, 0, kFixed);
    m->NodeSelected[2] = 1;
    m->NodalLoadX[2] = 3;
    m->NodalLoadZ[2] = -5;
    m->NodalResidualY[2] = 7;
    ASSERT_EQ(m->DeleteNode(2), 1);
    m->AddOrMoveNode(3, GeomLibPoint(1, 1, 1), 0, 0, 0, false);
    ASSERT_EQ(m->NodeKey[2], 3);
    EXPECT_EQ(m->NodeSelected[2], 0);
    EXPECT_EQ(m->NodalLoadX[2], 0.0);
    EXPECT_EQ(m->NodalLoadZ[2], 0.0);
    EXPECT_EQ(m->NodalResidualY[2], 0.0);
}

TEST(ModelRecord, LinkInsertionAndDeletionCounts) {
    struct Case {
        const char* what;
        void (*edit)(Model&);
        int compressive, elastic, all;
        int probeIndex;  // where the probed former link ends up
        double probeL0;  // its L0
    } cases[] = {
        {"insert compression", [](Model& m) { m.InsertCompressionLink(1001, 1002, 1, 2, 99); }, 4, 6, 13, 2,
         1},
        {"insert tie", [](Model& m) { m.InsertElasticLink(1001, 1002, 1, 2, 99); }, 3, 6, 13, 5, 4},
        {"delete tie 4", [](Model& m) { m.DeleteLink(4); }, 3, 4, 11, 4, 5},
        {"delete strut 2", [](Model& m) { m.DeleteLink(2); }, 2, 4, 11, 2, 3},
        {"delete cable 12", [](Model& m) { m.DeleteLink(12); }, 3, 5, 11, 11, 11},
        {"delete index 0", [](Model& m) { m.DeleteLink(0); }, 3, 5, 12, 12, 12},
        {"delete index 13", [](Model& m) { m.DeleteLink(13); }, 3, 5, 12, 12, 12},
    };
    for (const Case& c : cases) {
        auto m = LinkFixture();
        c.edit(*m);
        EXPECT_EQ(m->NumberOfCompressiveLinks, c.compressive) << c.what;
        EXPECT_EQ(m->NumberOfElasticLinks, c.elastic) << c.what;
        EXPECT_EQ(m->NumberOfAllLinks, c.all) << c.what;
        EXPECT_EQ(m->LinkUnstressedLength[c.probeIndex], c.probeL0) << c.what;
        EXPECT_EQ(m->LinkStiffness[c.probeIndex], 100 * c.probeL0) << c.what;
    }
    auto m = LinkFixture();
    m->InsertElasticLink(1003, 1009, 1.5, 2.5, 3.5);
    EXPECT_EQ(m->LinkNodeA[4], 3);
    EXPECT_EQ(m->LinkNodeB[4], 9);
    EXPECT_EQ(m->LinkForceDensity[4], 1.5);
    EXPECT_EQ(m->LinkStiffness[4], 2.5);
    EXPECT_EQ(m->LinkUnstressedLength[4], 3.5);
}

TEST(ModelRecord, LinkSelectionMovesWithItsLink) {
    auto m = LinkFixture();
    m->LinkSelected[1] = 1;  // L0 = 1
    m->LinkSelected[8] = 1;  // L0 = 8
    m->InsertCompressionLink(1001, 1002, 0, 0, 50);
    EXPECT_EQ(m->LinkSelected[1], 0);  // the new link is not selected
    EXPECT_EQ(m->LinkSelected[2], 1);
    EXPECT_EQ(m->LinkSelected[9], 1);
    m->InsertElasticLink(1001, 1002, 0, 0, 60);  // lands at 5, ahead of the selected L0 = 8
    m->DeleteLink(1);
    for (int i = 1; i <= m->NumberOfAllLinks; ++i) {
        const double L0 = m->LinkUnstressedLength[i];
        EXPECT_EQ(m->LinkSelected[i], (L0 == 1 || L0 == 8) ? 1 : 0) << "link " << i << " L0 " << L0;
    }
}

TEST(ModelRecord, CapacityRefusalsLeaveTheModelUnchanged) {
    auto m = NewModel();
    for (int k = 1; k <= Model::MaxNodes; ++k) m->AddOrMoveNode(k, GeomLibPoint(k, 0, 0), 0, 0, 0, false);
    ASSERT_EQ(m->NumberOfAllNodes, Model::MaxNodes);
    m->NumberOfAllLinks = Model::MaxLinks;
    m->NumberOfElasticLinks = 10;
    m->NumberOfCompressiveLinks = 4;
    auto before = std::make_unique<Model>(*m);

    StringListConsole console;
    m->AddOrMoveNode(Model::MaxNodes + 1, GeomLibPoint(), 0, 0, 0, false, &console);
    m->InsertCompressionLink(1, 2, 0, 0, 0, &console);
    m->InsertElasticLink(1, 2, 0, 0, 0, &console);
    m->AddOrMoveNode(Model::MaxNodes + 2, GeomLibPoint(), 0, 0, 0, false);  // no console: silent refusal
    EXPECT_TRUE(SameRecord(*m, *before));
    ASSERT_EQ(console.lines.size(), 3u);
    EXPECT_EQ(console.lines[0].rfind("Model.AddOrMoveNode: Error! ", 0), 0u) << console.lines[0];
    EXPECT_EQ(console.lines[1].rfind("Model.InsertCompressionLink: Error! ", 0), 0u) << console.lines[1];
    EXPECT_EQ(console.lines[2].rfind("Model.InsertElasticLink: Error! ", 0), 0u) << console.lines[2];

    // Moving an existing node needs no new slot and still works at capacity.
    m->AddOrMoveNode(5, GeomLibPoint(0, 0, 9), 0, 0, 0, true, &console);
    EXPECT_EQ(m->NodePositionZ[5], 9.0);
    EXPECT_EQ(console.lines.size(), 3u);
    // One slot below capacity a link still fits.
    m->NumberOfAllLinks = Model::MaxLinks - 1;
    m->InsertElasticLink(1, 2, 0, 0, 0, &console);
    EXPECT_EQ(m->NumberOfAllLinks, Model::MaxLinks);
    EXPECT_EQ(m->LinkNodeA[5], 1);
}

// Nodes 1, 2 free; 3..6 fixed with keys 3..6. Node 6 carries a load, residual and selection and is named by
// a link, a triangle and a T-element.
std::unique_ptr<Model> DeleteFixture() {
    auto m = NewModel();
    for (int k = 1; k <= 6; ++k) AppendNode(*m, k, k, 10 * k, 0, k <= 2 ? kFree : kFixed);
    m->NodalLoadZ[6] = -6;
    m->NodalResidualX[6] = 0.6;
    m->NodeSelected[6] = 1;
    m->NodalLoadZ[4] = -4;
    m->NodeSelected[4] = 1;
    AppendLink(*m, 1, 6, 1);
    AppendLink(*m, 6, 2, 2);
    m->NumberOfTriangles = 1;
    m->TriangleNodeA[1] = 1;
    m->TriangleNodeB[1] = 2;
    m->TriangleNodeC[1] = 6;
    m->NumberOfTElements = 1;
    m->TElementNodeA[1] = 6;
    m->TElementNodeB[1] = 2;
    return m;
}

TEST(ModelRecord, DeleteNodeMovesTheLastNodeWithAllItsFieldsAndReferences) {
    auto m = DeleteFixture();
    ASSERT_NE(m->DeleteNode(4), 0);
    EXPECT_EQ(m->NumberOfAllNodes, 5);
    EXPECT_EQ(m->NumberOfFullyFixedNodes, 3);
    EXPECT_EQ(m->NumberOfFreeOrPartiallyFixedNodes, 2);
    EXPECT_EQ(m->NodeKey[4], 6);
    EXPECT_EQ(m->NodePositionY[4], 60.0);
    EXPECT_EQ(m->NodalLoadZ[4], -6.0);  // not the deleted node's -4
    EXPECT_EQ(m->NodalResidualX[4], 0.6);
    EXPECT_EQ(m->NodeSelected[4], 1);
    EXPECT_EQ(m->FindNodeIndex(6), 4);
    EXPECT_EQ(m->LinkNodeB[1], 4);
    EXPECT_EQ(m->LinkNodeA[2], 4);
    EXPECT_EQ(m->TriangleNodeC[1], 4);
    EXPECT_EQ(m->TElementNodeA[1], 4);
    EXPECT_EQ(m->LinkNodeA[1], 1);  // other references stay
    EXPECT_EQ(m->TElementNodeB[1], 2);
}

TEST(ModelRecord, DeleteNodeRefusals) {
    auto m = DeleteFixture();
    auto before = std::make_unique<Model>(*m);
    EXPECT_EQ(m->DeleteNode(1), 0);   // free node
    EXPECT_EQ(m->DeleteNode(42), 0);  // unknown key
    m->DeleteLinksAndTrianglesOfNode(2);
    m->DeleteLinksAndTrianglesOfNode(42);
    EXPECT_TRUE(SameRecord(*m, *before));
}

TEST(ModelRecord, DeleteNodeClearsReferencesToTheRemovedNode) {
    auto m = DeleteFixture();
    m->NumberOfTElements = 0;
    m->TElementNodeA[1] = 0;
    ASSERT_NE(m->DeleteNode(6), 0);  // the last node itself; its link and triangle were not removed first
    EXPECT_EQ(m->NumberOfAllNodes, 5);
    EXPECT_EQ(m->LinkNodeB[1], 0);
    EXPECT_EQ(m->LinkNodeA[2], 0);
    EXPECT_EQ(m->TriangleNodeC[1], 0);
}

TEST(ModelRecord, DeletingTheLastThreeAppendedNodesRestoresTheModel) {
    auto m = DeleteFixture();
    auto before = std::make_unique<Model>(*m);
    for (int32_t k : {501, 502, 503}) m->AddOrMoveNode(k, GeomLibPoint(k, 0, 0), 0, 0, 0, false);
    m->InsertElasticLink(501, 3, 0, 0, 1);
    m->InsertElasticLink(502, 503, 0, 0, 1);
    for (int32_t k : {501, 502, 503}) {
        m->DeleteLinksAndTrianglesOfNode(k);
        EXPECT_NE(m->DeleteNode(k), 0);
    }
    EXPECT_EQ(m->NumberOfAllNodes, 6);
    EXPECT_EQ(m->NumberOfFullyFixedNodes, 4);
    EXPECT_EQ(m->NumberOfAllLinks, 2);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(m->NodeKey[i], before->NodeKey[i]);
        EXPECT_EQ(m->NodePositionX[i], before->NodePositionX[i]);
        EXPECT_EQ(m->NodalLoadZ[i], before->NodalLoadZ[i]);
    }
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(m->LinkNodeA[i], before->LinkNodeA[i]);
        EXPECT_EQ(m->LinkNodeB[i], before->LinkNodeB[i]);
    }
}

TEST(ModelRecord, DeleteLinksAndTrianglesOfNode) {
    auto m = DeleteFixture();
    AppendLink(*m, 3, 4, 3);
    m->NumberOfTriangles = 3;
    m->TriangleNodeA[2] = 3;
    m->TriangleNodeB[2] = 4;
    m->TriangleNodeC[2] = 5;
    m->TriangleNodeA[3] = 6;
    m->TriangleNodeB[3] = 6;
    m->TriangleNodeC[3] = 6;
    m->DeleteLinksAndTrianglesOfNode(6);
    EXPECT_EQ(m->NumberOfAllLinks, 1);
    EXPECT_EQ(m->LinkUnstressedLength[1], 3.0);
    ASSERT_EQ(m->NumberOfTriangles, 1);
    EXPECT_EQ(m->TriangleNodeA[1], 3);  // the last triangle standing moved into slot 1
    EXPECT_EQ(m->TriangleNodeC[1], 5);
}

TEST(ModelRecord, DeleteTriangleMovesTheLastIntoTheGap) {
    auto m = NewModel();
    m->NumberOfTriangles = 3;
    for (int t = 1; t <= 3; ++t) m->TriangleNodeA[t] = 10 * t;
    m->DeleteTriangle(1);
    EXPECT_EQ(m->NumberOfTriangles, 2);
    EXPECT_EQ(m->TriangleNodeA[1], 30);
    EXPECT_EQ(m->TriangleNodeA[2], 20);
    m->DeleteTriangle(3);  // beyond the count: ignored
    m->DeleteTriangle(-1);
    EXPECT_EQ(m->NumberOfTriangles, 2);
}

TEST(ModelRecord, TransformsMoveEveryNode) {
    auto m = NewModel();
    AppendNode(*m, 1, 1, 0, 5, kFree);
    AppendNode(*m, 2, 0, 2, -1, kFixed);
    m->NodalLoadX[2] = 3;
    m->Rotate(90);
    EXPECT_NEAR(m->NodePositionX[1], 0.0, 1e-15);
    EXPECT_NEAR(m->NodePositionY[1], -1.0, 1e-15);
    EXPECT_EQ(m->NodePositionZ[1], 5.0);
    EXPECT_NEAR(m->NodePositionX[2], 2.0, 1e-15);
    EXPECT_NEAR(m->NodePositionY[2], 0.0, 1e-15);
    m->Translate(1, 2, 3);
    m->Scale(2, -1, 0.5);
    EXPECT_NEAR(m->NodePositionX[2], 6.0, 1e-14);
    EXPECT_NEAR(m->NodePositionY[2], -2.0, 1e-14);
    EXPECT_EQ(m->NodePositionZ[2], 1.0);
    EXPECT_EQ(m->NodalLoadX[2], 3.0);  // loads are not transformed
    // A full turn in steps returns the nodes; rotation keeps the plan distance from the axis.
    m->Rotate(30);
    EXPECT_NEAR(std::hypot(m->NodePositionX[2], m->NodePositionY[2]), std::hypot(6.0, -2.0), 1e-12);
}

TEST(ModelRecord, InvertLoading) {
    auto m = NewModel();
    AppendNode(*m, 1, 0, 0, 0, kFree);
    m->NodalLoadX[1] = 1;
    m->NodalLoadY[1] = -2;
    m->NodalLoadZ[1] = 3;
    StringListConsole console;
    m->InvertLoading(&console);
    EXPECT_EQ(m->NodalLoadX[1], -1.0);
    EXPECT_EQ(m->NodalLoadY[1], 2.0);
    EXPECT_EQ(m->NodalLoadZ[1], -3.0);
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_EQ(console.lines[0], "Model.InvertLoading: Inverting nodal load vectors.");
    m->InvertLoading(nullptr);
    EXPECT_EQ(m->NodalLoadZ[1], 3.0);
}

}  // namespace
}  // namespace orvane
