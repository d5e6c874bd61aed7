// SPDX-License-Identifier: GPL-3.0-or-later
#include "Als.h"

#include <algorithm>
#include <bitset>
#include <set>

namespace StepCheck {
namespace {

using Squares::DigitBit;

// Only candidates count here: Candidates::Place clears the marks of a filled square, so such a
// square adds no digit to the union.
Mask DigitsOf(const Candidates& g, const CellSet& set) {
    Mask m = 0;
    for (int c : set)
        m |= g.Of(c);
    return m;
}

std::vector<int> WithDigit(const Candidates& g, const CellSet& set, int d) {
    std::vector<int> out;
    for (int c : set)
        if (g.Has(c, d)) out.push_back(c);
    return out;
}

bool Disjoint(const CellSet& a, const CellSet& b) {
    return std::none_of(a.begin(), a.end(),
                        [&](int c) { return std::find(b.begin(), b.end(), c) != b.end(); });
}

// x is a restricted common digit of the two sets.
bool Restricted(const Candidates& g, const CellSet& a, const CellSet& b, int x) {
    const auto xa = WithDigit(g, a, x), xb = WithDigit(g, b, x);
    // A digit missing from either set would pass the loops below without a single comparison, so
    // it is turned away first. Sees is false for a square and itself, so a shared square holding x
    // also fails.
    if (xa.empty() || xb.empty()) return false;
    for (int p : xa)
        for (int q : xb)
            if (!Sees(p, q)) return false;
    return true;
}

// The digit leaves every square outside the sets that sees all their squares holding it.
void StrikeSeeingAll(const Candidates& g, const std::vector<const CellSet*>& sets, int d,
                     Eliminations& e) {
    std::vector<int> holders;
    for (const CellSet* s : sets)
        for (int c : WithDigit(g, *s, d))
            holders.push_back(c);
    // Without holders the all_of below would be true for every square, and the digit would be
    // struck across the whole grid.
    if (holders.empty()) return;
    for (int c = 0; c < 81; ++c) {
        if (!g.Has(c, d)) continue;
        bool inside = false;
        for (const CellSet* s : sets)
            inside = inside || std::find(s->begin(), s->end(), c) != s->end();
        if (!inside &&
            std::all_of(holders.begin(), holders.end(), [&](int h) { return Sees(h, c); }))
            e[c] |= DigitBit(d);
    }
}

// Gathers all that two joined sets rule out. It relies on SetsSound having passed: each set has
// one digit more than squares, and no square is shared.
Eliminations XZ(const Candidates& g, const CellSet& a, const CellSet& b) {
    Eliminations e{};
    const Mask common = static_cast<Mask>(DigitsOf(g, a) & DigitsOf(g, b));
    std::vector<int> rccs;
    Squares::ForEachDigit(common, [&](int x) {
        if (Restricted(g, a, b, x)) rccs.push_back(x);
    });
    // x fits in only one of the sets, so the other goes without it and needs all its remaining
    // digits. Take a square with 1 and 3 and a pair with 1, 3 and 5, joined on 1: whichever set
    // lacks 1 must hold 3, so 3 leaves every square that sees all their 3s.
    for (int x : rccs)
        Squares::ForEachDigit(common, [&](int z) {
            if (z != x) StrikeSeeingAll(g, {&a, &b}, z, e);
        });
    if (rccs.size() >= 2) {
        // Doubly linked: both sets are locked, each restricted digit is in one of them.
        for (int x : rccs)
            StrikeSeeingAll(g, {&a, &b}, x, e);
        // A set can miss only one of its digits, so each must take at least one restricted digit,
        // and neither digit fits in both. Each set thus takes exactly one and places all its other
        // digits, which is why those are struck by the set's own squares alone.
        for (const CellSet* s : {&a, &b})
            Squares::ForEachDigit(DigitsOf(g, *s), [&](int d) {
                // Which set takes which restricted digit stays open, so these are struck only in
                // the loop above, against the holders of both sets.
                if (std::find(rccs.begin(), rccs.end(), d) == rccs.end())
                    StrikeSeeingAll(g, {s}, d, e);
            });
    }
    return e;
}

// The pivot can miss only one digit, so it holds x or y. If it holds x, set a loses x and must
// place its other digits; if it holds y, the same goes for b. Either way a digit z common to a and
// b lands in one of them.
Eliminations XYWing(const Candidates& g, const CellSet& a, const CellSet& b, const CellSet& pivot) {
    Eliminations e{};
    const Mask outer = static_cast<Mask>(DigitsOf(g, a) & DigitsOf(g, b));
    Squares::ForEachDigit(static_cast<Mask>(DigitsOf(g, a) & DigitsOf(g, pivot)), [&](int x) {
        if (!Restricted(g, a, pivot, x)) return;
        Squares::ForEachDigit(static_cast<Mask>(DigitsOf(g, b) & DigitsOf(g, pivot)), [&](int y) {
            // The joining digits must differ: with a single digit for both, the pivot could go
            // without it and neither outer set would be forced.
            if (y == x || !Restricted(g, b, pivot, y)) return;
            Squares::ForEachDigit(outer, [&](int z) {
                // x and y are left out because the outer set that is forced is the very one that
                // has lost that digit.
                if (z != x && z != y) StrikeSeeingAll(g, {&a, &b}, z, e);
            });
        });
    });
    return e;
}

// Returns an empty verdict when all is well. The count is tested first because the callers index
// the sets directly afterwards, and the sets must be disjoint because the counting argument gives
// each set squares of its own.
Verdict SetsSound(const Candidates& g, const std::vector<CellSet>& sets, std::size_t count) {
    if (sets.size() != count) return "names " + std::to_string(sets.size()) + " sets";
    for (const CellSet& s : sets)
        if (Verdict v = CheckAls(g, s); !v.empty()) return v;
    for (std::size_t i = 0; i < sets.size(); ++i)
        for (std::size_t j = i + 1; j < sets.size(); ++j)
            if (!Disjoint(sets[i], sets[j])) return "two sets share a square";
    return {};
}

}  // namespace

Verdict CheckAls(const Candidates& g, const CellSet& set) {
    if (set.empty()) return "an empty set";
    // The range test has to come before g.Value, which indexes an array with the square.
    for (int c : set)
        if (c < 0 || c > 80 || g.Value(c) != 0) return "a set holds a filled square";
    CellSet sorted = set;
    std::sort(sorted.begin(), sorted.end());
    // A repeated square would inflate the size: one square with three candidates, named twice,
    // would pass below as two squares holding three digits.
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
        return "a set names a square twice";
    if (CommonHouses(set).empty()) return "a set spread over several houses";
    // One square needs two digits, three squares need four. With as many digits as squares the set
    // would already be locked, and with two or more to spare, losing one digit would force
    // nothing.
    if (Squares::BitCount(DigitsOf(g, set)) != static_cast<int>(set.size()) + 1)
        return "the set at " + SquareName(set.front()) + " holds " + DigitsText(DigitsOf(g, set)) +
               ", not one digit more than squares";
    return {};
}

Verdict CheckAlsXZ(const Candidates& g, const Step& s, const std::vector<CellSet>& sets) {
    if (Verdict v = SetsSound(g, sets, 2); !v.empty()) return v;
    const Eliminations e = XZ(g, sets[0], sets[1]);
    if (!Any(e)) return "the two sets are not joined so as to rule something out";
    return RemovalsWithin(s, e);
}

Verdict CheckAlsXYWing(const Candidates& g, const Step& s, const std::vector<CellSet>& sets) {
    if (Verdict v = SetsSound(g, sets, 3); !v.empty()) return v;
    Eliminations e{};
    // Each set takes a turn as pivot, so the order in which a step names them does not matter;
    // pivot 2, for example, gets sets 0 and 1 as its outer sets. The removals of all three
    // readings are merged.
    for (int pivot = 0; pivot < 3; ++pivot) {
        const Eliminations p = XYWing(g, sets[(pivot + 1) % 3], sets[(pivot + 2) % 3], sets[pivot]);
        for (int c = 0; c < 81; ++c)
            e[c] |= p[c];
    }
    if (!Any(e)) return "the three sets are not an ALS-XY-Wing that rules something out";
    return RemovalsWithin(s, e);
}

namespace {

using Squares81 = std::bitset<81>;

// A set as masks: its squares, its digits, and per digit its squares and what sees them all.
struct Locked {
    CellSet cells;
    Squares81 squares;
    Mask digits = 0;
    // Indexed by digit, with entry 0 unused. For a digit the set does not hold both entries stay
    // empty, and StrikesOf relies on that.
    std::array<Squares81, 10> with{}, seenByAll{};
};

Squares81 PeersOf(int cell) {
    Squares81 out;
    for (int p : Squares::Peers[cell])
        out.set(p);
    return out;
}

// Tries every group of 1 to maxSquares empty squares in each house and keeps those with one digit
// more than squares. The masks are worked out once per set, so the pair searches need only bit
// operations.
std::vector<Locked> AllSets(const Candidates& g, int maxSquares) {
    std::set<CellSet> seen;
    std::vector<Locked> out;
    for (int h = 0; h < Squares::HouseCount; ++h) {
        std::vector<int> open;
        for (int c : Squares::Houses[h])
            if (g.Value(c) == 0) open.push_back(c);
        for (int k = 1; k <= maxSquares; ++k)
            ForEachCombination(static_cast<int>(open.size()), k, [&](const std::vector<int>& i) {
                CellSet cells;
                Mask m = 0;
                for (int x : i) {
                    cells.push_back(open[x]);
                    m |= g.Of(open[x]);
                }
                if (Squares::BitCount(m) != k + 1) return;
                // Sorting gives the squares one fixed order, so a set reached through two houses,
                // such as two squares sharing a row and a block, is recognised in `seen` and kept
                // once.
                std::sort(cells.begin(), cells.end());
                if (!seen.insert(cells).second) return;
                Locked l;
                l.cells = cells;
                l.digits = m;
                for (int c : cells)
                    l.squares.set(c);
                Squares::ForEachDigit(m, [&](int d) {
                    // Starts with every square and is narrowed by the peers of each holder. Each
                    // digit of m has at least one holder, so the full mask never survives.
                    l.seenByAll[d].set();
                    for (int c : cells)
                        if (g.Has(c, d)) {
                            l.with[d].set(c);
                            l.seenByAll[d] &= PeersOf(c);
                        }
                });
                out.push_back(std::move(l));
            });
    }
    return out;
}

bool RestrictedOn(const Locked& a, const Locked& b, int x) {
    // The digit must be in both sets first, since an empty b.with[x] would pass the second test.
    // That test asks whether any x of b lies outside what all x squares of a see.
    return (a.digits & b.digits & DigitBit(x)) && (b.with[x] & ~a.seenByAll[x]).none();
}

Squares81 Holding(const Candidates& g, int d) {
    Squares81 out;
    for (int c = 0; c < 81; ++c)
        if (g.Has(c, d)) out.set(c);
    return out;
}

// The squares outside both sets that lose z: they hold it and see every z of both.
Squares81 StrikesOf(const std::array<Squares81, 10>& holding, const Locked& a, const Locked& b,
                    int z) {
    // When z is missing from either set its seenByAll mask is empty, so nothing is struck.
    return holding[z] & a.seenByAll[z] & b.seenByAll[z] & ~a.squares & ~b.squares;
}

std::string SetsText(const std::vector<const Locked*>& sets) {
    std::string out;
    for (const Locked* l : sets) {
        out += out.empty() ? "" : " / ";
        for (std::size_t i = 0; i < l->cells.size(); ++i)
            out += (i ? "," : "") + SquareName(l->cells[i]);
    }
    return out;
}

}  // namespace

Witness AnyAlsXz(const Candidates& g, int maxSquares) {
    const auto sets = AllSets(g, maxSquares);
    std::array<Squares81, 10> holding{};
    for (int d = 1; d <= 9; ++d)
        holding[d] = Holding(g, d);
    // Being joined works the same both ways, so each pair is tried once. The search stops at the
    // first pair with a strike and returns nullopt when there is none.
    for (std::size_t i = 0; i < sets.size(); ++i)
        for (std::size_t j = i + 1; j < sets.size(); ++j) {
            const Locked& a = sets[i];
            const Locked& b = sets[j];
            if ((a.squares & b.squares).any()) continue;
            const Mask common = static_cast<Mask>(a.digits & b.digits);
            for (int x = 1; x <= 9; ++x) {
                if (!RestrictedOn(a, b, x)) continue;
                for (int z = 1; z <= 9; ++z)
                    if (z != x && (common & DigitBit(z)) && StrikesOf(holding, a, b, z).any())
                        return "als-xz " + SetsText({&a, &b}) + " on " + std::to_string(x) +
                               " strikes " + std::to_string(z);
            }
        }
    return std::nullopt;
}

Witness AnyAlsXyWing(const Candidates& g, int maxSquares) {
    const auto sets = AllSets(g, maxSquares);
    std::array<Squares81, 10> holding{};
    for (int d = 1; d <= 9; ++d)
        holding[d] = Holding(g, d);
    for (const Locked& pivot : sets) {
        // The sets joined to the pivot, with the digit that joins them.
        std::vector<std::pair<const Locked*, int>> wings;
        // A set joined to the pivot by several digits is listed once for each of them.
        for (const Locked& w : sets)
            if (&w != &pivot && (w.squares & pivot.squares).none())
                for (int x = 1; x <= 9; ++x)
                    if (RestrictedOn(w, pivot, x)) wings.emplace_back(&w, x);
        for (std::size_t i = 0; i < wings.size(); ++i)
            for (std::size_t j = i + 1; j < wings.size(); ++j) {
                const auto [a, x] = wings[i];
                const auto [b, y] = wings[j];
                // Since a set can be listed under two digits, the same set may turn up as both
                // wings and has to be skipped, as do wings that overlap or share the joining
                // digit.
                if (x == y || a == b || (a->squares & b->squares).any()) continue;
                const Mask outer = static_cast<Mask>(a->digits & b->digits);
                // StrikesOf leaves out only the squares of the two wings, so the pivot's squares
                // are masked off here.
                for (int z = 1; z <= 9; ++z)
                    if (z != x && z != y && (outer & DigitBit(z)) &&
                        (StrikesOf(holding, *a, *b, z) & ~pivot.squares).any())
                        return "als-xy-wing " + SetsText({&pivot, a, b}) + " strikes " +
                               std::to_string(z);
            }
    }
    return std::nullopt;
}

}  // namespace StepCheck
