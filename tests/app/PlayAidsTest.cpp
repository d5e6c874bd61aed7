// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <memory>

#include "app/MostRecentFilesClass.h"
#include "app/PlayAids.h"
#include "app/wMain.h"
#include "cellview/Highlight.h"
#include "cellview/ctrlCell.h"
#include "document/wGrid.h"
#include "model/clsCell.h"
#include "services/IniParamProcs.h"
#include "support/QtTestSupport.h"

namespace {

// Drives a whole main window through its menu handlers, palette, keys and clicks, and checks what
// the player sees, hears and can read back. Each test starts on a new window without a grid; Paste
// opens one from the string below, and the test then acts on its squares. Scripted() holds the
// answers given to message boxes and records the boxes and beeps, so answers go in before the
// action and results are read after it. Squares are numbered 1 to 81 row by row: square 16 is (2 -
// 1) * 9 + 7, row 2, column 7.
const std::string Easy =
    "...............1......4.97...1..9.45..3.6....46......1.951..3...367.2...1.2.96..7";

// Screenshots go where CORVANE_SHOTS names, when it is set.
void Shot(QWidget& widget, const char* name) {
    // Run before the variable is looked up, so the same events are handled whether or not pictures
    // are being saved.
    QApplication::processEvents();  // pending layouts
    if (const char* dir = std::getenv("CORVANE_SHOTS"))
        widget.grab().save(QString("%1/%2.png").arg(dir, name));
}

}  // namespace

// Tests share nothing but env, main and the scripted state, and init renews all three, so each
// test can be run alone or in another order.
class PlayAidsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempEnv> env;
    // Declared after env and therefore destroyed before it, so the window goes while its temporary
    // environment still exists.
    std::unique_ptr<wMain> main;

    PlayAids& Aids() { return *main->Aids(); }
    // Relies on a pasted grid becoming the active one. A refused text gives null, so a test that
    // may be refused has to check before using the pointer.
    wGrid* Paste(const std::string& text = Easy) {
        if (!Aids().PasteGrid(QString::fromStdString(text))) return nullptr;
        return main->ActiveGrid();
    }
    // The first empty square and a digit it may take that is not its solution.
    std::pair<int, int> WrongButAllowed(wGrid* grid) {
        // Run before the loop because the loop compares each candidate with SolutionGrid().
        grid->TestGrid();
        for (int i = 1; i <= 81; ++i) {
            const clsCell& cell = *grid->Grid().Cells(i);
            if (cell.Value() != 0) continue;
            for (int d = 1; d <= 9; ++d)
                if (cell.Avail(d) && d != grid->SolutionGrid()->Cells(i)->Value()) return {i, d};
        }
        // No such square: squares and digits start at 1, so a caller can test for square > 0.
        return {0, 0};
    }

private slots:
    void init() {
        // The previous window is destroyed before its environment is replaced, and the new one is
        // built only after the environment and the scripted state are fresh. In another order a
        // window could start with the settings or answers of the test before.
        main.reset();
        env = std::make_unique<TempEnv>();
        Scripted().Reset();
        main = std::make_unique<wMain>();
        main->resize(900, 700);
        main->show();
    }
    void cleanup() {
        // Answers a test left unused are dropped before the window is destroyed, so nothing asked
        // during its closing can take one of them.
        Scripted().answers.clear();
        main.reset();
    }

    // --- Highlights ------------------------------------------------------------------------

    void selectionTintsItsUnitsAndItsDigit() {
        wGrid* grid = Paste();
        QVERIFY(grid);
        QVERIFY(Aids().mnuGridHighlight->isChecked());
        grid->ctrlCells(16)->DoSelect();  // row 2, column 7, block 3, holds 1
        const long white = 16777215;
        const long unit = Highlight::TintColor(Highlight::Tint::Unit, white);
        const long same = Highlight::TintColor(Highlight::Tint::SameDigit, white);
        // The selected square has its own background and no tint; -1 stands for no tint. Square 41
        // below also expects -1: it is in row 5, column 5, outside the units of square 16, and
        // holds a 6.
        QCOMPARE(grid->ctrlCells(16)->TintColor(), -1L);
        QCOMPARE(grid->ctrlCells(16)->BackColor(), 65535L);
        QCOMPARE(grid->ctrlCells(10)->TintColor(), unit);  // row
        QCOMPARE(grid->ctrlCells(79)->TintColor(), unit);  // column
        QCOMPARE(grid->ctrlCells(27)->TintColor(), unit);  // block
        QCOMPARE(grid->ctrlCells(30)->TintColor(), same);  // another 1
        QCOMPARE(grid->ctrlCells(41)->TintColor(), -1L);
        // The stored colours stay as they were: the tint is drawn over them.
        QCOMPARE(grid->ctrlCells(10)->BackColor(), white);
        QVERIFY(grid->ctrlCells(30)->accessibleName().endsWith(", même chiffre"));
        Shot(*main, "highlight");
        main->mnuGridHelpNone_Click();  // plain squares for the pixel
        // Colours are stored with red in the low byte, then green, then blue, so the three bytes
        // are taken apart in that order for QColor. The grid is grabbed rather than the square,
        // hence the point in the grid's coordinates.
        QCOMPARE(grid->grab().toImage().pixelColor(grid->ctrlCells(10)->geometry().center()),
                 QColor(unit & 0xFF, (unit >> 8) & 0xFF, unit >> 16));

        // New colours from the preferences: the tints follow the background.
        IniParamProcs::WriteSetting("Options", "Color_0", "0");
        // Queued before the action is triggered, because the modal dialog holds up the trigger
        // until it closes. The timer fires inside the dialog's own event loop and rejects it
        // there; without it the test would wait for a player.
        QTimer::singleShot(0, main.get(), [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        // Several actions can carry this name, so all are searched and only one whose first
        // associated object is a menu is triggered. An action attached to nothing is passed over
        // before its list is indexed.
        for (QAction* a : main->findChildren<QAction*>("mnuEditOptions"))
            if (!a->associatedObjects().isEmpty() &&
                qobject_cast<QMenu*>(a->associatedObjects()[0]))
                a->trigger();
        // The dialog was rejected, yet the tint must be the one computed over background 0, the
        // value written to the settings above.
        QCOMPARE(grid->ctrlCells(10)->TintColor(), Highlight::TintColor(Highlight::Tint::Unit, 0));

        // The action was checked at the start, so one trigger switches it off. Both kinds of tint
        // must go at once, with square 16 still selected.
        Aids().mnuGridHighlight->trigger();
        QCOMPARE(IniParamProcs::ReadSetting("Options", "Highlight", ""), std::string("0"));
        QCOMPARE(grid->ctrlCells(10)->TintColor(), -1L);
        QCOMPARE(grid->ctrlCells(30)->TintColor(), -1L);
        QVERIFY(!grid->ctrlCells(30)->accessibleName().contains("même"));
    }

    // --- Mistakes and refusals -------------------------------------------------------------

    void aCheckMarksTheWrongEntriesUntilTheNextChange() {
        wGrid* grid = Paste();
        // The digit has to be a candidate, or the palette would refuse it, and has to differ from
        // the solution, or the check would find no error.
        const auto [square, digit] = WrongButAllowed(grid);
        QVERIFY(square > 0);
        grid->ctrlCells(square)->DoSelect();
        main->cmdValue_Click(digit);
        main->mnuHelpAsk_Click();
        QCOMPARE(Scripted().boxes.back().text, std::string("Il y a 1 erreur."));
        ctrlCell* view = grid->ctrlCells(square);
        QVERIFY(view->Mistake());
        QVERIFY2(view->accessibleName().endsWith(QString(": %1, erreur").arg(digit)),
                 qPrintable(view->accessibleName()));
        // Counting over the whole grid shows that neither the givens nor the empty squares were
        // marked along with the wrong entry.
        int marked = 0;
        for (int i = 1; i <= 81; ++i)
            marked += grid->ctrlCells(i)->Mistake();
        QCOMPARE(marked, 1);
        // Drawn in the error colour, with a frame.
        const QImage image = view->grab().toImage();
        const long error = Highlight::ErrorColor(16777215, 255, 0);
        const QColor errorColor(error & 0xFF, (error >> 8) & 0xFF, error >> 16);
        // Halfway across and four pixels below the top edge, the point falls on the frame and not
        // on the digit.
        QCOMPARE(image.pixelColor(view->width() / 2, 4), errorColor);
        Shot(*main, "mistake");

        // The next change clears the marks.
        grid->ctrlCells(41)->DoSelect();
        // The click is made with another square selected, so the marks must go although the wrong
        // entry is still in place.
        main->cmdMask_Click(0);
        QVERIFY(!view->Mistake());
        QVERIFY(!view->accessibleName().contains("erreur"));
    }

    // Each step below is chosen so that the expected reason can be told from the others. The note
    // holds one reason, and where several units hold the digit the row is named before the column.
    void aRefusedDigitSaysWhyInTheStatusBar() {
        wGrid* grid = Paste();
        // Beeps are compared with this starting count, so sounds made while the window and the
        // grid opened do not matter.
        const int beeps = Scripted().beeps;
        grid->ctrlCells(1)->DoSelect();  // row 1 is empty; column 1 holds 4 and 1
        main->cmdValue_Click(4);
        QCOMPARE(Scripted().beeps, beeps + 1);
        QCOMPARE(Aids().Message(), QString("4 est déjà dans la colonne 1"));
        main->cmdValue_Click(1);
        QCOMPARE(Aids().Message(), QString("1 est déjà dans la colonne 1"));
        // Square 13 is in row 2 and column 4. Column 4 also holds a 1, at square 58, so this step
        // fixes the order in which the units are named: the row wins.
        grid->ctrlCells(13)->DoSelect();  // row 2 holds 1 at square 16
        main->cmdValue_Click(1);
        QCOMPARE(Aids().Message(), QString("1 est déjà dans la ligne 2"));
        grid->ctrlCells(8)->DoSelect();  // block 3 holds 1 at square 16, not row 1 or column 8
        main->cmdValue_Click(1);
        QCOMPARE(Aids().Message(), QString("1 est déjà dans le bloc 3"));
        QCOMPARE(main->statusBar()->findChild<QLabel*>("message")->text(), Aids().Message());
        // No unit of square 16 holds a 4, so the lock is the only thing that can refuse it.
        grid->ctrlCells(16)->DoSelect();  // a given
        main->cmdValue_Click(4);
        QCOMPARE(Aids().Message(), QString("case verrouillée"));
        grid->ctrlCells(1)->DoSelect();
        // No given in the units of square 1 is a 2, so the refusal that follows comes from this
        // inhibition alone.
        main->cmdMask_Click(2);
        main->cmdValue_Click(2);
        QCOMPARE(Aids().Message(), QString("2 est inhibé dans cette case"));
        Shot(*main, "refusal");
        // An accepted entry clears the note.
        main->cmdValue_Click(5);
        QCOMPARE(grid->ctrlCells(1)->Value(), std::uint8_t(5));
        QCOMPARE(Aids().Message(), QString());
    }

    // --- Conflicts -------------------------------------------------------------------------

    void aClashIsShownAtOnceInEveryModeThatAllowsIt() {
        wGrid* grid = Paste();
        QVERIFY(Aids().mnuGridConflicts->isChecked());
        // Computed with the same arguments as in the mistake test: a conflict and a mistake are
        // drawn in one colour.
        const long error = Highlight::ErrorColor(16777215, 255, 0);
        const QColor errorColor(error & 0xFF, (error >> 8) & 0xFF, error >> 16);
        ctrlCell* entry = grid->ctrlCells(1);
        ctrlCell* given = grid->ctrlCells(46);  // the 4 of column 1
        // Help digits hidden: any digit goes in; a 4 over the given 4 of its column clashes.
        main->mnuGridHelpNone_Click();
        entry->DoSelect();
        main->cmdValue_Click(4);
        QCOMPARE(entry->Value(), std::uint8_t(4));
        QVERIFY(entry->Conflict());
        QVERIFY(given->Conflict());
        QVERIFY2(entry->accessibleName().endsWith(", en conflit"),
                 qPrintable(entry->accessibleName()));
        // Exactly two marks: the entry and the given it clashes with. The other givens of the
        // column must stay unmarked.
        int marked = 0;
        for (int i = 1; i <= 81; ++i)
            marked += grid->ctrlCells(i)->Conflict();
        QCOMPARE(marked, 2);
        // The point lies an eighth of the square's height below the centre of the digit's box,
        // where the drawn 4 has ink. Moving or resizing the digit can make this fail although the
        // colour is right.
        QCOMPARE(given->grab().toImage().pixelColor(given->ValueBox().center().toPoint() +
                                                    QPoint(0, given->height() / 8)),
                 errorColor);
        Shot(*main, "conflict");
        // Cleared, it clashes no more; undone, it clashes again.
        main->cmdValue_Click(0);
        QVERIFY(!entry->Conflict() && !given->Conflict());
        main->mnuEditUndo_Click();
        QVERIFY(entry->Conflict() && given->Conflict());
        // The switch stores its setting and takes the marks away at once.
        Aids().mnuGridConflicts->trigger();
        QCOMPARE(IniParamProcs::ReadSetting("Options", "ShowConflicts", ""), std::string("0"));
        QVERIFY(!entry->Conflict() && !given->Conflict());
        QVERIFY(!entry->accessibleName().contains("conflit"));
        // The 4 is still in square 1, so the marks must come back from the switch alone, without a
        // change to the grid.
        Aids().mnuGridConflicts->trigger();
        QVERIFY(entry->Conflict());
        // Square 1 is emptied and the help digits are shown again, so the next part starts without
        // a clash and its last line can check that square 1 stays unmarked.
        main->cmdValue_Click(0);
        main->mnuGridHelpNone_Click();

        // Manual help digits: every digit is a mark, so a clash goes in too.
        main->mnuGridNoAutoMasks_Click();
        ctrlCell* other = grid->ctrlCells(13);  // row 2 holds 1 at square 16
        other->DoSelect();
        main->cmdValue_Click(1);
        QCOMPARE(other->Value(), std::uint8_t(1));
        QVERIFY(other->Conflict());
        // The 1 of square 13 meets the given of square 16 in row 2. Both ends of the clash are
        // marked, the locked one too.
        QVERIFY(grid->ctrlCells(16)->Conflict());
        QVERIFY(!entry->Conflict());
    }

    // --- Keyboard --------------------------------------------------------------------------

    void ctrlDigitTogglesTheInhibitionLikeThePalette() {
        wGrid* grid = Paste();
        ctrlCell* view = grid->ctrlCells(81 - 1);  // square 80 is empty
        view->setFocus();
        view->DoSelect();
        // No unit of square 80 (row 9, column 8) holds an 8, so the inhibition is allowed.
        QTest::keyClick(view, Qt::Key_8, Qt::ControlModifier);
        QVERIFY(view->Cell()->Inhib(8));
        QCOMPARE(view->Value(), std::uint8_t(0));
        // The whole record is compared, so a change to the journal's text format shows up here.
        QCOMPARE(grid->Document().Journal().Records().back(), std::string("80|0|0|0|80|0|0|256"));
        QVERIFY(!view->MaskVisible(8));
        // The keypad digit must count as the same key. A second press takes the inhibition off
        // again, and as each press adds a record the journal stands at 2, not back at 0.
        QTest::keyClick(view, Qt::Key_8, Qt::ControlModifier | Qt::KeypadModifier);
        QVERIFY(!view->Cell()->Inhib(8));
        QCOMPARE(grid->Document().Journal().Position(), 2);
        // Refused where the palette button is disabled: a digit the column holds, and any digit
        // while the help digits are hidden. A beep and a reason; no record.
        const int beeps = Scripted().beeps;
        QTest::keyClick(view, Qt::Key_4, Qt::ControlModifier);  // column 8 holds 4
        QVERIFY(!view->Cell()->Inhib(4));
        QCOMPARE(Scripted().beeps, beeps + 1);
        QCOMPARE(Aids().Message(), QString("4 est déjà dans la colonne 8"));
        // This command is a switch: the first call hides the help digits and the call at the end
        // of the block shows them again, so that the last key press is tested in the normal mode.
        main->mnuGridHelpNone_Click();
        QTest::keyClick(view, Qt::Key_8, Qt::ControlModifier);
        QVERIFY(!view->Cell()->Inhib(8));
        QCOMPARE(Scripted().beeps, beeps + 2);
        QCOMPARE(Aids().Message(), QString("chiffres d'aide masqués"));
        // Still 2: the two refused presses left nothing to undo.
        QCOMPARE(grid->Document().Journal().Position(), 2);
        main->mnuGridHelpNone_Click();
        // The same key without Ctrl still enters the digit.
        QTest::keyClick(view, Qt::Key_8);
        QCOMPARE(view->Value(), std::uint8_t(8));
    }

    // Follows the focus around the full circle, from the square through the palette and back, in
    // both directions. The digits entered on the way are a means only; what matters is which
    // widget has the focus after each key.
    void tabReachesThePaletteAndSpacePressesIt() {
        main->activateWindow();
        // QApplication::focusWidget() is null while the program has no active window, so the focus
        // checks below would fail without this wait.
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        wGrid* grid = Paste();
        ctrlCell* view = grid->ctrlCells(1);
        view->setFocus();
        view->DoSelect();
        QTest::keyClick(view, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(main->cmdValue[0]));
        // Disabled buttons are skipped: square 1 takes 2, 5, 6, 8 (see Easy), so value 2 is next.
        QTest::keyClick(main->cmdValue[0], Qt::Key_Tab);
        QPushButton* next = qobject_cast<QPushButton*>(QApplication::focusWidget());
        QVERIFY(next && next->isEnabled());
        // The digit is read from whichever enabled button took the focus, so the check on the
        // square's value does not depend on a fixed set of candidates.
        const int digit = next->text().toInt();
        QVERIFY(digit >= 1 && digit <= 9);
        Shot(*main, "palette-focus");
        QTest::keyClick(next, Qt::Key_Space);
        QCOMPARE(view->Value(), std::uint8_t(digit));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(view));  // back to the grid
        // Backtab from the grid lands on the last stop; Tab past it returns to the grid.
        QTest::keyClick(view, Qt::Key_Backtab, Qt::ShiftModifier);
        // The last inhibition button ends the chain, so Shift+Tab from a square reaches it
        // directly and Tab leaves it for the same square.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(main->cmdMask[9]));
        QTest::keyClick(main->cmdMask[9], Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(view));
    }

    // A digit typed while a palette button has the focus goes to the current square, as one
    // typed on the grid: entered when allowed, one beep when refused.
    void aDigitTypedOnThePaletteGoesToTheCurrentSquare() {
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        wGrid* grid = Paste();
        ctrlCell* view = grid->ctrlCells(1);
        view->setFocus();
        view->DoSelect();
        QTest::keyClick(view, Qt::Key_Tab);
        QPushButton* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        QVERIFY(focused);
        // Set to zero so that the two counts below are exact: none after the accepted digit, one
        // after the refused one.
        Scripted().beeps = 0;
        // Square 1 takes 2, 5, 6 and 8 (see Easy).
        QTest::keyClick(focused, Qt::Key_5);
        QCOMPARE(view->Value(), std::uint8_t(5));
        QCOMPARE(Scripted().beeps, 0);
        QTest::keyClick(view, Qt::Key_Tab);
        focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        QVERIFY(focused);
        // Column 1 holds a 1 at square 73, so the digit is refused and the 5 stays. A count of
        // exactly one shows that the key was not handled by both the button and the square.
        QTest::keyClick(focused, Qt::Key_1, Qt::KeypadModifier);
        QCOMPARE(view->Value(), std::uint8_t(5));
        QCOMPARE(Scripted().beeps, 1);
    }

    // Plays a generated grid to its end with key presses alone. The grid differs from run to run,
    // so the moves are worked out from its own solution and nothing below may rely on particular
    // squares being empty.
    void aGridCanBeGeneratedPlayedAndFinishedFromTheKeyboard() {
        IniParamProcs::WriteSetting("Options", "LevelAsk", "1");
        // "Difficile": few givens, so the first empty square has more than one candidate.
        IniParamProcs::WriteSetting("Options", "LevelValue", "4");
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        // The invitation's first button has the focus at start; Space generates.
        auto* create = Aids().Invitation()->findChild<QPushButton*>("invitationCreate");
        create->setFocus(Qt::TabFocusReason);
        // Generation is finished when the key press returns, so the grid can be fetched on the
        // next line.
        QTest::keyClick(create, Qt::Key_Space);
        wGrid* grid = main->ActiveGrid();
        QVERIFY(grid);
        // The progress window has come and gone; the window manager gives the frame back.
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        QApplication::processEvents();
        const clsGrid* solution = grid->SolutionGrid();
        QVERIFY(solution);
        // Whatever has the focus takes the keys, as a player's keyboard would.
        auto press = [](int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
            QWidget* focus = QApplication::focusWidget();
            // A failed check here leaves only the lambda. The test is marked as failed but runs on
            // until a check in its own body stops it.
            QVERIFY(focus);
            QTest::keyClick(focus, static_cast<Qt::Key>(key), mods);
        };
        // Right and then Left end on the square they started from, which leaves square 1 selected
        // for the walk below.
        press(Qt::Key_Right);
        press(Qt::Key_Left);
        QVERIFY(main->Cell());
        QCOMPARE(int(main->Cell()->Cell()->GridIndex()), 1);
        // Row by row, snaking, typing the solution into every empty square; one inhibition
        // through Ctrl+digit on the way.
        bool inhibited = false;
        for (int row = 1; row <= 9; ++row) {
            for (int step = 0; step < 9; ++step) {
                // Odd rows run left to right and even rows right to left, so one Down joins them.
                // Row 1 ends at square 9; row 2 with step 0 gives column 9, square (2 - 1) * 9 + 9
                // = 18, just below.
                const int col = row % 2 ? step + 1 : 9 - step;
                const int square = (row - 1) * 9 + col;
                QCOMPARE(int(main->Cell()->Cell()->GridIndex()), square);
                if (grid->ctrlCells(square)->Value() == 0) {
                    const int digit = solution->Cells(square)->Value();
                    int other = 0;
                    // Finds a candidate that is not the solution, keeping the highest one. Once an
                    // inhibition has been made the condition ends the loop at once, so other stays
                    // 0 and the branch is not entered again.
                    for (int d = 1; d <= 9 && !inhibited; ++d)
                        if (d != digit && grid->Grid().Cells(square)->Avail(d)) other = d;
                    if (other) {
                        // The digit keys have consecutive codes in Qt, so adding the digit to
                        // Key_0 gives its key.
                        press(Qt::Key_0 + other, Qt::ControlModifier);
                        QVERIFY(grid->Grid().Cells(square)->Inhib(other));
                        inhibited = true;
                    }
                    press(Qt::Key_0 + digit);
                    QCOMPARE(int(grid->ctrlCells(square)->Value()), digit);
                }
                // No sideways step after the ninth square: the walk must leave the row from its
                // end, or the Down that follows would land in the wrong column.
                if (step < 8) press(row % 2 ? Qt::Key_Right : Qt::Key_Left);
            }
            if (row < 9) press(Qt::Key_Down);
        }
        // Guards the test itself: if every empty square had offered a single candidate, Ctrl+digit
        // would not have been tried.
        QVERIFY(inhibited);
        QVERIFY(grid->Grid().Verified());
        // Entering the last digit is enough to bring up the result, as no check is asked for. Only
        // the beginning is compared, because the playing time after it varies.
        QVERIFY2(QString::fromStdString(Scripted().boxes.back().text)
                     .startsWith("Il n'y a aucune erreur.\r\nTemps\u00A0: "),
                 Scripted().boxes.back().text.c_str());
        QVERIFY(!grid->Clock().Running());
        Shot(*main, "finished");
    }

    // --- Puzzle strings --------------------------------------------------------------------

    // Pasted grids are numbered with the new ones, so the window list tells them apart.
    void pastedGridsAreNumberedAsNewGridsAre() {
        // Each test has a new window, so the count starts at 1. The grid made in between by the
        // menu takes number 2 from the same counter.
        QCOMPARE(Paste()->Caption(), QString("Grille1"));
        main->mnuFileNew_Click();
        QCOMPARE(main->ActiveGrid()->Caption(), QString("Grille2"));
        QCOMPARE(Paste()->Caption(), QString("Grille3"));
    }

    // Goes both ways through the clipboard: a grid to text, then text to a second grid. The text
    // has one character for each square, a dot for an empty one.
    void copyThenPasteOpensTheGivensLocked() {
        wGrid* grid = Paste();
        QVERIFY(grid);
        QCOMPARE(grid->Caption(), QString("Grille1"));
        int givens = 0;
        for (int i = 1; i <= 81; ++i) {
            ctrlCell* view = grid->ctrlCells(i);
            // Square i belongs to character i - 1, since squares count from 1 and the string from
            // 0.
            QCOMPARE(view->Locked(), Easy[static_cast<std::size_t>(i - 1)] != '.');
            givens += view->Locked();
        }
        QCOMPARE(givens, 26);
        QCOMPARE(grid->ctrlCells(16)->ValueColor(), 255L);
        QVERIFY(!main->mnuGridConfig->isChecked());
        grid->ctrlCells(1)->DoSelect();
        main->cmdValue_Click(5);
        Aids().mnuEditCopyGrid->trigger();
        const std::string copied = QApplication::clipboard()->text().toStdString();
        // The copy holds the present values and not only the givens: the 5 just entered stands in
        // place of the first dot.
        QCOMPARE(copied, std::string("5").append(Easy.substr(1)));
        QCOMPARE(Aids().mnuEditCopyGrid->shortcut(), QKeySequence("Ctrl+C"));
        QCOMPARE(Aids().mnuEditPasteGrid->shortcut(), QKeySequence("Ctrl+V"));

        // Nine lines of nine from the clipboard.
        std::string lines;
        // The pasted text is 90 characters long, nine rows of nine and a line break after each, so
        // the breaks must not be counted as squares.
        for (std::size_t r = 0; r < 9; ++r)
            lines += Easy.substr(r * 9, 9) + "\n";
        QApplication::clipboard()->setText(QString::fromStdString(lines));
        Aids().mnuEditPasteGrid->trigger();
        QCOMPARE(main->Grids().size(), size_t(2));
        QCOMPARE(main->ActiveGrid()->PuzzleLine(), Easy);
    }

    // Each refused text must raise one message box and open no window. The three cases fail for
    // different reasons: a foreign character, a wrong length, and a repeated digit in a text of
    // the right form.
    void aBadOrRepeatingPuzzleGetsAMessageAndNoWindow() {
        // Dropping the three leading dots leaves 81 - 3 = 78 squares. Putting 55 in place of the
        // first two dots keeps the length at 81 and gives row 1 two fives.
        const std::pair<std::string, std::string> cases[] = {
            {"bonjour",
             "Caractère inattendu «\u00A0b\u00A0» en position 1\u00A0: une grille s'écrit avec les "
             "chiffres 1 à 9, et 0 ou un point pour une case vide."},
            {Easy.substr(3), "Une grille compte 81 cases, le texte en contient 78."},
            {"55" + Easy.substr(2),
             "La grille collée répète un chiffre\u00A0: 5 est déjà dans la ligne 1."},
        };
        for (const auto& [text, message] : cases) {
            // Emptied for each case, so that the one box counted below belongs to this text.
            Scripted().boxes.clear();
            QVERIFY(!Aids().PasteGrid(QString::fromStdString(text)));
            QCOMPARE(main->Grids().size(), size_t(0));
            QCOMPARE(Scripted().boxes.size(), size_t(1));
            QCOMPARE(Scripted().boxes[0].text, message);
            QCOMPARE(Scripted().boxes[0].icon, Platform::Icon::Exclamation);
        }
        const int beeps = Scripted().beeps;
        // No grid was opened by the cases above, so there is nothing to copy and the command only
        // beeps.
        Aids().mnuEditCopyGrid->trigger();
        QCOMPARE(Scripted().beeps, beeps + 1);
    }

    // --- Clock -----------------------------------------------------------------------------

    void theClockRunsForTheActiveGridOnly() {
        wGrid* first = Paste();
        QVERIFY(first->Clock().Running());
        wGrid* second = Paste();
        QVERIFY(second->Clock().Running());
        QVERIFY(!first->Clock().Running());
        // Bringing the first window forward hands the clock over: one starts and the other stops.
        main->ShowGridWindow(first);
        QVERIFY(first->Clock().Running());
        QVERIFY(!second->Clock().Running());
        main->showMinimized();
        QApplication::processEvents();
        // Called directly so that the state is brought up to date now, without waiting for the
        // next tick.
        Aids().UpdateClock();
        QVERIFY(!first->Clock().Running());
        main->showNormal();
        Aids().UpdateClock();
        QVERIFY(first->Clock().Running());
        // A little more than one second, so that at least one whole second has been counted when
        // the text is read.
        QTest::qWait(1100);
        Aids().UpdateClock();
        // At least the second waited; a loaded machine may add to it.
        QVERIFY2(QRegularExpression("^00:0[1-9]$").match(Aids().ClockText()).hasMatch(),
                 qPrintable(Aids().ClockText()));
        QCOMPARE(main->statusBar()->findChild<QLabel*>("clock")->text(), Aids().ClockText());
        Shot(*main, "clock");

        // "Réinitialiser" sets it to zero.
        Scripted().answers = {Platform::Answer::OK};
        // Asks for confirmation first; the answer queued above lets it go through.
        first->Reinit();
        Aids().UpdateClock();
        QCOMPARE(Aids().ClockText(), QString("00:00"));

        // Solved and verified: stopped.
        Scripted().answers = {Platform::Answer::OK};
        first->SolveGrid();
        QVERIFY(first->Grid().Verified());
        QVERIFY(!first->Clock().Running());
    }

    // Checks three things about the pause: what it hides and stops, which input ends it, and which
    // commands end it by themselves. Square 10 is selected throughout, so its value shows whether
    // a key or command reached the grid.
    void pauseCoversTheGridAndAnyKeyOrClickResumes() {
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        wGrid* grid = Paste();
        QVERIFY(grid);
        QCOMPARE(Aids().mnuGridPause->shortcut(), QKeySequence(Qt::Key_Pause));
        grid->ctrlCells(10)->setFocus();
        grid->ctrlCells(10)->DoSelect();
        // Returns the cover only when it is visible and exactly as large as the grid, and null
        // otherwise, so it serves both as a check and as the target for the next key or click. It
        // looks the cover up anew at each call.
        auto covered = [&] {
            auto* cover = grid->findChild<QWidget*>("pauseCover");
            return cover && cover->isVisible() && cover->geometry() == grid->rect() ? cover
                                                                                    : nullptr;
        };

        Aids().mnuGridPause->trigger();
        QVERIFY(grid->Paused());
        QWidget* cover = covered();
        QVERIFY(cover);
        QVERIFY(!grid->Clock().Running());
        // With no current square and the palette disabled, neither the keyboard nor the mouse can
        // change the grid under the cover.
        QCOMPARE(main->Cell(), static_cast<ctrlCell*>(nullptr));
        QVERIFY(!main->cmdValue[2]->isEnabled());
        QCOMPARE(QApplication::focusWidget(), cover);
        Shot(*main, "pause");
        // A digit typed on the cover resumes and is not entered.
        QTest::keyClick(cover, Qt::Key_5);
        QVERIFY(!grid->Paused() && !covered());
        QCOMPARE(grid->Grid().Cells(10)->Value(), std::uint8_t(0));
        // Resuming restores what the pause took away: the selected square, the focus and the
        // clock.
        QCOMPARE(main->Cell(), grid->ctrlCells(10));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid->ctrlCells(10)));
        QVERIFY(grid->Clock().Running());

        // A lone modifier does not; a click does.
        Aids().mnuGridPause->trigger();
        QTest::keyClick(covered(), Qt::Key_Control);
        QVERIFY(grid->Paused());
        QTest::mouseClick(covered(), Qt::LeftButton);
        QVERIFY(!grid->Paused());
        // The Pause key both ways.
        QTest::keyClick(grid->ctrlCells(10), Qt::Key_Pause);
        QVERIFY(grid->Paused());
        // On the cover this key resumes and must not start a new pause in the same press.
        QTest::keyClick(covered(), Qt::Key_Pause);
        QVERIFY(!grid->Paused());
        // A command that changes the grid shows it first.
        main->cmdValue_Click(2);
        Aids().mnuGridPause->trigger();
        main->mnuEditRedo_Click();  // nothing to redo: a message, no change
        QVERIFY(grid->Paused());
        // The 2 entered before the pause is there to be undone, so the grid changes and has to be
        // uncovered, unlike with the redo above.
        main->mnuEditUndo_Click();  // takes the 2 back
        QVERIFY(!grid->Paused());
        QCOMPARE(grid->Grid().Cells(10)->Value(), std::uint8_t(0));
        main->cmdValue_Click(2);
        Aids().mnuGridPause->trigger();
        Scripted().answers = {Platform::Answer::OK};
        grid->Reinit();
        QVERIFY(!grid->Paused());

        // Without a grid: a beep.
        grid->Grid().SetModified(false);
        QVERIFY(main->CloseGridWindow(grid));
        // The window leaves the list some time after the close was accepted, so the check is
        // repeated while events are handled.
        QTRY_VERIFY(main->Grids().empty());
        const int beeps = Scripted().beeps;
        Aids().mnuGridPause->trigger();
        QCOMPARE(Scripted().beeps, beeps + 1);
    }

    // The change of program is simulated by emitting Qt's own signal, so the test needs no second
    // program and no help from a window manager.
    void theClockStopsWhileAnotherProgramHasTheFocus() {
        wGrid* grid = Paste();
        // Sets a known starting state, as the test's window may not really be the active one on
        // the machine that runs it.
        Aids().SetInBackground(false);
        QVERIFY(grid->Clock().Running());
        emit qApp->applicationStateChanged(Qt::ApplicationInactive);
        QVERIFY(!grid->Clock().Running());
        // A grid opened meanwhile waits too.
        wGrid* second = Paste();
        Aids().UpdateClock();
        QVERIFY(!second->Clock().Running());
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        // Return from the background starts only the active grid's clock. The first grid's clock
        // ran before but stays stopped, since the second grid has been opened over it.
        QVERIFY(second->Clock().Running());
        QVERIFY(!grid->Clock().Running());  // not the active grid
    }

    // --- First game ------------------------------------------------------------------------

    // What a screen reader finds: the invitation's text and buttons, and the clock's time as
    // its description beside its name.
    void theInvitationAndTheClockAreInTheAccessibilityTree() {
        QAccessibleInterface* root = QAccessible::queryAccessibleInterface(main.get());
        QVERIFY(root);
        QStringList names;
        std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* node,
                                                                   int depth) {
            // Children may be null, and the depth limit keeps the walk finite.
            if (!node || depth > 12) return;
            // Names are gathered into a list once; the searches below look for a part of a name,
            // so text around the expected words does no harm.
            names << node->text(QAccessible::Name);
            for (int i = 0; i < node->childCount(); ++i)
                walk(node->child(i), depth + 1);
        };
        walk(root, 0);
        const auto has = [&](const QString& part) {
            for (const QString& name : names)
                if (name.contains(part)) return true;
            return false;
        };
        QVERIFY(has("Bienvenue dans Corvane"));
        QVERIFY(has("Générer une grille"));
        QVERIFY(has("Nouvelle grille"));

        Paste();
        Aids().UpdateClock();
        auto* clock = main->findChild<QLabel*>("clock");
        QVERIFY(clock && !clock->text().isEmpty());
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(clock);
        QVERIFY(face);
        QCOMPARE(face->text(QAccessible::Name), QString("Temps de jeu"));
        // The name stays the same while the description carries the time, so the description must
        // follow the text shown.
        QCOMPARE(face->text(QAccessible::Description), clock->text());
        // The list was filled before the grid was pasted, so this finds the clock by its name as
        // it stood with no grid open.
        QVERIFY(has("Temps de jeu"));
    }

    // Takes the panel through four rounds of opening and closing a grid: a blank one, a generated
    // one that is saved, another generated one, and the saved file. Each round depends on the one
    // before, since closing the last grid must bring the panel back.
    void theWelcomePanelStandsWheneverNoGridIsOpen() {
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        QFrame* invitation = Aids().Invitation();
        QVERIFY(invitation && invitation->isVisible());
        auto* create = invitation->findChild<QPushButton*>("invitationCreate");
        auto* blank = invitation->findChild<QPushButton*>("invitationNew");
        auto* resume = invitation->findChild<QPushButton*>("invitationResume");
        QCOMPARE(create->text(), QString("Générer une grille"));
        QCOMPARE(blank->text(), QString("Nouvelle grille"));
        // isHidden() tells that the button itself was hidden. isVisible() would also be false if
        // only the panel around it were out of sight.
        QVERIFY(resume->isHidden());  // no recent file yet
        QWidget* viewport = main->MdiArea()->viewport();
        // Both rectangles are mapped to the main window's coordinates before they are compared, as
        // the panel and the viewport need not share a parent.
        const QRect shown(invitation->mapTo(main.get(), QPoint(0, 0)), invitation->size());
        QVERIFY(QRect(viewport->mapTo(main.get(), QPoint(0, 0)), viewport->size()).contains(shown));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(create));
        Shot(*main, "invitation");
        QTest::mouseClick(blank, Qt::LeftButton);
        QCOMPARE(main->Grids().size(), size_t(1));
        QCOMPARE(main->ActiveGrid()->Caption(), QString("Grille1"));
        QVERIFY(!invitation->isVisible());
        // The keys go to the grid, not to the hidden panel.
        QVERIFY(QApplication::focusWidget());
        // The focus is on a child of the grid window, that is, on something inside the grid and
        // not on the window frame.
        QCOMPARE(QApplication::focusWidget()->parentWidget(), main->ActiveGrid());

        // Closing the last grid brings it back, its default button ready for Return.
        main->CloseGridWindow(main->ActiveGrid());
        // The panel returns only after the closed window is gone, which takes some turns of the
        // event loop.
        QTRY_VERIFY(invitation->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(create));
        IniParamProcs::WriteSetting("Options", "LevelAsk", "1");
        IniParamProcs::WriteSetting("Options", "LevelValue", "7");
        // Return must press the focused button, though Space is the usual key for one.
        QTest::keyClick(create, Qt::Key_Return);
        QCOMPARE(main->Grids().size(), size_t(1));
        QVERIFY(main->ActiveGrid()->SolutionGrid());  // a generated grid
        QVERIFY(!invitation->isVisible());

        // Saved, closed: the panel offers to go on with it.
        const std::string file = env->Path("Partie du soir.cv3");
        QVERIFY(main->ActiveGrid()->SaveFile(file));
        // The test adds the saved file to the recent list itself; the button then shows the file's
        // name without folder or extension.
        main->RecentFiles().Add(QString::fromStdString(file));
        main->CloseGridWindow(main->ActiveGrid());
        QTRY_VERIFY(invitation->isVisible());
        QVERIFY(resume->isVisible());
        QCOMPARE(resume->text(), QString("Reprendre «\u00A0Partie du soir\u00A0»"));
        Shot(*main, "invitation");
        // Return the buttons did not take (nothing has the focus) still generates.
        if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
        // Sent to the main window itself, with no button focused, so the window has to carry out
        // the default action on its own.
        QTest::keyClick(main.get(), Qt::Key_Enter);
        QCOMPARE(main->Grids().size(), size_t(1));
        main->ActiveGrid()->Grid().SetModified(false);
        main->CloseGridWindow(main->ActiveGrid());
        QTRY_VERIFY(invitation->isVisible());
        resume->setFocus(Qt::TabFocusReason);
        QTest::keyClick(resume, Qt::Key_Space);
        QCOMPARE(main->Grids().size(), size_t(1));
        // The path shows that the saved file was reopened; a newly generated grid would also have
        // made the count 1.
        QCOMPARE(main->ActiveGrid()->Path(), file);

        // A recent file that vanished: the list's message, and the panel offers nothing more.
        main->CloseGridWindow(main->ActiveGrid());
        QTRY_VERIFY(invitation->isVisible());
        // Deleted only after the panel is back, so the button still offers the file and the click
        // is what discovers the loss.
        std::remove(file.c_str());
        QTest::mouseClick(resume, Qt::LeftButton);
        QVERIFY(main->Grids().empty());
        QVERIFY(resume->isHidden());
    }
};

CORVANE_QTEST_MAIN(PlayAidsTest)
#include "PlayAidsTest.moc"
