// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HintOverlay.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "cellview/BgrColor.h"
#include "cellview/HintGeometry.h"
#include "cellview/ctrlCell.h"
#include "document/wGrid.h"
#include "services/ColorSlots.h"

namespace {

// Paints a hint over a grid window from a see-through child widget that covers it. Each paint
// works out its positions again from the widget's current size and the cells' own digit boxes, so
// following a resize only takes a new geometry. The layers go from back to front: tints, frames,
// links, rings, then crosses. Two numberings meet here: the squares of a Step count from 0, while
// the hint's own squares, targets and toggles, like ctrlCells, count from 1.
QColor Translucent(long color, double alpha) {
    QColor c = BgrColor::ToQColor(color);
    c.setAlphaF(static_cast<float>(alpha));
    return c;
}

QPointF ToQt(const HintGeometry::Point& p) {
    return {p.x, p.y};
}

}  // namespace

// The colours are read once, here, so an overlay keeps them for its whole life. As a child of the
// grid it is deleted with it at the latest. The explicit show() is needed because Qt leaves a
// child hidden when it is added to a window already visible.
HintOverlay::HintOverlay(wGrid& grid, const GridHint::Hint& hint)
    : QWidget(&grid),
      mGrid(grid),
      mHint(hint),
      mColors(Highlight::HintColorsFor(ColorSlots::Read(0))) {
    setObjectName("hintOverlay");
    // Clicks pass through to the cells underneath, so the grid stays playable while the hint
    // shows.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(grid.rect());
    grid.installEventFilter(this);
    raise();
    show();
}

bool HintOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &mGrid && event->type() == QEvent::Resize) {
        setGeometry(mGrid.rect());
        // The grid brings its lines to the front in its own resize handling, after this filter.
        QTimer::singleShot(0, this, [this] { raise(); });
    }
    // The event is only watched; the grid must still receive it to lay out its own cells.
    return false;
}

QPointF HintOverlay::CandidatePoint(int square, int digit) const {
    // The view measures its small digits' boxes with its own font: take their size from it.
    const ctrlCell* view = mGrid.ctrlCells(square + 1);
    // The box of digit 1 stands for all nine. Without a view the size passed on is zero.
    const QRectF box = view ? view->MaskBox(1) : QRectF();
    return ToQt(
        HintGeometry::CandidatePoint(width(), height(), box.width(), box.height(), square, digit));
}

QRectF HintOverlay::SquareRect(int square) const {
    const CellLayout::Box b = HintGeometry::SquareBox(width(), height(), square);
    return {b.left, b.top, b.width, b.height};
}

double HintOverlay::RingRadius() const {
    const ctrlCell* view = mGrid.ctrlCells(1);
    if (!view) return 0;
    // Around the digit, but never touching the ring of the next one.
    const QRectF box = view->MaskBox(1);
    // Digit 5 lies one step right of and one step below digit 1, so this difference holds both
    // spacings.
    const QPointF pitch = view->MaskBox(5).center() - box.center();
    // With a 10 by 14 box and a spacing of 20, the radius is min(8, 9.4) = 8; with a spacing of 16
    // it is 7.52. Staying under half the spacing keeps neighbouring rings apart.
    return std::min(0.5 * std::max(box.width(), box.height()) + 1,
                    0.47 * std::min(pitch.x(), pitch.y()));
}

double HintOverlay::LineWidth() const {
    // A side of 560 gives a width of 2; 420 or less gives 1.5, and 840 or more gives 3.
    return std::clamp(std::min(width(), height()) / 280.0, 1.5, 3.0);
}

void HintOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Null when the hint carries no step; only then does its kind choose what is drawn over the
    // frames.
    const Techniques::Step* step = mHint.step ? &*mHint.step : nullptr;
    if (step) DrawTints(p, *step);
    DrawFrames(p);
    p.setRenderHint(QPainter::Antialiasing);
    if (step) {
        DrawLinks(p, *step);
        DrawRings(p, *step);
        for (const Techniques::Removal& r : step->removals)
            Cross(p, r.cell, r.digit);
    } else if (mHint.kind == GridHint::Kind::StaleMarks) {
        for (const Techniques::Removal& r : mHint.toggles)
            Cross(p, r.cell - 1, r.digit);
    } else if (mHint.kind == GridHint::Kind::WrongMark) {
        // Where the mark struck by mistake goes back.
        for (const Techniques::Removal& r : mHint.toggles)
            Ring(p, r.cell - 1, r.digit, mColors.on, 2 * LineWidth(), false);
    }
}

void HintOverlay::DrawTints(QPainter& p, const Techniques::Step& step) const {
    auto tint = [&](const std::vector<int>& squares, long color) {
        for (int s : squares)
            p.fillRect(SquareRect(s), Translucent(color, 0.3));
    };
    tint(step.fins, mColors.tints[0]);
    // Entry 0 is kept for the fins and the sets cycle through the rest: with four tints, sets 0 to
    // 3 take 1, 2, 3 and 1. The modulo needs at least two tints.
    for (std::size_t i = 0; i < step.sets.size(); ++i)
        tint(step.sets[i], mColors.tints[1 + i % (mColors.tints.size() - 1)]);
}

void HintOverlay::DrawFrames(QPainter& p) const {
    // Along the squares' edges, the squares that change just inside: clear of the small digits.
    const double pen = std::clamp(std::min(width(), height()) / 270.0, 1.5, 3.0);
    // The inset places the middle of the stroke. With a pen of 2, a pattern frame at inset 1
    // covers 0 to 2 inside the edge and a target frame at inset 3 covers 2 to 4, so a square that
    // is both shows both.
    auto frame = [&](int square, long color, qreal inset) {
        QPen framePen(BgrColor::ToQColor(color), pen);
        framePen.setCapStyle(Qt::FlatCap);
        framePen.setJoinStyle(Qt::MiterJoin);
        p.setPen(framePen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(SquareRect(square - 1).adjusted(inset, inset, -inset, -inset));
    };
    for (int s : mHint.squares)
        frame(s, mColors.pattern, pen / 2);
    for (int s : mHint.targets)
        frame(s, mColors.target, 1.5 * pen);
}

// Returns one curve per link, at the link's own index, or an empty list without a step. LinkPath
// and DrawLinks rely on that match.
std::vector<HintGeometry::Curve> HintOverlay::LinkCurves() const {
    std::vector<HintGeometry::Curve> curves;
    if (!mHint.step) return curves;
    const Techniques::Step& step = *mHint.step;
    // A grouped node is joined at the middle of its candidates.
    auto nodePoint = [&](int node) {
        std::vector<HintGeometry::Point> points;
        for (int c : step.nodes[static_cast<std::size_t>(node)].cells) {
            const QPointF q = CandidatePoint(c, step.nodes[static_cast<std::size_t>(node)].digit);
            points.push_back({q.x(), q.y()});
        }
        return HintGeometry::Middle(points);
    };
    // For a side of 540 a cell is 60, which makes the bend argument 27 and the margin below 9.
    const double cell = std::min(width(), height()) / 9.0;
    const auto nodes = static_cast<int>(step.nodes.size());
    std::vector<HintGeometry::Point> ends;
    for (const Techniques::Link& l : step.links) {
        // Checked before nodePoint indexes the nodes. The empty curve holds the link's place so
        // that later indexes do not shift.
        if (l.from < 0 || l.to < 0 || l.from >= nodes || l.to >= nodes) {
            curves.emplace_back();
            continue;
        }
        // The ends of the curves already made are passed in, so the order of the links matters and
        // one curve cannot be computed alone.
        HintGeometry::Curve curve = HintGeometry::LinkCurve(nodePoint(l.from), nodePoint(l.to),
                                                            RingRadius(), 0.45 * cell, ends);
        // A curve lies within the triangle of its ends and its control point: a link along the
        // grid's edge that would bow out of sight bows inwards instead, and stays on the grid.
        const double margin = 0.15 * cell;
        auto outside = [&](const HintGeometry::Point& q) {
            return q.x < margin || q.y < margin || q.x > width() - margin ||
                   q.y > height() - margin;
        };
        // Mirrors the control point through the middle of the two ends. With both ends at y 20 and
        // the control at -5, it moves to 45.
        if (outside(curve.control))
            curve.control = {curve.start.x + curve.end.x - curve.control.x,
                             curve.start.y + curve.end.y - curve.control.y};
        // The mirrored point may itself be too far out, so it is still held within the margin.
        curve.control.x = std::clamp(curve.control.x, margin, width() - margin);
        curve.control.y = std::clamp(curve.control.y, margin, height() - margin);
        curves.push_back(curve);
        ends.push_back(curves.back().start);
        ends.push_back(curves.back().end);
    }
    return curves;
}

QPainterPath HintOverlay::LinkPath(std::size_t link) const {
    const auto curves = LinkCurves();
    // A link out of range and a link skipped for a bad node both give an empty path.
    if (link >= curves.size() || curves[link] == HintGeometry::Curve{}) return {};
    return Path(curves[link]);
}

QPainterPath HintOverlay::Path(const HintGeometry::Curve& curve) {
    QPainterPath path(ToQt(curve.start));
    path.quadTo(ToQt(curve.control), ToQt(curve.end));
    return path;
}

void HintOverlay::DrawLinks(QPainter& p, const Techniques::Step& step) const {
    // Dashes and gaps long enough to be told from a solid line at every size (in line widths).
    const double w = LineWidth();
    // Qt counts dash lengths in pen widths. At width 1.5 dash and gap are both 3, or 4.5 pixels;
    // at width 3 they are 3 and 2.5, or 9 and 7.5 pixels.
    const QList<qreal> dashes{std::max(3.0, 4.5 / w), std::max(2.5, 4.5 / w)};
    const auto curves = LinkCurves();
    for (std::size_t i = 0; i < curves.size() && i < step.links.size(); ++i) {
        if (curves[i] == HintGeometry::Curve{}) continue;
        QPen pen(BgrColor::ToQColor(mColors.link), w);
        pen.setCapStyle(Qt::FlatCap);
        if (step.links[i].kind == Techniques::LinkKind::Weak) pen.setDashPattern(dashes);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(Path(curves[i]));
    }
}

void HintOverlay::DrawRings(QPainter& p, const Techniques::Step& step) const {
    const double width = LineWidth();
    // The coloured squares all concern a single digit, taken as the lowest of the step's digits.
    const int colourDigit = Squares::LowDigit(step.digits);
    for (std::size_t k = 0; k < step.colours.size(); ++k)
        for (int s : step.colours[k])
            Ring(p, s, colourDigit, k == 0 ? mColors.on : mColors.off, width, true);
    for (const Techniques::Node& n : step.nodes) {
        const long colour = n.on ? mColors.on : mColors.off;
        if (n.cells.size() > 1) {
            // A group reads as one node: a light band holds its candidates and its middle, where
            // its links end.
            const QPointF first = CandidatePoint(n.cells.front(), n.digit);
            double left = first.x(), right = first.x(), top = first.y(), bottom = first.y();
            for (int c : n.cells) {
                const QPointF at = CandidatePoint(c, n.digit);
                left = std::min(left, at.x());
                right = std::max(right, at.x());
                top = std::min(top, at.y());
                bottom = std::max(bottom, at.y());
            }
            // One line width more than the rings' radius, so the band's outline stays clear of the
            // rings it encloses.
            const double r = RingRadius() + width;
            p.setPen(QPen(Translucent(colour, 0.6), 0.75 * width));
            p.setBrush(Translucent(colour, 0.12));
            p.drawRoundedRect(QRectF(QPointF(left - r, top - r), QPointF(right + r, bottom + r)), r,
                              r);
        }
        for (int c : n.cells)
            Ring(p, c, n.digit, colour, width, false);
    }
    // Only for a step with neither nodes nor colours, whose rings would otherwise be missing.
    if (step.nodes.empty() && step.colours[0].empty() && step.colours[1].empty()) {
        // The candidates the pattern is about, where the player sees them.
        for (int c : step.cells) {
            const ctrlCell* view = mGrid.ctrlCells(c + 1);
            Squares::ForEachDigit(step.digits, [&](int d) {
                const bool removed = std::find(step.removals.begin(), step.removals.end(),
                                               Techniques::Removal{c, d}) != step.removals.end();
                // Removed candidates get no ring here, as paintEvent strikes them with a cross
                // afterwards.
                if (view && view->MaskVisible(d) && !removed)
                    Ring(p, c, d, mColors.pattern, width, false);
            });
        }
    }
    // A negative cell means that the step places nothing; 0 is a real square, the first. The
    // double width sets a placement apart from the other rings.
    if (step.placeCell >= 0) Ring(p, step.placeCell, step.placeDigit, mColors.on, 2 * width, false);
}

void HintOverlay::Ring(QPainter& p, int square, int digit, long color, double width,
                       bool filled) const {
    const double r = RingRadius();
    QPen pen(BgrColor::ToQColor(color), width);
    p.setPen(pen);
    // The brush is set even when empty, because the painter still holds the one used by the last
    // shape.
    p.setBrush(filled ? QBrush(Translucent(color, 0.3)) : QBrush(Qt::NoBrush));
    p.drawEllipse(CandidatePoint(square, digit), r, r);
}

void HintOverlay::Cross(QPainter& p, int square, int digit) const {
    // Wider than the digit and thin, so that the digit struck still reads between the strokes.
    const QPointF c = CandidatePoint(square, digit);
    // This is the reach along each axis, so the tips lie about 1.2 radii from the centre: for a
    // radius of 10, 8.5 each way and 12 along the stroke.
    const double r = 0.85 * RingRadius();
    QPen pen(Translucent(mColors.removal, 0.85), LineWidth());
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
    p.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
}
