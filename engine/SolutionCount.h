// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "services/Squares.h"

// An exact solution count by backtracking, the proof the randomized uniqueness test lacks.
namespace SolutionCount {

// Squares 1..81 at indexes 0..80: 0 empty, 1..9 a given.
using Grid = Squares::Grid;

// True when no digit repeats in a row, column or block and every value is 0..9.
bool Consistent(const Grid& givens);

// The number of complete grids that keep the givens, counting no further than limit.
// Inconsistent givens have none.
int Count(const Grid& givens, int limit = 2);

}  // namespace SolutionCount
