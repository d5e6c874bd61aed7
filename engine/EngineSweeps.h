// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The sweeps the fill and its shadow board share: bit tricks on the 10-bit fields of a board's
// words, and the placement of what a sweep found. Nothing outside engine/ includes this header.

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

// An empty square with no open mark: no digit fits it, so no completion of the board exists.
inline bool HasDeadSquare(const BoardState& board) {
    std::uint64_t open0 = 0, open1 = 0;
    ForEachDigit([&](int d) {
        open0 |= board.byRows[0][d];
        open1 |= board.byRows[1][d];
    });
    return ((board.emptyByRows.w[0] & ~open0) | (board.emptyByRows.w[1] & ~open1)) != 0;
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

// True when some digit has no square left in a row, a column or a block that does not hold it.
bool DigitLost(const BoardState& board);
// Places the singles of every unit on the shadow board until none is left, and closes locked
// candidates. False when they lead to a contradiction: the board has no solution.
bool CloseShadow();

}  // namespace ExcelProcs::internal
