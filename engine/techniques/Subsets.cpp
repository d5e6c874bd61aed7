// SPDX-License-Identifier: GPL-3.0-or-later
// Naked and hidden subsets: k squares of a house with k digits between them, or k digits with
// k squares between them.
#include "engine/techniques/Finders.h"
#include "engine/techniques/Wording.h"

namespace Techniques {

using namespace Wording;

namespace {

// Both arrays are read at size - 2, so they must stay in the order pair, triple, quad.
constexpr Technique NakedOf[] = {Technique::NakedPair, Technique::NakedTriple,
                                 Technique::NakedQuad};
constexpr Technique HiddenOf[] = {Technique::HiddenPair, Technique::HiddenTriple,
                                  Technique::HiddenQuad};

// Counts the squares of the house that still have a candidate, which is what decides whether a
// subset leaves anything outside it.
int EmptyIn(const Search& s, int h) {
    int n = 0;
    for (int c : Squares::Houses[h])
        if (s.Cand(c)) ++n;
    return n;
}

std::optional<Step> Naked(const Search& s, int size) {
    for (int h = 0; h < 27; ++h) {
        // With no more open squares than the subset needs, no other square of the house could lose
        // a candidate.
        if (EmptyIn(s, h) <= size) continue;
        const auto& cells = Squares::Houses[h];
        std::array<unsigned, 9> masks{};
        for (int j = 0; j < 9; ++j)
            masks[j] = s.Cand(cells[j]);
        std::optional<Step> found;
        // Here an item is a square's index in the house and a bit is a digit. For a triple,
        // squares holding {1,2}, {2,3} and {1,3} have the union {1,2,3}: three digits for three
        // squares, though none holds all of them.
        ForEachLockedSet(masks, size, size, [&](std::span<const int> items, unsigned u) {
            // The shared search also accepts a union of fewer bits than items. That would be more
            // squares than digits, a contradiction and not a subset.
            if (Squares::BitCount(u) != size) return false;
            Step step = Make(NakedOf[size - 2]);
            step.digits = static_cast<Mask>(u);
            step.houses = {h};
            for (int j : items)
                step.cells.push_back(cells[j]);
            for (int c : cells)
                if (!Contains(step.cells, c)) AddRemovals(step.removals, c, s.Cand(c) & u);
            // Returning false makes the search go on to the next combination, so a subset that
            // removes nothing never hides a useful one later in the same house.
            if (step.removals.empty()) return false;
            found = std::move(step);
            return true;
        });
        if (found) return found;
    }
    return std::nullopt;
}

// The mirror of Naked: an item is now a digit (index d - 1) and a bit is a position in the house.
// If 4 and 7 can both go only at positions 2 and 5, masks[3] and masks[6] are equal, their union
// has two bits, and cells[2] and cells[5] lose everything but 4 and 7.
std::optional<Step> Hidden(const Search& s, int size) {
    for (int h = 0; h < 27; ++h) {
        if (EmptyIn(s, h) <= size) continue;
        const auto& cells = Squares::Houses[h];
        std::array<unsigned, 9> masks{};
        for (int d = 1; d <= 9; ++d)
            masks[d - 1] = s.Pos(h, d);
        std::optional<Step> found;
        ForEachLockedSet(masks, size, size, [&](std::span<const int> items, unsigned u) {
            if (Squares::BitCount(u) != size) return false;
            Step step = Make(HiddenOf[size - 2]);
            // This loop must finish before the squares are visited, because the removals below are
            // taken against the complete set of digits.
            for (int i : items)
                step.digits = static_cast<Mask>(step.digits | Bit(i + 1));
            step.houses = {h};
            Squares::ForEachBit(u, [&](int j) {
                step.cells.push_back(cells[j]);
                AddRemovals(step.removals, cells[j],
                            static_cast<Mask>(s.Cand(cells[j]) & ~step.digits));
            });
            if (step.removals.empty()) return false;
            found = std::move(step);
            return true;
        });
        if (found) return found;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Step> FindNakedPair(const Search& s) {
    return Naked(s, 2);
}
std::optional<Step> FindNakedTriple(const Search& s) {
    return Naked(s, 3);
}
std::optional<Step> FindNakedQuad(const Search& s) {
    return Naked(s, 4);
}
std::optional<Step> FindHiddenPair(const Search& s) {
    return Hidden(s, 2);
}
std::optional<Step> FindHiddenTriple(const Search& s) {
    return Hidden(s, 3);
}
std::optional<Step> FindHiddenQuad(const Search& s) {
    return Hidden(s, 4);
}

// Swaps the first three characters of the removal text for a semicolon, so the removals continue
// the sentence. It depends on that text opening with a separator three characters long.
std::string DescribeNakedSubset(const Step& s) {
    return std::string(Name(s.technique)) + " " + DigitList(s.digits) + " " + InHouse(s.houses[0]) +
           " : " + SquareList(s.cells) +
           " se partagent ces chiffres, qui quittent les autres cases " + OfHouseKind(s.houses[0]) +
           RemovalText(s.removals).replace(0, 3, " ; ");
}

std::string DescribeHiddenSubset(const Step& s) {
    return std::string(Name(s.technique)) + " " + DigitList(s.digits) + " " + InHouse(s.houses[0]) +
           " : ces chiffres ne peuvent aller qu'en " + SquareList(s.cells) +
           ", dont les autres candidats sont éliminés";
}

}  // namespace Techniques
