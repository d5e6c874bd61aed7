// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/GridFileCodec.h"

#include <limits>
#include <vector>

#include "model/clsCell.h"
#include "services/Conversions.h"
#include "services/ErrorHandling.h"
#include "services/IniParamProcs.h"
#include "services/Utf8.h"

namespace GridFileCodec {

namespace {

using ErrorHandling::Raise;

// Converts squares to "|"-separated text and back, for grid files and journal records, and tells
// whether a text is a grid file. A file is read in two stages: EntryTexts gathers one text per key
// from the section with the empty name, then ParseFile converts the 81 texts in key order, so no
// value is converted before the lookup is done. File entries and journal halves both go through
// ParseSquare and differ in the first field and in the error for a missing one. NotAGridReason
// scans the lines itself and returns a reason instead of raising; ParseFile does not call it, so a
// caller that wants the check makes it first. The split fields are views into the caller's text,
// which has to outlive them.
std::vector<std::string_view> SplitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = text.find('|', start);
        // Without another bar the rest is the last field, so the result is never empty: "" gives
        // one empty field and "5|" gives "5" and "".
        if (bar == text.npos) {
            fields.push_back(text.substr(start));
            return fields;
        }
        fields.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
}

// Never a type failure: text without a leading number is 0.
std::int32_t MaskNumber(std::string_view field) {
    const double m = Conversions::RoundHalfEven(Conversions::LeadingNumber(std::string(field)));
    // The range is tested after rounding and before the cast, because casting a double outside the
    // 32-bit range is undefined. 2147483647.4 rounds down to the maximum and passes, 2147483647.5
    // rounds to 2147483648 and fails.
    if (m < std::numeric_limits<std::int32_t>::min() ||
        m > std::numeric_limits<std::int32_t>::max())
        Raise(ErrorHandling::errOverflow);
    return static_cast<std::int32_t>(m);
}

// Value, locked and mask fields starting at fields[first]; `missing` is the failure for a field
// that is not there.
Square ParseSquare(const std::vector<std::string_view>& fields, std::size_t first, long missing) {
    Square square;
    // Each field's presence is tested just before its own conversion, not all three at the start,
    // so "300" alone fails on the range of its value and not on the missing flag.
    if (fields.size() <= first) Raise(missing);
    square.value = Conversions::ToByte(std::string(fields[first]));
    if (fields.size() <= first + 1) Raise(missing);
    square.locked = Conversions::ToBoolean(std::string(fields[first + 1]));
    if (fields.size() <= first + 2) Raise(missing);
    square.mask = MaskNumber(fields[first + 2]);
    return square;
}

// The square number 1..81 a key names, written as the file writes it; 0 for any other key.
int SquareKey(std::string_view key) {
    // A leading zero is refused, so "05" is no key for square 5. At most two digits get past this
    // test, so n stays below 100 and 82 to 99 are turned into 0 at the end.
    if (key.empty() || key.size() > 2 || key[0] < '1' || key[0] > '9') return 0;
    int n = 0;
    for (char c : key) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n <= SquareCount ? n : 0;
}

std::string Offset(std::size_t at) {
    return "at offset " + std::to_string(at);
}

std::string ByteText(unsigned char c) {
    static const char* const hex = "0123456789ABCDEF";
    // The unsigned byte keeps both indexes within 0..15: 0x9D picks "9" and then "D".
    return std::string("byte 0x") + hex[c >> 4] + hex[c & 15];
}

bool TextControl(unsigned char c) {
    // The parameter must be unsigned: as a negative signed char, a byte from 0x80 up would pass
    // for one below 0x20.
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F;
}

// The first byte that breaks well-formed UTF-8 text or is a control character, or npos.
std::size_t FirstNonUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t n = Utf8::CharLength(s, i);
        // A length of 0 stands for a malformed sequence, and returning on it also keeps the loop
        // from standing still. The control test applies to one-byte characters alone.
        if (n == 0 || (n == 1 && TextControl(static_cast<unsigned char>(s[i])))) return i;
        i += n;
    }
    return s.npos;
}

// The first byte that is no character of 8-bit text in the Windows code page, or npos.
std::size_t FirstNon8Bit(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        // Other bytes from 0x80 up are accepted, so accented letters in 8-bit text pass.
        if (TextControl(c) || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D)
            return i;
    }
    return s.npos;
}

// Calls f(line) for every line, whatever its line end (CR LF, LF or CR alone).
template <class F>
void ForEachRawLine(std::string_view text, F&& f) {
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        f(text.substr(0, end));
        if (end == text.npos) return;
        // CR LF is taken off as one line end, otherwise it would yield an extra empty line.
        // compare() shortens its range at the end of the text, so a CR as the last byte is fine.
        // "a\r\n\r\nb" gives "a", "" and "b".
        text.remove_prefix(end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1));
    }
}

bool IsBlankText(std::string_view s) {
    return s.find_first_not_of(" \t\r\n") == s.npos;
}

// An empty-named section header: "[", blanks, "]", then anything.
bool EmptyHeader(std::string_view line) {
    const std::size_t open = line.find_first_not_of(" \t");
    if (open == line.npos || line[open] != '[') return false;
    // The search may start at the end of the line, as for "[" alone; it then finds nothing and the
    // line is no header.
    const std::size_t close = line.find_first_not_of(" \t", open + 1);
    return close != line.npos && line[close] == ']';
}

// A key line whose key names a square: "N=...", blanks allowed around N.
bool SquareEntry(std::string_view line) {
    const std::size_t eq = line.find('=');
    if (eq == line.npos) return false;
    std::string_view key = line.substr(0, eq);
    const std::size_t b = key.find_first_not_of(" \t");
    if (b == key.npos) return false;
    // The key has at least one character that is not blank, so find_last_not_of cannot fail here.
    // " 12 =x" is cut to "12"; what follows the "=" is not looked at.
    key = key.substr(b, key.find_last_not_of(" \t") - b + 1);
    return SquareKey(key) != 0;
}

}  // namespace

std::optional<std::string> NotAGridReason(std::string_view fileText) {
    // The size comes first, so the scans below never run over more than MaxFileSize bytes.
    if (fileText.size() > MaxFileSize) return "it is larger than 1 MiB";
    if (const std::size_t nul = fileText.find('\0'); nul != fileText.npos)
        return "it holds a NUL byte " + Offset(nul);
    // Text is refused when it fails both tests. An "é" stored as the single byte 0xE9 fails as
    // UTF-8 but passes as 8-bit text, while a control character fails both.
    if (FirstNonUtf8(fileText) != fileText.npos) {
        if (const std::size_t bad = FirstNon8Bit(fileText); bad != fileText.npos)
            return "it is not text: " + ByteText(static_cast<unsigned char>(fileText[bad])) + " " +
                   Offset(bad);
    }
    std::string_view body = fileText;
    // The BOM has to go before the lines are examined: left in front of "[]", it would be the
    // first character that is not blank and hide the header.
    if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
    if (IsBlankText(body)) return std::nullopt;
    // An entry of a square in any section: other sections are ignored, but such a file is
    // still a grid file.
    bool grid = false;
    ForEachRawLine(body, [&](std::string_view line) {
        // Once one line has matched, the remaining lines are still visited but no longer tested.
        grid = grid || EmptyHeader(line) || SquareEntry(line);
    });
    if (grid) return std::nullopt;
    return "it holds no entry of a square";
}

std::string EntryText(const Square& square) {
    return std::to_string(square.value) + "|" + Conversions::BoolText(square.locked) + "|" +
           std::to_string(square.mask);
}

Square ParseEntry(std::string_view text) {
    return ParseSquare(SplitFields(text), 0, ErrorHandling::errInvalidArgument);
}

std::string FileText(const Squares& squares) {
    // The empty-named header puts the keys where EntryTexts looks for them.
    std::string text = "[]\r\n";
    for (int i = 1; i <= SquareCount; ++i) {
        text += std::to_string(i);
        text += '=';
        text += EntryText(squares[static_cast<std::size_t>(i - 1)]);
        text += "\r\n";
    }
    return text;
}

std::array<std::string, SquareCount> EntryTexts(std::string_view fileText) {
    std::array<std::string, SquareCount> texts;
    // Found keys are marked apart from their texts because a key may be present with an empty
    // value. Such a key keeps its empty text, which goes to ParseEntry as it is, and does not turn
    // into MissingEntry.
    std::array<bool, SquareCount> found{};
    int missing = SquareCount;
    IniParamProcs::ForEachKey(fileText, "", [&](std::string_view name, std::string_view value) {
        const int key = SquareKey(name);
        if (key == 0 || found[static_cast<std::size_t>(key - 1)]) return true;
        found[static_cast<std::size_t>(key - 1)] = true;
        texts[static_cast<std::size_t>(key - 1)] = IniParamProcs::ReaderView(value);
        // The count falls once per distinct key, since repeated and foreign keys have left above.
        // The result turns false with the 81st square found, when nothing later could change the
        // texts.
        return --missing > 0;
    });
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (!found[i]) texts[i] = std::string(MissingEntry);
    return texts;
}

Squares ParseFile(std::string_view fileText) {
    const auto texts = EntryTexts(fileText);
    // The squares are built in a local, so a malformed entry throws before the caller has received
    // anything half filled.
    Squares squares;
    for (std::size_t i = 0; i < squares.size(); ++i)
        squares[i] = ParseEntry(texts[i]);
    return squares;
}

std::int32_t MaskOf(const clsCell& cell) {
    return cell.MaskNumber();
}

Square SquareOf(const clsCell& cell) {
    return Square{cell.Value(), cell.Locked(), MaskOf(cell)};
}

std::string Snapshot(int index, const Square& square) {
    return std::to_string(index) + "|" + EntryText(square);
}

SnapshotFields ParseRecord(std::string_view record, int half) {
    const auto fields = SplitFields(record);
    // In "1|5|0|0|1|7|0|0" half 0 starts at field 0 and gives value 5, half 1 starts at field 4
    // and gives value 7. A half other than 0 reads the second snapshot.
    const std::size_t first = half == 0 ? 0 : 4;
    if (fields.size() <= first) Raise(ErrorHandling::errIndexOutOfRange);
    SnapshotFields result;
    result.index = Conversions::ToInteger16(std::string(fields[first]));
    result.square = ParseSquare(fields, first + 1, ErrorHandling::errIndexOutOfRange);
    return result;
}

}  // namespace GridFileCodec
