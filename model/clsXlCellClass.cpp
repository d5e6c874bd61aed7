// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/clsXlCellClass.h"

// Overwrites all three fields of the destination; this cell keeps its own.
void clsXlCellClass::Copy(clsXlCellClass& destination) const {
    mFont.Copy(destination.Font());
    destination.SetLocked(mLocked);
    destination.SetValue(mValue);
}
