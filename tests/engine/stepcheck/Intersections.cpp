// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include "Patterns.h"

namespace StepCheck {
namespace {

using Squares::DigitBit;
using Squares::HouseKind;
using Squares::KindOf;

// A plain scan of the house's nine squares. Confinement asks it both ways: whether the confined
// places lie in `other`, and which squares of `other` lie outside `confined`.
bool In(int house, int cell) {
    const auto& in = Squares::Houses[house];
    return std::find(in.begin(), in.end(), cell) != in.end();
}

// The digit's candidates of `confined` all lie in `other`; it is struck from the rest of `other`.
Eliminations Confinement(const Candidates& g, int confined, int other, int digit) {
    Eliminations e{};
    const auto cells = g.CellsWith(confined, digit);
    // With no places left, "all lie in `other`" would hold vacuously and the digit would be struck
    // from the rest of `other` for no reason.
    if (cells.empty()) return e;
    for (int c : cells)
        if (!In(other, c)) return e;
    // If block 1 has its 5s at r1c1 and r1c2 alone and `other` is row 1, 5 goes from whichever of
    // r1c4 to r1c9 still hold it. When none does, the result is empty, just as it is when the
    // digit is not confined.
    for (int c : Squares::Houses[other])
        if (!In(confined, c) && g.Has(c, digit)) e[c] = DigitBit(digit);
    return e;
}

// Tests the shape of the step first (house count, digit count, kinds of house), then the squares
// it names, and last its removals against what Confinement works out afresh from the grid.
Verdict CheckConfinement(const Candidates& g, const Step& s, bool blockFirst) {
    if (s.houses.size() != 2 || Squares::BitCount(s.digits) != 1)
        return "an intersection names two houses and one digit";
    const int confined = s.houses[0], other = s.houses[1];
    const bool confinedIsBlock = KindOf(confined) == HouseKind::Block;
    const bool otherIsBlock = KindOf(other) == HouseKind::Block;
    // Exactly one of the two houses must be a block, and `blockFirst` says which. Two blocks or
    // two lines fail whichever way the step is read.
    if (confinedIsBlock != blockFirst || otherIsBlock == blockFirst)
        return blockFirst ? "pointing goes from a block to a line"
                          : "claiming goes from a line to a block";
    const int d = Squares::LowDigit(s.digits);
    // The step may name its squares in any order. The comparison below is element by element, so a
    // copy is sorted first.
    auto cells = s.cells;
    std::sort(cells.begin(), cells.end());
    if (cells != g.CellsWith(confined, d))
        return "the squares named are not the " + std::to_string(d) + "s of the house";
    const Eliminations e = Confinement(g, confined, other, d);
    if (!Any(e)) return "the " + std::to_string(d) + "s do not lie in one intersection";
    return RemovalsWithin(s, e);
}

// Tries each ordered pair of a block and a line, the order set by `blockFirst`. Pairs that do not
// cross need no test of their own: the digit's places then lie outside `b`, and Confinement
// returns nothing. House numbers in the message are raw indexes, counted from 0.
Witness AnyConfinement(const Candidates& g, bool blockFirst) {
    for (int a = 0; a < Squares::HouseCount; ++a) {
        if ((KindOf(a) == HouseKind::Block) != blockFirst) continue;
        for (int b = 0; b < Squares::HouseCount; ++b) {
            if ((KindOf(b) == HouseKind::Block) == blockFirst) continue;
            for (int d = 1; d <= 9; ++d)
                if (Any(Confinement(g, a, b, d)))
                    return std::string(blockFirst ? "pointing " : "claiming ") + std::to_string(d) +
                           " from house " + std::to_string(a) + " into house " + std::to_string(b);
        }
    }
    return std::nullopt;
}

}  // namespace

Verdict CheckPointing(const Candidates& g, const Step& s) {
    return CheckConfinement(g, s, true);
}
Verdict CheckClaiming(const Candidates& g, const Step& s) {
    return CheckConfinement(g, s, false);
}
Witness AnyPointing(const Candidates& g) {
    return AnyConfinement(g, true);
}
Witness AnyClaiming(const Candidates& g) {
    return AnyConfinement(g, false);
}

}  // namespace StepCheck
