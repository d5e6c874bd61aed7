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
    Squares values{};         // the answer: the givens plus what was found
    bool noSolution = false;  // the givens were proved to have no solution
    bool cancelled = false;   // the progress window was hidden
    bool declined = false;    // No at an attempt-limit question
    int solutions = 0;        // 0, 1, or 2 for two or more; 0 also for repeated givens
    long long guesses = 0;    // the guesses of the search that counted them
};

// Solves the givens (the non-zero squares). The search counts their solutions first: one
// solution is the answer, none leaves the givens alone; givens with several solutions, or that
// repeat a digit, go to the engine's randomized solver, which draws one answer (or shows the
// duplicate message).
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
