// Reading the EIN file: two header lines of ten five-character integer fields, a title line, then node, link
// and T-element lines (see model_file_common.h for their fields). Counts and keys are plain numbers; the file
// carries no triangles, so the model's triangles stay as they are.

#include <charconv>

#include "model/model_file_common.h"
#include "model/orvane_dynamic_model.h"

namespace orvane {

namespace {

constexpr int kHeaderFieldWidth = 5;
constexpr int kHeaderFields = 10;

// Reads up to ten header fields from `line`; returns how many could be read in a row.
int ReadHeaderFields(const std::string& line, int64_t (&fields)[kHeaderFields]) {
    FieldScanner scanner(line);
    int n = 0;
    while (n < kHeaderFields && scanner.Integer(kHeaderFieldWidth, fields[n])) ++n;
    return n;
}

std::string GeneralNumberText(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general);
    return std::string(text, result.ptr);
}

}  // namespace

bool OrvaneDynamicModel::LoadFromEinFile(const std::string& path, ConsoleSink* console) {
    const std::string prefix = "Model.LoadFromEinFile: ";
    TextLineReader reader(path);
    if (!reader.IsOpen()) {
        Report(console, prefix + "Error! Could not open Ein file: " + path);
        return false;
    }
    Report(console, prefix + "Loading " + path + "...");

    // Line 1: free nodes, fixed nodes, -, links, -, -, -, -, T-elements, -.
    // Line 2: -, elastic links, -, outer iterations (0 means 50), -, -, -, -, -, compression links.
    int64_t first[kHeaderFields] = {}, second[kHeaderFields] = {};
    std::string line;
    if (!reader.Next(line) || ReadHeaderFields(line, first) < 9) {
        ReportReadFailure(console, prefix, "Line 1 is not a valid EIN header line.");
        return false;
    }
    if (!reader.Next(line) || ReadHeaderFields(line, second) < kHeaderFields) {
        ReportReadFailure(console, prefix, "Line 2 is not a valid EIN header line.");
        return false;
    }
    SkipLines(reader, 1);  // title

    ParsedModel parsed;
    ModelCounts& counts = parsed.counts;
    counts.freeNodes = first[0];
    counts.fixedNodes = first[1];
    counts.allNodes = counts.freeNodes + counts.fixedNodes;
    counts.allLinks = first[3];
    counts.tElements = first[8];
    counts.elasticLinks = second[1];
    counts.compressiveLinks = second[9];
    const int32_t maxOuterIterations = second[3] == 0 ? 50 : static_cast<int32_t>(second[3]);
    const double eps = 0.1;

    ReportModelCounts(console, prefix, counts, maxOuterIterations);
    Report(console, prefix + "Epsilon EPS = " + GeneralNumberText(eps));

    std::string error = CheckModelCounts(counts);
    if (error.empty() && ReadNodeLines(reader, KeyStorage::Plain, parsed, error)) {
        const FirstMatchKeyIndex keys = FirstMatchKeyIndex::Of(parsed.nodes);
        if (ReadLinkLines(reader, KeyStorage::Plain, keys, console, parsed, error))
            ReadTElementLines(reader, KeyStorage::Plain, keys, console, parsed, error);
    }
    if (!error.empty()) {
        ReportReadFailure(console, prefix, error);
        return false;
    }

    CommitParsedModel(parsed, *this);
    Name = "Null";
    EPS = eps;
    MaxOuterIterations = maxOuterIterations;
    return true;
}

}  // namespace orvane
