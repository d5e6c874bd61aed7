// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The engine's one state and the bit-board primitives the topic files of ExcelProcs share.
// Nothing outside engine/ includes this header.

#include <array>
#include <bit>
#include <chrono>
#include <cstdint>
#include <string>

#include "engine/ExcelProcs.h"
#include "model/RangeClass.h"

namespace ExcelProcs::internal {

using detail::Clock;

// ---- Geometry tables (square s = 1..81, row/column/block 1..9, k = position in block 0..8).

struct Geometry {
    std::array<std::uint8_t, 82> row{}, col{}, block{}, pos{};
    std::array<std::array<std::uint8_t, 9>, 10> rowCells{}, blockCells{};

    constexpr Geometry() {
        for (int s = 1; s <= 81; ++s) {
            const int r = (s - 1) / 9 + 1;
            const int c = (s - 1) % 9 + 1;
            const int b = ((r + 2) / 3 - 1) * 3 + (c + 2) / 3;
            const int k = ((r - 1) % 3) * 3 + (c - 1) % 3;
            row[s] = static_cast<std::uint8_t>(r);
            col[s] = static_cast<std::uint8_t>(c);
            block[s] = static_cast<std::uint8_t>(b);
            pos[s] = static_cast<std::uint8_t>(k);
            rowCells[r][c - 1] = static_cast<std::uint8_t>(s);
            blockCells[b][k] = static_cast<std::uint8_t>(s);
        }
    }
};
inline constexpr Geometry G;

inline int SquareAt(int r, int c) {
    return (r - 1) * 9 + c;
}

// ---- The board. The table Board(s, d) is kept as the values and, for each digit d, a bit
// board of the squares whose mark d is open. Excluding a digit from a row, column or block is then
// a mask operation, and the singles are found by bit arithmetic over the nine boards.
//
// A bit board is two words. A unit of nine squares fills a 10-bit field (the spare bit keeps the
// fields apart), units 1..6 in the first word and 7..9 in the second. Each board exists twice:
// by rows (a row is a field, so the lowest bit is the lowest square number) and by blocks (a block
// is a field, for the hidden singles).

struct Bits128 {
    std::uint64_t w[2] = {0, 0};
};

constexpr int FieldWord(int unit) {
    return unit > 6 ? 1 : 0;
}
constexpr int FieldShift(int unit) {
    return 10 * ((unit - 1) % 6);
}

struct Layout {
    // Where square s sits in each arrangement.
    std::array<std::uint8_t, 82> rowWord{}, rowBit{}, blockWord{}, blockBit{};
    // The squares of each unit in each arrangement.
    std::array<Bits128, 10> rowInRows{}, colInRows{}, blockInRows{};
    std::array<Bits128, 10> rowInBlocks{}, colInBlocks{}, blockInBlocks{};
    Bits128 allInRows{}, allInBlocks{};
    // The row, column and block of each square together.
    std::array<Bits128, 82> peersInRows{}, peersInBlocks{};
    // The square at each bit of the row and of the block arrangement (0 for the spare bits).
    std::array<std::array<std::uint8_t, 64>, 2> squareAtRowBit{}, squareAtBlockBit{};

    constexpr Layout() {
        for (int s = 1; s <= 81; ++s) {
            const int r = G.row[s], c = G.col[s], b = G.block[s], k = G.pos[s];
            rowWord[s] = static_cast<std::uint8_t>(FieldWord(r));
            rowBit[s] = static_cast<std::uint8_t>(FieldShift(r) + c - 1);
            blockWord[s] = static_cast<std::uint8_t>(FieldWord(b));
            blockBit[s] = static_cast<std::uint8_t>(FieldShift(b) + k);
            const std::uint64_t inRows = std::uint64_t{1} << rowBit[s];
            const std::uint64_t inBlocks = std::uint64_t{1} << blockBit[s];
            rowInRows[r].w[rowWord[s]] |= inRows;
            colInRows[c].w[rowWord[s]] |= inRows;
            blockInRows[b].w[rowWord[s]] |= inRows;
            allInRows.w[rowWord[s]] |= inRows;
            rowInBlocks[r].w[blockWord[s]] |= inBlocks;
            colInBlocks[c].w[blockWord[s]] |= inBlocks;
            blockInBlocks[b].w[blockWord[s]] |= inBlocks;
            allInBlocks.w[blockWord[s]] |= inBlocks;
            squareAtRowBit[rowWord[s]][rowBit[s]] = static_cast<std::uint8_t>(s);
            squareAtBlockBit[blockWord[s]][blockBit[s]] = static_cast<std::uint8_t>(s);
        }
        for (int s = 1; s <= 81; ++s)
            for (int w = 0; w < 2; ++w) {
                peersInRows[s].w[w] = rowInRows[G.row[s]].w[w] | colInRows[G.col[s]].w[w] |
                                      blockInRows[G.block[s]].w[w];
                peersInBlocks[s].w[w] = rowInBlocks[G.row[s]].w[w] | colInBlocks[G.col[s]].w[w] |
                                        blockInBlocks[G.block[s]].w[w];
            }
    }
};
inline constexpr Layout L;

struct BoardState {
    std::array<std::int16_t, 82> value{};
    // [w][d]: word w of the squares with mark d open, by rows and by blocks. The nine digits of
    // one word lie side by side, so a square's marks are read and closed in one sweep.
    std::array<std::array<std::uint64_t, 10>, 2> byRows{};
    std::array<std::array<std::uint64_t, 10>, 2> byBlocks{};
    Bits128 emptyByRows{};  // squares with value 0
    int empty = 0;
    std::array<std::uint8_t, 10> placed{};  // [d]: squares holding digit d
    // Bit d: digit d's marks changed since the fill last looked for its hidden singles, or for
    // its locked candidates. Kept by the fill only.
    std::uint16_t hiddenDirty = 0x3FE;
    std::uint16_t lockedDirty = 0x3FE;
};

constexpr BoardState FreshBoard() {
    BoardState b;
    for (int d = 1; d <= 9; ++d) {
        for (int w = 0; w < 2; ++w) {
            b.byRows[w][d] = L.allInRows.w[w];
            b.byBlocks[w][d] = L.allInBlocks.w[w];
        }
    }
    b.emptyByRows = L.allInRows;
    b.empty = 81;
    return b;
}
inline constexpr BoardState Fresh = FreshBoard();

// Bit counts of 10-bit fields: the build targets processors without a count instruction.
struct BitCounts {
    std::array<std::uint8_t, 1024> n{};
    constexpr BitCounts() {
        for (int m = 1; m < 1024; ++m)
            n[m] = static_cast<std::uint8_t>(n[m >> 1] + (m & 1));
    }
};
inline constexpr BitCounts Bits;
inline int BitCount(unsigned field) {
    return Bits.n[field & 0x3FF];
}

// Calls f(d) for d = 1..9, written out: these loops run on every pass.
template <class F>
inline void ForEachDigit(F&& f) {
    f(1), f(2), f(3), f(4), f(5), f(6), f(7), f(8), f(9);
}

// ---- The 81 cells of a range by square number. A range holds its cells for its whole life, so
// the table stays good while the range the entry borrowed does.
using Sheet = std::array<clsXlCellClass*, 82>;
Sheet SheetOf(RangeClass& range);

// ---- The one engine state.

// A guess of the fill: the boards before it, and the candidates of its square in the order they
// are tried.
struct Choice {
    BoardState before;
    BoardState shadowBefore;  // kept only while the shadow board is in use
    bool shadowKept = false;
    std::array<std::uint8_t, 9> order{};
    std::uint8_t square = 0;
    std::uint8_t count = 0;
    std::uint8_t next = 0;  // the candidate tried next on a way back
};

struct EngineState {
    BoardState board = Fresh;
    // The fill's board with the singles of rows and columns also placed: it sees a dead end
    // sooner than the board the guesses are drawn on, and is complete once the guesses so far fix
    // the answer.
    BoardState shadow = Fresh;
    bool shadowInUse = false;
    // A puzzle's guesses are often wrong, and the shadow board looks ahead of each of them. The
    // guesses of a complete grid from three blocks almost never are: there it is only taken
    // into use at the first dead end.
    bool shadowFromStart = true;
    BoardState givensBoard;  // the board after the givens were loaded, reused by later attempts

    RangeClass* problem = nullptr;
    RangeClass* answer = nullptr;
    Sheet problemCells{};
    Sheet answerCells{};

    // The fill's open guesses, deepest last: at most one per empty square.
    std::array<Choice, 81> choices{};
    int depth = 0;

    bool running = false;
    RunObserver* runObserver = nullptr;
    bool cancelled = false;
    bool noSolution = false;
    ProgressSink* sink = nullptr;
    Overrides overrides;
    Statistics stats;
    RandomSource* random = nullptr;  // nullptr: the clock-seeded generator
    std::optional<RatedCreation> lastRated;

    Clock::duration fillLimit = std::chrono::minutes(1);
    Clock::time_point (*now)() = nullptr;  // nullptr: the steady clock
};

// Owned by ExcelProcs.cpp.
extern EngineState gEngine;

inline BoardState& WorkBoard() {
    return gEngine.board;
}

// ---- Bit-board primitives, on a given board or on the engine's board.

inline bool IsOpen(const BoardState& board, int s, int d) {
    return (board.byRows[L.rowWord[s]][d] >> L.rowBit[s]) & 1;
}
inline bool IsOpen(int s, int d) {
    return IsOpen(WorkBoard(), s, d);
}

inline unsigned OpenMarks(const BoardState& board, int s) {
    unsigned marks = 0;
    const auto& words = board.byRows[L.rowWord[s]];
    const int bit = L.rowBit[s];
    ForEachDigit([&](int d) { marks |= static_cast<unsigned>((words[d] >> bit) & 1) << d; });
    return marks;
}
inline unsigned OpenMarks(int s) {
    return OpenMarks(WorkBoard(), s);
}

inline void SetMark(int s, int d, bool open) {
    const std::uint64_t r = std::uint64_t{1} << L.rowBit[s];
    const std::uint64_t b = std::uint64_t{1} << L.blockBit[s];
    auto& rw = WorkBoard().byRows[L.rowWord[s]][d];
    auto& bw = WorkBoard().byBlocks[L.blockWord[s]][d];
    rw = open ? (rw | r) : (rw & ~r);
    bw = open ? (bw | b) : (bw & ~b);
}

inline void CloseAllMarks(BoardState& board, int s) {
    const std::uint64_t r = ~(std::uint64_t{1} << L.rowBit[s]);
    const std::uint64_t b = ~(std::uint64_t{1} << L.blockBit[s]);
    auto& rows = board.byRows[L.rowWord[s]];
    auto& blocks = board.byBlocks[L.blockWord[s]];
    ForEachDigit([&](int d) {
        rows[d] &= r;
        blocks[d] &= b;
    });
}
inline void CloseAllMarks(int s) {
    CloseAllMarks(WorkBoard(), s);
}

inline void SetValueOf(BoardState& board, int s, int v) {
    board.empty += (v == 0) - (board.value[s] == 0);
    if (board.value[s] >= 1 && board.value[s] <= 9)
        --board.placed[static_cast<std::size_t>(board.value[s])];
    if (v >= 1 && v <= 9) ++board.placed[static_cast<std::size_t>(v)];
    board.value[s] = static_cast<std::int16_t>(v);
    const std::uint64_t bit = std::uint64_t{1} << L.rowBit[s];
    auto& word = board.emptyByRows.w[L.rowWord[s]];
    word = v == 0 ? (word | bit) : (word & ~bit);
}
inline void SetValueOf(int s, int v) {
    SetValueOf(WorkBoard(), s, v);
}

inline void Exclude(BoardState& board, int d, const Bits128& inRows, const Bits128& inBlocks) {
    board.byRows[0][d] &= ~inRows.w[0];
    board.byRows[1][d] &= ~inRows.w[1];
    board.byBlocks[0][d] &= ~inBlocks.w[0];
    board.byBlocks[1][d] &= ~inBlocks.w[1];
}
inline void Exclude(int d, const Bits128& inRows, const Bits128& inBlocks) {
    Exclude(WorkBoard(), d, inRows, inBlocks);
}

inline unsigned RowField(int r, int d) {
    return static_cast<unsigned>(WorkBoard().byRows[FieldWord(r)][d] >> FieldShift(r)) & 0x1FF;
}

inline unsigned BlockField(int b, int d) {
    return static_cast<unsigned>(WorkBoard().byBlocks[FieldWord(b)][d] >> FieldShift(b)) & 0x1FF;
}

// Index checks that end the run with error 9.
[[noreturn]] void RaiseIndexOutOfRange();
inline void CheckSquare(int s) {
    if (s < 1 || s > 81) RaiseIndexOutOfRange();
}
inline void CheckUnit(int i) {
    if (i < 1 || i > 9) RaiseIndexOutOfRange();
}

// ---- Randomness.

RandomSource& Random();
// Draws the n items of pool in random order into out: for i = 1..n, the p-th of the items not yet
// taken, p = RandomBetween(1, n - i + 1). The last item is taken without a draw.
void DrawWithoutReplacement(const int* pool, int n, int* out);

// ---- Ranges and their texts.

void UseRanges(RangeClass* problem, RangeClass* answer);
RangeClass& Problem();
RangeClass& Answer();
const Sheet& ProblemCells();
const Sheet& AnswerCells();

bool SameText(const std::string& a, const std::string& b);
void SetNumberText(clsXlCellClass& cell, int v);
void SetText(clsXlCellClass& cell, const std::string& text);
// The integer value of a given's text; a text that is not a number fails (13).
int IntegerValue(const std::string& text);
// The numeric value of an answer text, 0 for empty text.
double NumericValue(const std::string& text);
// The board's values into the answer range (empty squares keep their text).
void WriteBoardToAnswer();

// ---- The clock of the fill's time limit.
Clock::time_point Now();

}  // namespace ExcelProcs::internal
