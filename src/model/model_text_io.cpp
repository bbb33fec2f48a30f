#include "model/model_text_io.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/number_text.h"
#include "platform/open_regular_file.h"

namespace orvane {

// --- lines ---------------------------------------------------------------------------------------

TextLineReader::TextLineReader(const std::string& path) {
    notAFile_ =
        OpenRegularFileForReading(path, file_, nullptr, &openError_) == OpenRegularFileResult::NotAFile;
}

std::string TextLineReader::ReadFailureReason() const {
    return readError_ != 0 ? std::string(": ") + std::strerror(readError_) : std::string();
}

std::string TextLineReader::OpenFailureReason() const {
    return openError_ != 0 ? std::string(": ") + std::strerror(openError_) : std::string();
}

TextLineReader::~TextLineReader() {
    if (file_) std::fclose(file_);
}

bool TextLineReader::Fill() {
    if (!chunk_) chunk_.reset(new char[kChunkSize]);
    pos_ = 0;
    errno = 0;
    end_ = std::fread(chunk_.get(), 1, kChunkSize, file_);
    if (end_ > 0) return true;
    readFailed_ = std::ferror(file_) != 0;
    if (readFailed_) readError_ = errno;
    return false;
}

bool TextLineReader::Next(std::string& line) {
    if (!file_ || readFailed_) return false;
    line.clear();
    if (emptyLinesDue_ > 0) {
        --emptyLinesDue_;
        ++lineNumber_;
        return true;
    }
    bool any = false;
    while (pos_ < end_ || Fill()) {
        any = true;
        const char* const begin = chunk_.get() + pos_;
        const char* const stop = chunk_.get() + end_;
        const char* p = begin;
        while (p < stop && *p != '\r' && *p != '\n') ++p;
        line.append(begin, p);
        pos_ = static_cast<size_t>(p - chunk_.get());
        if (p == stop) continue;
        const char lineEnd = *p;
        ++pos_;
        if (lineEnd == '\r') {
            int moreCRs = 0;
            while (Peek() == '\r') ++pos_, ++moreCRs;
            if (Peek() == '\n')
                ++pos_;  // CR LF, or CRs before an LF: one line end
            else
                emptyLinesDue_ = moreCRs;  // lone CRs: each one ends an empty line
        }
        break;
    }
    if (readFailed_ || !any) return false;
    // A UTF-8 byte order mark, which some editors put before the first line, is no part of the text.
    if (lineNumber_ == 0 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    ++lineNumber_;
    return true;
}

bool ReadAllTextLines(const std::string& path, std::vector<std::string>& lines, bool* notAFile,
                      std::string* reason) {
    lines.clear();
    TextLineReader reader(path);
    if (notAFile) *notAFile = reader.NotAFile();
    if (reason) *reason = reader.OpenFailureReason();
    if (!reader.IsOpen()) return false;
    std::string line;
    while (reader.Next(line)) lines.push_back(line);
    if (reason) *reason = reader.ReadFailureReason();
    return !reader.ReadFailed();
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

bool FileMissing(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) != 0 && errno == ENOENT;
}

// --- fields --------------------------------------------------------------------------------------

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void FieldScanner::SkipBlanks() {
    while (pos_ < line_.size() && IsBlank(line_[pos_])) ++pos_;
}

bool FieldScanner::OnlyBlanksLeft() {
    SkipBlanks();
    return pos_ == line_.size();
}

bool FieldScanner::EndsField(size_t pos) const { return pos == line_.size() || IsBlank(line_[pos]); }

bool FieldScanner::Digit(int32_t& value) {
    SkipBlanks();
    if (pos_ == line_.size() || !IsDigit(line_[pos_])) return false;
    value = line_[pos_++] - '0';
    return true;
}

bool FieldScanner::Integer(int width, int64_t& value) {
    SkipBlanks();
    const size_t limit = std::min(line_.size(), pos_ + static_cast<size_t>(width));
    size_t p = pos_;
    bool negative = false;
    if (p < limit && (line_[p] == '+' || line_[p] == '-')) negative = line_[p++] == '-';
    const size_t firstDigit = p;
    int64_t magnitude = 0;
    while (p < limit && IsDigit(line_[p])) {
        if (p - firstDigit >= 18) return false;  // beyond any field of the formats
        magnitude = magnitude * 10 + (line_[p++] - '0');
    }
    if (p == firstDigit || !EndsField(p)) return false;
    value = negative ? -magnitude : magnitude;
    pos_ = p;
    return true;
}

bool FieldScanner::Real(int width, float& value) {
    SkipBlanks();
    const size_t limit = std::min(line_.size(), pos_ + static_cast<size_t>(width));
    size_t p = pos_;
    if (p < limit && (line_[p] == '+' || line_[p] == '-')) ++p;
    size_t digits = 0;
    while (p < limit && IsDigit(line_[p])) ++p, ++digits;
    if (p < limit && line_[p] == '.') {
        ++p;
        while (p < limit && IsDigit(line_[p])) ++p, ++digits;
    }
    if (digits == 0) return false;
    if (p < limit && (line_[p] == 'e' || line_[p] == 'E')) {
        size_t q = p + 1;
        if (q < limit && (line_[q] == '+' || line_[q] == '-')) ++q;
        const size_t exponentStart = q;
        while (q < limit && IsDigit(line_[q])) ++q;
        if (q > exponentStart) p = q;  // an exponent without digits is not part of the number
    }
    const char* first = line_.data() + pos_;
    if (*first == '+') ++first;  // from_chars takes no plus sign
    float parsed = 0.0f;
    if (!EndsField(p)) return false;
    const auto [end, error] = std::from_chars(first, line_.data() + p, parsed, std::chars_format::general);
    if (error != std::errc() || end != line_.data() + p || !std::isfinite(parsed)) return false;
    value = parsed;
    pos_ = p;
    return true;
}

std::string_view Columns(std::string_view line, size_t first, size_t count) {
    if (first >= line.size()) return {};
    return line.substr(first, count);
}

void BadLineReporter::Add(int lineNumber, const char* what) {
    if (++count_ <= kReportedOneByOne)
        Report(console_, prefix_ + "Error! Line " + std::to_string(lineNumber) + " does not hold a " + what +
                             "; skipped.");
}

void BadLineReporter::AddWithReason(int lineNumber, const std::string& reason) {
    if (++count_ <= kReportedOneByOne)
        Report(console_,
               prefix_ + "Error! Line " + std::to_string(lineNumber) + ": " + reason + "; skipped.");
}

void BadLineReporter::Finish() {
    if (count_ > kReportedOneByOne)
        Report(console_,
               prefix_ + "Error! " + std::to_string(count_ - kReportedOneByOne) + " more bad lines skipped.");
}

bool IsBlankLine(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return IsBlank(c); });
}

bool OnlyBlanksAfter(std::string_view line, size_t columns) {
    return IsBlankLine(Columns(line, columns, std::string_view::npos));
}

// --- formatting ----------------------------------------------------------------------------------

namespace {

bool AppendRightAligned(std::string& out, const char* text, size_t length, int width, int maxChars) {
    if (length > static_cast<size_t>(maxChars)) return false;
    if (length < static_cast<size_t>(width)) out.append(static_cast<size_t>(width) - length, ' ');
    out.append(text, length);
    return true;
}

}  // namespace

bool AppendInteger(std::string& out, int64_t value, int width, int maxChars) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    if (error != std::errc()) return false;
    return AppendRightAligned(out, text, static_cast<size_t>(end - text), width, maxChars);
}

bool StoredRealText(double value, int decimals, std::string& text) {
    if (!std::isfinite(value)) return false;
    float readBack = 0.0f;
    if (!ParseFloat(FormatFixed(value, decimals), readBack)) return false;
    text = FormatFixed(readBack, decimals);
    return true;
}

bool AppendFixed(std::string& out, double value, int width, int decimals, int maxChars) {
    if (!std::isfinite(value)) return false;
    const std::string text = FormatFixed(value, decimals);
    return AppendRightAligned(out, text.data(), text.size(), width, maxChars);
}

}  // namespace orvane
