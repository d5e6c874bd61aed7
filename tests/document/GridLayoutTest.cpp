// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/GridLayout.h"

#include <gtest/gtest.h>

using GridLayout::Box;

TEST(GridLayout, PlacesViewsAndBarsInWindowUnits) {
    // 900 x 900 units at 15 units per pixel.
    const auto layout = GridLayout::Compute(900, 900, 15, 15);
    // A Box is left, top, width, height. The views count from 1 along the rows, so view 12 is row
    // 2, column 3, and starts at (200, 100).
    EXPECT_EQ(layout.cells[1], (Box{0, 0, 100, 100}));
    EXPECT_EQ(layout.cells[12], (Box{200, 100, 100, 100}));
    EXPECT_EQ(layout.cells[81], (Box{800, 800, 100, 100}));
    // Bars are centred on the cell borders. Every third one is 4 pixels thick: bar 3 lies around
    // 300 and is 60 units wide, so it starts at 270. The others are 1 pixel: 400 - 7.5 = 392.5.
    EXPECT_EQ(layout.picV[3], (Box{270, 0, 60, 900}));
    EXPECT_EQ(layout.picV[4], (Box{392.5, 0, 15, 900}));
    EXPECT_EQ(layout.picH[3], (Box{0, 270, 900, 60}));
    EXPECT_EQ(layout.picH[4], (Box{0, 392.5, 900, 15}));
    // Half of each outer bar lies outside the area.
    EXPECT_EQ(layout.picV[0], (Box{-30, 0, 60, 900}));
    EXPECT_EQ(layout.picH[9], (Box{0, 870, 900, 60}));
}

TEST(GridLayout, UnequalSidesAndUnits) {
    const auto layout = GridLayout::Compute(450, 900, 2, 3);
    EXPECT_EQ(layout.cells[81], (Box{400, 800, 50, 100}));
    // Thickness follows the unit of its own axis: 4 x 2 = 8 across, 4 x 3 = 12 down.
    EXPECT_EQ(layout.picV[6], (Box{296, 0, 8, 900}));
    EXPECT_EQ(layout.picH[6], (Box{0, 594, 450, 12}));
    EXPECT_EQ(layout.picH[7], (Box{0, 698.5, 450, 3}));
}

TEST(GridLayout, SnappedViewsTileTheAreaWithoutGapsOrOverlaps) {
    // 545 and 100 do not divide by 9, and with 7 some views shrink to nothing.
    for (int side : {540, 545, 100, 7}) {
        SCOPED_TRACE(side);
        const auto layout = GridLayout::Compute(side, side, 1, 1);
        long covered = 0;
        for (int k = 0; k < 81; ++k) {
            const Box& b = layout.cells[static_cast<std::size_t>(k + 1)];
            // Edges are snapped, not widths, so neighbours round their common border alike.
            const int left = GridLayout::Snap(b.left), right = GridLayout::Snap(b.left + b.width);
            const int top = GridLayout::Snap(b.top), bottom = GridLayout::Snap(b.top + b.height);
            covered += static_cast<long>(right - left) * (bottom - top);
            if (k % 9 == 8) {
                EXPECT_EQ(right, side);
            } else {
                EXPECT_EQ(right,
                          GridLayout::Snap(layout.cells[static_cast<std::size_t>(k + 2)].left));
            }
            if (k >= 72) {
                EXPECT_EQ(bottom, side);
            }
        }
        // The area alone could hide a gap behind an equal overlap; the edge checks above exclude
        // that along each row.
        EXPECT_EQ(covered, static_cast<long>(side) * side);
    }
}
