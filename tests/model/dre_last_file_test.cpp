// DRE triangle files and Last nodal-vector files: round trips, every line read, bad lines skipped and
// reported, the model unchanged when a file holds nothing usable, values that would not read back refused.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "model_file_test_support.h"

namespace orvane {
namespace {

using namespace orvane::testing;

TEST(DreFile, WhatTheWriterWritesReadsBackCompletely) {
    const std::string path = ScratchFolder() + "/sample.dre";
    auto saved = SampleModel();
    ASSERT_TRUE(saved->SaveTrianglesToDreiFile(path, nullptr));
    // " %9d %9d %9d" per triangle, as printf writes it.
    char expected[128];
    std::snprintf(expected, sizeof expected, " %9d %9d %9d\r\n %9d %9d %9d\r\n", 40010001, 40010002, 99000001,
                  40010002, 99000002, 99000001);
    EXPECT_EQ(ReadWholeFile(path), expected);

    auto loaded = SampleModel();
    loaded->NumberOfTriangles = 0;
    std::vector<std::string> buffer = {"stale"};
    StringListConsole console;
    ASSERT_TRUE(loaded->LoadTrianglesFromDreiFile(path, &console, buffer));
    EXPECT_EQ(console.lines,
              (std::vector<std::string>{"Loading Drei file " + path + "...", "2 lines in Drei file."}));
    EXPECT_EQ(buffer.size(), 2u);
    ExpectSameModel(*saved, *loaded);
}

TEST(DreFile, SkipsAndReportsLinesThatHoldNoTriangle) {
    auto m = SampleModel();
    std::vector<std::string> buffer;
    StringListConsole console;
    ASSERT_TRUE(m->LoadTrianglesFromDreiFile(FixturePath("faults.dre"), &console, buffer));
    EXPECT_EQ(buffer.size(), 7u);
    const std::vector<std::string> expected = {
        "Loading Drei file " + FixturePath("faults.dre") + "...",
        "7 lines in Drei file.",
        "Could not find vertex.",
        "Vertex name 0.",
        "Could not find vertex.",
        "Model.LoadTrianglesFromDreiFile: Error! Line 5 does not hold a triangle; skipped.",
        "Model.LoadTrianglesFromDreiFile: Error! Line 6 does not hold a triangle; skipped.",
    };
    EXPECT_EQ(console.lines, expected);
    // The first and the last line (which has no line end) give triangles 1 and 2.
    ASSERT_EQ(m->NumberOfTriangles, 2);
    EXPECT_EQ(m->TriangleNodeA[1], 1);
    EXPECT_EQ(m->TriangleNodeB[1], 2);
    EXPECT_EQ(m->TriangleNodeC[1], 3);
    EXPECT_EQ(m->TriangleNodeA[2], 2);
    EXPECT_EQ(m->TriangleNodeB[2], 4);
    EXPECT_EQ(m->TriangleNodeC[2], 3);
}

TEST(DreFile, AMissingOrUnusableFileLeavesTheTrianglesAsTheyWere) {
    const std::string folder = ScratchFolder();
    WriteWholeFile(folder + "/garbage.dre", "not a triangle\r\n\x01\x02\x03\r\n");
    for (const std::string& path : {folder + "/missing.dre", folder + "/garbage.dre"}) {
        auto m = SampleModel();
        std::vector<std::string> buffer;
        StringListConsole console;
        EXPECT_FALSE(m->LoadTrianglesFromDreiFile(path, &console, buffer));
        ExpectSameModel(*SampleModel(), *m);
        EXPECT_TRUE(
            HasLineContaining(console, path == folder + "/missing.dre"
                                           ? "Could not find file: " + path + ": No such file or directory"
                                           : "No line of the file holds"));
    }
}

TEST(DreFile, RefusesKeysWiderThanTheirColumn) {
    const std::string path = ScratchFolder() + "/wide.dre";
    WriteWholeFile(path, "previous");
    auto m = SampleModel();
    m->NodeKey[4] = 1000000000;
    StringListConsole console;
    EXPECT_FALSE(m->SaveTrianglesToDreiFile(path, &console));
    EXPECT_EQ(ReadWholeFile(path), "previous");
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_EQ(console.lines[0].rfind("Model.SaveTrianglesToDreiFile: Error! Triangle 2: key 1000000000", 0),
              0u);

    m->NodeKey[4] = 99000002;
    console.lines.clear();
    EXPECT_FALSE(m->SaveTrianglesToDreiFile(ScratchFolder() + "/no/folder.dre", &console));
    EXPECT_TRUE(
        HasLineContaining(console, "Model.SaveTrianglesToDreiFile: Error! Could not open DRE file: "));
}

// A triangle line as the writer writes it (" %9d %9d %9d"), and one with the keys filling their ten columns.
std::string TriangleLine(int32_t a, int32_t b, int32_t c) {
    char text[64];
    std::snprintf(text, sizeof text, " %9d %9d %9d", a, b, c);
    return text;
}
std::string FullColumns(int32_t a, int32_t b, int32_t c) {
    char text[64];
    std::snprintf(text, sizeof text, "%10d%10d%10d", a, b, c);
    return text;
}

struct DreCase {
    const char* what;
    int32_t keyOfNode1;  // node 1's key (40010001 in the sample), so that the keys on trial name a node
    std::vector<std::string> lines;
    int triangles;       // read, or -1 when the file is refused and the triangles stay as they were
    std::string report;  // the line naming the skipped line, "" when none is skipped
};

// What the DRE reader takes, the writer saves again: a line with text beyond column 30 (two lines run
// together) and a key wider than the nine characters the writer gives it are skipped and named.
TEST(DreFile, LinesHoldingMoreThanTheWriterWritesAreSkippedAndNamed) {
    const int32_t k1 = 40010001, k2 = 40010002, k3 = 99000001, k4 = 99000002;
    const std::string bad = "Model.LoadTrianglesFromDreiFile: Error! ";
    const std::vector<DreCase> cases = {
        {"two lines run together",
         k1,
         {TriangleLine(k1, k2, k3) + TriangleLine(k2, k4, k3)},
         -1,
         bad + "Line 1 does not hold a triangle; skipped."},
        {"two lines run together between two others",
         k1,
         {TriangleLine(k1, k2, k3), TriangleLine(k2, k4, k3) + TriangleLine(k1, k2, k3),
          TriangleLine(k2, k4, k3)},
         2,
         bad + "Line 2 does not hold a triangle; skipped."},
        {"a fourth key",
         k1,
         {TriangleLine(k1, k2, k3) + "         7"},
         -1,
         bad + "Line 1 does not hold a triangle; skipped."},
        {"blanks after the third key", k1, {TriangleLine(k1, k2, k3) + "   \t "}, 1, ""},
        {"a ten-digit key",
         1000000000,
         {FullColumns(1000000000, k2, k3), TriangleLine(k2, k4, k3)},
         1,
         bad + "Line 1: key 1000000000 is wider than 9 characters and could not be saved again; skipped."},
        {"a ten-character negative key",
         -100000000,
         {TriangleLine(k2, k4, k3), FullColumns(k2, -100000000, k3)},
         1,
         bad + "Line 2: key -100000000 is wider than 9 characters and could not be saved again; skipped."},
        {"the widest key the writer writes", 999999999, {FullColumns(999999999, k2, k3)}, 1, ""},
        {"the widest negative key the writer writes", -99999999, {FullColumns(k2, k3, -99999999)}, 1, ""},
    };
    const std::string folder = ScratchFolder(), path = folder + "/case.dre", again = folder + "/again.dre";
    for (const DreCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text;
        for (const std::string& line : c.lines) text += line + "\r\n";
        WriteWholeFile(path, text);
        auto before = SampleModel();
        before->NodeKey[1] = c.keyOfNode1;
        auto m = NewModel();
        *m = *before;
        std::vector<std::string> buffer;
        StringListConsole console;
        EXPECT_EQ(m->LoadTrianglesFromDreiFile(path, &console, buffer), c.triangles >= 0);
        if (c.report.empty())
            EXPECT_FALSE(HasLineContaining(console, "Error!")) << console.lines.back();
        else
            EXPECT_TRUE(HasLineContaining(console, c.report)) << console.lines.back();
        if (c.triangles < 0) {
            ExpectSameModel(*before, *m);
            continue;
        }
        ASSERT_EQ(m->NumberOfTriangles, c.triangles);
        // Every triangle read saves and reads back as itself.
        ASSERT_TRUE(m->SaveTrianglesToDreiFile(again, &console)) << console.lines.back();
        auto readBack = NewModel();
        *readBack = *before;
        ASSERT_TRUE(readBack->LoadTrianglesFromDreiFile(again, nullptr, buffer));
        ExpectSameModel(*m, *readBack);
    }
}

TEST(LastFile, LoadsReadBackRoundedToFourDecimalsInSinglePrecision) {
    const std::string path = ScratchFolder() + "/loads.txt";
    auto m = SampleModel();
    const double loads[][3] = {{1.5, -2.25, 1.0e6 / 3.0},
                               {0.0, 0.0, -0.00004},
                               {-123.45678, 9.87654321, 0.1},
                               {99999999.0, -9999999.0, 1.0e-9}};
    for (int i = 1; i <= 4; ++i) {
        m->NodalLoadX[i] = loads[i - 1][0];
        m->NodalLoadY[i] = loads[i - 1][1];
        m->NodalLoadZ[i] = loads[i - 1][2];
    }
    std::vector<std::string> buffer = {"stale"};
    StringListConsole console;
    ASSERT_TRUE(m->SaveLoadingToLastFile(path, buffer, &console));
    EXPECT_EQ(console.lines,
              (std::vector<std::string>{"Model.SaveLoadingToLastFile: Saving to Last file: " + path + "...",
                                        "Model.SaveLoadingToLastFile: Writing 4 nodal loads to Last file."}));
    // Each line as printf formats the single-precision components.
    ASSERT_EQ(buffer.size(), 4u);
    std::string file;
    for (int i = 1; i <= 4; ++i) {
        char line[128];
        std::snprintf(line, sizeof line, "%12d %14.4f %14.4f %14.4f", m->NodeKey[i],
                      static_cast<double>(static_cast<float>(loads[i - 1][0])),
                      static_cast<double>(static_cast<float>(loads[i - 1][1])),
                      static_cast<double>(static_cast<float>(loads[i - 1][2])));
        EXPECT_EQ(buffer[i - 1], line);
        file += std::string(line) + "\r\n";
    }
    EXPECT_EQ(ReadWholeFile(path), file);

    auto loaded = SampleModel();
    console.lines.clear();
    ASSERT_TRUE(loaded->LoadLoadingFromLastFile(path, buffer, &console));
    EXPECT_EQ(console.lines.back(), "Model.LoadLoadingFromLastFile: 4 lines in Last file.");
    for (int i = 1; i <= 4; ++i) {
        const double read[] = {loaded->NodalLoadX[i], loaded->NodalLoadY[i], loaded->NodalLoadZ[i]};
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(read[k], loads[i - 1][k], 5.0e-5 + std::fabs(loads[i - 1][k]) * 1.2e-7)
                << i << "," << k;
    }
}

TEST(LastFile, RepeatedKeysAddUpAndBadLinesAreSkipped) {
    auto m = SampleModel();
    m->NodalLoadX[3] = 42.0;  // replaced: node 3 gets nothing from the file
    std::vector<std::string> buffer;
    StringListConsole console;
    ASSERT_TRUE(m->LoadLoadingFromLastFile(FixturePath("faults.last"), buffer, &console));
    EXPECT_EQ(buffer.size(), 8u);
    EXPECT_EQ(m->NodalLoadX[1], 1.5);
    EXPECT_EQ(m->NodalLoadY[1], 2.5);
    EXPECT_EQ(m->NodalLoadZ[1], 3.5);
    EXPECT_EQ(m->NodalLoadX[3], 0.0);
    EXPECT_EQ(m->NodalLoadZ[4], -12.75);  // the line after the bad ones still counts
    EXPECT_EQ(m->NodalLoadX[2], 0.0);
    const std::vector<std::string> expectedTail = {
        "Model.LoadLoadingFromLastFile: Error! Line 6 does not hold a nodal load; skipped.",
        "Model.LoadLoadingFromLastFile: Error! Line 7 does not hold a nodal load; skipped.",
    };
    ASSERT_GE(console.lines.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(console.lines.end() - 2, console.lines.end()), expectedTail);
}

// A component no save writes (wider than its 14 characters once formatted in single precision) makes its line
// one that holds no nodal load, so the loads read can always be saved again.
TEST(LastFile, ComponentsNoSaveWritesAreSkippedAndTheLoadsReadSaveAgain) {
    const std::string folder = ScratchFolder(), path = folder + "/edges.last";
    // Key in columns 1-12, the components in 13-27, 28-42 and 43-57, each right-aligned.
    auto line = [](const char* key, const char* x, const char* y) {
        char text[80];
        std::snprintf(text, sizeof text, "%12s%15s%15s%15s\r\n", key, x, y, "2.0000");
        return std::string(text);
    };
    WriteWholeFile(path,
                   line("40010001", "-99999992.0000", "1.0000") +       // the widest that fits
                       line("40010002", "-999999936.0000", "1.0000") +  // 15 characters
                       line("40010002", "3.4e38", "1.0000") +           // 39 digits once formatted
                       line("40010002", "0.0000", "999999999.9999") +   // reads back as 1e9, 15 characters
                       line("40010002", "0.5000", "1.0000"));
    auto m = SampleModel();
    std::vector<std::string> buffer;
    StringListConsole console;
    ASSERT_TRUE(m->LoadLoadingFromLastFile(path, buffer, &console));
    EXPECT_EQ(m->NodalLoadX[1], -99999992.0);
    EXPECT_EQ(m->NodalLoadX[2], 0.5);
    for (int bad : {2, 3, 4})
        EXPECT_TRUE(
            HasLineContaining(console, "Error! Line " + std::to_string(bad) + " does not hold a nodal load"));
    EXPECT_TRUE(m->SaveLoadingToLastFile(folder + "/again.last", buffer, &console)) << console.lines.back();
}

// Repeated keys add up as far as the writers can store the sum: the line that would take a component beyond
// the 14-character columns is skipped and named, and so is a line holding more than its 57 columns (two lines
// run together); the loads read save again.
TEST(LastFile, RepeatedKeysAddUpOnlyAsFarAsTheSumSavesAgain) {
    const std::string folder = ScratchFolder(), path = folder + "/sums.last";
    auto line = [](int32_t key, const char* x, const char* y, const char* z) {
        char text[96];
        std::snprintf(text, sizeof text, "%12d%15s%15s%15s", key, x, y, z);
        return std::string(text);
    };
    WriteWholeFile(path, line(40010001, "500000000.0000", "1.0000", "0.0000") + "\r\n" +
                             line(40010001, "500000000.0000", "1.0000", "0.0000") +
                             "\r\n" +  // 1e9: 15 characters
                             line(40010001, "-90000000.0000", "1.0000", "0.0000") + "\r\n" +
                             line(40010002, "0.0000", "-60000000.0000", "0.0000") + "\r\n" +
                             line(40010002, "0.0000", "-60000000.0000", "0.0000") + "\r\n" +  // -1.2e8: 15
                             line(99000002, "1.0000", "2.0000", "3.0000") +
                             line(99000002, "1.0000", "2.0000", "3.0000") + "\r\n" +
                             line(99000001, "0.5000", "0.0000", "0.0000") + "\r\n");
    auto m = SampleModel();
    std::vector<std::string> buffer;
    StringListConsole console;
    ASSERT_TRUE(m->LoadLoadingFromLastFile(path, buffer, &console));
    EXPECT_EQ(m->NodalLoadX[1], 4.1e8);
    EXPECT_EQ(m->NodalLoadY[1], 2.0);
    EXPECT_EQ(m->NodalLoadY[2], -6.0e7);
    EXPECT_EQ(m->NodalLoadX[3], 0.5);
    EXPECT_EQ(m->NodalLoadZ[4], 0.0);
    const std::string prefix = "Model.LoadLoadingFromLastFile: Error! ";
    const std::vector<std::string> expectedTail = {
        prefix + "Line 2: the loads of key 40010001 add up beyond their 14-character columns; skipped.",
        prefix + "Line 5: the loads of key 40010002 add up beyond their 14-character columns; skipped.",
        prefix + "Line 6 does not hold a nodal load; skipped.",
    };
    ASSERT_GE(console.lines.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(console.lines.end() - 3, console.lines.end()), expectedTail);

    const std::string again = folder + "/again.last";
    ASSERT_TRUE(m->SaveLoadingToLastFile(again, buffer, &console)) << console.lines.back();
    auto readBack = SampleModel();
    ASSERT_TRUE(readBack->LoadLoadingFromLastFile(again, buffer, nullptr));
    ExpectSameModel(*m, *readBack);
}

TEST(LastFile, AMissingOrUnusableFileLeavesTheLoadsAsTheyWere) {
    const std::string folder = ScratchFolder();
    std::string garbage;
    for (int i = 0; i < 40; ++i) garbage += "line " + std::to_string(i) + " of something else\n";
    WriteWholeFile(folder + "/garbage.txt", garbage);
    for (const char* name : {"/missing.txt", "/garbage.txt"}) {
        auto m = SampleModel();
        m->NodalLoadY[2] = 7.0;
        std::vector<std::string> buffer;
        StringListConsole console;
        EXPECT_FALSE(m->LoadLoadingFromLastFile(folder + name, buffer, &console));
        EXPECT_EQ(m->NodalLoadY[2], 7.0);
        EXPECT_EQ(console.lines.back().rfind("Model.LoadLoadingFromLastFile: Error! ", 0), 0u);
    }
    // Forty bad lines: ten reported one by one, the rest counted.
    auto m = SampleModel();
    std::vector<std::string> buffer;
    StringListConsole console;
    m->LoadLoadingFromLastFile(folder + "/garbage.txt", buffer, &console);
    EXPECT_TRUE(
        HasLineContaining(console, "Model.LoadLoadingFromLastFile: Error! 30 more bad lines skipped."));
    EXPECT_EQ(console.lines.size(), 2u + 10u + 1u + 1u);
}

TEST(LastFile, ResidualsAreWrittenWithTheirOwnTextsAndOversizedValuesAreRefused) {
    const std::string path = ScratchFolder() + "/residuals.txt";
    auto m = SampleModel();
    m->NodalResidualZ[3] = -250.125;
    std::vector<std::string> buffer;
    StringListConsole console;
    ASSERT_TRUE(m->SaveResidualsToLastFile(path, buffer, &console));
    EXPECT_EQ(console.lines,
              (std::vector<std::string>{
                  "Model.SaveResidualsToLastFile: Saving nodal residual forces to Last file: " + path + "...",
                  "Model.SaveResidualsToLastFile: Writing 4 nodal loads to Last file."}));
    EXPECT_EQ(buffer[2], "    99000001         0.0000         0.0000      -250.1250");

    m->NodalResidualX[1] = -1.0e9;  // "-1000000000.0000" would leave its columns
    console.lines.clear();
    EXPECT_FALSE(m->SaveResidualsToLastFile(path, buffer, &console));
    EXPECT_TRUE(HasLineContaining(console, "Model.SaveResidualsToLastFile: Error! The vector of node 1"));
    EXPECT_EQ(ReadWholeFile(path).substr(0, 57), "    40010001         0.0000         0.0000         0.0000");
}

}  // namespace
}  // namespace orvane
