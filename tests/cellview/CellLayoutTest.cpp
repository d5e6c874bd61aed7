// SPDX-License-Identifier: GPL-3.0-or-later
#include "cellview/CellLayout.h"

#include <gtest/gtest.h>

namespace {

using CellLayout::MaskBoxes;

// Three boxes leave four equal gaps on each axis: (90 - 3 * 7) / 4 = 17.25 across and (90 - 3 *
// 13) / 4 = 12.75 down. Neighbouring boxes are one box plus one gap apart, so digit 3 starts at
// 17.25 + 2 * 24.25 = 65.75.
TEST(CellLayout, SmallDigitsOfA90SquareWithA7By13Zero) {
    const auto g = MaskBoxes(90, 90, 7, 13);
    EXPECT_DOUBLE_EQ(g.gapX, 17.25);
    EXPECT_DOUBLE_EQ(g.gapY, 12.75);
    struct Case {
        int digit;
        double left, top;
    };
    const Case cases[] = {
        {1, 17.25, 12.75}, {2, 41.5, 12.75},  {3, 65.75, 12.75}, {4, 17.25, 38.5},  {5, 41.5, 38.5},
        {6, 65.75, 38.5},  {7, 17.25, 64.25}, {8, 41.5, 64.25},  {9, 65.75, 64.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digit);
        // The array is indexed by the digit itself, 1 to 9, not from zero.
        const auto& b = g.boxes[static_cast<std::size_t>(c.digit)];
        EXPECT_DOUBLE_EQ(b.left, c.left);
        EXPECT_DOUBLE_EQ(b.top, c.top);
        EXPECT_DOUBLE_EQ(b.width, 7);
        EXPECT_DOUBLE_EQ(b.height, 13);
    }
    // The right and bottom margins equal the gaps.
    EXPECT_DOUBLE_EQ(90 - (g.boxes[9].left + g.boxes[9].width), g.gapX);
    EXPECT_DOUBLE_EQ(90 - (g.boxes[9].top + g.boxes[9].height), g.gapY);
}

// Each axis is worked out on its own: (120 - 30) / 4 = 22.5 and (60 - 36) / 4 = 6. Digit 6 sits in
// the third column of the second row, at 87.5, 24.
TEST(CellLayout, NonSquareViewKeepsEqualGapsOnEachAxis) {
    const auto g = MaskBoxes(120, 60, 10, 12);
    EXPECT_DOUBLE_EQ(g.gapX, 22.5);
    EXPECT_DOUBLE_EQ(g.gapY, 6);
    EXPECT_DOUBLE_EQ(g.boxes[6].left, 22.5 + 2 * (10 + 22.5));
    EXPECT_DOUBLE_EQ(g.boxes[6].top, 6 + 12 + 6);
}

// When three boxes don't fit on an axis, its gap becomes 0 and each box takes a third of the view:
// 18 / 3 = 6 wide, or 30 / 3 = 10 high. The other axis keeps its normal layout, and a negative
// size counts as 0.
TEST(CellLayout, ViewTooSmallForThreeBoxesTilesItWithoutGaps) {
    struct Case {
        double width, height, zeroW, zeroH;
        double gapX, gapY, boxW, boxH;
    };
    const Case cases[] = {
        {18, 90, 7, 13, 0, 12.75, 6, 13},  // too narrow only
        {90, 30, 7, 13, 17.25, 0, 7, 10},  // too low only
        {0, 0, 7, 13, 0, 0, 0, 0},         // minimised window
        {-5, -5, 7, 13, 0, 0, 0, 0},       // never a negative box
        {21, 39, 7, 13, 0, 0, 7, 13},      // exactly three boxes: no gap left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const auto g = MaskBoxes(c.width, c.height, c.zeroW, c.zeroH);
        EXPECT_DOUBLE_EQ(g.gapX, c.gapX);
        EXPECT_DOUBLE_EQ(g.gapY, c.gapY);
        EXPECT_DOUBLE_EQ(g.boxes[1].width, c.boxW);
        EXPECT_DOUBLE_EQ(g.boxes[1].height, c.boxH);
        EXPECT_GE(g.boxes[1].left, 0);
        EXPECT_GE(g.boxes[1].top, 0);
        // The last box ends inside the view.
        EXPECT_LE(g.boxes[9].left + g.boxes[9].width, std::max(c.width, 0.0) + 1e-9);
        // The 1e-9 absorbs rounding when thirds are added up, and std::max gives the negative view
        // an edge at 0.
        EXPECT_LE(g.boxes[9].top + g.boxes[9].height, std::max(c.height, 0.0) + 1e-9);
    }
}

TEST(CellLayout, FontSizes) {
    // 90 pixels at 96 dpi (1.333 pixels a point) and the same height in twips (20 a point).
    EXPECT_DOUBLE_EQ(CellLayout::ValuePointSize(90, 96.0 / 72), 54);
    EXPECT_DOUBLE_EQ(CellLayout::ValuePointSize(1350, 20), 54);
    EXPECT_DOUBLE_EQ(CellLayout::ValuePointSize(90, 120.0 / 72), 43.2);
    EXPECT_DOUBLE_EQ(CellLayout::ValuePointSize(0, 96.0 / 72), 0);
    EXPECT_DOUBLE_EQ(CellLayout::ValuePointSize(90, 0), 0);

    // A twelfth of the large digit, held at the smallest legible size.
    EXPECT_DOUBLE_EQ(CellLayout::SmallPointSize(54, 0), 4.5);
    // The larger of the two values wins: 54 / 12 = 4.5 beats a minimum of 4, while a minimum of
    // 13.5 beats 4.5.
    EXPECT_DOUBLE_EQ(CellLayout::SmallPointSize(54, 4), 4.5);
    EXPECT_DOUBLE_EQ(CellLayout::SmallPointSize(54, 13.5), 13.5);
}

// The top is half of what the text leaves free: (90 - 82.75) / 2 = 3.625. It is not clamped, so
// (30 - 36) / 2 gives -3.
TEST(CellLayout, ValueLabelIsCentredVertically) {
    const auto b = CellLayout::ValueBox(90, 90, 82.75);
    EXPECT_DOUBLE_EQ(b.left, 0);
    EXPECT_DOUBLE_EQ(b.width, 90);
    EXPECT_DOUBLE_EQ(b.height, 82.75);
    EXPECT_DOUBLE_EQ(b.top, 3.625);
    // A text higher than the view overflows both edges alike.
    EXPECT_DOUBLE_EQ(CellLayout::ValueBox(40, 30, 36).top, -3);
}

// A fifth of the smaller side, but at least 8: 120 by 60 gives 60 / 5 = 12, while 30 by 30 would
// give 6 and is raised to 8.
TEST(CellLayout, OrdinaryFontGrowsWithTheSmallerSideAndStaysLegible) {
    struct Case {
        double width, height, pixels;
    };
    const Case cases[] = {
        {90, 90, 18}, {120, 120, 24}, {120, 60, 12}, {45, 100, 9}, {30, 30, 8}, {0, 0, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_DOUBLE_EQ(CellLayout::OrdinaryPixelSize(c.width, c.height), c.pixels);
    }
}

}  // namespace
