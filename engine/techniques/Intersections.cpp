// SPDX-License-Identifier: GPL-3.0-or-later
// Locked candidates: a digit's places in one house all lie in another.
#include "engine/techniques/Finders.h"
#include "engine/techniques/Wording.h"

namespace Techniques {

using namespace Wording;

namespace {

// The digit's squares in house `from` all lie in house `into`: it goes from the rest of `into`.
std::optional<Step> Locked(const Search& s, Technique t, int from, int into, int d) {
    const CellSet inFrom = HouseSet(from) & s.Where(d);
    const CellSet out = (HouseSet(into) & s.Where(d)).Minus(inFrom);
    if (out.Empty()) return std::nullopt;
    Step step = Make(t);
    step.digits = Bit(d);
    step.houses = {from, into};
    step.cells = inFrom.Cells();
    AddRemovals(step.removals, s, out, d);
    return step;
}

// The block that holds all of a line's places for a digit, or -1.
int BlockHolding(unsigned pos, int line) {
    for (int i = 0; i < 3; ++i)
        if ((pos & ~(7u << (3 * i))) == 0) return Squares::BlockHouse(Squares::Houses[line][3 * i]);
    return -1;
}

std::optional<Step> Intersections(const Search& s, Technique t, int first, int last) {
    const bool toLine = t == Technique::Pointing;
    for (int h = first; h < last; ++h)
        for (int d = 1; d <= 9; ++d) {
            const unsigned pos = s.Pos(h, d);
            if (Squares::BitCount(pos) < 2) continue;
            // A block's squares run row by row, a row's across its three blocks.
            if (toLine) {
                for (int i = 0; i < 3; ++i) {
                    if ((pos & ~(7u << (3 * i))) == 0)
                        if (auto st =
                                Locked(s, t, h, Squares::RowHouse(Squares::Houses[h][3 * i]), d))
                            return st;
                    if ((pos & ~(0x49u << i)) == 0)
                        if (auto st = Locked(s, t, h, Squares::ColHouse(Squares::Houses[h][i]), d))
                            return st;
                }
            } else if (const int into = BlockHolding(pos, h); into >= 0) {
                if (auto st = Locked(s, t, h, into, d)) return st;
            }
        }
    return std::nullopt;
}

}  // namespace

std::optional<Step> FindPointing(const Search& s) {
    return Intersections(s, Technique::Pointing, 18, 27);
}

std::optional<Step> FindClaiming(const Search& s) {
    return Intersections(s, Technique::Claiming, 0, 18);
}

std::string DescribePointing(const Step& s) {
    const int line = s.houses[1];
    return std::string(Name(s.technique)) + " : " + InHouse(s.houses[0]) + ", " +
           TheDigit(Squares::LowDigit(s.digits)) + " n'est possible qu'en " + House(line) + " (" +
           SquareList(s.cells) + ")" + RemovalText(s.removals);
}

std::string DescribeClaiming(const Step& s) {
    return std::string(Name(s.technique)) + " : " + InHouse(s.houses[0]) + ", " +
           TheDigit(Squares::LowDigit(s.digits)) + " n'est possible que dans le " +
           House(s.houses[1]) + " (" + SquareList(s.cells) + ")" + RemovalText(s.removals);
}

}  // namespace Techniques
