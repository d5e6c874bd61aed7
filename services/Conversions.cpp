// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/Conversions.h"

#include <locale.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "services/ErrorHandling.h"
#include "services/Text.h"

namespace Conversions {

namespace {

// Line ends are not blanks: a trailing CR makes the text no number.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Length of the number that starts at text[pos] (sign, digits, fraction, exponent); 0 if none.
std::size_t NumberLength(const std::string& text, std::size_t pos) {
    std::size_t i = pos;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        ++i, ++digits;
    // Digits may stand on either side of the full stop: "5." and ".5" both count, while "." alone
    // has no digit and gives 0.
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i, ++digits;
    }
    if (digits == 0) return 0;
    // The exponent is taken only when it has a digit. For "2e+" the length stays 1, so a strict
    // conversion rejects the rest and LeadingNumber returns 2.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        std::size_t expDigits = 0;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
            ++j, ++expDigits;
        if (expDigits > 0) i = j;
    }
    return i - pos;
}

// Always with a full stop: Qt sets the C library's locale from the environment, and a French
// one would make strtod stop at the "." of "1.5".
double Parse(const std::string& text, std::size_t pos, std::size_t len) {
    // Settings are mostly short integers, read thousands of times in a generation: those are
    // added up directly, exactly as strtod would give them.
    std::size_t i = pos;
    // The caller must pass a nonzero length from NumberLength, so this character exists.
    const bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+') ++i;
    // At most 15 digits stay below 2^53, so each step of the sum is exact. "-120" leaves three
    // characters after the sign, builds 1, 12, 120 and returns -120; "1.5" stops at the full stop
    // and goes on to strtod_l.
    if (pos + len - i <= 15) {
        double whole = 0;
        std::size_t j = i;
        for (; j < pos + len && text[j] >= '0' && text[j] <= '9'; ++j)
            whole = whole * 10 + (text[j] - '0');
        if (j == pos + len) return negative ? -whole : whole;
    }
    // Made once and kept for the life of the process. Passing it to strtod_l leaves the program's
    // own locale untouched.
    static const locale_t classic = ::newlocale(LC_ALL_MASK, "C", locale_t{});
    return ::strtod_l(text.substr(pos, len).c_str(), nullptr, classic);
}

// Up to 15 digits and nothing else, the form the program writes its numbers in: read without
// the general grammar, exactly (a generation reads the level at each of its clue choices).
bool PlainDigits(const std::string& text, double& value) {
    if (text.empty() || text.size() > 15) return false;
    double whole = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        whole = whole * 10 + (c - '0');
    }
    value = whole;
    return true;
}

enum class Parsed { NotANumber, Number, TooLarge };

Parsed TryNumber(const std::string& text, double& value) {
    if (PlainDigits(text, value)) return Parsed::Number;
    std::size_t begin = 0;
    while (begin < text.size() && IsBlank(text[begin]))
        ++begin;
    const std::size_t len = NumberLength(text, begin);
    if (len == 0) return Parsed::NotANumber;
    std::size_t end = begin + len;
    while (end < text.size() && IsBlank(text[end]))
        ++end;
    if (end != text.size()) return Parsed::NotANumber;
    value = Parse(text, begin, len);
    return std::isfinite(value) ? Parsed::Number : Parsed::TooLarge;
}

// A number too large for a double is still a number: it overflows.
double StrictNumber(const std::string& text) {
    double value = 0;
    // Raise does not return, so the cases without a break cannot run into the next.
    switch (TryNumber(text, value)) {
        case Parsed::NotANumber:
            ErrorHandling::Raise(ErrorHandling::errTypeMismatch);
        case Parsed::TooLarge:
            ErrorHandling::Raise(ErrorHandling::errOverflow);
        case Parsed::Number:
            break;
    }
    return value;
}

double RoundedInRange(const std::string& text, double lo, double hi) {
    double whole = 0;
    const double rounded = PlainDigits(text, whole) ? whole : RoundHalfEven(ToNumber(text));
    if (rounded < lo || rounded > hi) ErrorHandling::Raise(ErrorHandling::errOverflow);
    return rounded;
}

}  // namespace

double RoundHalfEven(double value) {
    // nearbyint follows the current rounding mode, and the default one gives 2.5 to 2 and 3.5 to
    // 4. Changing that mode elsewhere would change every integer conversion here.
    return std::nearbyint(value);
}

double ToNumber(const std::string& text) {
    return StrictNumber(text);
}

std::string WithFullStop(const std::string& text) {
    const std::size_t comma = text.find(',');
    // A second comma or a full stop already present means the comma is not taken as a decimal one.
    // A comma is never a thousands separator: "1,234" becomes "1.234".
    if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos ||
        text.find('.') != std::string::npos)
        return text;
    std::string dotted = text;
    dotted[comma] = '.';
    double value = 0;
    // Only NotANumber brings the original back; a number too large still returns dotted, so that a
    // later conversion reports an overflow rather than a type mismatch.
    return TryNumber(dotted, value) == Parsed::NotANumber ? text : dotted;
}

double ToDecimal(const std::string& text) {
    return ToNumber(WithFullStop(text));
}

std::int32_t ToInteger(const std::string& text) {
    return static_cast<std::int32_t>(RoundedInRange(text, std::numeric_limits<std::int32_t>::min(),
                                                    std::numeric_limits<std::int32_t>::max()));
}

std::int16_t ToInteger16(const std::string& text) {
    return static_cast<std::int16_t>(RoundedInRange(text, std::numeric_limits<std::int16_t>::min(),
                                                    std::numeric_limits<std::int16_t>::max()));
}

std::uint8_t ToByte(const std::string& text) {
    return static_cast<std::uint8_t>(RoundedInRange(text, 0, 255));
}

bool ToBoolean(const std::string& text) {
    const std::string_view word = Text::Trim(text);
    if (Text::SameIgnoringCase(word, "true")) return true;
    if (Text::SameIgnoringCase(word, "false")) return false;
    return StrictNumber(text) != 0;
}

double LeadingNumber(const std::string& text) {
    std::size_t begin = 0;
    while (begin < text.size() && IsBlank(text[begin]))
        ++begin;
    const std::size_t len = NumberLength(text, begin);
    if (len == 0) return 0;
    const double value = Parse(text, begin, len);
    // Whatever follows the number is ignored, so "12abc" gives 12; an overflowing number gives 0
    // instead of an error.
    return std::isfinite(value) ? value : 0;
}

std::string BoolText(bool value) {
    return value ? "1" : "0";
}

}  // namespace Conversions
