// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Candidates.h"
#include "engine/Techniques.h"

// Per technique, two questions of the checker's own: does a step of the solver show that pattern
// on the grid before it (and do its removals follow from it), and does the grid hold any instance
// of the pattern that would rule something out. Written from the rules of the techniques, not
// from the solver's finders.
namespace StepCheck {

using Techniques::Removal;
using Techniques::Step;

// What a pattern rules out, square by square (bit d - 1 for digit d).
using Eliminations = std::array<Mask, 81>;

// Empty when the step holds; otherwise what is wrong with it.
using Verdict = std::string;
// The first instance found that rules something out, said for a failure message.
using Witness = std::optional<std::string>;

// "r4c9" for square 35.
std::string SquareName(int cell);
std::string DigitsText(Mask m);

// Every removal of the step is among those the pattern justifies.
Verdict RemovalsWithin(const Step& s, const Eliminations& allowed);
bool Any(const Eliminations& e);
// Calls f(first, k) for every k-combination of 0..n-1 (indexes ascending in the vector).
void ForEachCombination(int n, int k, const std::function<void(const std::vector<int>&)>& f);

Verdict CheckNakedSingle(const Candidates& g, const Step& s);
Verdict CheckHiddenSingle(const Candidates& g, const Step& s);
Witness AnyNakedSingle(const Candidates& g);
Witness AnyHiddenSingle(const Candidates& g);

Verdict CheckPointing(const Candidates& g, const Step& s);
Verdict CheckClaiming(const Candidates& g, const Step& s);
Witness AnyPointing(const Candidates& g);
Witness AnyClaiming(const Candidates& g);

Verdict CheckNakedSubset(const Candidates& g, const Step& s, int size);
Verdict CheckHiddenSubset(const Candidates& g, const Step& s, int size);
Witness AnyNakedSubset(const Candidates& g, int size);
Witness AnyHiddenSubset(const Candidates& g, int size);

Verdict CheckFish(const Candidates& g, const Step& s, int size);
Witness AnyFish(const Candidates& g, int size);
// Fins: the digit's squares of the base lines outside the cover lines; what the fish strikes
// must see every fin.
Verdict CheckFinnedFish(const Candidates& g, const Step& s, int size, const std::vector<int>& fins);
Witness AnyFinnedFish(const Candidates& g, int size);

Verdict CheckXYWing(const Candidates& g, const Step& s);
Verdict CheckXYZWing(const Candidates& g, const Step& s);
Verdict CheckWWing(const Candidates& g, const Step& s);
Witness AnyXYWing(const Candidates& g);
Witness AnyXYZWing(const Candidates& g);
Witness AnyWWing(const Candidates& g);

Verdict CheckSimpleColouring(const Candidates& g, const Step& s);
Witness AnySimpleColouring(const Candidates& g);

Verdict CheckUniqueRectangle1(const Candidates& g, const Step& s);
Witness AnyUniqueRectangle1(const Candidates& g);
// Type 2: two roofs on one side hold the pair and the same third digit, which leaves what sees
// both. Type 4: the pair's one digit is locked to the roofs in a house, the other leaves them.
Verdict CheckUniqueRectangle2(const Candidates& g, const Step& s);
Verdict CheckUniqueRectangle4(const Candidates& g, const Step& s);
Witness AnyUniqueRectangle2(const Candidates& g);
Witness AnyUniqueRectangle4(const Candidates& g);
// Every empty square holds two candidates but one, which holds three: that square takes the
// digit of the three that would otherwise leave its houses with three places.
Verdict CheckBugPlusOne(const Candidates& g, const Step& s);
Witness AnyBugPlusOne(const Candidates& g);

}  // namespace StepCheck
