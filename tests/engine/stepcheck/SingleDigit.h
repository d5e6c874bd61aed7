// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "Patterns.h"

// One digit's strong links and the short patterns built on them.
namespace StepCheck {

// Two squares holding all of a house's places for the digit.
struct Conjugate {
    int a = 0, b = 0, house = 0;
};
std::vector<Conjugate> ConjugatesOf(const Candidates& g, int digit);

// Two conjugate pairs joined by a weak link between one end of each: one of the two far ends
// holds the digit. What the far ends both see loses it. `baseA`, `baseB` are the joined ends.
Eliminations TwoLinkEliminations(const Candidates& g, int digit, int baseA, int topA, int baseB,
                                 int topB);

Witness AnySkyscraper(const Candidates& g);
Witness AnyTwoStringKite(const Candidates& g);
Witness AnyTurbotFish(const Candidates& g);
Witness AnyEmptyRectangle(const Candidates& g);

// An X-chain of the digit on plain squares, at most `maxNodes` long, that rules something out.
Witness AnyXChain(const Candidates& g, int maxNodes);
// A chain of bivalue squares, both ends the same digit, at most `maxCells` squares.
Witness AnyXYChain(const Candidates& g, int maxCells);

}  // namespace StepCheck
