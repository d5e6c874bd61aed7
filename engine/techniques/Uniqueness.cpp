// SPDX-License-Identifier: GPL-3.0-or-later
// Uniqueness: a puzzle with one solution never leaves a pattern that could swap two digits.
// Only used when the givens are known to have exactly one solution.
#include "engine/techniques/Finders.h"
#include "engine/techniques/Wording.h"

namespace Techniques {

using namespace Wording;
using Squares::BitCount;

namespace {

// Calls f(corners, pair) for each rectangle over two blocks whose four corners all hold the two
// digits of `pair`; corners are r1c1, r1c2, r2c1, r2c2.
template <class F>
std::optional<Step> ForEachRectangle(const Search& s, F&& f) {
    // Starting r2 after r1 and c2 after c1 visits each rectangle once, with its corners in a fixed
    // order that Sides relies on.
    for (int r1 = 0; r1 < 9; ++r1)
        for (int r2 = r1 + 1; r2 < 9; ++r2)
            for (int c1 = 0; c1 < 9; ++c1)
                for (int c2 = c1 + 1; c2 < 9; ++c2) {
                    // Exactly one of the two comparisons must be true. Rows 0 and 1 with columns 0
                    // and 3 span two blocks and pass; columns 0 and 1 would make it one block, and
                    // rows 0 and 3 with columns 0 and 3 make it four. Over four blocks, swapping
                    // the two digits would change what each block contains, so there would be no
                    // second solution.
                    if ((r1 / 3 == r2 / 3) == (c1 / 3 == c2 / 3)) continue;
                    const std::array<int, 4> k = {Squares::At(r1, c1), Squares::At(r1, c2),
                                                  Squares::At(r2, c1), Squares::At(r2, c2)};
                    // A corner without candidates makes this zero, so the rectangle is dropped at
                    // the next test.
                    const Mask common = s.Cand(k[0]) & s.Cand(k[1]) & s.Cand(k[2]) & s.Cand(k[3]);
                    if (BitCount(common) < 2) continue;
                    // Corners can share more than two digits, and each pair is offered in turn: a
                    // common {1,2,5} gives {1,2}, {1,5} and {2,5}.
                    for (int a = 1; a <= 9; ++a)
                        for (int b = a + 1; b <= 9; ++b) {
                            const Mask pair = Bit(a) | Bit(b);
                            if ((common & pair) != pair) continue;
                            if (auto step = f(k, pair)) return step;
                        }
                }
    return std::nullopt;
}

Step Rectangle(Technique t, const std::array<int, 4>& k, Mask pair) {
    Step step = Make(t);
    step.cells.assign(k.begin(), k.end());
    step.digits = pair;
    return step;
}

// The two pairs of corners that share a line: each yields (floor, roof).
constexpr int Sides[4][4] = {{0, 1, 2, 3}, {2, 3, 0, 1}, {0, 2, 1, 3}, {1, 3, 0, 2}};

}  // namespace

std::optional<Step> FindUniqueRectangle1(const Search& s) {
    // The argument starts from the puzzle having one solution. Without that knowledge the removal
    // would not follow, so the finder stays silent.
    if (!s.b.uniqueSolution) return std::nullopt;
    return ForEachRectangle(s, [&](const std::array<int, 4>& k, Mask pair) -> std::optional<Step> {
        int extra = -1, exact = 0;
        for (int c : k)
            if (s.Cand(c) == pair)
                ++exact;
            else
                extra = c;
        // Four exact corners would leave extra at -1, so the count must be tested before extra is
        // used. With three corners at {2,7} and the fourth at {2,5,7}, the fourth loses 2 and 7.
        // The removals cannot be empty, since all corners hold the pair.
        if (exact != 3) return std::nullopt;
        Step step = Rectangle(Technique::UniqueRectangle1, k, pair);
        step.fins = {extra};
        AddRemovals(step.removals, extra, pair);
        return step;
    });
}

std::optional<Step> FindUniqueRectangle2(const Search& s) {
    if (!s.b.uniqueSolution) return std::nullopt;
    return ForEachRectangle(s, [&](const std::array<int, 4>& k, Mask pair) -> std::optional<Step> {
        // Each of the four sides is tried as the floor, the two corners that hold only the pair;
        // the opposite side is then the roof.
        for (const auto& side : Sides) {
            const int f1 = k[side[0]], f2 = k[side[1]], r1 = k[side[2]], r2 = k[side[3]];
            if (s.Cand(f1) != pair || s.Cand(f2) != pair) continue;
            const Mask x = static_cast<Mask>(s.Cand(r1) & ~pair);
            // Both roof squares must have the same single extra digit. With a floor of {2,7} and a
            // roof of {2,5,7} twice, one roof square has to be 5, so 5 leaves the squares that see
            // both.
            if (BitCount(x) != 1 || s.Cand(r2) != s.Cand(r1)) continue;
            Step step = Rectangle(Technique::UniqueRectangle2, k, pair);
            step.fins = {std::min(r1, r2), std::max(r1, r2)};
            CellSet roof;
            roof.Add(r1);
            roof.Add(r2);
            AddRemovals(step.removals, s, SeenByAll(roof), Squares::LowDigit(x));
            // A side that removes nothing does not end the search; the next side is tried, then
            // the next pair or rectangle.
            if (!step.removals.empty()) return step;
        }
        return std::nullopt;
    });
}

std::optional<Step> FindUniqueRectangle4(const Search& s) {
    if (!s.b.uniqueSolution) return std::nullopt;
    return ForEachRectangle(s, [&](const std::array<int, 4>& k, Mask pair) -> std::optional<Step> {
        for (const auto& side : Sides) {
            const int f1 = k[side[0]], f2 = k[side[1]], r1 = k[side[2]], r2 = k[side[3]];
            if (s.Cand(f1) != pair || s.Cand(f2) != pair) continue;
            // If either roof square held only the pair, three corners or more would be exact,
            // which is not this pattern.
            if (s.Cand(r1) == pair || s.Cand(r2) == pair) continue;
            // One digit of the pair confined to the roof in a house both roof squares share:
            // the roof cannot hold the other one anywhere.
            for (int h = 0; h < 27; ++h) {
                const CellSet house = HouseSet(h);
                if (!house.Has(r1) || !house.Has(r2)) continue;
                // The lower digit, then the higher one, taken from the top set bit. For the pair
                // {2,7} bits 1 and 6 are set, countl_zero gives 25, and 31 - 25 + 1 is 7.
                for (int d : {Squares::LowDigit(pair), 31 - std::countl_zero(unsigned(pair)) + 1}) {
                    // Both roof squares hold d and lie in this house, so when d has just two
                    // places they must be those two. One of them is then d, and the other digit in
                    // its neighbour would complete the swappable rectangle.
                    if (BitCount(s.Pos(h, d)) != 2) continue;
                    const int other = Squares::LowDigit(static_cast<Mask>(pair & ~Bit(d)));
                    Step step = Rectangle(Technique::UniqueRectangle4, k, pair);
                    step.houses = {h};
                    step.fins = {std::min(r1, r2), std::max(r1, r2)};
                    step.removals = {{std::min(r1, r2), other}, {std::max(r1, r2), other}};
                    return step;
                }
            }
        }
        return std::nullopt;
    });
}

// All the unsolved squares but one hold two candidates, and every digit has two places in every
// house but one digit of the last square: without it the grid would have two solutions.
std::optional<Step> FindBugPlusOne(const Search& s) {
    if (!s.b.uniqueSolution) return std::nullopt;
    int three = -1;
    for (int c = 0; c < 81; ++c) {
        const int n = BitCount(s.Cand(c));
        // Zero means a square with nothing left to choose. Beyond that, two candidates are the
        // rule, and a single square with three is the one exception allowed.
        if (n == 0 || n == 2) continue;
        if (n != 3 || three >= 0) return std::nullopt;
        three = c;
    }
    if (three < 0) return std::nullopt;
    int extra = 0;
    for (int h = 0; h < 27; ++h)
        for (int d = 1; d <= 9; ++d) {
            const int n = BitCount(s.Pos(h, d));
            if (n == 0 || n == 2) continue;
            // A digit with three places is accepted only in a house of the exceptional square, and
            // it must be the same digit each time. Any other count, such as a digit with one
            // place, ends the search.
            if (n != 3 || !HouseSet(h).Has(three) || (extra && extra != d)) return std::nullopt;
            extra = d;
        }
    if (!extra) return std::nullopt;
    // Taking the extra digit out would leave two candidates in every open square and two places
    // for every open digit, so the square must hold it.
    Step step = Placement(Technique::BugPlusOne, three, extra, {});
    step.digits = s.Cand(three);
    return step;
}

std::string DescribeUniqueRectangle(const Step& s) {
    std::string out = std::string(Name(s.technique)) + " " + DigitList(s.digits) + " (" +
                      SquareList(s.cells) + ") : ";
    // Needs at least one removal, which the three rectangle finders guarantee. For type 2 this is
    // the extra digit of the roof, for type 4 the digit of the pair that the roof loses.
    const int removed = s.removals[0].digit;
    switch (s.technique) {
        case Technique::UniqueRectangle1:
            out += "si " + Square(s.fins[0]) + " ne gardait que " + DigitWords(s.digits) +
                   ", ces deux chiffres pourraient s'échanger dans le rectangle et la grille "
                   "aurait deux solutions";
            break;
        case Technique::UniqueRectangle2:
            out += SquareList(s.fins) + " ont le " + Num(removed) +
                   " en plus ; l'une d'elles le porte, sinon les deux chiffres pourraient "
                   "s'échanger";
            break;
        default:
            // The default case is type 4. The forced digit is what remains of the pair: with
            // digits {2,7} and 7 removed, the text says 2 is forced.
            out += TheDigit(Squares::LowDigit(static_cast<Mask>(s.digits & ~Bit(removed)))) +
                   " est forcé en " + SquareList(s.fins) + " " + InHouse(s.houses[0]) +
                   " ; si l'une d'elles portait le " + Num(removed) +
                   ", les deux chiffres pourraient s'échanger";
            break;
    }
    return out + RemovalText(s.removals);
}

std::string DescribeBugPlusOne(const Step& s) {
    return std::string(Name(s.technique)) + " : toutes les cases sauf " + Square(s.placeCell) +
           " ont deux candidats ; sans " + TheDigit(s.placeDigit) +
           " la grille aurait plusieurs solutions, donc " + Square(s.placeCell) + " porte " +
           TheDigit(s.placeDigit);
}

}  // namespace Techniques
