// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PaletteColors.h"

#include "model/clsCell.h"

namespace PaletteColors {

State Compute(const clsCell* cell, bool helpDigitsHidden) {
    State state;
    // A new State is already grey and disabled throughout; the branches below set only what
    // differs.
    if (!cell) return state;
    if (helpDigitsHidden) {
        for (Button& b : state.value)
            b.enabled = true;
        return state;
    }
    state.value[0].enabled = true;
    state.mask[0].enabled = true;
    for (std::size_t d = 1; d <= 9; ++d) {
        const int digit = static_cast<int>(d);
        Button& mask = state.mask[d];
        if (!cell->Avail(digit)) {
            mask = {Grey, false};
        } else {
            mask = {Grey, true};
            // A locked cell keeps its grey here, which also disables the value button below.
            if (!cell->Locked()) mask.color = cell->Inhib(digit) ? Red : Green;
        }
        // Needs the mask colour settled first: an available 5 in an unlocked cell enables value 5
        // when green, and disables it when inhibited and red.
        state.value[d] = {cell->Value() == digit ? Green : Grey, mask.color == Green};
    }
    return state;
}

}  // namespace PaletteColors
