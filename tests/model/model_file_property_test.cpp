// Models generated at random up to the record's capacities, saved as native, EIN, DRE and Last files and read
// back: counts, keys, flags and topology come back identical, real values within the formats' rounding.
// Damaged copies of every file either read or are refused with the model exactly as it was. Also every value
// of every EIN header count from 0 to its capacity, and the writers' limits for keys.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <unordered_set>
#include <vector>

#include "model/model_file_common.h"
#include "model_file_test_support.h"

namespace orvane {
namespace {

using namespace orvane::testing;
using M = OrvaneDynamicModel;

// --- generating models -----------------------------------------------------------------------------------

// A count in 0..capacity: 0, 1, capacity - 1, capacity or any value between, each about as often.
int PickCount(std::mt19937& rng, int capacity) {
    const int choice = std::uniform_int_distribution<int>(0, 5)(rng);
    const int pool[] = {0, 1, capacity - 1, capacity};
    if (choice < 4) return std::clamp(pool[choice], 0, capacity);
    return std::uniform_int_distribution<int>(0, capacity)(rng);
}

// A real value in [low, high]: one of the two limits or a value with up to `decimals` decimals between.
double PickValue(std::mt19937& rng, double low, double high, int decimals) {
    const int choice = std::uniform_int_distribution<int>(0, 9)(rng);
    if (choice == 0) return low;
    if (choice == 1) return high;
    const double scale = std::pow(10.0, decimals);
    const double small = std::min(high, 1000.0), smallLow = std::max(low, -1000.0);
    const double v =
        std::uniform_real_distribution<double>(choice < 6 ? smallLow : low, choice < 6 ? small : high)(rng);
    return std::clamp(std::round(v * scale) / scale, low, high);
}

int PickIndex(std::mt19937& rng, int count) { return std::uniform_int_distribution<int>(1, count)(rng); }

// A model with random counts (every combination the record allows), topology and values that the writers
// accept; keys are set per format by AssignKeys.
void FillRandomModel(std::mt19937& rng, M& m) {
    m.Clear();
    const int nodes = PickCount(rng, M::MaxNodes);
    const int free = PickCount(rng, nodes);
    m.NumberOfAllNodes = nodes;
    m.NumberOfFreeOrPartiallyFixedNodes = free;
    m.NumberOfFullyFixedNodes = nodes - free;
    std::uniform_int_distribution<int> anyFlag(0, 9), coin(0, 7);
    for (int i = 1; i <= nodes; ++i) {
        // Positions fill their 15 columns as they read back in single precision ("-999999936.0000"); flags
        // are single digits.
        m.NodePositionX[i] = PickValue(rng, -999999936.0, 999999999.0, 4);
        m.NodePositionY[i] = PickValue(rng, -999999936.0, 999999999.0, 4);
        m.NodePositionZ[i] = PickValue(rng, -999999936.0, 999999999.0, 4);
        for (auto* flag : {&m.NodeFreeX, &m.NodeFreeY, &m.NodeFreeZ})
            (*flag)[i] = coin(rng) == 0 ? anyFlag(rng) : (i <= free ? 1 : 0);
        // Last files store single precision in 14 columns: 99999992 is the largest float that fits.
        m.NodalLoadX[i] = PickValue(rng, -99999992.0, 99999992.0, 4);
        m.NodalLoadY[i] = PickValue(rng, -99999992.0, 99999992.0, 4);
        m.NodalLoadZ[i] = PickValue(rng, -99999992.0, 99999992.0, 4);
        m.NodalResidualX[i] = PickValue(rng, -99999992.0, 99999992.0, 4);
        m.NodalResidualY[i] = PickValue(rng, -99999992.0, 99999992.0, 4);
        m.NodalResidualZ[i] = PickValue(rng, -99999992.0, 99999992.0, 4);
    }
    const int links = PickCount(rng, M::MaxLinks);
    m.NumberOfAllLinks = links;
    m.NumberOfElasticLinks = PickCount(rng, links);
    m.NumberOfCompressiveLinks = PickCount(rng, m.NumberOfElasticLinks);
    m.NumberOfTElements = PickCount(rng, std::min(links, static_cast<int>(M::MaxTElements)));
    // An end index 0 (a key that was not found) is written as key 0 and stays 0, as no node has key 0.
    auto end = [&] { return nodes == 0 || coin(rng) == 0 ? 0 : PickIndex(rng, nodes); };
    for (int i = 1; i <= links; ++i) {
        m.LinkNodeA[i] = end();
        m.LinkNodeB[i] = end();
        // Ten columns as the values read back: 99999.9999 reads back as 100000.0, 99999.9922 as itself.
        m.LinkUnstressedLength[i] = PickValue(rng, -9999.999, 99999.9922, 4);
        m.LinkForceDensity[i] = PickValue(rng, -9999.999, 99999.9922, 4);
        m.LinkStiffness[i] = PickValue(rng, -999999.94, 9999999.0, 2);
    }
    for (int i = 1; i <= m.NumberOfTElements; ++i) {
        m.TElementNodeA[i] = end();
        m.TElementNodeB[i] = end();
        m.TElementWeightA[i] = PickValue(rng, 0.0, 1.0, 4);  // the file stores r = 1 - 2 w1
        m.TElementWeightB[i] = 1.0 - m.TElementWeightA[i];
    }
    const int triangles = nodes == 0 ? 0 : PickCount(rng, M::MaxTriangles);
    m.NumberOfTriangles = triangles;
    for (int i = 1; i <= triangles; ++i) {
        m.TriangleNodeA[i] = PickIndex(rng, nodes);
        m.TriangleNodeB[i] = PickIndex(rng, nodes);
        m.TriangleNodeC[i] = PickIndex(rng, nodes);
    }
}

// Distinct keys from [low, high] (never 0), the two limits among them when there are two nodes or more.
void AssignKeys(std::mt19937& rng, M& m, int64_t low, int64_t high) {
    std::unordered_set<int64_t> used;
    std::vector<int32_t> keys;
    auto add = [&](int64_t k) {
        if (k != 0 && static_cast<int>(keys.size()) < m.NumberOfAllNodes && used.insert(k).second)
            keys.push_back(static_cast<int32_t>(k));
    };
    if (m.NumberOfAllNodes >= 2) add(low), add(high);
    std::uniform_int_distribution<int64_t> any(low, high), textile(40010001, 49999999);
    while (static_cast<int>(keys.size()) < m.NumberOfAllNodes) add(keys.size() % 2 ? any(rng) : textile(rng));
    std::shuffle(keys.begin(), keys.end(), rng);
    for (int i = 1; i <= m.NumberOfAllNodes; ++i) m.NodeKey[i] = keys[static_cast<size_t>(i - 1)];
}

// --- comparing ----------------------------------------------------------------------------------------

// --- damaging files -----------------------------------------------------------------------------------

// Splits a file into its lines (without line ends) and joins them back with CR LF.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(begin, end - begin);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        begin = end + 1;
    }
    return lines;
}
std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Damaged copies of `text`: cut short by one line or more, one byte changed, one line doubled.
std::vector<std::string> DamagedCopies(std::mt19937& rng, const std::string& text) {
    std::vector<std::string> copies;
    const std::vector<std::string> lines = Lines(text);
    if (lines.size() > 1) {
        const size_t keep = std::uniform_int_distribution<size_t>(0, lines.size() - 2)(rng);
        copies.push_back(Join({lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(keep)}));
        std::vector<std::string> doubled = lines;
        const size_t at = std::uniform_int_distribution<size_t>(0, lines.size() - 1)(rng);
        doubled.insert(doubled.begin() + static_cast<std::ptrdiff_t>(at), lines[at]);
        copies.push_back(Join(doubled));
    }
    for (int k = 0; k < 3 && !text.empty(); ++k) {
        std::string changed = text;
        const char replacements[] = {'9', '-', ' ', '.', 'x', '\n', '0'};
        changed[std::uniform_int_distribution<size_t>(0, text.size() - 1)(rng)] =
            replacements[std::uniform_int_distribution<int>(0, 6)(rng)];
        copies.push_back(changed);
    }
    return copies;
}

// Reads every damaged copy of `text` into a copy of `target`; a refused read must leave it exactly as it was.
template <typename Read>
void ExpectRefusedReadsChangeNothing(std::mt19937& rng, const std::string& text, const std::string& path,
                                     const M& target, Read read) {
    auto model = NewModel();
    for (const std::string& copy : DamagedCopies(rng, text)) {
        *model = target;
        WriteWholeFile(path, copy);
        if (!read(*model, path)) ExpectSameModel(target, *model);
    }
}

// --- the round trips -------------------------------------------------------------------------------------

class RandomModelRoundTrip : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomModelRoundTrip, EveryFormatReadsBackWhatItWrote) {
    std::mt19937 rng(GetParam());
    const std::string folder = ScratchFolder();
    auto saved = NewModel(), loaded = NewModel();
    FillRandomModel(rng, *saved);
    SCOPED_TRACE(
        "nodes " + std::to_string(saved->NumberOfAllNodes) + ", links " +
        std::to_string(saved->NumberOfAllLinks) + ", elastic " + std::to_string(saved->NumberOfElasticLinks) +
        ", compression " + std::to_string(saved->NumberOfCompressiveLinks) + ", T-elements " +
        std::to_string(saved->NumberOfTElements) + ", triangles " + std::to_string(saved->NumberOfTriangles));
    // The target of every read already holds another model.
    FillRandomModel(rng, *loaded);
    AssignKeys(rng, *loaded, 1, 1000000);
    StringListConsole console;

    // Native: keys whose scrambled value fits ten columns, -333335972 .. 715825242.
    const std::string ovm = folder + "/model.ovm";
    AssignKeys(rng, *saved, -333335972, 715825242);
    ASSERT_TRUE(saved->SaveToFile(ovm, 1, &console)) << console.lines.back();
    ASSERT_TRUE(loaded->LoadFromOVMFile(ovm, nullptr));
    ExpectSameFileContent(*saved, *loaded);
    ExpectSameFileTriangles(*saved, *loaded);
    ExpectRefusedReadsChangeNothing(rng, ReadWholeFile(ovm), folder + "/damaged.ovm", *loaded,
                                    [](M& m, const std::string& p) { return m.LoadFromOVMFile(p, nullptr); });

    // EIN: keys of at most ten characters, -999999999 .. 2147483647. The file has no triangles; the target's
    // name nodes it still has after the read, so they stay.
    const std::string ein = folder + "/model.ein";
    AssignKeys(rng, *saved, -999999999, INT32_MAX);
    ASSERT_TRUE(saved->SaveToFile(ein, 2, &console)) << console.lines.back();
    ASSERT_TRUE(loaded->LoadFromEinFile(ein, nullptr));
    ExpectSameFileContent(*saved, *loaded);
    ExpectSameFileTriangles(*saved, *loaded);
    EXPECT_EQ(loaded->Name, "Null");
    ExpectRefusedReadsChangeNothing(rng, ReadWholeFile(ein), folder + "/damaged.ein", *loaded,
                                    [](M& m, const std::string& p) { return m.LoadFromEinFile(p, nullptr); });

    // DRE: keys of nine columns, -99999999 .. 999999999, read into the model with those keys and no
    // triangles.
    const std::string dre = folder + "/model.dre";
    AssignKeys(rng, *saved, -99999999, 999999999);
    ASSERT_TRUE(saved->SaveTrianglesToDreiFile(dre, &console)) << console.lines.back();
    *loaded = *saved;
    loaded->NumberOfTriangles = 0;
    std::vector<std::string> buffer;
    ASSERT_TRUE(loaded->LoadTrianglesFromDreiFile(dre, nullptr, buffer));
    ExpectSameFileTriangles(*saved, *loaded);
    ExpectRefusedReadsChangeNothing(
        rng, ReadWholeFile(dre), folder + "/damaged.dre", *loaded,
        [&buffer](M& m, const std::string& p) { return m.LoadTrianglesFromDreiFile(p, nullptr, buffer); });

    // Last: any key; lines with keys below 1 are ignored, so those nodes read back no load.
    const std::string last = folder + "/model.last", residuals = folder + "/residuals.last";
    AssignKeys(rng, *saved, INT32_MIN, INT32_MAX);
    ASSERT_TRUE(saved->SaveLoadingToLastFile(last, buffer, &console)) << console.lines.back();
    ASSERT_TRUE(saved->SaveResidualsToLastFile(residuals, buffer, &console)) << console.lines.back();
    *loaded = *saved;
    for (const std::string& file : {last, residuals}) {
        ASSERT_TRUE(loaded->LoadLoadingFromLastFile(file, buffer, nullptr));
        const bool loads = file == last;
        for (int i = 1; i <= saved->NumberOfAllNodes; ++i) {
            const bool read = saved->NodeKey[i] >= 1;
            const double x = loads ? saved->NodalLoadX[i] : saved->NodalResidualX[i];
            const double y = loads ? saved->NodalLoadY[i] : saved->NodalResidualY[i];
            const double z = loads ? saved->NodalLoadZ[i] : saved->NodalResidualZ[i];
            ASSERT_TRUE(Near(read ? x : 0.0, loaded->NodalLoadX[i], 4)) << file << " node " << i;
            ASSERT_TRUE(Near(read ? y : 0.0, loaded->NodalLoadY[i], 4)) << file << " node " << i;
            ASSERT_TRUE(Near(read ? z : 0.0, loaded->NodalLoadZ[i], 4)) << file << " node " << i;
        }
    }
    ExpectRefusedReadsChangeNothing(
        rng, ReadWholeFile(last), folder + "/damaged.last", *loaded,
        [&buffer](M& m, const std::string& p) { return m.LoadLoadingFromLastFile(p, buffer, nullptr); });
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomModelRoundTrip, ::testing::Range(1u, 13u));

// Models at the capacities exactly, where a count fills its field: every count at its capacity, then every
// count at capacity - 1.
TEST(ModelFileCapacities, FullModelsReadBackInBothModelFormats) {
    const std::string folder = ScratchFolder();
    auto saved = NewModel(), loaded = NewModel();
    std::mt19937 rng(99);
    for (int less : {0, 1}) {
        FillRandomModel(rng, *saved);
        M& m = *saved;
        m.NumberOfAllNodes = M::MaxNodes - less;
        m.NumberOfFreeOrPartiallyFixedNodes = M::MaxNodes - less;
        m.NumberOfFullyFixedNodes = 0;
        m.NumberOfAllLinks = m.NumberOfElasticLinks = m.NumberOfCompressiveLinks = M::MaxLinks - less;
        m.NumberOfTElements = M::MaxTElements - less;
        m.NumberOfTriangles = M::MaxTriangles - less;
        for (int i = 1; i <= M::MaxLinks; ++i) m.LinkNodeA[i] = m.LinkNodeB[i] = 1 + i % m.NumberOfAllNodes;
        for (int i = 1; i <= M::MaxTriangles; ++i)
            m.TriangleNodeA[i] = m.TriangleNodeB[i] = m.TriangleNodeC[i] = 1 + i % m.NumberOfAllNodes;
        for (int i = 1; i <= M::MaxTElements; ++i) {
            m.TElementNodeA[i] = m.TElementNodeB[i] = i;
            m.TElementWeightA[i] = 0.25, m.TElementWeightB[i] = 0.75;
        }
        AssignKeys(rng, m, 1, 99999999);
        for (int format : {1, 2}) {
            const std::string path = folder + (format == 1 ? "/full.ovm" : "/full.ein");
            ASSERT_TRUE(m.SaveToFile(path, format, nullptr));
            loaded->Clear();
            ASSERT_TRUE(format == 1 ? loaded->LoadFromOVMFile(path, nullptr)
                                    : loaded->LoadFromEinFile(path, nullptr));
            ExpectSameFileContent(m, *loaded);
            if (format == 1) ExpectSameFileTriangles(m, *loaded);
        }
    }
}

// --- the EIN header, field by field ------------------------------------------------------------------------

// Every count of the header at every value from 0 to its capacity reads back as written, the others staying
// as they are; one beyond the capacity is refused by the reader's count check.
TEST(EinHeader, EveryCountReadsBackAtEveryValueUpToItsCapacity) {
    struct Field {
        const char* name;
        int64_t ModelCounts::*count;
        int capacity;
    };
    const Field fields[] = {
        {"free nodes", &ModelCounts::freeNodes, M::MaxNodes},
        {"fully fixed nodes", &ModelCounts::fixedNodes, M::MaxNodes},
        {"links", &ModelCounts::allLinks, M::MaxLinks},
        {"elastic links", &ModelCounts::elasticLinks, M::MaxLinks},
        {"compression links", &ModelCounts::compressiveLinks, M::MaxLinks},
        {"T-elements", &ModelCounts::tElements, M::MaxTElements},
    };
    for (const Field& field : fields) {
        for (int value = 0; value <= field.capacity + 1; ++value) {
            ModelCounts counts;
            counts.freeNodes = 7, counts.fixedNodes = 3, counts.allLinks = 12, counts.elasticLinks = 4;
            counts.compressiveLinks = 2, counts.tElements = 1;
            counts.*field.count = value;
            counts.allNodes = counts.freeNodes + counts.fixedNodes;
            std::string line1, line2, error;
            FormatEinHeader(counts, line1, line2);
            EinHeader header;
            ASSERT_TRUE(ReadEinHeader(line1, line2, header, error))
                << field.name << " " << value << ": " << error;
            const ModelCounts& read = header.counts;
            ASSERT_TRUE(read.freeNodes == counts.freeNodes && read.fixedNodes == counts.fixedNodes &&
                        read.allNodes == counts.allNodes && read.allLinks == counts.allLinks &&
                        read.elasticLinks == counts.elasticLinks &&
                        read.compressiveLinks == counts.compressiveLinks &&
                        read.tElements == counts.tElements)
                << field.name << " " << value << ":\n"
                << line1 << "\n"
                << line2;
            EXPECT_EQ(header.outerIterations, 50);
        }
    }
}

// A number that does not stay within its five columns is refused, never read as other counts.
TEST(EinHeader, NumbersOutsideTheirColumnsAreRefused) {
    struct Case {
        const char* line1;
        const char* line2;
        const char* reason;
    };
    const Case cases[] = {
        {"    2    1    010000    0    0    0    0    1    0",
         "    0    2    0    0    0    0    0    0    0    1", ""},  // a full field next to a zero is fine
        {"    2    1    0 10000    0    0    0    0    1    0",
         "    0    2    0    0    0    0    0    0    0    1",
         "columns 21-25"},  // shifted by one: " 1000" and "0    ", not 1000 links
        {"   2    1    0    3    0    0    0    0    1    0",
         "    0    2    0    0    0    0    0    0    0    1", "columns 1-5"},
        {"    2    1    0    3    0    0    0    0    1    0",
         "    0    2    0   50    0    0    0    0    0   10xyz",
         ""},  // anything after the tenth field is ignored
        {"2 1 0 3 0 0 0 0 1 0", "0 2 0 0 0 0 0 0 0 1", "columns 1-5"},
        {"    2    1    0    3    0    0    0    0    1",
         "    0    2    0    0    0    0    0    0    0    1", ""},
        {"    2    1    0    3    0    0    0    0", "    0    2    0    0    0    0    0    0    0    1",
         "columns 41-45"},
        {"    2    1    0    3    0    0    0    0    1    0", "    0    2    0   50", "columns 46-50"},
        {"    2    1    x    3    0    0    0    0    1    0",
         "    0    2    0    0    0    0    0    0    0    1", "columns 11-15"},
    };
    for (const Case& c : cases) {
        EinHeader header;
        std::string error;
        const bool ok = ReadEinHeader(c.line1, c.line2, header, error);
        EXPECT_EQ(ok, std::string(c.reason).empty()) << c.line1 << " / " << c.line2 << ": " << error;
        if (!ok) {
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
}

// A native count line holds one scrambled number and nothing else: a second number after it is refused
// rather than ignored.
TEST(NativeCounts, ACountLineWithMoreThanItsNumberIsRefused) {
    const std::string path = ScratchFolder() + "/counts.ovm";
    ASSERT_TRUE(SampleModel()->SaveToFile(path, 1, nullptr));
    std::vector<std::string> lines = Lines(ReadWholeFile(path));
    for (size_t line = 4; line < 12; ++line) {
        std::vector<std::string> changed = lines;
        changed[line] += " 1";
        WriteWholeFile(path, Join(changed));
        auto model = SampleModel();
        StringListConsole console;
        EXPECT_FALSE(model->LoadFromOVMFile(path, &console)) << "line " << line + 1;
        EXPECT_TRUE(
            HasLineContaining(console, "Line " + std::to_string(line + 1) + " does not hold a valid count"));
    }
}

// --- the writers' limits for keys
// ----------------------------------------------------------------------------

// The widest keys each format takes are accepted, one further is refused with the model's file untouched.
TEST(ModelFileKeys, EachFormatTakesKeysUpToItsFieldsAndRefusesTheNextOne) {
    struct Limit {
        const char* format;
        int64_t lowest, highest;
    };
    const Limit limits[] = {
        {"native", -333335972, 715825242}, {"ein", -999999999, INT32_MAX}, {"dre", -99999999, 999999999}};
    const std::string folder = ScratchFolder();
    for (const Limit& limit : limits) {
        for (int64_t key : {limit.lowest, limit.highest, limit.lowest - 1, limit.highest + 1}) {
            if (key < INT32_MIN || key > INT32_MAX) continue;
            auto m = SampleModel();
            m->NodeKey[2] = static_cast<int32_t>(key);  // node 2 is named by links and triangles
            const std::string path = folder + "/keys." + limit.format;
            const std::string format = limit.format;
            const bool saved = format == "dre" ? m->SaveTrianglesToDreiFile(path, nullptr)
                                               : m->SaveToFile(path, format == "native" ? 1 : 2, nullptr);
            const bool fits = key >= limit.lowest && key <= limit.highest;
            EXPECT_EQ(saved, fits) << limit.format << " key " << key;
            if (!saved) continue;
            auto back = SampleModel();
            back->NodeKey[2] = static_cast<int32_t>(key);
            std::vector<std::string> buffer;
            if (format == "dre") back->NumberOfTriangles = 0;
            const bool read = format == "dre"      ? back->LoadTrianglesFromDreiFile(path, nullptr, buffer)
                              : format == "native" ? back->LoadFromOVMFile(path, nullptr)
                                                   : back->LoadFromEinFile(path, nullptr);
            ASSERT_TRUE(read) << limit.format << " key " << key;
            EXPECT_EQ(back->NodeKey[2], key);
            EXPECT_EQ(back->LinkNodeA[3], 1);
            EXPECT_EQ(back->LinkNodeB[3], 2);
            EXPECT_EQ(back->TriangleNodeB[1], 2) << limit.format;
        }
    }
}

}  // namespace
}  // namespace orvane
