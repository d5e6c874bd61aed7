// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QtTest>

#include "app/CheckpointCommand.h"
#include "app/PlayAids.h"
#include "app/wMain.h"
#include "cellview/ctrlCell.h"
#include "document/wGrid.h"
#include "model/clsCell.h"
#include "support/MainWindowFixture.h"
#include "support/QtTestSupport.h"

namespace {

// Eighty-one characters read row by row, a dot for an empty square, so character n is square n
// counted from 1. The first row is all dots, which leaves squares 1 to 9 free for the tests to
// fill.
const char* const Easy =
    "...............1......4.97...1..9.45..3.6....46......1.951..3...367.2...1.2.96..7";

}  // namespace

// Plays as a user would: it pastes a puzzle, enters digits through the palette, triggers the two
// checkpoint actions, then reads back the squares, the message and the count of beeps. Qt Test
// calls init before and cleanup after each test slot, so no grid or checkpoint passes from one
// test to the next.
class CheckpointCommandTest : public QObject, MainWindowFixture {
    Q_OBJECT

    CheckpointCommand& Command() { return *main->findChild<CheckpointCommand*>(); }
    wGrid* Paste() {
        if (!main->Aids()->PasteGrid(Easy)) return nullptr;
        return main->ActiveGrid();
    }
    // The palette click carries a digit but no square, so the target has to be selected first.
    void Enter(wGrid* grid, int square, int digit) {
        grid->ctrlCells(square)->DoSelect();
        main->cmdValue_Click(digit);
    }

private slots:
    void init() { Start(Window::Active); }
    void cleanup() { Finish(); }

    void theItemsSitInTheEditMenu() {
        // text() keeps the ampersand that marks the mnemonic letter, so the letter is checked
        // along with the words.
        QCOMPARE(Command().mnuEditCheckpointSet->text(), QString("Poser un &jalon"));
        QCOMPARE(Command().mnuEditCheckpointBack->text(), QString("Re&venir au jalon"));
        for (QAction* a : {Command().mnuEditCheckpointSet, Command().mnuEditCheckpointBack})
            QCOMPARE(qobject_cast<QMenu*>(a->associatedObjects().value(0))->objectName(),
                     QString("mnuEdit"));
    }

    void backToTheCheckpointAndUndoneInOnePress() {
        wGrid* grid = Paste();
        QVERIFY(grid);
        Enter(grid, 1, 2);
        Command().mnuEditCheckpointSet->trigger();
        QCOMPARE(main->Aids()->Message(), QString("Jalon posé"));
        Enter(grid, 2, 5);
        Enter(grid, 3, 7);
        // An inhibition with no digit entered also counts as a change, so squares 2, 3 and 5 make
        // the three that the message reports.
        grid->ctrlCells(5)->DoSelect();
        main->cmdMask_Click(7);
        grid->ctrlCells(81 - 2)->DoSelect();  // the player looks elsewhere

        Command().mnuEditCheckpointBack->trigger();
        // The 2 was entered before the checkpoint was set, so it must survive the return.
        QCOMPARE(grid->Grid().Cells(1)->Value(), std::uint8_t(2));
        QCOMPARE(grid->Grid().Cells(2)->Value(), std::uint8_t(0));
        QCOMPARE(grid->Grid().Cells(3)->Value(), std::uint8_t(0));
        QVERIFY(!grid->Grid().Cells(5)->Inhib(7));
        QCOMPARE(main->Aids()->Message(), QString("Retour au jalon\u00A0: 3 cases rétablies"));
        // The first square put back is current and highlighted.
        QCOMPARE(main->Cell(), grid->ctrlCells(2));
        QCOMPARE(grid->SelectedIndex(), 2);
        QCOMPARE(grid->ctrlCells(2)->BackColor(), 65535L);

        // A single undo reverses the whole return, bringing back both digits and the inhibition
        // together.
        main->mnuEditUndo_Click();
        QCOMPARE(grid->Grid().Cells(2)->Value(), std::uint8_t(5));
        QCOMPARE(grid->Grid().Cells(3)->Value(), std::uint8_t(7));
        QVERIFY(grid->Grid().Cells(5)->Inhib(7));
        main->mnuEditUndo_Click();  // then the player's own inhibition
        QVERIFY(!grid->Grid().Cells(5)->Inhib(7));
        QCOMPARE(grid->Grid().Cells(3)->Value(), std::uint8_t(7));
    }

    void eachGridHasItsOwnCheckpoint() {
        wGrid* first = Paste();
        Enter(first, 1, 2);
        Command().mnuEditCheckpointSet->trigger();
        wGrid* second = Paste();
        QVERIFY(second && second != first);
        // The beep counter is read as a difference, so earlier beeps do not matter.
        const int beeps = Scripted().beeps;
        Command().mnuEditCheckpointBack->trigger();
        QCOMPARE(Scripted().beeps, beeps + 1);
        QCOMPARE(main->Aids()->Message(), QString("Aucun jalon n'est posé dans cette grille"));
        // The command works on the active grid, so the first one is brought forward again. Nothing
        // changed there since its checkpoint, hence a message and no beep.
        main->ShowGridWindow(first);
        Command().mnuEditCheckpointBack->trigger();
        QCOMPARE(main->Aids()->Message(), QString("La grille est déjà au jalon"));
        QCOMPARE(Scripted().beeps, beeps + 1);
    }

    void withoutAGridBothBeep() {
        const int beeps = Scripted().beeps;
        Command().mnuEditCheckpointSet->trigger();
        Command().mnuEditCheckpointBack->trigger();
        QCOMPARE(Scripted().beeps, beeps + 2);
    }

    void ctrlWClosesTheActiveGridAsFermerDoes() {
        // Key shortcuts act in the active window, so the test waits for that before it sends
        // Ctrl+W.
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        wGrid* grid = Paste();
        Enter(grid, 1, 2);
        QCOMPARE(main->Grids().size(), std::size_t(1));
        // The digit entered above makes the grid modified, so closing asks a question; this is the
        // scripted reply to it.
        Scripted().answers = {Platform::Answer::Cancel};
        QTest::keyClick(grid->ctrlCells(1), Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(main->Grids().size(), std::size_t(1));  // the save question was cancelled
        Scripted().answers = {Platform::Answer::No};
        QTest::keyClick(grid->ctrlCells(1), Qt::Key_W, Qt::ControlModifier);
        // Processes events until the list is empty, so the close need not be complete when
        // keyClick returns.
        QTRY_COMPARE(main->Grids().size(), std::size_t(0));
    }
};

CORVANE_QTEST_MAIN(CheckpointCommandTest)
#include "CheckpointCommandTest.moc"
