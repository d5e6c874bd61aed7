// SPDX-License-Identifier: GPL-3.0-or-later
#include "cellview/HintGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using HintGeometry::Point;

TEST(HintGeometry, SquaresOnWholePixelsLikeTheGridWindow) {
    struct Case {
        double width, height;
        int square;
        double left, top, w, h;
    };
    const Case cases[] = {
        {500, 500, 0, 0, 0, 56, 56},       // 55.6 rounds up
        {500, 500, 10, 56, 56, 55, 55},    // its neighbour shares the edge
        {500, 500, 40, 222, 222, 56, 56},  // the centre
        {500, 500, 80, 444, 444, 56, 56},  // ends on the grid's edge
        {900, 450, 12, 300, 50, 100, 50},  // row 2, column 4 of a wide grid
        {0, 0, 80, 0, 0, 0, 0},            // minimised
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " #" << c.square);
        const CellLayout::Box b = HintGeometry::SquareBox(c.width, c.height, c.square);
        EXPECT_DOUBLE_EQ(b.left, c.left);
        EXPECT_DOUBLE_EQ(b.top, c.top);
        EXPECT_DOUBLE_EQ(b.width, c.w);
        EXPECT_DOUBLE_EQ(b.height, c.h);
    }
}

TEST(HintGeometry, CandidateCentresFollowTheSmallDigitsOfEachSquare) {
    struct Case {
        double width, height, zeroW, zeroH;
        int square, digit;
        double x, y;
    };
    const Case cases[] = {
        // A 56 square with a 7 x 13 zero: gaps 8.75 and 4.25.
        {500, 500, 7, 13, 0, 1, 12.25, 10.75},
        {500, 500, 7, 13, 80, 9, 487.75, 489.25},
        // A 55 square: gaps 8.5 and 4; digit 5 in its middle.
        {500, 500, 7, 13, 10, 5, 83.5, 83.5},
        // 100 x 50 squares, zero 10 x 12: gaps 17.5 and 3.5.
        {900, 450, 10, 12, 12, 3, 377.5, 59.5},
        {900, 450, 10, 12, 12, 7, 322.5, 90.5},
        // Too small for three boxes: the digits tile the square (boxes of 6 x 6).
        {162, 162, 7, 13, 0, 9, 15, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "#" << c.square << " digit " << c.digit);
        const Point p =
            HintGeometry::CandidatePoint(c.width, c.height, c.zeroW, c.zeroH, c.square, c.digit);
        EXPECT_DOUBLE_EQ(p.x, c.x);
        EXPECT_DOUBLE_EQ(p.y, c.y);
    }
}

TEST(HintGeometry, GroupMiddle) {
    const std::vector<Point> pair{{10, 20}, {40, 20}};
    EXPECT_EQ(HintGeometry::Middle(pair), (Point{25, 20}));
    const std::vector<Point> three{{0, 0}, {30, 0}, {60, 0}};
    EXPECT_EQ(HintGeometry::Middle(three), (Point{30, 0}));
    const std::vector<Point> one{{7, 9}};
    EXPECT_EQ(HintGeometry::Middle(one), (Point{7, 9}));
    EXPECT_EQ(HintGeometry::Middle({}), (Point{0, 0}));
}

TEST(HintGeometry, LinksBowToTheLeftAndLeaveTheRings) {
    struct Case {
        const char* what;
        Point from, to;
        double clearance, maxBow;
        Point start, control, end;
    };
    const Case cases[] = {
        // Short: the bow is the clearance; rightwards bows up.
        {"short", {0, 0}, {60, 0}, 20, 50, {12, -16}, {30, -40}, {48, -16}},
        // Long: held to maxBow; downwards bows to the right of the screen.
        {"long", {0, 0}, {0, 200}, 10, 37.5, {6, 8}, {75, 100}, {6, 192}},
        // In between: a fifth of 100, leftwards bows down.
        {"fifth", {100, 0}, {0, 0}, 5, 50, {96.0957, 3.1235}, {50, 40}, {3.9043, 3.1235}},
        // One point: nothing to draw.
        {"none", {5, 5}, {5, 5}, 3, 10, {5, 5}, {5, 5}, {5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto curve = HintGeometry::LinkCurve(c.from, c.to, c.clearance, c.maxBow);
        EXPECT_NEAR(curve.start.x, c.start.x, 1e-4);
        EXPECT_NEAR(curve.start.y, c.start.y, 1e-4);
        EXPECT_NEAR(curve.control.x, c.control.x, 1e-4);
        EXPECT_NEAR(curve.control.y, c.control.y, 1e-4);
        EXPECT_NEAR(curve.end.x, c.end.x, 1e-4);
        EXPECT_NEAR(curve.end.y, c.end.y, 1e-4);
    }
}

TEST(HintGeometry, ALinkBowsAwayFromTheEndsOfThoseDrawnBefore) {
    // Left of (0,0) -> (60,0) ends at (12,-16) and (48,-16); right at (12,16) and (48,16).
    struct Case {
        const char* what;
        std::vector<Point> taken;
        Point start, control, end;
    };
    const Case cases[] = {
        {"none", {}, {12, -16}, {30, -40}, {48, -16}},
        {"an end taken above", {{12, -15}}, {12, 16}, {30, 40}, {48, 16}},
        {"one below", {{50, 15}}, {12, -16}, {30, -40}, {48, -16}},
        {"as near both ways", {{0, 20}, {0, -20}}, {12, -16}, {30, -40}, {48, -16}},
        {"the nearest decides", {{48, -17}, {200, 16}}, {12, 16}, {30, 40}, {48, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto curve = HintGeometry::LinkCurve({0, 0}, {60, 0}, 20, 50, c.taken);
        EXPECT_NEAR(curve.start.x, c.start.x, 1e-9);
        EXPECT_NEAR(curve.start.y, c.start.y, 1e-9);
        EXPECT_NEAR(curve.control.x, c.control.x, 1e-9);
        EXPECT_NEAR(curve.control.y, c.control.y, 1e-9);
        EXPECT_NEAR(curve.end.x, c.end.x, 1e-9);
        EXPECT_NEAR(curve.end.y, c.end.y, 1e-9);
    }
}

}  // namespace
