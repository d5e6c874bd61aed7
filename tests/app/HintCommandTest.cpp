// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>

#include "app/HintCommand.h"
#include "app/HintOverlay.h"
#include "app/PlayAids.h"
#include "app/wMain.h"
#include "cellview/ctrlCell.h"
#include "document/wGrid.h"
#include "model/clsCell.h"
#include "services/Text.h"
#include "support/MainWindowFixture.h"
#include "support/QtTestSupport.h"

namespace {

// A text as the player sees it, French blanks before its signs.
QString Fr(const char* text) {
    return QString::fromStdString(Text::FrenchSpacing(text));
}

// Square 21 (L3C3) is the one the tests watch. Row 3 holds 4, 9 and 7, and column 3 holds 1, 3, 5,
// 6 and 2, so 8 is the single digit left for it.
const char* const NakedSingle =
    "...............1......4.97...1..9.45..3.6....46......1.951..3...367.2...1.2.96..7";
const char* const HiddenPair =
    "...9...86......5......5...1.2......47.85...9.4..36....2....3....4.69..7.67..1.4..";

// Puzzles whose path soon needs the drawn techniques.
const char* const XChain =
    ".56...3...7.....8.8.3..1..7.1.78.9.....9............432856.........2...5.6...91..";
const char* const GroupedAic =
    ".2...3..48..7..39...7....61..3.7...8..6..213.5.........4.8....6..8.1..2..5...9...";
const char* const Colouring =
    "1...3.8.....9...2....2.5.6...63....5.8..9......7...1....5......6298.......8.6.4..";
const char* const CellForcing =
    "4..6..3...1..2..6...8..7..19..8..5...4..5..1......2..75.....6...3..8..4......9..5";

// Whether a pixel within `reach` of the point is near the colour.
bool Painted(const QImage& image, QPointF at, long colour, int reach = 1) {
    // The colour value keeps red in its low byte, then green, then blue: 0x00CC00 gives red 0,
    // green 204, blue 0.
    const QColor want((colour & 0xFF), (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    // With the default reach of 1 this looks at a block of 3 by 3 pixels, which absorbs the
    // rounding of the point to whole pixels.
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint p(qRound(at.x()) + dx, qRound(at.y()) + dy);
            // Pixels outside the image are skipped, so a point far outside gives false.
            if (!image.rect().contains(p)) continue;
            const QColor c = image.pixelColor(p);
            const int d = std::abs(c.red() - want.red()) + std::abs(c.green() - want.green()) +
                          std::abs(c.blue() - want.blue());
            // The three channel differences are added up, so blended edge pixels still match:
            // differences of 30, 50 and 20 make 100 and pass, while 50 in each make 150 and fail.
            if (d < 120) return true;
        }
    return false;
}

// Along the middle of a path: the share of points that carry the colour, and the number of
// breaks (runs of points that do not).
struct Ink {
    double share = 0;
    int breaks = 0;
};
Ink InkAlong(const QImage& image, const QPainterPath& path, long colour) {
    Ink ink;
    int inked = 0, all = 0;
    // Starts as inked, so a path whose first sample is bare counts that as a break.
    bool last = true;
    // Samples the middle three fifths of the path in steps of half a percent. The ends are left
    // out because the rings of the two nodes lie there.
    for (double t = 0.2; t <= 0.8; t += 0.005, ++all) {
        const bool now = Painted(image, path.pointAtPercent(t), colour);
        inked += now;
        // Counts a break on the step from inked to bare, not on each bare point: inked, bare,
        // bare, inked, bare gives 2 breaks and a share of 0.4.
        ink.breaks += last && !now;
        last = now;
    }
    ink.share = all ? double(inked) / all : 0;
    return ink;
}

}  // namespace

// Drives the hint action through the main window, where a first press shows a hint and a second
// applies it. Between the two, HintCommand holds the pending hint and the grid carries an overlay;
// the tests follow both to learn whether a hint is shown, applied or dropped. The drawing tests
// grab the grid as an image and look for the hint's colours at the points the overlay reports.
// Techniques' steps number squares from 0, while the grid's own methods and a hint's toggles
// number them from 1.
class HintCommandTest : public QObject, MainWindowFixture {
    Q_OBJECT

    wGrid* PuzzleGrid(const char* line) {
        main->mnuFileNew_Click();
        wGrid* grid = main->ActiveGrid();
        // Squares count from 1 and the string from 0, hence i - 1; subtracting '0' turns the
        // character '8' into the number 8.
        for (int i = 1; i <= 81; ++i)
            if (line[i - 1] != '.')
                grid->Document().EnterValue(i, line[i - 1] - '0', {true, false});
        // The digits went straight into the document, so the view is brought up to date here.
        grid->UpdateGrid();
        // The click toggles initialisation mode, so it is made only when the mode is on. Digits
        // placed afterwards then count as the player's and are not locked, which
        // aModeSwitchDropsTheHint checks.
        if (main->mnuGridConfig->isChecked()) main->mnuGridConfig_Click();
        return grid;
    }
    // The same action serves for both presses: what it does depends on whether a hint is pending.
    void Hint() { main->findChild<QAction*>("mnuHelpHint")->trigger(); }
    // Shows and applies hints until one of the technique waits; false when none comes.
    bool HintUpTo(Techniques::Technique technique) {
        // The bound ends the loop even if the wanted technique never turns up.
        for (int n = 0; n < 150; ++n) {
            Hint();
            if (!Hints().Pending()) return false;
            // A hint may carry no step, so the step is tested before its technique is read.
            const auto& step = Hints().PendingHint().step;
            // Returns between the two presses: the hint is shown and not applied, so its overlay
            // is there for the caller to examine.
            if (step && step->technique == technique) return true;
            Hint();
        }
        return false;
    }
    HintCommand& Hints() const { return *main->findChild<HintCommand*>(); }
    QString HintText() const { return Hints().Text(); }
    QLabel* Strip() const { return main->findChild<QLabel*>("hint"); }
    QString RatingText() const { return main->statusBar()->findChild<QLabel*>("rating")->text(); }
    // Null while no hint is drawn, and several tests take that as the sign that a hint has gone.
    HintOverlay* Overlay(wGrid* grid) const { return grid->findChild<HintOverlay*>("hintOverlay"); }
    void Shot(const char* name) {
        // Set CORVANE_SHOTS to a folder to look at the window.
        if (const char* dir = std::getenv("CORVANE_SHOTS")) {
            // Lets pending layout and painting happen before the window is captured.
            QApplication::processEvents();
            main->grab().save(QString("%1/%2.png").arg(dir, name));
        }
    }

private slots:
    void init() { Start(Window::Active); }
    void cleanup() { Finish(); }

    void theMenuItemAndItsKey() {
        QAction* a = main->findChild<QAction*>("mnuHelpHint");
        QVERIFY(a);
        QCOMPARE(a->text(), QString("&Indice"));
        QCOMPARE(a->shortcut(), QKeySequence("F2"));
        QCOMPARE(qobject_cast<QMenu*>(a->associatedObjects()[0])->objectName(), QString("mnuHelp"));
    }

    void firstPressShowsSecondAppliesUndoTakesBack() {
        wGrid* grid = PuzzleGrid(NakedSingle);
        Hint();
        QCOMPARE(HintText(), Fr("Seul candidat : en L3C3, seul le 8 reste possible"));
        QVERIFY(Overlay(grid));
        // The first press explains and leaves the square empty.
        QCOMPARE(grid->Grid().Cells(21)->Value(), 0);
        Shot("hint-first-press");
        grid->ctrlCells(1)->DoSelect();  // the player looks elsewhere meanwhile
        Hint();
        QCOMPARE(grid->Grid().Cells(21)->Value(), 8);
        QVERIFY(!Overlay(grid));
        QCOMPARE(HintText(), QString("Le 8 a été placé en L3C3."));
        // The square it changed is current, highlighted, and the palette shows its digit.
        QCOMPARE(main->Cell(), grid->ctrlCells(21));
        QCOMPARE(grid->SelectedIndex(), 21);
        QCOMPARE(grid->ctrlCells(21)->BackColor(), 65535L);
        // The highlight left square 1, selected between the two presses, for the square the hint
        // filled.
        QCOMPARE(grid->ctrlCells(1)->BackColor(), 16777215L);
        QCOMPARE(main->cmdValue[8]->property("color").toLongLong(), 0x00CC00LL);
        main->mnuEditUndo_Click();
        QCOMPARE(grid->Grid().Cells(21)->Value(), 0);
        QCOMPARE(HintText(), QString());  // the note went with the change
        QVERIFY(Strip()->isHidden());
    }

    void removalsGoThroughTheInhibitions() {
        wGrid* grid = PuzzleGrid(HiddenPair);
        HintCommand* hints = main->findChild<HintCommand*>();
        QVERIFY(hints);
        // Hint after hint until the first one that strikes candidates.
        for (int n = 0; n < 100; ++n) {
            Hint();
            QVERIFY(hints->Pending());
            // Leaves the loop between the presses: the hint with toggles is shown and still to be
            // applied. Hints without toggles are applied by the second press, and the search goes
            // on.
            if (!hints->PendingHint().toggles.empty()) break;
            Hint();
        }
        // A copy, because the next press applies the pending hint and its toggles are still needed
        // afterwards.
        const GridHint::Hint h = hints->PendingHint();
        QCOMPARE(HintText(), QString::fromStdString(h.text));
        Shot("hint-removal");
        // Each struck candidate is a journal entry of its own, so a hint with 3 toggles moves the
        // position on by 3.
        const int before = grid->Document().Journal().Position();
        Hint();
        for (const Techniques::Removal& r : h.toggles)
            QVERIFY(grid->Grid().Cells(r.cell)->Inhib(r.digit));
        QCOMPARE(grid->Document().Journal().Position(),
                 before + static_cast<int>(h.toggles.size()));
        // Since the entries are separate, one undo takes back just the last toggle.
        main->mnuEditUndo_Click();
        QVERIFY(!grid->Grid().Cells(h.toggles.back().cell)->Inhib(h.toggles.back().digit));
    }

    // The chain, colours and crosses land on the small digits the squares show, in the hint's
    // colours: rings in the colour of what the chain makes of a candidate, a strong link drawn
    // solid, a weak one dashed, a removed candidate crossed out.
    void chainsColoursAndRemovalsAreDrawnOnTheCandidates_data() {
        // The technique travels as an int and is cast back to the enum in the test itself.
        QTest::addColumn<QString>("puzzle");
        QTest::addColumn<int>("technique");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("manual");
        using T = Techniques::Technique;
        // The small window shrinks the squares, which checks that rings, links and crosses still
        // land on the digits at that scale.
        const QSize normal(900, 700), small(560, 480);
        QTest::newRow("x-chain") << XChain << int(T::XChain) << normal << false;
        QTest::newRow("x-chain-small") << XChain << int(T::XChain) << small << false;
        // The player's own marks, once those the digits exclude are gone.
        QTest::newRow("x-chain-manual") << XChain << int(T::XChain) << normal << true;
        QTest::newRow("aic-group") << GroupedAic << int(T::Aic) << normal << false;
        QTest::newRow("aic-group-small") << GroupedAic << int(T::Aic) << small << false;
        QTest::newRow("colouring") << Colouring << int(T::SimpleColouring) << normal << false;
        QTest::newRow("colouring-small") << Colouring << int(T::SimpleColouring) << small << false;
        QTest::newRow("cell-forcing") << CellForcing << int(T::CellForcing) << normal << false;
        QTest::newRow("cell-forcing-small") << CellForcing << int(T::CellForcing) << small << false;
    }
    void chainsColoursAndRemovalsAreDrawnOnTheCandidates() {
        QFETCH(QString, puzzle);
        QFETCH(int, technique);
        QFETCH(QSize, size);
        QFETCH(bool, manual);
        main->resize(size);
        wGrid* grid = PuzzleGrid(puzzle.toLatin1().constData());
        if (manual) main->mnuGridNoAutoMasks_Click();
        // On success the hint is still pending, which the overlay and the step read below depend
        // on.
        QVERIFY(HintUpTo(Techniques::Technique(technique)));
        HintOverlay* overlay = Overlay(grid);
        QVERIFY(overlay);
        QApplication::processEvents();
        Shot(QTest::currentDataTag());
        // Taken from the grid, not the window, so that the overlay's points can be used directly
        // as pixel positions.
        const QImage image = grid->grab().toImage();
        const Techniques::Step step = *Hints().PendingHint().step;
        const Highlight::HintColors& colours = overlay->Colors();
        const double radius = overlay->RingRadius();
        // Painted searches one pixel around a point, so a radius of at least 3 keeps a sample on
        // the ring apart from one at the centre, where a cross is looked for.
        QVERIFY(radius >= 3);

        // Where the squares draw their small digits, and the ring around each of the chain's.
        auto shown = [&](int square, int digit) {
            // The step counts squares from 0 and ctrlCells from 1. MaskBox is relative to the
            // square, so the square's position is added to get a point in the grid.
            const ctrlCell* view = grid->ctrlCells(square + 1);
            return view->MaskBox(digit).center() + QPointF(view->pos());
        };
        for (const Techniques::Node& n : step.nodes)
            for (int c : n.cells) {
                // A ring around a digit the square does not display would point at nothing.
                QVERIFY(grid->ctrlCells(c + 1)->MaskVisible(n.digit));
                const QPointF at = overlay->CandidatePoint(c, n.digit);
                // The label turns a square counted from 0 into row and column: 20 / 9 + 1 is 3 and
                // 20 % 9 + 1 is 3, so L3C3.
                QVERIFY2((at - shown(c, n.digit)).manhattanLength() < 0.01,
                         qPrintable(QString("L%1C%2").arg(c / 9 + 1).arg(c % 9 + 1)));
                QVERIFY2(
                    Painted(image, at + QPointF(0, radius), n.on ? colours.on : colours.off),
                    qPrintable(QString("L%1C%2 %3").arg(c / 9 + 1).arg(c % 9 + 1).arg(n.digit)));
            }
        // Two sets of squares for one digit: the first is ringed in the colour of "on", the second
        // in that of "off". Where a step has no coloured squares the inner loop does nothing.
        for (std::size_t k = 0; k < 2; ++k)
            for (int c : step.colours[k]) {
                const QPointF at = overlay->CandidatePoint(c, Squares::LowDigit(step.digits));
                QVERIFY(Painted(image, at + QPointF(0, radius), k ? colours.off : colours.on));
            }
        // A cross passes through the middle of the digit, so it is sampled at the centre and not
        // at the ring's radius.
        for (const Techniques::Removal& r : step.removals) {
            QVERIFY(grid->ctrlCells(r.cell + 1)->MaskVisible(r.digit));
            QVERIFY(Painted(image, overlay->CandidatePoint(r.cell, r.digit), colours.removal));
        }

        // Paths are numbered like the step's links. A strong link must be inked over more than 0.9
        // of the samples; any other needs a share above 0.3 and at least 3 breaks, or 1 when the
        // path is shorter than 20 and has little room for gaps.
        for (std::size_t i = 0; i < step.links.size(); ++i) {
            const QPainterPath path = overlay->LinkPath(i);
            QVERIFY(!path.isEmpty());
            const Ink ink = InkAlong(image, path, colours.link);
            const QString seen =
                QString("link %1: %2 inked, %3 breaks").arg(i).arg(ink.share).arg(ink.breaks);
            // A solid line may pass under the ring of another node of a long forcing chain;
            // a dashed one has about half its length inked.
            if (step.links[i].kind == Techniques::LinkKind::Strong)
                QVERIFY2(ink.share > 0.9, qPrintable(seen));
            else
                QVERIFY2(ink.share > 0.3 && ink.breaks >= (path.length() < 20 ? 1 : 3),
                         qPrintable(seen));
            // It starts and ends at the rings of its two nodes (a group: at its middle).
            for (const int end : {step.links[i].from, step.links[i].to}) {
                // A link's two ends are indices into the step's nodes.
                const Techniques::Node& n = step.nodes[static_cast<std::size_t>(end)];
                QPointF middle;
                // The average of the node's points: cells at (10, 20) and (30, 20) give (20, 20).
                // For a node with one cell it is the candidate's own point.
                for (int c : n.cells)
                    middle += overlay->CandidatePoint(c, n.digit) / double(n.cells.size());
                const QPointF tip =
                    end == step.links[i].from ? path.pointAtPercent(0) : path.pointAtPercent(1);
                // The line must stop on the ring, one radius away from the middle, with half a
                // pixel of tolerance.
                QVERIFY(std::abs(QLineF(tip, middle).length() - radius) < 0.5);
            }
        }
        // Makes sure this puzzle really yields a node of several squares; otherwise the middle of
        // a group would go untested.
        if (technique == int(Techniques::Technique::Aic)) {
            bool grouped = false;
            for (const Techniques::Node& n : step.nodes)
                grouped = grouped || n.cells.size() > 1;
            QVERIFY(grouped);
        }
    }

    // In manual mode the marks the digits exclude are crossed out, and a mark struck by mistake
    // is ringed where it goes back.
    void staleAndWrongMarksAreShownWhereTheyStand() {
        wGrid* grid = PuzzleGrid(NakedSingle);
        main->mnuGridNoAutoMasks_Click();
        Hint();
        QCOMPARE(Hints().PendingHint().kind, GridHint::Kind::StaleMarks);
        QApplication::processEvents();
        QImage image = grid->grab().toImage();
        HintOverlay* overlay = Overlay(grid);
        QVERIFY(overlay);
        // Square 21 (L3C3) keeps only its 8.
        for (int d = 1; d <= 9; ++d)
            QCOMPARE(Painted(image, overlay->CandidatePoint(20, d), overlay->Colors().removal),
                     d != 8);
        // Applies the hint, after which square 21 shows just its 8; striking that 8 by hand below
        // creates the wrong mark.
        Hint();
        grid->ctrlCells(21)->DoSelect();
        main->cmdMask_Click(8);
        Hint();
        QCOMPARE(Hints().PendingHint().kind, GridHint::Kind::WrongMark);
        QApplication::processEvents();
        // A new hint has its own drawing, so both the image and the overlay are fetched again.
        image = grid->grab().toImage();
        overlay = Overlay(grid);
        const QPointF eight = overlay->CandidatePoint(20, 8);
        // The struck 8 is no longer displayed, yet the overlay still knows where it belongs and
        // draws its ring there.
        QVERIFY(!grid->ctrlCells(21)->MaskVisible(8));
        QVERIFY(Painted(image, eight + QPointF(0, overlay->RingRadius()), overlay->Colors().on));
        QVERIFY(!Painted(image, eight, overlay->Colors().removal));
    }

    void aWrongEntryIsNamedFirst() {
        wGrid* grid = PuzzleGrid(NakedSingle);
        // Written through the document because the palette refuses a digit that a unit already
        // holds, and column 3 has its 5 in L7C3.
        grid->Document().EnterValue(21, 5, {false, true});
        Hint();
        QCOMPARE(HintText(), Fr("Erreur : le 5 en L3C3 est faux ; il faut d'abord l'effacer"));
        // The second press corrects the mistake: it erases the 5 and places nothing.
        Hint();
        QCOMPARE(grid->Grid().Cells(21)->Value(), 0);
        QCOMPARE(HintText(), QString("Le 5 de L3C3 a été effacé."));
    }

    void manualModeSpeaksOfThePlayersMarks() {
        wGrid* grid = PuzzleGrid(NakedSingle);
        main->mnuGridNoAutoMasks_Click();
        QVERIFY(main->mnuGridNoAutoMasks->isChecked());
        // Square 21 shows nine marks: the ones its units exclude are named first.
        Hint();
        // Compares the beginning alone, so the rest of the sentence may vary.
        QVERIFY2(HintText().startsWith("Marques en trop\u00A0: en L3C3, les "
                                       "marques 1, 2, 3, 4, 5, 6, 7 et 9"),
                 qPrintable(HintText()));
        Hint();
        QCOMPARE(HintText(), QString("Marques ôtées\u00A0: 1, 2, 3, 4, 5, 6, 7 et 9 en L3C3."));
        for (int d = 1; d <= 9; ++d)
            QCOMPARE(grid->ctrlCells(21)->MaskVisible(d), d == 8);
        Hint();
        QCOMPARE(HintText(), Fr("Seul candidat : en L3C3, seul le 8 reste possible"));
        // No square is selected first: applying the last hint left square 21 current, so the click
        // strikes its 8. That change also drops the hint on display, which makes the next press a
        // first press.
        main->cmdMask_Click(8);
        Hint();
        QCOMPARE(HintText(), Fr("Marque fausse : en L3C3, le 8 a été exclu à tort ; "
                                "il faut le rétablir"));
        Hint();
        QVERIFY(!grid->Grid().Cells(21)->Inhib(8));
    }

    void aChangeBetweenThePressesDropsTheHint() {
        wGrid* grid = PuzzleGrid(NakedSingle);
        HintCommand* hints = main->findChild<HintCommand*>();
        Hint();
        QVERIFY(hints->Pending());
        // The change is made in a square the hint does not mention: any change to the marks may
        // make a hint out of date.
        grid->ctrlCells(1)->DoSelect();
        main->cmdMask_Click(2);
        QVERIFY(!hints->Pending());
        QVERIFY(!Overlay(grid));
        Hint();  // a fresh first press: shown, not applied
        QCOMPARE(grid->Grid().Cells(21)->Value(), 0);
    }

    void aModeSwitchDropsTheHint() {
        wGrid* grid = PuzzleGrid(NakedSingle);
        // The names are used in failure messages, to tell which of the three modes broke.
        const std::pair<const char*, QAction*> modes[] = {
            {"manual", main->mnuGridNoAutoMasks},
            {"hidden", main->mnuGridHelpNone},
            {"initialisation", main->mnuGridConfig},
        };
        for (const auto& [name, mode] : modes) {
            Hint();
            QVERIFY2(Hints().Pending(), name);
            mode->trigger();
            QVERIFY2(!Hints().Pending(), name);
            QVERIFY2(!Overlay(grid), name);
            QCOMPARE(HintText(), QString());
            // Switches the mode off again, so the fresh hint is worked out in the same state as
            // the first one.
            mode->trigger();
            Hint();  // a fresh first press: shown, not applied
            QCOMPARE(grid->Grid().Cells(21)->Value(), std::uint8_t(0));
            Hint();
            QVERIFY2(grid->Grid().Cells(21)->Value() != 0, name);
            QVERIFY2(!grid->Grid().Cells(21)->Locked(), name);
            // Empties square 21 again, so the next mode starts from the same puzzle and gets the
            // same hint.
            main->mnuEditUndo_Click();
        }
    }

    void aRefusalLeavesTheHintWhole() {
        wGrid* grid = PuzzleGrid(NakedSingle);
        Hint();
        const QString shown = HintText();
        grid->ctrlCells(1)->DoSelect();
        main->cmdValue_Click(4);  // column 1 holds a 4: refused
        // The refusal speaks through the message of the play aids, separate from the hint's text,
        // so both can be read at once.
        QVERIFY(!main->Aids()->Message().isEmpty());
        QCOMPARE(HintText(), shown);
        QVERIFY(Hints().Pending());
        QVERIFY(Strip()->isVisible());
    }

    // At the smallest screen the program is made for, the longest hints wrap in the strip.
    void theStripHoldsTheWholeHintAt1024By768() {
        main->resize(1024, 768);
        PuzzleGrid(HiddenPair);
        bool sawRemoval = false;
        for (int n = 0; n < 100 && !sawRemoval; ++n) {
            Hint();
            // The strip gets its size for the new text when events are processed, so the
            // measurements must come after this.
            QApplication::processEvents();
            const QString text = HintText();
            QVERIFY(!text.isEmpty());
            QLabel* strip = Strip();
            QVERIFY(strip->isVisible());
            QVERIFY(strip->geometry().right() < main->width());
            // The label's margin is taken off on all four sides, which leaves the area where the
            // text can really be drawn.
            const QRect inside = strip->contentsRect().adjusted(strip->margin(), strip->margin(),
                                                                -strip->margin(), -strip->margin());
            // Wraps the text at the available width with a height of 10000, in effect unlimited,
            // to find the height it needs; that is then compared with the real one.
            const QRect needed = strip->fontMetrics().boundingRect(
                QRect(0, 0, inside.width(), 10000), Qt::TextWordWrap, text);
            QVERIFY2(needed.height() <= inside.height() && needed.width() <= inside.width(),
                     qPrintable(text));
            // Read before the second press, which applies the hint and ends its pending state.
            sawRemoval = !Hints().PendingHint().toggles.empty();
            if (sawRemoval) Shot("hint-strip");
            Hint();
        }
        // Without a hint that strikes candidates the loop would have measured the shorter texts
        // alone.
        QVERIFY(sawRemoval);
    }

    void aHintUncoversAPausedGrid() {
        wGrid* grid = PuzzleGrid(NakedSingle);
        grid->Pause();
        Hint();
        // The hint has to be seen, so asking for one ends the pause.
        QVERIFY(!grid->Paused());
        QVERIFY(Overlay(grid));
    }

    void noGridBeeps() {
        const int beeps = Scripted().beeps;
        Hint();
        QCOMPARE(Scripted().beeps, beeps + 1);
    }

    void theRatingOfTheActiveGridAndInTheWindowList() {
        PuzzleGrid(HiddenPair);
        // "Difficulté : 6,6 (chaîne AIC)": a decimal comma, the no-break space before the colon.
        const QRegularExpression rating(
            QString::fromUtf8("^Difficulté\u00A0: [0-9]+,[0-9] \\(.+\\)$"));
        const QString shown = RatingText();
        QVERIFY2(rating.match(shown).hasMatch(), qPrintable(shown));
        // The comma operator runs the menu command first, then yields the grid it made active.
        wGrid* empty = (main->mnuFileNew_Click(), main->ActiveGrid());
        QVERIFY(empty);
        // An empty grid has no rating, so the status bar must not keep the one of the previous
        // grid.
        QCOMPARE(RatingText(), QString());
        QMenu* grid = main->findChild<QMenu*>("mnuGrid");
        // Emitted by hand so that the menu brings its window list up to date without being opened
        // on screen.
        emit grid->aboutToShow();
        QStringList tips;
        for (QAction* a : grid->actions())
            if (a->property("windowList").toBool() && !a->isSeparator()) tips << a->toolTip();
        QCOMPARE(tips.size(), 2);
        // The entries follow the order in which the grids were opened: the rated puzzle first,
        // then the empty grid, whose difficulty is unknown.
        QCOMPARE(tips[0], shown);
        QCOMPARE(tips[1], QString("Difficulté inconnue"));
        QVERIFY(grid->toolTipsVisible());
    }
};

CORVANE_QTEST_MAIN(HintCommandTest)
#include "HintCommandTest.moc"
