// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/PuzzleText.h"

// Puzzles as the command-line tool reads them: lines of 81 characters, blocks of nine lines of
// nine, or a grid file.
namespace PuzzleReader {

// Squares 1..81 at indexes 0..80: 0 empty, 1..9 a given.
using Puzzle = PuzzleText::Puzzle;

enum class LineKind { Skip, Puzzle, Error };

struct Line {
    LineKind kind = LineKind::Skip;
    Puzzle puzzle{};
    std::string error;  // for LineKind::Error
};

// One line: blank lines (only spaces, tabs or a CR) and lines whose first non-blank character is
// '#' are skipped; otherwise 81 characters, '1'..'9' for givens and '.' or '0' for empty squares,
// with blanks allowed around them.
Line ParsePuzzleLine(std::string_view line);

// True when the text is a grid file rather than puzzle lines: its first line that is neither
// blank nor a comment is a section header or a key line.
bool LooksLikeGridFile(std::string_view text);

// Every puzzle of the text: the puzzle lines and blocks of nine lines of nine squares (blanks
// allowed between them), or the one grid file (its locked squares holding a
// digit are the givens). False with a message naming the line or entry on malformed input.
// When lines is given, it receives the line each puzzle starts on (0 for the grid file).
bool ReadPuzzles(std::string_view text, std::vector<Puzzle>& puzzles, std::string& error,
                 std::vector<long>* lines = nullptr);

// The puzzle as one line: digits for givens, '.' for empty squares.
std::string PuzzleLine(const Puzzle& puzzle);

}  // namespace PuzzleReader
