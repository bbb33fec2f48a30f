#pragma once
// Reading numbers typed into edits.  Users and the program itself write decimals with either "," or "." as the
// separator ("0,15", "0.15"), with or without a leading "-", sometimes with an exponent ("1.5E-7").
//
// ParseDecimalText rules:
// - a text with neither "," nor "." is read whole as a standard number (sign, digits, exponent allowed);
// - otherwise the first "," is the separator (the first "." when there is no ","); a leading "-" negates the
//   result; the digits before the separator are the integer part (empty means 0), those after it the fraction
//   (empty means 0), of any length, optionally followed by an exponent "e" or "E" with an optional sign;
// - surrounding blanks are ignored; anything else (the empty text, a second separator, letters) is refused.

#include <stdexcept>
#include <string>

#include "platform/console_sink.h"

namespace orvane {

// The error raised for a text that is not a number.  Its message reads
// "'<text>' is not a valid floating point value".
class ConvertError : public std::runtime_error {
public:
    explicit ConvertError(const std::string& text);
};

// The number written in `text` (rules above).  Throws ConvertError when `text` is not a number.
double ParseDecimalText(const std::string& text);

// `default_value` for the empty text, otherwise ParseDecimalText(text).
double ParseDecimalTextOrDefault(const std::string& text, double default_value);

// Non-throwing form: true and the value in `value` when `text` is a number; false leaves `value` unchanged.
bool TryParseDecimalText(const std::string& text, double& value);

// Reads one edit on every frame without ever raising: a text that is not a number keeps the last good value
// and is reported once on the console ("<operation>: Error! ... Keeping <value>."), until the text is a
// number again.
class DecimalFieldReader {
public:
    // `operation` prefixes the console line, `field` names the edit; `initial` is used until a text parses.
    DecimalFieldReader(std::string operation, std::string field, double initial);
    double Read(const std::string& text, ConsoleSink* console);
    double LastGood() const { return last_good_; }

private:
    std::string operation_;
    std::string field_;
    double last_good_;
    bool reported_ = false;
};

}  // namespace orvane
