// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/Squares.h"

// A puzzle written as text, the form newspapers, forums and corvane-cli use: one character per
// square, row by row, '1'..'9' for a given and '0' or '.' for an empty square.
namespace PuzzleText {

// Squares 1..81 at indexes 0..80: 0 empty, 1..9 a given.
using Puzzle = Squares::Grid;

// The square a character stands for: 0 for '0' or '.', 1..9 for a digit, -1 for anything else.
int SquareValue(char c);

// Blanks and line ends, which may separate squares in a pasted text.
bool IsSeparator(char c);

enum class Problem { None, NoSquare, WrongCount, BadCharacter };

struct Result {
    Problem problem = Problem::None;
    Puzzle puzzle{};
    int squares = 0;        // WrongCount: the squares found
    std::string character;  // BadCharacter: the character as written (one UTF-8 sequence)
    int position = 0;       // BadCharacter: its position in the text, from 1, in characters
    bool Ok() const { return problem == Problem::None; }
};

// One puzzle from a text: 81 squares, with or without blanks and line breaks between them (one
// line of 81, nine lines of nine, ...). Anything else is a problem, described by the result.
Result Parse(std::string_view text);

// The message the player reads for a problem (empty when there is none).
std::string Message(const Result& result);

// The puzzle as one line of 81 characters: the digit of each square, '.' for an empty one.
std::string Format(const Puzzle& puzzle);

}  // namespace PuzzleText
