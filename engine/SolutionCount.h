// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/Search.h"

// An exact solution count, the proof the randomized uniqueness test lacks: the front its callers
// have always used, over the one search (engine/Search).
namespace SolutionCount {

// Squares 1..81 at indexes 0..80: 0 empty, 1..9 a given.
using Grid = Squares::Grid;

// True when no digit repeats in a row, column or block and every value is 0..9.
inline bool Consistent(const Grid& givens) {
    return Search::Consistent(givens);
}

// The number of complete grids that keep the givens, counting no further than limit.
// Inconsistent givens have none.
inline int Count(const Grid& givens, int limit = 2) {
    return Search::Count(givens, limit);
}

}  // namespace SolutionCount
