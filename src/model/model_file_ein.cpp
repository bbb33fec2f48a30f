// Reading the EIN file: two header lines of ten five-character integer fields, a title line, then node, link
// and T-element lines (see model_file_common.h for their fields). Counts and keys are plain numbers; the file
// carries no triangles, so the model's triangles stay as they are, but for those that name a node beyond the
// new node count. The header is read by its five-character columns, the way it is written.

#include <algorithm>
#include <charconv>

#include "model/model_file_common.h"
#include "model/orvane_dynamic_model.h"
#include "platform/number_text.h"

namespace orvane {

namespace {

// Which of the ten fields of each header line carry a value (field 1 first).
constexpr bool kUsedInLine1[kEinHeaderFields] = {true,  true,  false, true, false,
                                                 false, false, false, true, false};
constexpr bool kUsedInLine2[kEinHeaderFields] = {false, true,  false, true,  false,
                                                 false, false, false, false, true};

// Reads the ten five-character columns of header line `lineNumber`.
bool ReadHeaderColumns(const std::string& line, int lineNumber, const bool (&used)[kEinHeaderFields],
                       int64_t (&fields)[kEinHeaderFields], std::string& error) {
    for (int k = 0; k < kEinHeaderFields; ++k) {
        const std::string_view column = Columns(line, static_cast<size_t>(k * kEinHeaderFieldWidth),
                                                static_cast<size_t>(kEinHeaderFieldWidth));
        // Written "%5d": a number stands right-aligned in its columns, so "0    " beside "1000" is no field.
        int32_t value = 0;
        const bool rightAligned = !column.empty() && column.back() >= '0' && column.back() <= '9';
        if ((IsBlankLine(column) && !used[k]) || (rightAligned && ParseInt32(column, value))) {
            fields[k] = value;
            continue;
        }
        const int first = k * kEinHeaderFieldWidth + 1;
        error = "Line " + std::to_string(lineNumber) + " is not a valid EIN header line: columns " +
                std::to_string(first) + "-" + std::to_string(first + kEinHeaderFieldWidth - 1) +
                " do not hold " + (used[k] ? "a right-aligned number." : "a right-aligned number or blanks.");
        return false;
    }
    return true;
}

std::string GeneralNumberText(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general);
    return std::string(text, result.ptr);
}

// Removes the triangles with a corner outside 1..NumberOfAllNodes, keeping the order of the others; returns
// how many were removed.
int RemoveTrianglesOutsideNodes(OrvaneDynamicModel& m) {
    const int count = std::clamp(m.NumberOfTriangles, 0, OrvaneDynamicModel::MaxTriangles);
    auto isNode = [&](int32_t index) { return index >= 1 && index <= m.NumberOfAllNodes; };
    int kept = 0;
    for (int t = 1; t <= count; ++t) {
        if (!isNode(m.TriangleNodeA[t]) || !isNode(m.TriangleNodeB[t]) || !isNode(m.TriangleNodeC[t]))
            continue;
        ++kept;
        m.TriangleNodeA[kept] = m.TriangleNodeA[t];
        m.TriangleNodeB[kept] = m.TriangleNodeB[t];
        m.TriangleNodeC[kept] = m.TriangleNodeC[t];
    }
    m.NumberOfTriangles = kept;
    return count - kept;
}

}  // namespace

void FormatEinHeader(const ModelCounts& c, std::string& line1, std::string& line2) {
    auto field = [](int64_t value) {
        std::string text;
        AppendInteger(text, value, kEinHeaderFieldWidth, kEinHeaderFieldWidth);
        return text;
    };
    line1 = field(c.freeNodes) + field(c.fixedNodes) + "    0" + field(c.allLinks) + "    0    0    0    0" +
            field(c.tElements) + "    0";
    line2 =
        "    0" + field(c.elasticLinks) + "    0   50    0    0    0    0    0" + field(c.compressiveLinks);
}

bool ReadEinHeader(const std::string& line1, const std::string& line2, EinHeader& header,
                   std::string& error) {
    int64_t first[kEinHeaderFields] = {}, second[kEinHeaderFields] = {};
    if (!ReadHeaderColumns(line1, 1, kUsedInLine1, first, error) ||
        !ReadHeaderColumns(line2, 2, kUsedInLine2, second, error))
        return false;
    ModelCounts& counts = header.counts;
    counts = ModelCounts();
    counts.freeNodes = first[0];
    counts.fixedNodes = first[1];
    counts.allNodes = counts.freeNodes + counts.fixedNodes;
    counts.allLinks = first[3];
    counts.tElements = first[8];
    counts.elasticLinks = second[1];
    counts.compressiveLinks = second[9];
    header.outerIterations = second[3];
    return true;
}

bool OrvaneDynamicModel::LoadFromEinFile(const std::string& path, ConsoleSink* console) {
    const std::string prefix = "Model.LoadFromEinFile: ";
    TextLineReader reader(path);
    if (!reader.IsOpen()) {
        Report(console,
               prefix + "Error! " +
                   (reader.NotAFile() ? path + " is not a file."
                                      : "Could not open Ein file: " + path + reader.OpenFailureReason()));
        return false;
    }
    Report(console, prefix + "Loading " + path + "...");

    std::string line1, line2, error;
    const bool hasHeader = reader.Next(line1) && reader.Next(line2);
    EinHeader header;
    if (!hasHeader)
        error = reader.ReadFailed() ? ReadFailureText(reader)
                                    : "The file ends after line " + std::to_string(reader.LineNumber()) +
                                          " before its two header lines.";
    if (!error.empty() || !ReadEinHeader(line1, line2, header, error)) {
        ReportReadFailure(console, prefix, error);
        return false;
    }
    SkipLines(reader, 1);  // title

    ParsedModel parsed;
    parsed.counts = header.counts;
    const ModelCounts& counts = parsed.counts;
    const int32_t maxOuterIterations =
        header.outerIterations == 0 ? 50 : static_cast<int32_t>(header.outerIterations);
    const double eps = 0.1;

    ReportModelCounts(console, prefix, counts, maxOuterIterations);
    Report(console, prefix + "Epsilon EPS = " + GeneralNumberText(eps));

    error = CheckModelCounts(counts);
    if (error.empty() && ReadNodeLines(reader, KeyStorage::Plain, parsed, error)) {
        const FirstMatchKeyIndex keys = FirstMatchKeyIndex::Of(parsed.nodes);
        if (ReadLinkLines(reader, KeyStorage::Plain, keys, console, parsed, error) &&
            ReadTElementLines(reader, KeyStorage::Plain, keys, console, parsed, error))
            ExpectNothingMore(reader, error);  // a line more than the counts say is no line to ignore
    }
    if (!error.empty()) {
        ReportReadFailure(console, prefix, error);
        return false;
    }

    CommitParsedModel(parsed, *this);
    // The file has no triangles, so the model keeps its own; those naming a node the new model lacks go, or
    // the model could no longer be saved.
    const int removed = RemoveTrianglesOutsideNodes(*this);
    if (removed > 0)
        Report(console, prefix + std::to_string(removed) +
                            (removed == 1 ? " triangle names" : " triangles name") + " nodes beyond the " +
                            std::to_string(NumberOfAllNodes) + " nodes read and " +
                            (removed == 1 ? "was" : "were") + " removed.");
    Name = "Null";
    EPS = eps;
    MaxOuterIterations = maxOuterIterations;
    return true;
}

}  // namespace orvane
