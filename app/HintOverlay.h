// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QWidget>

#include <vector>

#include "cellview/Highlight.h"
#include "cellview/HintGeometry.h"
#include "document/GridHint.h"

class QPainter;
class wGrid;

// A hint drawn over its grid: frames around the pattern's squares (blue) and the squares it
// changes (orange); for a step, its chain (strong links solid, weak links dashed, the candidates
// ringed in the colour of what the chain makes of them), the two colours of a colouring, the
// removed candidates crossed out, a placed digit ringed, fins and almost locked sets tinted. It
// lets every click through to the squares below.
class HintOverlay : public QWidget {
    Q_OBJECT
public:
    HintOverlay(wGrid& grid, const GridHint::Hint& hint);

    // The centre of small digit `digit` of square `square` (0..80), in the overlay's pixels.
    QPointF CandidatePoint(int square, int digit) const;
    // The line of the step's link `link`; empty for a link between nodes it lacks.
    QPainterPath LinkPath(std::size_t link) const;
    // The radius of the ring around a small digit at the current size.
    double RingRadius() const;
    // What it paints with, from the squares' background.
    const Highlight::HintColors& Colors() const { return mColors; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRectF SquareRect(int square) const;
    // The step's links in order, each bowed away from those before it; an empty curve for a
    // link between nodes the step lacks.
    std::vector<HintGeometry::Curve> LinkCurves() const;
    static QPainterPath Path(const HintGeometry::Curve& curve);
    // The width of the lines at the current size.
    double LineWidth() const;
    void DrawTints(QPainter& p, const Techniques::Step& step) const;
    void DrawFrames(QPainter& p) const;
    void DrawLinks(QPainter& p, const Techniques::Step& step) const;
    void DrawRings(QPainter& p, const Techniques::Step& step) const;
    void Ring(QPainter& p, int square, int digit, long color, double width, bool filled) const;
    void Cross(QPainter& p, int square, int digit) const;

    wGrid& mGrid;
    GridHint::Hint mHint;
    Highlight::HintColors mColors;
};
