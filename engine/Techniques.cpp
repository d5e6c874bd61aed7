// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Techniques.h"

#include <algorithm>
#include <bit>

#include "engine/SolutionCount.h"

namespace Techniques {

namespace {

// Finds the next logical step on a sudoku board, rates a puzzle by the steps it takes, and words a
// step in French. A board holds a value and a 9-bit candidate mask per square; filled squares keep
// an empty mask, which the searches rely on. The searches share fixed tables and a lazily built
// Scan of the board, return a Step without changing the board, and leave it to Apply to carry the
// step out. Rate repeats this from the simplest technique up until the grid is full, and turns to
// the backtracking Solve only when a guess is needed.
int RowOf(int c) {
    return c / 9;
}
int ColOf(int c) {
    return c % 9;
}
// Blocks are numbered 0..8 row by row: square 41 gives 1 * 3 + 5 / 3 = 4, the centre block.
int BlockOf(int c) {
    return (c / 27) * 3 + (c % 9) / 3;
}

// Popcount by table: the build targets CPUs without a popcount instruction.
constexpr std::array<std::uint8_t, 512> BitCounts = [] {
    std::array<std::uint8_t, 512> t{};
    for (unsigned i = 1; i < 512; ++i)
        t[i] = static_cast<std::uint8_t>(t[i >> 1] + (i & 1));
    return t;
}();
// The AND keeps the index inside the table even for a value wider than nine bits.
int Count(unsigned m) {
    return BitCounts[m & 511];
}
// Digit d is bit d - 1, so 0b10100 gives 3. The mask must not be 0, because the result would then
// be no digit.
int LowDigit(Mask m) {
    return std::countr_zero(static_cast<unsigned>(m)) + 1;
}
Mask Without(Mask m, Mask out) {
    return static_cast<Mask>(m & ~out);
}

// A set of squares, for "sees both" questions.
struct CellSet {
    // Squares 0..63 lie in lo and 64..80 in hi, so intersecting two sets of squares takes two
    // ANDs.
    std::uint64_t lo = 0, hi = 0;
    void Add(int c) {
        if (c < 64)
            lo |= std::uint64_t{1} << c;
        else
            hi |= std::uint64_t{1} << (c - 64);
    }
    bool Has(int c) const { return c < 64 ? (lo >> c) & 1 : (hi >> (c - 64)) & 1; }
    CellSet operator&(const CellSet& o) const { return {lo & o.lo, hi & o.hi}; }
};

struct Tables {
    // Houses 0..8 are rows, 9..17 columns and 18..26 blocks, and other code depends on these
    // ranges, for example through house / 9. Positions run left to right in a row, top to bottom
    // in a column and row by row in a block.
    std::array<std::array<int, 9>, 27> house{};
    // Twenty per square: 8 in the row, 8 in the column and the 4 block squares that share neither.
    std::array<std::array<int, 20>, 81> peers{};  // ascending
    std::array<CellSet, 81> peerSet{};
};

Tables BuildTables() {
    Tables t;
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j) {
            t.house[i][j] = i * 9 + j;
            t.house[9 + i][j] = j * 9 + i;
            // House 18 + 4 at position 5 gives 27 + 3 + 9 + 2 = 41, the right end of the middle
            // row in the centre block.
            t.house[18 + i][j] = (i / 3) * 27 + (i % 3) * 3 + (j / 3) * 9 + j % 3;
        }
    for (int c = 0; c < 81; ++c) {
        int n = 0;
        for (int o = 0; o < 81; ++o)
            if (o != c &&
                (RowOf(o) == RowOf(c) || ColOf(o) == ColOf(c) || BlockOf(o) == BlockOf(c))) {
                t.peers[c][n++] = o;
                t.peerSet[c].Add(o);
            }
    }
    return t;
}

// The tables are built at the first call, and the language guarantees that this happens once even
// when several threads arrive together.
const Tables& Tab() {
    static const Tables t = BuildTables();
    return t;
}

bool Sees(int a, int b) {
    return Tab().peerSet[a].Has(b);
}

// A board with, for every house and digit, the positions 0..8 where the digit can go: built on
// first use, then shared by the techniques of one search for a step.
struct Scan {
    // Only a reference: the board must outlive the scan and must not change once Pos has been
    // called, because the positions are not built a second time. After a step is applied, a new
    // Scan is needed.
    const Board& b;
    explicit Scan(const Board& board) : b(board) {}
    // The bit argument must hold one digit. Bit j of the result stands for position j of the
    // house. A digit already placed there gives 0, since placing it struck it from the other
    // squares.
    unsigned Pos(int house, Mask bit) const {
        if (!built) Build();
        return pos[house][LowDigit(bit) - 1];
    }

private:
    mutable bool built = false;
    mutable std::array<std::array<std::uint16_t, 9>, 27> pos{};
    void Build() const {
        // A 9 x 9 bit transpose per house, without branches.
        const auto& t = Tab();
        for (int h = 0; h < 27; ++h) {
            std::array<unsigned, 9> m{};
            for (int j = 0; j < 9; ++j)
                m[j] = b.candidates[t.house[h][j]];
            // Turns masks per square into masks per digit: with {1,2} at position 0 and {2} at
            // position 1, digit 2 (d = 1) collects 0b11 and digit 1 collects 0b01.
            for (int d = 0; d < 9; ++d) {
                unsigned p = 0;
                for (int j = 0; j < 9; ++j)
                    p |= ((m[j] >> d) & 1u) << j;
                pos[h][d] = static_cast<std::uint16_t>(p);
            }
        }
        built = true;
    }
};

// Calls f(indexes) for every k-subset of 0..n-1 in lexicographic order until f returns true.
template <class F>
bool ForEachCombination(int n, int k, F&& f) {
    // A pool smaller than the subset has none; the loop below would otherwise hand out indexes
    // past the pool's end.
    if (k > n) return false;
    // Room for four indexes, enough for the quads and the Jellyfish, so k must not exceed 4.
    std::array<int, 4> idx{};
    for (int i = 0; i < k; ++i)
        idx[i] = i;
    while (true) {
        if (f(idx)) return true;
        int i = k - 1;
        // Looks for the rightmost index that can still rise. With n = 4 and k = 2, after 0 3 the
        // second index is at its end, so the first rises and the second restarts right behind it,
        // giving 1 2. When none can rise, the subsets are exhausted.
        while (i >= 0 && idx[i] == n - k + i)
            --i;
        if (i < 0) return false;
        ++idx[i];
        for (int j = i + 1; j < k; ++j)
            idx[j] = idx[j - 1] + 1;
    }
}

// Builds a step that fills one square. Its removals stay empty, because Apply itself strikes the
// placed digit from the peers.
Step Placement(Technique t, int cell, int digit, std::vector<int> houses) {
    Step s;
    s.technique = t;
    s.cells = {cell};
    s.digits = Bit(digit);
    s.houses = std::move(houses);
    s.placeCell = cell;
    s.placeDigit = digit;
    return s;
}

void AddRemovals(std::vector<Removal>& out, int cell, Mask digits) {
    for (Mask m = digits; m; m &= m - 1)
        out.push_back({cell, LowDigit(m)});
}

// The digits in the squares that see every pattern square, the pattern excluded.
std::vector<Removal> SeenByAll(const Board& b, std::initializer_list<int> pattern, Mask digits) {
    // Starts as the full set; each AND keeps the squares that also see one more pattern square.
    // The bits past square 80 do no harm, as the loop below reads 0..80 only.
    CellSet seen{~std::uint64_t{0}, ~std::uint64_t{0}};
    for (int p : pattern)
        seen = seen & Tab().peerSet[p];
    std::vector<Removal> out;
    for (int c = 0; c < 81; ++c) {
        if (!seen.Has(c) || !(b.candidates[c] & digits)) continue;
        if (std::find(pattern.begin(), pattern.end(), c) != pattern.end()) continue;
        AddRemovals(out, c, b.candidates[c] & digits);
    }
    return out;
}

bool Contains(const std::vector<int>& cells, int c) {
    return std::find(cells.begin(), cells.end(), c) != cells.end();
}

// Names, Keys and Scores are indexed by the enum's value, so a technique added to the enum needs
// its entry at the same place in all three.
const char* const Names[TechniqueCount] = {
    "Seul candidat",
    "Seule place",
    "Candidats pointants",
    "Candidats revendiqués",
    "Paire nue",
    "X-Wing",
    "Paire cachée",
    "Triplet nu",
    "Swordfish",
    "Triplet caché",
    "XY-Wing",
    "XYZ-Wing",
    "W-Wing",
    "Coloriage simple",
    "Rectangle unique",
    "Quadruplet nu",
    "Jellyfish",
    "Quadruplet caché",
    "Supposition",
};
const char* const Keys[TechniqueCount] = {
    "naked-single",  "hidden-single",    "pointing",
    "claiming",      "naked-pair",       "x-wing",
    "hidden-pair",   "naked-triple",     "swordfish",
    "hidden-triple", "xy-wing",          "xyz-wing",
    "w-wing",        "simple-colouring", "unique-rectangle",
    "naked-quad",    "jellyfish",        "hidden-quad",
    "guess",
};
// Close to the explainer ratings, in tenths: singles are cheap, every guess costs much.
const int Scores[TechniqueCount] = {10, 12, 26, 28, 30, 32, 34, 36, 38, 40,
                                    42, 44, 45, 46, 47, 50, 52, 54, 100};

}  // namespace

std::string_view Name(Technique t) {
    return Names[static_cast<int>(t)];
}
std::string_view Key(Technique t) {
    return Keys[static_cast<int>(t)];
}
int Score(Technique t) {
    return Scores[static_cast<int>(t)];
}

std::optional<Technique> FromKey(std::string_view key) {
    for (int i = 0; i < TechniqueCount; ++i)
        if (key == Keys[i]) return static_cast<Technique>(i);
    return std::nullopt;
}

// Follows from the house numbering: 13 / 9 = 1 means a column, and NumberOf(13) = 4 + 1 says it is
// the fifth.
HouseKind KindOf(int house) {
    return static_cast<HouseKind>(house / 9);
}
int NumberOf(int house) {
    return house % 9 + 1;
}
const std::array<int, 9>& HouseCells(int house) {
    return Tab().house[house];
}

// Starts with nine candidates everywhere and strikes what the values exclude. A value above 9
// becomes an empty square. Givens that clash are not refused here; Broken reports such a board.
Board FromGrid(const Grid& values) {
    Board b;
    b.values = values;
    b.candidates.fill(AllDigits);
    for (int c = 0; c < 81; ++c) {
        if (!values[c]) continue;
        if (values[c] > 9) {
            b.values[c] = 0;
            continue;
        }
        for (int p : Tab().peers[c])
            b.candidates[p] = Without(b.candidates[p], Bit(values[c]));
    }
    // Filled squares still carry whatever marks no peer struck, so they are emptied last. The
    // searches take a non-empty mask to mean an open square.
    for (int c = 0; c < 81; ++c)
        if (b.values[c]) b.candidates[c] = 0;
    return b;
}

// Starts from the caller's marks instead of all nine digits, so candidates struck by earlier steps
// stay struck.
Board FromMarks(const Grid& values, const std::array<Mask, 81>& marks) {
    Board b;
    b.values = values;
    // This pass must be complete before peers are struck: it assigns whole masks, and in a single
    // loop it would bring back a digit just struck from a later square.
    for (int c = 0; c < 81; ++c) {
        if (b.values[c] > 9) b.values[c] = 0;
        b.candidates[c] = b.values[c] ? 0 : (marks[c] & AllDigits);
    }
    // A mark beside the same digit in a row, column or block was only not yet struck.
    for (int c = 0; c < 81; ++c)
        if (b.values[c])
            for (int p : Tab().peers[c])
                b.candidates[p] = Without(b.candidates[p], Bit(b.values[c]));
    return b;
}

namespace {

// This search and the one for hidden singles read only the candidate masks, so as long as singles
// turn up the scan's position table is not built.
std::optional<Step> NakedSingleIn(const Scan& sc) {
    const Board& b = sc.b;
    for (int c = 0; c < 81; ++c)
        if (!b.values[c] && Count(b.candidates[c]) == 1)
            return Placement(Technique::NakedSingle, c, LowDigit(b.candidates[c]), {});
    return std::nullopt;
}

}  // namespace

std::optional<Step> FindNakedSingle(const Board& b) {
    return NakedSingleIn(Scan(b));
}

namespace {

std::optional<Step> HiddenSingleIn(const Scan& sc) {
    const Board& b = sc.b;
    for (int h = 0; h < 27; ++h) {
        const auto& cells = Tab().house[h];
        Mask once = 0, twice = 0;
        for (int c : cells) {
            // Must come before the update of once, since it collects digits met in an earlier
            // square. Masks {1,2}, {2,3} and {3} give once {1,2,3} and twice {2,3}, which leaves 1
            // with a single place.
            twice |= once & b.candidates[c];
            once |= b.candidates[c];
        }
        const Mask single = Without(once, twice);
        if (!single) continue;
        const int d = LowDigit(single);
        for (int c : cells)
            if (b.candidates[c] & Bit(d)) return Placement(Technique::HiddenSingle, c, d, {h});
    }
    return std::nullopt;
}

}  // namespace

std::optional<Step> FindHiddenSingle(const Board& b) {
    return HiddenSingleIn(Scan(b));
}

namespace {

// The digit's squares in house `from` all lie in house `into`: it goes from the rest of `into`.
std::optional<Step> LockedCandidates(const Board& b, Technique t, int from, int into, int digit) {
    // The caller has to have checked that the digit's places in the first house all lie in the
    // second; here only the squares to clear are looked up.
    const auto& inFrom = Tab().house[from];
    auto outside = [&](int c) {
        return (b.candidates[c] & Bit(digit)) &&
               std::find(inFrom.begin(), inFrom.end(), c) == inFrom.end();
    };
    const auto& inInto = Tab().house[into];
    // With nothing to clear the pattern is no progress, and the caller goes on to the next digit
    // or house.
    if (std::none_of(inInto.begin(), inInto.end(), outside)) return std::nullopt;
    Step s;
    s.technique = t;
    s.digits = Bit(digit);
    s.houses = {from, into};
    for (int c : Tab().house[from])
        if (b.candidates[c] & s.digits) s.cells.push_back(c);
    for (int c : inInto)
        if (outside(c)) s.removals.push_back({c, digit});
    return s;
}

}  // namespace

namespace {

std::optional<Step> PointingIn(const Scan& sc) {
    const Board& b = sc.b;
    for (int block = 18; block < 27; ++block)
        for (int d = 1; d <= 9; ++d) {
            const unsigned pos = sc.Pos(block, Bit(d));
            // No position means that the digit is already placed, and one position is a hidden
            // single, which has its own search.
            if (Count(pos) < 2) continue;
            // A block's positions run row by row, three to a row.
            for (int i = 0; i < 3; ++i)
                if ((pos & ~(7u << (3 * i))) == 0) {
                    // Positions 3 and 4 (0b11000) fit the mask for i = 1, and the square at
                    // position 3 tells which row of the board that is.
                    const int row = RowOf(Tab().house[block][3 * i]);
                    if (auto s = LockedCandidates(b, Technique::Pointing, block, row, d)) return s;
                }
            // 0x49 has bits 0, 3 and 6, the left column of a block, and the shift by i moves it to
            // the next columns. Two positions or more cannot fit both a row and a column.
            for (int i = 0; i < 3; ++i)
                if ((pos & ~(0x49u << i)) == 0) {
                    const int col = ColOf(Tab().house[block][i]);
                    if (auto s = LockedCandidates(b, Technique::Pointing, block, 9 + col, d))
                        return s;
                }
        }
    return std::nullopt;
}

}  // namespace

std::optional<Step> FindPointing(const Board& b) {
    return PointingIn(Scan(b));
}

namespace {

std::optional<Step> ClaimingIn(const Scan& sc) {
    const Board& b = sc.b;
    for (int line = 0; line < 18; ++line)
        for (int d = 1; d <= 9; ++d) {
            const unsigned pos = sc.Pos(line, Bit(d));
            if (Count(pos) < 2) continue;
            // A row and a column alike cross three blocks with three positions in each, so one
            // test serves both, and position 3 * i names the block.
            for (int i = 0; i < 3; ++i)
                if ((pos & ~(7u << (3 * i))) == 0) {
                    const int block = 18 + BlockOf(Tab().house[line][3 * i]);
                    if (auto s = LockedCandidates(b, Technique::Claiming, line, block, d)) return s;
                }
        }
    return std::nullopt;
}

}  // namespace

std::optional<Step> FindClaiming(const Board& b) {
    return ClaimingIn(Scan(b));
}

namespace {

Technique SubsetTechnique(bool hidden, int size) {
    static const Technique naked[] = {Technique::NakedPair, Technique::NakedTriple,
                                      Technique::NakedQuad};
    static const Technique hid[] = {Technique::HiddenPair, Technique::HiddenTriple,
                                    Technique::HiddenQuad};
    // Sizes 2..4 become indexes 0..2; no other size may be passed.
    return (hidden ? hid : naked)[size - 2];
}

// Counts by masks, not by values, because filled squares have an empty mask.
int EmptyIn(const Board& b, int h) {
    int n = 0;
    for (int c : Tab().house[h])
        if (b.candidates[c]) ++n;
    return n;
}

}  // namespace

namespace {

std::optional<Step> NakedSubsetIn(const Scan& sc, int size) {
    const Board& b = sc.b;
    for (int h = 0; h < 27; ++h) {
        // When the house has no more than size open squares, no other square is left that could
        // lose a digit.
        if (EmptyIn(b, h) <= size) continue;
        const auto& cells = Tab().house[h];
        std::array<int, 9> pool{};
        int n = 0;
        // A square with more than size candidates cannot belong to the subset, and one with a
        // single candidate is a naked single. Leaving both out keeps the number of combinations
        // low.
        for (int c : cells)
            if (const int k = Count(b.candidates[c]); k >= 2 && k <= size) pool[n++] = c;
        std::optional<Step> found;
        ForEachCombination(n, size, [&](const std::array<int, 4>& idx) {
            Mask u = 0;
            for (int i = 0; i < size; ++i)
                u |= b.candidates[pool[idx[i]]];
            // Squares {1,2}, {2,3} and {1,3} unite to three digits, so these three squares use up
            // 1, 2 and 3 and the rest of the house loses them. None of the squares has to hold all
            // three.
            if (Count(u) != size) return false;
            Step s;
            s.technique = SubsetTechnique(false, size);
            s.digits = u;
            s.houses = {h};
            for (int i = 0; i < size; ++i)
                s.cells.push_back(pool[idx[i]]);
            for (int c : cells)
                if (!Contains(s.cells, c)) AddRemovals(s.removals, c, b.candidates[c] & u);
            // Returning false here goes on with the next combination, as a later subset in the
            // same house may still remove something.
            if (s.removals.empty()) return false;
            found = std::move(s);
            return true;
        });
        if (found) return found;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Step> FindNakedSubset(const Board& b, int size) {
    return NakedSubsetIn(Scan(b), size);
}

namespace {

// The naked search with squares and digits exchanged: the pool holds digits, and the masks united
// are their positions in the house.
std::optional<Step> HiddenSubsetIn(const Scan& sc, int size) {
    const Board& b = sc.b;
    for (int h = 0; h < 27; ++h) {
        if (EmptyIn(b, h) <= size) continue;
        const auto& cells = Tab().house[h];
        std::array<int, 9> pool{};
        std::array<unsigned, 10> pos{};
        int n = 0;
        for (int d = 1; d <= 9; ++d) {
            pos[d] = sc.Pos(h, Bit(d));
            if (const int k = Count(pos[d]); k >= 2 && k <= size) pool[n++] = d;
        }
        std::optional<Step> found;
        ForEachCombination(n, size, [&](const std::array<int, 4>& idx) {
            unsigned u = 0;
            Mask digits = 0;
            for (int i = 0; i < size; ++i) {
                u |= pos[pool[idx[i]]];
                digits |= Bit(pool[idx[i]]);
            }
            // If 4 and 7 both stand only at positions 2 and 5 (0b100100), the union has two
            // positions. Those two squares then hold 4 and 7 in some order and lose their other
            // candidates.
            if (Count(u) != size) return false;
            Step s;
            s.technique = SubsetTechnique(true, size);
            s.digits = digits;
            s.houses = {h};
            for (int j = 0; j < 9; ++j)
                if (u & (1u << j)) {
                    s.cells.push_back(cells[j]);
                    AddRemovals(s.removals, cells[j], Without(b.candidates[cells[j]], digits));
                }
            if (s.removals.empty()) return false;
            found = std::move(s);
            return true;
        });
        if (found) return found;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Step> FindHiddenSubset(const Board& b, int size) {
    return HiddenSubsetIn(Scan(b), size);
}

namespace {

std::optional<Step> FishIn(const Scan& sc, int size) {
    const Board& b = sc.b;
    static const Technique fish[] = {Technique::XWing, Technique::Swordfish, Technique::Jellyfish};
    for (int d = 1; d <= 9; ++d)
        for (int base = 0; base < 18; base += 9) {
            // Base 0 pairs rows with columns as cover, and base 9 pairs columns with rows, so both
            // directions share the code below.
            const int cover = 9 - base;
            std::array<int, 9> pool{};
            std::array<unsigned, 9> pos{};
            int n = 0;
            for (int i = 0; i < 9; ++i) {
                pos[i] = sc.Pos(base + i, Bit(d));
                if (const int k = Count(pos[i]); k >= 2 && k <= size) pool[n++] = i;
            }
            std::optional<Step> found;
            ForEachCombination(n, size, [&](const std::array<int, 4>& idx) {
                unsigned u = 0, lines = 0;
                for (int i = 0; i < size; ++i) {
                    u |= pos[pool[idx[i]]];
                    lines |= 1u << pool[idx[i]];
                }
                // If 5 stands only in columns 3 and 8 in both row 2 and row 6, the two rows use up
                // both columns between them. The 5 of each column is then in one of these rows and
                // goes from the column's other rows.
                if (Count(u) != size) return false;
                Step s;
                s.technique = fish[size - 2];
                s.digits = Bit(d);
                // Base lines go in first, then the same number of cover lines: DescribeFish splits
                // the list in the middle.
                for (int i = 0; i < size; ++i)
                    s.houses.push_back(base + pool[idx[i]]);
                for (int j = 0; j < 9; ++j)
                    if (u & (1u << j)) s.houses.push_back(cover + j);
                for (int j = 0; j < 9; ++j) {
                    if (!(u & (1u << j))) continue;
                    const auto& line = Tab().house[cover + j];
                    for (int i = 0; i < 9; ++i) {
                        if (!(b.candidates[line[i]] & Bit(d))) continue;
                        // Position i of a cover line lies on base line i in both directions, so
                        // this bit tells the pattern's squares from those to clear.
                        if (lines & (1u << i))
                            s.cells.push_back(line[i]);
                        else
                            s.removals.push_back({line[i], d});
                    }
                }
                if (s.removals.empty()) return false;
                // The squares were gathered one cover line at a time, which for base rows means
                // column by column. Sorting puts them in board order; the removals share one
                // digit, so comparing squares is enough.
                std::sort(s.cells.begin(), s.cells.end());
                std::sort(s.removals.begin(), s.removals.end(),
                          [](const Removal& x, const Removal& y) { return x.cell < y.cell; });
                found = std::move(s);
                return true;
            });
            if (found) return found;
        }
    return std::nullopt;
}

}  // namespace

std::optional<Step> FindFish(const Board& b, int size) {
    return FishIn(Scan(b), size);
}

namespace {

std::optional<Step> XYWingIn(const Scan& sc) {
    const Board& b = sc.b;
    const auto& cand = b.candidates;
    for (int p = 0; p < 81; ++p) {
        if (Count(cand[p]) != 2) continue;
        for (int a : Tab().peers[p]) {
            if (Count(cand[a]) != 2 || Count(cand[a] & cand[p]) != 1) continue;
            const Mask z = Without(cand[a], cand[p]);
            // With pivot {1,2} and first wing {1,3}, z is {3} and the second wing must be exactly
            // {2,3}. Whether the pivot becomes 1 or 2, one of the wings becomes 3.
            const Mask want = Without(cand[p], cand[a]) | z;
            for (int c : Tab().peers[p]) {
                if (c == a || cand[c] != want) continue;
                Step s;
                s.technique = Technique::XYWing;
                s.cells = {p, a, c};
                s.digits = cand[p] | z;
                // Only the wings have to be seen. The pivot cannot hold z, so it plays no part in
                // where z is cleared.
                s.removals = SeenByAll(b, {a, c}, z);
                std::erase_if(s.removals, [p](const Removal& r) { return r.cell == p; });
                if (!s.removals.empty()) return s;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<Step> FindXYWing(const Board& b) {
    return XYWingIn(Scan(b));
}

namespace {

std::optional<Step> XYZWingIn(const Scan& sc) {
    const Board& b = sc.b;
    const auto& cand = b.candidates;
    for (int p = 0; p < 81; ++p) {
        if (Count(cand[p]) != 3) continue;
        for (int a : Tab().peers[p]) {
            if (Count(cand[a]) != 2 || Without(cand[a], cand[p])) continue;
            for (int c : Tab().peers[p]) {
                // Taking c above a tests each pair of wings once. Equal wings would share two
                // digits, while the argument needs exactly one.
                if (c <= a || Count(cand[c]) != 2 || Without(cand[c], cand[p]) ||
                    cand[c] == cand[a])
                    continue;
                Step s;
                s.technique = Technique::XYZWing;
                s.cells = {p, a, c};
                s.digits = cand[p];
                // Pivot {1,2,3} with wings {1,3} and {2,3} shares 3. Here the pivot may be the 3
                // itself, so a square must see all three to lose it.
                s.removals = SeenByAll(b, {p, a, c}, cand[a] & cand[c]);
                if (!s.removals.empty()) return s;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<Step> FindXYZWing(const Board& b) {
    return XYZWingIn(Scan(b));
}

namespace {

// The two squares of a house holding the digit, when there are exactly two.
bool ConjugatePair(const Scan& sc, int h, Mask bit, int& p, int& q) {
    const unsigned pos = sc.Pos(h, bit);
    if (Count(pos) != 2) return false;
    p = Tab().house[h][std::countr_zero(pos)];
    // For 0b10000100 the lowest bit gives position 2 and 31 - 24 gives position 7. Positions
    // ascend with square numbers, so p is below q. On false both stay unset.
    q = Tab().house[h][31 - std::countl_zero(pos)];
    return true;
}

}  // namespace

namespace {

std::optional<Step> WWingIn(const Scan& sc) {
    const Board& b = sc.b;
    const auto& cand = b.candidates;
    for (int a = 0; a < 81; ++a) {
        if (Count(cand[a]) != 2) continue;
        for (int c = a + 1; c < 81; ++c) {
            // Two squares with the same pair that see each other are a naked pair, which has its
            // own search.
            if (cand[c] != cand[a] || Sees(a, c)) continue;
            // Both digits of the pair are tried as the link, since either may have the house with
            // two places; the other one is then cleared.
            for (Mask link = cand[a]; link; link &= link - 1) {
                const Mask x = Bit(LowDigit(link));
                const Mask y = Without(cand[a], x);
                for (int h = 0; h < 27; ++h) {
                    int p, q;
                    if (!ConjugatePair(sc, h, x, p, q)) continue;
                    if (p == a || p == c || q == a || q == c) continue;
                    // Let both squares be {1,4} and 1 be possible only at p and q in this house.
                    // If both squares were 1, p and q would each see a 1 and the house would have
                    // none. So at least one of them is 4.
                    if (!((Sees(p, a) && Sees(q, c)) || (Sees(p, c) && Sees(q, a)))) continue;
                    Step s;
                    s.technique = Technique::WWing;
                    s.cells = {a, c, p, q};
                    s.digits = cand[a];
                    s.houses = {h};
                    s.removals = SeenByAll(b, {a, c}, y);
                    if (!s.removals.empty()) return s;
                }
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<Step> FindWWing(const Board& b) {
    return WWingIn(Scan(b));
}

namespace {

// One chain of conjugate pairs of a digit, its squares in two colours.
struct Chain {
    std::vector<int> cells;  // ascending
    // 0 or 1 for the two colours and -1 for a square off the chain, which is how ColouringStep
    // tells them apart.
    std::array<int, 81> colour;
};

// Each link forces the digit into one of its two ends, so along the chain one colour is true and
// the other false. The chain must be coloured completely before the call.
std::optional<Step> ColouringStep(const Board& b, const Chain& chain, int d) {
    Step s;
    s.technique = Technique::SimpleColouring;
    s.cells = chain.cells;
    s.digits = Bit(d);
    // Two squares of one colour in a house: that colour is false everywhere.
    for (int k = 0; k < 2; ++k)
        for (std::size_t i = 0; i < chain.cells.size(); ++i)
            for (std::size_t j = i + 1; j < chain.cells.size(); ++j) {
                const int u = chain.cells[i], v = chain.cells[j];
                if (chain.colour[u] != k || chain.colour[v] != k || !Sees(u, v)) continue;
                for (int c : chain.cells)
                    if (chain.colour[c] == k) s.removals.push_back({c, d});
                // Returning here keeps the two rules apart: these removals lie on the chain, those
                // below lie off it, and Describe reads from the first removal which rule applied.
                return s;
            }
    // A square off the chain that sees both colours: one of them holds the digit.
    for (int c = 0; c < 81; ++c) {
        if (!(b.candidates[c] & Bit(d)) || chain.colour[c] >= 0) continue;
        bool seen[2] = {false, false};
        for (int o : chain.cells)
            if (Sees(c, o)) seen[chain.colour[o]] = true;
        if (seen[0] && seen[1]) s.removals.push_back({c, d});
    }
    if (s.removals.empty()) return std::nullopt;
    return s;
}

}  // namespace

namespace {

std::optional<Step> SimpleColouringIn(const Scan& sc) {
    const Board& b = sc.b;
    for (int d = 1; d <= 9; ++d) {
        // A square lies in three houses and has at most one partner in each, so three links are
        // enough.
        std::array<std::array<int, 3>, 81> links{};
        std::array<int, 81> nLinks{};
        for (int h = 0; h < 27; ++h) {
            int p, q;
            if (!ConjugatePair(sc, h, Bit(d), p, q)) continue;
            // Two squares that share both a line and a block can be a pair in each of these
            // houses. The second time the link must not be stored again.
            auto add = [&](int from, int to) {
                for (int i = 0; i < nLinks[from]; ++i)
                    if (links[from][i] == to) return;
                links[from][nLinks[from]++] = to;
            };
            add(p, q);
            add(q, p);
        }
        std::array<bool, 81> done{};
        for (int start = 0; start < 81; ++start) {
            if (!nLinks[start] || done[start]) continue;
            Chain chain;
            chain.colour.fill(-1);
            chain.cells = {start};
            chain.colour[start] = 0;
            // Breadth-first: the vector grows while it is walked, so the loop uses an index and
            // reads the size anew. Colours alternate along the links; in a chain A-B-C, A and C
            // get 0 and B gets 1.
            for (std::size_t i = 0; i < chain.cells.size(); ++i) {
                const int at = chain.cells[i];
                // Marks the square for the outer loop too, so that the same chain is not built
                // again from another of its squares.
                done[at] = true;
                for (int j = 0; j < nLinks[at]; ++j)
                    if (const int next = links[at][j]; chain.colour[next] < 0) {
                        chain.colour[next] = 1 - chain.colour[at];
                        chain.cells.push_back(next);
                    }
            }
            // A lone pair can clear a square only when it shares both a line and a block, and
            // Pointing or Claiming already covers that case.
            if (chain.cells.size() < 3) continue;
            std::sort(chain.cells.begin(), chain.cells.end());
            if (auto s = ColouringStep(b, chain, d)) return s;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<Step> FindSimpleColouring(const Board& b) {
    return SimpleColouringIn(Scan(b));
}

namespace {

std::optional<Step> UniqueRectangle1In(const Scan& sc) {
    const Board& b = sc.b;
    const auto& cand = b.candidates;
    for (int r1 = 0; r1 < 9; ++r1)
        for (int r2 = r1 + 1; r2 < 9; ++r2)
            for (int c1 = 0; c1 < 9; ++c1) {
                // An early way out: three of the four corners must have two candidates, so a left
                // side with none can reach two at best and is dropped before the inner loop.
                const int left = (Count(cand[r1 * 9 + c1]) == 2) + (Count(cand[r2 * 9 + c1]) == 2);
                if (!left || !cand[r1 * 9 + c1] || !cand[r2 * 9 + c1]) continue;
                for (int c2 = c1 + 1; c2 < 9; ++c2) {
                    if (left + (Count(cand[r1 * 9 + c2]) == 2) + (Count(cand[r2 * 9 + c2]) == 2) <
                        3)
                        continue;
                    // Two blocks exactly: one band and two stacks, or one stack and two bands.
                    if ((r1 / 3 == r2 / 3) == (c1 / 3 == c2 / 3)) continue;
                    const std::array<int, 4> corner = {r1 * 9 + c1, r1 * 9 + c2, r2 * 9 + c1,
                                                       r2 * 9 + c2};
                    // Three corners hold the same two candidates only; the fourth, the roof,
                    // holds them and more.
                    for (int roof : corner) {
                        Mask pair = 0;
                        bool floors = true;
                        for (int c : corner) {
                            if (c == roof) continue;
                            if (Count(cand[c]) != 2 || (pair && cand[c] != pair)) floors = false;
                            pair = cand[c];
                        }
                        // With floors {3,8} and roof {3,5,8}, a roof of 3 or 8 would leave four
                        // squares where the two digits can be swapped for a second solution. So
                        // the roof loses both. The argument holds only for a puzzle with one
                        // solution.
                        if (!floors || (cand[roof] & pair) != pair || cand[roof] == pair) continue;
                        Step s;
                        s.technique = Technique::UniqueRectangle1;
                        s.cells.assign(corner.begin(), corner.end());
                        s.digits = pair;
                        AddRemovals(s.removals, roof, pair);
                        return s;
                    }
                }
            }
    return std::nullopt;
}

}  // namespace

std::optional<Step> FindUniqueRectangle1(const Board& b) {
    return UniqueRectangle1In(Scan(b));
}

std::optional<Step> FindGuess(const Board& b, const Grid& solution) {
    int best = -1;
    for (int c = 0; c < 81; ++c)
        if (!b.values[c] && b.candidates[c] &&
            (best < 0 || Count(b.candidates[c]) < Count(b.candidates[best])))
            best = c;
    if (best < 0 || solution[best] < 1 || solution[best] > 9) return std::nullopt;
    Step s = Placement(Technique::Guess, best, solution[best], {});
    // Replaces the single digit set by Placement with all candidates of the square, which Describe
    // lists.
    s.digits = b.candidates[best];
    return s;
}

namespace {

std::optional<Step> FindIn(Technique t, const Scan& sc, const Grid* solution) {
    const Board& b = sc.b;
    switch (t) {
        case Technique::NakedSingle:
            return NakedSingleIn(sc);
        case Technique::HiddenSingle:
            return HiddenSingleIn(sc);
        case Technique::Pointing:
            return PointingIn(sc);
        case Technique::Claiming:
            return ClaimingIn(sc);
        case Technique::NakedPair:
            return NakedSubsetIn(sc, 2);
        case Technique::NakedTriple:
            return NakedSubsetIn(sc, 3);
        case Technique::NakedQuad:
            return NakedSubsetIn(sc, 4);
        case Technique::HiddenPair:
            return HiddenSubsetIn(sc, 2);
        case Technique::HiddenTriple:
            return HiddenSubsetIn(sc, 3);
        case Technique::HiddenQuad:
            return HiddenSubsetIn(sc, 4);
        case Technique::XWing:
            return FishIn(sc, 2);
        case Technique::Swordfish:
            return FishIn(sc, 3);
        case Technique::Jellyfish:
            return FishIn(sc, 4);
        case Technique::XYWing:
            return XYWingIn(sc);
        case Technique::XYZWing:
            return XYZWingIn(sc);
        case Technique::WWing:
            return WWingIn(sc);
        case Technique::SimpleColouring:
            return SimpleColouringIn(sc);
        case Technique::UniqueRectangle1:
            return UniqueRectangle1In(sc);
        case Technique::Guess: {
            if (solution) return FindGuess(b, *solution);
            // Solves from the placed values alone, so candidates struck by earlier steps do not
            // enter. A caller that needs several guesses saves this search by passing the
            // solution.
            const auto solved = Solve(b.values);
            if (!solved) return std::nullopt;
            return FindGuess(b, *solved);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<Step> Find(Technique t, const Board& b, const Grid* solution) {
    return FindIn(t, Scan(b), solution);
}

bool Broken(const Board& b) {
    for (int c = 0; c < 81; ++c)
        if (!b.values[c] && !b.candidates[c]) return true;
    // Looks for two contradictions: a digit placed twice, and a digit with no place left. If no
    // value and no candidate in a row offers 7, the row cannot be completed even though each of
    // its open squares still has candidates.
    for (int h = 0; h < 27; ++h) {
        Mask have = 0, placed = 0;
        for (int c : Tab().house[h]) {
            if (b.values[c]) {
                if (placed & Bit(b.values[c])) return true;
                placed |= Bit(b.values[c]);
            }
            have |= b.values[c] ? Bit(b.values[c]) : b.candidates[c];
        }
        if (have != AllDigits) return true;
    }
    return false;
}

namespace {

// Tries the techniques in enum order, which is also the order of rising scores, and stops at the
// first that gives a step. They share one scan. With mayGuess false the last one, Guess, is left
// out, so that Rate can supply its own solution.
std::optional<Step> SimplestStep(const Board& b, const Grid* solution, bool mayGuess = true) {
    const Scan sc(b);
    for (int t = 0; t < TechniqueCount - (mayGuess ? 0 : 1); ++t)
        if (auto s = FindIn(static_cast<Technique>(t), sc, solution)) return s;
    return std::nullopt;
}

bool Full(const Board& b) {
    return std::find(b.values.begin(), b.values.end(), 0) == b.values.end();
}

}  // namespace

std::optional<Step> FindStep(const Board& b, const Grid* solution) {
    // The searches prove something only while the digits still have their places, so a
    // contradictory board gives no step; a full one needs none.
    if (Broken(b) || Full(b)) return std::nullopt;
    return SimplestStep(b, solution);
}

// Works on the board in place and does not check the step against it, so the step should come from
// this same board. A placement strikes the peers here, while other steps list their removals.
void Apply(Board& b, const Step& s) {
    if (s.placeCell >= 0) {
        b.values[s.placeCell] = static_cast<std::uint8_t>(s.placeDigit);
        b.candidates[s.placeCell] = 0;
        for (int p : Tab().peers[s.placeCell])
            b.candidates[p] = Without(b.candidates[p], Bit(s.placeDigit));
    }
    for (const Removal& r : s.removals)
        b.candidates[r.cell] = Without(b.candidates[r.cell], Bit(r.digit));
}

namespace {

struct SearchState {
    Grid values{};
    std::array<Mask, 81> cand{};
    // Counts squares with a value, so that Search knows a complete grid by 81 without walking the
    // board.
    int filled = 0;
};

// False means a contradiction: the digit was no longer open in the square, or an open peer lost
// its last candidate. The state is then half changed and must be dropped.
bool Assign(SearchState& s, int c, int d) {
    if (!(s.cand[c] & Bit(d))) return false;
    s.values[c] = static_cast<std::uint8_t>(d);
    s.cand[c] = 0;
    ++s.filled;
    for (int p : Tab().peers[c])
        if (!s.values[p]) {
            s.cand[p] = Without(s.cand[p], Bit(d));
            if (!s.cand[p]) return false;
        }
    return true;
}

// Singles until none is left; false on a contradiction.
bool Propagate(SearchState& s) {
    for (bool progress = true; progress;) {
        progress = false;
        for (int c = 0; c < 81; ++c)
            if (!s.values[c] && Count(s.cand[c]) == 1) {
                if (!Assign(s, c, LowDigit(s.cand[c]))) return false;
                progress = true;
            }
        for (int h = 0; h < 27; ++h) {
            Mask once = 0, twice = 0, placed = 0;
            for (int c : Tab().house[h]) {
                if (s.values[c]) placed |= Bit(s.values[c]);
                twice |= once & s.cand[c];
                once |= s.cand[c];
            }
            // A digit neither placed nor open in the house cannot be put anywhere, so this branch
            // has no solution.
            if ((once | placed) != AllDigits) return false;
            // The mask is fixed before the assignments below. If one square is the only place for
            // both 3 and 7, it takes 3, and 7 then finds no square. As progress is set, another
            // pass runs and fails at the test above at the latest.
            for (Mask m = Without(once, twice | placed); m; m &= m - 1) {
                const int d = LowDigit(m);
                for (int c : Tab().house[h])
                    if (s.cand[c] & Bit(d)) {
                        if (!Assign(s, c, d)) return false;
                        progress = true;
                        break;
                    }
            }
        }
    }
    return true;
}

bool Search(SearchState& s) {
    if (!Propagate(s)) return false;
    if (s.filled == 81) return true;
    int best = -1;
    // The fewest candidates give the fewest branches. A square with none would be chosen as well;
    // the loop below then has nothing to try and the branch fails.
    for (int c = 0; c < 81; ++c)
        if (!s.values[c] && (best < 0 || Count(s.cand[c]) < Count(s.cand[best]))) best = c;
    for (Mask m = s.cand[best]; m; m &= m - 1) {
        // Each try works on a copy, so a failed branch needs no undoing, and s takes over the
        // result only on success.
        SearchState next = s;
        if (Assign(next, best, LowDigit(m)) && Search(next)) {
            s = next;
            return true;
        }
    }
    return false;
}

}  // namespace

// Returns the first solution the search reaches and does not tell whether there are others. Values
// above 9 and clashing givens are refused before the search starts.
std::optional<Grid> Solve(const Grid& values) {
    int filled = 0;
    for (int c = 0; c < 81; ++c) {
        if (values[c] > 9) return std::nullopt;
        if (!values[c]) continue;
        ++filled;
        for (int p : Tab().peers[c])
            if (values[p] == values[c]) return std::nullopt;
    }
    SearchState state;
    const Board b = FromGrid(values);
    state.values = values;
    state.cand = b.candidates;
    // Assign only adds to this count, so it must start at the number of givens; otherwise a
    // complete grid would not reach 81.
    state.filled = filled;
    if (!Search(state)) return std::nullopt;
    return state.values;
}

Rating Rate(const Grid& puzzle) {
    Rating r;
    // Givens that clash return the rating as it was initialised. A puzzle found to have no
    // solution at its first guess returns later, with the steps and score counted up to that
    // point.
    if (!SolutionCount::Consistent(puzzle)) return r;
    // The solution is needed for guesses only, so it is searched at the first one. Sound steps
    // keep the board whole: no need to check it on the way.
    std::optional<Grid> solution;
    Board b = FromGrid(puzzle);
    // Each step fills a square or strikes a candidate that was still open, so the loop cannot go
    // round without progress.
    while (!Full(b)) {
        auto s = SimplestStep(b, nullptr, false);
        if (!s) {
            // Solved once and from the givens, so later guesses follow the same solution as the
            // first.
            if (!solution) solution = Solve(puzzle);
            if (!solution) return r;
            s = FindGuess(b, *solution);
        }
        if (!s) break;
        if (!s) break;
        // Compares by enum order, so a technique listed later counts as harder.
        r.hardest = std::max(r.hardest, s->technique);
        r.score += Score(s->technique);
        ++r.steps;
        Apply(b, *s);
    }
    r.solved = Full(b);
    return r;
}

namespace {

std::string Num(int n) {
    return std::to_string(n);
}

// Rows and columns are counted from 1 in the text: square 41 becomes L5C6.
std::string SquareName(int c) {
    return std::string("L").append(Num(RowOf(c) + 1)).append("C").append(Num(ColOf(c) + 1));
}

std::string DigitList(Mask m, const char* sep = "–") {
    std::string out;
    for (; m; m &= m - 1) {
        if (!out.empty()) out += sep;
        out += Num(LowDigit(m));
    }
    return out;
}

// "2, 4 et 8"
std::string Enumerate(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // A single item gets no separator, since i is 0 there. For the last of several, i + 1
        // equals the size and the conjunction takes the comma's place.
        if (i) out += i + 1 == items.size() ? " et " : ", ";
        out += items[i];
    }
    return out;
}

// "1, 4 et 9"
std::string DigitWords(Mask m) {
    std::vector<std::string> digits;
    for (; m; m &= m - 1)
        digits.push_back(Num(LowDigit(m)));
    return Enumerate(digits);
}

std::string SquareList(const std::vector<int>& cells) {
    std::vector<std::string> names;
    for (int c : cells)
        names.push_back(SquareName(c));
    return Enumerate(names);
}

// "ligne 4", "colonne 2", "bloc 5"
std::string HouseWord(int h) {
    static const char* const word[] = {"ligne ", "colonne ", "bloc "};
    return word[h / 9] + Num(NumberOf(h));
}

// "dans la ligne 4", "dans le bloc 5"
std::string InHouse(int h) {
    // The article follows the noun's gender: rows and columns, below house 18, are feminine and
    // blocks masculine.
    return (h < 18 ? "dans la " : "dans le ") + HouseWord(h);
}

// "de la ligne", "du bloc"
std::string OfHouseKind(int h) {
    static const char* const of[] = {"de la ligne", "de la colonne", "du bloc"};
    return of[h / 9];
}

std::string TheDigit(int d) {
    return "le " + Num(d);
}

std::string AtSquare(int c) {
    return "en ligne " + Num(RowOf(c) + 1) + ", colonne " + Num(ColOf(c) + 1);
}

std::string DescribeSubset(const Step& s, bool hidden) {
    static const char* const count[] = {"deux", "trois", "quatre"};
    // A subset has as many squares as digits, so the number of squares picks the word: two squares
    // give index 0.
    const int size = static_cast<int>(s.cells.size());
    const std::string head = std::string(Name(s.technique)) + " " + DigitList(s.digits) + " " +
                             InHouse(s.houses[0]) + " : ";
    if (hidden)
        return head + "les autres candidats de ces " + count[size - 2] + " cases sont éliminés";
    return head + "ces chiffres sont éliminés des autres cases " + OfHouseKind(s.houses[0]);
}

std::string DescribeFish(const Step& s) {
    // FishIn stores base lines and then as many cover lines. Four houses therefore mean an X-Wing,
    // with entries 0 and 1 as base and 2 and 3 as cover.
    const std::size_t size = s.houses.size() / 2;
    const int d = LowDigit(s.digits);
    const bool rows = s.houses[0] < 9;
    std::vector<std::string> base, cover;
    for (std::size_t i = 0; i < size; ++i) {
        base.push_back(Num(NumberOf(s.houses[i])));
        cover.push_back(Num(NumberOf(s.houses[size + i])));
    }
    const std::string baseKind = rows ? "lignes" : "colonnes";
    const std::string coverKind = rows ? "colonnes" : "lignes";
    return std::string(Name(s.technique)) + " sur " + TheDigit(d) + " : en " + baseKind + " " +
           Enumerate(base) + ", " + TheDigit(d) + " n'est possible qu'en " + coverKind + " " +
           Enumerate(cover) + " ; il est éliminé des autres cases de ces " + coverKind;
}

// The wing searches clear a single digit, so the first removal is enough to name it. A step
// without removals gives 0.
int FirstRemovedDigit(const Step& s) {
    return s.removals.empty() ? 0 : s.removals[0].digit;
}

}  // namespace

// Reads the lists by position, as the searches filled them: cells[0] is a wing's pivot and
// houses[0] the house where the pattern stands. Changing that order in a search changes the
// sentence here.
std::string Describe(const Step& s) {
    const std::string name(Name(s.technique));
    switch (s.technique) {
        case Technique::NakedSingle:
            return name + " : " + AtSquare(s.placeCell) + ", seul " + TheDigit(s.placeDigit) +
                   " reste possible";
        case Technique::HiddenSingle: {
            const int h = s.houses[0];
            // The sentence already names the house, so for a row only the column is added and for
            // a column only the row. A block needs both.
            std::string where = AtSquare(s.placeCell);
            if (KindOf(h) == HouseKind::Row)
                where = "en colonne " + Num(ColOf(s.placeCell) + 1);
            else if (KindOf(h) == HouseKind::Column)
                where = "en ligne " + Num(RowOf(s.placeCell) + 1);
            return name + " : " + InHouse(h) + ", " + TheDigit(s.placeDigit) +
                   " ne peut aller qu'" + where;
        }
        case Technique::Pointing: {
            // The second house is the line that loses the digit; below 9 it is a row, otherwise a
            // column.
            const int line = s.houses[1];
            return name + " : " + InHouse(s.houses[0]) + ", " + TheDigit(LowDigit(s.digits)) +
                   " n'est possible qu'en " + HouseWord(line) + " ; il est éliminé du reste de " +
                   (line < 9 ? "cette ligne" : "cette colonne");
        }
        case Technique::Claiming:
            return name + " : " + InHouse(s.houses[0]) + ", " + TheDigit(LowDigit(s.digits)) +
                   " n'est possible que dans le " + HouseWord(s.houses[1]) +
                   " ; il est éliminé du reste de ce bloc";
        case Technique::NakedPair:
        case Technique::NakedTriple:
        case Technique::NakedQuad:
            return DescribeSubset(s, false);
        case Technique::HiddenPair:
        case Technique::HiddenTriple:
        case Technique::HiddenQuad:
            return DescribeSubset(s, true);
        case Technique::XWing:
        case Technique::Swordfish:
        case Technique::Jellyfish:
            return DescribeFish(s);
        case Technique::XYWing: {
            // The step's digits are the pivot's pair and z. Taking z out gives the pivot back:
            // {1,2,3} without 3 is printed as 1–2.
            const int z = FirstRemovedDigit(s);
            return name + " : pivot " + SquareName(s.cells[0]) + " (" +
                   DigitList(Without(s.digits, Bit(z))) + "), pinces " + SquareName(s.cells[1]) +
                   " et " + SquareName(s.cells[2]) + " ; l'une des pinces est un " + Num(z) +
                   ", qui est éliminé des cases qui voient les deux pinces";
        }
        case Technique::XYZWing:
            return name + " : pivot " + SquareName(s.cells[0]) + " (" + DigitList(s.digits) +
                   "), pinces " + SquareName(s.cells[1]) + " et " + SquareName(s.cells[2]) +
                   " ; l'une des trois cases est un " + Num(FirstRemovedDigit(s)) +
                   ", qui est éliminé des cases qui les voient toutes";
        case Technique::WWing: {
            const int y = FirstRemovedDigit(s);
            // The digit of the pair that is not cleared is the link: with {1,4} and 4 cleared, it
            // is 1, and cells[2] and cells[3] are its only two places in the house.
            const int x = LowDigit(Without(s.digits, Bit(y)));
            return name + " : " + SquareName(s.cells[0]) + " et " + SquareName(s.cells[1]) + " (" +
                   DigitList(s.digits) + ") sont reliées par " + TheDigit(x) + " " +
                   InHouse(s.houses[0]) + " (" + SquareName(s.cells[2]) + " ou " +
                   SquareName(s.cells[3]) + ") ; l'une des deux est un " + Num(y) +
                   ", qui est éliminé des cases qui les voient toutes deux";
        }
        case Technique::SimpleColouring: {
            const int d = LowDigit(s.digits);
            // The first removal lies on the chain only when two squares of one colour see each
            // other and that colour falls. Otherwise the removals lie off the chain and the second
            // sentence fits.
            const bool wrap = !s.removals.empty() && Contains(s.cells, s.removals[0].cell);
            const std::string head =
                name + " sur " + TheDigit(d) + " : les paires conjuguées relient " +
                Num(static_cast<int>(s.cells.size())) +
                " cases en deux couleurs, dont l'une porte " + TheDigit(d) + " ; ";
            if (wrap)
                return head + "deux cases d'une même couleur se voient, donc cette couleur perd " +
                       TheDigit(d);
            return head + TheDigit(d) + " est éliminé des cases qui voient les deux couleurs";
        }
        // The removals of this technique all lie on the roof, so the first one names the square.
        case Technique::UniqueRectangle1:
            return name + " " + DigitList(s.digits) + " (" + SquareList(s.cells) +
                   ") : pour éviter deux solutions, les candidats " + DigitWords(s.digits) +
                   " sont éliminés de la case " +
                   SquareName(s.removals.empty() ? 0 : s.removals[0].cell);
        case Technique::Guess:
            return "Aucune technique ne s'applique, il faut deviner : " + AtSquare(s.placeCell) +
                   " (candidats " + DigitWords(s.digits) + "), la solution porte " +
                   TheDigit(s.placeDigit);
    }
    return name;
}

}  // namespace Techniques
