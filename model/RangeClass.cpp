// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/RangeClass.h"

#include "services/ErrorHandling.h"

std::size_t RangeClass::Slot(int row, int col) {
    if (row < 1 || row > 9 || col < 1 || col > 9)
        ErrorHandling::Raise(ErrorHandling::errIndexOutOfRange);
    return static_cast<std::size_t>((row - 1) * 9 + (col - 1));
}

clsXlCellClass& RangeClass::Cells(int row, int col) {
    return mCells[Slot(row, col)];
}

const clsXlCellClass& RangeClass::Cells(int row, int col) const {
    return mCells[Slot(row, col)];
}

void RangeClass::ClearContents() {
    for (auto& cell : mCells)
        cell.SetValue({});
}

void RangeClass::Copy(RangeClass& destination) const {
    for (std::size_t i = 0; i < mCells.size(); ++i)
        mCells[i].Copy(destination.mCells[i]);
}
