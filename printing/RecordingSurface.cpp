// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/RecordingSurface.h"

#include <utility>

// Stores drawing calls as a list of operations instead of painting them. The setters change only
// the current state, and each line or text takes a copy of the state it needs, so later changes
// leave it alone. Sizes come from the function given here, so a layout can be computed without a
// painter.
RecordingSurface::RecordingSurface(Measure measure) : mMeasure(std::move(measure)) {}

void RecordingSurface::Line(double x1, double y1, double x2, double y2) {
    Op op;
    op.kind = Op::Kind::Line;
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    op.color = mColor;
    op.penWidth = mPenWidth;
    mOps.push_back(std::move(op));
}

void RecordingSurface::SetFont(double points, bool bold) {
    mPoints = points;
    mBold = bold;
}

// Uses the latest SetFont values and records nothing.
PrintSurface::Extent RecordingSurface::TextSize(const std::string& text) {
    return mMeasure(text, mPoints, mBold);
}

void RecordingSurface::Text(double x, double y, const std::string& text) {
    Op op;
    op.kind = Op::Kind::Text;
    op.x1 = op.x2 = x;
    op.y1 = op.y2 = y;
    op.color = mColor;
    op.text = text;
    op.points = mPoints;
    op.bold = mBold;
    mOps.push_back(std::move(op));
}

void RecordingSurface::ReplayOn(PrintSurface& target) const {
    // State is set before each operation, so nothing depends on what the target held before. The
    // record is kept and can be replayed again.
    for (const Op& op : mOps) {
        target.SetColor(op.color);
        if (op.kind == Op::Kind::Line) {
            target.SetPenWidth(op.penWidth);
            target.Line(op.x1, op.y1, op.x2, op.y2);
        } else {
            target.SetFont(op.points, op.bold);
            target.Text(op.x1, op.y1, op.text);
        }
    }
}

std::vector<RecordingSurface::Op> RecordingSurface::Only(Op::Kind kind) const {
    std::vector<Op> ops;
    for (const Op& op : mOps)
        if (op.kind == kind) ops.push_back(op);
    return ops;
}
