// SPDX-License-Identifier: GPL-3.0-or-later
#include "cellview/HintGeometry.h"

#include <algorithm>
#include <cmath>

#include "services/Squares.h"

namespace HintGeometry {

namespace {

// The grid window's rounding of an edge to a whole pixel.
double Snap(double position) {
    // Halves go up: 55.56 becomes 56 and 55.5 does too.
    return std::floor(position + 0.5);
}

// Does not stop at `to`: a distance longer than the gap goes past it. Coinciding points have no
// direction, so `from` comes back instead of a division by zero.
Point Toward(Point from, Point to, double distance) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    if (length == 0) return from;
    return {from.x + dx * distance / length, from.y + dy * distance / length};
}

// side +1 bows to the left, -1 to the right.
Curve Bowed(Point from, Point to, double clearance, double maxBow, double side) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    if (length == 0) return {from, from, from};
    // The clearance is applied last and so wins over maxBow. With clearance 10 and maxBow 15, a
    // length of 100 bows by 15 and a length of 30 by 10. From (0, 0) to (100, 0), a bow of 15 puts
    // the control point at (50, -30).
    const double bow = side * std::max(clearance, std::min(length / 5, maxBow));
    // A quadratic curve's middle lies halfway between the chord's middle and its control point.
    const Point control{(from.x + to.x) / 2 + 2 * bow * dy / length,
                        (from.y + to.y) / 2 - 2 * bow * dx / length};
    // The control point is at least twice the clearance from either centre, so trimming the ends
    // never carries them past it.
    return {Toward(from, control, clearance), control, Toward(to, control, clearance)};
}

// How far the curve's ends keep from the nearest of the points.
double Room(const Curve& c, std::span<const Point> taken) {
    double room = INFINITY;
    for (const Point& p : taken)
        room = std::min({room, std::hypot(c.start.x - p.x, c.start.y - p.y),
                         std::hypot(c.end.x - p.x, c.end.y - p.y)});
    return room;
}

}  // namespace

CellLayout::Box SquareBox(double width, double height, int square) {
    const double cellW = width / 9, cellH = height / 9;
    const double left = Snap(Squares::ColOf(square) * cellW);
    const double top = Snap(Squares::RowOf(square) * cellH);
    // Computed exactly as the next column's left edge, so no gap or overlap appears. At width 500
    // the first column spans 0..56 and the second 56..111, one pixel narrower.
    const double right = Snap((Squares::ColOf(square) + 1) * cellW);
    const double bottom = Snap((Squares::RowOf(square) + 1) * cellH);
    return {left, top, right - left, bottom - top};
}

Point CandidatePoint(double width, double height, double zeroWidth, double zeroHeight, int square,
                     int digit) {
    const CellLayout::Box cell = SquareBox(width, height, square);
    // The clamp keeps the index off the unused box 0 and inside the array: 0 is treated as 1, and
    // 12 as 9.
    const CellLayout::Box box =
        CellLayout::MaskBoxes(cell.width, cell.height, zeroWidth, zeroHeight)
            .boxes[static_cast<std::size_t>(std::clamp(digit, 1, 9))];
    return {cell.left + box.left + box.width / 2, cell.top + box.top + box.height / 2};
}

Point Middle(std::span<const Point> points) {
    // Leaves before the division by the number of points.
    if (points.empty()) return {};
    Point sum;
    for (const Point& p : points) {
        sum.x += p.x;
        sum.y += p.y;
    }
    const double n = static_cast<double>(points.size());
    return {sum.x / n, sum.y / n};
}

Curve LinkCurve(Point from, Point to, double clearance, double maxBow,
                std::span<const Point> taken) {
    const Curve left = Bowed(from, to, clearance, maxBow, 1);
    if (taken.empty()) return left;
    const Curve right = Bowed(from, to, clearance, maxBow, -1);
    // Only a strictly larger room picks the right, so a tie stays with the left.
    return Room(right, taken) > Room(left, taken) ? right : left;
}

}  // namespace HintGeometry
