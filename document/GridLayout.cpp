// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/GridLayout.h"

#include <cmath>

namespace GridLayout {

namespace {

// Thickness of bar i in pixels: 4 on the border and between blocks, 1 elsewhere.
int BarPixels(int i) {
    // Bars 0, 3, 6 and 9 are the thick ones: two borders and two block boundaries.
    return i % 3 == 0 ? 4 : 1;
}

}  // namespace

Layout Compute(double width, double height, double unitsX, double unitsY) {
    Layout layout;
    const double cellW = width / 9;
    const double cellH = height / 9;
    // k = 10 is column 1, row 1 counted from zero, and is stored as cell 11.
    for (int k = 0; k <= 80; ++k)
        layout.cells[static_cast<std::size_t>(k + 1)] = {(k % 9) * cellW, (k / 9) * cellH, cellW,
                                                         cellH};
    for (int i = 0; i <= 9; ++i) {
        const double tX = BarPixels(i) * unitsX;
        const double tY = BarPixels(i) * unitsY;
        // With a width of 450, bar 3 is 4 pixels thick and starts at 150 - 2 = 148.
        layout.picV[static_cast<std::size_t>(i)] = {i * cellW - tX / 2, 0, tX, height};
        layout.picH[static_cast<std::size_t>(i)] = {0, i * cellH - tY / 2, width, tY};
    }
    return layout;
}

// Halves go up, on the negative side too: 2.5 gives 3 and -0.5 gives 0, where a cast alone would
// cut toward zero.
int Snap(double position) {
    return static_cast<int>(std::floor(position + 0.5));
}

}  // namespace GridLayout
