// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/BookletPrint.h"

#include <QComboBox>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <algorithm>

#include "printing/BookletLayout.h"
#include "printing/PainterSurface.h"
#include "printing/PrintFunctions.h"
#include "printing/RecordingSurface.h"
#include "printing/wChoosePrinter.h"
#include "services/ErrorHandling.h"
#include "services/FilesPaths.h"
#include "services/Platform.h"

namespace BookletPrint {

namespace {

constexpr long Black = 0;
// The three bytes are equal, so the order of the colour channels does not matter.
constexpr long Grey = 0x606060;

// Device pixels at the print resolution.
constexpr int ThinLine = 3;
constexpr int ThickLine = 12;

// Draws the lines first and the digits over them. Colour, pen width and font are left changed on
// the surface, so callers set their own before drawing more text.
void DrawGrid(PrintSurface& s, const BookletLayout::Box& box,
              const std::array<std::uint8_t, 81>& digits, bool small) {
    const double cell = box.size / 9;
    s.SetColor(Black);
    // Ten lines each way for nine squares: k = 0, 3, 6 and 9 are the frame and the block borders,
    // drawn heavier.
    for (int k = 0; k <= 9; ++k) {
        s.SetPenWidth(k % 3 == 0 ? (small ? ThickLine / 2 : ThickLine) : (small ? 2 : ThinLine));
        s.Line(box.x + k * cell, box.y, box.x + k * cell, box.y + box.size);
        s.Line(box.x, box.y + k * cell, box.x + box.size, box.y + k * cell);
    }
    // Sizes are in twips and fonts in points, 20 twips to the point: a square of 600 twips gets
    // digits of 600 * 0.55 / 20 = 16.5 points.
    s.SetFont(cell * 0.55 / 20, !small);
    for (int i = 0; i < 81; ++i) {
        if (!digits[static_cast<std::size_t>(i)]) continue;
        const std::string text = std::to_string(digits[static_cast<std::size_t>(i)]);
        // Measured after SetFont, since the extent depends on the current font.
        const PrintSurface::Extent e = s.TextSize(text);
        // Index 40 gives column 4 and row 4, counted from 0: the centre square.
        const double x0 = box.x + (i % 9) * cell, y0 = box.y + (i / 9) * cell;
        s.Text(x0 + (cell - e.width) / 2, y0 + (cell - e.height) / 2, text);
    }
}

// A text wider than the given width still stays centred and sticks out equally on both sides.
void CentredText(PrintSurface& s, double x, double width, double y, const std::string& text) {
    const PrintSurface::Extent e = s.TextSize(text);
    s.Text(x + (width - e.width) / 2, y, text);
}

// Pages are numbered from 0 in the code and from 1 on paper.
std::string Header(int page, int pages) {
    return "Corvane – page " + std::to_string(page + 1) + " sur " + std::to_string(pages);
}

}  // namespace

std::string Caption(int number, const Puzzle& puzzle) {
    std::string text = "N° " + std::to_string(number);
    if (!puzzle.rating.empty()) text += " – " + puzzle.rating;
    return text;
}

// Pages 0 to puzzlePages - 1 hold puzzles, and the page after them holds all the solutions.
// Nothing is kept between calls, so a page can be drawn on its own.
void DrawPage(PrintSurface& s, double width, double height, const std::vector<Puzzle>& puzzles,
              int perPage, int page) {
    const int count = static_cast<int>(puzzles.size());
    const int puzzlePages = BookletLayout::PuzzlePages(count, perPage);
    s.SetColor(Grey);
    s.SetFont(9, false);
    // The total includes the solution page: 13 puzzles at 4 per page take 4 pages, so the header
    // counts 5.
    CentredText(s, 0, width, 1440 * 0.25, Header(page, puzzlePages + 1));
    if (page < puzzlePages) {
        const auto boxes = BookletLayout::PuzzleBoxes(width, height, perPage);
        // perPage must be 1, 2, 4 or 6: ArrangementFor answers any other value with a single box,
        // while this loop takes one box for each k.
        for (int k = 0; k < perPage; ++k) {
            const int n = page * perPage + k;
            // The last puzzle page may be only partly filled.
            if (n >= count) break;
            const auto& box = boxes[static_cast<std::size_t>(k)];
            DrawGrid(s, box, puzzles[static_cast<std::size_t>(n)].givens, false);
            s.SetColor(Black);
            // The caption shrinks with its grid but not below 8 points, to stay legible.
            s.SetFont(std::max(8.0, box.captionHeight * 0.35 / 20), false);
            CentredText(s, box.x, box.size, box.captionY + box.captionHeight * 0.25,
                        Caption(n + 1, puzzles[static_cast<std::size_t>(n)]));
        }
        return;
    }
    s.SetColor(Black);
    s.SetFont(12, true);
    CentredText(s, 0, width, 1440 * 0.45, "Solutions");
    const auto boxes = BookletLayout::SolutionBoxes(width, height, count);
    for (int n = 0; n < count; ++n) {
        const auto& box = boxes[static_cast<std::size_t>(n)];
        DrawGrid(s, box, puzzles[static_cast<std::size_t>(n)].solution, true);
        s.SetColor(Black);
        s.SetFont(std::max(6.0, box.captionHeight * 0.35 / 20), false);
        CentredText(s, box.x, box.size, box.captionY + box.captionHeight * 0.2,
                    "N° " + std::to_string(n + 1));
    }
}

bool Print(QWidget* owner, const std::vector<Puzzle>& puzzles, int perPage) {
    QString name;
    bool portrait = true;
    {
        // The choices are copied out before this block ends, because the dialog and its widgets
        // are destroyed with it.
        wChoosePrinter dialog(owner);
        dialog.exec();
        if (!dialog.Ok()) return false;
        name = dialog.cboDeviceName->currentText();
        portrait = dialog.optOrientation[0]->isChecked();
    }
    const QStringList installed = PrintFunctions::InstalledPrinters();
    // The name of the PDF entry is derived from the list of installed printers, so it is compared
    // before the name is looked up in that list.
    const bool toPdf = name == PrintFunctions::PdfEntryName(installed);
    if (!toPdf && !installed.contains(name, Qt::CaseSensitive)) {
        Platform::MsgBox("Impossible d'initialiser l'imprimante.", Platform::Buttons::OK,
                         Platform::Icon::Critical);
        return false;
    }
    QPrinter printer;
    if (toPdf) {
        int filterIndex = 0;
        const std::string chosen = FilesPaths::FileDialog(
            owner, "Documents PDF|*.pdf|Tous les fichiers|*.*", true, false, "Carnet.pdf", "",
            "Imprimer le carnet dans un fichier PDF", filterIndex);
        // An empty path ends the printing before anything is drawn.
        if (chosen.empty()) return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(chosen));
        printer.setPageSize(QPageSize(QPageSize::A4));
        // With no page margins the printable area is the whole sheet; the white border comes from
        // the margin in BookletLayout.
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    } else {
        printer.setPrinterName(name);
    }
    printer.setResolution(PrintFunctions::PrintResolution);
    // Set before the area is read below, since landscape swaps its width and height.
    printer.setPageOrientation(portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    printer.setDocName("Carnet Corvane");

    // Asked for at the same resolution as the printer was given, so the conversion to twips
    // matches the pixels drawn.
    const QRect area = printer.pageLayout().paintRectPixels(PrintFunctions::PrintResolution);
    const double toTwips = PrintFunctions::TwipsPerInch / PrintFunctions::PrintResolution;
    const double width = area.width() * toTwips, height = area.height() * toTwips;
    const int pages = BookletLayout::PuzzlePages(static_cast<int>(puzzles.size()), perPage) + 1;
    // Every page is computed before the printer sees any of them.
    std::vector<RecordingSurface> recorded;
    for (int p = 0; p < pages; ++p) {
        // The recording needs text extents before any painter is open, so they are measured
        // against the printer itself. The callback holds a reference to it, and the printer must
        // outlive the recordings.
        recorded.emplace_back([&printer](const std::string& text, double points, bool bold) {
            return PainterSurface::Measure(printer, text, points, bold);
        });
        DrawPage(recorded.back(), width, height, puzzles, perPage, p);
    }
    QPainter painter;
    if (!painter.begin(&printer)) ErrorHandling::Raise(ErrorHandling::errPrinter);
    PainterSurface surface(painter);
    for (int p = 0; p < pages; ++p) {
        // begin has already opened the first page, so a new one is requested only from the second
        // on.
        if (p && !printer.newPage()) ErrorHandling::Raise(ErrorHandling::errPrinter);
        recorded[static_cast<std::size_t>(p)].ReplayOn(surface);
    }
    // Ending the painter finishes the job, so a failure can still show up here and is raised like
    // the others.
    if (!painter.end()) ErrorHandling::Raise(ErrorHandling::errPrinter);
    return true;
}

}  // namespace BookletPrint
