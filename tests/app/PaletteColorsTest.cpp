// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PaletteColors.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "model/clsCell.h"

namespace {

using PaletteColors::Button;
using PaletteColors::Compute;
using PaletteColors::Green;
using PaletteColors::Grey;
using PaletteColors::Red;

// Checks how Compute colours and enables the palette's ten value and ten mask buttons, given a
// cell and a flag that hides the help digits. The tests go from no cell, through hidden help
// digits, to a table of cells with candidates, inhibitions, a value or a lock. Each expected
// Button pairs a colour with an enabled flag, so both are compared at once.
const Button Off{Grey, false};
const Button GreyOn{Grey, true};

// An empty cell with the given candidates.
clsCell Cell(std::initializer_list<int> candidates) {
    clsCell cell;
    // Clears all nine digits first, so that only the listed candidates remain, whatever a new
    // clsCell starts with.
    for (int d = 1; d <= 9; ++d)
        cell.SetAvail(d, false);
    for (int d : candidates)
        cell.SetAvail(d, true);
    return cell;
}

bool In(int d, std::initializer_list<int> digits) {
    for (int x : digits)
        if (x == d) return true;
    return false;
}

TEST(PaletteColors, WithoutACellEveryButtonIsGreyAndDisabled) {
    for (bool hidden : {false, true}) {
        const auto state = Compute(nullptr, hidden);
        for (std::size_t i = 0; i < 10; ++i) {
            EXPECT_EQ(state.value[i], Off) << i;
            EXPECT_EQ(state.mask[i], Off) << i;
        }
    }
}

TEST(PaletteColors, HiddenHelpDigitsLeaveEveryValueButtonUsable) {
    clsCell cell = Cell({2});
    // Neither the lock nor the single candidate may count once the help digits are hidden: value 7
    // is as usable as value 2.
    cell.SetLocked(true);
    const auto state = Compute(&cell, true);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(state.value[i], GreyOn) << i;
        EXPECT_EQ(state.mask[i], Off) << i;
    }
}

TEST(PaletteColors, CandidatesInhibitionsAndLockColourTheButtons) {
    const struct {
        const char* name;
        std::initializer_list<int> candidates;
        std::initializer_list<int> inhibited;
        bool locked;
        int value;
        std::initializer_list<int> greenMasks, redMasks, enabledMasks, enabledValues, greenValues;
    } cases[] = {
        {"candidates 2 5 7", {2, 5, 7}, {}, false, 0, {2, 5, 7}, {}, {2, 5, 7}, {2, 5, 7}, {}},
        {"5 inhibited", {2, 5, 7}, {5}, false, 0, {2, 7}, {5}, {2, 5, 7}, {2, 7}, {}},
        {"a locked cell", {2, 5, 7}, {5}, true, 0, {}, {}, {2, 5, 7}, {}, {}},
        // A cell's own value is never one of its candidates: shown green, not usable.
        {"holding 4", {2, 5}, {}, false, 4, {2, 5}, {}, {2, 5}, {2, 5}, {4}},
    };
    for (const auto& c : cases) {
        clsCell cell = Cell(c.candidates);
        for (int d : c.inhibited)
            cell.SetInhib(d, true);
        cell.SetValue(c.value);
        cell.SetLocked(c.locked);
        const auto state = Compute(&cell, false);
        // Button 0 keeps the same state in every row of the table, the locked cell included.
        EXPECT_EQ(state.value[0], GreyOn) << c.name;
        EXPECT_EQ(state.mask[0], GreyOn) << c.name;
        for (int d = 1; d <= 9; ++d) {
            const auto i = static_cast<std::size_t>(d);
            // Green is tried before red, and a digit in neither list is grey. With 5 inhibited,
            // mask 5 is red yet enabled, while value 5 is grey and disabled.
            const long mask = In(d, c.greenMasks) ? Green : In(d, c.redMasks) ? Red : Grey;
            EXPECT_EQ(state.mask[i], (Button{mask, In(d, c.enabledMasks)})) << c.name << " " << d;
            EXPECT_EQ(state.value[i],
                      (Button{In(d, c.greenValues) ? Green : Grey, In(d, c.enabledValues)}))
                << c.name << " " << d;
        }
    }
}

}  // namespace
