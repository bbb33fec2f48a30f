// Every model file the build ships in its application folder (native and EIN, and the native save of each EIN
// file), damaged as an editor, a sync tool or a merge damages text: each copy with one line doubled and each
// copy with one line removed is either refused, leaving the model read before it as it was, or reads into
// exactly the model the undamaged file gives. Never into another model.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "model_file_test_support.h"

namespace orvane {
namespace {

using namespace orvane::testing;
using M = OrvaneDynamicModel;

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(begin, end - begin + 1));  // with its line end
        begin = end + 1;
    }
    return lines;
}

// The first field in which the two records differ, over every slot a reader of either could have written
// (the counts of both and two beyond), or "" when there is none. Comparing whole records for every copy
// would take most of the test's time.
std::string FirstDifference(const M& a, const M& b) {
    if (a.Name != b.Name) return "Name";
    if (a.EPS != b.EPS || a.MaxOuterIterations != b.MaxOuterIterations) return "solver settings";
    if (a.NumberOfFreeOrPartiallyFixedNodes != b.NumberOfFreeOrPartiallyFixedNodes ||
        a.NumberOfFullyFixedNodes != b.NumberOfFullyFixedNodes || a.NumberOfAllNodes != b.NumberOfAllNodes ||
        a.NumberOfAllLinks != b.NumberOfAllLinks || a.NumberOfElasticLinks != b.NumberOfElasticLinks ||
        a.NumberOfCompressiveLinks != b.NumberOfCompressiveLinks ||
        a.NumberOfTElements != b.NumberOfTElements || a.NumberOfTriangles != b.NumberOfTriangles)
        return "counts";
    auto limit = [](int countA, int countB, int capacity) {
        return std::min(std::max(countA, countB) + 2, capacity);
    };
    for (int i = 1; i <= limit(a.NumberOfAllNodes, b.NumberOfAllNodes, M::MaxNodes); ++i) {
        if (a.NodeKey[i] != b.NodeKey[i] || a.NodePositionX[i] != b.NodePositionX[i] ||
            a.NodePositionY[i] != b.NodePositionY[i] || a.NodePositionZ[i] != b.NodePositionZ[i] ||
            a.NodeFreeX[i] != b.NodeFreeX[i] || a.NodeFreeY[i] != b.NodeFreeY[i] ||
            a.NodeFreeZ[i] != b.NodeFreeZ[i] || a.NodeSelected[i] != b.NodeSelected[i] ||
            a.NodalLoadX[i] != b.NodalLoadX[i] || a.NodalLoadY[i] != b.NodalLoadY[i] ||
            a.NodalLoadZ[i] != b.NodalLoadZ[i] || a.NodalResidualX[i] != b.NodalResidualX[i] ||
            a.NodalResidualY[i] != b.NodalResidualY[i] || a.NodalResidualZ[i] != b.NodalResidualZ[i])
            return "node " + std::to_string(i);
    }
    for (int i = 1; i <= limit(a.NumberOfAllLinks, b.NumberOfAllLinks, M::MaxLinks); ++i) {
        if (a.LinkNodeA[i] != b.LinkNodeA[i] || a.LinkNodeB[i] != b.LinkNodeB[i] ||
            a.LinkUnstressedLength[i] != b.LinkUnstressedLength[i] ||
            a.LinkForceDensity[i] != b.LinkForceDensity[i] || a.LinkStiffness[i] != b.LinkStiffness[i] ||
            a.LinkSelected[i] != b.LinkSelected[i])
            return "link " + std::to_string(i);
    }
    for (int i = 1; i <= limit(a.NumberOfTElements, b.NumberOfTElements, M::MaxTElements); ++i) {
        if (a.TElementNodeA[i] != b.TElementNodeA[i] || a.TElementNodeB[i] != b.TElementNodeB[i] ||
            a.TElementWeightA[i] != b.TElementWeightA[i] || a.TElementWeightB[i] != b.TElementWeightB[i])
            return "T-element " + std::to_string(i);
    }
    for (int i = 1; i <= limit(a.NumberOfTriangles, b.NumberOfTriangles, M::MaxTriangles); ++i) {
        if (a.TriangleNodeA[i] != b.TriangleNodeA[i] || a.TriangleNodeB[i] != b.TriangleNodeB[i] ||
            a.TriangleNodeC[i] != b.TriangleNodeC[i])
            return "triangle " + std::to_string(i);
    }
    return "";
}

// Keeps the last line a reader reports.
struct LastLineConsole : ConsoleSink {
    void AppendLine(const std::string& line) override { last = line; }
    std::string last;
};

bool Read(M& model, const std::string& path, bool native, ConsoleSink* console) {
    return native ? model.LoadFromOVMFile(path, console) : model.LoadFromEinFile(path, console);
}

// Reads every copy of `text` with one line doubled and every copy with one line removed into the model
// `before`; returns how many copies were read rather than refused.
int ExpectDamagedCopiesRefusedOrSame(const std::string& text, bool native, const M& before,
                                     const std::string& folder) {
    const std::string path = folder + (native ? "/damaged.ovm" : "/damaged.ein");
    const std::string prefix = native ? "Model.LoadFromOVMFile: Error! " : "Model.LoadFromEinFile: Error! ";
    auto undamaged = NewModel(), model = NewModel();
    *undamaged = before;
    WriteWholeFile(path, text);
    EXPECT_TRUE(Read(*undamaged, path, native, nullptr));

    const std::vector<std::string> lines = SplitLines(text);
    *model = before;
    int read = 0;
    for (size_t at = 0; at < lines.size(); ++at) {
        if (at > 0 && lines[at] == lines[at - 1]) continue;  // the same copies as for the line before
        for (const bool doubled : {true, false}) {
            std::string copy;
            copy.reserve(text.size() + lines[at].size());
            for (size_t k = 0; k < lines.size(); ++k) {
                if (k != at || doubled) copy += lines[k];
                if (k == at && doubled) copy += lines[k];
            }
            // A new file each time: rewriting a file in place makes some file systems write it out to disk.
            std::filesystem::remove(path);
            WriteWholeFile(path, copy);
            LastLineConsole console;
            const std::string what =
                std::string(doubled ? "line " : "without line ") + std::to_string(at + 1);
            if (Read(*model, path, native, &console)) {
                ++read;
                const std::string difference = FirstDifference(*undamaged, *model);
                if (!difference.empty()) {
                    ADD_FAILURE() << what << (doubled ? " doubled" : "")
                                  << " reads into another model: " << difference << " differs";
                    return read;
                }
                *model = before;
            } else {
                const std::string difference = FirstDifference(before, *model);
                if (!difference.empty() || console.last.rfind(prefix, 0) != 0) {
                    ADD_FAILURE() << what << (doubled ? " doubled" : "") << " is refused but " << difference
                                  << " changed or the refusal is not reported: " << console.last;
                    return read;
                }
            }
        }
    }
    return read;
}

TEST(ShippedModelFiles, TheApplicationFolderHoldsTheModelFilesAndEachReads) {
    const std::vector<std::string> files = ShippedModelFiles();
    for (const char* expected :
         {"Sample.ovm", "MiniBug.ein", "Projects/Arch/Qavil.ein", "Projects/Demo/Ex1.ovm"})
        EXPECT_NE(std::find(files.begin(), files.end(), expected), files.end()) << expected;
    for (const std::string& file : files) {
        bool native = false;
        IsModelFile(file, native);
        auto model = NewModel();
        StringListConsole console;
        EXPECT_TRUE(Read(*model, std::string(ORVANE_BIN_DIR) + "/" + file, native, &console)) << file;
        EXPECT_FALSE(HasLineContaining(console, "Error!")) << file;
    }
}

class DamagedShippedModelFile : public ::testing::TestWithParam<std::string> {};

TEST_P(DamagedShippedModelFile, IsRefusedOrReadsAsTheUndamagedFile) {
    const std::string file = GetParam(), path = std::string(ORVANE_BIN_DIR) + "/" + file;
    const std::string folder = ScratchFolder();
    bool native = false;
    IsModelFile(file, native);
    // The model read before: one of another shape, with triangles that an EIN file keeps, loads and results.
    auto before = SampleModel();
    before->NodalLoadZ[1] = 2.5;
    before->NodalResidualX[2] = -1.5;
    before->LinkSelected[3] = 1;
    const int read = ExpectDamagedCopiesRefusedOrSame(ReadWholeFile(path), native, *before, folder);
    ::testing::Test::RecordProperty("damaged copies read", read);
    if (native) return;
    // The same model saved in the native format, damaged the same way.
    auto model = NewModel();
    ASSERT_TRUE(model->LoadFromEinFile(path, nullptr));
    const std::string saved = folder + "/saved.ovm";
    ASSERT_TRUE(model->SaveToFile(saved, 1, nullptr));
    ExpectDamagedCopiesRefusedOrSame(ReadWholeFile(saved), true, *before, folder);
}

INSTANTIATE_TEST_SUITE_P(ApplicationFolder, DamagedShippedModelFile, ::testing::ValuesIn(ShippedModelFiles()),
                         ShippedFileTestName);

}  // namespace
}  // namespace orvane
