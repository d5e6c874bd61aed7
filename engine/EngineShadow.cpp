// SPDX-License-Identifier: GPL-3.0-or-later
// Closing a board: the singles of every unit and locked candidates. The fill's shadow board is
// closed so beside the board the guesses are drawn on, to see dead ends sooner; the search
// closes its one board at every node with the singles and the minirows (engine/Minirows).
#include "engine/EngineState.h"
#include "engine/EngineSweeps.h"
#include "engine/Minirows.h"

namespace ExcelProcs::internal {

namespace {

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
// row's squares in one block) cost the fill's hard sets more than they saved; the search takes
// them all with more on minirows (CloseMinirows).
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

}  // namespace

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

// Places the singles of every unit until none is left, and closes locked candidates. False when
// they lead to a contradiction: the board has no solution. One sweep finds the dead squares with
// the naked singles, and the digits without a place with the hidden singles.
// Minirows: every form of locked candidates and the minirows' subsets (the search) instead of two
// forms (the fill).
template <bool Minirows>
bool CloseBoardWith(BoardState& board) {
    for (;;) {
        if (board.empty == 0) return true;
        const NakedSweep sweep(board);
        if (sweep.dead) return false;
        FoundSingles found;
        if (sweep.Any()) {
            sweep.AddTo(board, found);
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
                        found.Add(L.squareAtRowBit[w][std::countr_zero(y)], d);
                    for (std::uint64_t y = aloneInBlock[w]; y != 0; y &= y - 1)
                        found.Add(L.squareAtBlockBit[w][std::countr_zero(y)], d);
                }
            }
            // No single left: locked candidates may close marks and make new ones.
            if (found.count == 0) {
                if (!(Minirows ? CloseMinirows(board) : CloseLockedCandidates(board))) return true;
                continue;
            }
        }
        if (!found.PlaceOn(board, sweep.Any())) return false;
    }
}

bool CloseBoard(BoardState& board) {
    return CloseBoardWith<false>(board);
}
bool CloseBoardFully(BoardState& board) {
    return CloseBoardWith<true>(board);
}
bool CloseShadow() {
    return CloseBoard(gEngine.shadow);
}

}  // namespace ExcelProcs::internal
