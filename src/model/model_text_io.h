#pragma once
// Text helpers shared by the model file readers and writers (native ".ovm", EIN, DRE, Last).
// Everything here works in the C locale whatever the process locale says: "." is the decimal separator.
//
// Reading: TextLineReader returns whole lines of any length; LF, CR LF and a lone CR (old Mac editors) each
// end a line.
// FieldScanner reads blank-separated numbers of limited width the way the formats define their fields:
// leading blanks are skipped, then at most `width` characters form the number, and the next field starts
// right after it. Column fields (DRE, Last) are read whole with ParseInt32/ParseFloat of
// platform/number_text.h.
// Writing: AppendInteger/AppendFixed format right-aligned fields and report when the text would be wider than
// the reader's field, so writers can refuse values that would not read back.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/console_sink.h"

namespace orvane {

// The line end every writer uses.
inline constexpr const char* kLineEnd = "\r\n";

// Reads a text file line by line. Owns the open file until destroyed.
class TextLineReader {
  public:
    explicit TextLineReader(const std::string& path);
    ~TextLineReader();
    TextLineReader(const TextLineReader&) = delete;
    TextLineReader& operator=(const TextLineReader&) = delete;

    // True when the file could be opened for reading. Only regular files are opened.
    bool IsOpen() const { return file_ != nullptr; }
    // True when the path names something other than a regular file (a folder, a device, a pipe).
    bool NotAFile() const { return notAFile_; }
    // Why the file could not be opened, as the system says it (": No such file or directory"); empty when it
    // was opened or is no regular file.
    std::string OpenFailureReason() const;
    // Reads the next line into `line` without its line end and, on the first line, without a UTF-8 byte order
    // mark. A line ends at LF, CR LF or a lone CR; CRs just before an LF belong to that line end (a CR LF
    // file that went through a text-mode copy, CR CR LF, reads as the CR LF file). Returns false at the end
    // of the file or on a read error (see ReadFailed). A last line without a line end is still returned.
    bool Next(std::string& line);
    // True when reading stopped because of an I/O error rather than the end of the file.
    bool ReadFailed() const { return readFailed_; }
    // Why reading stopped, as the system says it (": Input/output error"); empty without a read error.
    std::string ReadFailureReason() const;
    // Number of lines returned so far (the 1-based number of the line last returned).
    int LineNumber() const { return lineNumber_; }

  private:
    static constexpr size_t kChunkSize = 64 * 1024;
    // Makes the next byte available: false at the end of the file or on a read error.
    bool Fill();
    // The next byte without taking it; -1 at the end of the file.
    int Peek() { return pos_ < end_ || Fill() ? static_cast<unsigned char>(chunk_[pos_]) : -1; }

    std::FILE* file_ = nullptr;
    std::unique_ptr<char[]> chunk_;  // bytes read ahead, [pos_, end_) not yet taken
    size_t pos_ = 0, end_ = 0;
    int emptyLinesDue_ = 0;  // lone CRs met after a line end: each one an empty line still to return
    bool notAFile_ = false;
    int openError_ = 0;  // errno of the failed open
    bool readFailed_ = false;
    int readError_ = 0;  // errno of the failed read
    int lineNumber_ = 0;
};

// Reads every line of `path` into `lines` (replacing its contents). Returns false when the file cannot be
// opened or read, or is not a regular file (see TextLineReader); `lines` then holds what was read before the
// failure. `notAFile` (when given) tells whether the path names something other than a regular file, `reason`
// (when given) why it could not be opened or read, as the system says it (": Permission denied").
bool ReadAllTextLines(const std::string& path, std::vector<std::string>& lines, bool* notAFile = nullptr,
                      std::string* reason = nullptr);

// True when `path` names an existing file system entry.
bool FileExists(const std::string& path);
// True when nothing stands at `path` (the system says so; a path it cannot look into is not "missing").
bool FileMissing(const std::string& path);

// Reads width-limited numeric fields from one line, left to right. A field ends at a blank or the line's
// end: text that runs on past the field's width or into other characters ("10.0000" where an integer is
// due) is no field, so a line of another kind is refused rather than read in part.
class FieldScanner {
  public:
    explicit FieldScanner(std::string_view line) : line_(line) {}
    // An optional sign and at least one digit, at most `width` characters after leading blanks.
    bool Integer(int width, int64_t& value);
    // One digit, after leading blanks; the next field may follow at once (freedom flags "111").
    bool Digit(int32_t& value);
    // A decimal number (sign, digits, point, digits, optional exponent), at most `width` characters after
    // leading blanks, converted to single precision; fails on text that is no number or out of float range.
    bool Real(int width, float& value);
    // True when nothing but blanks is left after the fields read so far.
    bool OnlyBlanksLeft();

  private:
    void SkipBlanks();
    bool EndsField(size_t pos) const;
    std::string_view line_;
    size_t pos_ = 0;
};

// The characters [first, first + count) of `line`, fewer or none when the line is shorter.
std::string_view Columns(std::string_view line, size_t first, size_t count);

// Skips and reports the lines of a line-per-record file (DRE, Last) that hold no record: the first few by
// number, the rest as one count, each line beginning with `prefix` (for example
// "Model.LoadLoadingFromLastFile: ").
class BadLineReporter {
  public:
    BadLineReporter(ConsoleSink* console, std::string prefix)
        : console_(console), prefix_(std::move(prefix)) {}
    // Reports line `lineNumber` (1-based) as not holding a `what` ("triangle", "nodal load").
    void Add(int lineNumber, const char* what);
    // Reports line `lineNumber` as skipped for `reason` ("key 1000000000 is wider than ...").
    void AddWithReason(int lineNumber, const std::string& reason);
    // Appends the count of the lines that were not reported one by one.
    void Finish();
    int Count() const { return count_; }

  private:
    static constexpr int kReportedOneByOne = 10;
    ConsoleSink* console_;
    std::string prefix_;
    int count_ = 0;
};

// True when `line` holds nothing but blanks.
bool IsBlankLine(std::string_view line);
// True when nothing but blanks follows the first `columns` characters of `line`: a line of a column format
// (DRE, Last) with text beyond its last column is no line of the format (two lines run together, say).
bool OnlyBlanksAfter(std::string_view line, size_t columns);

// Appends `value` right-aligned in `width` characters ("%*d"). Returns false, appending nothing, when the
// text is longer than `maxChars`.
bool AppendInteger(std::string& out, int64_t value, int width, int maxChars);
// Appends `value` with `decimals` decimals right-aligned in `width` characters ("%*.*f"). Returns false,
// appending nothing, when `value` is not finite or its text is longer than `maxChars`.
bool AppendFixed(std::string& out, double value, int width, int decimals, int maxChars);

// The text of a real value as a model file stores it, with `decimals` decimals: readers take the text in
// single precision, so the text written is that of the value it reads back as (`value` rounded to
// `decimals`, then to single precision), which reads back as itself and saves again unchanged. False for a
// value that is not finite or reads back beyond the single-precision range.
bool StoredRealText(double value, int decimals, std::string& text);

}  // namespace orvane
