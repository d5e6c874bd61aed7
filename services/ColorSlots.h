#pragma once

#include <array>
#include <string>

// The seven colour slots Color_0..Color_6 of section "Options" (0xBBGGRR numbers).
namespace ColorSlots {

// 0 window background, 1 selected square, 2 grid lines, 3 locked digit, 4 unlocked digit,
// 5 kept for compatibility (nothing is drawn with it), 6 candidate digits.
inline constexpr std::array<long, 7> Defaults{16777215, 65535, 0, 255, 0, 255, 0};

std::string Key(int slot);
// The slot read from the settings with its own default, as an integer. Fails like the
// integer conversion on a stored text that is not a number.
long Read(int slot);

// The program-wide table of the current colours, filled at start-up and by the preferences.
extern std::array<long, 7> Colors;

}  // namespace ColorSlots
