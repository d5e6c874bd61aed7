// SPDX-License-Identifier: GPL-3.0-or-later
// The board's geometry, its elementary operations and the duplicate check.
#include <string>

#include "engine/EngineState.h"
#include "services/ErrorHandling.h"
#include "services/Platform.h"

namespace ExcelProcs {

namespace internal {

void RaiseIndexOutOfRange() {
    ErrorHandling::Raise(ErrorHandling::errIndexOutOfRange);
}

}  // namespace internal

namespace detail {

using namespace internal;

// ---- Geometry.

int CellRow(int s) {
    // Squares run row by row from 1: square 14 gives 13 / 9 + 1 = 2.
    return (s - 1) / 9 + 1;
}
int CellCol(int s) {
    // Stops at 9 rather than 0, so square 18 gives column 9.
    while (s > 9)
        s -= 9;
    return s;
}
int BlockBand(int b) {
    // Blocks are numbered like squares, three to a band: block 6 gives band 8 / 3 = 2 and stack 5
    // % 3 + 1 = 3.
    return (b + 2) / 3;
}
int BlockStack(int b) {
    return (b - 1) % 3 + 1;
}
int CellBlock(int s) {
    return ((CellRow(s) + 2) / 3 - 1) * 3 + (CellCol(s) + 2) / 3;
}
// The k-th square of block b, counted row by row. For b = 6, k = 8 the terms are 18 + 27 + 6 + 1 +
// 1 = 53, which is row 6, column 8.
int BlockCell(int b, int k) {
    return ((k + 2) / 3 - 1) * 9 + (BlockBand(b) - 1) * 27 + (BlockStack(b) - 1) * 3 + (k - 1) % 3 +
           1;
}

// ---- Board.

int Board(int s, int d) {
    if (s < 0 || s > 81 || d < 0 || d > 9) ErrorHandling::Raise(ErrorHandling::errIndexOutOfRange);
    if (s == 0) return 0;
    if (d == 0) return WorkBoard().value[s];
    // The sign carries the state of the mark: digit 7 reads as 7 while open and as -7 once closed.
    return IsOpen(s, d) ? d : -d;
}

void SetBoard(int s, int d, int value) {
    CheckSquare(s);
    if (d < 0 || d > 9) ErrorHandling::Raise(ErrorHandling::errIndexOutOfRange);
    if (d == 0)
        SetValueOf(s, value);
    else
        SetMark(s, d, value > 0);
}

void ResetBoard() {
    WorkBoard() = Fresh;
}

// Closes the marks of this square only; excluding the value from its row, column and block is a
// separate step, as FillBoard does for the values it starts from.
void PlaceValue(int s, int v) {
    CheckSquare(s);
    CloseAllMarks(s);
    SetValueOf(s, v);
}

void ExcludeInRow(int r, int d) {
    CheckUnit(r);
    CheckUnit(d);
    // The marks exist in a row and a block arrangement, so the same squares are passed as a mask
    // for each.
    Exclude(d, L.rowInRows[r], L.rowInBlocks[r]);
}

void ExcludeInCol(int c, int d) {
    CheckUnit(c);
    CheckUnit(d);
    Exclude(d, L.colInRows[c], L.colInBlocks[c]);
}

void ExcludeInBlock(int b, int d) {
    CheckUnit(b);
    CheckUnit(d);
    Exclude(d, L.blockInRows[b], L.blockInBlocks[b]);
}

int CandidateCount(int s) {
    CheckSquare(s);
    // Bit d stands for digit d, so the shift drops the unused bit 0. A filled square counts 0
    // whatever its marks.
    return WorkBoard().value[s] != 0 ? 0 : BitCount(OpenMarks(s) >> 1);
}

bool HasEmptyCell() {
    return WorkBoard().empty > 0;
}

// The value is not range checked; 0 counts the empty squares.
int CountInRow(int r, int v) {
    CheckUnit(r);
    int n = 0;
    for (int c = 1; c <= 9; ++c)
        n += WorkBoard().value[SquareAt(r, c)] == v;
    return n;
}

int CountInCol(int c, int v) {
    CheckUnit(c);
    int n = 0;
    for (int r = 1; r <= 9; ++r)
        n += WorkBoard().value[SquareAt(r, c)] == v;
    return n;
}

// Returns true when no value repeats; otherwise tells the user about one repeated entry and
// returns false.
bool CheckDuplicates() {
    const BoardState& board = WorkBoard();
    // Most boards have no repeat: one pass over bit masks says so. Only a board with a repeat (or
    // a value outside 1..9) runs the scan that finds the square to report.
    bool suspect = false;
    std::array<std::uint16_t, 10> rows{}, cols{}, blocks{};
    for (int s = 1; s <= 81 && !suspect; ++s) {
        const int v = board.value[s];
        if (v == 0) continue;
        if (v < 0 || v > 9) {
            // A value above 9 has no place in the masks and is left to the scan; a negative one is
            // skipped by both.
            suspect = v > 0;
            continue;
        }
        const auto bit = static_cast<std::uint16_t>(1u << v);
        auto& r = rows[G.row[s]];
        auto& c = cols[G.col[s]];
        auto& b = blocks[G.block[s]];
        // Tested before the bit is added, or each square would collide with itself.
        if ((r | c | b) & bit) suspect = true;
        r |= bit;
        c |= bit;
        b |= bit;
    }
    if (!suspect) return true;

    int found = 0;
    for (int s = 1; s <= 81 && !found; ++s) {
        const int v = board.value[s];
        // The square counts itself once in its column and once in its row, so only a sum above 2
        // means another square holds the value.
        if (v > 0 && CountInCol(CellCol(s), v) + CountInRow(CellRow(s), v) > 2) found = s;
    }
    // Runs only when no row or column repeats, to find equal values that share just a block.
    for (int b = 1; b <= 9 && !found; ++b)
        for (int k = 1; k <= 9 && !found; ++k) {
            const int s = BlockCell(b, k);
            const int v = board.value[s];
            if (v <= 0) continue;
            int same = 0;
            for (int j = 1; j <= 9; ++j)
                same += board.value[BlockCell(b, j)] == v;
            if (same > 1) found = s;
        }
    // Reached when a value above 9 raised the suspicion but repeats nowhere.
    if (!found) return true;
    Platform::MsgBox("Duplicate entry of Value " + std::to_string(board.value[found]) + " in Row " +
                         std::to_string(CellRow(found)) + ", Column " +
                         std::to_string(CellCol(found)),
                     Platform::Buttons::OK, Platform::Icon::Exclamation, 1, 0);
    return false;
}

}  // namespace detail

}  // namespace ExcelProcs
