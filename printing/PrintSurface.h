// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// What a printed page is drawn on. Positions and text sizes are twips (1/1440 inch) from the
// top-left corner of the printable area; pen widths are device pixels; colours are 0xBBGGRR.
class PrintSurface {
public:
    struct Extent {
        double width = 0;
        double height = 0;
    };

    virtual ~PrintSurface() = default;

    // The one drawing colour, used by lines and text alike.
    virtual void SetColor(long color) = 0;
    virtual void SetPenWidth(int pixels) = 0;
    virtual void Line(double x1, double y1, double x2, double y2) = 0;
    // Size and weight only: the typeface stays the device's default.
    virtual void SetFont(double points, bool bold) = 0;
    virtual Extent TextSize(const std::string& text) = 0;
    // Prints text with its top-left corner at (x, y).
    virtual void Text(double x, double y, const std::string& text) = 0;
};
