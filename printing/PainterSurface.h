// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QPen>

#include "printing/PrintSurface.h"

class QPainter;
class QPaintDevice;

// A PrintSurface over an active QPainter without any transform: twips become device pixels at
// the device's resolution, so a pen of n pixels is exactly n dots wide. Flat caps, because a
// one-pixel square-capped line comes out of the PDF engine as a sliver.
class PainterSurface final : public PrintSurface {
public:
    explicit PainterSurface(QPainter& painter);

    void SetColor(long color) override;
    void SetPenWidth(int pixels) override;
    void Line(double x1, double y1, double x2, double y2) override;
    void SetFont(double points, bool bold) override;
    Extent TextSize(const std::string& text) override;
    void Text(double x, double y, const std::string& text) override;

    // The font printing uses: the default typeface at the given size and weight.
    static QFont PrintFont(double points, bool bold);
    // The size of a text on a device, in twips; the device need not be painted on yet.
    static Extent Measure(const QPaintDevice& device, const std::string& text, double points,
                          bool bold);

private:
    double PixelsX(double twips) const;
    double PixelsY(double twips) const;

    QPainter& mPainter;
    double mDpiX;
    double mDpiY;
    QPen mPen;
    QFont mFont;
};
