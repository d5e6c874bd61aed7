// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

// Geometry of the input palette, in twips (1440 per inch, 15 per pixel at 96 dpi).
namespace PaletteLayout {

inline constexpr double TwipsPerPixel = 15.0;
inline constexpr double TwipsPerPoint = 20.0;

struct Rect {
    double left = 0, top = 0, width = 0, height = 0;
};

struct Result {
    bool placeFrames = false;
    Rect frameValue, frameMask;
    bool placeButtons = false;
    // Button i inside its frame (both frames alike).
    std::array<Rect, 10> buttons{};
    bool setFont = false;
    double fontPoints = 0;
};

// innerWidth and innerHeight of the palette's drawing area, in twips. The buttons are placed
// from the frame size the frames end up with: the new one when placed, else frameValueNow.
Result Compute(double innerWidth, double innerHeight, Rect frameValueNow);

}  // namespace PaletteLayout
