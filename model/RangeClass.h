// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>

#include "model/clsXlCellClass.h"

// A 9x9 sheet range addressed by (row, column), each 1..9: the only form in which grids pass
// between the grid model and the engine. All 81 cells live inside the range, so a fresh range
// reads as 81 empty, plain cells and a position keeps one cell object for the range's lifetime.
class RangeClass {
public:
    // Positions outside 1..9 fail with error 9. Inline: every hand-over walks all 81 cells.
    clsXlCellClass& Cells(int row, int col) { return mCells[Slot(row, col)]; }
    const clsXlCellClass& Cells(int row, int col) const { return mCells[Slot(row, col)]; }
    // Empties every text; bold and locked marks stay.
    void ClearContents();
    // Copies every cell into the destination's cell at the same position.
    void Copy(RangeClass& destination) const;

private:
    static std::size_t Slot(int row, int col) {
        if (static_cast<unsigned>(row) - 1u > 8u || static_cast<unsigned>(col) - 1u > 8u)
            OutOfRange();
        return static_cast<std::size_t>(row) * 9 + static_cast<std::size_t>(col) - 10;
    }
    [[noreturn]] static void OutOfRange();
    std::array<clsXlCellClass, 81> mCells;
};
