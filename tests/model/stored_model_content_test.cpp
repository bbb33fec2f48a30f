// What the native model file would hold decides whether a model changed: every field it writes counts, as it
// writes it (a difference below its decimals is none), and nothing else does (the name, selections, loads,
// residuals, solver settings, slots past the counts).
#include "model/stored_model_content.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "support/model_building.h"

namespace orvane {
namespace {

using namespace orvane::testing;

// Four nodes (the last one named by nothing else), two links, one T-element and one triangle.
std::unique_ptr<OrvaneDynamicModel> SmallModel() {
    auto m = std::make_unique<OrvaneDynamicModel>();
    AppendNode(*m, 1.0, 2.0, 3.0, kFree);
    AppendNode(*m, 4.0, 5.0, 6.0);
    AppendNode(*m, 7.0, 8.0, 9.0);
    AppendNode(*m, 10.0, 11.0, 12.0);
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

using Edit = std::function<void(OrvaneDynamicModel&)>;

// One row per field the native file writes: changing that field alone (by more than the decimals the file
// writes) changes the content, so each row fails when its field is left out.
TEST(StoredModelContent, EachFieldTheNativeFileWritesCounts) {
    const struct {
        const char* field;
        Edit edit;
    } rows[] = {
        {"NumberOfAllNodes", [](auto& m) { m.NumberOfAllNodes = 2; }},
        {"NumberOfFreeOrPartiallyFixedNodes", [](auto& m) { m.NumberOfFreeOrPartiallyFixedNodes = 2; }},
        {"NumberOfFullyFixedNodes", [](auto& m) { m.NumberOfFullyFixedNodes = 1; }},
        {"NumberOfAllLinks", [](auto& m) { m.NumberOfAllLinks = 1; }},
        {"NumberOfElasticLinks", [](auto& m) { m.NumberOfElasticLinks = 1; }},
        {"NumberOfCompressiveLinks", [](auto& m) { m.NumberOfCompressiveLinks = 1; }},
        {"NumberOfTElements", [](auto& m) { m.NumberOfTElements = 0; }},
        {"NumberOfTriangles", [](auto& m) { m.NumberOfTriangles = 0; }},
        {"NodeKey", [](auto& m) { m.NodeKey[4] = 99; }},  // a node no link names: only its own line shows it
        {"NodePositionX", [](auto& m) { m.NodePositionX[1] += 1e-4; }},
        {"NodePositionY", [](auto& m) { m.NodePositionY[3] = -m.NodePositionY[3]; }},
        {"NodePositionZ", [](auto& m) { m.NodePositionZ[2] = std::nan(""); }},
        {"NodeFreeX", [](auto& m) { m.NodeFreeX[1] = 0; }},
        {"NodeFreeY", [](auto& m) { m.NodeFreeY[2] = 1; }},
        {"NodeFreeZ", [](auto& m) { m.NodeFreeZ[1] = 0; }},
        {"LinkNodeA", [](auto& m) { m.LinkNodeA[1] = 3; }},
        {"LinkNodeB", [](auto& m) { m.LinkNodeB[1] = 3; }},
        {"LinkUnstressedLength", [](auto& m) { m.LinkUnstressedLength[2] *= 2; }},
        {"LinkForceDensity", [](auto& m) { m.LinkForceDensity[1] += 1e-4; }},
        {"LinkStiffness", [](auto& m) { m.LinkStiffness[2] += 0.01; }},
        {"TElementNodeA", [](auto& m) { m.TElementNodeA[1] = 1; }},
        {"TElementNodeB", [](auto& m) { m.TElementNodeB[1] = 1; }},
        {"TElementWeightA", [](auto& m) { m.TElementWeightA[1] = 0.5; }},
        {"TriangleNodeA", [](auto& m) { m.TriangleNodeA[1] = 3; }},
        {"TriangleNodeB", [](auto& m) { m.TriangleNodeB[1] = 1; }},
        {"TriangleNodeC", [](auto& m) { m.TriangleNodeC[1] = 1; }},
        {"a value no file can hold", [](auto& m) { m.LinkStiffness[1] = 1e30; }},
        {"an end index outside the model", [](auto& m) { m.LinkNodeB[2] = 7; }},
    };
    const auto base = SmallModel();
    const StoredModelContent before = StoredModelContent::Of(*base);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.field);
        auto m = std::make_unique<OrvaneDynamicModel>(*base);
        row.edit(*m);
        EXPECT_TRUE(StoredModelContent::Of(*m) != before);
    }
}

// The counts that bound the lines written: a count past the record's capacity writes no more lines than the
// capacity, so only the count itself tells the two apart.  Each row fails when its count is left out.
TEST(StoredModelContent, EachCountThatBoundsLinesCountsOnItsOwn) {
    using M = OrvaneDynamicModel;
    const struct {
        const char* count;
        int32_t M::*field;
        int capacity;
    } rows[] = {
        {"NumberOfAllNodes", &M::NumberOfAllNodes, M::MaxNodes},
        {"NumberOfAllLinks", &M::NumberOfAllLinks, M::MaxLinks},
        {"NumberOfTElements", &M::NumberOfTElements, M::MaxTElements},
        {"NumberOfTriangles", &M::NumberOfTriangles, M::MaxTriangles},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.count);
        auto m = std::make_unique<OrvaneDynamicModel>();
        (*m).*row.field = row.capacity;
        const StoredModelContent full = StoredModelContent::Of(*m);
        (*m).*row.field = row.capacity + 1;
        EXPECT_TRUE(StoredModelContent::Of(*m) != full);
    }
}

// What the native file leaves out, or writes the same after the change, is no change: the name, selections,
// loads, residuals, solver settings, slots past the counts, the imported mesh, the second T-element weight
// (the file keeps the ratio of the first), and values that differ below the decimals written.
TEST(StoredModelContent, WhatTheNativeFileWouldWriteTheSameIsNoChange) {
    const struct {
        const char* what;
        Edit edit;
    } rows[] = {
        {"name", [](auto& m) { m.Name = "elsewhere.ovm"; }},
        {"selections", [](auto& m) { m.NodeSelected[1] = m.LinkSelected[2] = 1; }},
        {"loads", [](auto& m) { m.NodalLoadZ[1] = -5; }},
        {"residuals", [](auto& m) { m.NodalResidualX[2] = 0.1; }},
        {"solver settings", [](auto& m) { m.EPS = 0.5, m.MaxOuterIterations = 7; }},
        {"a slot past the count", [](auto& m) { m.NodePositionX[5] = 1; }},
        {"imported mesh",
         [](auto& m) {
             m.Imported.vertices.push_back({1, 2, 3});
         }},
        {"TElementWeightB", [](auto& m) { m.TElementWeightB[1] = 0.5; }},
        {"a node moved by a millionth", [](auto& m) { m.NodePositionX[2] += 1e-6; }},
        {"positions in single precision",
         [](auto& m) {
             for (int i = 1; i <= m.NumberOfAllNodes; ++i)
                 m.NodePositionZ[i] = static_cast<float>(m.NodePositionZ[i]);
         }},
        {"stiffnesses scaled by 1.000001", [](auto& m) { m.LinkStiffness[1] *= 1.000001; }},
        {"q by 1e-6", [](auto& m) { m.LinkForceDensity[2] += 1e-6; }},
    };
    const auto base = SmallModel();
    base->NodePositionZ[3] = 0.1;
    const StoredModelContent before = StoredModelContent::Of(*base);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto m = std::make_unique<OrvaneDynamicModel>(*base);
        row.edit(*m);
        EXPECT_TRUE(StoredModelContent::Of(*m) == before);
    }
}

// A file that keeps part of a model takes only that part over: EIN all but the triangles, DRE the triangles.
TEST(StoredModelContent, AFileThatKeepsPartOfTheModelTakesOverOnlyThatPart) {
    using Kept = StoredModelContent::Kept;
    const auto base = SmallModel();
    const StoredModelContent saved = StoredModelContent::Of(*base);
    const struct {
        const char* change;
        Edit edit;
        bool triangles;  // a change of the triangles (else of the rest)
    } changes[] = {
        {"a node moved", [](auto& m) { m.NodePositionZ[1] += 1; }, false},
        {"a link's q", [](auto& m) { m.LinkForceDensity[1] += 1; }, false},
        {"a triangle's corner", [](auto& m) { m.TriangleNodeA[1] = 3; }, true},
        {"a triangle less", [](auto& m) { m.DeleteTriangle(1); }, true},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        auto m = std::make_unique<OrvaneDynamicModel>(*base);
        c.edit(*m);
        const StoredModelContent now = StoredModelContent::Of(*m);
        for (const Kept kept : {Kept::Everything, Kept::AllButTriangles, Kept::Triangles}) {
            StoredModelContent after = saved;
            after.Take(now, kept);
            const bool keeps = kept == Kept::Everything || (kept == Kept::Triangles) == c.triangles;
            EXPECT_EQ(after == now, keeps) << "kept " << static_cast<int>(kept);
        }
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
