// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "services/Squares.h"

// The one deterministic search for given puzzles: the singles of every unit and locked
// candidates closed at every node, then a guess on a square with the fewest open marks, each of
// its digits in turn. It solves, and counts solutions up to a limit. Its state lives on the
// caller's stack: searches never share anything, so any number may run at once, and none
// allocates.
namespace Search {

// Squares 1..81 at indexes 0..80: 0 empty, 1..9 a given.
using Grid = Squares::Grid;

struct Outcome {
    int solutions = 0;      // found, no more than the limit
    Grid first{};           // the first solution found, when there is one
    long long guesses = 0;  // digits tried on a square that had more than one open
};

// Searches until limit solutions are found or every choice was tried. Givens that repeat a digit
// in a unit, or hold a value beyond 9, have no solution.
Outcome Run(const Grid& givens, int limit);

// The number of solutions, counting no further than limit.
int Count(const Grid& givens, int limit);

// A solution of the givens when they have one (the solution when it is unique).
std::optional<Grid> Solve(const Grid& givens);

// True when no digit repeats in a row, column or block and every value is 0..9.
bool Consistent(const Grid& givens);

}  // namespace Search
