// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

class clsCell;

// What the input palette shows for the current cell: the colour (0xBBGGRR) and the enabled state
// of the ten value buttons and the ten inhibition buttons. Standard C++ only.
namespace PaletteColors {

inline constexpr long Grey = 0x888888;
inline constexpr long Green = 0x00CC00;
inline constexpr long Red = 0x0000CC;

struct Button {
    long color = Grey;
    bool enabled = false;

    bool operator==(const Button&) const = default;
};

struct State {
    std::array<Button, 10> value{};  // "X", then the digits 1..9
    std::array<Button, 10> mask{};
};

// Without a cell every button is grey and disabled. With help digits hidden the value buttons
// are grey and enabled, the inhibition buttons grey and disabled. Otherwise both "X" are grey
// and enabled; a digit the cell holds is a green value button; an unavailable digit's
// inhibition button is grey and disabled, an available one grey on a locked cell, else red when
// inhibited and green when not; a value button is enabled exactly when its inhibition button is
// green.
State Compute(const clsCell* cell, bool helpDigitsHidden);

}  // namespace PaletteColors
