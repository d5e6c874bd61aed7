// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/RangeClass.h"

#include "services/ErrorHandling.h"

// Declared noreturn, so Raise has to leave by an exception: Slot goes on to compute an index once
// its test has passed.
void RangeClass::OutOfRange() {
    ErrorHandling::Raise(ErrorHandling::errIndexOutOfRange);
}

void RangeClass::ClearContents() {
    for (auto& cell : mCells)
        cell.SetValue({});
}

void RangeClass::Copy(RangeClass& destination) const {
    for (std::size_t i = 0; i < mCells.size(); ++i)
        mCells[i].Copy(destination.mCells[i]);
}
