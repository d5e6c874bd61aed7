// SPDX-License-Identifier: GPL-3.0-or-later
// Almost locked sets: n squares of one house with n + 1 digits. Two of them that share a digit
// only one can hold (a restricted common digit) leave the other locked.
#include <algorithm>

#include "engine/techniques/Finders.h"
#include "engine/techniques/Shared.h"
#include "engine/techniques/Wording.h"

namespace Techniques {

using namespace Wording;
using Squares::BitCount;

namespace {

constexpr int MostSquares = 4;

bool InOneLine(const CellSet& cells) {
    int row = -1, col = -1;
    bool sameRow = true, sameCol = true;
    cells.ForEach([&](int c) {
        if (row >= 0 && Squares::RowOf(c) != row) sameRow = false;
        if (col >= 0 && Squares::ColOf(c) != col) sameCol = false;
        row = Squares::RowOf(c);
        col = Squares::ColOf(c);
    });
    return sameRow || sameCol;
}

// Every almost locked set of the board, each set of squares once, fewest squares first.
const std::vector<Als>& AlsOf(const Search& s) {
    Shared& shared = s.Cache();
    if (shared.alsDone) return shared.als;
    shared.alsDone = true;
    std::vector<Als>& out = shared.als;
    for (int h = 0; h < 27; ++h) {
        std::array<int, 9> open{};
        int n = 0;
        for (int c : Squares::Houses[h])
            if (s.Cand(c)) open[n++] = c;
        // The digits of every choice of squares, each from the choice without its lowest one.
        std::array<Mask, 512> digitsOf{};
        // Sets of at most four squares: larger ones are hard to see, and their pairs many.
        for (unsigned pick = 1; pick < (1u << n); ++pick) {
            digitsOf[pick] = static_cast<Mask>(digitsOf[pick & (pick - 1)] |
                                               s.Cand(open[std::countr_zero(pick)]));
            const int size = BitCount(pick);
            if (size > MostSquares || size == n) continue;
            const Mask digits = digitsOf[pick];
            if (BitCount(digits) != size + 1) continue;
            CellSet cells;
            Squares::ForEachBit(pick, [&](int i) { cells.Add(open[i]); });
            // Squares of a block in one line were found with that line.
            if (h >= 18 && InOneLine(cells)) continue;
            Als a;
            a.cells = cells;
            a.digits = digits;
            a.house = h;
            Squares::ForEachDigit(digits, [&](int d) {
                a.where[d - 1] = cells & s.Where(d);
                a.seen[d - 1] = SeenByAll(a.where[d - 1]);
                if (!(a.seen[d - 1] & s.Where(d)).Empty())
                    a.reaching = static_cast<Mask>(a.reaching | Bit(d));
            });
            out.push_back(a);
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Als& a, const Als& b) { return a.cells.Count() < b.cells.Count(); });
    return out;
}

// A digit both sets hold and whose squares in one all see its squares in the other: at most one
// of the two sets holds it.
bool Restricted(const Als& a, const Als& b, int d) {
    if (!(a.digits & b.digits & Bit(d))) return false;
    const CellSet& bd = b.where[d - 1];
    return bd.Minus(a.seen[d - 1]).Empty();
}

// Whether a digit both hold, other than those given, has a square seeing all its places in both.
bool Removes(const Search& s, const Als& a, const Als& b, Mask besides) {
    bool any = false;
    Squares::ForEachDigit(static_cast<Mask>(a.digits & b.digits & ~besides), [&](int z) {
        any = any || !(a.seen[z - 1] & b.seen[z - 1] & s.Where(z)).Empty();
    });
    return any;
}

bool Apart(const Als& a, const Als& b) {
    return (a.cells & b.cells).Empty();
}

// The places of a digit in two sets as two nodes and the link between them: weak for a restricted
// digit (not both), strong for a digit one of them holds.
void AddPair(Step& step, const Als& a, const Als& b, int d, LinkKind kind) {
    const int at = static_cast<int>(step.nodes.size());
    step.nodes.push_back(Node{d, a.where[d - 1].Cells(), false});
    step.nodes.push_back(Node{d, b.where[d - 1].Cells(), false});
    step.links.push_back({at, at + 1, kind});
}

// One of the two sets is locked, so a digit both hold (other than those given) lies in one of
// them: the squares that see all its places in both lose it.
void LockedOneOf(const Search& s, const Als& a, const Als& b, Mask besides, Step& step) {
    Squares::ForEachDigit(static_cast<Mask>(a.digits & b.digits & ~besides), [&](int z) {
        const CellSet targets = a.seen[z - 1] & b.seen[z - 1];
        if ((targets & s.Where(z)).Empty()) return;
        AddRemovals(step.removals, s, targets, z);
        step.digits = static_cast<Mask>(step.digits | Bit(z));
        AddPair(step, a, b, z, LinkKind::Strong);
    });
    SortRemovals(step.removals);
}

Step AlsStep(Technique t, std::initializer_list<const Als*> sets) {
    Step step = Make(t);
    CellSet all;
    for (const Als* a : sets) {
        step.sets.push_back(a->cells.Cells());
        step.houses.push_back(a->house);
        all = all | a->cells;
    }
    step.cells = all.Cells();
    return step;
}

}  // namespace

std::optional<Step> FindAlsXz(const Search& s) {
    const std::vector<Als>& sets = AlsOf(s);
    for (std::size_t i = 0; i < sets.size(); ++i)
        for (std::size_t j = i + 1; j < sets.size(); ++j) {
            const Als& a = sets[i];
            const Als& b = sets[j];
            // The restricted digit and a removed one are both seen from outside each set.
            const Mask common = a.digits & b.digits & a.reaching & b.reaching;
            if (BitCount(common) < 2 || !Apart(a, b)) continue;
            for (int x = 1; x <= 9; ++x) {
                if (!(common & Bit(x)) || !Restricted(a, b, x) || !Removes(s, a, b, Bit(x)))
                    continue;
                Step step = AlsStep(Technique::AlsXz, {&a, &b});
                step.digits = Bit(x);
                AddPair(step, a, b, x, LinkKind::Weak);
                LockedOneOf(s, a, b, Bit(x), step);
                if (!step.removals.empty()) return step;
            }
        }
    return std::nullopt;
}

// A pivot set joined to two wings by two different restricted digits: the pivot holds one of
// them at least, so one wing is locked.
std::optional<Step> FindAlsXyWing(const Search& s) {
    const std::vector<Als>& sets = AlsOf(s);
    struct Wing {
        std::size_t set;
        int digit;
    };
    std::vector<Wing> wings;
    for (std::size_t p = 0; p < sets.size(); ++p) {
        const Als& pivot = sets[p];
        wings.clear();
        for (std::size_t w = 0; w < sets.size(); ++w) {
            if (w == p || !(pivot.reaching & sets[w].reaching) || !Apart(pivot, sets[w])) continue;
            Squares::ForEachDigit(static_cast<Mask>(pivot.reaching & sets[w].reaching), [&](int d) {
                if (Restricted(pivot, sets[w], d)) wings.push_back({w, d});
            });
        }
        for (std::size_t i = 0; i < wings.size(); ++i)
            for (std::size_t j = i + 1; j < wings.size(); ++j) {
                const Als& a = sets[wings[i].set];
                const Als& b = sets[wings[j].set];
                const int x = wings[i].digit, y = wings[j].digit;
                if (x == y || &a == &b || !(a.reaching & b.reaching & ~Bit(x) & ~Bit(y)) ||
                    !Apart(a, b))
                    continue;
                const Mask besides = static_cast<Mask>(Bit(x) | Bit(y));
                if (!Removes(s, a, b, besides)) continue;
                Step step = AlsStep(Technique::AlsXyWing, {&pivot, &a, &b});
                step.digits = besides;
                AddPair(step, pivot, a, x, LinkKind::Weak);
                AddPair(step, pivot, b, y, LinkKind::Weak);
                LockedOneOf(s, a, b, besides, step);
                if (!step.removals.empty()) return step;
            }
    }
    return std::nullopt;
}

namespace {

// "L1C2, L1C5 (2 cases, 3 chiffres)"
std::string SetText(const std::vector<int>& cells) {
    std::string out;
    for (int c : cells)
        out += (out.empty() ? "" : ", ") + Square(c);
    const std::size_t n = cells.size();
    return out + " (" + Num(static_cast<int>(n)) + (n > 1 ? " cases, " : " case, ") +
           Num(static_cast<int>(n + 1)) + " chiffres)";
}

// ", et le 7 est dans l'un ou l'autre" for the digits of the strong links.
std::string OneOrOther(const Step& s, const char* which) {
    std::vector<std::string> digits;
    for (const Link& l : s.links)
        if (l.kind == LinkKind::Strong) digits.push_back(TheDigit(s.nodes[l.from].digit));
    return ", et " + Enumerate(digits) + (digits.size() > 1 ? " sont chacun " : " est ") + "dans " +
           which;
}

}  // namespace

std::string DescribeAlsXz(const Step& s) {
    return std::string(Name(s.technique)) + " : ensembles " + SetText(s.sets[0]) + " et " +
           SetText(s.sets[1]) + " ; " + TheDigit(s.nodes[0].digit) +
           " ne peut être que dans l'un des deux, l'autre porte donc tous ses autres chiffres" +
           OneOrOther(s, "l'un ou l'autre") + RemovalText(s.removals);
}

std::string DescribeAlsXyWing(const Step& s) {
    const std::string x = TheDigit(s.nodes[0].digit), y = TheDigit(s.nodes[2].digit);
    return std::string(Name(s.technique)) + " : pivot " + SetText(s.sets[0]) + ", ailes " +
           SetText(s.sets[1]) + ", reliée au pivot par " + x + ", et " + SetText(s.sets[2]) +
           ", reliée par " + y + " ; le pivot porte " + x + " ou " + y +
           ", l'une des ailes porte donc tous ses autres chiffres" +
           OneOrOther(s, "l'une ou l'autre") + RemovalText(s.removals);
}

}  // namespace Techniques
