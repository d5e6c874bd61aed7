// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/Text.h"

namespace Text {

namespace {

// Compares, trims and respaces text byte by byte. The case-blind search slides over the text and
// hands each slice to the equality test, which folds single letters here, so bytes outside A-Z,
// accented UTF-8 included, must match exactly.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string_view Trim(std::string_view s, std::string_view blanks) {
    const auto begin = s.find_first_not_of(blanks);
    // With nothing but blanks, begin is npos and the substr below would throw; this returns an
    // empty view at the end of s.
    if (begin == s.npos) return s.substr(s.size());
    return s.substr(begin, s.find_last_not_of(blanks) - begin + 1);
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    if (part.empty()) return true;
    // Adding on the left avoids the unsigned wrap of a subtraction when part is longer than text.
    for (std::size_t i = 0; i + part.size() <= text.size(); ++i)
        if (SameIgnoringCase(text.substr(i, part.size()), part)) return true;
    return false;
}

bool HasLineBreak(std::string_view s) {
    // The length 3 is given because a plain literal would end at its NUL.
    return s.find_first_of(std::string_view("\r\n\0", 3)) != s.npos;
}

std::string FrenchSpacing(std::string_view text) {
    static constexpr std::string_view Narrow = "\u202F";
    static constexpr std::string_view NoBreak = "\u00A0";
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (c == ' ' && (next == ';' || next == '!' || next == '?')) {
            out += Narrow;
        } else if (c == ' ' && next == ':') {
            out += NoBreak;
        } else if (c == ' ' && text.substr(i + 1, 2) == "\u00BB") {
            out += NoBreak;
        } else if (text.substr(i, 3) == "\u00AB ") {
            out += "\u00AB";
            out += NoBreak;
            // The quote takes two bytes and its blank one; the loop's own step skips the third.
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace Text
