// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include "app/BookletCommand.h"
#include "app/wMain.h"
#include "dialogs/wBooklet.h"
#include "engine/SolutionCount.h"
#include "engine/Techniques.h"
#include "printing/BookletLayout.h"
#include "printing/BookletPrint.h"
#include "printing/PrintFunctions.h"
#include "printing/RecordingSurface.h"
#include "printing/wChoosePrinter.h"
#include "support/MainWindowFixture.h"
#include "support/QtTestSupport.h"

namespace {

// A4 at 600 dots per inch, the whole sheet printable (as for a PDF file), in twips.
constexpr double PageW = 210 / 25.4 * 1440, PageH = 297 / 25.4 * 1440;

// The height includes the caption, so a caption running into the next grid counts as an overlap.
// The comparisons are strict: boxes that merely touch, one ending at x = 100 where the other
// begins, do not overlap.
bool Overlap(const BookletLayout::Box& a, const BookletLayout::Box& b) {
    const double ah = a.size + a.captionHeight, bh = b.size + b.captionHeight;
    return a.x < b.x + b.size && b.x < a.x + a.size && a.y < b.y + bh && b.y < a.y + ah;
}

// A box of size zero could meet all the edge conditions, hence the first test. The bottom edge is
// checked through the caption, not the grid.
bool Inside(const BookletLayout::Box& b) {
    return b.size > 0 && b.x >= 0 && b.y >= 0 && b.x + b.size <= PageW &&
           b.captionY + b.captionHeight <= PageH;
}

// Answers the booklet dialog (the level's entry, puzzles a page and pages) and then the printer
// choice (the PDF entry), whichever comes up.
void AnswerDialogs(int levelIndex, int perPageIndex, int pages) {
    // Owned by the application, so that a timer still waiting when the test ends goes with it.
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    // The counters are shared because this function returns before the first tick, and a lambda
    // that captures by copy could not change plain integers.
    auto answered = std::make_shared<int>(0);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [=] {
        // Two answers end the job, one for each dialog. Otherwise 3000 ticks of 10 ms, about 30
        // seconds, bound the wait, so the timer does not keep polling when a dialog never appears.
        if (++*tries > 3000 || *answered == 2) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        // Looked up at every tick, since the printer choice replaces the booklet dialog only
        // later. A tick that finds neither, or one not yet visible, does nothing and waits for the
        // next.
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* b = qobject_cast<wBooklet*>(modal); b && b->isVisible()) {
            // The source is chosen first because the level and the page count are disabled while
            // the open grids are the source.
            b->optSource[0]->setChecked(true);
            b->cboLevel->setCurrentIndex(levelIndex);
            b->cboPerPage->setCurrentIndex(perPageIndex);
            b->txtPages->setValue(pages);
            b->cmdCommands[1]->click();
            ++*answered;
        } else if (auto* p = qobject_cast<wChoosePrinter*>(modal); p && p->isVisible()) {
            // The entry is found by its text, so its place in the list does not matter.
            p->cboDeviceName->setCurrentIndex(p->cboDeviceName->findText("Fichier PDF"));
            p->cmdCommands[1]->click();
            ++*answered;
        }
    });
    timer->start();
}

// The mean darkness of the pixels in r, from 0 for white to 1 for black. Edges are cut to whole
// pixels, right and bottom excluded. A strip 3 wide and 10 high with one black column gives 10 /
// 30, about 0.33; an empty rectangle gives 0 instead of dividing by zero. The rectangle must lie
// within the image.
double InkIn(const QImage& image, const QRectF& r) {
    double ink = 0;
    int n = 0;
    for (int y = int(r.top()); y < int(r.bottom()); ++y)
        for (int x = int(r.left()); x < int(r.right()); ++x, ++n)
            ink += (255 - qGray(image.pixel(x, y))) / 255.0;
    return n ? ink / n : 0;
}

}  // namespace

class BookletTest : public QObject, MainWindowFixture {
    Q_OBJECT

private slots:
    // QtTest calls this before each test function, so no test depends on the window or the
    // printers another one left.
    void init() {
        Start(Window::Active);
        Scripted().printers = {};
    }
    // Runs after a failed check too, as a failing QVERIFY or QCOMPARE only returns from the test
    // function.
    void cleanup() { Finish(); }

    void puzzleBoxesFillThePageWithoutOverlap() {
        for (int perPage : {1, 2, 4, 6}) {
            const auto boxes = BookletLayout::PuzzleBoxes(PageW, PageH, perPage);
            QCOMPARE(int(boxes.size()), perPage);
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                // Checked before the pairs, so a box off the sheet is reported as such and not as
                // an overlap.
                QVERIFY(Inside(boxes[i]));
                // Big enough to play on: at least a third of the page's width.
                QVERIFY(boxes[i].size > PageW / 3);
                for (std::size_t j = i + 1; j < boxes.size(); ++j)
                    QVERIFY(!Overlap(boxes[i], boxes[j]));
            }
        }
        // A page begun counts as a page: 8 puzzles by 4 fill exactly 2, while 7 by 6 leave one
        // over and need a second.
        QCOMPARE(BookletLayout::PuzzlePages(8, 4), 2);
        QCOMPARE(BookletLayout::PuzzlePages(7, 6), 2);
        QCOMPARE(BookletLayout::PuzzlePages(1, 1), 1);
    }

    void everySolutionFitsTheLastPage() {
        // From a single solution to 120, all on one sheet. Unlike the puzzle boxes, no smallest
        // size is asked for here, only that each stays on the page and clear of the others.
        for (int count : {1, 2, 5, 8, 24, 120}) {
            const auto boxes = BookletLayout::SolutionBoxes(PageW, PageH, count);
            QCOMPARE(int(boxes.size()), count);
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                QVERIFY(Inside(boxes[i]));
                for (std::size_t j = i + 1; j < boxes.size(); ++j)
                    QVERIFY(!Overlap(boxes[i], boxes[j]));
            }
        }
    }

    // Five puzzles at four a page make two puzzle pages and one of solutions. The drawing goes to
    // recording surfaces, so texts and sizes can be checked without a printer.
    void pagesHoldNumberedRatedPuzzlesThenTheSolutions() {
        std::vector<BookletPrint::Puzzle> puzzles(5);
        for (int n = 0; n < 5; ++n) {
            // Each puzzle has a single given, the digit 1, and a solution filled with its own
            // number. These are no real grids, but every digit drawn can be traced to its puzzle:
            // a 5 among the solutions comes from puzzle 5.
            puzzles[n].givens[n] = 1;
            puzzles[n].solution.fill(static_cast<std::uint8_t>(n + 1));
            puzzles[n].rating = "X-Wing, " + std::to_string(100 + n) + " points";
        }
        const auto measure = [](const std::string& t, double points, bool) {
            return PrintSurface::Extent{t.size() * points * 10, points * 20};
        };
        RecordingSurface second(measure);
        // Pages are counted from 0 here, so 1 is the second sheet, which holds puzzle 5 alone; its
        // footer counts from 1 and says page 2.
        BookletPrint::DrawPage(second, PageW, PageH, puzzles, 4, 1);
        QStringList texts;
        for (const auto& op : second.Texts())
            texts << QString::fromStdString(op.text);
        QVERIFY(texts.contains("N° 5 – X-Wing, 104 points"));
        // Puzzle 4 closes the first page; finding it here would mean the split is off by one.
        QVERIFY(!texts.contains("N° 4 – X-Wing, 103 points"));
        QVERIFY(texts.contains("Corvane – page 2 sur 3"));
        QCOMPARE(texts.count("1"), 1);  // the one given of puzzle 5
        RecordingSurface last(measure);
        // Index 2 is the page after the two of puzzles.
        BookletPrint::DrawPage(last, PageW, PageH, puzzles, 4, 2);
        texts.clear();
        for (const auto& op : last.Texts())
            texts << QString::fromStdString(op.text);
        QVERIFY(texts.contains("Solutions"));
        for (int n = 1; n <= 5; ++n) {
            QVERIFY(texts.contains(QString("N° %1").arg(n)));
            // Whole strings are compared, so the captions "N° 1" to "N° 5" do not add to the 81
            // digits of each solution.
            QCOMPARE(texts.count(QString::number(n)), 81);
        }
        // The solutions are small print: their digits smaller than the puzzles'.
        double puzzlePoints = 0, solutionPoints = 1e9;
        for (const auto& op : second.Texts())
            if (op.text == "1") puzzlePoints = op.points;
        // The smallest size found is kept. The starting values make the comparison below fail if
        // either page lacks its digit: 0 for the puzzle, 1e9 for the solution.
        for (const auto& op : last.Texts())
            if (op.text == "3") solutionPoints = std::min(solutionPoints, op.points);
        QVERIFY(solutionPoints < puzzlePoints / 2);
    }

    // Goes the whole way from the menu action through both dialogs to a PDF, then renders it and
    // looks for ink where the layout puts the grids.
    void eightExpertPuzzlesFourAPageToPdf() {
        const QString pdf = QString::fromStdString(env->Path("carnet.pdf"));
        // The file name and the timer must be in place before the action is triggered, because the
        // dialogs are answered while trigger() is still running.
        Scripted().fileAnswers.push_back(pdf.toStdString());
        // Entry 4 is the level Expert, entry 2 is four puzzles a page, and with 2 pages that makes
        // 8 puzzles.
        AnswerDialogs(4, 2, 2);
        main->findChild<QAction*>("mnuFileBooklet")->trigger();
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(5), QByteArray("%PDF-"));
        file.close();
        QVERIFY(Scripted().boxes.empty());
        // Kept before the possible skip below, so the PDF can be looked at even where it is not
        // rendered. QFile::copy does not replace a file already there.
        if (const char* keep = std::getenv("CORVANE_KEEP_PRINTOUT"))
            QFile::copy(pdf, QDir(keep).filePath("carnet.pdf"));

        const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
        if (pdftoppm.isEmpty()) QSKIP("pdftoppm is not installed: the pages are not rendered");
        const int dpi = 60;
        const QString prefix = QString::fromStdString(env->Path("page"));
        QProcess render;
        render.start(pdftoppm, {"-r", QString::number(dpi), "-png", pdf, prefix});
        QVERIFY(render.waitForFinished(60000));
        QCOMPARE(render.exitCode(), 0);
        // Two pages of puzzles and the solutions.
        QStringList pages = QDir(QString::fromStdString(env->Dir())).entryList({"page-*.png"});
        // The names come sorted, so pages[0] and pages[1] are the puzzles and pages[2] the
        // solutions, as the loop below expects.
        QCOMPARE(pages.size(), 3);
        // Twips to pixels: at 60 dots per inch a pixel is 24 twips, and the A4 width comes to
        // about 496 pixels.
        const double px = dpi / 1440.0;
        // The grid's square in pixels, without its caption. The inset moves every side inwards, so
        // the outer frame cannot pass for content.
        const auto rect = [px](const BookletLayout::Box& b, double inset) {
            return QRectF(b.x * px + inset, b.y * px + inset, b.size * px - 2 * inset,
                          b.size * px - 2 * inset);
        };
        for (int p = 0; p < 3; ++p) {
            const QImage page(QString::fromStdString(env->Dir()) + "/" + pages[p]);
            QVERIFY(!page.isNull());
            if (const char* keep = std::getenv("CORVANE_KEEP_PRINTOUT"))
                page.save(QDir(keep).filePath(pages[p]));
            // The solution boxes depend on the number of puzzles, so 8 must match the booklet
            // ordered above.
            const auto boxes = p < 2 ? BookletLayout::PuzzleBoxes(PageW, PageH, 4)
                                     : BookletLayout::SolutionBoxes(PageW, PageH, 8);
            for (const auto& b : boxes) {
                // Lines and digits inside every grid, ink on its outer frame.
                QVERIFY2(InkIn(page, rect(b, 2)) > 0.03, qPrintable(pages[p]));
                // A strip 3 pixels wide along the left edge, beginning one pixel outside it to
                // allow for rounding, and 3 pixels short of each corner. One fully black column
                // gives 0.33, above the 0.2 asked for.
                const QRectF frame(b.x * px - 1, b.y * px + 3, 3, b.size * px - 6);
                QVERIFY2(InkIn(page, frame) > 0.2, qPrintable(pages[p]));
            }
            // The page's corner stays blank.
            QVERIFY(InkIn(page, QRectF(0, 0, 20, 20)) < 0.01);
        }
    }

    // The steps build on one another: each check relies on the choices made before it, so their
    // order matters.
    void theDialogCountsWhatTheChoicesGive() {
        wBooklet dialog(3, main.get());
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QString("Imprimer un carnet"));
        // By default: the stored level ("Moyen" without one), 4 a page, 2 pages.
        QCOMPARE(dialog.Band(), RatedGenerator::Band::Medium);
        QCOMPARE(dialog.cboLevel->count(), 6);
        QCOMPARE(dialog.cboLevel->itemText(4), QString("Expert"));
        QCOMPARE(dialog.cboLevel->itemText(5), QString("Diabolique"));
        // 4 a page times 2 pages.
        QCOMPARE(dialog.Count(), 8);
        QCOMPARE(dialog.lblCount->text(), QString("8 grilles sur 2 pages, puis les solutions"));
        dialog.cboPerPage->setCurrentIndex(0);
        dialog.txtPages->setValue(1);
        QCOMPARE(dialog.lblCount->text(), QString("1 grille sur 1 page, puis les solutions"));
        dialog.cboPerPage->setCurrentIndex(3);
        dialog.optSource[1]->setChecked(true);
        // With the open grids as source, the count is the 3 given to the constructor, not the 6
        // that one page of six would hold.
        QCOMPARE(dialog.Count(), 3);
        QVERIFY(!dialog.txtPages->isEnabled());
        QVERIFY(!dialog.cboLevel->isEnabled());
        QCOMPARE(dialog.lblCount->text(), QString("3 grilles sur 1 page, puis les solutions"));
        if (const char* dir = std::getenv("CORVANE_SHOTS")) {
            // Lets pending layout and painting finish before the picture is taken.
            QApplication::processEvents();
            dialog.grab().save(QString("%1/booklet-dialog.png").arg(dir));
        }
        // Without open grids, taking them is not offered.
        wBooklet none(0, main.get());
        QVERIFY(!none.optSource[1]->isEnabled());
        // Button 0 leaves the dialog without accepting it, while button 1 is the one AnswerDialogs
        // presses to go on.
        none.cmdCommands[0]->click();
        QVERIFY(!none.Ok());
    }

    void generatedPuzzlesAreUniqueAndRated() {
        using RatedGenerator::Band;
        using Techniques::Family;
        struct Case {
            Band band;
            std::vector<Family> hardest;  // empty: any
        };
        // Hard accepts any hardest technique. Expert must need a chain or an Als step, and
        // Diabolical a Forcing one, so a puzzle that is too easy for its band fails.
        const Case cases[] = {{Band::Hard, {}},
                              {Band::Expert, {Family::Chains, Family::Als}},
                              {Band::Diabolical, {Family::Forcing}}};
        for (const Case& c : cases) {
            const auto puzzles = BookletCommand::Generate(main.get(), c.band, 2);
            QCOMPARE(puzzles.size(), std::size_t(2));
            for (const auto& p : puzzles) {
                // Exactly one: a grid with no solution fails just as one with several does.
                QCOMPARE(SolutionCount::Count(p.givens, 2), 1);
                // Empty squares hold 0 and are passed over. Together with the consistency check
                // below, this ties the stored solution to these givens and not merely to some
                // valid grid.
                for (int i = 0; i < 81; ++i)
                    if (p.givens[i]) QCOMPARE(p.solution[i], p.givens[i]);
                QVERIFY(SolutionCount::Consistent(p.solution));
                // The printed rating is the rating solver's, the one corvane-cli rate gives.
                const Techniques::Rating r = Techniques::Rate(p.givens);
                // Rated afresh from the givens alone, so a text kept from another puzzle or an
                // earlier stage of generation would show.
                QCOMPARE(p.rating, Techniques::RatingPhrase(r));
                if (!c.hardest.empty())
                    QVERIFY(std::find(c.hardest.begin(), c.hardest.end(),
                                      Techniques::EntryOf(r.hardest).family) != c.hardest.end());
            }
        }
    }
};

CORVANE_QTEST_MAIN(BookletTest)
#include "BookletTest.moc"
