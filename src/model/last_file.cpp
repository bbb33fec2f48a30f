// Last files: one force vector per node, the key in columns 1-12 and the three components in 13-27, 28-42 and
// 43-57 (written "%12d %14.4f %14.4f %14.4f", each component rounded to single precision first). Used for
// nodal loads and for the residual forces after a solve. Lines that hold no vector (text beyond column 57
// included), and lines whose vector would take its node's sum beyond what the writers store, are skipped and
// reported; the loads change only after the whole file has been read.

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

#include "model/model_file_common.h"
#include "model/model_text_io.h"
#include "model/orvane_dynamic_model.h"
#include "platform/number_text.h"
#include "platform/replace_file.h"

namespace orvane {

namespace {

constexpr int kKeyWidth = 12;
constexpr int kComponentWidth = 14;  // " %14.4f": a wider number would leave its columns

constexpr size_t kLineColumns = 57;

// A component as the writers store it: four decimals in at most 14 characters (checked on the single
// precision value, as the file holds it).
bool ComponentFits(float value) {
    std::string text;
    return StoredRealText(value, 4, text) && text.size() <= static_cast<size_t>(kComponentWidth);
}

// Parses one line's four columns; false when a column holds no number or a component that no save writes
// (wider than its columns once formatted), so every load read can be saved again.
bool ParseLastLine(std::string_view line, int32_t& key, float (&f)[3]) {
    return ParseInt32(Columns(line, 0, 12), key) && ParseFloat(Columns(line, 12, 15), f[0]) &&
           ParseFloat(Columns(line, 27, 15), f[1]) && ParseFloat(Columns(line, 42, 15), f[2]) &&
           OnlyBlanksAfter(line, kLineColumns) && ComponentFits(f[0]) && ComponentFits(f[1]) &&
           ComponentFits(f[2]);
}

// Formats one component as the file stores it: rounded to single precision, four decimals.
bool AppendComponent(std::string& line, double value) {
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) return false;
    line += ' ';
    return AppendFixed(line, static_cast<float>(value), kComponentWidth, 4, kComponentWidth);
}

// True when the writers can store `value` (the sum of the loads a file gives one node).
bool SumFits(double value) {
    std::string scratch;
    return AppendComponent(scratch, value);
}

// Writes the vectors (x, y, z) of nodes 1..NumberOfAllNodes. `prefix` names the operation.
bool SaveVectors(const OrvaneDynamicModel& m, const std::string& path, std::vector<std::string>& lineBuffer,
                 ConsoleSink* console, const std::string& prefix,
                 const OrvaneDynamicModel::OneBased<double, OrvaneDynamicModel::MaxNodes>& x,
                 const OrvaneDynamicModel::OneBased<double, OrvaneDynamicModel::MaxNodes>& y,
                 const OrvaneDynamicModel::OneBased<double, OrvaneDynamicModel::MaxNodes>& z) {
    lineBuffer.clear();
    Report(console, prefix + "Writing " + std::to_string(m.NumberOfAllNodes) + " nodal loads to Last file.");
    if (m.NumberOfAllNodes < 0 || m.NumberOfAllNodes > OrvaneDynamicModel::MaxNodes) {
        Report(console, prefix + "Error! The model's node count " + std::to_string(m.NumberOfAllNodes) +
                            " is outside the record. Nothing was written to " + path);
        return false;
    }
    std::vector<std::string> lines;
    std::string text;
    for (int i = 1; i <= m.NumberOfAllNodes; ++i) {
        std::string line;
        AppendInteger(line, m.NodeKey[i], kKeyWidth, kKeyWidth);
        if (!AppendComponent(line, x[i]) || !AppendComponent(line, y[i]) || !AppendComponent(line, z[i])) {
            Report(console, prefix + "Error! The vector of node " + std::to_string(i) + " (key " +
                                std::to_string(m.NodeKey[i]) + ") does not fit its 14-character columns. " +
                                "Nothing was written to " + path);
            return false;
        }
        text += line;
        text += kLineEnd;
        lines.push_back(std::move(line));
    }
    int systemError = 0;
    const ReplaceFileResult result = ReplaceFileContents(path, text, &systemError);
    if (result == ReplaceFileResult::Ok) {
        lineBuffer = std::move(lines);
        return true;
    }
    Report(console, prefix + "Error! " + SaveFailureText("file", path, result, systemError));
    return false;
}

}  // namespace

bool OrvaneDynamicModel::LoadLoadingFromLastFile(const std::string& path,
                                                 std::vector<std::string>& lineBuffer, ConsoleSink* console) {
    const std::string prefix = "Model.LoadLoadingFromLastFile: ";
    Report(console, prefix + "Loading from Last file: " + path + "...");
    if (FileMissing(path)) {
        Report(console, prefix + "Error! File does not exist: " + path);
        return false;
    }
    bool notAFile = false;
    std::string reason;
    if (!ReadAllTextLines(path, lineBuffer, &notAFile, &reason)) {
        Report(console, prefix + "Error! " +
                            (notAFile ? path + " is not a file." : "Could not read file: " + path + reason) +
                            " The loads were not changed.");
        return false;
    }
    Report(console, prefix + std::to_string(lineBuffer.size()) + " lines in Last file.");

    const FirstMatchKeyIndex keys = FirstMatchKeyIndex::Of(*this);
    const int count = std::clamp(NumberOfAllNodes, 0, MaxNodes);
    std::vector<std::array<double, 3>> sums(static_cast<size_t>(count) + 1, {0.0, 0.0, 0.0});
    BadLineReporter bad(console, prefix);
    int vectorLines = 0;
    for (size_t n = 0; n < lineBuffer.size(); ++n) {
        if (IsBlankLine(lineBuffer[n])) continue;
        int32_t key = 0;
        float f[3] = {};
        if (!ParseLastLine(lineBuffer[n], key, f)) {
            bad.Add(static_cast<int>(n + 1), "nodal load");
            continue;
        }
        ++vectorLines;
        if (key < 1) continue;  // keys below 1 are ignored
        const int32_t node = keys.Find(key);
        if (node == 0) continue;
        // Repeated keys add up, as far as the sum can be saved again.
        const std::array<double, 3>& sum = sums[static_cast<size_t>(node)];
        const std::array<double, 3> next = {sum[0] + f[0], sum[1] + f[1], sum[2] + f[2]};
        if (!SumFits(next[0]) || !SumFits(next[1]) || !SumFits(next[2])) {
            bad.AddWithReason(static_cast<int>(n + 1),
                              "the loads of key " + std::to_string(key) + " add up beyond their " +
                                  std::to_string(kComponentWidth) + "-character columns");
            continue;
        }
        sums[static_cast<size_t>(node)] = next;
    }
    bad.Finish();
    if (vectorLines == 0 && bad.Count() > 0) {
        Report(console,
               prefix + "Error! No line of the file holds a nodal load. The loads were not changed.");
        return false;
    }

    for (int i = 1; i <= count; ++i) {
        NodalLoadX[i] = sums[static_cast<size_t>(i)][0];
        NodalLoadY[i] = sums[static_cast<size_t>(i)][1];
        NodalLoadZ[i] = sums[static_cast<size_t>(i)][2];
    }
    return true;
}

bool OrvaneDynamicModel::SaveLoadingToLastFile(const std::string& path, std::vector<std::string>& lineBuffer,
                                               ConsoleSink* console) {
    const std::string prefix = "Model.SaveLoadingToLastFile: ";
    Report(console, prefix + "Saving to Last file: " + path + "...");
    return SaveVectors(*this, path, lineBuffer, console, prefix, NodalLoadX, NodalLoadY, NodalLoadZ);
}

bool OrvaneDynamicModel::SaveResidualsToLastFile(const std::string& path,
                                                 std::vector<std::string>& lineBuffer, ConsoleSink* console) {
    const std::string prefix = "Model.SaveResidualsToLastFile: ";
    Report(console, prefix + "Saving nodal residual forces to Last file: " + path + "...");
    return SaveVectors(*this, path, lineBuffer, console, prefix, NodalResidualX, NodalResidualY,
                       NodalResidualZ);
}

}  // namespace orvane
