// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The sweeps the fill, its shadow board and the search share: bit tricks on the 10-bit fields of
// a board's words, counts of open marks, and the placement of what a sweep found. Nothing
// outside engine/ includes this header.

#include <array>
#include <bit>
#include <cstdint>

#include "engine/EngineState.h"

namespace ExcelProcs::internal {

// The lowest and the top bit of every 10-bit field of each word: six fields in the first word,
// three in the second.
constexpr std::uint64_t FieldOnesOf(int fields) {
    std::uint64_t m = 0;
    for (int f = 0; f < fields; ++f)
        m |= std::uint64_t{1} << (10 * f);
    return m;
}
inline constexpr std::uint64_t FieldOnes[2] = {FieldOnesOf(6), FieldOnesOf(3)};
inline constexpr std::uint64_t FieldTops[2] = {FieldOnes[0] << 9, FieldOnes[1] << 9};

// PlaceValue for a square known to be 1..81, then d closed in its row, column and block.
// The digits whose marks change are d and those open in s: they are looked at again.
// Always inlined: it is most of a sweep's work, and the compiler would otherwise call it for
// every square placed.
[[gnu::always_inline]] inline void Place(BoardState& board, int s, int d, bool onlyMark = false) {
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

// The digit of a square that has one open mark, for every such square of a word at once: bit i
// of the digit is open in plane[i] (the OR of the words of the digits with that bit). Read
// without a branch, since which digit it is cannot be foreseen.
struct DigitPlanes {
    std::uint64_t plane[4];

    DigitPlanes(const BoardState& board, int w) {
        const auto& x = board.byRows[w];
        plane[0] = x[1] | x[3] | x[5] | x[7] | x[9];
        plane[1] = x[2] | x[3] | x[6] | x[7];
        plane[2] = x[4] | x[5] | x[6] | x[7];
        plane[3] = x[8] | x[9];
    }
    int DigitAt(int bit) const {
        return static_cast<int>(((plane[0] >> bit) & 1) | ((plane[1] >> bit) & 1) << 1 |
                                ((plane[2] >> bit) & 1) << 2 | ((plane[3] >> bit) & 1) << 3);
    }
};

// The singles a sweep found on the board as it stood, placed after the sweep. A square may be
// found once in each unit.
struct FoundSingles {
    struct Single {
        std::uint8_t square, digit;
    };
    std::array<Single, 3 * 81> at;
    int count = 0;

    void Add(int square, int digit) {
        at[static_cast<std::size_t>(count++)] = {static_cast<std::uint8_t>(square),
                                                 static_cast<std::uint8_t>(digit)};
    }
    // Places each. False at the first the board no longer allows: it has no solution.
    bool PlaceOn(BoardState& board, bool onlyMarks) const {
        for (int i = 0; i < count; ++i)
            if (!PlaceFound(board, at[static_cast<std::size_t>(i)].square,
                            at[static_cast<std::size_t>(i)].digit, onlyMarks))
                return false;
        return true;
    }
};

// One look at the nine digit words of a board: the empty squares with no open mark, and those
// with exactly one.
struct NakedSweep {
    bool dead = false;
    std::uint64_t naked[2] = {0, 0};

    explicit NakedSweep(const BoardState& board) {
        std::uint64_t once0 = 0, twice0 = 0, once1 = 0, twice1 = 0;
        ForEachDigit([&](int d) {
            twice0 |= once0 & board.byRows[0][d];
            once0 |= board.byRows[0][d];
            twice1 |= once1 & board.byRows[1][d];
            once1 |= board.byRows[1][d];
        });
        const std::uint64_t empty0 = board.emptyByRows.w[0], empty1 = board.emptyByRows.w[1];
        dead = ((empty0 & ~once0) | (empty1 & ~once1)) != 0;
        naked[0] = once0 & ~twice0 & empty0;
        naked[1] = once1 & ~twice1 & empty1;
    }
    bool Any() const { return (naked[0] | naked[1]) != 0; }
    // Adds every naked single with its digit.
    void AddTo(const BoardState& board, FoundSingles& found) const {
        for (int w = 0; w < 2; ++w) {
            const DigitPlanes digits(board, w);
            for (std::uint64_t x = naked[w]; x != 0; x &= x - 1) {
                const int bit = std::countr_zero(x);
                found.Add(L.squareAtRowBit[w][bit], digits.DigitAt(bit));
            }
        }
    }
};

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

// Every empty square's number of open marks, bit-sliced over the nine digit words: slice i holds
// bit i of each square's count (8 and 9 both set the last slice).
struct MarkCounts {
    Bits128 slice[4];
};

inline MarkCounts CountOpenMarks(const BoardState& board) {
    MarkCounts c;
    for (int w = 0; w < 2; ++w) {
        std::uint64_t c0 = 0, c1 = 0, c2 = 0, c3 = 0;
        ForEachDigit([&](int d) {
            const std::uint64_t x = board.byRows[w][d];
            const std::uint64_t k0 = c0 & x;
            c0 ^= x;
            const std::uint64_t k1 = c1 & k0;
            c1 ^= k0;
            const std::uint64_t k2 = c2 & k1;
            c2 ^= k1;
            c3 |= k2;
        });
        const std::uint64_t empty = board.emptyByRows.w[w];
        c.slice[0].w[w] = c0 & empty;
        c.slice[1].w[w] = c1 & empty;
        c.slice[2].w[w] = c2 & empty;
        c.slice[3].w[w] = c3 & empty;
    }
    return c;
}

// The squares whose count is n, from 1: only empty squares have a slice bit set.
inline Bits128 WithCount(const MarkCounts& c, int n) {
    Bits128 out;
    for (int w = 0; w < 2; ++w) {
        std::uint64_t m = ~std::uint64_t{0};
        for (int i = 0; i < 4; ++i)
            m &= ((n >> i) & 1) ? c.slice[i].w[w] : ~c.slice[i].w[w];
        out.w[w] = m;
    }
    return out;
}

// True when some digit has no square left in a row, a column or a block that does not hold it.
bool DigitLost(const BoardState& board);
// Places the singles of every unit on the board until none is left, and closes locked
// candidates (two forms: a block's digit on one row, a column's digit in one block). False when
// they lead to a contradiction: the board has no solution.
bool CloseBoard(BoardState& board);
// CloseBoard with every form of locked candidates and more on minirows (CloseMinirows) instead
// of the two forms.
bool CloseBoardFully(BoardState& board);
// CloseBoard on the fill's shadow board.
bool CloseShadow();

}  // namespace ExcelProcs::internal
