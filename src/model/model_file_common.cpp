#include "model/model_file_common.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace orvane {

// --- scramble ------------------------------------------------------------------------------------

namespace {

bool Unscramble(int64_t stored, int64_t multiplier, int64_t addend, int32_t& value) {
    const int64_t shifted = stored - addend;
    if (shifted % multiplier != 0) return false;
    const int64_t decoded = shifted / multiplier;
    if (decoded < INT32_MIN || decoded > INT32_MAX) return false;
    value = static_cast<int32_t>(decoded);
    return true;
}

}  // namespace

bool UnscrambleCount(int64_t stored, int32_t& n) {
    return Unscramble(stored, kCountMultiplier, kCountAddend, n);
}
bool UnscrambleKey(int64_t stored, int32_t& key) {
    return Unscramble(stored, kKeyMultiplier, kKeyAddend, key);
}

bool KeyFitsNativeFile(int32_t key) {
    const int64_t stored = ScrambleKey(key);
    return stored >= kMinStoredKey && stored <= kMaxStoredKey;
}

bool CoordinateFitsModelFile(double value) {
    std::string text;
    return StoredRealText(value, kRealDecimals, text) && text.size() <= static_cast<size_t>(kPositionWidth);
}

// --- counts --------------------------------------------------------------------------------------

ModelCounts CountsOf(const OrvaneDynamicModel& model) {
    ModelCounts c;
    c.freeNodes = model.NumberOfFreeOrPartiallyFixedNodes;
    c.fixedNodes = model.NumberOfFullyFixedNodes;
    c.allNodes = model.NumberOfAllNodes;
    c.allLinks = model.NumberOfAllLinks;
    c.elasticLinks = model.NumberOfElasticLinks;
    c.compressiveLinks = model.NumberOfCompressiveLinks;
    c.tElements = model.NumberOfTElements;
    c.triangles = model.NumberOfTriangles;
    return c;
}

std::string CheckModelCounts(const ModelCounts& c) {
    using M = OrvaneDynamicModel;
    auto over = [](const char* what, int64_t n, int capacity) {
        return "The model has " + std::to_string(n) + " " + what + "; the record holds at most " +
               std::to_string(capacity) + ".";
    };
    if (c.freeNodes < 0 || c.fixedNodes < 0 || c.allNodes < 0 || c.allLinks < 0 || c.elasticLinks < 0 ||
        c.compressiveLinks < 0 || c.tElements < 0 || c.triangles < 0)
        return "A count is negative.";
    if (c.allNodes > M::MaxNodes) return over("nodes", c.allNodes, M::MaxNodes);
    if (c.allLinks > M::MaxLinks) return over("links", c.allLinks, M::MaxLinks);
    if (c.triangles > M::MaxTriangles) return over("triangles", c.triangles, M::MaxTriangles);
    if (c.tElements > M::MaxTElements) return over("T-elements", c.tElements, M::MaxTElements);
    if (c.freeNodes + c.fixedNodes != c.allNodes)
        return "Free/partial nodes (" + std::to_string(c.freeNodes) + ") and fully fixed nodes (" +
               std::to_string(c.fixedNodes) + ") do not add up to all nodes (" + std::to_string(c.allNodes) +
               ").";
    if (c.compressiveLinks > c.elasticLinks || c.elasticLinks > c.allLinks)
        return "The link counts are inconsistent (compression " + std::to_string(c.compressiveLinks) +
               ", elastic " + std::to_string(c.elasticLinks) + ", all " + std::to_string(c.allLinks) + ").";
    if (c.tElements > c.allLinks)
        return "There are more T-elements (" + std::to_string(c.tElements) + ") than links (" +
               std::to_string(c.allLinks) + ").";
    return std::string();
}

// --- commit --------------------------------------------------------------------------------------

void CommitParsedModel(const ParsedModel& parsed, OrvaneDynamicModel& model) {
    const ModelCounts& c = parsed.counts;
    model.NumberOfFreeOrPartiallyFixedNodes = static_cast<int32_t>(c.freeNodes);
    model.NumberOfFullyFixedNodes = static_cast<int32_t>(c.fixedNodes);
    model.NumberOfAllNodes = static_cast<int32_t>(c.allNodes);
    model.NumberOfAllLinks = static_cast<int32_t>(c.allLinks);
    model.NumberOfElasticLinks = static_cast<int32_t>(c.elasticLinks);
    model.NumberOfCompressiveLinks = static_cast<int32_t>(c.compressiveLinks);
    model.NumberOfTElements = static_cast<int32_t>(c.tElements);

    for (size_t n = 0; n < parsed.nodes.size(); ++n) {
        const ParsedNode& node = parsed.nodes[n];
        const size_t i = n + 1;
        model.NodeKey[i] = node.key;
        model.NodePositionX[i] = node.x;
        model.NodePositionY[i] = node.y;
        model.NodePositionZ[i] = node.z;
        model.NodeFreeX[i] = node.freeX;
        model.NodeFreeY[i] = node.freeY;
        model.NodeFreeZ[i] = node.freeZ;
        model.NodalLoadX[i] = model.NodalLoadY[i] = model.NodalLoadZ[i] = 0.0;
    }
    for (size_t n = 0; n < parsed.links.size(); ++n) {
        const ParsedLink& link = parsed.links[n];
        const size_t i = n + 1;
        model.LinkNodeA[i] = link.nodeA;
        model.LinkNodeB[i] = link.nodeB;
        model.LinkUnstressedLength[i] = link.L0;
        model.LinkForceDensity[i] = link.q;
        model.LinkStiffness[i] = link.EA;
    }
    for (size_t n = 0; n < parsed.tElements.size(); ++n) {
        const ParsedTElement& t = parsed.tElements[n];
        const size_t i = n + 1;
        model.TElementNodeA[i] = t.nodeA;
        model.TElementNodeB[i] = t.nodeB;
        model.TElementWeightA[i] = t.weightA;
        model.TElementWeightB[i] = t.weightB;
    }
    if (parsed.hasTriangles) {
        model.NumberOfTriangles = static_cast<int32_t>(parsed.triangles.size());
        for (size_t n = 0; n < parsed.triangles.size(); ++n) {
            const ParsedTriangle& t = parsed.triangles[n];
            const size_t i = n + 1;
            model.TriangleNodeA[i] = t.nodeA;
            model.TriangleNodeB[i] = t.nodeB;
            model.TriangleNodeC[i] = t.nodeC;
        }
    }
}

// --- key index -----------------------------------------------------------------------------------

FirstMatchKeyIndex FirstMatchKeyIndex::Of(const std::vector<ParsedNode>& nodes) {
    FirstMatchKeyIndex index;
    index.Reserve(nodes.size());
    for (size_t n = 0; n < nodes.size(); ++n) index.Add(nodes[n].key, static_cast<int32_t>(n + 1));
    return index;
}

FirstMatchKeyIndex FirstMatchKeyIndex::Of(const OrvaneDynamicModel& model) {
    FirstMatchKeyIndex index;
    const int count = std::min(model.NumberOfAllNodes, OrvaneDynamicModel::MaxNodes);
    index.Reserve(count > 0 ? static_cast<size_t>(count) : 0);
    for (int i = 1; i <= count; ++i) index.Add(model.NodeKey[i], i);
    return index;
}

bool KeyOfNodeIndex(const OrvaneDynamicModel& model, int32_t index, int32_t& key) {
    if (index < 0 || index > model.NumberOfAllNodes || index > OrvaneDynamicModel::MaxNodes) return false;
    key = index == 0 ? 0 : model.NodeKey[index];
    return true;
}

// --- shared blocks -------------------------------------------------------------------------------

std::string ReadFailureText(const TextLineReader& reader) {
    return "The file could not be read after line " + std::to_string(reader.LineNumber()) +
           reader.ReadFailureReason() + ".";
}

namespace {

std::string LineText(int lineNumber) { return "Line " + std::to_string(lineNumber); }

// Reads the next line or explains which record the file lacks.
bool NextRequiredLine(TextLineReader& reader, std::string& line, const char* what, int64_t number,
                      int64_t count, std::string& error) {
    if (reader.Next(line)) return true;
    if (reader.ReadFailed())
        error = ReadFailureText(reader);
    else
        error = "The file ends after line " + std::to_string(reader.LineNumber()) + " but " + what + " " +
                std::to_string(number) + " of " + std::to_string(count) + " is missing.";
    return false;
}

// A key field; a scrambled key must also be one the native writer can store (KeyFitsNativeFile).
bool ReadKey(FieldScanner& scanner, int width, KeyStorage storage, int32_t& key) {
    int64_t field = 0;
    if (!scanner.Integer(width, field)) return false;
    if (storage == KeyStorage::Scrambled) return UnscrambleKey(field, key) && KeyFitsNativeFile(key);
    if (field < INT32_MIN || field > INT32_MAX) return false;
    key = static_cast<int32_t>(field);
    return true;
}

bool ReadFlag(FieldScanner& scanner, int32_t& flag) { return scanner.Digit(flag); }

// A real field of `width` characters that the writers fill with `decimals` decimals. Values are read in
// single precision and widened; a value whose stored text would not fit the field (3.4e38, or 422193 in ten
// characters) is refused, since no file the program writes holds it and the model could not be saved.
bool ReadReal(FieldScanner& scanner, int width, int decimals, double& value) {
    float field = 0.0f;
    if (!scanner.Real(width, field)) return false;
    // Below 10^(width - decimals - 3) the text has a character to spare for the sign and one for a carry of
    // the rounding, so only values near the field's limit need their text.
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11};
    const double inside = kPowersOfTen[std::clamp(width - decimals - 3, 0, 11)];
    std::string text;
    if (!(std::fabs(field) < inside) &&
        (!StoredRealText(field, decimals, text) || text.size() > static_cast<size_t>(width)))
        return false;
    value = field;
    return true;
}

}  // namespace

void SkipLines(TextLineReader& reader, int count) {
    std::string line;
    for (int n = 0; n < count && reader.Next(line); ++n) {
    }
}

bool ExpectLine(TextLineReader& reader, const std::string& expected, bool prefix, const std::string& after,
                std::string& error) {
    std::string line;
    const std::string what = "\"" + expected + (prefix ? "...\"" : "\"");
    if (!reader.Next(line)) {
        error = reader.ReadFailed() ? ReadFailureText(reader)
                                    : "The file ends after line " + std::to_string(reader.LineNumber()) +
                                          " before " + what + ".";
        return false;
    }
    size_t first = 0, last = line.size();
    while (first < last && (line[first] == ' ' || line[first] == '\t')) ++first;
    while (last > first && (line[last - 1] == ' ' || line[last - 1] == '\t' || line[last - 1] == '\r'))
        --last;
    const std::string_view text(line.data() + first, last - first);
    if (prefix ? text.substr(0, expected.size()) == expected : text == expected) return true;
    error = LineText(reader.LineNumber()) + " should read " + what;
    error += after.empty() ? "." : " after " + after + ": the file does not match its counts.";
    return false;
}

bool ExpectNothingMore(TextLineReader& reader, std::string& error) {
    std::string line;
    while (reader.Next(line)) {
        if (IsBlankLine(line)) continue;
        error =
            LineText(reader.LineNumber()) + " follows the last record: the file does not match its counts.";
        return false;
    }
    if (!reader.ReadFailed()) return true;
    error = ReadFailureText(reader);
    return false;
}

bool ReadNodeLines(TextLineReader& reader, KeyStorage storage, ParsedModel& parsed, std::string& error) {
    const int64_t count = parsed.counts.allNodes;
    std::string line;
    parsed.nodes.resize(static_cast<size_t>(count));
    for (int64_t n = 0; n < count; ++n) {
        if (!NextRequiredLine(reader, line, "node", n + 1, count, error)) return false;
        ParsedNode& node = parsed.nodes[static_cast<size_t>(n)];
        FieldScanner scanner(line);
        if (!ReadKey(scanner, kNodeKeyWidth, storage, node.key) ||
            !ReadReal(scanner, kPositionWidth, kRealDecimals, node.x) ||
            !ReadReal(scanner, kPositionWidth, kRealDecimals, node.y) ||
            !ReadReal(scanner, kPositionWidth, kRealDecimals, node.z) || !ReadFlag(scanner, node.freeX) ||
            !ReadFlag(scanner, node.freeY) || !ReadFlag(scanner, node.freeZ) || !scanner.OnlyBlanksLeft()) {
            error = LineText(reader.LineNumber()) + " is not a valid node line.";
            return false;
        }
    }
    return true;
}

bool ReadLinkLines(TextLineReader& reader, KeyStorage storage, const FirstMatchKeyIndex& keys,
                   ConsoleSink* console, ParsedModel& parsed, std::string& error) {
    const int64_t count = parsed.counts.allLinks;
    std::string line;
    parsed.links.resize(static_cast<size_t>(count));
    for (int64_t n = 0; n < count; ++n) {
        if (!NextRequiredLine(reader, line, "link", n + 1, count, error)) return false;
        ParsedLink& link = parsed.links[static_cast<size_t>(n)];
        FieldScanner scanner(line);
        int32_t keyA = 0, keyB = 0;
        float ignored = 0.0f;  // an optional sixth field
        if (!ReadKey(scanner, kNarrowFieldWidth, storage, keyA) ||
            !ReadKey(scanner, kNarrowFieldWidth, storage, keyB) ||
            !ReadReal(scanner, kNarrowFieldWidth, kRealDecimals, link.L0) ||
            !ReadReal(scanner, kNarrowFieldWidth, kRealDecimals, link.q) ||
            !ReadReal(scanner, kNarrowFieldWidth, kStiffnessDecimals, link.EA) ||
            !(scanner.OnlyBlanksLeft() ||
              (scanner.Real(kNarrowFieldWidth, ignored) && scanner.OnlyBlanksLeft()))) {
            error = LineText(reader.LineNumber()) + " is not a valid link line.";
            return false;
        }
        link.nodeA = keys.Find(keyA);
        link.nodeB = keys.Find(keyB);
        if (link.nodeA != 0 && link.nodeB != 0) continue;
        const std::string linkText = "Model.LoadFromFile: Error! Link index: " + std::to_string(n + 1);
        if (link.nodeA == 0)
            Report(console, linkText + " Could not find index of NodeA with key: " + std::to_string(keyA));
        if (link.nodeB == 0)
            Report(console, linkText + " Could not find index of NodeB with key: " + std::to_string(keyB));
    }
    return true;
}

bool ReadTElementLines(TextLineReader& reader, KeyStorage storage, const FirstMatchKeyIndex& keys,
                       ConsoleSink* console, ParsedModel& parsed, std::string& error) {
    const int64_t count = parsed.counts.tElements;
    std::string line;
    parsed.tElements.resize(static_cast<size_t>(count));
    for (int64_t n = 0; n < count; ++n) {
        if (!NextRequiredLine(reader, line, "T-element", n + 1, count, error)) return false;
        ParsedTElement& t = parsed.tElements[static_cast<size_t>(n)];
        FieldScanner scanner(line);
        int32_t keyA = 0, keyB = 0;
        double r = 0.0;
        if (!ReadKey(scanner, kNarrowFieldWidth, storage, keyA) ||
            !ReadKey(scanner, kNarrowFieldWidth, storage, keyB) ||
            !ReadReal(scanner, kNarrowFieldWidth, kRealDecimals, r) || !scanner.OnlyBlanksLeft()) {
            error = LineText(reader.LineNumber()) + " is not a valid T-element line.";
            return false;
        }
        t.nodeA = keys.Find(keyA);
        t.nodeB = keys.Find(keyB);
        t.weightA = (1.0 - r) * 0.5;
        t.weightB = (r + 1.0) * 0.5;
        if (t.nodeA != 0 && t.nodeB != 0) continue;
        const std::string text = "Model.LoadFromFile: Error!  T-element index: " + std::to_string(n + 1) +
                                 " Could not find index of first reference node with key: ";
        if (t.nodeA == 0) Report(console, text + std::to_string(keyA));
        if (t.nodeB == 0) Report(console, text + std::to_string(keyB));
    }
    return true;
}

void ReportModelCounts(ConsoleSink* console, const std::string& prefix, const ModelCounts& c,
                       int32_t maxOuterIterations) {
    if (!console) return;
    Report(console, prefix + "Number of free/partial nodes = " + std::to_string(c.freeNodes));
    Report(console, prefix + "Number of fully fixed nodes = " + std::to_string(c.fixedNodes));
    Report(console, prefix + "Number of all nodes  = " + std::to_string(c.allNodes));
    Report(console, prefix + "Number of all links  = " + std::to_string(c.allLinks));
    Report(console, prefix + "Number of elastic links  = " + std::to_string(c.elasticLinks));
    Report(console, prefix + "Number of compression links  = " + std::to_string(c.compressiveLinks));
    Report(console, prefix + "Number of T-elements  = " + std::to_string(c.tElements));
    Report(console, prefix + "Maximum number of outer iterations = " + std::to_string(maxOuterIterations));
}

void ReportReadFailure(ConsoleSink* console, const std::string& prefix, const std::string& reason) {
    Report(console, prefix + "Error! " + reason + " The model was not changed.");
}

}  // namespace orvane
