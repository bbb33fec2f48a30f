// Writing the native model file (format 1) and the EIN file (format 2). The whole text is built in memory
// first: a model whose values would not read back (a number wider than its reader's field, a key the scramble
// cannot store, an index outside the model) is refused before the file is touched. The text is then saved
// through a temporary file renamed over the target, so a failed save keeps the previous file.  The same text
// tells whether a model changed (NativeModelTextParts).

#include <algorithm>
#include <charconv>

#include "model/model_file_common.h"
#include "model/orvane_dynamic_model.h"
#include "platform/number_text.h"
#include "platform/replace_file.h"

namespace orvane {

namespace {

std::string NumberText(double value) {
    char text[512];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 4);
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string("(not a number)");
}

// Builds the lines of one model, recording the first value that cannot be written.
class ModelTextWriter {
  public:
    ModelTextWriter(const OrvaneDynamicModel& model, KeyStorage storage) : model_(model), storage_(storage) {
        text.reserve(64 * (model.NumberOfAllNodes + model.NumberOfAllLinks + model.NumberOfTriangles + 64));
    }

    std::string text;
    std::string error;

    void Line(const std::string& line) { text += line, text += kLineEnd; }

    // "%12d %14.4f %14.4f %14.4f %1d%1d%1d"
    void NodeLine(int i) {
        Begin("Node", i);
        KeyField(model_.NodeKey[i], kNodeKeyWidth, kNodeKeyWidth);
        for (double v : {model_.NodePositionX[i], model_.NodePositionY[i], model_.NodePositionZ[i]})
            RealField(v, 14, 4, kPositionWidth, " position");
        text += ' ';
        for (int32_t flag : {model_.NodeFreeX[i], model_.NodeFreeY[i], model_.NodeFreeZ[i]})
            if (!AppendInteger(text, flag, kFlagWidth, kFlagWidth)) {
                Fail(What() + ": freedom flag " + std::to_string(flag) + " is not a single digit.");
                Unwritable(std::to_string(flag));
            }
        text += kLineEnd;
    }

    // "%10d %9d %9.4f %9.4f %9.2f"
    void LinkLine(int i) {
        Begin("Link", i);
        KeyField(KeyOfNode(model_.LinkNodeA[i]), 10, kNarrowFieldWidth);
        text += ' ';
        KeyField(KeyOfNode(model_.LinkNodeB[i]), 9, kNarrowFieldWidth);
        RealField(model_.LinkUnstressedLength[i], 9, 4, kNarrowFieldWidth, ": L0");
        RealField(model_.LinkForceDensity[i], 9, 4, kNarrowFieldWidth, ": q");
        RealField(model_.LinkStiffness[i], 9, 2, kNarrowFieldWidth, ": EA");
        text += kLineEnd;
    }

    // "%10d %9d %9.4f" with the ratio r = 1 - 2 w1
    void TElementLine(int i) {
        Begin("T-element", i);
        KeyField(KeyOfNode(model_.TElementNodeA[i]), 10, kNarrowFieldWidth);
        text += ' ';
        KeyField(KeyOfNode(model_.TElementNodeB[i]), 9, kNarrowFieldWidth);
        RealField(1.0 - 2.0 * model_.TElementWeightA[i], 9, 4, kNarrowFieldWidth, ": ratio");
        text += kLineEnd;
    }

    // "%9d %9d %9d"
    void TriangleLine(int i) {
        Begin("Triangle", i);
        KeyField(KeyOfNode(model_.TriangleNodeA[i]), 9, kNarrowFieldWidth);
        text += ' ';
        KeyField(KeyOfNode(model_.TriangleNodeB[i]), 9, kNarrowFieldWidth);
        text += ' ';
        KeyField(KeyOfNode(model_.TriangleNodeC[i]), 9, kNarrowFieldWidth);
        text += kLineEnd;
    }

  private:
    // The record whose line is being written, named in error texts ("Link 12").
    void Begin(const char* kind, int index) {
        kind_ = kind;
        index_ = index;
    }
    std::string What() const { return std::string(kind_) + " " + std::to_string(index_); }

    void Fail(const std::string& reason) {
        if (error.empty()) error = reason;
    }
    // A value that cannot be written stands in the text as it is, so that texts of models that differ
    // differ even where no file could hold them (the text is then only compared, never saved).
    void Unwritable(const std::string& value) { text += "{" + value + "}"; }

    // The key of the node at `index`; index 0 (a key that was not found when the model was read) writes key
    // 0.
    int32_t KeyOfNode(int32_t index) {
        int32_t key = 0;
        if (!KeyOfNodeIndex(model_, index, key)) {
            Fail(What() + " names node index " + std::to_string(index) +
                 ", which is not a node of the model.");
            Unwritable("index " + std::to_string(index));
        }
        return key;
    }

    void KeyField(int32_t key, int width, int maxChars) {
        int64_t stored = key;
        if (storage_ == KeyStorage::Scrambled) {
            if (!KeyFitsNativeFile(key)) {
                Fail(What() + ": key " + std::to_string(key) + " cannot be stored in a native model file.");
                return Unwritable(std::to_string(key));
            }
            stored = ScrambleKey(key);
        }
        if (!AppendInteger(text, stored, width, maxChars)) {
            Fail(What() + ": key " + std::to_string(key) + " is wider than its field.");
            Unwritable(std::to_string(key));
        }
    }

    // The value as it will read back (StoredRealText), so that the file saves again unchanged; refused when
    // that text does not fit the reader's field.
    void RealField(double value, int width, int decimals, int maxChars, const char* field) {
        text += ' ';
        std::string stored;
        if (StoredRealText(value, decimals, stored) && stored.size() <= static_cast<size_t>(maxChars)) {
            if (stored.size() < static_cast<size_t>(width)) text.append(width - stored.size(), ' ');
            text += stored;
            return;
        }
        std::string readsBack;
        if (!stored.empty() && stored != FormatFixed(value, decimals))
            readsBack = " reads back as " + stored + ", which";
        Fail(What() + field + " = " + NumberText(value) + readsBack + " does not fit its " +
             std::to_string(maxChars) + "-character field.");
        char exact[64];
        const auto result = std::to_chars(exact, exact + sizeof exact, value);
        Unwritable(result.ec == std::errc() ? std::string(exact, result.ptr) : std::string("?"));
    }

    const char* kind_ = "";
    int index_ = 0;
    const OrvaneDynamicModel& model_;
    KeyStorage storage_;
};

std::string CountsField(int64_t value, int width) {
    std::string field;
    AppendInteger(field, value, width, 64);
    return field;
}

// The blocks of the native file that the EIN file keeps too: nodes, links and T-elements, each up to its
// count (held to the record's capacity).
void WriteNativeNodesLinksTElements(const OrvaneDynamicModel& m, ModelTextWriter& w) {
    using M = OrvaneDynamicModel;
    w.Line("Nodes {");
    for (int i = 1; i <= std::min(m.NumberOfAllNodes, M::MaxNodes); ++i) w.NodeLine(i);
    w.Line("}");
    w.Line("Links {");
    for (int i = 1; i <= std::min(m.NumberOfAllLinks, M::MaxLinks); ++i) w.LinkLine(i);
    w.Line("}");
    w.Line("T-elements {");
    for (int i = 1; i <= std::min(m.NumberOfTElements, M::MaxTElements); ++i) w.TElementLine(i);
    w.Line("}");
}

void WriteNativeTriangles(const OrvaneDynamicModel& m, ModelTextWriter& w) {
    w.Line("Triangles {");
    for (int i = 1; i <= std::min(m.NumberOfTriangles, OrvaneDynamicModel::MaxTriangles); ++i)
        w.TriangleLine(i);
    w.Line("}");
}

void WriteCount(int64_t count, ModelTextWriter& w) { w.Line(CountsField(ScrambleCount(count), 12)); }

void WriteNativeText(const OrvaneDynamicModel& m, const std::string& path, ModelTextWriter& w) {
    std::string name = path;
    for (char& c : name)
        if (c == '\r' || c == '\n') c = ' ';  // the name line must stay one line
    w.Line("OrvaneStructuralModel");
    w.Line("Version 0");
    w.Line("{");
    w.Line("Name = " + name);
    for (int64_t count : {m.NumberOfAllNodes, m.NumberOfFreeOrPartiallyFixedNodes, m.NumberOfFullyFixedNodes,
                          m.NumberOfAllLinks, m.NumberOfElasticLinks, m.NumberOfCompressiveLinks,
                          m.NumberOfTElements, m.NumberOfTriangles})
        WriteCount(count, w);
    WriteNativeNodesLinksTElements(m, w);
    WriteNativeTriangles(m, w);
    w.Line("}");
}

void WriteEinText(const OrvaneDynamicModel& m, ModelTextWriter& w) {
    std::string line1, line2;
    FormatEinHeader(CountsOf(m), line1, line2);
    w.Line(line1);
    w.Line(line2);
    w.Line("Qavil");
    for (int i = 1; i <= m.NumberOfAllNodes; ++i) w.NodeLine(i);
    for (int i = 1; i <= m.NumberOfAllLinks; ++i) w.LinkLine(i);
    for (int i = 1; i <= m.NumberOfTElements; ++i) w.TElementLine(i);
}

}  // namespace

NativeModelText NativeModelTextParts(const OrvaneDynamicModel& m) {
    NativeModelText parts;
    ModelTextWriter w(m, KeyStorage::Scrambled);
    for (int64_t count :
         {m.NumberOfAllNodes, m.NumberOfFreeOrPartiallyFixedNodes, m.NumberOfFullyFixedNodes,
          m.NumberOfAllLinks, m.NumberOfElasticLinks, m.NumberOfCompressiveLinks, m.NumberOfTElements})
        WriteCount(count, w);
    WriteNativeNodesLinksTElements(m, w);
    parts.allButTriangles = std::move(w.text);
    w.text.clear();
    WriteCount(m.NumberOfTriangles, w);
    WriteNativeTriangles(m, w);
    parts.triangles = std::move(w.text);
    return parts;
}

bool OrvaneDynamicModel::SaveToFile(const std::string& path, int format, ConsoleSink* console) {
    const std::string prefix = "Model.SaveToFile: Error! ";
    if (format != 1 && format != 2) {
        Report(console, prefix + "Unknown file format " + std::to_string(format) +
                            " (1 native, 2 EIN); nothing was written to " + path);
        return false;
    }
    const std::string countsProblem = CheckModelCounts(CountsOf(*this));
    if (!countsProblem.empty()) {
        Report(console, prefix + countsProblem + " Nothing was written to " + path);
        return false;
    }
    ModelTextWriter writer(*this, format == 1 ? KeyStorage::Scrambled : KeyStorage::Plain);
    if (format == 1)
        WriteNativeText(*this, path, writer);
    else
        WriteEinText(*this, writer);
    if (!writer.error.empty()) {
        Report(console, prefix + writer.error + " Nothing was written to " + path);
        return false;
    }
    int systemError = 0;
    const ReplaceFileResult result = ReplaceFileContents(path, writer.text, &systemError);
    if (result == ReplaceFileResult::Ok) return true;
    Report(console, prefix + SaveFailureText("file", path, result, systemError));
    return false;
}

}  // namespace orvane
