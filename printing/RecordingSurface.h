// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "printing/PrintSurface.h"

// Keeps every line and text with the pen or font it was drawn with. Printing draws a page here
// first and replays it on the printer only once the whole page was computed, so a failure
// half-way never sends half a grid. Tests read the same record.
class RecordingSurface final : public PrintSurface {
public:
    using Measure = std::function<Extent(const std::string& text, double points, bool bold)>;

    struct Op {
        enum class Kind { Line, Text };
        Kind kind = Kind::Line;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a text's top-left corner is (x1, y1)
        long color = 0;
        int penWidth = 1;   // lines
        std::string text;   // texts
        double points = 0;  // texts
        bool bold = false;  // texts
    };

    explicit RecordingSurface(Measure measure);

    void SetColor(long color) override { mColor = color; }
    void SetPenWidth(int pixels) override { mPenWidth = pixels; }
    void Line(double x1, double y1, double x2, double y2) override;
    void SetFont(double points, bool bold) override;
    Extent TextSize(const std::string& text) override;
    void Text(double x, double y, const std::string& text) override;

    const std::vector<Op>& Ops() const { return mOps; }
    std::vector<Op> Lines() const { return Only(Op::Kind::Line); }
    std::vector<Op> Texts() const { return Only(Op::Kind::Text); }

    // Draws the record, in its order, on another surface.
    void ReplayOn(PrintSurface& target) const;

private:
    std::vector<Op> Only(Op::Kind kind) const;

    Measure mMeasure;
    std::vector<Op> mOps;
    long mColor = 0;
    int mPenWidth = 1;
    double mPoints = 0;
    bool mBold = false;
};
