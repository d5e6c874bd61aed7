// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "services/Squares.h"

// How a grid reaches the engine and comes back: the sheet ranges filled from the givens, the
// engine entry, and the answer read back. The grid model and corvane-cli both go through here.
namespace EngineHandOver {

// Squares 1..81 at indexes 0..80: 0 empty, 1..9 a digit.
using Squares = ::Squares::Grid;

struct Solution {
    Squares values{};         // the answer range's values: the givens plus what was found
    bool noSolution = false;  // the givens were proved to have no solution
    bool cancelled = false;   // the progress window was hidden
    bool declined = false;    // No at an attempt-limit question
};

// Solves the givens (the non-zero squares).
Solution Solve(const Squares& givens);

struct Creation {
    bool created = false;  // false: the engine declined (the grid is to stay as it was)
    bool cancelled = false;
    Squares values{};  // the complete solution
    std::array<bool, 81> clues{};
};

// Generates a puzzle with its solution.
Creation Create();

}  // namespace EngineHandOver
