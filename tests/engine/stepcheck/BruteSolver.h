// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/Squares.h"

// A plain backtracking search of the checker's own, for the solution a step is measured against
// and for whether the givens have one solution only.
namespace StepCheck {

// Counts the solutions up to the limit; the first one found goes to *first when given. A repeated
// given counts as no solution.
int CountSolutions(const Squares::Grid& givens, int limit, Squares::Grid* first = nullptr);

}  // namespace StepCheck
