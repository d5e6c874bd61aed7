// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

#include "cellview/CellLayout.h"

// Where a hint's drawing goes over a grid: the squares, the small digits inside them and the
// lines that join two small digits. Pure arithmetic in the grid's own pixels.
namespace HintGeometry {

struct Point {
    double x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// Square `square` (0..80) of a grid `width` x `height`, on whole pixels the way the grid window
// places its views (edges rounded, so neighbours share them).
CellLayout::Box SquareBox(double width, double height, int square);

// The centre of small digit `digit` (1..9) of square `square` (0..80); zeroWidth and zeroHeight
// measure "0" in the square's ordinary font, as for CellLayout::MaskBoxes.
Point CandidatePoint(double width, double height, double zeroWidth, double zeroHeight, int square,
                     int digit);

// The middle of a grouped node's candidates; the origin for none.
Point Middle(std::span<const Point> points);

// A quadratic curve from `start` to `end` pulled towards `control`.
struct Curve {
    Point start, control, end;
    bool operator==(const Curve&) const = default;
};

// The path of a link between the candidates centred on `from` and `to`. Its middle stands off
// the straight line by a fifth of the distance, but no more than `maxBow` and never less than
// `clearance`: so it leaves the row or column of digits it joins instead of running over them,
// and two candidates close together are joined by an arc outside their rings. It starts and
// ends `clearance` from the two centres, heading to the control point, outside the rings drawn
// around them. It bows to the left of the way from `from` to `to` (on screen, y down), unless
// bowing to the right keeps its ends farther from `taken`, the ends of the links drawn before
// it, so that two links of one node leave it apart.
Curve LinkCurve(Point from, Point to, double clearance, double maxBow,
                std::span<const Point> taken = {});

}  // namespace HintGeometry
