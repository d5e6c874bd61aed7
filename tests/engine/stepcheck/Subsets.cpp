// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include "Patterns.h"

namespace StepCheck {
namespace {

using Squares::BitCount;
using Squares::DigitBit;

bool In(int house, int cell) {
    const auto& in = Squares::Houses[house];
    return std::find(in.begin(), in.end(), cell) != in.end();
}

// Squares that hold only the digits of `digits` between them: those digits leave the rest of
// every house the squares share.
Eliminations NakedEliminations(const Candidates& g, const std::vector<int>& cells, Mask digits) {
    Eliminations e{};
    // Squares can share two houses, and both are cleared: a pair on r1c1 and r1c2 rules its digits
    // out of the rest of row 1 and of the first block.
    for (int h : CommonHouses(cells))
        for (int c : Squares::Houses[h])
            if (std::find(cells.begin(), cells.end(), c) == cells.end())
                e[c] |= static_cast<Mask>(g.Of(c) & digits);
    return e;
}

// Digits whose places in the house are all among `cells`: the squares keep only those digits.
Eliminations HiddenEliminations(const Candidates& g, const std::vector<int>& cells, Mask digits) {
    Eliminations e{};
    for (int c : cells)
        e[c] = static_cast<Mask>(g.Of(c) & ~digits);
    return e;
}

// The places of the digits in the house, as a sorted list; empty when one of them is placed.
std::vector<int> PlacesOf(const Candidates& g, int house, Mask digits) {
    // Gathered digit by digit, so a square that holds two of the digits turns up twice and is kept
    // once. The final sort makes the list comparable with another sorted one.
    std::vector<int> places;
    // A return inside the lambda would end only that digit's turn, so the flag carries the news
    // out to the function.
    bool placed = false;
    Squares::ForEachDigit(digits, [&](int d) {
        if (g.PlacedIn(house, d)) placed = true;
        for (int c : g.CellsWith(house, d))
            if (std::find(places.begin(), places.end(), c) == places.end()) places.push_back(c);
    });
    if (placed) return {};
    std::sort(places.begin(), places.end());
    return places;
}

}  // namespace

Verdict CheckNakedSubset(const Candidates& g, const Step& s, int size) {
    if (static_cast<int>(s.cells.size()) != size || BitCount(s.digits) != size)
        return "a naked subset of " + std::to_string(size) + " needs as many squares and digits";
    Mask seen = 0;
    for (int c : s.cells) {
        if (g.Value(c) != 0) return SquareName(c) + " is filled";
        seen |= g.Of(c);
    }
    // The union must match exactly, but no square has to hold all the digits: 12, 23 and 13 make a
    // triple of 123.
    if (seen != s.digits)
        return "the squares hold " + DigitsText(seen) + ", not " + DigitsText(s.digits);
    if (s.houses.size() != 1) return "a naked subset names its house";
    for (int c : s.cells)
        if (!In(s.houses.front(), c)) return SquareName(c) + " is outside the house named";
    // The step names one house, yet eliminations in the other houses the squares share count too,
    // so a removal there is accepted.
    const Eliminations e = NakedEliminations(g, s.cells, s.digits);
    if (!Any(e)) return "the naked subset rules nothing out";
    return RemovalsWithin(s, e);
}

Verdict CheckHiddenSubset(const Candidates& g, const Step& s, int size) {
    if (static_cast<int>(s.cells.size()) != size || BitCount(s.digits) != size)
        return "a hidden subset of " + std::to_string(size) + " needs as many squares and digits";
    if (s.houses.size() != 1) return "a hidden subset names its house";
    auto cells = s.cells;
    std::sort(cells.begin(), cells.end());
    const auto places = PlacesOf(g, s.houses.front(), s.digits);
    // Both lists are sorted, so the order in which the step names its squares does not matter. A
    // digit already placed in the house makes `places` empty, which cannot match and is refused
    // here.
    if (places != cells)
        return "the places of " + DigitsText(s.digits) + " in the house are not the squares named";
    const Eliminations e = HiddenEliminations(g, cells, s.digits);
    if (!Any(e)) return "the hidden subset rules nothing out";
    return RemovalsWithin(s, e);
}

Witness AnyNakedSubset(const Candidates& g, int size) {
    for (int h = 0; h < Squares::HouseCount; ++h) {
        std::vector<int> open;
        // A square with more than `size` candidates would alone push the union past `size`: 123
        // can never be part of a pair. Leaving such squares out keeps the combinations few.
        for (int c : Squares::Houses[h])
            if (g.Value(c) == 0 && BitCount(g.Of(c)) <= size) open.push_back(c);
        Witness found;
        ForEachCombination(static_cast<int>(open.size()), size, [&](const std::vector<int>& idx) {
            // The return leaves just this callback, so later combinations still arrive and are
            // ignored; the first find is kept.
            if (found) return;
            std::vector<int> cells;
            Mask m = 0;
            for (int i : idx) {
                cells.push_back(open[i]);
                m |= g.Of(open[i]);
            }
            // A subset that would remove nothing is passed over, by the same test CheckNakedSubset
            // uses, so the search does not report a pattern that the check would refuse.
            if (BitCount(m) == size && Any(NakedEliminations(g, cells, m)))
                found = "naked subset " + DigitsText(m) + " at " + SquareName(cells.front());
        });
        if (found) return found;
    }
    return std::nullopt;
}

Witness AnyHiddenSubset(const Candidates& g, int size) {
    for (int h = 0; h < Squares::HouseCount; ++h) {
        std::vector<int> digits;
        for (int d = 1; d <= 9; ++d) {
            const int n = g.CountIn(h, d);
            // A digit with more than `size` places cannot fit in the subset, and one with no place
            // has nothing to hide. Fewer than `size` is allowed: places ab, bc and ac together
            // make three squares.
            if (n >= 1 && n <= size) digits.push_back(d);
        }
        Witness found;
        ForEachCombination(static_cast<int>(digits.size()), size, [&](const std::vector<int>& idx) {
            if (found) return;
            Mask m = 0;
            for (int i : idx)
                m |= DigitBit(digits[i]);
            const auto places = PlacesOf(g, h, m);
            // The places of all the digits together must number exactly `size`. PlacesOf gives an
            // empty list for a placed digit, which fails this test as well.
            if (static_cast<int>(places.size()) == size && Any(HiddenEliminations(g, places, m)))
                found = "hidden subset " + DigitsText(m) + " in house " + std::to_string(h);
        });
        if (found) return found;
    }
    return std::nullopt;
}

}  // namespace StepCheck
