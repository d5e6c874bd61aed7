// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

// Geometry of one cell view, in the view's own units (pixels on screen). Pure functions, so the
// numbers can be checked without a display.
namespace CellLayout {

inline constexpr double PointsPerInch = 72.0;

struct Box {
    double left = 0, top = 0, width = 0, height = 0;
};

// The large digit's size in points: 0.8 x the view's height. unitsPerPoint is dpi / 72 for
// pixels, 20 for twips.
double ValuePointSize(double height, double unitsPerPoint);

// A twelfth of the large digit's size, but never below minimumPointSize (the ordinary font's).
double SmallPointSize(double valuePointSize, double minimumPointSize);

// The value label: the whole width, as high as its text, centred vertically.
Box ValueBox(double width, double height, double labelHeight);

// The ordinary font's size in pixels: a fifth of the view's smaller side, so the small digits
// grow with the square, and never below MinimumOrdinaryPixels, where digits stop being legible.
inline constexpr double OrdinaryFraction = 0.2;
inline constexpr double MinimumOrdinaryPixels = 8.0;
double OrdinaryPixelSize(double width, double height);

// The nine small digits, 3 x 3 with equal gaps between the boxes and at the edges. boxes[d] is
// digit d (1..9); boxes[0] is unused. zeroWidth and zeroHeight measure the text "0" in the
// ordinary font. A view too small for three boxes in a row (or a column) gets no gaps and
// boxes of a third of its width (or height), so the nine still tile it.
struct MaskGrid {
    double gapX = 0, gapY = 0;
    std::array<Box, 10> boxes{};
};
MaskGrid MaskBoxes(double width, double height, double zeroWidth, double zeroHeight);

}  // namespace CellLayout
