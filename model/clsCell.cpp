// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/clsCell.h"

void clsCell::SetInhib(int d, bool on) {
    if (!InRange(d)) return;
    // Compared before the store, so that writing the flag already held does not mark the cell
    // modified.
    if (mInhib[d] != on) mModified = true;
    mInhib[d] = on;
}

void clsCell::SetLocked(bool locked) {
    if (mLocked != locked) mModified = true;
    mLocked = locked;
}

int clsCell::MaskNumber() const {
    int mask = 0;
    // Bit 0 stays clear: digits 2 and 5 give 4 + 32 = 36.
    for (int d = 1; d <= 9; ++d)
        if (mInhib[d]) mask |= 1 << d;
    return mask;
}
