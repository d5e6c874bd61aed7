// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <optional>
#include <set>

#include "Patterns.h"

namespace StepCheck {
namespace {

using Squares::BlockOf;
using Squares::ColOf;
using Squares::RowOf;

// Four empty squares on two rows, two columns and two blocks.
bool Rectangle(const Candidates& g, const std::vector<int>& cells) {
    // The size is tested first, but four entries could still repeat a square, which the `distinct`
    // set catches at the end.
    if (cells.size() != 4) return false;
    std::set<int> rows, cols, blocks, distinct(cells.begin(), cells.end());
    for (int c : cells) {
        if (g.Value(c) != 0) return false;
        rows.insert(RowOf(c));
        cols.insert(ColOf(c));
        blocks.insert(BlockOf(c));
    }
    // Four different squares on two rows and two columns must be the corners of a rectangle. The
    // block count then matters: rows 1 and 2 with columns 1 and 4 touch two blocks and pass, while
    // rows 1 and 4 with columns 1 and 4 touch four, where swapping the two digits would upset the
    // blocks.
    return distinct.size() == 4 && rows.size() == 2 && cols.size() == 2 && blocks.size() == 2;
}

// Three corners hold the pair alone and the fourth holds it among others: the pair leaves the
// fourth, or the puzzle would have two solutions.
Eliminations Type1(const Candidates& g, const std::vector<int>& cells, Mask pair) {
    Eliminations e{};
    if (!Rectangle(g, cells) || Squares::BitCount(pair) != 2) return e;
    int exact = 0, extra = -1;
    for (int c : cells) {
        // A corner that has lost either digit of the pair, or is down to one candidate, ends the
        // pattern.
        if ((g.Of(c) & pair) != pair) return e;
        if (g.Of(c) == pair)
            ++exact;
        else
            extra = c;
    }
    // With three exact corners the fourth went through the else branch, so `extra` is a real
    // square here. With four exact corners nothing is ruled out.
    if (exact == 3) e[extra] = pair;
    return e;
}

// The two corners that hold more than the pair, when the other two hold the pair alone and the
// two lie on one side of the rectangle.
std::optional<std::pair<int, int>> Roofs(const Candidates& g, const std::vector<int>& cells,
                                         Mask pair) {
    if (!Rectangle(g, cells) || Squares::BitCount(pair) != 2) return std::nullopt;
    std::vector<int> roofs;
    for (int c : cells) {
        if ((g.Of(c) & pair) != pair) return std::nullopt;
        if (g.Of(c) != pair) roofs.push_back(c);
    }
    if (roofs.size() != 2) return std::nullopt;
    // Roofs on a diagonal share neither row nor column and are refused. Type2 and Type4 both rely
    // on this for the roofs to have a common house.
    if (RowOf(roofs[0]) != RowOf(roofs[1]) && ColOf(roofs[0]) != ColOf(roofs[1]))
        return std::nullopt;
    return std::pair{roofs[0], roofs[1]};
}

// Both roofs hold the pair and the same one extra digit. One of them must take the extra, or the
// corners could be swapped, so it leaves the squares that see both. With corners 12, 12, 123 and
// 123, the digit 3 goes.
Eliminations Type2(const Candidates& g, const std::vector<int>& cells, Mask pair) {
    Eliminations e{};
    const auto roofs = Roofs(g, cells, pair);
    if (!roofs) return e;
    const auto [a, b] = *roofs;
    const Mask extra = static_cast<Mask>(g.Of(a) & ~pair);
    if (g.Of(a) != g.Of(b) || Squares::BitCount(extra) != 1) return e;
    // The two floor corners need no test of their own: they hold the pair alone and so never
    // contain the extra digit.
    for (int c = 0; c < 81; ++c)
        if ((g.Of(c) & extra) && c != a && c != b && Sees(c, a) && Sees(c, b)) e[c] = extra;
    return e;
}

// When a house the roofs share has no other place for one digit of the pair, one roof must take
// it. The other roof taking the second digit would complete the swappable rectangle, so that
// second digit leaves both. With roofs 124 and 125 and 1 confined to them, 2 goes from each.
Eliminations Type4(const Candidates& g, const std::vector<int>& cells, Mask pair) {
    Eliminations e{};
    const auto roofs = Roofs(g, cells, pair);
    if (!roofs) return e;
    const auto [a, b] = *roofs;
    // Put in ascending order so that the comparison with the places in the house does not hang on
    // the order in which the roofs were found.
    std::vector<int> both{std::min(a, b), std::max(a, b)};
    Squares::ForEachDigit(pair, [&](int x) {
        for (int h : CommonHouses(both))
            if (g.CellsWith(h, x) == both) {
                const Mask other = static_cast<Mask>(pair & ~Squares::DigitBit(x));
                e[a] |= other;
                e[b] |= other;
            }
    });
    return e;
}

using Type = Eliminations (*)(const Candidates&, const std::vector<int>&, Mask);

Verdict CheckType(const Candidates& g, const Step& s, Type type, const char* name) {
    if (!Rectangle(g, s.cells)) return "the squares are not four empty corners over two blocks";
    // The step does not say which of its digits are the pair, and it may name more than two. Every
    // pair within them is tried and the results are joined: digits 1, 2 and 5 give 12, 15 and 25.
    Eliminations e{};
    for (int x = 1; x <= 9; ++x)
        for (int y = x + 1; y <= 9; ++y) {
            const Mask pair = static_cast<Mask>(Squares::DigitBit(x) | Squares::DigitBit(y));
            if ((s.digits & pair) != pair) continue;
            const Eliminations t = type(g, s.cells, pair);
            for (int c = 0; c < 81; ++c)
                e[c] |= t[c];
        }
    if (!Any(e)) return std::string("the corners are not a unique rectangle of ") + name;
    return RemovalsWithin(s, e);
}

Witness AnyType(const Candidates& g, Type type, const char* name) {
    // Keeping r1 below r2 and c1 below c2 visits each rectangle once, 36 row pairs by 36 column
    // pairs, and Rectangle drops those that do not lie on exactly two blocks.
    for (int r1 = 0; r1 < 9; ++r1)
        for (int r2 = r1 + 1; r2 < 9; ++r2)
            for (int c1 = 0; c1 < 9; ++c1)
                for (int c2 = c1 + 1; c2 < 9; ++c2) {
                    const std::vector<int> cells{Squares::At(r1, c1), Squares::At(r1, c2),
                                                 Squares::At(r2, c1), Squares::At(r2, c2)};
                    if (!Rectangle(g, cells)) continue;
                    for (int x = 1; x <= 9; ++x)
                        for (int y = x + 1; y <= 9; ++y)
                            if (Any(type(g, cells,
                                         static_cast<Mask>(Squares::DigitBit(x) |
                                                           Squares::DigitBit(y)))))
                                return std::string("unique rectangle ") + name + " " +
                                       std::to_string(x) + std::to_string(y) + " at " +
                                       SquareName(cells.front());
                }
    return std::nullopt;
}

// The square of three candidates and its digit, when every other empty square holds two and the
// square without that digit would leave every open digit two places in every house.
std::optional<std::pair<int, int>> Bug(const Candidates& g) {
    int odd = -1;
    for (int c = 0; c < 81; ++c) {
        if (g.Value(c) != 0) continue;
        const int n = Squares::BitCount(g.Of(c));
        if (n == 2) continue;
        // One square may have three candidates. A second one, or any empty square with a count
        // other than two or three, rules the pattern out.
        if (n != 3 || odd >= 0) return std::nullopt;
        odd = c;
    }
    if (odd < 0) return std::nullopt;
    std::optional<std::pair<int, int>> found;
    Squares::ForEachDigit(g.Of(odd), [&](int d) {
        // A fresh copy for each digit, so that one trial does not leak into the next or into the
        // caller's grid.
        Candidates without = g;
        without.Strike(odd, d);
        // The return gives up this digit only. At most one digit can pass: it has three places in
        // the odd square's houses, and striking a different digit would leave those three as they
        // are.
        for (int h = 0; h < Squares::HouseCount; ++h)
            for (int x = 1; x <= 9; ++x)
                if (!without.PlacedIn(h, x) && without.CountIn(h, x) != 2) return;
        found = std::pair{odd, d};
    });
    return found;
}

}  // namespace

Verdict CheckUniqueRectangle1(const Candidates& g, const Step& s) {
    return CheckType(g, s, Type1, "type 1");
}
Verdict CheckUniqueRectangle2(const Candidates& g, const Step& s) {
    return CheckType(g, s, Type2, "type 2");
}
Verdict CheckUniqueRectangle4(const Candidates& g, const Step& s) {
    return CheckType(g, s, Type4, "type 4");
}
Witness AnyUniqueRectangle1(const Candidates& g) {
    return AnyType(g, Type1, "type 1");
}
Witness AnyUniqueRectangle2(const Candidates& g) {
    return AnyType(g, Type2, "type 2");
}
Witness AnyUniqueRectangle4(const Candidates& g) {
    return AnyType(g, Type4, "type 4");
}

Verdict CheckBugPlusOne(const Candidates& g, const Step& s) {
    const auto bug = Bug(g);
    if (!bug) return "the grid is not one square away from a grid of pairs";
    const auto [cell, d] = *bug;
    // A step may place the digit, remove the other two candidates, or do both. With candidates 2,
    // 5 and 7 and 5 as the digit, it may place 5 or remove 2 and 7.
    if (s.placeCell >= 0 && (s.placeCell != cell || s.placeDigit != d))
        return "the square to fill is " + SquareName(cell) + " with " + std::to_string(d);
    Eliminations e{};
    e[cell] = static_cast<Mask>(g.Of(cell) & ~Squares::DigitBit(d));
    return RemovalsWithin(s, e);
}

Witness AnyBugPlusOne(const Candidates& g) {
    // No test for eliminations is needed, because a square found by Bug still has three candidates
    // and so there is something to do.
    if (const auto bug = Bug(g))
        return "BUG+1: " + SquareName(bug->first) + " takes " + std::to_string(bug->second);
    return std::nullopt;
}

}  // namespace StepCheck
