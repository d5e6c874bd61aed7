// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "Patterns.h"

// Almost locked sets: n empty squares of one house holding n + 1 digits between them.
namespace StepCheck {

using CellSet = std::vector<int>;

Verdict CheckAls(const Candidates& g, const CellSet& set);
// Two sets joined by a restricted common digit x (every x of one sees every x of the other):
// a digit z of both leaves what sees all their z squares.
Verdict CheckAlsXZ(const Candidates& g, const Step& s, const std::vector<CellSet>& sets);
// Two sets each joined to a third by a restricted common digit, the two digits different: a
// digit of both outer sets leaves what sees all their squares of it.
Verdict CheckAlsXYWing(const Candidates& g, const Step& s, const std::vector<CellSet>& sets);

// The first ALS-XZ (two sets) or ALS-XY-Wing (three) on the grid that rules something out, from
// disjoint sets of at most `maxSquares` squares of one house, by the single-link rule only.
Witness AnyAlsXz(const Candidates& g, int maxSquares);
Witness AnyAlsXyWing(const Candidates& g, int maxSquares);

}  // namespace StepCheck
