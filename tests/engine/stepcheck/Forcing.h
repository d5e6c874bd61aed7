// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Patterns.h"

// Forcing chains as the solver hands them over: the branches' assumptions, their one conclusion
// and every implication between. The checker follows each branch with singles of its own (naked
// and hidden, until none is left) and sees whether the conclusion comes out, then checks that
// each implication link holds and that the links reach every removal in every branch.
namespace StepCheck {

enum class ForcingKind { Cell, Unit, Contradiction };

// What singles make of one assumption: the candidate placed (`place`) or struck.
struct Branch {
    Candidates grid;
    bool broken = false;  // a square or a house's digit was left without a place
    int placed = 0;       // singles placed after the assumption
};
Branch Follow(const Candidates& g, int cell, int digit, bool place, int maxSingles);

// The branches start from every candidate of one square (or every place of one digit in one
// house) that does not break the grid, at least two; each of them gives the conclusion. A
// contradiction: the one assumption breaks the grid, and its opposite is the step.
Verdict CheckForcing(const Candidates& g, const Step& s, ForcingKind kind);

// The grid's first forcing step of the kind whose branches need at most `maxSingles` singles.
Witness AnyForcing(const Candidates& g, ForcingKind kind, int maxSingles);

}  // namespace StepCheck
