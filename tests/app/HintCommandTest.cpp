// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>

#include "app/HintCommand.h"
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

const char* const NakedSingle =
    "...............1......4.97...1..9.45..3.6....46......1.951..3...367.2...1.2.96..7";
const char* const HiddenPair =
    "...9...86......5......5...1.2......47.85...9.4..36....2....3....4.69..7.67..1.4..";

}  // namespace

class HintCommandTest : public QObject, MainWindowFixture {
    Q_OBJECT

    wGrid* PuzzleGrid(const char* line) {
        main->mnuFileNew_Click();
        wGrid* grid = main->ActiveGrid();
        for (int i = 1; i <= 81; ++i)
            if (line[i - 1] != '.')
                grid->Document().EnterValue(i, line[i - 1] - '0', {true, false});
        grid->UpdateGrid();
        if (main->mnuGridConfig->isChecked()) main->mnuGridConfig_Click();
        return grid;
    }
    void Hint() { main->findChild<QAction*>("mnuHelpHint")->trigger(); }
    HintCommand& Hints() const { return *main->findChild<HintCommand*>(); }
    QString HintText() const { return Hints().Text(); }
    QLabel* Strip() const { return main->findChild<QLabel*>("hint"); }
    QString RatingText() const { return main->statusBar()->findChild<QLabel*>("rating")->text(); }
    HintOverlay* Overlay(wGrid* grid) const { return grid->findChild<HintOverlay*>("hintOverlay"); }
    void Shot(const char* name) {
        // Set CORVANE_SHOTS to a folder to look at the window.
        if (const char* dir = std::getenv("CORVANE_SHOTS")) {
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
            if (!hints->PendingHint().toggles.empty()) break;
            Hint();
        }
        const GridHint::Hint h = hints->PendingHint();
        QCOMPARE(HintText(), QString::fromStdString(h.text));
        Shot("hint-removal");
        const int before = grid->Document().Journal().Position();
        Hint();
        for (const Techniques::Removal& r : h.toggles)
            QVERIFY(grid->Grid().Cells(r.cell)->Inhib(r.digit));
        QCOMPARE(grid->Document().Journal().Position(),
                 before + static_cast<int>(h.toggles.size()));
        main->mnuEditUndo_Click();
        QVERIFY(!grid->Grid().Cells(h.toggles.back().cell)->Inhib(h.toggles.back().digit));
    }

    void aWrongEntryIsNamedFirst() {
        wGrid* grid = PuzzleGrid(NakedSingle);
        grid->Document().EnterValue(21, 5, {false, true});
        Hint();
        QCOMPARE(HintText(), Fr("Erreur : le 5 en L3C3 est faux ; il faut d'abord l'effacer"));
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
        QVERIFY2(HintText().startsWith("Marques en trop\u00A0: en L3C3, les "
                                       "marques 1, 2, 3, 4, 5, 6, 7 et 9"),
                 qPrintable(HintText()));
        Hint();
        QCOMPARE(HintText(), QString("Marques ôtées\u00A0: 1, 2, 3, 4, 5, 6, 7 et 9 en L3C3."));
        for (int d = 1; d <= 9; ++d)
            QCOMPARE(grid->ctrlCells(21)->MaskVisible(d), d == 8);
        Hint();
        QCOMPARE(HintText(), Fr("Seul candidat : en L3C3, seul le 8 reste possible"));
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
        grid->ctrlCells(1)->DoSelect();
        main->cmdMask_Click(2);
        QVERIFY(!hints->Pending());
        QVERIFY(!Overlay(grid));
        Hint();  // a fresh first press: shown, not applied
        QCOMPARE(grid->Grid().Cells(21)->Value(), 0);
    }

    void aModeSwitchDropsTheHint() {
        wGrid* grid = PuzzleGrid(NakedSingle);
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
            mode->trigger();
            Hint();  // a fresh first press: shown, not applied
            QCOMPARE(grid->Grid().Cells(21)->Value(), std::uint8_t(0));
            Hint();
            QVERIFY2(grid->Grid().Cells(21)->Value() != 0, name);
            QVERIFY2(!grid->Grid().Cells(21)->Locked(), name);
            main->mnuEditUndo_Click();
        }
    }

    void aRefusalLeavesTheHintWhole() {
        wGrid* grid = PuzzleGrid(NakedSingle);
        Hint();
        const QString shown = HintText();
        grid->ctrlCells(1)->DoSelect();
        main->cmdValue_Click(4);  // column 1 holds a 4: refused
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
            QApplication::processEvents();
            const QString text = HintText();
            QVERIFY(!text.isEmpty());
            QLabel* strip = Strip();
            QVERIFY(strip->isVisible());
            QVERIFY(strip->geometry().right() < main->width());
            const QRect inside = strip->contentsRect().adjusted(strip->margin(), strip->margin(),
                                                                -strip->margin(), -strip->margin());
            const QRect needed = strip->fontMetrics().boundingRect(
                QRect(0, 0, inside.width(), 10000), Qt::TextWordWrap, text);
            QVERIFY2(needed.height() <= inside.height() && needed.width() <= inside.width(),
                     qPrintable(text));
            sawRemoval = !Hints().PendingHint().toggles.empty();
            if (sawRemoval) Shot("hint-strip");
            Hint();
        }
        QVERIFY(sawRemoval);
    }

    void aHintUncoversAPausedGrid() {
        wGrid* grid = PuzzleGrid(NakedSingle);
        grid->Pause();
        Hint();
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
        wGrid* empty = (main->mnuFileNew_Click(), main->ActiveGrid());
        QVERIFY(empty);
        QCOMPARE(RatingText(), QString());
        QMenu* grid = main->findChild<QMenu*>("mnuGrid");
        emit grid->aboutToShow();
        QStringList tips;
        for (QAction* a : grid->actions())
            if (a->property("windowList").toBool() && !a->isSeparator()) tips << a->toolTip();
        QCOMPARE(tips.size(), 2);
        QCOMPARE(tips[0], shown);
        QCOMPARE(tips[1], QString("Difficulté inconnue"));
        QVERIFY(grid->toolTipsVisible());
    }
};

CORVANE_QTEST_MAIN(HintCommandTest)
#include "HintCommandTest.moc"
