// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include "Patterns.h"

namespace StepCheck {
namespace {

using Squares::DigitBit;

// A single places its digit; the only removals it may list are that digit in the square's peers.
Verdict PlacementOnly(const Candidates& g, const Step& s) {
    // These range tests must come first, because the square is used below to read the grid and to
    // index Peers.
    if (s.placeCell < 0 || s.placeCell > 80 || s.placeDigit < 1 || s.placeDigit > 9)
        return "a single without a placement";
    if (g.Value(s.placeCell) != 0) return SquareName(s.placeCell) + " is already filled";
    if (!g.Has(s.placeCell, s.placeDigit))
        return std::to_string(s.placeDigit) + " is not a candidate of " + SquareName(s.placeCell);
    // Removals are optional for a single: with none listed, RemovalsWithin has nothing to object
    // to. A listed one must be the placed digit in a peer, so striking the square's own other
    // candidates is refused.
    Eliminations allowed{};
    for (int p : Squares::Peers[s.placeCell])
        allowed[p] = DigitBit(s.placeDigit);
    return RemovalsWithin(s, allowed);
}

bool HouseHolds(int house, int cell) {
    const auto& in = Squares::Houses[house];
    return std::find(in.begin(), in.end(), cell) != in.end();
}

}  // namespace

Verdict CheckNakedSingle(const Candidates& g, const Step& s) {
    if (Verdict v = PlacementOnly(g, s); !v.empty()) return v;
    // PlacementOnly has shown the digit is among the candidates, so the masks differ only when the
    // square holds others as well.
    if (g.Of(s.placeCell) != DigitBit(s.placeDigit))
        return SquareName(s.placeCell) + " holds " + DigitsText(g.Of(s.placeCell)) +
               ", not one candidate";
    return {};
}

// The shared placement test runs first and establishes that the square has the digit. A count of 1
// in a house containing that square then means this is the house's one place.
Verdict CheckHiddenSingle(const Candidates& g, const Step& s) {
    if (Verdict v = PlacementOnly(g, s); !v.empty()) return v;
    for (int h = 0; h < Squares::HouseCount; ++h) {
        // When the step names houses, the first of them must be the one that proves the single.
        // When it names none, any house of the square will do.
        if (!s.houses.empty() && h != s.houses.front()) continue;
        if (HouseHolds(h, s.placeCell) && g.CountIn(h, s.placeDigit) == 1) return {};
    }
    return std::to_string(s.placeDigit) + " has another place in the house of " +
           SquareName(s.placeCell);
}

Witness AnyNakedSingle(const Candidates& g) {
    for (int c = 0; c < 81; ++c)
        if (g.Value(c) == 0 && Squares::BitCount(g.Of(c)) == 1)
            return "naked single " + DigitsText(g.Of(c)) + " at " + SquareName(c);
    return std::nullopt;
}

Witness AnyHiddenSingle(const Candidates& g) {
    // A square that is single in several houses is reported for the first in index order. The
    // count of 1 also guarantees that `front()` has an element to return.
    for (int h = 0; h < Squares::HouseCount; ++h)
        for (int d = 1; d <= 9; ++d)
            if (g.CountIn(h, d) == 1)
                return "hidden single " + std::to_string(d) + " at " +
                       SquareName(g.CellsWith(h, d).front());
    return std::nullopt;
}

}  // namespace StepCheck
