// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

// Where the grid window puts its 81 cell views and its 20 line bars, in the window's own units.
// Pure arithmetic, so the numbers can be checked without a window.
namespace GridLayout {

struct Box {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool operator==(const Box&) const = default;
};

struct Layout {
    std::array<Box, 82> cells;  // 1..81; element 0 unused
    std::array<Box, 10> picV;   // bar i at the left edge of column i + 1
    std::array<Box, 10> picH;   // bar i at the top edge of row i + 1
};

// width and height of the client area; unitsX and unitsY the units per pixel in each direction.
// Bars are centred on the cell boundaries, so half of each outer bar lies outside the area.
Layout Compute(double width, double height, double unitsX, double unitsY);

// A position snapped to whole pixels the same way for every edge, so boxes that share an edge
// in Compute still share it after snapping.
int Snap(double position);

}  // namespace GridLayout
