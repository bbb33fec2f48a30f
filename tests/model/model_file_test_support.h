#pragma once
// Helpers for the model file tests: scratch folders, whole-file text, a small sample model and a full
// comparison of two model records.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/orvane_dynamic_model.h"

namespace orvane::testing {

inline std::string FixturePath(const std::string& name) {
    return std::string(ORVANE_TEST_DATA_DIR) + "/fixtures/" + name;
}

// A fresh, empty folder for one test below the test's working folder.
inline std::string ScratchFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path folder = std::filesystem::current_path() / "scratch" /
                                         (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteWholeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// True for a native (".ovm") or EIN (".ein") model file; `native` tells which.
inline bool IsModelFile(const std::filesystem::path& path, bool& native) {
    std::string extension = path.extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    native = extension == ".ovm";
    return native || extension == ".ein";
}

// The model files below the application folder, relative to it, in a stable order.
inline std::vector<std::string> ShippedModelFiles() {
    std::vector<std::string> files;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(ORVANE_BIN_DIR, error), end; !error && it != end;
         it.increment(error)) {
        bool native = false;
        if (it->is_regular_file() && IsModelFile(it->path(), native))
            files.push_back(std::filesystem::relative(it->path(), ORVANE_BIN_DIR).string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A test name for a shipped file: its relative path with every character but letters and digits as "_".
inline std::string ShippedFileTestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

inline std::unique_ptr<OrvaneDynamicModel> NewModel() { return std::make_unique<OrvaneDynamicModel>(); }

// Two free nodes and two fixed ones; a strut, a tie, a cable and a T-element link; one T-element; two
// triangles. Values use at most four decimals (EA two), so a file round trip keeps them within single
// precision.
inline std::unique_ptr<OrvaneDynamicModel> SampleModel() {
    auto m = NewModel();
    const int32_t keys[] = {40010001, 40010002, 99000001, 99000002};
    const double xyz[][3] = {{1.25, 2.5, 3.0}, {-4.0625, 0.0, 7.5}, {0.0, 0.0, 0.0}, {20.0, -15.3333, 12.1}};
    const int32_t flags[][3] = {{1, 1, 1}, {1, 1, 0}, {0, 0, 0}, {0, 0, 0}};
    for (int i = 1; i <= 4; ++i) {
        m->NodeKey[i] = keys[i - 1];
        m->NodePositionX[i] = xyz[i - 1][0];
        m->NodePositionY[i] = xyz[i - 1][1];
        m->NodePositionZ[i] = xyz[i - 1][2];
        m->NodeFreeX[i] = flags[i - 1][0];
        m->NodeFreeY[i] = flags[i - 1][1];
        m->NodeFreeZ[i] = flags[i - 1][2];
    }
    m->NumberOfFreeOrPartiallyFixedNodes = 2;
    m->NumberOfFullyFixedNodes = 2;
    m->NumberOfAllNodes = 4;
    const int32_t ends[][2] = {{1, 3}, {2, 4}, {1, 2}, {3, 2}};
    const double L0qEA[][3] = {
        {5.5, 0.0, 2500000.25}, {12.125, 0.0, 9999999.0}, {0.0, 2.75, 0.0}, {0.0, -9999.5, 0.0}};
    for (int i = 1; i <= 4; ++i) {
        m->LinkNodeA[i] = ends[i - 1][0];
        m->LinkNodeB[i] = ends[i - 1][1];
        m->LinkUnstressedLength[i] = L0qEA[i - 1][0];
        m->LinkForceDensity[i] = L0qEA[i - 1][1];
        m->LinkStiffness[i] = L0qEA[i - 1][2];
    }
    m->NumberOfAllLinks = 4;
    m->NumberOfElasticLinks = 2;
    m->NumberOfCompressiveLinks = 1;
    m->NumberOfTElements = 1;
    m->TElementNodeA[1] = 3;
    m->TElementNodeB[1] = 4;
    m->TElementWeightA[1] = 0.25;
    m->TElementWeightB[1] = 0.75;
    m->NumberOfTriangles = 2;
    m->TriangleNodeA[1] = 1, m->TriangleNodeB[1] = 2, m->TriangleNodeC[1] = 3;
    m->TriangleNodeA[2] = 2, m->TriangleNodeB[2] = 4, m->TriangleNodeC[2] = 3;
    m->Name = "Sample";
    m->MaxOuterIterations = 77;
    m->EPS = 0.001;
    return m;
}

// Every field of the two records, slot for slot (also the slots above the counts).
inline void ExpectSameModel(const OrvaneDynamicModel& a, const OrvaneDynamicModel& b) {
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.NumberOfFreeOrPartiallyFixedNodes, b.NumberOfFreeOrPartiallyFixedNodes);
    EXPECT_EQ(a.NumberOfFullyFixedNodes, b.NumberOfFullyFixedNodes);
    EXPECT_EQ(a.NumberOfAllNodes, b.NumberOfAllNodes);
    EXPECT_EQ(a.NumberOfAllLinks, b.NumberOfAllLinks);
    EXPECT_EQ(a.NumberOfElasticLinks, b.NumberOfElasticLinks);
    EXPECT_EQ(a.NumberOfCompressiveLinks, b.NumberOfCompressiveLinks);
    EXPECT_EQ(a.NumberOfTElements, b.NumberOfTElements);
    EXPECT_EQ(a.NumberOfTriangles, b.NumberOfTriangles);
    EXPECT_TRUE(a.NodeKey == b.NodeKey);
    EXPECT_TRUE(a.NodePositionX == b.NodePositionX && a.NodePositionY == b.NodePositionY &&
                a.NodePositionZ == b.NodePositionZ);
    EXPECT_TRUE(a.NodeFreeX == b.NodeFreeX && a.NodeFreeY == b.NodeFreeY && a.NodeFreeZ == b.NodeFreeZ);
    EXPECT_TRUE(a.NodeSelected == b.NodeSelected);
    EXPECT_TRUE(a.NodalLoadX == b.NodalLoadX && a.NodalLoadY == b.NodalLoadY && a.NodalLoadZ == b.NodalLoadZ);
    EXPECT_TRUE(a.NodalResidualX == b.NodalResidualX && a.NodalResidualY == b.NodalResidualY &&
                a.NodalResidualZ == b.NodalResidualZ);
    EXPECT_TRUE(a.LinkNodeA == b.LinkNodeA && a.LinkNodeB == b.LinkNodeB);
    EXPECT_TRUE(a.LinkUnstressedLength == b.LinkUnstressedLength &&
                a.LinkForceDensity == b.LinkForceDensity && a.LinkStiffness == b.LinkStiffness &&
                a.LinkSelected == b.LinkSelected);
    EXPECT_TRUE(a.TriangleNodeA == b.TriangleNodeA && a.TriangleNodeB == b.TriangleNodeB &&
                a.TriangleNodeC == b.TriangleNodeC);
    EXPECT_TRUE(a.TElementNodeA == b.TElementNodeA && a.TElementNodeB == b.TElementNodeB &&
                a.TElementWeightA == b.TElementWeightA && a.TElementWeightB == b.TElementWeightB);
    EXPECT_EQ(a.EPS, b.EPS);
    EXPECT_EQ(a.MaxOuterIterations, b.MaxOuterIterations);
}

// A value written with `decimals` decimals and read back in single precision.
inline ::testing::AssertionResult Near(double expected, double actual, int decimals) {
    const double tolerance = 0.5 * std::pow(10.0, -decimals) + std::fabs(expected) * 1.2e-7;
    if (std::fabs(expected - actual) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " instead of " << expected;
}

// Counts, keys, flags and topology of nodes, links and T-elements identical; real values within the files'
// rounding. Stops at the first difference, so that a broken reader gives one message, not thousands.
inline void ExpectSameFileContent(const OrvaneDynamicModel& a, const OrvaneDynamicModel& b) {
    ASSERT_EQ(a.NumberOfAllNodes, b.NumberOfAllNodes);
    ASSERT_EQ(a.NumberOfFreeOrPartiallyFixedNodes, b.NumberOfFreeOrPartiallyFixedNodes);
    ASSERT_EQ(a.NumberOfFullyFixedNodes, b.NumberOfFullyFixedNodes);
    ASSERT_EQ(a.NumberOfAllLinks, b.NumberOfAllLinks);
    ASSERT_EQ(a.NumberOfElasticLinks, b.NumberOfElasticLinks);
    ASSERT_EQ(a.NumberOfCompressiveLinks, b.NumberOfCompressiveLinks);
    ASSERT_EQ(a.NumberOfTElements, b.NumberOfTElements);
    for (int i = 1; i <= a.NumberOfAllNodes; ++i) {
        ASSERT_EQ(a.NodeKey[i], b.NodeKey[i]) << "node " << i;
        ASSERT_TRUE(Near(a.NodePositionX[i], b.NodePositionX[i], 4)) << "node " << i;
        ASSERT_TRUE(Near(a.NodePositionY[i], b.NodePositionY[i], 4)) << "node " << i;
        ASSERT_TRUE(Near(a.NodePositionZ[i], b.NodePositionZ[i], 4)) << "node " << i;
        ASSERT_EQ(a.NodeFreeX[i], b.NodeFreeX[i]) << "node " << i;
        ASSERT_EQ(a.NodeFreeY[i], b.NodeFreeY[i]) << "node " << i;
        ASSERT_EQ(a.NodeFreeZ[i], b.NodeFreeZ[i]) << "node " << i;
    }
    for (int i = 1; i <= a.NumberOfAllLinks; ++i) {
        ASSERT_EQ(a.LinkNodeA[i], b.LinkNodeA[i]) << "link " << i;
        ASSERT_EQ(a.LinkNodeB[i], b.LinkNodeB[i]) << "link " << i;
        ASSERT_TRUE(Near(a.LinkUnstressedLength[i], b.LinkUnstressedLength[i], 4)) << "link " << i;
        ASSERT_TRUE(Near(a.LinkForceDensity[i], b.LinkForceDensity[i], 4)) << "link " << i;
        ASSERT_TRUE(Near(a.LinkStiffness[i], b.LinkStiffness[i], 2)) << "link " << i;
    }
    for (int i = 1; i <= a.NumberOfTElements; ++i) {
        ASSERT_EQ(a.TElementNodeA[i], b.TElementNodeA[i]) << "T-element " << i;
        ASSERT_EQ(a.TElementNodeB[i], b.TElementNodeB[i]) << "T-element " << i;
        ASSERT_TRUE(Near(a.TElementWeightA[i], b.TElementWeightA[i], 4)) << "T-element " << i;
        ASSERT_TRUE(Near(a.TElementWeightB[i], b.TElementWeightB[i], 4)) << "T-element " << i;
    }
}

inline void ExpectSameFileTriangles(const OrvaneDynamicModel& a, const OrvaneDynamicModel& b) {
    ASSERT_EQ(a.NumberOfTriangles, b.NumberOfTriangles);
    for (int i = 1; i <= a.NumberOfTriangles; ++i) {
        ASSERT_EQ(a.TriangleNodeA[i], b.TriangleNodeA[i]) << "triangle " << i;
        ASSERT_EQ(a.TriangleNodeB[i], b.TriangleNodeB[i]) << "triangle " << i;
        ASSERT_EQ(a.TriangleNodeC[i], b.TriangleNodeC[i]) << "triangle " << i;
    }
}

// True when some console line contains `text`.
inline bool HasLineContaining(const StringListConsole& console, const std::string& text) {
    for (const std::string& line : console.lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace orvane::testing
