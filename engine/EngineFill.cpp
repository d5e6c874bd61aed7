// SPDX-License-Identifier: GPL-3.0-or-later
// The fill: singles, guesses among the squares with the fewest open marks, and its time limit.
#include "engine/EngineState.h"
#include "services/Platform.h"

namespace ExcelProcs {

namespace internal {

Clock::time_point Now() {
    return gEngine.now ? gEngine.now() : Clock::now();
}

namespace {

// The lowest and the top bit of every 10-bit field of each word: six fields in the first word,
// three in the second.
constexpr std::uint64_t FieldOnesOf(int fields) {
    std::uint64_t m = 0;
    for (int f = 0; f < fields; ++f)
        m |= std::uint64_t{1} << (10 * f);
    return m;
}
constexpr std::uint64_t FieldOnes[2] = {FieldOnesOf(6), FieldOnesOf(3)};
constexpr std::uint64_t FieldTops[2] = {FieldOnes[0] << 9, FieldOnes[1] << 9};

// The squares of a row outside a block, and of a block outside a column, in both arrangements:
// what a digit locked in the intersection of the two cannot occupy.
struct SquaresBoth {
    Bits128 inRows, inBlocks;
};

struct LockedTables {
    // [b][i]: row i (0..2) of block b's band outside block b.
    std::array<std::array<SquaresBoth, 3>, 10> rowOutsideBlock{};
    // [c][k]: the block of column c's stack in band k (0..2) outside column c.
    std::array<std::array<SquaresBoth, 3>, 10> blockOutsideCol{};

    constexpr LockedTables() {
        auto add = [](SquaresBoth& set, int s) {
            set.inRows.w[L.rowWord[s]] |= std::uint64_t{1} << L.rowBit[s];
            set.inBlocks.w[L.blockWord[s]] |= std::uint64_t{1} << L.blockBit[s];
        };
        for (int s = 1; s <= 81; ++s) {
            const int r = G.row[s], c = G.col[s], b = G.block[s];
            for (int other = 1; other <= 9; ++other)
                if (other != b && (other - 1) / 3 == (b - 1) / 3)
                    add(rowOutsideBlock[static_cast<std::size_t>(other)]
                                       [static_cast<std::size_t>((r - 1) % 3)],
                        s);
            for (int line = 1; line <= 9; ++line)
                if (line != c && (line - 1) / 3 == (c - 1) / 3)
                    add(blockOutsideCol[static_cast<std::size_t>(line)]
                                       [static_cast<std::size_t>((r - 1) / 3)],
                        s);
        }
    }
};
inline constexpr LockedTables Locked;

// Every field of word w holding the 9-bit pattern m.
constexpr std::uint64_t Repeat(unsigned m, int w) {
    return FieldOnes[w] * m;
}

// Bit-sliced counts of open marks for every square at once: count bit i of square s is bit s of
// slice[i] (row arrangement). Filled squares count 0, as CandidateCount says.
struct Counts {
    Bits128 slice[4];
};

Counts CountOpenMarks() {
    const BoardState& board = WorkBoard();
    Counts c;
    for (int w = 0; w < 2; ++w) {
        std::uint64_t c0 = 0, c1 = 0, c2 = 0, c3 = 0;
        for (int d = 1; d <= 9; ++d) {
            const std::uint64_t x = board.byRows[w][d];
            const std::uint64_t k0 = c0 & x;
            c0 ^= x;
            const std::uint64_t k1 = c1 & k0;
            c1 ^= k0;
            const std::uint64_t k2 = c2 & k1;
            c2 ^= k1;
            c3 |= k2;
        }
        const std::uint64_t empty = board.emptyByRows.w[w];
        c.slice[0].w[w] = c0 & empty;
        c.slice[1].w[w] = c1 & empty;
        c.slice[2].w[w] = c2 & empty;
        c.slice[3].w[w] = c3 & empty;
    }
    return c;
}

// The squares whose count is n.
Bits128 WithCount(const Counts& c, int n) {
    Bits128 out;
    for (int w = 0; w < 2; ++w) {
        std::uint64_t m = L.allInRows.w[w];
        for (int i = 0; i < 4; ++i)
            m &= ((n >> i) & 1) ? c.slice[i].w[w] : ~c.slice[i].w[w];
        out.w[w] = m;
    }
    return out;
}

// The squares PickGuessCell draws from: those with the fewest open marks (at least one).
Bits128 GuessSquares() {
    const Counts c = CountOpenMarks();
    for (int n = 1; n <= 9; ++n) {
        const Bits128 m = WithCount(c, n);
        if (m.w[0] | m.w[1]) return m;
    }
    return {};
}

inline int SquareCount(const Bits128& m) {
    int n = 0;
    for (int w = 0; w < 2; ++w)
        for (std::uint64_t x = m.w[w]; x != 0; x &= x - 1)
            ++n;
    return n;
}

// The p-th square (1-based) of the set, in square order.
inline int NthSquare(const Bits128& m, int p) {
    for (int w = 0; w < 2; ++w)
        for (std::uint64_t x = m.w[w]; x != 0; x &= x - 1)
            if (--p == 0) return L.squareAtRowBit[w][std::countr_zero(x)];
    return 0;
}

// True when no pass can ever place a digit again: there is no single, and no digit of any square
// that PickGuessCell can draw passes GuessAllowed. The board cannot change, so every later pass
// would draw and fail the same way.
bool NoGuessCanPass() {
    const Bits128 squares = GuessSquares();
    for (int w = 0; w < 2; ++w)
        for (std::uint64_t x = squares.w[w]; x != 0; x &= x - 1) {
            const int s = L.squareAtRowBit[w][std::countr_zero(x)];
            for (unsigned m = OpenMarks(s); m != 0; m &= m - 1)
                if (detail::GuessAllowed(s, std::countr_zero(m))) return false;
        }
    return true;
}

// PlaceValue for a square known to be 1..81, then d closed in its row, column and block.
// The digits whose marks change are d and those open in s: they are looked at again.
inline void Place(BoardState& board, int s, int d, bool onlyMark = false) {
    const unsigned changed = (onlyMark ? 0u : OpenMarks(board, s)) | (1u << d);
    board.hiddenDirty |= static_cast<std::uint16_t>(changed);
    board.lockedDirty |= static_cast<std::uint16_t>(changed);
    CloseAllMarks(board, s);
    SetValueOf(board, s, d);
    Exclude(board, d, L.peersInRows[s], L.peersInBlocks[s]);
}

// A board changed by other hands than the fill's: every digit is looked at again.
inline void AllDigitsChanged(BoardState& board) {
    board.hiddenDirty = board.lockedDirty = 0x3FE;
}

// An empty square with no open mark: no digit fits it, so no completion of the board exists.
inline bool HasDeadSquare(const BoardState& board) {
    std::uint64_t open0 = 0, open1 = 0;
    ForEachDigit([&](int d) {
        open0 |= board.byRows[0][d];
        open1 |= board.byRows[1][d];
    });
    return ((board.emptyByRows.w[0] & ~open0) | (board.emptyByRows.w[1] & ~open1)) != 0;
}

// ---- Many singles per pass. A pass used to place the first single FindSingle met; now it
// places every single of the board as it stood. Singles agree with every solution the board
// has, so on a board that has one the order cannot matter: the guesses meet the same boards.
// Where singles disagree the board has no solution, and the pass says so.

enum class Singles { None, Placed, Contradiction };

// Places d in s, found on the board as it stood before this pass. False when the pass has since
// taken the square or closed the mark: the board has no solution.
inline bool PlaceFound(BoardState& board, int s, int d, bool onlyMark = false) {
    const int v = board.value[s];
    if (v == d) return true;  // another deduction found it
    if (v != 0 || !IsOpen(board, s, d)) return false;
    Place(board, s, d, onlyMark);
    return true;
}

// The one digit open at a bit of word w: read without a branch, since which digit it is cannot be
// foreseen.
inline int OnlyDigit(const BoardState& board, int w, int bit) {
    unsigned marks = 0;
    ForEachDigit(
        [&](int d) { marks |= static_cast<unsigned>((board.byRows[w][d] >> bit) & 1) << d; });
    return std::countr_zero(marks);
}

// The fields of one word that hold exactly one bit, as their top bits. With the top bit set,
// subtracting one from each field cannot borrow across fields.
inline std::uint64_t FieldsWithOneBit(std::uint64_t x, int w) {
    const std::uint64_t top = FieldTops[w];
    const std::uint64_t t = (x | top) - FieldOnes[w];
    const std::uint64_t nonEmpty = t & top;
    const std::uint64_t several = (((x & t) | top) - FieldOnes[w]) & top;
    return nonEmpty & ~several;
}

// The number of non-empty fields of one word.
inline int NonEmptyFields(std::uint64_t x, int w) {
    const std::uint64_t top = FieldTops[w];
    const std::uint64_t flags = ((((x | top) - FieldOnes[w]) & top) >> 9);
    // The flags sit ten bits apart: one multiplication adds them up in the top four bits.
    return static_cast<int>((flags * 0x1004010040100400ULL) >> 60);
}

// The naked singles, each placed; when there is none, the hidden singles of the blocks, looked
// for only among the digits whose marks changed since the last look.
Singles PlaceAllSingles(BoardState& board) {
    struct Found {
        std::uint8_t square, digit;
    };
    std::array<Found, 81> found;
    int n = 0;
    std::uint64_t once0 = 0, twice0 = 0, once1 = 0, twice1 = 0;
    ForEachDigit([&](int d) {
        twice0 |= once0 & board.byRows[0][d];
        once0 |= board.byRows[0][d];
        twice1 |= once1 & board.byRows[1][d];
        once1 |= board.byRows[1][d];
    });
    const std::uint64_t naked[2] = {once0 & ~twice0 & board.emptyByRows.w[0],
                                    once1 & ~twice1 & board.emptyByRows.w[1]};
    auto add = [&](std::uint8_t square, int d) {
        found[static_cast<std::size_t>(n++)] = {square, static_cast<std::uint8_t>(d)};
    };
    const bool nakedOnes = (naked[0] | naked[1]) != 0;
    if (nakedOnes) {
        for (int w = 0; w < 2; ++w)
            for (std::uint64_t x = naked[w]; x != 0; x &= x - 1) {
                const int bit = std::countr_zero(x);
                add(L.squareAtRowBit[w][bit], OnlyDigit(board, w, bit));
            }
    } else {
        for (unsigned digits = board.hiddenDirty; digits != 0; digits &= digits - 1) {
            const int d = std::countr_zero(digits);
            for (int w = 0; w < 2; ++w) {
                const std::uint64_t x = board.byBlocks[w][d];
                const std::uint64_t one = FieldsWithOneBit(x, w);
                for (std::uint64_t y = x & ((one >> 9) * 0x1FF); y != 0; y &= y - 1)
                    add(L.squareAtBlockBit[w][std::countr_zero(y)], d);
            }
        }
        board.hiddenDirty = 0;
    }
    for (int i = 0; i < n; ++i)
        if (!PlaceFound(board, found[static_cast<std::size_t>(i)].square,
                        found[static_cast<std::size_t>(i)].digit, nakedOnes))
            return Singles::Contradiction;
    return n > 0 ? Singles::Placed : Singles::None;
}

// True when some digit has no square left in a row, a column or a block that does not hold it:
// the board has no solution, though no square is dead yet. A row that holds d has no square
// open for d, so the rows that hold d and those with d open are apart and must make nine.
bool DigitLost(const BoardState& board) {
    for (int d = 1; d <= 9; ++d) {
        const int need = 9 - board.placed[static_cast<std::size_t>(d)];
        const std::uint64_t r0 = board.byRows[0][d], r1 = board.byRows[1][d];
        const int rows = NonEmptyFields(r0, 0) + NonEmptyFields(r1, 1);
        const int blocks =
            NonEmptyFields(board.byBlocks[0][d], 0) + NonEmptyFields(board.byBlocks[1][d], 1);
        const std::uint64_t c = r0 | r1 | (r0 >> 10) | (r1 >> 10) | (r0 >> 20) | (r1 >> 20) |
                                (r0 >> 30) | (r0 >> 40) | (r0 >> 50);
        if (rows < need || blocks < need || BitCount(static_cast<unsigned>(c) & 0x1FF) < need)
            return true;
    }
    return false;
}

// The fields of word w with a bit under the pattern, as flags at the fields' lowest bits.
inline std::uint64_t FieldsMeeting(std::uint64_t x, std::uint64_t pattern, int w) {
    return (((x & pattern) | FieldTops[w]) - FieldOnes[w]) >> 9 & FieldOnes[w];
}

// Closes d in the squares of the set that still have it open. True when one had.
inline bool CloseIn(BoardState& board, int d, const SquaresBoth& set) {
    if (((board.byRows[0][d] & set.inRows.w[0]) | (board.byRows[1][d] & set.inRows.w[1])) == 0)
        return false;
    Exclude(board, d, set.inRows, set.inBlocks);
    board.hiddenDirty |= static_cast<std::uint16_t>(1u << d);
    board.lockedDirty |= static_cast<std::uint16_t>(1u << d);
    return true;
}

// For each field flagged in one of the three thirds, closes d in the squares the table names
// for the field's unit and that third. Units are numbered 1..9 across the two words.
template <class Table>
inline bool CloseLockedThirds(BoardState& board, int d, int w, const std::uint64_t (&third)[3],
                              const Table& table) {
    bool closed = false;
    const std::uint64_t only = (third[0] ^ third[1] ^ third[2]) & ~(third[0] & third[1] & third[2]);
    // One walk over the flagged fields, each finding its third without a branch.
    for (std::uint64_t f = only; f != 0; f &= f - 1) {
        const int at = std::countr_zero(f);
        const int i =
            static_cast<int>((third[1] >> at) & 1) + 2 * static_cast<int>((third[2] >> at) & 1);
        const int unit = w * 6 + at / 10 + 1;
        closed |=
            CloseIn(board, d, table[static_cast<std::size_t>(unit)][static_cast<std::size_t>(i)]);
    }
    return closed;
}

// Locked candidates: a digit whose squares in a block lie on one row is closed on the rest of
// that row, and one whose squares in a column lie in one block is closed on the rest of the
// block. True when a mark was closed. The two other forms (a block's squares on one column, a
// row's squares in one block) cost the hard sets more than they saved.
bool CloseLockedCandidates(BoardState& board) {
    bool closed = false;
    const unsigned digits = board.lockedDirty;
    board.lockedDirty = 0;
    // Over the set bits: a test of each digit in turn is a branch the processor cannot foresee.
    for (unsigned m = digits; m != 0; m &= m - 1) {
        const int d = std::countr_zero(m);
        for (int w = 0; w < 2; ++w) {
            const std::uint64_t b = board.byBlocks[w][d];
            const std::uint64_t blockRows[3] = {FieldsMeeting(b, Repeat(0x007, w), w),
                                                FieldsMeeting(b, Repeat(0x038, w), w),
                                                FieldsMeeting(b, Repeat(0x1C0, w), w)};
            closed |= CloseLockedThirds(board, d, w, blockRows, Locked.rowOutsideBlock);
        }
        // A column's squares by band: the three row fields of each band folded together.
        const std::uint64_t r0 = board.byRows[0][d], r1 = board.byRows[1][d];
        const unsigned bands[3] = {static_cast<unsigned>(r0 | r0 >> 10 | r0 >> 20) & 0x1FF,
                                   static_cast<unsigned>(r0 >> 30 | r0 >> 40 | r0 >> 50) & 0x1FF,
                                   static_cast<unsigned>(r1 | r1 >> 10 | r1 >> 20) & 0x1FF};
        const unsigned only[3] = {bands[0] & ~bands[1] & ~bands[2],
                                  bands[1] & ~bands[0] & ~bands[2],
                                  bands[2] & ~bands[0] & ~bands[1]};
        for (unsigned m = only[0] | only[1] | only[2]; m != 0; m &= m - 1) {
            const int c = std::countr_zero(m);
            const unsigned k = ((only[1] >> c) & 1) + 2 * ((only[2] >> c) & 1);
            closed |= CloseIn(board, d, Locked.blockOutsideCol[static_cast<std::size_t>(c + 1)][k]);
        }
    }
    return closed;
}

// Places the singles of every unit on the shadow board until none is left. False when they
// lead to a contradiction: the board has no solution. One sweep finds the dead squares with the
// naked singles, and the digits without a place with the hidden singles.
bool CloseShadow() {
    BoardState& board = gEngine.shadow;
    struct Found {
        std::uint8_t square, digit;
    };
    // A square may be found once in each unit.
    std::array<Found, 3 * 81> found;
    for (;;) {
        if (board.empty == 0) return true;
        int n = 0;
        std::uint64_t once0 = 0, twice0 = 0, once1 = 0, twice1 = 0;
        ForEachDigit([&](int d) {
            twice0 |= once0 & board.byRows[0][d];
            once0 |= board.byRows[0][d];
            twice1 |= once1 & board.byRows[1][d];
            once1 |= board.byRows[1][d];
        });
        const std::uint64_t empty0 = board.emptyByRows.w[0], empty1 = board.emptyByRows.w[1];
        if ((empty0 & ~once0) | (empty1 & ~once1)) return false;
        const std::uint64_t naked[2] = {once0 & ~twice0 & empty0, once1 & ~twice1 & empty1};
        const bool nakedOnes = (naked[0] | naked[1]) != 0;
        if (nakedOnes) {
            for (int w = 0; w < 2; ++w)
                for (std::uint64_t x = naked[w]; x != 0; x &= x - 1) {
                    const int bit = std::countr_zero(x);
                    found[static_cast<std::size_t>(n++)] = {
                        L.squareAtRowBit[w][bit],
                        static_cast<std::uint8_t>(OnlyDigit(board, w, bit))};
                }
        } else {
            const unsigned digits = board.hiddenDirty;
            board.hiddenDirty = 0;
            for (unsigned m = digits; m != 0; m &= m - 1) {
                const int d = std::countr_zero(m);
                const int need = 9 - board.placed[static_cast<std::size_t>(d)];
                const std::uint64_t r[2] = {board.byRows[0][d], board.byRows[1][d]};
                const std::uint64_t b[2] = {board.byBlocks[0][d], board.byBlocks[1][d]};
                // The column fields: each row's field folded onto the others.
                std::uint64_t onceC = 0, twiceC = 0;
                for (const std::uint64_t field :
                     {r[0], r[0] >> 10, r[0] >> 20, r[0] >> 30, r[0] >> 40, r[0] >> 50, r[1],
                      r[1] >> 10, r[1] >> 20}) {
                    twiceC |= onceC & field;
                    onceC |= field;
                }
                onceC &= 0x1FF;
                int rows = 0, blocks = 0;
                std::uint64_t alone[2], aloneInBlock[2];
                for (int w = 0; w < 2; ++w) {
                    const std::uint64_t top = FieldTops[w], ones = FieldOnes[w];
                    const std::uint64_t tr = (r[w] | top) - ones;
                    const std::uint64_t rowHas = (tr & top) >> 9;
                    const std::uint64_t rowOne =
                        rowHas & ~(((((r[w] & tr) | top) - ones) & top) >> 9);
                    const std::uint64_t tb = (b[w] | top) - ones;
                    const std::uint64_t blockHas = (tb & top) >> 9;
                    const std::uint64_t blockOne =
                        blockHas & ~(((((b[w] & tb) | top) - ones) & top) >> 9);
                    rows += static_cast<int>((rowHas * 0x1004010040100400ULL) >> 60);
                    blocks += static_cast<int>((blockHas * 0x1004010040100400ULL) >> 60);
                    alone[w] = r[w] & ((rowOne * 0x1FF) | ((onceC & ~twiceC) * ones));
                    aloneInBlock[w] = b[w] & (blockOne * 0x1FF);
                }
                if (rows < need || blocks < need || BitCount(static_cast<unsigned>(onceC)) < need)
                    return false;
                for (int w = 0; w < 2; ++w) {
                    for (std::uint64_t y = alone[w]; y != 0; y &= y - 1)
                        found[static_cast<std::size_t>(n++)] = {
                            L.squareAtRowBit[w][std::countr_zero(y)], static_cast<std::uint8_t>(d)};
                    for (std::uint64_t y = aloneInBlock[w]; y != 0; y &= y - 1)
                        found[static_cast<std::size_t>(n++)] = {
                            L.squareAtBlockBit[w][std::countr_zero(y)],
                            static_cast<std::uint8_t>(d)};
                }
            }
            // No single left: locked candidates may close marks and make new ones.
            if (n == 0) {
                if (!CloseLockedCandidates(board)) return true;
                continue;
            }
        }
        for (int i = 0; i < n; ++i)
            if (!PlaceFound(board, found[static_cast<std::size_t>(i)].square,
                            found[static_cast<std::size_t>(i)].digit, nakedOnes))
                return false;
    }
}

// Guesses d in s on the board, and on the shadow board while it is in use. False when the
// shadow board then shows a contradiction.
bool TryGuess(int s, int d) {
    Place(WorkBoard(), s, d);
    if (!gEngine.shadowInUse) return true;
    // The shadow board often knows the square already: then it is right or wrong at once.
    const int known = gEngine.shadow.value[s];
    if (known != 0) return known == d;
    return PlaceFound(gEngine.shadow, s, d) && CloseShadow();
}

// A dead end: from now on the shadow board looks ahead of every guess.
inline void CountDeadEnd() {
    ++gEngine.stats.deadEnds;
    gEngine.shadowInUse = true;
}

// Puts both boards back as they were before the deepest guess that has a candidate left, and
// guesses that candidate; a candidate the shadow board refuses at once is a dead end of its own.
// False when no guess has a candidate left.
bool TakeBackLastGuess() {
    while (gEngine.depth > 0) {
        Choice& choice = gEngine.choices[static_cast<std::size_t>(gEngine.depth - 1)];
        while (choice.next < choice.count) {
            WorkBoard() = choice.before;
            // A guess made before the shadow board was in use kept no copy of it: it starts
            // again from the board and closes from there.
            if (choice.shadowKept) {
                gEngine.shadow = choice.shadowBefore;
            } else {
                gEngine.shadow = choice.before;
                AllDigitsChanged(gEngine.shadow);
            }
            ++gEngine.stats.backtracks;
            if (TryGuess(choice.square, choice.order[choice.next++])) return true;
            CountDeadEnd();
        }
        --gEngine.depth;
    }
    return false;
}

}  // namespace

}  // namespace internal

namespace detail {

using namespace internal;

bool FillBoard() {
    Statistics& stats = gEngine.stats;
    ++stats.attempts;
    for (int s = 1; s <= 81; ++s) {
        const int v = WorkBoard().value[s];
        if (v == 0) continue;
        CheckUnit(v);
        Exclude(v, L.peersInRows[s], L.peersInBlocks[s]);
    }
    gEngine.depth = 0;
    AllDigitsChanged(WorkBoard());
    gEngine.shadowInUse = false;
    const Clock::time_point deadline = Now() + gEngine.fillLimit;
    // A clock read costs about as much as a whole pass, and a pass takes well under a
    // microsecond: reading it on every sixteenth pass still keeps the minute to the microsecond.
    constexpr unsigned ClockStride = 16;
    Platform::IPlatform& platform = Platform::Current();
    for (unsigned pass = 0;; ++pass) {
        if (WorkBoard().empty == 0) return true;
        platform.YieldToUi();
        if (pass % ClockStride == 0 && Now() > deadline) {
            ++stats.timeLimitFills;
            return true;
        }
        if (gEngine.cancelled) return true;
        // An attempt is short, and runs to its end after a cancel; one that runs long looks at
        // the progress window now and then, so that Annuler still stops it at once.
        if ((pass & 1023) == 1023 && gEngine.sink && !gEngine.sink->ProgressVisible()) return true;
        // Once the givens and the guesses fix the answer, the shadow board holds it: any further
        // guess could only end there or in a dead end.
        if (gEngine.shadowInUse && gEngine.shadow.empty == 0) {
            WorkBoard() = gEngine.shadow;
            continue;
        }
        Singles singles =
            HasDeadSquare(WorkBoard()) ? Singles::Contradiction : PlaceAllSingles(WorkBoard());
        if (singles == Singles::Placed) continue;
        // Before the first guess the shadow board starts from the board the singles left, and
        // then looks ahead of every guess; until it is in use, a digit with no square left in a
        // unit is the cheap sign of a dead end.
        if (singles == Singles::None && !gEngine.shadowInUse) {
            if (gEngine.shadowFromStart && gEngine.depth == 0) {
                gEngine.shadow = WorkBoard();
                AllDigitsChanged(gEngine.shadow);
                gEngine.shadowInUse = true;
                if (!CloseShadow())
                    singles = Singles::Contradiction;
                else if (gEngine.shadow.empty == 0)
                    continue;
            } else if (DigitLost(WorkBoard())) {
                singles = Singles::Contradiction;
            }
        }
        if (singles == Singles::Contradiction) {
            CountDeadEnd();
            if (!TakeBackLastGuess()) {
                ++stats.noSolution;
                return false;
            }
            continue;
        }
        // No dead square and no single: some empty square has two open marks or more.
        const Guess guess = DrawGuess();
        if (guess.count == 0) continue;
        Choice& choice = gEngine.choices[static_cast<std::size_t>(gEngine.depth)];
        const int s = guess.square;
        choice.order = guess.order;
        choice.square = static_cast<std::uint8_t>(s);
        choice.count = static_cast<std::uint8_t>(guess.count);
        choice.next = 1;
        choice.before = WorkBoard();
        choice.shadowKept = gEngine.shadowInUse;
        if (choice.shadowKept) choice.shadowBefore = gEngine.shadow;
        ++gEngine.depth;
        if (TryGuess(s, choice.order[0])) continue;
        CountDeadEnd();
        if (!TakeBackLastGuess()) {
            ++stats.noSolution;
            return false;
        }
    }
}

Guess DrawGuess() {
    Guess guess;
    const int s = PickGuessCell();
    const DigitList candidates = ShuffledCandidates(s);
    // The first candidate that GuessAllowed passes is the guess; the others follow it on the way
    // back, those it passes first, so that every candidate of the square is tried.
    int allowed = 0;
    std::array<std::uint8_t, 9> refused{};
    int refusedCount = 0;
    for (int i = 0; i < candidates.count; ++i) {
        const auto c = static_cast<std::uint8_t>(candidates.digits[static_cast<std::size_t>(i)]);
        if (GuessAllowed(s, c))
            guess.order[static_cast<std::size_t>(allowed++)] = c;
        else
            refused[static_cast<std::size_t>(refusedCount++)] = c;
    }
    if (allowed == 0) {
        // Another draw may find a square with a guess allowed; when none has one, the board
        // could never move again, and the drawn square is guessed all the same.
        if (!NoGuessCanPass()) return guess;
        ++gEngine.stats.stuckFills;
    }
    for (int i = 0; i < refusedCount; ++i)
        guess.order[static_cast<std::size_t>(allowed + i)] = refused[static_cast<std::size_t>(i)];
    guess.square = s;
    guess.count = candidates.count;
    return guess;
}

int FindSingle(int& digit) {
    const BoardState& board = WorkBoard();
    // Naked single: the empty squares open in exactly one of the nine boards.
    std::uint64_t once0 = 0, twice0 = 0, once1 = 0, twice1 = 0;
    const auto& w0 = board.byRows[0];
    const auto& w1 = board.byRows[1];
    ForEachDigit([&](int d) {
        twice0 |= once0 & w0[d];
        once0 |= w0[d];
        twice1 |= once1 & w1[d];
        once1 |= w1[d];
    });
    const std::uint64_t single0 = once0 & ~twice0 & board.emptyByRows.w[0];
    const std::uint64_t single1 = once1 & ~twice1 & board.emptyByRows.w[1];
    if (single0 | single1) {
        const int w = single0 ? 0 : 1;
        const int bit = std::countr_zero(single0 ? single0 : single1);
        const auto& words = board.byRows[w];
        int d = 1;
        while (!((words[d] >> bit) & 1))
            ++d;
        digit = d;
        return L.squareAtRowBit[w][bit];
    }
    // Hidden single in a block: a digit open in exactly one square of the block, for the nine
    // blocks of each digit at once.
    std::uint64_t single[2][10];
    std::uint64_t any0 = 0, any1 = 0;
    ForEachDigit([&](int d) {
        for (int w = 0; w < 2; ++w)
            single[w][d] = FieldsWithOneBit(board.byBlocks[w][d], w);
        any0 |= single[0][d];
        any1 |= single[1][d];
    });
    if (any0 | any1) {
        const int w = any0 ? 0 : 1;
        const int field = std::countr_zero(any0 ? any0 : any1) / 10;
        const std::uint64_t flag = std::uint64_t{1} << (field * 10 + 9);
        int d = 1;
        while (!(single[w][d] & flag))
            ++d;
        const int b = w * 6 + field + 1;
        digit = d;
        return G.blockCells[b][std::countr_zero(BlockField(b, d))];
    }
    digit = 0;
    return 0;
}

int PickGuessCell() {
    const Bits128 squares = GuessSquares();
    const int length = SquareCount(squares);
    if (length == 0) return 0;
    return NthSquare(squares, RandomBetween(1, length));
}

DigitList ShuffledCandidates(int s) {
    CheckSquare(s);
    std::array<int, 9> open{};
    int n = 0;
    for (unsigned m = OpenMarks(s); m != 0; m &= m - 1)
        open[static_cast<std::size_t>(n++)] = std::countr_zero(m);
    DigitList result;
    result.count = n;
    DrawWithoutReplacement(open.data(), n, result.digits.data());
    return result;
}

bool RowOffers(int r, int d) {
    CheckUnit(r);
    CheckUnit(d);
    return BitCount(RowField(r, d)) >= 2;
}

bool ColOffers(int c, int d) {
    CheckUnit(c);
    CheckUnit(d);
    const Bits128& col = L.colInRows[c];
    const BoardState& board = WorkBoard();
    return ((board.byRows[0][d] & col.w[0]) | (board.byRows[1][d] & col.w[1])) != 0;
}

bool GuessAllowed(int s, int d) {
    CheckSquare(s);
    const int r = G.row[s];
    const int c = G.col[s];
    // The two other lines of the band or stack, in increasing order.
    const int rBase = (r - 1) / 3 * 3;
    const int cBase = (c - 1) / 3 * 3;
    const int rOff = (r - 1) % 3;
    const int cOff = (c - 1) % 3;
    const int r1 = rBase + (rOff == 0 ? 2 : 1);
    const int r2 = rBase + (rOff == 2 ? 2 : 3);
    const int c1 = cBase + (cOff == 0 ? 2 : 1);
    const int c2 = cBase + (cOff == 2 ? 2 : 3);
    const bool a = RowOffers(r1, d);
    const bool b = RowOffers(r2, d);
    const bool e = ColOffers(c1, d);
    const bool f = ColOffers(c2, d);
    return a || b || e || f;
}

void SetFillTimeLimit(Clock::duration limit) {
    gEngine.fillLimit = limit;
}
void SetFillClock(Clock::time_point (*now)()) {
    gEngine.now = now;
}

}  // namespace detail

}  // namespace ExcelProcs
