// Values at and near the edges of their fields: what the program writes it reads back, and what it reads it
// saves again, byte for byte; what no save could write (a value wider than its field once read back in single
// precision, an integer running into a decimal point) is refused on reading. Also the EIN file's byte order
// mark.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "model_file_test_support.h"

namespace orvane {
namespace {

using namespace orvane::testing;
using M = OrvaneDynamicModel;

// --- the edges of a real field -------------------------------------------------------------------------

// The largest single-precision value (`sign` 1) or the most negative one (`sign` -1) whose text with
// `decimals` decimals, as printf writes it, has at most `chars` characters.
double EdgeOf(int chars, int decimals, int sign) {
    auto fits = [&](float f) { return std::snprintf(nullptr, 0, "%.*f", decimals, double(f)) <= chars; };
    float f = sign * std::pow(10.0f, float(chars - decimals - (sign < 0 ? 2 : 1)));
    while (!fits(f)) f = std::nextafterf(f, 0.0f);
    return f;
}

struct RealField {
    const char* name;
    int chars, decimals;
    double low, high;
};

// Positions (15 characters, four decimals), L0, q and the T-element ratio (10, four) and EA (10, two).
std::vector<RealField> Fields() {
    std::vector<RealField> fields;
    for (const auto& [name, chars, decimals] : {std::tuple<const char*, int, int>{"position", 15, 4},
                                                {"L0", 10, 4},
                                                {"q", 10, 4},
                                                {"EA", 10, 2},
                                                {"ratio", 10, 4}})
        fields.push_back({name, chars, decimals, EdgeOf(chars, decimals, -1), EdgeOf(chars, decimals, 1)});
    return fields;
}

// A value of the field: an edge, a few single-precision steps or decimal steps inside it, a double between
// two floats next to it, zero of either sign, a rounding tie, or anything between the edges.
double PickValue(std::mt19937& rng, const RealField& f) {
    const double edge = std::uniform_int_distribution<int>(0, 1)(rng) ? f.high : f.low;
    const double inward = edge > 0 ? -1.0 : 1.0;
    const float fedge = float(edge);
    switch (std::uniform_int_distribution<int>(0, 9)(rng)) {
        case 0:
            return edge;
        case 1:
            return std::nextafterf(std::nextafterf(fedge, 0.0f), 0.0f);
        case 2:
            return edge +
                   inward * std::uniform_int_distribution<int>(1, 99)(rng) * std::pow(10.0, -f.decimals);
        case 3: {  // between the edge and the float inside it
            const double inside = std::nextafterf(fedge, 0.0f);
            return edge + (inside - edge) * std::uniform_real_distribution<double>(0.01, 0.99)(rng);
        }
        case 4:
            return std::uniform_int_distribution<int>(0, 1)(rng) ? 0.0 : -0.0;
        case 5:  // a tie of the decimal rounding
            return (std::uniform_int_distribution<int>(-99999, 99999)(rng) + 0.5) *
                   std::pow(10.0, -f.decimals);
        case 6:
            return std::uniform_real_distribution<double>(-1000.0, 1000.0)(rng);
        default:
            return std::uniform_real_distribution<double>(f.low, f.high)(rng);
    }
}

// A small model of random shape whose every real value lies within its field's edges.
void FillEdgeModel(std::mt19937& rng, M& m, bool native) {
    m.Clear();
    const std::vector<RealField> fields = Fields();
    const RealField &position = fields[0], &L0 = fields[1], &q = fields[2], &EA = fields[3],
                    &ratio = fields[4];
    auto count = [&](int most) { return std::uniform_int_distribution<int>(0, most)(rng); };
    const int nodes = count(12), free = std::uniform_int_distribution<int>(0, nodes)(rng);
    m.NumberOfAllNodes = nodes, m.NumberOfFreeOrPartiallyFixedNodes = free,
    m.NumberOfFullyFixedNodes = nodes - free;
    // Distinct keys, never 0 (the key a link end that was not found is written with); the edges of each
    // format's key fields among them.
    const int64_t lowest = native ? -333335972 : -999999999, highest = native ? 715825242 : INT32_MAX;
    std::unordered_set<int64_t> used;
    for (int i = 1; i <= nodes; ++i) {
        int64_t key = i == 1 ? lowest : i == 2 ? highest : 0;
        while (key == 0 || !used.insert(key).second)
            key = std::uniform_int_distribution<int64_t>(lowest, highest)(rng);
        m.NodeKey[i] = int32_t(key);
        m.NodePositionX[i] = PickValue(rng, position);
        m.NodePositionY[i] = PickValue(rng, position);
        m.NodePositionZ[i] = PickValue(rng, position);
        m.NodeFreeX[i] = count(9), m.NodeFreeY[i] = count(9), m.NodeFreeZ[i] = count(9);
    }
    auto end = [&] { return nodes == 0 ? 0 : count(nodes); };  // 0: a key that was not found
    m.NumberOfAllLinks = count(15);
    m.NumberOfElasticLinks = count(m.NumberOfAllLinks);
    m.NumberOfCompressiveLinks = count(m.NumberOfElasticLinks);
    m.NumberOfTElements = count(std::min(m.NumberOfAllLinks, 4));
    for (int i = 1; i <= m.NumberOfAllLinks; ++i) {
        m.LinkNodeA[i] = end(), m.LinkNodeB[i] = end();
        m.LinkUnstressedLength[i] = PickValue(rng, L0);
        m.LinkForceDensity[i] = PickValue(rng, q);
        m.LinkStiffness[i] = PickValue(rng, EA);
    }
    for (int i = 1; i <= m.NumberOfTElements; ++i) {
        m.TElementNodeA[i] = end(), m.TElementNodeB[i] = end();
        const double r = PickValue(rng, ratio);
        m.TElementWeightA[i] = (1.0 - r) * 0.5;
        m.TElementWeightB[i] = (r + 1.0) * 0.5;
    }
    m.NumberOfTriangles = nodes == 0 ? 0 : count(8);
    for (int i = 1; i <= m.NumberOfTriangles; ++i)
        m.TriangleNodeA[i] = 1 + count(nodes - 1), m.TriangleNodeB[i] = 1 + count(nodes - 1),
        m.TriangleNodeC[i] = 1 + count(nodes - 1);
}

bool Read(M& model, const std::string& path, int format, ConsoleSink* console) {
    return format == 1 ? model.LoadFromOVMFile(path, console) : model.LoadFromEinFile(path, console);
}

// --- the round trip ------------------------------------------------------------------------------------

// Every model with values within its fields' edges is saved; the file reads back and, saved again to the same
// path, gives the same bytes.
TEST(ModelFileEdgeValues, WrittenFilesReadBackAndSaveAgainByteForByte) {
    const std::string folder = ScratchFolder();
    std::mt19937 rng(2024);
    auto saved = NewModel(), loaded = NewModel();
    for (int run = 0; run < 60; ++run) {
        for (int format : {1, 2}) {
            SCOPED_TRACE("run " + std::to_string(run) + ", format " + std::to_string(format));
            FillEdgeModel(rng, *saved, format == 1);
            const std::string path = folder + (format == 1 ? "/edge.ovm" : "/edge.ein");
            StringListConsole console;
            ASSERT_TRUE(saved->SaveToFile(path, format, &console)) << console.lines.back();
            const std::string first = ReadWholeFile(path);
            loaded->Clear();
            ASSERT_TRUE(Read(*loaded, path, format, &console)) << console.lines.back();
            ExpectSameFileContent(*saved, *loaded);
            ASSERT_TRUE(loaded->SaveToFile(path, format, &console)) << console.lines.back();
            ASSERT_EQ(ReadWholeFile(path), first);
        }
    }
}

// One step beyond the edge (the next float, or a decimal step past it) is refused by the writer.
TEST(ModelFileEdgeValues, ValuesThatReadBackBeyondTheirFieldAreNotWritten) {
    const std::string path = ScratchFolder() + "/beyond.ein";
    for (const RealField& f : Fields()) {
        for (double edge : {f.low, f.high}) {
            const double outward = edge > 0 ? 1.0 : -1.0;
            const float beyond = std::nextafterf(float(edge), float(outward * FLT_MAX));
            for (double value : {double(beyond), double(beyond) + outward * std::pow(10.0, -f.decimals)}) {
                SCOPED_TRACE(std::string(f.name) + " " + std::to_string(value));
                auto m = SampleModel();
                const std::string name = f.name;
                if (name == "position") m->NodePositionZ[2] = value;
                if (name == "L0") m->LinkUnstressedLength[2] = value;
                if (name == "q") m->LinkForceDensity[2] = value;
                if (name == "EA") m->LinkStiffness[2] = value;
                if (name == "ratio") m->TElementWeightA[1] = (1.0 - value) * 0.5;
                StringListConsole console;
                EXPECT_FALSE(m->SaveToFile(path, 2, &console));
                EXPECT_TRUE(HasLineContaining(console, "does not fit its"));
            }
        }
    }
}

// --- what is read can be saved -------------------------------------------------------------------------

// A written file with one field replaced by other number texts: what no save writes (no number, a key that
// is no integer, a real that printf, once it is taken in single precision, writes wider than its field) is
// refused on reading, and every model read saves again.
TEST(ModelFileEdgeValues, NumbersNoSaveWritesAreRefusedAndTheOthersSaveAgain) {
    const std::string folder = ScratchFolder();
    struct Field {
        const char* name;
        int line;      // 0-based line of the EIN file of SampleModel
        int column;    // where the field's text starts
        int width;     // characters, the blank before it included
        int decimals;  // -1 for a key
    };
    // Two header lines and the title, four node lines, four link lines, the T-element line.
    const Field fields[] = {
        {"node key", 3, 0, 12, -1},   {"x", 3, 12, 15, 4},           {"z", 4, 42, 15, 4},
        {"link key A", 7, 0, 10, -1}, {"link key B", 7, 10, 10, -1}, {"L0", 7, 20, 10, 4},
        {"q", 8, 30, 10, 4},          {"EA", 9, 40, 10, 2},          {"ratio", 11, 20, 10, 4}};
    const char* const texts[] = {"3.4e38",    "422193",  "99999.9999", "99999.992", "1e5", "-10000",
                                 "-9999.999", "10.0000", "1.5e3",      "-0",        "+7",  ".5",
                                 "5.",        "0.00005", "12x",        "1.0.0",     "--1", "1e",
                                 "9e9",       "-1e9",    "2147483648"};
    // What a save could have written in the field.
    auto writable = [](const Field& field, const std::string& text) {
        if (field.decimals < 0) return text.find_first_not_of("+-0123456789") == std::string::npos;
        char* end = nullptr;
        const float value = std::strtof(text.c_str(), &end);
        return *end == '\0' && std::isfinite(value) &&
               std::snprintf(nullptr, 0, "%.*f", field.decimals, double(value)) <= field.width;
    };
    auto sample = SampleModel();
    const std::string original = folder + "/sample.ein";
    ASSERT_TRUE(sample->SaveToFile(original, 2, nullptr));
    const std::string text = ReadWholeFile(original);
    std::vector<std::string> lines;
    for (size_t begin = 0, end; begin < text.size(); begin = end + 2) {
        end = text.find("\r\n", begin);
        lines.push_back(text.substr(begin, end - begin));
    }
    EXPECT_FALSE(writable(fields[5], "3.4e38"));  // the texts the oracle must refuse in L0
    EXPECT_FALSE(writable(fields[5], "422193"));
    EXPECT_FALSE(writable(fields[3], "10.0000"));
    for (const Field& field : fields) {
        for (const char* t : texts) {
            SCOPED_TRACE(std::string(field.name) + " \"" + t + "\"");
            std::vector<std::string> changed = lines;
            std::string value = t;
            value.insert(0, std::max<int>(1, field.width - int(value.size())), ' ');
            changed[size_t(field.line)].replace(size_t(field.column), size_t(field.width), value);
            std::string copy;
            for (const std::string& line : changed) copy += line + "\r\n";
            const std::string path = folder + "/changed.ein";
            WriteWholeFile(path, copy);
            auto model = SampleModel();
            StringListConsole console;
            const bool read = model->LoadFromEinFile(path, &console);
            if (!writable(field, t)) {
                EXPECT_FALSE(read);
            }
            if (!read) continue;
            const int format = 1 + (field.column + int(value.size())) % 2;  // either format, in turn
            EXPECT_TRUE(model->SaveToFile(folder + "/again", format, &console)) << console.lines.back();
        }
    }
}

// --- integers end at a blank ---------------------------------------------------------------------------

// The node line doubled in an EIN file is read as a link line only when "10.0000" could pass for the key 10;
// an integer field ends at a blank, so the file is refused and the model kept.
TEST(ModelFileFields, AnIntegerFieldEndsAtABlankOrTheLineEnd) {
    const std::string path = ScratchFolder() + "/doubled.ein";
    WriteWholeFile(path,
                   "    2    0    0    1    0    0    0    0    0    0\r\n"
                   "    0    0    0   50    0    0    0    0    0    0\r\n"
                   "Qavil\r\n"
                   "           5     10.0000      2.0000      0.0000 111\r\n"
                   "          10      0.0000      0.0000      0.0000 000\r\n"
                   "          10      0.0000      0.0000      0.0000 000\r\n"
                   "         5        10    1.0000    1.0000      0.00\r\n");
    auto model = SampleModel();
    StringListConsole console;
    EXPECT_FALSE(model->LoadFromEinFile(path, &console));
    ExpectSameModel(*SampleModel(), *model);
    EXPECT_EQ(console.lines.back(),
              "Model.LoadFromEinFile: Error! Line 6 is not a valid link line. The model was not changed.");
}

// --- the byte order mark -------------------------------------------------------------------------------

// Both readers take a file that an editor saved with a UTF-8 byte order mark as the same file without it.
TEST(ModelFileFields, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
    const std::string folder = ScratchFolder();
    for (int format : {1, 2}) {
        const std::string plain = folder + "/plain", marked = folder + "/marked";
        ASSERT_TRUE(SampleModel()->SaveToFile(plain, format, nullptr));
        WriteWholeFile(marked, "\xEF\xBB\xBF" + ReadWholeFile(plain));
        auto fromPlain = NewModel(), fromMarked = NewModel();
        StringListConsole console;
        ASSERT_TRUE(Read(*fromPlain, plain, format, nullptr));
        ASSERT_TRUE(Read(*fromMarked, marked, format, &console)) << console.lines.back();
        ExpectSameModel(*fromPlain, *fromMarked);
        if (format == 1) {
            EXPECT_EQ(console.lines[1], "Model.LoadFromOVMFile: Format: OrvaneStructuralModel");
        }
    }
}

}  // namespace
}  // namespace orvane
