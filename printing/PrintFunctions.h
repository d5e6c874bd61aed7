// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include "services/PrintSettings.h"

class PrintSurface;
class wGrid;

// Printing one grid on one page, on an installed printer or into a PDF file.
namespace PrintFunctions {

inline constexpr double TwipsPerInch = 1440.0;
inline constexpr double MillimetresPerInch = 25.4;
inline constexpr double TwipsPerPoint = 20.0;
// Device pixels are dots at this resolution, on paper and in PDF files alike.
inline constexpr int PrintResolution = 600;

inline double MmToTwips(double mm) {
    return mm * TwipsPerInch / MillimetresPerInch;
}

// Asks for the printer, then prints the grid of the window, with its candidates unless the
// window's host hides help digits; the dialogs are owned by the host's dialog owner. Reports its
// own failures.
void DoPrint(wGrid& grid);

// The page of a grid window: 20 lines, the value digits and, unless help digits are hidden, the
// candidates of the empty squares. Reads the geometry and line settings as it goes; throws on a
// setting that is not a number.
void DrawGrid(PrintSurface& surface, const wGrid& grid, bool blackAndWhite, bool helpDigitsHidden);
// The same at a geometry already read.
void DrawGrid(PrintSurface& surface, const wGrid& grid, const PrintSettings::Geometry& page,
              bool blackAndWhite, bool helpDigitsHidden);

// The installed printers' device names in the platform's order, and the default one ("" when
// there is none), as Platform::Current() tells them.
QStringList InstalledPrinters();
QString DefaultPrinterName();
// The printer list's entry that prints into a PDF file: a name no installed printer has.
QString PdfEntryName(const QStringList& installed);

}  // namespace PrintFunctions
