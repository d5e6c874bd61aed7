// SPDX-License-Identifier: GPL-3.0-or-later
// Wings: a pivot and pincers, or two like pairs joined by a strong link.
#include "engine/techniques/Finders.h"
#include "engine/techniques/Wording.h"

namespace Techniques {

using namespace Wording;
using Squares::BitCount;

namespace {

CellSet Of(std::initializer_list<int> cells) {
    CellSet set;
    for (int c : cells)
        set.Add(c);
    return set;
}

Mask Without(Mask m, Mask out) {
    return static_cast<Mask>(m & ~out);
}

int FirstRemovedDigit(const Step& s) {
    return s.removals.empty() ? 0 : s.removals[0].digit;
}

}  // namespace

std::optional<Step> FindXYWing(const Search& s) {
    for (int p = 0; p < 81; ++p) {
        const Mask pm = s.Cand(p);
        if (BitCount(pm) != 2) continue;
        for (int a : Squares::Peers[p]) {
            const Mask am = s.Cand(a);
            if (BitCount(am) != 2 || BitCount(am & pm) != 1) continue;
            const Mask z = Without(am, pm);
            const Mask want = Without(pm, am) | z;
            for (int c : Squares::Peers[p]) {
                if (c == a || s.Cand(c) != want) continue;
                Step step = Make(Technique::XYWing);
                step.cells = {p, a, c};
                step.digits = pm | z;
                CellSet targets = SeenByAll(Of({a, c}));
                targets.Remove(p);
                AddRemovals(step.removals, s, targets, Squares::LowDigit(z));
                if (!step.removals.empty()) return step;
            }
        }
    }
    return std::nullopt;
}

std::optional<Step> FindXYZWing(const Search& s) {
    for (int p = 0; p < 81; ++p) {
        const Mask pm = s.Cand(p);
        if (BitCount(pm) != 3) continue;
        for (int a : Squares::Peers[p]) {
            if (BitCount(s.Cand(a)) != 2 || Without(s.Cand(a), pm)) continue;
            for (int c : Squares::Peers[p]) {
                if (c <= a || BitCount(s.Cand(c)) != 2 || Without(s.Cand(c), pm) ||
                    s.Cand(c) == s.Cand(a))
                    continue;
                Step step = Make(Technique::XYZWing);
                step.cells = {p, a, c};
                step.digits = pm;
                AddRemovals(step.removals, s, SeenByAll(Of({p, a, c})),
                            Squares::LowDigit(s.Cand(a) & s.Cand(c)));
                if (!step.removals.empty()) return step;
            }
        }
    }
    return std::nullopt;
}

std::optional<Step> FindWWing(const Search& s) {
    for (int a = 0; a < 81; ++a) {
        const Mask am = s.Cand(a);
        if (BitCount(am) != 2) continue;
        for (int c = a + 1; c < 81; ++c) {
            if (s.Cand(c) != am || Sees(a, c)) continue;
            for (int x : {Squares::LowDigit(am),
                          Squares::LowDigit(Without(am, Bit(Squares::LowDigit(am))))}) {
                const int y = Squares::LowDigit(Without(am, Bit(x)));
                for (int h = 0; h < 27; ++h) {
                    const unsigned pos = s.Pos(h, x);
                    if (BitCount(pos) != 2) continue;
                    const int p = Squares::Houses[h][Squares::LowBit(pos)];
                    const int q = Squares::Houses[h][31 - std::countl_zero(pos)];
                    if (p == a || p == c || q == a || q == c) continue;
                    if (!((Sees(p, a) && Sees(q, c)) || (Sees(p, c) && Sees(q, a)))) continue;
                    Step step = Make(Technique::WWing);
                    step.cells = {a, c, p, q};
                    step.digits = am;
                    step.houses = {h};
                    AddRemovals(step.removals, s, SeenByAll(Of({a, c})), y);
                    if (!step.removals.empty()) return step;
                }
            }
        }
    }
    return std::nullopt;
}

std::string DescribeXYWing(const Step& s) {
    const int z = FirstRemovedDigit(s);
    return std::string(Name(s.technique)) + " : pivot " + Square(s.cells[0]) + " (" +
           DigitList(Without(s.digits, Bit(z))) + "), pinces " + Square(s.cells[1]) + " et " +
           Square(s.cells[2]) + " ; l'une des pinces est un " + Num(z) +
           RemovalText(s.removals).replace(0, 3, ", donc ");
}

std::string DescribeXYZWing(const Step& s) {
    return std::string(Name(s.technique)) + " : pivot " + Square(s.cells[0]) + " (" +
           DigitList(s.digits) + "), pinces " + Square(s.cells[1]) + " et " + Square(s.cells[2]) +
           " ; l'une des trois cases est un " + Num(FirstRemovedDigit(s)) +
           RemovalText(s.removals).replace(0, 3, ", donc ");
}

std::string DescribeWWing(const Step& s) {
    const int y = FirstRemovedDigit(s);
    const int x = Squares::LowDigit(Without(s.digits, Bit(y)));
    return std::string(Name(s.technique)) + " : " + Square(s.cells[0]) + " et " +
           Square(s.cells[1]) + " (" + DigitList(s.digits) + ") sont reliées par " + TheDigit(x) +
           " " + InHouse(s.houses[0]) + " (" + Square(s.cells[2]) + " ou " + Square(s.cells[3]) +
           ") ; l'une des deux est un " + Num(y) + RemovalText(s.removals).replace(0, 3, ", donc ");
}

}  // namespace Techniques
