// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/PainterSurface.h"

#include <QColor>
#include <QFontMetricsF>
#include <QLineF>
#include <QPaintDevice>
#include <QPainter>
#include <QString>

#include "cellview/BgrColor.h"

namespace {

// Turns drawing calls given in twips into QPainter calls in device pixels, scaling each axis by
// its own resolution, read once when the surface is built. The pen and font are kept here and
// handed to the painter again after each change, because QPainter holds its own copy. Text sizes
// go the other way, from pixels to twips, through a static measurement that also works before
// painting starts.
constexpr double TwipsPerInch = 1440.0;

}  // namespace

// The painter must already be active, since its device supplies the resolution.
PainterSurface::PainterSurface(QPainter& painter)
    : mPainter(painter),
      mDpiX(painter.device()->logicalDpiX()),
      mDpiY(painter.device()->logicalDpiY()),
      mPen(QBrush(Qt::black), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin),
      mFont(PrintFont(10, false)) {
    mPainter.setPen(mPen);
    mPainter.setFont(mFont);
}

void PainterSurface::SetColor(long color) {
    mPen.setColor(BgrColor::ToQColor(color));
    mPainter.setPen(mPen);
}

void PainterSurface::SetPenWidth(int pixels) {
    mPen.setWidth(pixels);
    mPainter.setPen(mPen);
}

void PainterSurface::Line(double x1, double y1, double x2, double y2) {
    mPainter.drawLine(QLineF(PixelsX(x1), PixelsY(y1), PixelsX(x2), PixelsY(y2)));
}

void PainterSurface::SetFont(double points, bool bold) {
    mFont = PrintFont(points, bold);
    mPainter.setFont(mFont);
}

// Uses the current font, so SetFont must come before measuring.
PrintSurface::Extent PainterSurface::TextSize(const std::string& text) {
    return Measure(*mPainter.device(), text, mFont.pointSizeF(), mFont.bold());
}

void PainterSurface::Text(double x, double y, const std::string& text) {
    const QFontMetricsF metrics(mFont, mPainter.device());
    // drawText expects the baseline while y is the top of the text, so the ascent is added.
    mPainter.drawText(QPointF(PixelsX(x), PixelsY(y) + metrics.ascent()),
                      QString::fromStdString(text));
}

QFont PainterSurface::PrintFont(double points, bool bold) {
    QFont font;
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

PrintSurface::Extent PainterSurface::Measure(const QPaintDevice& device, const std::string& text,
                                             double points, bool bold) {
    const QFontMetricsF metrics(PrintFont(points, bold), &device);
    const QString qtext = QString::fromStdString(text);
    // The inverse of PixelsX and PixelsY: at 600 dpi, 300 pixels give 720 twips.
    return {metrics.horizontalAdvance(qtext) * TwipsPerInch / device.logicalDpiX(),
            metrics.height() * TwipsPerInch / device.logicalDpiY()};
}

double PainterSurface::PixelsX(double twips) const {
    return twips * mDpiX / TwipsPerInch;
}
double PainterSurface::PixelsY(double twips) const {
    return twips * mDpiY / TwipsPerInch;
}
