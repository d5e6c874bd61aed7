// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <array>

#include "Patterns.h"

namespace StepCheck {
namespace {

using Squares::DigitBit;
using Squares::HouseKind;
using Squares::KindOf;

// Looks the square up in the house's own list, so rows, columns and blocks need no separate
// arithmetic.
bool In(int house, int cell) {
    const auto& in = Squares::Houses[house];
    return std::find(in.begin(), in.end(), cell) != in.end();
}
// False for an empty list of houses, so with no cover lines each base square would count as a fin.
bool InAny(const std::vector<int>& houses, int cell) {
    return std::any_of(houses.begin(), houses.end(), [&](int h) { return In(h, cell); });
}

// Filled by Shape. The two lists can be half filled while `sound` is false, so both checkers test
// `sound` before they read them.
struct FishShape {
    std::vector<int> body, fins;  // the digit's squares in the base lines, inside and outside
    bool sound = false;           // every base line holds the digit unplaced
};

// Sorts the digit's squares of the base lines by whether some cover line contains them. A base
// line where the digit is placed or has no square left ends the work at once, because it offers no
// open place to reason about.
FishShape Shape(const Candidates& g, int d, const std::vector<int>& bases,
                const std::vector<int>& covers) {
    FishShape f;
    for (int b : bases) {
        if (g.PlacedIn(b, d) || g.CountIn(b, d) == 0) return f;
        for (int c : g.CellsWith(b, d))
            (InAny(covers, c) ? f.body : f.fins).push_back(c);
    }
    f.sound = true;
    return f;
}

// The digit leaves the cover lines outside the base lines, where those squares see every fin.
Eliminations FishEliminations(const Candidates& g, int d, const std::vector<int>& bases,
                              const std::vector<int>& covers, const std::vector<int>& fins) {
    // With no fins the all_of below is true for the empty list, so the plain and the finned fish
    // share this function. With fins there are two cases: all fins are false and the plain fish
    // stands, or one fin is true and strikes the squares it sees. Only a square that sees every
    // fin loses the digit in both.
    Eliminations e{};
    for (int h : covers)
        for (int c : Squares::Houses[h])
            if (g.Has(c, d) && !InAny(bases, c) &&
                std::all_of(fins.begin(), fins.end(), [&](int f) { return Sees(f, c); }))
                e[c] = DigitBit(d);
    return e;
}

// One digit's places line by line: bit p of pos[i] for the square at position p of line i.
struct LineMasks {
    std::array<unsigned, 9> pos{};
    std::vector<int> open;  // the lines where the digit is open
};

int Line(bool rows, int i) {
    return rows ? i : 9 + i;
}
int Cell(bool rows, int line, int p) {
    return rows ? Squares::At(line, p) : Squares::At(p, line);
}

// A digit at positions 1 and 4 of a line gives the mask 2 + 16 = 18. A line where the digit is
// placed or has no candidate keeps mask 0 and stays out of `open`, so the searches cannot pick it
// as a base.
LineMasks MasksOf(const Candidates& g, int d, bool rows) {
    LineMasks m;
    for (int i = 0; i < 9; ++i) {
        if (g.PlacedIn(Line(rows, i), d)) continue;
        for (int p = 0; p < 9; ++p)
            if (g.Has(Cell(rows, i, p), d)) m.pos[i] |= 1u << p;
        if (m.pos[i]) m.open.push_back(i);
    }
    return m;
}

// The fish of the base lines and cover positions strikes something: a square of a cover line
// outside the base lines that holds the digit and sees every fin.
bool StrikesOutside(const Candidates& g, int d, bool rows, unsigned bases, unsigned covers,
                    const std::vector<int>& fins) {
    // The same rule as FishEliminations, read from bit masks and stopped at the first hit.
    // Position p of a line lies on crossing line p, which is why `covers` can be tested by
    // position.
    for (int i = 0; i < 9; ++i) {
        if (bases & (1u << i)) continue;
        for (int p = 0; p < 9; ++p) {
            if (!(covers & (1u << p))) continue;
            const int c = Cell(rows, i, p);
            if (g.Has(c, d) &&
                std::all_of(fins.begin(), fins.end(), [&](int f) { return Sees(f, c); }))
                return true;
        }
    }
    return false;
}

}  // namespace

// Needs a size of at least 1, since the first base line is read without a test for an empty list.
// The form of the step is settled first, then its squares, and its removals last.
Verdict CheckFish(const Candidates& g, const Step& s, int size) {
    if (Squares::BitCount(s.digits) != 1) return "a fish is about one digit";
    if (static_cast<int>(s.houses.size()) != 2 * size)
        return "a fish of " + std::to_string(size) + " names " + std::to_string(size) +
               " base and as many cover lines";
    // The count check above keeps these iterators in range. For size 2, houses 0, 4, 10, 12 split
    // into bases 0 and 4 and covers 10 and 12.
    const std::vector<int> bases(s.houses.begin(), s.houses.begin() + size);
    const std::vector<int> covers(s.houses.begin() + size, s.houses.end());
    const HouseKind baseKind = KindOf(bases.front());
    for (int b : bases)
        if (KindOf(b) != baseKind || baseKind == HouseKind::Block) return "mixed base lines";
    // With blocks and the bases' own kind barred, rows can only be covered by columns and columns
    // by rows.
    for (int c : covers)
        if (KindOf(c) == baseKind || KindOf(c) == HouseKind::Block) return "mixed cover lines";
    const int d = Squares::LowDigit(s.digits);
    const FishShape f = Shape(g, d, bases, covers);
    if (!f.sound) return "a base line does not hold the digit open";
    if (!f.fins.empty()) return "the digit leaves the cover lines at " + SquareName(f.fins.front());
    // The step may list its squares in another order than Shape does, so sorted copies are
    // compared. A missing square fails just as an extra one does.
    auto cells = s.cells;
    std::sort(cells.begin(), cells.end());
    auto body = f.body;
    std::sort(body.begin(), body.end());
    if (cells != body) return "the squares named are not the digit's squares of the base lines";
    const Eliminations e = FishEliminations(g, d, bases, covers, {});
    if (!Any(e)) return "the fish rules nothing out";
    return RemovalsWithin(s, e);
}

Witness AnyFish(const Candidates& g, int size) {
    for (bool rows : {true, false})
        for (int d = 1; d <= 9; ++d) {
            const LineMasks m = MasksOf(g, d, rows);
            Witness found;
            ForEachCombination(
                static_cast<int>(m.open.size()), size, [&](const std::vector<int>& i) {
                    // Once a witness is set, later combinations fall through here, so the first
                    // one found is kept.
                    if (found) return;
                    unsigned bases = 0, covers = 0;
                    for (int k : i) {
                        bases |= 1u << m.open[k];
                        covers |= m.pos[m.open[k]];
                    }
                    // Lines with masks 18 and 18 join to 18, two positions for two lines, and pass
                    // at size 2. Masks 18 and 19 join to 19, three positions, and fail.
                    if (Squares::BitCount(static_cast<Mask>(covers)) == size &&
                        StrikesOutside(g, d, rows, bases, covers, {}))
                        found = "fish of " + std::to_string(size) + " on " + std::to_string(d) +
                                " from line " + std::to_string(Line(rows, m.open[i.front()]));
                });
            if (found) return found;
        }
    return std::nullopt;
}

// Takes the houses in the same order as CheckFish, bases first. Squares outside the covers are
// required here instead of refused, and the caller must name exactly those.
Verdict CheckFinnedFish(const Candidates& g, const Step& s, int size,
                        const std::vector<int>& fins) {
    if (Squares::BitCount(s.digits) != 1) return "a fish is about one digit";
    if (static_cast<int>(s.houses.size()) != 2 * size)
        return "a fish of " + std::to_string(size) + " names " + std::to_string(size) +
               " base and as many cover lines";
    const std::vector<int> bases(s.houses.begin(), s.houses.begin() + size);
    const std::vector<int> covers(s.houses.begin() + size, s.houses.end());
    const HouseKind baseKind = KindOf(bases.front());
    for (int b : bases)
        if (KindOf(b) != baseKind || baseKind == HouseKind::Block) return "mixed base lines";
    for (int c : covers)
        if (KindOf(c) == baseKind || KindOf(c) == HouseKind::Block) return "mixed cover lines";
    const int d = Squares::LowDigit(s.digits);
    const FishShape f = Shape(g, d, bases, covers);
    if (!f.sound) return "a base line does not hold the digit open";
    if (f.fins.empty()) return "a fish without fins";
    auto named = fins;
    std::sort(named.begin(), named.end());
    auto real = f.fins;
    std::sort(real.begin(), real.end());
    if (named != real) return "the fins named are not the digit's squares outside the cover lines";
    // The fins from Shape narrow the result: a cover square that misses even one fin stays out of
    // it.
    const Eliminations e = FishEliminations(g, d, bases, covers, f.fins);
    if (!Any(e)) return "the finned fish rules nothing out";
    return RemovalsWithin(s, e);
}

// Chooses base lines first and then covers among the positions those lines use, since a cover
// without any base square would add nothing to the fish.
Witness AnyFinnedFish(const Candidates& g, int size) {
    for (bool rows : {true, false})
        for (int d = 1; d <= 9; ++d) {
            const LineMasks m = MasksOf(g, d, rows);
            Witness found;
            std::vector<int> finBuffer, used;
            ForEachCombination(
                static_cast<int>(m.open.size()), size, [&](const std::vector<int>& i) {
                    if (found) return;
                    unsigned bases = 0, hit = 0;
                    for (int k : i) {
                        bases |= 1u << m.open[k];
                        hit |= m.pos[m.open[k]];
                    }
                    used.clear();
                    Squares::ForEachBit(static_cast<Mask>(hit), [&](int p) { used.push_back(p); });
                    ForEachCombination(
                        static_cast<int>(used.size()), size, [&](const std::vector<int>& j) {
                            if (found) return;
                            unsigned covers = 0;
                            for (int k : j)
                                covers |= 1u << used[k];
                            // Fins share one block, so each base line gives three at most.
                            std::vector<int>& fins = finBuffer;
                            fins.clear();
                            for (int k : i) {
                                // With masks 18 and 19 and covers at positions 1 and 4, the second
                                // line leaves 19 & ~18 = 1, so its square at position 0 is the
                                // fin.
                                const auto out = static_cast<Mask>(m.pos[m.open[k]] & ~covers);
                                // The return drops only this choice of covers; the next one starts
                                // with an empty fin list.
                                if (Squares::BitCount(out) > 3) return;
                                Squares::ForEachBit(
                                    out, [&](int p) { fins.push_back(Cell(rows, m.open[k], p)); });
                            }
                            // Without a fin this is a plain fish, which is AnyFish's search.
                            if (fins.empty()) return;
                            for (int fin : fins)
                                if (Squares::BlockOf(fin) != Squares::BlockOf(fins.front())) return;
                            if (StrikesOutside(g, d, rows, bases, covers, fins))
                                found = "finned fish of " + std::to_string(size) + " on " +
                                        std::to_string(d) + " fin " + SquareName(fins.front());
                        });
                });
            if (found) return found;
        }
    return std::nullopt;
}

}  // namespace StepCheck
