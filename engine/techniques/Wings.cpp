// SPDX-License-Identifier: GPL-3.0-or-later
// Wings: a pivot and pincers, or two like pairs joined by a strong link.
#include "engine/techniques/Finders.h"
#include "engine/techniques/Wording.h"

namespace Techniques {

using namespace Wording;
using Squares::BitCount;

namespace {

// Builds the set that SeenByAll expects from the few squares of a wing.
CellSet Of(std::initializer_list<int> cells) {
    CellSet set;
    for (int c : cells)
        set.Add(c);
    return set;
}

Mask Without(Mask m, Mask out) {
    return static_cast<Mask>(m & ~out);
}

// The chain a wing is: nodes alternately off and on, links strong (inside a square of two
// candidates, or a house's two places) then weak, in the order of `nodes`.
void AddChain(Step& step, std::initializer_list<Candidate> nodes) {
    // Links refer to nodes by index in the whole step, so a second chain added to the same step
    // must count from the nodes already there.
    const int first = static_cast<int>(step.nodes.size());
    int i = 0;
    for (const Candidate& n : nodes) {
        step.nodes.push_back(Node{n.digit, {n.cell}, i % 2 == 1});
        // The first node of a call gets no link, which keeps two chains in one step apart. Later
        // nodes link back to the one before: strong when they turn on, weak when they turn off.
        if (i)
            step.links.push_back(
                {first + i - 1, first + i, i % 2 == 1 ? LinkKind::Strong : LinkKind::Weak});
        ++i;
    }
}

// The wings remove a single digit, so the first removal stands for all of them. Zero means there
// was none.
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
            // The first pincer shares exactly one digit with the pivot, which leaves it one digit
            // of its own, z.
            if (BitCount(am) != 2 || BitCount(am & pm) != 1) continue;
            const Mask z = Without(am, pm);
            // The second pincer must hold the pivot's other digit and z. With a pivot {1,2} and a
            // first pincer {1,3}, z is 3 and the mask wanted is {2,3}. Whichever digit the pivot
            // takes, one pincer becomes 3.
            const Mask want = Without(pm, am) | z;
            for (int c : Squares::Peers[p]) {
                if (c == a || s.Cand(c) != want) continue;
                Step step = Make(Technique::XYWing);
                // The order is pivot, then pincers, and DescribeXYWing reads it by position.
                step.cells = {p, a, c};
                step.digits = pm | z;
                CellSet targets = SeenByAll(Of({a, c}));
                targets.Remove(p);
                const int zd = Squares::LowDigit(z);
                AddRemovals(step.removals, s, targets, zd);
                if (step.removals.empty()) continue;
                // a is z or x; x in a takes it from the pivot, which is then y, and c is z.
                const int x = Squares::LowDigit(am & pm), y = Squares::LowDigit(Without(pm, am));
                AddChain(step, {{a, zd}, {a, x}, {p, x}, {p, y}, {c, y}, {c, zd}});
                return step;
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
                // The pincers play the same part, so c > a takes each pair once. Two different
                // pairs inside the pivot's three digits share exactly one digit: {1,3} and {2,3}
                // in {1,2,3} give z = 3.
                if (c <= a || BitCount(s.Cand(c)) != 2 || Without(s.Cand(c), pm) ||
                    s.Cand(c) == s.Cand(a))
                    continue;
                Step step = Make(Technique::XYZWing);
                step.cells = {p, a, c};
                step.digits = pm;
                const int z = Squares::LowDigit(s.Cand(a) & s.Cand(c));
                // Unlike in the XY-Wing, the pivot can be z itself, so a target must see all three
                // squares.
                AddRemovals(step.removals, s, SeenByAll(Of({p, a, c})), z);
                if (step.removals.empty()) continue;
                // Each pincer without z takes its other digit from the pivot, which keeps z.
                const int x = Squares::LowDigit(Without(s.Cand(a), Bit(z)));
                const int y = Squares::LowDigit(Without(s.Cand(c), Bit(z)));
                // Two separate chains, one from each pincer, both ending by turning a digit off in
                // the pivot.
                AddChain(step, {{a, z}, {a, x}, {p, x}});
                AddChain(step, {{c, z}, {c, y}, {p, y}});
                // This node has no link because it follows from both chains together: with x and y
                // gone, the pivot has only z left.
                step.nodes.push_back(Node{z, {p}, true});
                return step;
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
            // Two squares with the same pair that see each other already form a naked pair, so
            // only pairs apart are of interest.
            if (s.Cand(c) != am || Sees(a, c)) continue;
            // Either digit of the pair can be the one that joins the squares. The other, y, is
            // then the one removed.
            for (int x : {Squares::LowDigit(am),
                          Squares::LowDigit(Without(am, Bit(Squares::LowDigit(am))))}) {
                const int y = Squares::LowDigit(Without(am, Bit(x)));
                for (int h = 0; h < 27; ++h) {
                    const unsigned pos = s.Pos(h, x);
                    if (BitCount(pos) != 2) continue;
                    const int p = Squares::Houses[h][Squares::LowBit(pos)];
                    // The highest set bit gives the second place. With pos at 001000010, LowBit
                    // gives position 1 and 31 - 25 gives position 6.
                    const int q = Squares::Houses[h][31 - std::countl_zero(pos)];
                    if (p == a || p == c || q == a || q == c) continue;
                    // The two places must each see a different square of the pair, either way
                    // round. If neither square were y, both would be x and the house would have no
                    // place left for x.
                    if (!((Sees(p, a) && Sees(q, c)) || (Sees(p, c) && Sees(q, a)))) continue;
                    Step step = Make(Technique::WWing);
                    step.cells = {a, c, p, q};
                    step.digits = am;
                    step.houses = {h};
                    AddRemovals(step.removals, s, SeenByAll(Of({a, c})), y);
                    if (step.removals.empty()) continue;
                    // a is y or x; x in a leaves x of the house to the place that sees c.
                    const bool direct = Sees(p, a) && Sees(q, c);
                    // Orders the two places so that the chain runs from a through the one a sees
                    // to the one c sees.
                    const int near = direct ? p : q, far = direct ? q : p;
                    AddChain(step, {{a, y}, {a, x}, {near, x}, {far, x}, {c, x}, {c, y}});
                    return step;
                }
            }
        }
    }
    return std::nullopt;
}

std::string DescribeXYWing(const Step& s) {
    // The digits of the step are the pivot's two plus z, so taking z out gives back the pivot:
    // {1,2,3} without 3 shows 12.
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
    // The step does not record which digit of the pair links and which is removed. The first
    // removal gives y, and what is left of the pair is x.
    const int y = FirstRemovedDigit(s);
    const int x = Squares::LowDigit(Without(s.digits, Bit(y)));
    return std::string(Name(s.technique)) + " : " + Square(s.cells[0]) + " et " +
           Square(s.cells[1]) + " (" + DigitList(s.digits) + ") sont reliées par " + TheDigit(x) +
           " " + InHouse(s.houses[0]) + " (" + Square(s.cells[2]) + " ou " + Square(s.cells[3]) +
           ") ; l'une des deux est un " + Num(y) + RemovalText(s.removals).replace(0, 3, ", donc ");
}

}  // namespace Techniques
