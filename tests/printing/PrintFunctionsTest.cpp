// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>

#include "app/wMain.h"
#include "cellview/ctrlCell.h"
#include "document/wGrid.h"
#include "model/clsCell.h"
#include "printing/PrintFunctions.h"
#include "printing/RecordingSurface.h"
#include "printing/wChoosePrinter.h"
#include "services/ColorSlots.h"
#include "services/ErrorHandling.h"
#include "services/IniParamProcs.h"
#include "support/MainWindowFixture.h"
#include "support/QtTestSupport.h"

namespace {

using Op = RecordingSurface::Op;
using PrintFunctions::MmToTwips;

// A made-up font: every digit is 11 twips wide and 23 tall per point, so centring shows.
PrintSurface::Extent FakeMeasure(const std::string& text, double points, bool) {
    // The width grows with the number of characters and the bold flag has no effect, so bold and
    // plain text centre alike. A one-digit text at 30.236 points measures about 332.6 by 695.4
    // twips.
    return {11.0 * points * static_cast<double>(text.size()), 23.0 * points};
}

// Distinct colours, so that each slot can be told from the others.
constexpr long LineColor = 0x404040;
constexpr long LockedColor = 0x0000C0;
constexpr long UnlockedColor = 0x00A000;
constexpr long CandidateColor = 0xA00000;

// The value is stored as raw text, which lets the tests write commas, padding and malformed
// numbers exactly as a settings file could hold them.
void SetOption(const char* key, const char* value) {
    IniParamProcs::WriteSetting("Options", key, value);
}

// Answers the next printer dialog once it is up: prepare may change it, then a button is hit.
// The dialog runs modally, so the answer has to come from the event loop.
void AnswerPrinterDialog(int button, std::function<void(wChoosePrinter&)> prepare = {}) {
    // The timer lives on the heap because this function returns before the dialog opens. The
    // lambda below is responsible for getting rid of it.
    auto* timer = new QTimer;
    timer->setInterval(10);
    int tries = 0;
    // Everything is captured by value, since the locals are gone when the first tick comes. The
    // lambda is mutable so that its own copy of tries can count from tick to tick.
    QObject::connect(timer, &QTimer::timeout, [=]() mutable {
        auto* dialog = qobject_cast<wChoosePrinter*>(QApplication::activeModalWidget());
        // The count only rises while no dialog is up. After 500 ticks of 10 ms, about five
        // seconds, the code falls through, drops the timer and clicks nothing.
        if (!dialog && ++tries < 500) return;
        // Stopping comes before prepare and the click, so that no further tick can act on a dialog
        // a second time while events are still being processed.
        timer->stop();
        // The timer is still emitting the signal that runs this lambda, so it may not be deleted
        // directly here.
        timer->deleteLater();
        if (!dialog) return;
        if (prepare) prepare(*dialog);
        // The index picks the button: the tests pass 1 to accept the dialog and 0 to cancel it.
        dialog->cmdCommands[button]->click();
    });
    timer->start();
}

// Meant as the prepare step of AnswerPrinterDialog: the entry must be selected before the button
// is clicked. It is looked up by its visible text, so that text has to match the dialog's entry.
void ChoosePdf(wChoosePrinter& dialog) {
    dialog.cboDeviceName->setCurrentIndex(dialog.cboDeviceName->findText("Fichier PDF"));
}

// Ink of a pixel, 0 for white and 1 for black.
double Ink(QRgb pixel) {
    // qGray weighs the channels, so a coloured pixel counts as partial ink: pure red has a grey of
    // 87 and gives about 0.66.
    return (255 - qGray(pixel)) / 255.0;
}

// Summing ink instead of counting pixels makes the width independent of antialiasing. Pixels 10 to
// 13 with ink 0.5, 1, 1, 0.5 give ink 3 and centre 34.5 / 3 = 11.5.
struct Stroke {
    double centre;  // ink-weighted position, pixels
    double ink;     // summed ink across the stroke: its width in pixels
};

// The dark strokes crossed by a row (horizontal) or column of an image.
std::vector<Stroke> StrokesAcross(const QImage& image, int fixed, bool alongRow) {
    // The fixed argument is the row number when alongRow is true and the column number otherwise.
    // Strokes come out in increasing position.
    std::vector<Stroke> strokes;
    const int length = alongRow ? image.width() : image.height();
    double sum = 0, weighted = 0;
    // The loop runs one step past the last pixel, where ink counts as 0, so that a stroke touching
    // the image edge is still closed and stored.
    for (int i = 0; i <= length; ++i) {
        const double ink =
            i < length ? Ink(alongRow ? image.pixel(i, fixed) : image.pixel(fixed, i)) : 0;
        // Anything up to 0.02, about five grey levels out of 255, counts as paper and ends the
        // current stroke.
        if (ink > 0.02) {
            sum += ink;
            weighted += ink * i;
        } else if (sum > 0) {
            strokes.push_back({weighted / sum, sum});
            // Both sums restart together, otherwise the next stroke's centre would be pulled
            // towards this one.
            sum = weighted = 0;
        }
    }
    return strokes;
}

}  // namespace

// Two routes are tested. Draw calls DrawGrid on a recording page and checks the recorded
// operations; the other tests call DoPrint with scripted dialogs and look at message boxes, file
// requests and the PDF. QObject has to stay the first base class for moc. Each slot with a _data
// twin runs once per row of it.
class PrintFunctionsTest : public QObject, MainWindowFixture {
    Q_OBJECT

    std::unique_ptr<wGrid> grid;

    // Squares are numbered 1 to 81, row by row.
    ctrlCell* View(int index) { return grid->ctrlCells(index); }

    // Square 1 a given 5, square 2 the player's 7 (candidates left on), square 3 empty with
    // 1, 5 and 6 available and 5 inhibited, square 4 empty with everything inhibited; all
    // other squares empty without candidates.
    void FillFixture() {
        // Each digit of each square is set explicitly, so the candidates don't depend on what the
        // grid held before. Only squares 2 and 4 get all nine.
        for (int i = 1; i <= 81; ++i)
            for (int d = 1; d <= 9; ++d)
                View(i)->Cell()->SetAvail(d, i == 2 || i == 4);
        // Locked marks a given; square 2 below stays unlocked, which makes its 7 a player's entry.
        View(1)->SetValue(5);
        View(1)->SetLocked(true);
        View(2)->SetValue(7);
        clsCell* three = View(3)->Cell();
        for (int d : {1, 5, 6})
            three->SetAvail(d, true);
        // The 5 is available and inhibited at once, so it shows whether printing honours the
        // inhibition: only 1 and 6 may appear in square 3.
        three->SetInhib(5, true);
        for (int d = 1; d <= 9; ++d)
            View(4)->Cell()->SetInhib(d, true);
    }

    // Draws without any dialog or printer. The last argument follows the menu entry that hides the
    // candidates, so a test can switch them off by checking that entry before the call.
    RecordingSurface Draw(bool blackAndWhite) {
        RecordingSurface page(FakeMeasure);
        PrintFunctions::DrawGrid(page, *grid, blackAndWhite, main->mnuGridHelpNone->isChecked());
        return page;
    }

    // Finds a text by the square its top-left corner falls in, or returns null. The result points
    // into the vector passed in, so that vector must outlive it. The positions assume the default
    // margins and size; with other settings the wrong square would be searched.
    const Op* TextAt(const std::vector<Op>& texts, const std::string& text, int square) {
        // 120 mm is 6803.15 twips, so a cell is about 755.906 twips.
        const double cell = MmToTwips(120) / 9;
        // Square 12, for example, has index 11, which gives column 11 % 9 = 2 and row 11 / 9 = 1,
        // both counted from 0.
        const double x0 = MmToTwips(45) + ((square - 1) % 9) * cell;
        const double y0 = MmToTwips(15) + ((square - 1) / 9) * cell;
        // The lower bounds are inclusive and the upper ones exclusive, so a corner on a shared
        // border belongs to one square only.
        for (const Op& op : texts)
            if (op.text == text && op.x1 >= x0 && op.x1 < x0 + cell && op.y1 >= y0 &&
                op.y1 < y0 + cell)
                return &op;
        return nullptr;
    }

private slots:
    void init() {
        grid.reset();
        Start(Window::Hidden);
        // The colour table is global and coloursAndWeights overwrites parts of it. Without this
        // reset its colours would leak into later tests, such as the one that looks for red
        // givens.
        ColorSlots::Colors = ColorSlots::Defaults;
        grid = std::make_unique<wGrid>();
    }
    void cleanup() {
        // Teardown reverses init: the grid goes first, then the window.
        grid.reset();
        Finish();
    }

    // Positions in twips (1440 to the inch, so 56.69 to the millimetre), pen widths in dots.
    void gridLines_data() {
        QTest::addColumn<QString>("top");  // "" = no key: the default
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("linesWidth");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("side");
        QTest::addColumn<QList<int>>("widths");
        const QList<int> thick = {3, 1, 1, 3, 1, 1, 3, 1, 1, 3};
        // The parentheses matter: they make ten entries of 1, where braces would make a list of
        // the two numbers 10 and 1.
        const QList<int> thin(10, 1);
        // 15 mm, 45 mm, 120 mm.
        QTest::newRow("defaults") << ""
                                  << ""
                                  << ""
                                  << "" << 850.394 << 2551.181 << 6803.150 << thick;
        QTest::newRow("thin lines") << ""
                                    << ""
                                    << ""
                                    << "1" << 850.394 << 2551.181 << 6803.150 << thin;
        // The word is expected to act exactly as the 1 in the row above.
        QTest::newRow("thin lines, word") << ""
                                          << ""
                                          << ""
                                          << "True" << 850.394 << 2551.181 << 6803.150 << thin;
        // A comma must be read as the decimal sign: 30.5 mm * 1440 / 25.4 = 1729.134 twips. A
        // LinesWidth of 0 keeps the thick block borders.
        QTest::newRow("decimal comma") << "30,5"
                                       << "12,25"
                                       << "100,5"
                                       << "0" << 1729.134 << 694.488 << 5697.638 << thick;
        // Blanks around the number are accepted, so the top margin is 20.5 mm, or 1162.205 twips.
        QTest::newRow("own layout") << " 20.5 "
                                    << "30"
                                    << "90"
                                    << "0" << 1162.205 << 1700.787 << 5102.362 << thick;
    }
    void gridLines() {
        QFETCH(QString, top);
        QFETCH(QString, left);
        QFETCH(QString, size);
        QFETCH(QString, linesWidth);
        QFETCH(double, y);
        QFETCH(double, x);
        QFETCH(double, side);
        QFETCH(QList<int>, widths);
        const std::pair<const char*, QString> keys[] = {{"MarginTop", top},
                                                        {"MarginLeft", left},
                                                        {"GridSize", size},
                                                        {"LinesWidth", linesWidth}};
        // An empty text leaves the key unwritten. Storing it would not mean the default: the
        // failure tests expect a stored empty MarginLeft to be a type mismatch.
        for (const auto& [key, value] : keys)
            if (!value.isEmpty()) SetOption(key, value.toUtf8().constData());

        const std::vector<Op> lines = Draw(false).Lines();
        // Checked before any indexing, since the loop below reads entries 0 to 19.
        QCOMPARE(lines.size(), std::size_t(20));
        // The expected values are rounded to three decimals, so an exact comparison would fail.
        const auto near = [](double a, double b) { return std::abs(a - b) < 0.001; };
        // Ten horizontal lines, then ten vertical ones, a ninth of the side apart.
        for (int k = 0; k < 10; ++k) {
            const Op& h = lines[static_cast<std::size_t>(k)];
            const Op& v = lines[static_cast<std::size_t>(10 + k)];
            const double at = k * (side / 9);
            // All eight coordinates go into one message, because a failing check would otherwise
            // not tell which line or end is off.
            const QString where = QString("line %1: h %2,%3 %4,%5 v %6,%7 %8,%9")
                                      .arg(k)
                                      .arg(h.x1)
                                      .arg(h.y1)
                                      .arg(h.x2)
                                      .arg(h.y2)
                                      .arg(v.x1)
                                      .arg(v.y1)
                                      .arg(v.x2)
                                      .arg(v.y2);
            // A horizontal line spans the full side in x while both its ends share one y; the
            // vertical checks further down swap the roles.
            QVERIFY2(near(h.x1, x) && near(h.x2, x + side), qPrintable(where));
            QVERIFY2(near(h.y1, y + at) && near(h.y2, y + at), qPrintable(where));
            QVERIFY2(near(v.y1, y) && near(v.y2, y + side), qPrintable(where));
            QVERIFY2(near(v.x1, x + at) && near(v.x2, x + at), qPrintable(where));
            QCOMPARE(h.penWidth, widths[k]);
            QCOMPARE(v.penWidth, widths[k]);
        }
    }

    void defaultPageInMillimetresAndPoints() {
        FillFixture();
        const RecordingSurface page = Draw(false);
        const std::vector<Op> lines = page.Lines();
        // 1 mm is 56.69 twips: the grid starts 45 mm and 15 mm in and its cells are 13.33 mm.
        QVERIFY(std::abs(lines[0].x1 - 2551.18) < 0.01);
        QVERIFY(std::abs(lines[0].y1 - 850.39) < 0.01);
        // Dividing the gap in twips by the twips of one millimetre turns it into millimetres: 120
        // / 9 = 13.333.
        QVERIFY(std::abs((lines[1].y1 - lines[0].y1) / MmToTwips(1) - 13.333) < 0.001);
        const std::vector<Op> texts = page.Texts();
        const Op* value = TextAt(texts, "5", 1);
        const Op* candidate = TextAt(texts, "1", 3);
        QVERIFY(value && candidate);
        // A value takes 0.8 of the cell height: 755.906 / 20 = 37.795 points, times 0.8 gives
        // 30.236. A candidate has a sixth of that, 5.039.
        QVERIFY(std::abs(value->points - 30.236) < 0.001);
        QVERIFY(std::abs(candidate->points - 5.039) < 0.001);
    }

    void digitsCentredInTheirPlaces() {
        FillFixture();
        const std::vector<Op> texts = Draw(false).Texts();
        // Square 1 and 2 values, square 3 candidates 1 and 6 only, square 4 nothing.
        std::vector<std::string> printed;
        for (const Op& op : texts)
            printed.push_back(op.text);
        // The order counts too: texts come square by square, then by digit. The 7 appears without
        // the candidates still set in its square.
        QCOMPARE(printed, (std::vector<std::string>{"5", "7", "1", "6"}));

        const double cell = MmToTwips(120) / 9;
        const double left = MmToTwips(45), top = MmToTwips(15);
        // A point is 20 twips, hence the division.
        const double valuePoints = 0.8 * cell / 20, small = valuePoints / 6;
        struct Expected {
            std::string text;
            int square;
            double centreX, centreY;  // within the square, in cells
            double points;
        };
        // Candidates sit in a 3 by 3 pattern, digit d in column (d - 1) % 3 and row (d - 1) / 3.
        // The 6 falls in column 2, row 1, so its centre is at 5/6 and 3/6 of the cell.
        const Expected expected[] = {{"5", 1, 0.5, 0.5, valuePoints},
                                     {"7", 2, 0.5, 0.5, valuePoints},
                                     {"1", 3, 1.0 / 6, 1.0 / 6, small},
                                     {"6", 3, 5.0 / 6, 0.5, small}};
        for (const Expected& e : expected) {
            const Op* op = TextAt(texts, e.text, e.square);
            QVERIFY2(op, e.text.c_str());
            // For the 5 in square 1 the expected corner is x = 2551.181 + 377.953 - 166.299 =
            // 2762.835 and y = 850.394 + 377.953 - 347.717 = 880.630.
            const double x0 = left + ((e.square - 1) % 9) * cell;
            const double y0 = top + ((e.square - 1) / 9) * cell;
            QCOMPARE(op->points, e.points);
            // The top-left corner sits half the fake text size before the centre.
            QVERIFY(std::abs(op->x1 - (x0 + e.centreX * cell - 11.0 * e.points / 2)) < 1e-6);
            QVERIFY(std::abs(op->y1 - (y0 + e.centreY * cell - 23.0 * e.points / 2)) < 1e-6);
        }
    }

    void coloursAndWeights_data() {
        QTest::addColumn<bool>("blackAndWhite");
        QTest::addColumn<long>("lines");
        QTest::addColumn<long>("locked");
        QTest::addColumn<bool>("lockedBold");
        QTest::addColumn<long>("unlocked");
        QTest::addColumn<long>("candidates");
        QTest::newRow("colour") << false << LineColor << LockedColor << false << UnlockedColor
                                << CandidateColor;
        // Without colour, givens stand out by bold black and entries by grey: 8421504 is 0x808080,
        // equal parts of each channel.
        QTest::newRow("black and white") << true << 0L << 0L << true << 8421504L << 0L;
    }
    void coloursAndWeights() {
        QFETCH(bool, blackAndWhite);
        QFETCH(long, lines);
        QFETCH(long, locked);
        QFETCH(bool, lockedBold);
        QFETCH(long, unlocked);
        QFETCH(long, candidates);
        // The lines take the stored slot, the digits the program's table.
        SetOption("Color_2", std::to_string(LineColor).c_str());
        // The table's slot 2 deliberately differs from the stored setting, so lines coloured from
        // the table would fail the comparison.
        ColorSlots::Colors[2] = 0x111111;
        // Slot 3 colours the givens, slot 4 the player's entries and slot 6 the candidates.
        ColorSlots::Colors[3] = LockedColor;
        ColorSlots::Colors[4] = UnlockedColor;
        ColorSlots::Colors[6] = CandidateColor;
        FillFixture();

        const RecordingSurface page = Draw(blackAndWhite);
        for (const Op& line : page.Lines())
            QCOMPARE(line.color, lines);
        const std::vector<Op> texts = page.Texts();
        const Op* given = TextAt(texts, "5", 1);
        const Op* entry = TextAt(texts, "7", 2);
        QVERIFY(given && entry);
        QCOMPARE(given->color, locked);
        QCOMPARE(given->bold, lockedBold);
        QCOMPARE(entry->color, unlocked);
        QVERIFY(!entry->bold);
        // The 5 is left out because it is inhibited in square 3 and therefore not printed.
        for (const char* d : {"1", "6"}) {
            const Op* candidate = TextAt(texts, d, 3);
            QVERIFY(candidate);
            QCOMPARE(candidate->color, candidates);
            QVERIFY(!candidate->bold);
        }
    }

    void hiddenHelpDigitsPrintNoCandidates() {
        FillFixture();
        // The entry is checked before Draw reads it. Values must still print; only the candidates
        // go.
        main->mnuGridHelpNone->setChecked(true);
        std::vector<std::string> printed;
        for (const Op& op : Draw(false).Texts())
            printed.push_back(op.text);
        QCOMPARE(printed, (std::vector<std::string>{"5", "7"}));
    }

    void emptyGridPrintsLinesAndCandidates() {
        grid->UpdateGrid();  // every digit is a candidate everywhere
        const RecordingSurface page = Draw(false);
        QCOMPARE(page.Lines().size(), std::size_t(20));
        // 81 squares with nine candidates each make 729 texts.
        QCOMPARE(page.Texts().size(), std::size_t(81 * 9));
        for (int d = 1; d <= 9; ++d)
            QVERIFY(TextAt(page.Texts(), std::to_string(d), 81));
    }

    void marginsAreReadAtEachPrinting() {
        // The default top margin is 15 mm, so writing 25 must move the first line by exactly 10
        // mm. A margin cached from the first drawing would give no shift.
        const double before = Draw(false).Lines().front().y1;
        SetOption("MarginTop", "25");
        const double after = Draw(false).Lines().front().y1;
        QVERIFY(std::abs(after - before - MmToTwips(10)) < 1e-6);
    }

    // The page settings are converted and checked before any dialog: a text that is not a
    // number is error 13, a number outside the preferences' range is reported once with its
    // key, value and range; either way no dialog opens and nothing is printed.
    void pageSettingsCheckedBeforeAnyDialog_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("report");  // "" for error 13
        // The text ends in a capital letter O, not a zero.
        QTest::newRow("not a number") << "GridSize"
                                      << "12O"
                                      << "";
        // The text is a valid number that fits a double, so it passes conversion and is caught by
        // the range check. The report quotes it as written, not reformatted.
        QTest::newRow("huge grid") << "GridSize"
                                   << "1e308"
                                   << "GridSize = 1e308 (de 20 à 200 mm)";
        QTest::newRow("negative grid") << "GridSize"
                                       << "-120"
                                       << "GridSize = -120 (de 20 à 200 mm)";
        QTest::newRow("top margin") << "MarginTop"
                                    << "1e6"
                                    << "MarginTop = 1e6 (de 0 à 150 mm)";
        // The value is just below the lower limit of 0, and the report keeps its comma.
        QTest::newRow("left margin") << "MarginLeft"
                                     << "-0,5"
                                     << "MarginLeft = -0,5 (de 0 à 150 mm)";
    }
    void pageSettingsCheckedBeforeAnyDialog() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, report);
        SetOption(key.toUtf8().constData(), value.toUtf8().constData());
        const std::string pdf = env->Path("page.pdf");
        // With a file name ready, a print that wrongly went ahead would leave a PDF behind and be
        // noticed by the file check below.
        Scripted().fileAnswers.push_back(pdf);
        // A printer dialog that opens all the same is noted and answered with the PDF entry.
        bool asked = false;
        // This timer is stopped once DoPrint returns, so nothing keeps waiting for a dialog that
        // is not expected.
        QTimer watch;
        watch.setInterval(5);
        connect(&watch, &QTimer::timeout, this, [&asked] {
            if (auto* dialog = qobject_cast<wChoosePrinter*>(QApplication::activeModalWidget())) {
                asked = true;
                ChoosePdf(*dialog);
                // Accepting the dialog lets DoPrint return, so a wrong dialog makes the test fail
                // instead of hang.
                dialog->cmdCommands[1]->click();
            }
        });
        watch.start();
        PrintFunctions::DoPrint(*grid);
        watch.stop();
        QVERIFY(!asked);
        QVERIFY(Scripted().fileRequests.empty());
        QVERIFY(!QFile::exists(QString::fromStdString(pdf)));
        QCOMPARE(Scripted().boxes.size(), std::size_t(1));
        const auto& box = Scripted().boxes.front();
        // The type mismatch is compared as a whole message. The range report is only searched,
        // because its box also has to name the settings file.
        if (report.isEmpty()) {
            QCOMPARE(box.text, ErrorHandling::BuildErrorMessage("PrintFunctions.DoPrint",
                                                                ErrorHandling::errTypeMismatch));
        } else {
            QVERIFY2(box.text.find(report.toStdString()) != std::string::npos, box.text.c_str());
            QVERIFY(box.text.find(IniParamProcs::SettingsFilePath()) != std::string::npos);
            QCOMPARE(box.icon, Platform::Icon::Exclamation);
        }
    }

    // A PDF page has the paper of the locale (LC_PAPER), as a printer set up for it would.
    void pdfPaperFollowsTheLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("pageSize");
        QTest::newRow("fr_FR") << "fr_FR"
                               << "595 x 842 pts (A4)";
        QTest::newRow("fr_BE") << "fr_BE"
                               << "595 x 842 pts (A4)";
        QTest::newRow("fr_CA") << "fr_CA"
                               << "612 x 792 pts (letter)";
    }
    void pdfPaperFollowsTheLocale() {
        QFETCH(QString, locale);
        QFETCH(QString, pageSize);
        // The locale is compiled for the test, so nothing depends on the machine's own list.
        const QString dir = QString::fromStdString(env->Path("locales"));
        QDir().mkpath(dir);
        QProcess localedef;
        // An output name containing a slash makes localedef write to that path instead of the
        // system's locale directory.
        localedef.start("localedef", {"-i", locale, "-f", "UTF-8", dir + "/" + locale + ".UTF-8"});
        QVERIFY(localedef.waitForFinished(60000));
        // Success is judged by the file that matters here, and localedef's error output is shown
        // if it is absent.
        QVERIFY2(QFile::exists(dir + "/" + locale + ".UTF-8/LC_PAPER"),
                 localedef.readAllStandardError().constData());
        const QByteArray oldAll = qgetenv("LC_ALL");
        // LC_ALL overrides every single category, so with it set LC_PAPER would have no effect.
        // Its old value is put back afterwards.
        qunsetenv("LC_ALL");
        // LOCPATH makes the C library look for compiled locales in the test's directory.
        qputenv("LOCPATH", dir.toLocal8Bit());
        qputenv("LC_PAPER", (locale + ".UTF-8").toLocal8Bit());
        const QString pdf = QString::fromStdString(env->Path("page.pdf"));
        Scripted().fileAnswers.push_back(pdf.toStdString());
        // The file name and the dialog's answer must both be in place before DoPrint, which blocks
        // while the dialog is open.
        AnswerPrinterDialog(1, ChoosePdf);
        PrintFunctions::DoPrint(*grid);
        // The environment is put back before the first check, since a failing QVERIFY leaves the
        // function at once and would skip it.
        qunsetenv("LC_PAPER");
        qunsetenv("LOCPATH");
        // A null array means the variable was not set at all, in which case it must stay unset.
        if (!oldAll.isNull()) qputenv("LC_ALL", oldAll);
        QVERIFY(Scripted().boxes.empty());
        QProcess info;
        info.start("pdfinfo", {pdf});
        QVERIFY(info.waitForFinished(60000));
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        // The dot does not match a line break, so the capture is the rest of that one line, such
        // as "595 x 842 pts (A4)".
        const QRegularExpression line(R"(Page size:\s+(.*)\n)");
        QCOMPARE(line.match(out).captured(1).trimmed(), pageSize);
    }

    void cancelledDialogPrintsNothing() {
        AnswerPrinterDialog(0);
        PrintFunctions::DoPrint(*grid);
        QVERIFY(Scripted().boxes.empty());
        QVERIFY(Scripted().fileRequests.empty());
    }

    void vanishedPrinterCannotBeInitialised() {
        // Only Alpha exists, while the saved name below refers to another printer.
        Scripted().printers = {{"Alpha"}, "Alpha"};
        IniParamProcs::WriteSetting("Impression", "Printer", "Imprimante disparue");
        // No prepare step is given, so the dialog is accepted just as it opened.
        AnswerPrinterDialog(1);
        PrintFunctions::DoPrint(*grid);
        QCOMPARE(Scripted().boxes.size(), std::size_t(1));
        const ScriptedPlatform::Box& box = Scripted().boxes.front();
        QCOMPARE(box.text, std::string("Impossible d'initialiser l'imprimante."));
        QCOMPARE(box.icon, Platform::Icon::Critical);
        QCOMPARE(box.buttons, Platform::Buttons::OK);
        QVERIFY(Scripted().fileRequests.empty());
        // The fallback "?" tells an emptied key from a missing one: the unusable name must have
        // been replaced by an empty text.
        QCOMPARE(IniParamProcs::ReadSetting("Impression", "Printer", "?"), std::string(""));
    }

    void pdfFileRefusedPrintsNothing() {
        AnswerPrinterDialog(1, ChoosePdf);
        PrintFunctions::DoPrint(*grid);  // no file answer queued: the save dialog is cancelled
        QVERIFY(Scripted().boxes.empty());
        QCOMPARE(Scripted().fileRequests.size(), std::size_t(1));
        const Platform::FileDialogRequest& request = Scripted().fileRequests.front();
        QVERIFY(request.save);
        QCOMPARE(request.filter, std::string("Documents PDF|*.pdf|Tous les fichiers|*.*"));
    }

    void failuresAreReportedAndPrintNothing_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("file");
        QTest::addColumn<long>("number");
        QTest::newRow("GridSize") << "GridSize"
                                  << "douze"
                                  << "page.pdf" << long(ErrorHandling::errTypeMismatch);
        // A number followed by its unit is refused as a whole, not cut down to 15.
        QTest::newRow("MarginTop") << "MarginTop"
                                   << "15 mm"
                                   << "page.pdf" << long(ErrorHandling::errTypeMismatch);
        // Here the empty text really is stored, because only an empty key skips the writing.
        QTest::newRow("MarginLeft") << "MarginLeft"
                                    << ""
                                    << "page.pdf" << long(ErrorHandling::errTypeMismatch);
        QTest::newRow("LinesWidth") << "LinesWidth"
                                    << "peut-être"
                                    << "page.pdf" << long(ErrorHandling::errTypeMismatch);
        // The directory "absent" is never created, so the file cannot be opened. The error is then
        // the printer one, not a type mismatch.
        QTest::newRow("unwritable file") << ""
                                         << ""
                                         << "absent/page.pdf" << long(ErrorHandling::errPrinter);
    }
    void failuresAreReportedAndPrintNothing() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, file);
        QFETCH(long, number);
        if (!key.isEmpty()) SetOption(key.toUtf8().constData(), value.toUtf8().constData());
        const std::string pdf = env->Path(file.toStdString());
        Scripted().fileAnswers.push_back(pdf);
        AnswerPrinterDialog(1, ChoosePdf);
        PrintFunctions::DoPrint(*grid);
        // One failure must give one box, whose text depends only on the routine's name and the
        // error number.
        QCOMPARE(Scripted().boxes.size(), std::size_t(1));
        QCOMPARE(Scripted().boxes.front().text,
                 ErrorHandling::BuildErrorMessage("PrintFunctions.DoPrint", number));
        QVERIFY(!QFile::exists(QString::fromStdString(pdf)));
    }

    // One real page: a puzzle with the player's entries, printed into a PDF and rendered back.
    void printsAPuzzleIntoAPdfFile() {
        std::ifstream puzzles(CORVANE_PUZZLES "/easy.txt");
        std::string puzzle;
        // Only the first puzzle is used. The length check protects the indexing of 81 characters
        // below.
        QVERIFY(std::getline(puzzles, puzzle) && puzzle.size() >= 81);
        for (int i = 1; i <= 81; ++i) {
            const char c = puzzle[static_cast<std::size_t>(i - 1)];
            // Any character other than 1 to 9 stands for an empty square.
            if (c < '1' || c > '9') continue;
            View(i)->SetValue(c - '0');
            View(i)->SetLocked(true);
        }
        // The candidates have to be worked out from the givens before Avail is asked for them
        // below.
        grid->UpdateGrid();
        // The player fills the first two empty squares with one of their candidates.
        std::vector<int> entries;
        for (int i = 1; i <= 81 && entries.size() < 2; ++i) {
            if (View(i)->Value() != 0) continue;
            for (int d = 1; d <= 9; ++d) {
                if (!View(i)->Cell()->Avail(d)) continue;
                View(i)->SetValue(d);
                entries.push_back(i);
                // Updating after each entry keeps the second one consistent with the first. The
                // break then leaves only the digit loop.
                grid->UpdateGrid();
                break;
            }
        }
        QCOMPARE(entries.size(), std::size_t(2));
        int given = 0;
        int empty = 0;
        // Counting down means the last assignment wins, so given and empty end as the lowest
        // matching squares. The player's entries are not locked and never count as given.
        for (int i = 81; i >= 1; --i) {
            if (View(i)->Locked()) given = i;
            if (View(i)->Value() == 0) empty = i;
        }

        const QString pdf = QString::fromStdString(env->Path("grille.pdf"));
        Scripted().fileAnswers.push_back(pdf.toStdString());
        AnswerPrinterDialog(1, ChoosePdf);
        PrintFunctions::DoPrint(*grid);
        QVERIFY(Scripted().boxes.empty());
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(5), QByteArray("%PDF-"));
        file.close();

        const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
        // The PDF itself has been checked by now; only the checks on its rendered image are
        // skipped.
        if (pdftoppm.isEmpty()) QSKIP("pdftoppm is not installed: the page is not rendered");
        // At the print resolution one device pixel is one rendered pixel.
        const int dpi = PrintFunctions::PrintResolution;
        // At 600 dpi, for example, 45 mm is about 1063 pixels and 15 mm about 354.
        const auto px = [dpi](double mm) { return mm * dpi / 25.4; };
        // The crop starts a little before the grid. At 600 dpi the grid spans about 1063 to 3898
        // across and 354 to 3189 down, inside the 3000 by 3000 window. Positions in the image need
        // these offsets added to become page positions.
        const int cropX = 1000, cropY = 300;
        const QString prefix = QString::fromStdString(env->Path("page"));
        QProcess render;
        // With -singlefile the output is named prefix plus .png, without a page number, which is
        // the name loaded below.
        render.start(pdftoppm, {"-r", QString::number(dpi), "-png", "-singlefile", "-x",
                                QString::number(cropX), "-y", QString::number(cropY), "-W", "3000",
                                "-H", "3000", pdf, prefix});
        QVERIFY(render.waitForFinished(60000));
        QCOMPARE(render.exitCode(), 0);
        const QImage page(prefix + ".png");
        QVERIFY(!page.isNull());
        // Setting this variable to a directory keeps the PDF and its image for a look by eye.
        // QFile::copy does not overwrite a file already there.
        if (const char* keep = std::getenv("CORVANE_KEEP_PRINTOUT")) {
            QFile::copy(pdf, QDir(keep).filePath("grille.pdf"));
            page.save(QDir(keep).filePath("grille-600dpi.png"));
        }

        // The lines: where the settings put them, 3 dots thick on block borders, 1 elsewhere.
        const double cellMm = 120.0 / 9;
        // The scan runs 3 % of a cell, 0.4 mm, past the first line: clear of that line but before
        // any digit starts. It therefore crosses only the ten lines running the other way.
        const int rowY = static_cast<int>(px(15 + 0.03 * cellMm)) - cropY;
        const int columnX = static_cast<int>(px(45 + 0.03 * cellMm)) - cropX;
        const std::vector<Stroke> vertical = StrokesAcross(page, rowY, true);
        const std::vector<Stroke> horizontal = StrokesAcross(page, columnX, false);
        QCOMPARE(vertical.size(), std::size_t(10));
        QCOMPARE(horizontal.size(), std::size_t(10));
        for (int k = 0; k < 10; ++k) {
            const double width = k % 3 == 0 ? 3 : 1;
            const Stroke& v = vertical[static_cast<std::size_t>(k)];
            const Stroke& h = horizontal[static_cast<std::size_t>(k)];
            // The offset turns the cropped position back into a page position, which must be
            // within one pixel of the computed line.
            QVERIFY2(std::abs(v.centre + cropX - px(45 + k * cellMm)) < 1,
                     qPrintable(QString::number(k)));
            QVERIFY2(std::abs(h.centre + cropY - px(15 + k * cellMm)) < 1,
                     qPrintable(QString::number(k)));
            // A margin of 0.35 allows for antialiasing and still keeps widths of 1 and 3 well
            // apart.
            QVERIFY2(std::abs(v.ink - width) < 0.35, qPrintable(QString::number(v.ink)));
            QVERIFY2(std::abs(h.ink - width) < 0.35, qPrintable(QString::number(h.ink)));
        }

        // Inside a square, away from its lines: the ink's box, and whether any of it is red.
        struct SquareInk {
            // The box starts as a null rectangle, so the first pixel joined to it sets its
            // position, and a square without ink leaves it empty.
            QRectF box;
            bool red = false;
        };
        const auto inkIn = [&](int square) {
            SquareInk ink;
            const double x0 = px(45 + ((square - 1) % 9) * cellMm) - cropX;
            const double y0 = px(15 + ((square - 1) / 9) * cellMm) - cropY;
            // Six pixels keep the scan off the grid lines, of which the thickest are 3 dots wide.
            const int inset = 6;
            for (int y = int(y0) + inset; y < int(y0 + px(cellMm)) - inset; ++y) {
                for (int x = int(x0) + inset; x < int(x0 + px(cellMm)) - inset; ++x) {
                    const QRgb p = page.pixel(x, y);
                    // The red test keeps softened edges that the ink test alone would drop: a
                    // pixel of 255, 80, 80 has ink of only 0.45 but belongs to a red digit.
                    if (Ink(p) < 0.5 && !(qRed(p) > 160 && qGreen(p) < 90)) continue;
                    ink.box |= QRectF(x, y, 1, 1);
                    ink.red = ink.red || (qRed(p) > 160 && qGreen(p) < 90 && qBlue(p) < 90);
                }
            }
            // The box becomes relative to the square's corner, so squares anywhere on the page can
            // be compared with the same cell centre.
            ink.box.translate(-x0, -y0);
            return ink;
        };
        const double cellPx = px(cellMm);
        for (int square : {given, entries[0], entries[1]}) {
            const SquareInk ink = inkIn(square);
            QVERIFY(!ink.box.isEmpty());
            // With the default colours a given is red and a player's entry is not, so both
            // directions are tested.
            QCOMPARE(ink.red, square == given);
            // A digit about 30 points high, its centre on the square's centre.
            QVERIFY2(std::abs(ink.box.center().x() - cellPx / 2) < 0.04 * cellPx,
                     qPrintable(QString::number(ink.box.center().x())));
            QVERIFY2(std::abs(ink.box.center().y() - cellPx / 2) < 0.04 * cellPx,
                     qPrintable(QString::number(ink.box.center().y())));
            // The printed shape is shorter than its font size of 0.8 cell, hence limits of 0.35
            // and 0.7. They also rule out a lone candidate, whose font size is only about 0.13
            // cell.
            QVERIFY(ink.box.height() > 0.35 * cellPx && ink.box.height() < 0.7 * cellPx);
        }
        // Candidates are small and black.
        const SquareInk candidates = inkIn(empty);
        QVERIFY(!candidates.box.isEmpty());
        QVERIFY(!candidates.red);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so moc's output has to be included here,
// after the class.
CORVANE_QTEST_MAIN(PrintFunctionsTest)
#include "PrintFunctionsTest.moc"
