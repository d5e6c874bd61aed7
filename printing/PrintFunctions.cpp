// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/PrintFunctions.h"

#include <langinfo.h>
#include <locale.h>
#include <QCheckBox>
#include <QComboBox>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>

#include <cstdint>
#include <string>

#include "cellview/ctrlCell.h"
#include "document/wGrid.h"
#include "model/clsCell.h"
#include "printing/PainterSurface.h"
#include "printing/RecordingSurface.h"
#include "printing/wChoosePrinter.h"
#include "services/ColorSlots.h"
#include "services/Conversions.h"
#include "services/ErrorHandling.h"
#include "services/FilesPaths.h"
#include "services/Platform.h"
#include "services/PrintSettings.h"
#include "services/Settings.h"

namespace PrintFunctions {

namespace {

using ErrorHandling::Raise;

// Carries one grid from the window to paper or a PDF file. DoPrint checks the page settings, shows
// the printer dialog, sets up the printer, then has DrawGrid draw into a recording that is
// replayed on a painter once it is complete. DrawGrid works in twips and knows only the
// PrintSurface interface, so the same code serves any surface. The dialog builds its list from the
// printer names and PDF entry name computed here, and DoPrint computes them again to tell what was
// chosen.
constexpr long Black = 0;
constexpr long Grey = 8421504;
const char* const PdfFilter = "Documents PDF|*.pdf|Tous les fichiers|*.*";

// The paper of the locale's LC_PAPER (A4 for fr_FR, Letter for fr_CA), as a printer set up
// for it would use; A4 when the locale gives none.
QPageSize LocalePaper() {
    // The empty name takes the locale from the environment, for paper only, and leaves the
    // process's global locale untouched.
    const locale_t locale = ::newlocale(LC_PAPER_MASK, "", locale_t{});
    if (!locale) return QPageSize(QPageSize::A4);
    // glibc hands these numbers over in the pointer itself.
    const auto number = [locale](nl_item item) {
        // The returned pointer is itself the number and must not be dereferenced; the cast keeps
        // its low 32 bits.
        return static_cast<std::uint32_t>(
            reinterpret_cast<std::uintptr_t>(::nl_langinfo_l(item, locale)));
    };
    const std::uint32_t width = number(_NL_PAPER_WIDTH);
    const std::uint32_t height = number(_NL_PAPER_HEIGHT);
    ::freelocale(locale);
    // Millimetres: a zero or a side over two metres is taken as no usable answer.
    if (width == 0 || height == 0 || width > 2000 || height > 2000) return QPageSize(QPageSize::A4);
    // The locale gives whole millimetres, so an exact match could miss a standard size: 216 x 279
    // has to be recognised as Letter, which is 215.9 x 279.4.
    return QPageSize(QSizeF(width, height), QPageSize::Millimeter, QString(),
                     QPageSize::FuzzyMatch);
}

// Proposed name and folder of the PDF file: the grid's own, else its caption.
void PdfProposal(const wGrid& grid, std::string& file, std::string& folder) {
    const std::string path = grid.Path();
    if (path.empty()) {
        file = grid.Caption().toStdString() + ".pdf";
        folder.clear();
    } else {
        file = FilesPaths::StripExtension(FilesPaths::FileNameOf(path)) + ".pdf";
        folder = FilesPaths::FolderOf(path);
    }
}

// Pen width in device pixels of grid line k (0..9), read from the settings each time.
int LineWidth(int k) {
    // When this setting is true, all lines are one pixel wide, block borders included.
    if (Conversions::ToBoolean(Settings::Read(Settings::LinesWidth))) return 1;
    const double nominal = k % 3 == 0 ? 0.05 : 0.02;
    return static_cast<int>(Conversions::RoundHalfEven(MmToTwips(nominal)));
}

}  // namespace

void DrawGrid(PrintSurface& surface, const wGrid& grid, bool blackAndWhite, bool helpNone) {
    // Reads the geometry afresh; DoPrint calls the other overload so that it draws with the
    // geometry it read at its start.
    DrawGrid(surface, grid, PrintSettings::Read(), blackAndWhite, helpNone);
}

void DrawGrid(PrintSurface& surface, const wGrid& grid, const PrintSettings::Geometry& page,
              bool blackAndWhite, bool helpNone) {
    const double top = MmToTwips(page.top);
    const double left = MmToTwips(page.left);
    const double size = MmToTwips(page.size);
    const double cell = size / 9;
    // A digit takes 80% of the cell height. For a 180 mm grid the cell is 20 mm, or 1134 twips,
    // which gives values of about 45.4 points and candidates of about 7.6.
    const double valuePoints = 0.8 * cell / TwipsPerPoint;
    const double candidatePoints = valuePoints / 6;
    const auto& colors = ColorSlots::Colors;

    // The line colour goes through ColorSlots::Read, while the digits below take theirs from the
    // Colors array.
    surface.SetColor(blackAndWhite ? Black : ColorSlots::Read(2));
    for (int i = 0; i <= 9; ++i) {
        surface.SetPenWidth(LineWidth(i));
        surface.Line(left, top + i * cell, left + size, top + i * cell);
    }
    for (int j = 0; j <= 9; ++j) {
        surface.SetPenWidth(LineWidth(j));
        surface.Line(left + j * cell, top, left + j * cell, top + size);
    }

    // Colour and font are surface state shared by all drawing. Each value digit changes both, so
    // this is run again after it; otherwise the next candidates would come out at value size.
    const auto candidateStyle = [&] {
        surface.SetColor(blackAndWhite ? Black : colors[6]);
        surface.SetFont(candidatePoints, false);
    };
    candidateStyle();
    for (int r = 1; r <= 9; ++r) {
        for (int c = 1; c <= 9; ++c) {
            // Views are numbered from 1, row by row: row 2, column 3 is 12.
            const ctrlCell* view = grid.ctrlCells((r - 1) * 9 + c);
            if (!view) Raise(ErrorHandling::errMissingObject);
            const double x0 = left + (c - 1) * cell;
            const double y0 = top + (r - 1) * cell;
            const int value = view->Value();
            if (value >= 1 && value <= 9) {
                const bool locked = view->Locked();
                // Without colour, givens are told apart by black bold against grey; in colour,
                // slots 3 and 4 do that and nothing is bold.
                surface.SetColor(blackAndWhite ? (locked ? Black : Grey) : colors[locked ? 3 : 4]);
                surface.SetFont(valuePoints, blackAndWhite && locked);
                const std::string text = std::to_string(value);
                // Measured after SetFont, because the size depends on the font in force.
                const PrintSurface::Extent extent = surface.TextSize(text);
                surface.Text(x0 + (cell - extent.width) / 2, y0 + (cell - extent.height) / 2, text);
                candidateStyle();
            } else if (!helpNone) {
                // The cell is needed only for candidates, so an unbound view fails only when it
                // has no value and help digits are shown.
                const clsCell* square = view->Cell();
                if (!square) Raise(ErrorHandling::errCellNotBound);
                for (int d = 1; d <= 9; ++d) {
                    if (!square->Avail(d) || square->Inhib(d)) continue;
                    const std::string text = std::to_string(d);
                    const PrintSurface::Extent extent = surface.TextSize(text);
                    // Candidate centres lie at 1/6, 3/6 and 5/6 of the cell. Digit 6 gives column
                    // 2 and row 1, so 5/6 across and 3/6 down; (d - 1) / 3 must stay an integer
                    // division.
                    const double cx = x0 + cell * (2 * ((d - 1) % 3) + 1) / 6;
                    const double cy = y0 + cell * (2 * ((d - 1) / 3) + 1) / 6;
                    surface.Text(cx - extent.width / 2, cy - extent.height / 2, text);
                }
            }
        }
    }
}

void DoPrint(wGrid& grid) {
    ErrorHandling::Guard("PrintFunctions.DoPrint", [&] {
        // The page settings are checked before anything is asked: a setting that is not a
        // number fails here, one out of range is reported once, and nothing is printed.
        const PrintSettings::Geometry geometry = PrintSettings::Read();
        if (const std::string faults = PrintSettings::RangeFaults(); !faults.empty()) {
            Platform::MsgBox(faults, Platform::Buttons::OK, Platform::Icon::Exclamation);
            return;
        }
        // Read before the printer dialog, as the window shows the grid now.
        const bool helpDigitsHidden = grid.HelpDigitsHidden();
        QWidget* owner = grid.DialogOwner();
        QString name;
        bool blackAndWhite = false;
        bool portrait = true;
        {
            // exec() returns once the dialog hides itself. The choices are copied out here because
            // the dialog is destroyed at the end of this block, before any file dialog opens.
            wChoosePrinter dialog(owner);
            dialog.exec();
            if (!dialog.Ok()) return;
            name = dialog.cboDeviceName->currentText();
            blackAndWhite = dialog.chkBlack->isChecked();
            portrait = dialog.optOrientation[0]->isChecked();
        }
        // The list is fetched again after the dialog, so a printer removed in the meantime is
        // refused below.
        const QStringList installed = InstalledPrinters();
        const bool toPdf = name == PdfEntryName(installed);
        if (!toPdf && !installed.contains(name, Qt::CaseSensitive)) {
            Platform::MsgBox("Impossible d'initialiser l'imprimante.", Platform::Buttons::OK,
                             Platform::Icon::Critical);
            return;
        }

        QPrinter printer;
        if (toPdf) {
            std::string file;
            std::string folder;
            PdfProposal(grid, file, folder);
            int filterIndex = 0;
            const std::string chosen =
                FilesPaths::FileDialog(owner, PdfFilter, true, false, file, folder,
                                       "Imprimer dans un fichier PDF", filterIndex);
            // No file chosen means cancelled: leave without a message.
            if (chosen.empty()) return;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(chosen));
            // A file has no unprintable border: the printable area is the whole sheet.
            printer.setPageSize(LocalePaper());
            printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        } else {
            printer.setPrinterName(name);
        }
        // Must come before the measuring and before painter.begin(): text sizes and pen widths
        // both depend on the dots per inch, here 2.4 twips to a pixel.
        printer.setResolution(PrintResolution);
        printer.setPageOrientation(portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
        printer.setDocName(grid.Caption());

        // The whole page is computed before the printer sees any of it.
        RecordingSurface page([&printer](const std::string& text, double points, bool bold) {
            // The recording has no device of its own, so it measures on the configured printer and
            // the centring matches what is printed. The printer must outlive the recording.
            return PainterSurface::Measure(printer, text, points, bold);
        });
        DrawGrid(page, grid, geometry, blackAndWhite, helpDigitsHidden);

        QPainter painter;
        // The job starts here, so whatever failed while drawing has left the printer untouched.
        if (!painter.begin(&printer)) Raise(ErrorHandling::errPrinter);
        PainterSurface surface(painter);
        page.ReplayOn(surface);
        // Ended explicitly to see the result; the painter's destructor would end it too, but drop
        // a failure.
        if (!painter.end()) Raise(ErrorHandling::errPrinter);
    });
}

QStringList InstalledPrinters() {
    QStringList names;
    for (const std::string& name : Platform::Current().InstalledPrinters().names)
        names << QString::fromStdString(name);
    return names;
}

QString DefaultPrinterName() {
    return QString::fromStdString(Platform::Current().InstalledPrinters().defaultName);
}

QString PdfEntryName(const QStringList& installed) {
    const QString base = QStringLiteral("Fichier PDF");
    QString name = base;
    // Numbering starts at 2: if a printer is called "Fichier PDF", the entry becomes "Fichier PDF
    // (2)". The same list always gives the same name, which lets DoPrint recognise the entry the
    // dialog offered.
    for (int n = 2; installed.contains(name, Qt::CaseSensitive); ++n)
        name = QStringLiteral("%1 (%2)").arg(base).arg(n);
    return name;
}

}  // namespace PrintFunctions
