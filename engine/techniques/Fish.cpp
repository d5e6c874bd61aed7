// SPDX-License-Identifier: GPL-3.0-or-later
// Fish: k lines whose places for a digit lie in k crossing lines, with or without fins.
#include "engine/techniques/Finders.h"
#include "engine/techniques/Wording.h"

namespace Techniques {

using namespace Wording;

namespace {

// Both tables are indexed by size - 2, so sizes run from 2 to 4.
constexpr Technique BasicOf[] = {Technique::XWing, Technique::Swordfish, Technique::Jellyfish};
constexpr Technique FinnedOf[] = {Technique::FinnedXWing, Technique::FinnedSwordfish,
                                  Technique::FinnedJellyfish};

// The step of base lines and cover lines (indexes 0..8 within their kind), the fins given.
Step FishStep(const Search& s, Technique t, int d, int base, std::span<const int> lines,
              unsigned covers) {
    // Rows are houses 0..8 and columns 9..17, so 9 - base swaps the two kinds: 0 gives 9 and 9
    // gives 0.
    const int cover = 9 - base;
    Step step = Make(t);
    step.digits = Bit(d);
    CellSet baseCells, coverCells;
    for (int i : lines) {
        // Base lines go in before cover lines. Sashimi and DescribeFish split the list in the
        // middle, so this order matters, and so does having as many covers as base lines.
        step.houses.push_back(base + i);
        baseCells = baseCells | (HouseSet(base + i) & s.Where(d));
    }
    Squares::ForEachBit(covers, [&](int j) {
        step.houses.push_back(cover + j);
        coverCells = coverCells | (HouseSet(cover + j) & s.Where(d));
    });
    step.cells = baseCells.Cells();
    step.fins = baseCells.Minus(coverCells).Cells();
    CellSet targets = coverCells.Minus(baseCells);
    // A fin may hold the digit itself and break the fish, so a target must be seen by each fin as
    // well. With no fins the whole of the covers outside the base is open.
    if (!step.fins.empty()) {
        CellSet fins;
        for (int f : step.fins)
            fins.Add(f);
        targets = targets & SeenByAll(fins);
    }
    AddRemovals(step.removals, s, targets, d);
    return step;
}

// Plain fish of the given size, digit by digit, rows as base before columns. For an X-Wing on rows
// 0 and 3 whose places are columns 1 and 4, the union has two bits and the step gets houses 0, 3,
// 10 and 13.
std::optional<Step> Basic(const Search& s, int size) {
    for (int d = 1; d <= 9; ++d)
        for (int base = 0; base < 18; base += 9) {
            std::array<unsigned, 9> masks{};
            for (int i = 0; i < 9; ++i)
                masks[i] = s.Pos(base + i, d);
            std::optional<Step> found;
            ForEachLockedSet(masks, size, size, [&](std::span<const int> lines, unsigned u) {
                // A line with a single place would fix the digit there by itself, so it takes no
                // part in a fish.
                for (int i : lines)
                    if (Squares::BitCount(masks[i]) < 2) return false;
                // Fewer crossing lines than base lines would leave the step with unequal halves of
                // houses.
                if (Squares::BitCount(u) != size) return false;
                Step step = FishStep(s, BasicOf[size - 2], d, base, lines, u);
                if (step.removals.empty()) return false;
                found = std::move(step);
                return true;
            });
            if (found) return found;
        }
    return std::nullopt;
}

// Tests one choice of cover lines and builds a step only if it can remove something. On success it
// fills found and returns true, which stops the loops in Finned; on false, found is left as it
// was.
bool TryFinned(const Search& s, int d, int base, const std::array<int, 4>& lines, int size,
               const std::array<unsigned, 9>& masks, unsigned covers, std::optional<Step>& found) {
    int band = -1;
    for (int i = 0; i < size; ++i) {
        // A base line with no place in the covers would consist of fins alone.
        if (!(masks[lines[i]] & covers)) return false;
        if (masks[lines[i]] & ~covers) {
            if (band >= 0 && band != lines[i] / 3) return false;
            band = lines[i] / 3;
        }
    }
    // On square sets first: most choices of covers leave fins in two blocks or remove nothing.
    CellSet baseCells, coverCells;
    for (int i = 0; i < size; ++i)
        baseCells = baseCells | (HouseSet(base + lines[i]) & s.Where(d));
    Squares::ForEachBit(
        covers, [&](int j) { coverCells = coverCells | (HouseSet(9 - base + j) & s.Where(d)); });
    const CellSet fins = baseCells.Minus(coverCells);
    int block = -1;
    bool oneBlock = true;
    fins.ForEach([&](int f) {
        if (block >= 0 && Squares::BlockOf(f) != block) oneBlock = false;
        block = Squares::BlockOf(f);
    });
    if (!oneBlock) return false;
    CellSet targets = coverCells.Minus(baseCells);
    if (!fins.Empty()) targets = targets & SeenByAll(fins);
    if ((targets & s.Where(d)).Empty()) return false;
    const std::span<const int> ls(lines.data(), static_cast<std::size_t>(size));
    found = FishStep(s, FinnedOf[size - 2], d, base, ls, covers);
    return true;
}

// Fins: the base places outside the cover lines, all in one block; only the squares of the
// covers that see every fin lose the digit.
std::optional<Step> Finned(const Search& s, int size) {
    for (int d = 1; d <= 9; ++d)
        for (int base = 0; base < 18; base += 9) {
            std::array<unsigned, 9> masks{};
            std::array<int, 9> pool{};
            int n = 0;
            for (int i = 0; i < 9; ++i) {
                masks[i] = s.Pos(base + i, d);
                // Lines without a place for the digit are left out, so the combinations below pick
                // positions in pool, not line numbers.
                if (masks[i]) pool[n++] = i;
            }
            std::optional<Step> found;
            ForEachCombination(n, size, [&](const std::array<int, 8>& idx) {
                std::array<int, 4> lines{};
                unsigned u = 0;
                for (int i = 0; i < size; ++i) {
                    lines[i] = pool[idx[i]];
                    u |= masks[lines[i]];
                }
                // The fins lie in one block, so at most three places stand outside the covers.
                if (Squares::BitCount(u) <= size || Squares::BitCount(u) > size + 3) return false;
                // The fins share a block, so the places outside the covers lie in one stack
                // of three crossing lines: the covers take every place outside that stack.
                for (int stack = 0; stack < 3; ++stack) {
                    // Example for size 2 with places in columns 0, 4 and 5. Stack 1 holds 4 and 5,
                    // column 0 lies outside, so need is 1 and the covers tried are {0, 4} and {0,
                    // 5}, leaving the fins in column 5 or 4. Stack 0 leaves {4, 5} outside with
                    // need 0, and the fins are in column 0. Stack 2 leaves three columns outside,
                    // need is -1, and it is skipped.
                    const unsigned inside = u & (7u << (3 * stack));
                    const unsigned outside = u & ~inside;
                    const int need = size - Squares::BitCount(outside);
                    if (need < 0 || need >= Squares::BitCount(inside)) continue;
                    std::array<int, 3> bits{};
                    int m = 0;
                    Squares::ForEachBit(inside, [&](int j) { bits[m++] = j; });
                    const bool done =
                        ForEachCombination(m, need,
                                           [&](const std::array<int, 8>& ci) {
                                               unsigned covers = outside;
                                               // The indexes in ci point into bits, which holds the
                                               // real line numbers of this stack; the forced covers
                                               // outside the stack are already set.
                                               for (int i = 0; i < need; ++i)
                                                   covers |= 1u << bits[ci[i]];
                                               return TryFinned(s, d, base, lines, size, masks,
                                                                covers, found);
                                           }) ||
                        (need == 0 && TryFinned(s, d, base, lines, size, masks, outside, found));
                    if (done) return true;
                }
                return false;
            });
            if (found) return found;
        }
    return std::nullopt;
}

// A base line left with one place once the fins are set aside.
bool Sashimi(const Step& s) {
    // Houses holds base lines then as many covers, so the first half is the base.
    const std::size_t size = s.houses.size() / 2;
    for (std::size_t i = 0; i < size; ++i) {
        // The squares of the step are the base places. Those of this line that are not fins are
        // counted by turning each square into a house number, a row as it is and a column with 9
        // added. A row with places in columns 0 and 1, of which column 1 is a fin, counts 1 and
        // makes the fish sashimi.
        int inside = 0;
        for (int c : s.cells)
            if (!Contains(s.fins, c) &&
                (s.houses[i] < 9 ? Squares::RowOf(c) : 9 + Squares::ColOf(c)) == s.houses[i])
                ++inside;
        if (inside < 2) return true;
    }
    return false;
}

}  // namespace

std::optional<Step> FindXWing(const Search& s) {
    return Basic(s, 2);
}
std::optional<Step> FindSwordfish(const Search& s) {
    return Basic(s, 3);
}
std::optional<Step> FindJellyfish(const Search& s) {
    return Basic(s, 4);
}
std::optional<Step> FindFinnedXWing(const Search& s) {
    return Finned(s, 2);
}
std::optional<Step> FindFinnedSwordfish(const Search& s) {
    return Finned(s, 3);
}
std::optional<Step> FindFinnedJellyfish(const Search& s) {
    return Finned(s, 4);
}

// Needs a step laid out as FishStep makes it: at least one base line, then an equal number of
// covers. The kind of the first house tells whether rows or columns are the base, and the other
// kind follows.
std::string DescribeFish(const Step& s) {
    const std::size_t size = s.houses.size() / 2;
    const int d = Squares::LowDigit(s.digits);
    const bool rows = s.houses[0] < 9;
    std::vector<std::string> base, cover;
    for (std::size_t i = 0; i < size; ++i) {
        // House numbers become line numbers from 1 to 9 within their kind: house 12 is column 4,
        // as 12 % 9 + 1 = 4.
        base.push_back(Num(s.houses[i] % 9 + 1));
        cover.push_back(Num(s.houses[size + i] % 9 + 1));
    }
    const std::string baseKind = rows ? "lignes" : "colonnes";
    const std::string coverKind = rows ? "colonnes" : "lignes";
    std::string name(Name(s.technique));
    if (!s.fins.empty() && Sashimi(s)) name += " (sashimi)";
    std::string out = name + " sur " + TheDigit(d) + " : en " + baseKind + " " + Enumerate(base) +
                      ", " + TheDigit(d) + " n'est possible qu'en " + coverKind + " " +
                      Enumerate(cover);
    // The French wording follows the number of fins, in the noun and in the pronoun alike.
    if (!s.fins.empty())
        out += " ou dans " + std::string(s.fins.size() > 1 ? "les nageoires " : "la nageoire ") +
               SquareList(s.fins) + " ; seules les cases qui " +
               (s.fins.size() > 1 ? "les" : "la") + " voient perdent " + TheDigit(d);
    return out + RemovalText(s.removals);
}

}  // namespace Techniques
