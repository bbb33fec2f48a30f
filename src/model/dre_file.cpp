// DRE files: the surface triangles of a model, one a line, as the keys of their three corners in the columns
// 1-10, 11-20 and 21-30 (written " %9d %9d %9d"). Every line is read, the last one included; lines that hold
// no triangle (text beyond column 30 included) or a key the writer could not write again are skipped and
// reported.

#include <algorithm>

#include "model/model_file_common.h"
#include "model/model_text_io.h"
#include "model/orvane_dynamic_model.h"
#include "platform/number_text.h"
#include "platform/open_regular_file.h"
#include "platform/replace_file.h"

namespace orvane {

namespace {

constexpr size_t kKeyColumns = 10;
constexpr size_t kLineColumns = 3 * kKeyColumns;
constexpr int kWrittenKeyWidth = 9;  // " %9d": a wider key would push the next key out of its columns

// The three key columns, and nothing but blanks after them.
bool ReadTriangleColumns(std::string_view line, int32_t (&corner)[3]) {
    for (size_t k = 0; k < 3; ++k)
        if (!ParseInt32(Columns(line, k * kKeyColumns, kKeyColumns), corner[k])) return false;
    return OnlyBlanksAfter(line, kLineColumns);
}

// True when the writer can write `key` again (at most nine characters).
bool KeyFitsDreFile(int32_t key) {
    std::string text;
    return AppendInteger(text, key, 0, kWrittenKeyWidth);
}

}  // namespace

bool OrvaneDynamicModel::LoadTrianglesFromDreiFile(const std::string& path, ConsoleSink* console,
                                                   std::vector<std::string>& lineBuffer) {
    const std::string prefix = "Model.LoadTrianglesFromDreiFile: ";
    Report(console, "Loading Drei file " + path + "...");
    if (FileMissing(path)) {
        Report(console, "Could not find file: " + path + ": " + WhyNotARegularFile(path));
        return false;
    }
    bool notAFile = false;
    std::string reason;
    if (!ReadAllTextLines(path, lineBuffer, &notAFile, &reason)) {
        Report(console, prefix + "Error! " +
                            (notAFile ? path + " is not a file." : "Could not read file: " + path + reason) +
                            " The triangles were not changed.");
        return false;
    }
    Report(console, std::to_string(lineBuffer.size()) + " lines in Drei file.");

    const FirstMatchKeyIndex keys = FirstMatchKeyIndex::Of(*this);
    std::vector<ParsedTriangle> triangles;
    BadLineReporter bad(console, prefix);
    int triangleLines = 0;
    for (size_t n = 0; n < lineBuffer.size(); ++n) {
        const std::string& line = lineBuffer[n];
        if (IsBlankLine(line)) continue;
        int32_t corner[3] = {};
        if (!ReadTriangleColumns(line, corner)) {
            bad.Add(static_cast<int>(n + 1), "triangle");
            continue;
        }
        const int32_t* const wide =
            std::find_if(corner, corner + 3, [](int32_t key) { return !KeyFitsDreFile(key); });
        if (wide != corner + 3) {
            bad.AddWithReason(static_cast<int>(n + 1), "key " + std::to_string(*wide) + " is wider than " +
                                                           std::to_string(kWrittenKeyWidth) +
                                                           " characters and could not be saved again");
            continue;
        }
        ++triangleLines;
        ParsedTriangle triangle;
        int32_t* const index[3] = {&triangle.nodeA, &triangle.nodeB, &triangle.nodeC};
        bool found = true;
        for (int k = 0; k < 3; ++k) {
            if (corner[k] == 0) Report(console, "Vertex name 0.");
            *index[k] = corner[k] == 0 ? 0 : keys.Find(corner[k]);
            found = found && *index[k] != 0;
        }
        if (found)
            triangles.push_back(triangle);
        else
            Report(console, "Could not find vertex.");
    }
    bad.Finish();

    if (triangleLines == 0 && bad.Count() > 0) {
        Report(console,
               prefix + "Error! No line of the file holds a triangle. The triangles were not changed.");
        return false;
    }
    if (triangles.size() > static_cast<size_t>(MaxTriangles)) {
        Report(console, prefix + "Error! The file holds " + std::to_string(triangles.size()) +
                            " triangles; the model holds at most " + std::to_string(MaxTriangles) +
                            ". The triangles were not changed.");
        return false;
    }
    NumberOfTriangles = static_cast<int32_t>(triangles.size());
    for (size_t n = 0; n < triangles.size(); ++n) {
        TriangleNodeA[n + 1] = triangles[n].nodeA;
        TriangleNodeB[n + 1] = triangles[n].nodeB;
        TriangleNodeC[n + 1] = triangles[n].nodeC;
    }
    return true;
}

bool OrvaneDynamicModel::SaveTrianglesToDreiFile(const std::string& path, ConsoleSink* console) {
    const std::string prefix = "Model.SaveTrianglesToDreiFile: Error! ";
    if (NumberOfTriangles < 0 || NumberOfTriangles > MaxTriangles) {
        Report(console, prefix + "The model's triangle count " + std::to_string(NumberOfTriangles) +
                            " is outside the record. Nothing was written to " + path);
        return false;
    }
    std::string text;
    for (int i = 1; i <= NumberOfTriangles; ++i) {
        for (int32_t index : {TriangleNodeA[i], TriangleNodeB[i], TriangleNodeC[i]}) {
            int32_t key = 0;
            if (!KeyOfNodeIndex(*this, index, key)) {
                Report(console, prefix + "Triangle " + std::to_string(i) + " names node index " +
                                    std::to_string(index) +
                                    ", which is not a node of the model. Nothing was written to " + path);
                return false;
            }
            text += ' ';
            if (!AppendInteger(text, key, kWrittenKeyWidth, kWrittenKeyWidth)) {
                Report(console, prefix + "Triangle " + std::to_string(i) + ": key " + std::to_string(key) +
                                    " is wider than its column. Nothing was written to " + path);
                return false;
            }
        }
        text += kLineEnd;
    }
    int systemError = 0;
    const ReplaceFileResult result = ReplaceFileContents(path, text, &systemError);
    if (result == ReplaceFileResult::Ok) return true;
    Report(console, prefix + SaveFailureText("DRE file", path, result, systemError));
    return false;
}

}  // namespace orvane
