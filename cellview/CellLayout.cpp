// SPDX-License-Identifier: GPL-3.0-or-later
#include "cellview/CellLayout.h"

#include <algorithm>

namespace CellLayout {

// At 96 dpi a unit is 96 / 72 pixels per point, so a view 50 pixels high gets 30 points.
double ValuePointSize(double height, double unitsPerPoint) {
    if (unitsPerPoint <= 0) return 0;
    return 0.8 * height / unitsPerPoint;
}

double SmallPointSize(double valuePointSize, double minimumPointSize) {
    return std::max(valuePointSize / 12.0, minimumPointSize);
}

Box ValueBox(double width, double height, double labelHeight) {
    return {0, (height - labelHeight) / 2, width, labelHeight};
}

double OrdinaryPixelSize(double width, double height) {
    return std::max(OrdinaryFraction * std::min(width, height), MinimumOrdinaryPixels);
}

namespace {

// Gap and box size along one axis.
void Fit(double extent, double zero, double& gap, double& box) {
    extent = std::max(extent, 0.0);
    // Three boxes leave four gaps: an extent of 100 with a zero of 20 gives gaps of 10. An extent
    // of 48 would give -3, so the gap becomes 0 and the box 16.
    gap = (extent - 3 * zero) / 4;
    box = zero;
    if (gap < 0) {
        gap = 0;
        box = extent / 3;
    }
}

}  // namespace

MaskGrid MaskBoxes(double width, double height, double zeroWidth, double zeroHeight) {
    MaskGrid grid;
    double w = 0, h = 0;
    Fit(width, zeroWidth, grid.gapX, w);
    Fit(height, zeroHeight, grid.gapY, h);
    for (int d = 1; d <= 9; ++d) {
        // Digit 6 falls in row 1, column 2, counted from 0; with boxes of 20 and gaps of 10 its
        // left edge is 70.
        const int row = (d - 1) / 3;
        const int col = (d - 1) % 3;
        grid.boxes[static_cast<std::size_t>(d)] = {grid.gapX + (w + grid.gapX) * col,
                                                   grid.gapY + (h + grid.gapY) * row, w, h};
    }
    return grid;
}

}  // namespace CellLayout
