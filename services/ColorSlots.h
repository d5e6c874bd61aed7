// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>

#include "services/Settings.h"

// The seven colour slots Color_0..Color_6 of section "Options" (0xBBGGRR numbers).
namespace ColorSlots {

// 0 window background, 1 selected square, 2 grid lines, 3 locked digit, 4 unlocked digit,
// 5 kept for compatibility (nothing is drawn with it), 6 candidate digits.
inline constexpr std::array<long, 7> Defaults = [] {
    std::array<long, 7> defaults{};
    for (std::size_t i = 0; i < defaults.size(); ++i)
        defaults[i] = Settings::DefaultNumber(Settings::ColorSlots[i]);
    return defaults;
}();

std::string Key(int slot);
// The slot read from the settings with its own default. A stored value that is no colour number
// (not an integer, or outside 0..0xFFFFFF) is reported once per start, with its key, its value
// and the settings file's path, and the slot's default stands in. Never fails.
long Read(int slot);

// While one lives, the seven slots are read and converted once, when the outermost starts: for
// a window making its 81 views, or any other pass that draws many of them. The bad values it
// finds share one notice.
class Pass {
public:
    Pass();
    ~Pass();
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;
};

// The program-wide table of the current colours, filled at start-up and by the preferences.
extern std::array<long, 7> Colors;

}  // namespace ColorSlots
