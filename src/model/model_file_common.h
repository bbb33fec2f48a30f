#pragma once
// Pieces shared by the readers and writers of the native model file and the EIN file:
// - the scramble that the native file applies to its counts and node keys;
// - the field widths of node, link, T-element and triangle lines;
// - ParsedModel, the temporary record a reader fills and validates before it touches the target model;
// - FirstMatchKeyIndex, the key-to-index map that gives every lookup during a read the first node with a key.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/model_text_io.h"
#include "model/orvane_dynamic_model.h"
#include "platform/console_sink.h"

namespace orvane {

// --- the native file's scramble ------------------------------------------------------------------
// A count n is stored as kCountMultiplier*n + kCountAddend, a key k as kKeyMultiplier*k + kKeyAddend. Stored
// keys must fit the narrowest key field (10 characters) and int32, which bounds the keys a native file can
// hold to about -333 million .. 715 million; every key the program's coding uses lies well inside.
inline constexpr int64_t kCountMultiplier = 37;
inline constexpr int64_t kCountAddend = 52193;
inline constexpr int64_t kKeyMultiplier = 3;
inline constexpr int64_t kKeyAddend = 7919;
inline constexpr int64_t kMinStoredKey = -999999999;  // ten characters with the sign
inline constexpr int64_t kMaxStoredKey = INT32_MAX;

inline int64_t ScrambleCount(int64_t n) { return kCountMultiplier * n + kCountAddend; }
inline int64_t ScrambleKey(int64_t key) { return kKeyMultiplier * key + kKeyAddend; }
// Inverse maps; false when `stored` is not the image of an int32 value (a foreign or damaged file).
bool UnscrambleCount(int64_t stored, int32_t& n);
bool UnscrambleKey(int64_t stored, int32_t& key);
// True when the key can be stored in a native file (its scrambled value fits the key fields).
bool KeyFitsNativeFile(int32_t key);

// --- field widths of the line formats (reader widths; see FieldScanner) -----------------------------
// Node line: key 12, x y z 15 each, three one-digit freedom flags.
// Link line: key A, key B, L0, q, EA: 10 each, and an optional sixth field that is ignored.
// T-element line: key, key, ratio: 10 each. Triangle line: three keys of 10.
// Fields are separated by blanks (but for the flags) and nothing else may follow the last one.
inline constexpr int kNodeKeyWidth = 12;
inline constexpr int kPositionWidth = 15;
inline constexpr int kFlagWidth = 1;
inline constexpr int kNarrowFieldWidth = 10;
// Decimals of the real fields: four, EA two.
inline constexpr int kRealDecimals = 4;
inline constexpr int kStiffnessDecimals = 2;
// True when a node coordinate can be written to either model file and read back: the text it is stored as
// fits the 15-character field. False for NaN and infinities.
bool CoordinateFitsModelFile(double value);

// --- the native file's text, for comparisons ------------------------------------------------------------
// What a native model file written now would hold, but for its name line, in two parts: what the EIN file
// keeps too (the counts but the triangles', the nodes, links and T-elements) and the triangles (their count
// and lines, which the DRE file keeps).  Values are as the file writes them; one that no file could hold
// (too wide, not a number, an index outside the model) stands in the text as it is.  Counts past the
// record's capacities write only the record's slots.
struct NativeModelText {
    std::string allButTriangles;
    std::string triangles;
};
NativeModelText NativeModelTextParts(const OrvaneDynamicModel& model);

// --- the temporary record of a read -----------------------------------------------------------------
struct ModelCounts {
    int64_t freeNodes = 0, fixedNodes = 0, allNodes = 0;
    int64_t allLinks = 0, elasticLinks = 0, compressiveLinks = 0;
    int64_t tElements = 0, triangles = 0;
};

// The counts of `model` as they stand.
ModelCounts CountsOf(const OrvaneDynamicModel& model);
// Empty when the counts describe a model the record can hold (capacities, free + fixed = all nodes,
// compressive <= elastic <= all links, T-elements <= links, nothing negative); otherwise the first problem
// as a sentence.
std::string CheckModelCounts(const ModelCounts& counts);

struct ParsedNode {
    int32_t key = 0;
    double x = 0, y = 0, z = 0;
    int32_t freeX = 0, freeY = 0, freeZ = 0;
};
struct ParsedLink {
    int32_t nodeA = 0, nodeB = 0;  // 1-based node indices, 0 for a key that was not found
    double L0 = 0, q = 0, EA = 0;
};
struct ParsedTElement {
    int32_t nodeA = 0, nodeB = 0;
    double weightA = 0, weightB = 0;
};
struct ParsedTriangle {
    int32_t nodeA = 0, nodeB = 0, nodeC = 0;
};

struct ParsedModel {
    ModelCounts counts;
    std::vector<ParsedNode> nodes;
    std::vector<ParsedLink> links;
    std::vector<ParsedTElement> tElements;
    bool hasTriangles = false;  // only the native file carries triangles
    std::vector<ParsedTriangle> triangles;
};

// Writes a validated ParsedModel into `model`: counts, nodes (with their loads set to 0), links, T-elements
// and, when the file had them, triangles. Everything else (names, residuals, selection, solver settings) is
// left to the caller.
void CommitParsedModel(const ParsedModel& parsed, OrvaneDynamicModel& model);

// Maps node keys to the 1-based index of the first node with that key, in O(1) per lookup.
class FirstMatchKeyIndex {
  public:
    void Add(int32_t key, int32_t index) { map_.emplace(key, index); }  // keeps an earlier index
    void Reserve(size_t n) { map_.reserve(n); }
    // 0 when no node has the key.
    int32_t Find(int32_t key) const {
        const auto it = map_.find(key);
        return it == map_.end() ? 0 : it->second;
    }
    static FirstMatchKeyIndex Of(const std::vector<ParsedNode>& nodes);
    static FirstMatchKeyIndex Of(const OrvaneDynamicModel& model);

  private:
    std::unordered_map<int32_t, int32_t> map_;
};

// The key a file stores for the node at `index`: 0 for index 0 (an end whose key was not found when the model
// was read). False for an index outside 0..NumberOfAllNodes.
bool KeyOfNodeIndex(const OrvaneDynamicModel& model, int32_t index, int32_t& key);

// --- the EIN header ------------------------------------------------------------------------------------
// Two lines of ten integer fields in columns of five characters:
//   line 1: free nodes (1), fully fixed nodes (2), links (4), T-elements (9); the other fields are unused;
//   line 2: elastic links (2), outer iteration limit (4, 0 meaning 50), compression links (10).
// Anything after the fiftieth column is ignored.
inline constexpr int kEinHeaderFields = 10;
inline constexpr int kEinHeaderFieldWidth = 5;

struct EinHeader {
    ModelCounts
        counts;  // free, fixed, all (their sum), links, elastic, compression, T-elements; no triangles
    int64_t outerIterations = 0;  // the field as stored
};

// The two header lines of a model with `counts` (no line ends); the iteration field is always 50. Every count
// must lie within the record's capacities (CheckModelCounts), so it fits its five columns.
void FormatEinHeader(const ModelCounts& counts, std::string& line1, std::string& line2);
// Reads the header from its two lines column by column: every used field must hold one integer right-aligned
// in its five columns (blanks before it), an unused field such an integer or nothing. Returns false with the
// reason in `error` otherwise, so a number that spills into the next column is refused rather than read as
// two other numbers.
bool ReadEinHeader(const std::string& line1, const std::string& line2, EinHeader& header, std::string& error);

// --- reading the shared blocks ------------------------------------------------------------------------
// How a file stores node keys: plainly (EIN) or scrambled (native).
enum class KeyStorage { Plain, Scrambled };

// Reads the node, link and T-element blocks that both formats share from `reader`, as many lines as the
// validated `parsed.counts` say.
// Link and T-element keys are resolved among the nodes just read; unresolved keys are reported on `console`
// and leave index 0. Returns false with the reason in `error` on a missing or malformed line.
bool ReadNodeLines(TextLineReader& reader, KeyStorage storage, ParsedModel& parsed, std::string& error);
bool ReadLinkLines(TextLineReader& reader, KeyStorage storage, const FirstMatchKeyIndex& keys,
                   ConsoleSink* console, ParsedModel& parsed, std::string& error);
bool ReadTElementLines(TextLineReader& reader, KeyStorage storage, const FirstMatchKeyIndex& keys,
                       ConsoleSink* console, ParsedModel& parsed, std::string& error);

// "The file could not be read after line 3: Input/output error.": a read that stopped at an I/O error.
std::string ReadFailureText(const TextLineReader& reader);

// Skips `count` lines; a file that ends early is not an error here (a later required line reports it).
void SkipLines(TextLineReader& reader, int count);

// Reads the next line, which must read `expected` (blanks around it aside), or, when `prefix` is set, begin
// with it. False with the reason in `error` otherwise or when the file ends. `after` (when not empty) says
// what comes before the line ("the 12 node lines"), so that a line missing from or added to a block is
// reported as a file that does not match its counts.
bool ExpectLine(TextLineReader& reader, const std::string& expected, bool prefix, const std::string& after,
                std::string& error);
// True when every line left in the file is blank; otherwise false with the number of the first other line
// in `error`: a file holds nothing after its last record.
bool ExpectNothingMore(TextLineReader& reader, std::string& error);

// Appends the count lines that both readers report after the header, prefixed with `prefix`
// (for example "Model.LoadFromEinFile: ").
void ReportModelCounts(ConsoleSink* console, const std::string& prefix, const ModelCounts& counts,
                       int32_t maxOuterIterations);

// The reason a read was refused, as reported on the console after `prefix`.
void ReportReadFailure(ConsoleSink* console, const std::string& prefix, const std::string& reason);

}  // namespace orvane
