// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class clsCell;

// The text forms of a grid square: the entry of a grid file ("value|locked|mask"), the whole
// grid file (one empty-named section of 81 entries, CR LF line ends) and the snapshot of the
// undo journal ("index|value|locked|mask"). Standard C++ only, so the command-line tool can use
// it. Malformed text fails with ErrorHandling::AppError.
namespace GridFileCodec {

inline constexpr int SquareCount = 81;

// What a file stores for one square. The mask number holds 2^d for every inhibited digit d;
// only bits 1..9 mean anything.
struct Square {
    std::uint8_t value = 0;
    bool locked = false;
    std::int32_t mask = 0;

    bool Inhib(int d) const { return d >= 1 && d <= 9 && (mask & (1 << d)) != 0; }
    bool operator==(const Square&) const = default;
};

// Squares 1..81 at indexes 0..80.
using Squares = std::array<Square, SquareCount>;

// The text a missing key reads as.
inline constexpr std::string_view MissingEntry = "0|0|0";

// "value|locked|mask", the mask in decimal ("0" when nothing is inhibited).
std::string EntryText(const Square& square);

// Splits at every "|" (empty fields count, fields after the third are ignored) and converts in
// field order: the value as an 8-bit unsigned number (13 when not a number, 6 outside 0..255),
// the locked flag as a boolean (13), the mask as its leading number rounded half to even (never
// a type failure; 6 outside 32 bits). An entry with fewer than two "|" fails with 5 at the
// first missing field.
Square ParseEntry(std::string_view text);

// "[]" and the 81 entries in key order, every line ended by CR LF.
std::string FileText(const Squares& squares);

// The text each key 1..81 reads as from a whole file, with the settings store's lookup rules:
// key lines before the first header or under a header with an empty name, keys trimmed and
// compared as text, the first match wins, values trimmed and cut at 1023 characters; a missing
// key reads as MissingEntry. One pass over the text.
std::array<std::string, SquareCount> EntryTexts(std::string_view fileText);

// The largest file taken for a grid; a grid file holds about 1 KiB.
inline constexpr std::size_t MaxFileSize = std::size_t{1} << 20;

// Why a file's text is no grid file, in a few words, or nothing when it is one. Refused: text
// over MaxFileSize, a NUL byte, text that is neither UTF-8 nor 8-bit text (a control character
// other than tab and the line ends, a byte the Windows code page leaves undefined), and text
// with neither an entry of a square nor an empty-named section header. Empty or blank text (a
// UTF-8 BOM, blanks and line ends alone) is an empty grid; entries under another section make
// no squares but a grid file all the same.
std::optional<std::string> NotAGridReason(std::string_view fileText);

// EntryTexts, then ParseEntry for each key in order; the first malformed entry throws.
Squares ParseFile(std::string_view fileText);

// The mask number of a model cell's inhibitions, and a model cell's square.
std::int32_t MaskOf(const clsCell& cell);
Square SquareOf(const clsCell& cell);

// The journal's four-field text of a square: "index|value|locked|mask".
std::string Snapshot(int index, const Square& square);

// One half of a journal record ("before|after", eight fields): the square's index and state.
struct SnapshotFields {
    int index = 0;
    Square square;
};
// half 0 reads fields 1..4, half 1 fields 5..8. The index is read as a 16-bit integer, the
// value, locked flag and mask as in ParseEntry. Missing fields fail with 9.
SnapshotFields ParseRecord(std::string_view record, int half);

}  // namespace GridFileCodec
