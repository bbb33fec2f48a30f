// Native model file and EIN file: round trips, a hand-computed native file, the EIN reader on a hand-made
// file, and the refusals (damaged or foreign files, values that would not read back, failed saves).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "model_file_test_support.h"

namespace orvane {
namespace {

using namespace orvane::testing;

// Counts, keys, flags and topology exact; values within the file's rounding.
void ExpectSameContent(const OrvaneDynamicModel& a, const OrvaneDynamicModel& b, bool withTriangles) {
    // Triangles are compared apart from the rest because an EIN file carries none; callers pass
    // false for withTriangles after an EIN read.
    ExpectSameFileContent(a, b);
    if (withTriangles) ExpectSameFileTriangles(a, b);
}

// A model that already holds something, to see what a read keeps.
std::unique_ptr<OrvaneDynamicModel> FilledTarget() {
    // Each value set here answers one question about a read: whether the name, the iteration
    // limit, the triangles, the nodal loads and the residuals are kept, cleared or replaced.
    auto m = NewModel();
    m->Name = "Target";
    // Zero shows that a native read does not simply keep the target's limit: it comes back as 50,
    // not 0.
    m->MaxOuterIterations = 0;
    m->NumberOfTriangles = 1;
    m->TriangleNodeA[1] = 3, m->TriangleNodeB[1] = 1, m->TriangleNodeC[1] = 2;
    m->NodalLoadX[1] = 5.0;
    m->NodalResidualZ[2] = -3.0;
    return m;
}

// Format 1 of SaveToFile is the native file and format 2 the EIN file. The read goes into a target
// that is already filled, so values left over from before the read are visible as well as values
// taken from the file.
TEST(ModelFileRoundTrip, NativeKeepsEverythingItStoresAndTheTargetsNameAndIterations) {
    const std::string path = ScratchFolder() + "/sample.ovm";
    auto saved = SampleModel();
    StringListConsole console;
    ASSERT_TRUE(saved->SaveToFile(path, 1, &console));
    // A save that works prints nothing, so the console still starts empty for the line-by-line
    // checks on the read below.
    EXPECT_TRUE(console.lines.empty());

    auto loaded = FilledTarget();
    ASSERT_TRUE(loaded->LoadFromOVMFile(path, &console));
    ExpectSameContent(*saved, *loaded, true);
    EXPECT_EQ(loaded->Name, "Target");
    EXPECT_EQ(loaded->MaxOuterIterations, 50);  // the target's 0 becomes 50
    EXPECT_EQ(loaded->EPS, 0.1);
    // The read clears the target's load of 5.0 but leaves its residual of -3.0 alone; the next
    // line pins that second half.
    EXPECT_EQ(loaded->NodalLoadX[1], 0.0);
    EXPECT_EQ(loaded->NodalResidualZ[2], -3.0);
    EXPECT_EQ(console.lines.front(), "Model.LoadFromOVMFile: Loading " + path + "...");
    EXPECT_EQ(console.lines[1], "Model.LoadFromOVMFile: Format: OrvaneStructuralModel");
    EXPECT_EQ(console.lines[2], "Model.LoadFromOVMFile: Version: Version 0");
    EXPECT_FALSE(HasLineContaining(console, "Error!"));

    // Saved again, the model read back gives the same file but for nothing.
    const std::string again = path + ".again";
    console.lines.clear();
    ASSERT_TRUE(loaded->SaveToFile(again, 1, &console)) << ::testing::PrintToString(console.lines);
    std::string first = ReadWholeFile(path), second = ReadWholeFile(again);
    // The native file stores the path it was saved under, and the two saves used different paths.
    // Swapping the first path for the second removes that one expected difference, so every other
    // byte must match. If the path were not in the file, find would return npos and replace would
    // throw.
    first.replace(first.find(path), path.size(), again);
    EXPECT_EQ(first, second);
}

// Unlike the native reader, the EIN reader overwrites the name, with "Null", and takes the
// iteration limit from the file. Only the target's triangles survive the read.
TEST(ModelFileRoundTrip, EinKeepsEverythingButTrianglesNameAndIterations) {
    const std::string path = ScratchFolder() + "/sample.ein";
    auto saved = SampleModel();
    ASSERT_TRUE(saved->SaveToFile(path, 2, nullptr));

    auto loaded = FilledTarget();
    StringListConsole console;
    ASSERT_TRUE(loaded->LoadFromEinFile(path, &console));
    ExpectSameContent(*saved, *loaded, false);
    EXPECT_EQ(loaded->Name, "Null");
    EXPECT_EQ(loaded->MaxOuterIterations, 50);  // the writer always stores 50
    EXPECT_EQ(loaded->NumberOfTriangles, 1);    // an EIN file has no triangles: the target's stay
    EXPECT_EQ(loaded->TriangleNodeA[1], 3);
    EXPECT_FALSE(HasLineContaining(console, "Error!"));
}

// Each value sits at the edge of its field after rounding to single precision. Just below 100000
// floats are 0.0078125 apart, so 99999.9921875 is the last one that still prints in 10 characters
// with four decimals.
TEST(ModelFileRoundTrip, WidestValuesThatFitTheirFieldsReadBack) {
    const std::string path = ScratchFolder() + "/wide.ovm";
    auto saved = SampleModel();
    // The widest values as they read back in single precision (99999.9999 would read back as 100000.0).
    saved->LinkUnstressedLength[1] = 99999.9922;
    // The minus sign takes one character: -9999.9990 fills 10 characters, while -10000.0000 would
    // need 11.
    saved->LinkForceDensity[3] = -9999.999;
    // Stiffness is printed with two decimals, so 9999999.00 fills 10 characters. Floats are 1
    // apart here, which makes this the last one below 10000000.
    saved->LinkStiffness[2] = 9999999.0;
    // Floats near 1e9 are 64 apart and near 1e10 are 1024 apart, so these two are the neighbours
    // of the limits: 1000000000 - 64 and 10000000000 - 1024. With four decimals both print in 15
    // characters.
    saved->NodePositionX[1] = -999999936.0;
    saved->NodePositionY[1] = 9999998976.0;
    // A native key is stored as 3 k + 7919, which gives 2145007919 here, just under the 32-bit
    // maximum of 2147483647. The negative key below becomes -998992081.
    saved->NodeKey[4] = 715000000;  // large keys pass the scramble
    saved->NodeKey[3] = -333000000;
    // Both formats go to the same .ovm path in turn: the format argument decides what is written,
    // not the extension, and the second save replaces the first file.
    for (int format : {1, 2}) {
        ASSERT_TRUE(saved->SaveToFile(path, format, nullptr));
        auto loaded = NewModel();
        ASSERT_TRUE(format == 1 ? loaded->LoadFromOVMFile(path, nullptr)
                                : loaded->LoadFromEinFile(path, nullptr));
        ExpectSameContent(*saved, *loaded, format == 1);
    }
}

// The other round trips would pass if writer and reader shared the same mistake. This test ties
// each of them separately to a fixture: the writer must produce its bytes, the reader must recover
// the model from it.
TEST(ModelFileNative, MatchesTheFileComputedByHand) {
    // Counts stored as 37 n + 52193, keys as 3 k + 7919.
    auto m = NewModel();
    // By the key formula 1001 is stored as 10922, 1002 as 10925 and 99000001 as 297007922. The
    // counts 1, 2 and 3 become 52230, 52267 and 52304.
    const int32_t keys[] = {1001, 1002, 99000001};
    const double xyz[][3] = {{0, 0, 0}, {1.5, -2.25, 0.125}, {10, 20, 3}};
    const int32_t flags[][3] = {{1, 1, 1}, {1, 1, 0}, {0, 0, 0}};
    // Model arrays are filled from index 1 and the local tables from 0, hence the i - 1. Index 0
    // is kept for "no node", as the link and triangle tests below show.
    for (int i = 1; i <= 3; ++i) {
        m->NodeKey[i] = keys[i - 1];
        m->NodePositionX[i] = xyz[i - 1][0], m->NodePositionY[i] = xyz[i - 1][1],
        m->NodePositionZ[i] = xyz[i - 1][2];
        m->NodeFreeX[i] = flags[i - 1][0], m->NodeFreeY[i] = flags[i - 1][1],
        m->NodeFreeZ[i] = flags[i - 1][2];
    }
    // Nodes with at least one free direction come first and fully fixed ones last. Node 2 is free
    // in X and Y only and still counts as free, so the split is 2 + 1; changing a flag row above
    // may require changing these counts.
    m->NumberOfAllNodes = 3, m->NumberOfFreeOrPartiallyFixedNodes = 2, m->NumberOfFullyFixedNodes = 1;
    // Elastic links come first as well: link 1 gets a length and a stiffness, while link 2, past
    // the elastic count, gets a force density.
    m->NumberOfAllLinks = 2, m->NumberOfElasticLinks = 1;
    m->LinkNodeA[1] = 1, m->LinkNodeB[1] = 3, m->LinkUnstressedLength[1] = 12.5, m->LinkStiffness[1] = 25000;
    m->LinkNodeA[2] = 2, m->LinkNodeB[2] = 3, m->LinkForceDensity[2] = 1.75;
    m->NumberOfTriangles = 1;
    m->TriangleNodeA[1] = 1, m->TriangleNodeB[1] = 2, m->TriangleNodeC[1] = 3;

    // The name line carries the path as given, so save under the fixture's relative name.
    const std::string path = "golden_3node.ovm";
    // The relative name puts the file in the working directory and keeps the name line equal to
    // the fixture's. A scratch path would end up in the file and break the byte comparison.
    ASSERT_TRUE(m->SaveToFile(path, 1, nullptr));
    EXPECT_EQ(ReadWholeFile(path), ReadWholeFile(FixturePath("golden_3node.ovm")));

    auto loaded = NewModel();
    // Reading the fixture rather than the file just saved keeps this check independent of the
    // writer.
    ASSERT_TRUE(loaded->LoadFromOVMFile(FixturePath("golden_3node.ovm"), nullptr));
    ExpectSameContent(*m, *loaded, true);
}

TEST(ModelFileEin, ReadsAHandMadeFile) {
    auto m = FilledTarget();
    StringListConsole console;
    const std::string path = FixturePath("sample.ein");
    // The read succeeds although one link names an unknown key: that produces an "Error!" line in
    // the console, not a refusal. A caller must not take such a line as a sign of failure.
    ASSERT_TRUE(m->LoadFromEinFile(path, &console));

    const std::vector<std::string> expected = {
        "Model.LoadFromEinFile: Loading " + path + "...",
        "Model.LoadFromEinFile: Number of free/partial nodes = 2",
        "Model.LoadFromEinFile: Number of fully fixed nodes = 1",
        "Model.LoadFromEinFile: Number of all nodes  = 3",
        "Model.LoadFromEinFile: Number of all links  = 3",
        "Model.LoadFromEinFile: Number of elastic links  = 2",
        "Model.LoadFromEinFile: Number of compression links  = 1",
        "Model.LoadFromEinFile: Number of T-elements  = 1",
        "Model.LoadFromEinFile: Maximum number of outer iterations = 50",
        "Model.LoadFromEinFile: Epsilon EPS = 0.1",
        "Model.LoadFromFile: Error! Link index: 3 Could not find index of NodeB with key: 9999",
    };
    // The whole list is compared, so an added, dropped or reordered console line fails the test.
    // The line about the bad link comes last, after the counts and settings.
    EXPECT_EQ(console.lines, expected);
    EXPECT_EQ(m->NumberOfAllNodes, 3);
    EXPECT_EQ(m->NodeKey[3], 1003);
    EXPECT_EQ(m->NodePositionZ[3], 2.0);
    // Node 2 is held in Y but free in Z, so mixing up the order of the three flags would show.
    EXPECT_EQ(m->NodeFreeY[2], 0);
    EXPECT_EQ(m->NodeFreeZ[2], 1);
    // The blank-separated second link line reads field for field.
    EXPECT_EQ(m->LinkNodeA[2], 2);
    // Links hold node indices, not keys: the reader has looked the key up and stored the position
    // of that node.
    EXPECT_EQ(m->LinkNodeB[2], 3);
    EXPECT_EQ(m->LinkForceDensity[2], 1.0);
    EXPECT_EQ(m->LinkStiffness[2], 2000.0);
    EXPECT_FLOAT_EQ(m->LinkUnstressedLength[2], 5.3852f);
    // The link naming a missing key keeps index 0 at that end.
    EXPECT_EQ(m->LinkNodeA[3], 1);
    EXPECT_EQ(m->LinkNodeB[3], 0);
    // Ratio -1: the dependent node sits on the first reference node.
    EXPECT_EQ(m->TElementNodeA[1], 1);
    EXPECT_EQ(m->TElementNodeB[1], 2);
    // The ratio is turned into two weights that add up to 1: -1 gives 1 and 0, and the ratio 0 in
    // a later test gives 0.5 and 0.5.
    EXPECT_EQ(m->TElementWeightA[1], 1.0);
    EXPECT_EQ(m->TElementWeightB[1], 0.0);
    EXPECT_EQ(m->MaxOuterIterations, 50);  // field 0
}

// An EIN read keeps the target's triangles while replacing its nodes, so old corner indices can
// point past the new node count. The reader has to drop those triangles.
TEST(ModelFileEin, TrianglesNamingNodesBeyondTheNewCountAreDroppedWithOneLine) {
    // Six triangles over a larger model; the file read over it has 3 nodes.
    auto m = NewModel();
    // With 3 nodes left, the triangles holding 5 and 4, three times 4, and 0 go, since a corner
    // must lie in 1 to 3. The first, third and sixth stay, and their first corners 1, 3 and 2 tell
    // them apart in the checks below.
    const int32_t corners[][3] = {{1, 2, 3}, {2, 5, 4}, {3, 2, 1}, {4, 4, 4}, {0, 1, 2}, {2, 3, 1}};
    for (const auto& c : corners) {
        // The count is raised before it is used as the index, so the first triangle lands at 1.
        const int t = ++m->NumberOfTriangles;
        m->TriangleNodeA[t] = c[0], m->TriangleNodeB[t] = c[1], m->TriangleNodeC[t] = c[2];
    }
    StringListConsole console;
    ASSERT_TRUE(m->LoadFromEinFile(FixturePath("sample.ein"), &console));
    ASSERT_EQ(m->NumberOfTriangles, 3);  // the others keep their order
    EXPECT_EQ(m->TriangleNodeA[1], 1);
    EXPECT_EQ(m->TriangleNodeA[2], 3);
    EXPECT_EQ(m->TriangleNodeA[3], 2);
    // The two threes in this line mean different things: three triangles removed, and three nodes
    // in the file read.
    EXPECT_EQ(console.lines.back(),
              "Model.LoadFromEinFile: 3 triangles name nodes beyond the 3 nodes read and were removed.");
    // The model stays saveable in the formats that carry triangles.
    const std::string folder = ScratchFolder();
    // A native save refuses a triangle whose node index lies outside the model, so one stale
    // triangle left behind would block saving. The link from the fixture whose end is 0 does not
    // stop the save.
    EXPECT_TRUE(m->SaveToFile(folder + "/kept.ovm", 1, &console)) << console.lines.back();
    EXPECT_TRUE(m->SaveTrianglesToDreiFile(folder + "/kept.dre", &console)) << console.lines.back();
}

// The file declares two nodes, one link and one T-element, with fields merely separated by blanks.
// Its settings line has text after the tenth field, which the reader must ignore.
TEST(ModelFileEin, IterationFieldAndRatioAreTakenAsWritten) {
    const std::string path = ScratchFolder() + "/variant.ein";
    // CR LF line ends, iteration field 25, ratio 0, a duplicate key (the first node wins).
    WriteWholeFile(path,
                   "    1    1    0    1    0    0    0    0    1    0\r\n"
                   "    0    0    0   25    0    0    0    0    0    0   anything after the tenth field\r\n"
                   "title\r\n"
                   "          7 1 2 3 111\r\n"
                   "          7 4 5 6 000\r\n"
                   "7 7 1 0 0\r\n"
                   "7 7 0\r\n");
    auto m = NewModel();
    ASSERT_TRUE(m->LoadFromEinFile(path, nullptr));
    // A nonzero iteration field is taken as it stands; only the 0 in the other fixture turns into
    // 50.
    EXPECT_EQ(m->MaxOuterIterations, 25);
    EXPECT_EQ(m->TElementWeightA[1], 0.5);
    EXPECT_EQ(m->TElementWeightB[1], 0.5);
    // Both nodes have key 7, and each lookup ends at the first, so the link joins node 1 to
    // itself. The second node is still stored with its own position, as the check on its X shows.
    EXPECT_EQ(m->LinkNodeA[1], 1);
    EXPECT_EQ(m->LinkNodeB[1], 1);
    EXPECT_EQ(m->NodePositionX[2], 4.0);
}

// The native file holds its own path on one line, so a folder name of 200 characters makes that
// line longer than 200.
TEST(ModelFileNative, ReadsNameLinesLongerThanAnyFixedBuffer) {
    std::string folder = ScratchFolder() + "/";
    folder += std::string(200, 'd');
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/long.ovm";
    auto saved = SampleModel();
    ASSERT_TRUE(saved->SaveToFile(path, 1, nullptr));
    auto loaded = NewModel();
    ASSERT_TRUE(loaded->LoadFromOVMFile(path, nullptr));
    ExpectSameContent(*saved, *loaded, true);
}

// Corner index 0 is accepted by the save, unlike an index past the last node, which is refused.
// The loss shows up only on reading, where the triangle is skipped with console lines and the read
// still succeeds.
TEST(ModelFileNative, TrianglesWithMissingCornersAreLeftOut) {
    const std::string path = ScratchFolder() + "/missing.ovm";
    auto saved = SampleModel();
    saved->TriangleNodeB[1] = 0;  // a corner that was never found
    ASSERT_TRUE(saved->SaveToFile(path, 1, nullptr));
    auto loaded = NewModel();
    StringListConsole console;
    ASSERT_TRUE(loaded->LoadFromOVMFile(path, &console));
    EXPECT_EQ(loaded->NumberOfTriangles, 1);
    EXPECT_EQ(loaded->TriangleNodeA[1], 2);  // the second triangle moves up
    EXPECT_TRUE(HasLineContaining(console, "Vertex key is 0."));
    EXPECT_TRUE(HasLineContaining(console, "Could not find vertex."));
}

// --- refused reads -----------------------------------------------------------------------------------

struct BadFile {
    // Name of a file in the fixture folder; it need not exist, since two cases test just that.
    const char* fixture;
    // Chooses the reader, not the kind of file: a valid file of one format is also handed to the
    // reader of the other.
    bool native;
    const char* reason;  // part of the console's error line
};

class RefusedRead : public ::testing::TestWithParam<BadFile> {};

// A refused read must not change the model at all, so a reader has to check the whole file before
// it touches its target. Truncated files test this hardest, because their first lines are good.
TEST_P(RefusedRead, LeavesTheModelExactlyAsItWas) {
    const BadFile& bad = GetParam();
    auto model = SampleModel();
    // A successful native read clears nodal loads, so a nonzero load would reveal a reader that
    // wipes the model before it has accepted the file.
    model->NodalLoadZ[2] = 4.5;
    auto before = SampleModel();
    before->NodalLoadZ[2] = 4.5;
    StringListConsole console;
    const std::string path = FixturePath(bad.fixture);
    const bool ok =
        bad.native ? model->LoadFromOVMFile(path, &console) : model->LoadFromEinFile(path, &console);
    EXPECT_FALSE(ok);
    ExpectSameModel(*before, *model);
    ASSERT_FALSE(console.lines.empty());
    const std::string prefix =
        bad.native ? "Model.LoadFromOVMFile: Error! " : "Model.LoadFromEinFile: Error! ";
    // rfind with position 0 looks only at the start of the string, so this tests that the line
    // begins with the prefix. Progress lines may come before it; the refusal must be the last
    // line.
    EXPECT_EQ(console.lines.back().rfind(prefix, 0), 0u) << console.lines.back();
    EXPECT_NE(console.lines.back().find(bad.reason), std::string::npos) << console.lines.back();
}

// Native numbers carry a check of their own: a count must be 37 n + 52193 and a key 3 k + 7919. A
// plain 3 in place of a count gives no whole n, and two out of three numbers are not a stored key.
INSTANTIATE_TEST_SUITE_P(
    DamagedOrForeignFiles, RefusedRead,
    ::testing::Values(BadFile{"ein_truncated.ein", false, "node 3 of 3 is missing"},
                      BadFile{"ein_over_capacity.ein", false, "6000 nodes"},
                      BadFile{"ein_compression_over_elastic.ein", false, "link counts are inconsistent"},
                      BadFile{"ein_bad_node_line.ein", false, "Line 5 is not a valid node line"},
                      BadFile{"golden_3node.ovm", false, "Line 1 is not a valid EIN header"},
                      BadFile{"sample.ein", true, "Line 3 should read \"{\""},
                      BadFile{"ovm_plain_counts.ovm", true, "Line 5 does not hold a valid count"},
                      BadFile{"ovm_truncated.ovm", true, "node 3 of 3 is missing"},
                      BadFile{"ovm_key_does_not_decode.ovm", true, "Line 15 is not a valid node line"},
                      BadFile{"no_such_file.ovm", true, "no_such_file.ovm: No such file or directory"},
                      BadFile{"no_such_file.ein", false, "no_such_file.ein: No such file or directory"}));

TEST(RefusedReadOfRawBytes, EmptyAndBinaryFilesAreRefused) {
    const std::string folder = ScratchFolder();
    std::string binary;
    // 7919 is odd, so each run of 256 steps yields every byte value once, and 4096 steps yield 16
    // such runs. The content starts with a zero byte and also includes line ends.
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 7919) & 0xFF);
    for (const std::string& content : {std::string(), binary, std::string("\r\n\r\n\r\n")}) {
        WriteWholeFile(folder + "/raw", content);
        for (bool native : {false, true}) {
            auto model = SampleModel();
            StringListConsole console;
            // The same bytes go to both readers under a name without an extension, so the refusal
            // must come from the content.
            EXPECT_FALSE(native ? model->LoadFromOVMFile(folder + "/raw", &console)
                                : model->LoadFromEinFile(folder + "/raw", &console));
            ExpectSameModel(*SampleModel(), *model);
            EXPECT_TRUE(HasLineContaining(console, "Error!"));
        }
    }
}

// The four readers a user's file goes through, each with the start of its failure lines.
struct Reader {
    const char* prefix;
    // A plain function pointer, so the lambdas in the table may not capture anything.
    bool (*read)(OrvaneDynamicModel&, const std::string&, ConsoleSink*);
};
const std::vector<Reader>& AllReaders() {
    // Static storage lets the lambdas below use the buffer without capturing it. As an ordinary
    // local it would need a capture, and they would no longer convert to the function pointer in
    // Reader.
    static std::vector<std::string> buffer;
    static const std::vector<Reader> readers = {
        {"Model.LoadFromEinFile: Error! ",
         [](OrvaneDynamicModel& m, const std::string& p, ConsoleSink* c) { return m.LoadFromEinFile(p, c); }},
        {"Model.LoadFromOVMFile: Error! ",
         [](OrvaneDynamicModel& m, const std::string& p, ConsoleSink* c) { return m.LoadFromOVMFile(p, c); }},
        {"Model.LoadTrianglesFromDreiFile: Error! ",
         [](OrvaneDynamicModel& m, const std::string& p, ConsoleSink* c) {
             return m.LoadTrianglesFromDreiFile(p, c, buffer);
         }},
        {"Model.LoadLoadingFromLastFile: Error! ",
         [](OrvaneDynamicModel& m, const std::string& p, ConsoleSink* c) {
             // This reader takes the buffer before the console, the triangle reader the other way
             // round; the table hides that difference from the tests.
             return m.LoadLoadingFromLastFile(p, buffer, c);
         }},
    };
    return readers;
}

// Opening a pipe for reading normally waits until someone opens it for writing, and nobody does
// here. A reader that opened the path before checking its kind could hang this test instead of
// failing it.
TEST(RefusedReadOfRawBytes, FoldersAndPipesAreNotFiles) {
    const std::string folder = ScratchFolder(), pipe = folder + "/pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path : {folder, pipe}) {
        for (const Reader& reader : AllReaders()) {
            auto model = SampleModel();
            StringListConsole console;
            EXPECT_FALSE(reader.read(*model, path, &console));
            ExpectSameModel(*SampleModel(), *model);
            ASSERT_FALSE(console.lines.empty());
            EXPECT_EQ(console.lines.back().rfind(reader.prefix + path + " is not a file.", 0), 0u)
                << console.lines.back();
        }
    }
}

// A file the system cannot open (a plain file where a folder should be) or read (a file whose reading fails
// with an I/O error) is refused with the system's own reason, and the model stays as it was.
TEST(RefusedReadOfRawBytes, AFileTheSystemCannotOpenOrReadIsRefusedWithItsReason) {
    const std::string folder = ScratchFolder();
    WriteWholeFile(folder + "/plain", "a file, not a folder");
    // On Linux, /proc/self/mem opens as a regular file, but reading starts at address 0, which is
    // not mapped, and gives EIO. It therefore passes a check for the kind of file and fails only
    // at the read.
    const struct {
        std::string path;
        int reason;
    } cases[] = {
        {folder + "/plain/in.ein", ENOTDIR},
        {"/proc/self/mem", EIO},  // a regular file whose first read fails
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        for (const Reader& reader : AllReaders()) {
            auto model = SampleModel();
            StringListConsole console;
            EXPECT_FALSE(reader.read(*model, c.path, &console));
            ExpectSameModel(*SampleModel(), *model);
            ASSERT_FALSE(console.lines.empty());
            const std::string& line = console.lines.back();
            EXPECT_EQ(line.rfind(reader.prefix, 0), 0u) << line;
            // Only the start of the line and the system's reason are fixed; the wording between
            // them may differ from reader to reader.
            EXPECT_NE(line.find(std::string(": ") + std::strerror(c.reason)), std::string::npos) << line;
        }
    }
}

// --- refused saves -------------------------------------------------------------------------------------

struct UnwritableModel {
    // Becomes part of the test's name, so it may hold only letters and digits and must differ from
    // case to case.
    const char* name;
    int format;
    // Breaks one thing in an otherwise saveable sample model, so the reason reported can only come
    // from that change.
    void (*spoil)(OrvaneDynamicModel&);
    const char* reason;
};

class RefusedSave : public ::testing::TestWithParam<UnwritableModel> {};

// The target already exists, so the test also shows that a refused save neither empties nor
// replaces it. All values must be checked before the old file is given up.
TEST_P(RefusedSave, KeepsThePreviousFileAndSaysWhy) {
    const UnwritableModel& bad = GetParam();
    const std::string path = ScratchFolder() + "/previous.ovm";
    WriteWholeFile(path, "previous contents\r\n");
    auto model = SampleModel();
    bad.spoil(*model);
    StringListConsole console;
    EXPECT_FALSE(model->SaveToFile(path, bad.format, &console));
    EXPECT_EQ(ReadWholeFile(path), "previous contents\r\n");
    // Just one line: the save stops at the first problem and prints no progress before it.
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_EQ(console.lines[0].rfind("Model.SaveToFile: Error! ", 0), 0u);
    EXPECT_NE(console.lines[0].find(bad.reason), std::string::npos) << console.lines[0];
    // Counts the entries of the target's folder. The expected 1 relies on the scratch folder
    // holding nothing but the previous file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()),
                            std::filesystem::directory_iterator()),
              1);  // no temporary file is left behind
}

// A value is judged both as printed and as it reads back. 100000.0000 already takes 11 characters
// in a field of 10; 99999.9999 takes 10 but rounds to 100000.0 in single precision. Key 800000000
// would be stored as 2400007919, beyond 32 bits, and key -1000000000 needs 11 characters.
INSTANTIATE_TEST_SUITE_P(
    ValuesThatWouldNotReadBack, RefusedSave,
    ::testing::Values(
        UnwritableModel{"UnknownFormat", 3, [](OrvaneDynamicModel&) {}, "Unknown file format 3"},
        UnwritableModel{"LongL0", 2, [](OrvaneDynamicModel& m) { m.LinkUnstressedLength[2] = 100000.0; },
                        "Link 2: L0 = 100000.0000"},
        UnwritableModel{"NegativeQ", 1, [](OrvaneDynamicModel& m) { m.LinkForceDensity[3] = -10000.0; },
                        "Link 3: q = -10000.0000"},
        UnwritableModel{"LargeEA", 1, [](OrvaneDynamicModel& m) { m.LinkStiffness[1] = 1.0e7; },
                        "Link 1: EA = 10000000.0000"},
        UnwritableModel{
            "L0ReadingBackWider", 1, [](OrvaneDynamicModel& m) { m.LinkUnstressedLength[2] = 99999.9999; },
            "Link 2: L0 = 99999.9999 reads back as 100000.0000, which does not fit its 10-character"},
        UnwritableModel{"EAReadingBackWider", 2,
                        [](OrvaneDynamicModel& m) { m.LinkStiffness[1] = 9999999.99; },
                        "Link 1: EA = 9999999.9900 reads back as 10000000.00, which does not fit"},
        UnwritableModel{
            "PositionReadingBackWider", 2, [](OrvaneDynamicModel& m) { m.NodePositionX[3] = -999999999.99; },
            "Node 3 position = -999999999.9900 reads back as -1000000000.0000, which does not fit"},
        UnwritableModel{"NotANumber", 2, [](OrvaneDynamicModel& m) { m.NodePositionY[1] = std::nan(""); },
                        "Node 1 position"},
        UnwritableModel{"KeyBeyondTheScramble", 1, [](OrvaneDynamicModel& m) { m.NodeKey[2] = 800000000; },
                        "key 800000000 cannot be stored"},
        UnwritableModel{"WideEinKey", 2, [](OrvaneDynamicModel& m) { m.NodeKey[2] = -1000000000; },
                        "key -1000000000 is wider than its field"},
        UnwritableModel{"FlagNotADigit", 2, [](OrvaneDynamicModel& m) { m.NodeFreeX[1] = -1; },
                        "freedom flag -1"},
        UnwritableModel{"IndexOutsideTheModel", 1, [](OrvaneDynamicModel& m) { m.TriangleNodeC[2] = 5; },
                        "Triangle 2 names node index 5"},
        UnwritableModel{"CountsOverCapacity", 1, [](OrvaneDynamicModel& m) { m.NumberOfAllLinks = 10001; },
                        "10001 links"}),
    [](const ::testing::TestParamInfo<UnwritableModel>& p) { return std::string(p.param.name); });

// A name of 250 bytes is one the system accepts: both formats save under it and read back, leaving only
// that file.
TEST(ModelFileSave, SavesUnderA250ByteNameAndReadsBack) {
    const std::string folder = ScratchFolder();
    for (const auto& [format, extension] : {std::pair<int, std::string>{1, ".ovm"}, {2, ".ein"}}) {
        SCOPED_TRACE(extension);
        // The extension counts towards the length: 246 letters and 4 characters of extension make
        // 250. File systems commonly allow 255 bytes per name, so a temporary name made by adding
        // more than 5 bytes to this one would be rejected.
        const std::string name = std::string(250 - extension.size(), 'm') + extension;
        ASSERT_EQ(name.size(), 250u);
        const std::string path = folder + "/" + name;
        auto saved = SampleModel();
        StringListConsole console;
        ASSERT_TRUE(saved->SaveToFile(path, format, &console)) << ::testing::PrintToString(console.lines);
        EXPECT_TRUE(console.lines.empty());
        auto loaded = NewModel();
        ASSERT_TRUE(format == 1 ? loaded->LoadFromOVMFile(path, &console)
                                : loaded->LoadFromEinFile(path, &console));
        ExpectSameContent(*saved, *loaded, format == 1);
        std::vector<std::string> entries;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            entries.push_back(entry.path().filename().string());
        // Comparing the whole listing catches a leftover temporary file under whatever name it
        // has.
        EXPECT_EQ(entries, std::vector<std::string>{name});
        // Clears the folder for the next format, whose listing must show its own file alone.
        std::filesystem::remove(path);
    }
}

// The save does not create folders on the way to its target, and the system's ENOENT text ends the
// only console line.
TEST(ModelFileSave, UnopenableTargetIsReportedWithTheSystemsReason) {
    auto model = SampleModel();
    StringListConsole console;
    const std::string path = ScratchFolder() + "/no/such/folder/model.ovm";
    EXPECT_FALSE(model->SaveToFile(path, 1, &console));
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_EQ(console.lines[0],
              "Model.SaveToFile: Error! Could not open file: " + path + ": " + std::strerror(ENOENT));
}

// A save that fails says why in the system's words, in every writer of model files: a folder that denies
// writing, a write cut short (a file size limit, as a full disk cuts it), a target that is a folder.
TEST(ModelFileSave, FailedSavesGiveTheSystemsReason) {
    const std::string folder = ScratchFolder();
    struct Writer {
        const char* name;
        bool (*save)(OrvaneDynamicModel&, const std::string&, ConsoleSink*);
        // The '#' stands for the verb, "open" or "write", which the expect lambda fills in; the
        // path and the system's reason are added after it.
        const char* what;  // "<prefix>Could not <open|write> <what>: "
    };
    // Static for the same reason as in AllReaders: the lambdas below must stay free of captures.
    static std::vector<std::string> buffer;
    const Writer writers[] = {
        {"native",
         [](OrvaneDynamicModel& m, const std::string& p, ConsoleSink* c) { return m.SaveToFile(p, 1, c); },
         "Model.SaveToFile: Error! Could not # file: "},
        {"EIN",
         [](OrvaneDynamicModel& m, const std::string& p, ConsoleSink* c) { return m.SaveToFile(p, 2, c); },
         "Model.SaveToFile: Error! Could not # file: "},
        {"DRE",
         [](OrvaneDynamicModel& m, const std::string& p, ConsoleSink* c) {
             return m.SaveTrianglesToDreiFile(p, c);
         },
         "Model.SaveTrianglesToDreiFile: Error! Could not # DRE file: "},
        {"Last",
         [](OrvaneDynamicModel& m, const std::string& p, ConsoleSink* c) {
             return m.SaveLoadingToLastFile(p, buffer, c);
         },
         "Model.SaveLoadingToLastFile: Error! Could not # file: "},
    };
    // Permission checks do not stop root, so the EACCES case would see a successful save there and
    // is skipped.
    const bool root = geteuid() == 0;  // root writes into any folder
    const std::string locked = folder + "/locked", target = folder + "/target";
    std::filesystem::create_directories(locked);
    // Read and execute without write: the folder can be entered and listed, but no file can be
    // created in it.
    std::filesystem::permissions(locked,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.name);
        // Saves `path` with the file size limited to `sizeLimit` bytes (0: no limit), expects the message
        // that starts with "Could not <verb>" and the previous contents of `path`, if it held any, unchanged.
        auto expect = [&](const std::string& verb, const std::string& path, rlim_t sizeLimit, int error) {
            std::string text = writer.what;
            text.replace(text.find('#'), 1, verb);
            text += path + ": " + std::strerror(error);
            // Looked up before the save, because it decides both the expected message and whether
            // there are previous contents to compare.
            const bool regular = std::filesystem::is_regular_file(path);
            if (verb == "write" && regular) text += " (the previous file is unchanged)";  // not for a folder
            // Put back for every writer, and before the size limit is set, so that the limit
            // affects the save alone.
            if (regular) WriteWholeFile(path, "previous contents\r\n");
            auto model = SampleModel();
            StringListConsole console;
            struct rlimit old {};
            ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
            // SIGXFSZ ends the process by default when a write passes the size limit. With the
            // signal ignored, the write fails with EFBIG instead, and the writer can report it.
            const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
            struct rlimit limited = old;
            // Only the soft limit is lowered. The hard limit stays, so the process may raise the
            // soft one again without special rights.
            if (sizeLimit > 0) limited.rlim_cur = sizeLimit;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
            const bool saved = writer.save(*model, path, &console);
            // Limit and handler are restored before the first expectation, so the test's own
            // output and later writes are not cut off.
            setrlimit(RLIMIT_FSIZE, &old);
            signal(SIGXFSZ, oldHandler);
            EXPECT_FALSE(saved);
            ASSERT_FALSE(console.lines.empty());
            EXPECT_EQ(console.lines.back(), text);
            if (regular) {
                EXPECT_EQ(ReadWholeFile(path), "previous contents\r\n");
            }
        };
        expect("open", folder + "/no/such/folder/model", 0, ENOENT);
        if (!root) expect("open", locked + "/model", 0, EACCES);
        // The file has to exist before expect runs, since expect tests the kind of path and fills
        // in previous contents only for a regular file.
        WriteWholeFile(target, "");
        // Twenty bytes are too few for the sample in any of the four formats, so each writer is
        // cut off partway and the previous 19 bytes must survive.
        expect("write", target, 20, EFBIG);
        // A folder as target is reported as a failed write, not a failed open, and without the
        // note about the previous file.
        expect("write", folder, 0, EISDIR);
    }
    // Gives the owner full access again so that the locked folder can be removed.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

// Renaming a new file over the link would turn the link into a plain file and leave the real one
// old. The save has to follow the link first, and then give the new contents the old file's
// permissions.
TEST(ModelFileSave, ReplacesTheFileALinkNamesAndKeepsItsPermissions) {
    const std::string folder = ScratchFolder();
    const std::string real = folder + "/real.ovm", link = folder + "/link.ovm";
    WriteWholeFile(real, "old");
    std::filesystem::permissions(real, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    // The relative target is resolved from the link's own folder, so the link works wherever the
    // scratch folder lies.
    std::filesystem::create_symlink("real.ovm", link);
    ASSERT_TRUE(SampleModel()->SaveToFile(link, 1, nullptr));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadWholeFile(real).rfind("OrvaneStructuralModel\r\n", 0), 0u);
    // Owner read and write plus group read is 0640, which differs from the 0644 a new file usually
    // gets, so lost permissions would show.
    EXPECT_EQ(std::filesystem::status(real).permissions(), std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_write |
                                                               std::filesystem::perms::group_read);
}

}  // namespace
}  // namespace orvane
