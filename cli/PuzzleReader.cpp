// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PuzzleReader.h"

#include <exception>

#include "document/GridFileCodec.h"
#include "services/ErrorHandling.h"
#include "services/Text.h"

namespace PuzzleReader {

namespace {

// Turns text into puzzles. ReadPuzzles first lets LooksLikeGridFile decide on the format: a grid
// file yields one puzzle from its entries, other text is walked line by line. Each line is tried
// as a row of a nine-line block and, failing that, as a whole puzzle of 81 squares. The first
// malformed line or entry ends the reading with a message that says where it is.
std::string_view Trim(std::string_view s) {
    return Text::Trim(s, Text::LineSpace);
}

// Shows a character of a message: printable ASCII as is, anything else by its code.
std::string Shown(char c) {
    // A plain char may be negative; unsigned, the shift and mask below stay within 0..15 and index
    // the digits correctly.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F) return std::string("'") + c + "'";
    static const char* hex = "0123456789ABCDEF";
    return std::string("byte 0x") + hex[u >> 4] + hex[u & 15];
}

// Calls f(line) for each line of the text, without its LF.
template <class F>
void ForEachLine(std::string_view text, F&& f) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // The last line may lack its LF. A text that ends in LF gives no extra empty line, because
        // the loop stops once nothing is left.
        if (end == text.npos) {
            f(text);
            return;
        }
        f(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
}

// A row of a nine-line block: exactly nine squares, blanks allowed between them.
bool ParseRow(std::string_view line, std::array<std::uint8_t, 9>& row) {
    int count = 0;
    for (const char c : line) {
        if (PuzzleText::IsSeparator(c)) continue;
        const int value = PuzzleText::SquareValue(c);
        // The count is tested before the write, so a tenth square is refused instead of being
        // stored past the end of the row. A line of 81 squares therefore fails here and is left to
        // ParsePuzzleLine.
        if (value < 0 || count == 9) return false;
        row[static_cast<std::size_t>(count++)] = static_cast<std::uint8_t>(value);
    }
    return count == 9;
}

}  // namespace

Line ParsePuzzleLine(std::string_view line) {
    Line result;
    const std::string_view body = Trim(line);
    if (body.empty() || body.front() == '#') return result;
    // Set ahead of the checks so that each early return below reports an error; the kind becomes
    // Puzzle only after all 81 squares have been read.
    result.kind = LineKind::Error;
    if (body.size() != 81) {
        result.error = "expected 81 squares, found " + std::to_string(body.size()) + " characters";
        return result;
    }
    for (std::size_t i = 0; i < 81; ++i) {
        const int value = PuzzleText::SquareValue(body[i]);
        if (value < 0) {
            result.error = "unexpected " + Shown(body[i]) + " at square " + std::to_string(i + 1);
            return result;
        }
        result.puzzle[i] = static_cast<std::uint8_t>(value);
    }
    result.kind = LineKind::Puzzle;
    return result;
}

bool LooksLikeGridFile(std::string_view text) {
    // A UTF-8 byte order mark would otherwise hide a leading '[' from the test on the first
    // character.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    bool grid = false;
    bool decided = false;
    ForEachLine(text, [&](std::string_view line) {
        // ForEachLine cannot be stopped early, so the lines after the deciding one are passed
        // over.
        if (decided) return;
        const std::string_view body = Trim(line);
        if (body.empty() || body.front() == '#' || body.front() == ';') return;
        decided = true;
        grid = body.front() == '[' || body.find('=') != body.npos;
    });
    return grid;
}

bool ReadPuzzles(std::string_view text, std::vector<Puzzle>& puzzles, std::string& error,
                 std::vector<long>* lines) {
    if (LooksLikeGridFile(text)) {
        const auto entries = GridFileCodec::EntryTexts(text);
        Puzzle puzzle{};
        for (std::size_t i = 0; i < entries.size(); ++i) {
            try {
                const GridFileCodec::Square square = GridFileCodec::ParseEntry(entries[i]);
                // An unlocked digit is no given, so its square stays 0 like an empty one.
                if (square.locked && square.value >= 1 && square.value <= 9)
                    puzzle[i] = square.value;
            } catch (const std::exception& e) {
                error = "grid file, entry " + std::to_string(i + 1) + " \"" + entries[i] +
                        "\": error " + std::to_string(ErrorHandling::NumberOf(e)) + " (" +
                        ErrorHandling::ErrorDescription(ErrorHandling::NumberOf(e)) + ")";
                return false;
            }
        }
        puzzles.push_back(puzzle);
        if (lines) lines->push_back(0);
        return true;
    }
    long number = 0;
    bool ok = true;
    Puzzle block{};
    int blockRows = 0;
    auto blockBroken = [&](long at) {
        error = "line " + std::to_string(at) + ": expected 9 lines of 9 squares, found " +
                std::to_string(blockRows);
        ok = false;
    };
    ForEachLine(text, [&](std::string_view line) {
        ++number;
        // Later lines are ignored after an error, so the message keeps naming the first one.
        // Puzzles read before it remain in the vector.
        if (!ok) return;
        std::array<std::uint8_t, 9> row{};
        // Rows come first: to ParsePuzzleLine a line of nine squares is an error, as it does not
        // have 81.
        if (ParseRow(line, row)) {
            for (std::size_t c = 0; c < 9; ++c)
                block[static_cast<std::size_t>(blockRows) * 9 + c] = row[c];
            if (++blockRows == 9) {
                puzzles.push_back(block);
                if (lines) lines->push_back(number - 8);
                blockRows = 0;
            }
            return;
        }
        // Must precede ParsePuzzleLine, which would skip a blank or comment line. Inside a block
        // such a line is an error too, and the message gives the rows found so far.
        if (blockRows > 0) return blockBroken(number);
        Line parsed = ParsePuzzleLine(line);
        if (parsed.kind == LineKind::Error) {
            error = "line " + std::to_string(number) + ": " + parsed.error;
            ok = false;
        } else if (parsed.kind == LineKind::Puzzle) {
            puzzles.push_back(parsed.puzzle);
            if (lines) lines->push_back(number);
        }
    });
    // The text may end in the middle of a block, where no further line comes to reveal it.
    if (ok && blockRows > 0) blockBroken(number);
    return ok;
}

std::string PuzzleLine(const Puzzle& puzzle) {
    return PuzzleText::Format(puzzle);
}

}  // namespace PuzzleReader
