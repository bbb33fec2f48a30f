// Reading the native model file (".ovm"): a format line, a version line, a brace and a name line, eight
// scrambled count lines, then the braced blocks "Nodes {", "Links {", "T-elements {" and "Triangles {".
// Counts and node keys pass through the scramble of model_file_common.h; every line is checked where it must
// stand (braces, section names, counts, the end of the file) and everything is validated before the model
// changes.

#include "model/model_file_common.h"
#include "model/orvane_dynamic_model.h"

namespace orvane {

namespace {

// Reads the eight scrambled count lines (all nodes, free, fixed, links, elastic, compression, T-elements,
// triangles).
bool ReadCountLines(TextLineReader& reader, ModelCounts& counts, std::string& error) {
    int64_t* const targets[] = {&counts.allNodes,  &counts.freeNodes,    &counts.fixedNodes,
                                &counts.allLinks,  &counts.elasticLinks, &counts.compressiveLinks,
                                &counts.tElements, &counts.triangles};
    std::string line;
    for (int64_t* target : targets) {
        if (!reader.Next(line)) {
            error = "The file ends after line " + std::to_string(reader.LineNumber()) + " before its counts.";
            return false;
        }
        FieldScanner scanner(line);
        int64_t stored = 0;
        int32_t count = 0;
        if (!scanner.Integer(20, stored) || !scanner.OnlyBlanksLeft() || !UnscrambleCount(stored, count)) {
            error = "Line " + std::to_string(reader.LineNumber()) + " does not hold a valid count.";
            return false;
        }
        *target = count;
    }
    return true;
}

// Reads the triangle block. Lines whose corners are not all found are reported and left out, so every
// triangle kept names nodes of the model.
bool ReadTriangleLines(TextLineReader& reader, const FirstMatchKeyIndex& keys, ConsoleSink* console,
                       ParsedModel& parsed, std::string& error) {
    const int64_t count = parsed.counts.triangles;
    parsed.hasTriangles = true;
    parsed.triangles.reserve(static_cast<size_t>(count));
    std::string line;
    for (int64_t n = 0; n < count; ++n) {
        if (!reader.Next(line)) {
            error = "The file ends after line " + std::to_string(reader.LineNumber()) + " but triangle " +
                    std::to_string(n + 1) + " of " + std::to_string(count) + " is missing.";
            return false;
        }
        FieldScanner scanner(line);
        int32_t corner[3] = {};
        for (int32_t& key : corner) {
            int64_t stored = 0;
            if (!scanner.Integer(kNarrowFieldWidth, stored) || !UnscrambleKey(stored, key) ||
                !KeyFitsNativeFile(key)) {
                error = "Line " + std::to_string(reader.LineNumber()) + " is not a valid triangle line.";
                return false;
            }
        }
        if (!scanner.OnlyBlanksLeft()) {
            error = "Line " + std::to_string(reader.LineNumber()) + " is not a valid triangle line.";
            return false;
        }
        ParsedTriangle triangle;
        int32_t* const index[3] = {&triangle.nodeA, &triangle.nodeB, &triangle.nodeC};
        bool found = true;
        for (int k = 0; k < 3; ++k) {
            if (corner[k] == 0) Report(console, "Vertex key is 0.");
            *index[k] = corner[k] == 0 ? 0 : keys.Find(corner[k]);
            found = found && *index[k] != 0;
        }
        if (found)
            parsed.triangles.push_back(triangle);
        else
            Report(console, "Could not find vertex.");
    }
    return true;
}

}  // namespace

bool OrvaneDynamicModel::LoadFromOVMFile(const std::string& path, ConsoleSink* console) {
    const std::string prefix = "Model.LoadFromOVMFile: ";
    TextLineReader reader(path);
    if (!reader.IsOpen()) {
        Report(console,
               prefix + "Error! " +
                   (reader.NotAFile() ? path + " is not a file."
                                      : "Could not open Ein file: " + path + reader.OpenFailureReason()));
        return false;
    }
    Report(console, prefix + "Loading " + path + "...");

    std::string line;
    if (reader.Next(line)) Report(console, prefix + "Format: " + line);
    if (reader.Next(line)) Report(console, prefix + "Version: " + line);

    // Every line stands where the format puts it: a line doubled or lost anywhere is refused, never read as
    // another model. The name line is checked but not read (the model keeps its name).
    ParsedModel parsed;
    std::string error;
    if (!ExpectLine(reader, "{", false, "", error) || !ExpectLine(reader, "Name =", true, "", error) ||
        !ReadCountLines(reader, parsed.counts, error)) {
        ReportReadFailure(console, prefix, error);
        return false;
    }
    const int32_t maxOuterIterations = MaxOuterIterations == 0 ? 50 : MaxOuterIterations;
    ReportModelCounts(console, prefix, parsed.counts, maxOuterIterations);

    const ModelCounts& c = parsed.counts;
    auto lines = [](int64_t count, const char* what) {
        return std::to_string(count) + " " + what + " lines";
    };
    error = CheckModelCounts(c);
    if (error.empty() && ExpectLine(reader, "Nodes {", false, "the counts", error) &&
        ReadNodeLines(reader, KeyStorage::Scrambled, parsed, error) &&
        ExpectLine(reader, "}", false, lines(c.allNodes, "node"), error)) {
        const FirstMatchKeyIndex keys = FirstMatchKeyIndex::Of(parsed.nodes);
        if (ExpectLine(reader, "Links {", false, "", error) &&
            ReadLinkLines(reader, KeyStorage::Scrambled, keys, console, parsed, error) &&
            ExpectLine(reader, "}", false, lines(c.allLinks, "link"), error) &&
            ExpectLine(reader, "T-elements {", false, "", error) &&
            ReadTElementLines(reader, KeyStorage::Scrambled, keys, console, parsed, error) &&
            ExpectLine(reader, "}", false, lines(c.tElements, "T-element"), error) &&
            ExpectLine(reader, "Triangles {", false, "", error) &&
            ReadTriangleLines(reader, keys, console, parsed, error) &&
            ExpectLine(reader, "}", false, lines(c.triangles, "triangle"), error) &&
            ExpectLine(reader, "}", false, "", error))
            ExpectNothingMore(reader, error);
    }
    if (!error.empty()) {
        ReportReadFailure(console, prefix, error);
        return false;
    }

    CommitParsedModel(parsed, *this);
    EPS = 0.1;
    MaxOuterIterations = maxOuterIterations;
    return true;
}

}  // namespace orvane
