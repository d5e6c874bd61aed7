// SPDX-License-Identifier: GPL-3.0-or-later
#include <unistd.h>
#include <QAction>
#include <QFrame>
#include <QImage>
#include <QMdiSubWindow>
#include <QPointer>
#include <filesystem>
#include <memory>

#include "app/wMain.h"
#include "cellview/ctrlCell.h"
#include "document/wGrid.h"
#include "model/clsCell.h"
#include "services/ErrorHandling.h"
#include "services/FilesPaths.h"
#include "services/IniParamProcs.h"
#include "support/MainWindowFixture.h"
#include "support/QtTestSupport.h"

namespace {

// Colours are numbers with red in the lowest byte: 65535 is 0x00FFFF, full red plus full green.
// These two are the plain and the highlighted square under the default settings.
const long White = 16777215;
const long Yellow = 65535;

// A valid solved grid: digit of row r, column c (0-based).
int Solution(int r, int c) {
    // Each row is the one above shifted by three, and r / 3 adds one more shift per band so that
    // columns do not repeat. Row 0 starts with 1, row 1 with 4, row 2 with 7, and row 3 gives (9 +
    // 1) % 9 + 1 = 2.
    return (r * 3 + r / 3 + c) % 9 + 1;
}
// Squares are numbered from 1 along the rows, so the index is lowered by one before it is split.
// Square 13 becomes row 1, column 3: (3 + 0 + 3) % 9 + 1 = 7.
int SolutionAt(int index) {
    return Solution((index - 1) / 9, (index - 1) % 9);
}

// There is no check on the pointer, so the index must be from 1 to 81.
clsCell& CellOf(wGrid* grid, int index) {
    return *grid->Grid().Cells(index);
}

// Writes through the view and the cell, not through the document's value entry, so no journal step
// is made. Tests that need undo add the record with RegUndo, and those that look at candidates
// refresh them with UpdateGrid.
void Put(wGrid* grid, int index, int value, bool locked = false,
         std::initializer_list<int> inhibited = {}) {
    ctrlCell* view = grid->ctrlCells(index);
    view->SetValue(value);
    view->SetLocked(locked);
    for (int d : inhibited)
        view->Cell()->SetInhib(d, true);
}

// Collects each square that is not white, so a wrong colour also makes the comparison fail, and
// the warning tells which one it was. It is only of use with the default colours; a test that
// changes them reads BackColor itself.
std::vector<int> Highlighted(wGrid* grid) {
    std::vector<int> selected;
    for (int i = 1; i <= 81; ++i) {
        const long c = grid->ctrlCells(i)->BackColor();
        if (c != White) selected.push_back(i);
        if (c != White && c != Yellow) qWarning("square %d has colour %ld", i, c);
    }
    return selected;
}

// Reads the exclusions stored in the cell, whatever the display mode shows.
std::vector<int> Inhibited(const clsCell& cell) {
    std::vector<int> digits;
    for (int d = 1; d <= 9; ++d)
        if (cell.Inhib(d)) digits.push_back(d);
    return digits;
}

// Reads what the view displays. This can differ from the stored exclusions, since digits in the
// same row, column or block and the help mode also hide marks.
std::vector<int> ShownMasks(ctrlCell* view) {
    std::vector<int> digits;
    for (int d = 1; d <= 9; ++d)
        if (view->MaskVisible(d)) digits.push_back(d);
    return digits;
}

// Runs a save with the rights of an ordinary user, so a read-only folder refuses it even when
// the tests run as root.
class Unprivileged {
public:
    // The second call runs only when the first finds root, so an ordinary user is left as is. Only
    // the effective user changes, which is what lets the destructor switch back.
    Unprivileged() : mSwitched(::geteuid() == 0 && ::seteuid(65534) == 0) {}
    // Going on without root rights would make later tests fail for reasons of their own, so a
    // failed return ends the run. Nothing is done when the constructor did not switch.
    ~Unprivileged() {
        if (mSwitched && ::seteuid(0) != 0) qFatal("cannot take back root rights");
    }

private:
    bool mSwitched;
};

// Dark runs (start, length) along one row or column of a picture.
std::vector<std::pair<int, int>> DarkRuns(const QImage& image, bool alongRow, int at) {
    std::vector<std::pair<int, int>> runs;
    const int length = alongRow ? image.width() : image.height();
    for (int p = 0; p < length; ++p) {
        const QRgb px = alongRow ? image.pixel(p, at) : image.pixel(at, p);
        // Lighter pixels end a run simply by being skipped: the next dark one is then no longer
        // adjacent to the last run.
        if (qGray(px) >= 128) continue;
        // A run's start plus its length is the first position after it. With {178, 3}, a dark
        // pixel at 181 extends it to {178, 4}, while one at 240 opens a new run.
        if (!runs.empty() && runs.back().first + runs.back().second == p)
            ++runs.back().second;
        else
            runs.push_back({p, 1});
    }
    return runs;
}

}  // namespace

// QObject has to be the first base for Qt's meta-object code. The fixture adds the main window and
// the temporary folder that the tests use, started and finished around each test function.
class wGridTest : public QObject, MainWindowFixture {
    Q_OBJECT

    // A grid window inside the main window, shown and active; the modes are left as they are.
    wGrid* NewGrid() {
        // The window belongs to the main window, so tests close it through CloseGridWindow and do
        // not delete it. Modes a test wants at creation must be set in the menu before this call.
        wGrid* grid = main->NewGridWindow();
        main->FitGrids();
        main->ShowGridWindow(grid);
        return grid;
    }
    std::string File(const std::string& name) const { return env->Path(name); }
    std::vector<ScriptedPlatform::Box>& Boxes() { return Scripted().boxes; }

private slots:
    void init() { Start(Window::Active); }
    void cleanup() { Finish(); }

    // --- Creation and layout -----------------------------------------------------------------

    void creationBindsViewsAndFollowsTheModes() {
        wGrid* plain = NewGrid();
        QCOMPARE(plain->Caption(), QString("Grille"));
        QVERIFY(!plain->NoAutoMask());
        for (int i = 1; i <= 81; ++i) {
            QCOMPARE(plain->ctrlCells(i)->Cell(), plain->Grid().Cells(i));
            QCOMPARE(plain->ctrlCells(i)->ParentGrid(), plain);
        }
        // Numbering runs from 1 to 81, and the views just outside that range answer with null.
        QVERIFY(plain->ctrlCells(0) == nullptr && plain->ctrlCells(82) == nullptr);
        QVERIFY(!plain->Grid().Modified());
        QCOMPARE(plain->Document().Journal().Position(), 0);
        // A new journal already holds one record while its position is 0, so the number of records
        // is not the number of steps that can be undone.
        QCOMPARE(plain->Document().Journal().Records().size(), std::size_t{1});

        // Checked before the window is made: the new grid must take the mode over by itself,
        // without a call to SetNoAutoMask.
        main->mnuGridNoAutoMasks->setChecked(true);
        wGrid* manual = NewGrid();
        QVERIFY(manual->NoAutoMask());
        Put(manual, 1, 5);
        manual->UpdateGrid();
        // Manual help digits: the 5 in the row rules nothing out.
        QCOMPARE(ShownMasks(manual->ctrlCells(2)), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));

        main->mnuGridHelpNone->setChecked(true);
        wGrid* hidden = NewGrid();
        for (int i = 1; i <= 81; ++i)
            QVERIFY(ShownMasks(hidden->ctrlCells(i)).empty());
    }

    void layoutCoversTheAreaAndCentresTheBars() {
        wGrid grid;
        grid.resize(900, 900);
        grid.show();
        // Nine squares of 100 pixels a side: square 12 is in the second row, third column, hence x
        // = 200 and y = 100.
        QCOMPARE(grid.ctrlCells(12)->geometry(), QRect(200, 100, 100, 100));
        QCOMPARE(grid.ctrlCells(81)->geometry(), QRect(800, 800, 100, 100));
        // A thick bar is centred on its boundary: 4 pixels around 300 start at 298. The outer bars
        // follow the same rule, so bar 0 starts at -2 and only half of it lies inside the window.
        QCOMPARE(grid.picVBar(3)->geometry(), QRect(298, 0, 4, 900));
        QCOMPARE(grid.picVBar(4)->geometry(), QRect(400, 0, 1, 900));
        QCOMPARE(grid.picVBar(0)->geometry(), QRect(-2, 0, 4, 900));
        QCOMPARE(grid.picHBar(9)->geometry(), QRect(0, 898, 900, 4));
        QCOMPARE(grid.picHBar(4)->geometry(), QRect(0, 400, 900, 1));

        // Bars stack above every view.
        const auto kids = grid.children();
        // Sibling widgets are painted in the order of the child list, so the last view must come
        // before the first bar. Otherwise a square would cover part of a line.
        qsizetype lastView = -1, firstBar = kids.size();
        for (qsizetype k = 0; k < kids.size(); ++k) {
            if (qobject_cast<ctrlCell*>(kids[k])) lastView = k;
            if (qobject_cast<QFrame*>(kids[k]) && k < firstBar) firstBar = k;
        }
        QVERIFY(lastView < firstBar);

        // An area that is no multiple of nine is still covered without a gap.
        grid.resize(545, 500);
        // 545 and 500 both leave 5 over when divided by nine, so the squares cannot all be the
        // same size. With each square inside the window, a gap would lower the sum of the areas
        // and an overlap would raise it.
        int area = 0;
        for (int i = 1; i <= 81; ++i) {
            const QRect r = grid.ctrlCells(i)->geometry();
            QVERIFY(QRect(0, 0, 545, 500).contains(r));
            area += r.width() * r.height();
        }
        QCOMPARE(area, 545 * 500);
    }

    void linesAreDrawnTwoFourAndOnePixelsWide() {
        // The scans below run through the middle of the first row and column of squares, where a
        // small digit would count as a dark run.
        main->mnuGridHelpNone->setChecked(true);  // plain white squares
        wGrid grid;
        grid.resize(540, 540);
        grid.show();
        const QImage image = grid.grab().toImage();
        // With squares of 60 pixels, the block boundary at 180 is covered by pixels 178 to 181. At
        // the edges only two of the four pixels are visible, which gives the runs at 0 and 538.
        const std::vector<std::pair<int, int>> expected = {{0, 2},   {60, 1},  {120, 1}, {178, 4},
                                                           {240, 1}, {300, 1}, {358, 4}, {420, 1},
                                                           {480, 1}, {538, 2}};
        QCOMPARE(DarkRuns(image, true, 30), expected);
        QCOMPARE(DarkRuns(image, false, 30), expected);

        // The line colour is read at every layout.
        IniParamProcs::WriteSetting("Options", "Color_2", "255");
        // Setting the same size again would cause no layout, so the width goes to 541 and back.
        // The picture then has the old geometry with the new colour, and pixel 179 lies inside the
        // thick bar from 178 to 181.
        grid.resize(541, 540);
        grid.resize(540, 540);
        const QImage red = grid.grab().toImage();
        QCOMPARE(red.pixelColor(179, 30), QColor(255, 0, 0));
        // The preferences recolour the bars at once.
        grid.SetLinesColor(0x00FF00);
        QCOMPARE(grid.grab().toImage().pixelColor(60, 30), QColor(0, 255, 0));
    }

    // --- Selection and keys ------------------------------------------------------------------

    void clickHighlightsOneSquare() {
        wGrid* grid = NewGrid();
        grid->ctrlCells(5)->DoSelect();
        QCOMPARE(Highlighted(grid), std::vector<int>{5});
        QCOMPARE(main->Cell(), grid->ctrlCells(5));

        // Color_0 is the plain square and Color_1 the highlighted one. They are changed while a
        // selection exists, so the next click has to read them again.
        IniParamProcs::WriteSetting("Options", "Color_0", "12345");
        IniParamProcs::WriteSetting("Options", "Color_1", "255");
        QTest::mouseClick(grid->ctrlCells(7), Qt::LeftButton);
        QCOMPARE(grid->ctrlCells(7)->BackColor(), 255L);
        QCOMPARE(grid->ctrlCells(5)->BackColor(), 12345L);
        // Square 80 was never highlighted, so its new colour shows that a selection repaints more
        // than the square it leaves and the one it enters.
        QCOMPARE(grid->ctrlCells(80)->BackColor(), 12345L);
        QCOMPARE(main->Cell(), grid->ctrlCells(7));
    }

    // The keys are Windows virtual-key codes: 37 to 40 are left, up, right and down, and 65 is the
    // letter A. Up and down move by nine squares, left and right by one, and a move off the top
    // edge leaves the selection where it is.
    void arrowsMoveTheCurrentSquare_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("shift");
        QTest::addColumn<int>("expected");
        QTest::newRow("down from 5") << 5 << 40 << 0 << 14;
        QTest::newRow("up from 5, top row: no move") << 5 << 38 << 0 << 5;
        QTest::newRow("up from 14") << 14 << 38 << 0 << 5;
        QTest::newRow("right from 80") << 80 << 39 << 0 << 81;
        QTest::newRow("left from 38") << 38 << 37 << 0 << 37;
        QTest::newRow("shift is not looked at") << 5 << 40 << 1 << 14;
        QTest::newRow("other key") << 5 << 65 << 0 << 5;
    }
    void arrowsMoveTheCurrentSquare() {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, shift);
        QFETCH(int, expected);
        wGrid* grid = NewGrid();
        grid->ctrlCells(start)->DoSelect();
        // The key may come from any view: the current square is the one that moves.
        emit grid->ctrlCells(1)->KeyDown(key, shift);
        QCOMPARE(main->Cell(), grid->ctrlCells(expected));
        QCOMPARE(Highlighted(grid), std::vector<int>{expected});
        // The focus is only checked after a real move. It has to follow the selection, because
        // undo and activation look at the view that has the focus.
        if (expected != start) QCOMPARE(grid->focusWidget(), grid->ctrlCells(expected));
    }

    void deleteAndDigitsGoThroughTheValueCommand() {
        wGrid* grid = NewGrid();
        // The refusal further down depends on this: in initialisation mode a given could be
        // changed.
        QVERIFY(!main->mnuGridConfig->isChecked());
        grid->ctrlCells(12)->DoSelect();
        emit grid->ctrlCells(12)->KeyPress('7');
        QCOMPARE(CellOf(grid, 12).Value(), std::uint8_t{7});
        // The first four fields describe the square before the change and the last four after it:
        // square 12 goes from 0 to 7. Undo and redo each apply one half.
        QCOMPARE(grid->Document().Journal().Records().back(), std::string("12|0|0|0|12|7|0|0"));

        // "0" and other characters are ignored.
        for (int key : {'0', 'a', ' '})
            emit grid->ctrlCells(12)->KeyPress(key);
        QCOMPARE(CellOf(grid, 12).Value(), std::uint8_t{7});
        // Ignored characters must not leave empty steps in the journal, or the player would have
        // to undo them one by one.
        QCOMPARE(grid->Document().Journal().Position(), 1);

        // 46 is the Delete key. Erasing is an ordinary entry of 0 with its own journal step, so
        // the record reads 7 before and 0 after.
        emit grid->ctrlCells(12)->KeyDown(46, 0);
        QCOMPARE(CellOf(grid, 12).Value(), std::uint8_t{0});
        QCOMPARE(grid->Document().Journal().Records().back(), std::string("12|7|0|0|12|0|0|0"));

        // The value command refuses a given outside initialisation mode.
        Put(grid, 20, 4, true);
        grid->ctrlCells(20)->DoSelect();
        // Beeps are compared with the count taken here, since earlier steps may have caused some.
        const int beeps = Scripted().beeps;
        emit grid->ctrlCells(20)->KeyDown(46, 0);
        QCOMPARE(CellOf(grid, 20).Value(), std::uint8_t{4});
        QCOMPARE(Scripted().beeps, beeps + 1);
        // Two steps are the 7 and its removal: the refused change is not recorded, nor is the
        // given that Put wrote.
        QCOMPARE(grid->Document().Journal().Position(), 2);

        // A character makes its own view current without moving the highlight.
        emit grid->ctrlCells(30)->KeyPress('3');
        QCOMPARE(main->Cell(), grid->ctrlCells(30));
        QCOMPARE(Highlighted(grid), std::vector<int>{20});
        // The 3 lands in square 30 and not in the highlighted 20, so the view must become current
        // before the value command runs.
        QCOMPARE(CellOf(grid, 30).Value(), std::uint8_t{3});
    }

    // --- Activation and closing --------------------------------------------------------------

    void activationDescribesTheGridInTheMainWindow() {
        wGrid* grid = NewGrid();
        grid->SetPath(File("Difficile.cv3"));
        // Activation takes the view that has the focus as the current cell, so the focus is set
        // first.
        grid->ctrlCells(3)->setFocus();
        grid->Form_Activate();
        QCOMPARE(main->windowTitle(), QString("Corvane - Difficile"));
        QCOMPARE(main->StatusPath(), QString::fromStdString(File("Difficile.cv3")));
        QCOMPARE(main->Cell(), grid->ctrlCells(3));

        grid->setFocus();  // the active control is no cell view
        grid->Form_Activate();
        QVERIFY(main->Cell() == nullptr);

        grid->Form_Deactivate();
        QCOMPARE(main->windowTitle(), QString("Corvane"));
        QCOMPARE(main->StatusPath(), QString());
        // The main window must let go of the cell, or a value command would still reach a grid
        // that is no longer active.
        QVERIFY(main->Cell() == nullptr);
    }

    void pathSetsTheCaption() {
        wGrid grid;
        // Only the last extension is cut for the caption; the other dots belong to the name, and
        // the path itself is kept whole.
        grid.SetPath("grille.du.jour.cv3");
        QCOMPARE(grid.Caption(), QString("grille.du.jour"));
        QCOMPARE(grid.Path(), std::string("grille.du.jour.cv3"));
    }

    void closingAnUntouchedGridAsksNothing() {
        wGrid* grid = NewGrid();
        QVERIFY(main->CloseGridWindow(grid));
        QVERIFY(Boxes().empty());
        QCOMPARE(main->windowTitle(), QString("Corvane"));
        QCOMPARE(main->StatusPath(), QString());
    }

    void aClosedWindowLeavesNothingBehindForTheNext() {
        wGrid* first = NewGrid();
        first->ctrlCells(4)->DoSelect();
        QVERIFY(main->CloseGridWindow(first));
        // Qt destroys a window marked with deleteLater only when such events are delivered. Doing
        // so here makes sure the first grid is really gone before the main window is asked for its
        // cell.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(main->Cell() == nullptr);
        wGrid* next = NewGrid();
        next->SetPath(File("suivante.cv3"));
        next->Form_Activate();
        QCOMPARE(main->windowTitle(), QString("Corvane - suivante"));
        next->ctrlCells(5)->DoSelect();
        QCOMPARE(main->Cell(), next->ctrlCells(5));
    }

    // One row for each way out of the question. The window closes after No, or after Yes with a
    // successful save; a cancel at either dialog or a failed save keeps it open.
    void closingAModifiedGridAsks_data() {
        QTest::addColumn<int>("answer");  // Platform::Answer
        QTest::addColumn<bool>("hasPath");
        QTest::addColumn<bool>("choose");  // the save dialog's answer
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("saved");
        using A = Platform::Answer;
        QTest::addColumn<bool>("saveFails");
        QTest::newRow("cancel") << int(A::Cancel) << true << false << false << false << false;
        QTest::newRow("no") << int(A::No) << true << false << true << false << false;
        QTest::newRow("yes, with a path") << int(A::Yes) << true << false << true << true << false;
        QTest::newRow("yes, file chosen") << int(A::Yes) << false << true << true << true << false;
        QTest::newRow("yes, dialog cancelled")
            << int(A::Yes) << false << false << false << false << false;
        // The changes are not lost to a save that failed.
        QTest::newRow("yes, save fails") << int(A::Yes) << true << false << false << false << true;
    }
    void closingAModifiedGridAsks() {
        QFETCH(int, answer);
        QFETCH(bool, hasPath);
        QFETCH(bool, choose);
        QFETCH(bool, closes);
        QFETCH(bool, saved);
        QFETCH(bool, saveFails);
        // The save dialog is expected to open in this folder.
        IniParamProcs::WriteSetting("Files", "LastOpened", env->Dir());
        wGrid* grid = NewGrid();
        grid->SetCaption("Grille7");
        // The folder "absent" is never created, so saving there fails with number 76, the one the
        // second box is checked for.
        const std::string target = File(saveFails ? "absent/own.cv3"
                                        : hasPath ? "own.cv3"
                                                  : "chosen.cv3");
        if (hasPath) grid->SetPath(target);
        Put(grid, 1, 5);
        // Answers are queued before the call, because CloseGridWindow asks its questions and
        // returns only when they are settled.
        Scripted().answers.push_back(static_cast<Platform::Answer>(answer));
        if (!hasPath) Scripted().fileAnswers.push_back(choose ? target : "");
        // Becomes null by itself when the window is destroyed, so the checks after the call can
        // tell without touching a deleted object.
        QPointer<wGrid> alive(grid);

        QCOMPARE(main->CloseGridWindow(grid), closes);

        // A failed save adds its error message to the question, so two boxes are expected instead
        // of one.
        QCOMPARE(Boxes().size(), std::size_t{saveFails ? 2u : 1u});
        if (saveFails)
            QCOMPARE(Boxes()[1].text, ErrorHandling::BuildErrorMessage("wGrid.SaveFile", 76));
        const auto& box = Boxes()[0];
        QCOMPARE(box.text, std::string(hasPath ? "La grille own a été modifiée.\r\nVoulez-vous la "
                                                 "sauvegarder\u202F?"
                                               : "La grille Grille7 a été modifiée.\r\nVoulez-vous "
                                                 "la sauvegarder\u202F?"));
        QVERIFY(box.buttons == Platform::Buttons::YesNoCancel);
        QVERIFY(box.icon == Platform::Icon::Exclamation);
        // The third of Yes, No and Cancel: pressing Enter by mistake neither loses nor saves
        // anything.
        QCOMPARE(box.defaultButton, 3);
        // A grid with a path is saved there without asking, so the file dialog appears only for
        // Yes on a grid that has none. The caption then serves as the suggested file name.
        const bool dialogShown = answer == int(Platform::Answer::Yes) && !hasPath;
        QCOMPARE(Scripted().fileRequests.size(), std::size_t{dialogShown ? 1u : 0u});
        if (dialogShown) {
            const auto& request = Scripted().fileRequests[0];
            QVERIFY(request.save && !request.multiple);
            QCOMPARE(request.filter, std::string(FilesPaths::GridFilter));
            QCOMPARE(request.initialFile, std::string("Grille7"));
            QCOMPARE(request.initialFolder, env->Dir());
            QCOMPARE(request.title, std::string());
            QCOMPARE(request.owner,
                     static_cast<Platform::Owner>(static_cast<QWidget*>(main.get())));
        }
        QCOMPARE(std::filesystem::exists(target), saved);
        // The line break in front pins the start of the line, so a square such as 11 or 21 holding
        // a 5 cannot match.
        if (saved) QVERIFY(ReadWholeFile(target).find("\r\n1=5|0|0\r\n") != std::string::npos);
        if (!closes) {
            QVERIFY(!alive.isNull());
            QCOMPARE(main->Grids().size(), std::size_t{1});
            // Still marked as modified, so the next attempt to close asks again.
            QVERIFY(alive->Grid().Modified());
            // A cancelled dialog leaves path and caption alone.
            QCOMPARE(alive->Caption(), QString(hasPath ? "own" : "Grille7"));
        }
    }

    // --- Document operations -----------------------------------------------------------------

    void noAutoMaskShowsEveryDigitNotInhibited() {
        wGrid* grid = NewGrid();
        Put(grid, 1, 5);
        Put(grid, 2, 0, false, {3});
        grid->UpdateGrid();
        // The 3 is inhibited in the square itself, and the 5 is ruled out by square 1 in the same
        // row. In manual mode only the 3 stays hidden, because the digits in the grid then rule
        // nothing out.
        QCOMPARE(ShownMasks(grid->ctrlCells(2)), (std::vector<int>{1, 2, 4, 6, 7, 8, 9}));
        grid->SetNoAutoMask(true);
        QVERIFY(grid->NoAutoMask());
        QCOMPARE(ShownMasks(grid->ctrlCells(2)), (std::vector<int>{1, 2, 4, 5, 6, 7, 8, 9}));
        QVERIFY(ShownMasks(grid->ctrlCells(1)).empty());
        // SetNoAutoMask refreshes the views itself, whereas the menu change below shows only after
        // UpdateGrid.
        grid->SetNoAutoMask(false);
        QCOMPARE(ShownMasks(grid->ctrlCells(2)), (std::vector<int>{1, 2, 4, 6, 7, 8, 9}));
        main->mnuGridHelpNone->setChecked(true);
        grid->UpdateGrid();
        QVERIFY(ShownMasks(grid->ctrlCells(2)).empty());
    }

    // Two givens of 5 in one row leave no solution to compare with, which is told apart from a
    // count of wrong entries by the -1. The second call checks that the failed first one left
    // nothing behind that changes the answer.
    void testGridWithoutSolutionGivesMinusOne() {
        wGrid* grid = NewGrid();
        Put(grid, 1, 5, true);
        Put(grid, 2, 5, true);
        QCOMPARE(grid->TestGrid(), std::int16_t{-1});
        QCOMPARE(grid->TestGrid(), std::int16_t{-1});
    }

    // The views follow the generated grid, and the check counts against its key.
    void createGridThenTestGrid() {
        wGrid* grid = NewGrid();
        QVERIFY(grid->CreateGrid());
        // CreateGrid also leaves the solved grid behind, and TestGrid counts entries that differ
        // from it.
        const clsGrid* solution = grid->SolutionGrid();
        QVERIFY(solution && solution->Solved());
        int empty = 0;
        for (int i = 1; i <= 81; ++i) {
            // Generating must not leave a view bound to a cell the grid no longer uses, so the
            // binding is checked again along with the text.
            QCOMPARE(grid->ctrlCells(i)->Cell(), grid->Grid().Cells(i));
            const clsCell& c = CellOf(grid, i);
            QCOMPARE(grid->ctrlCells(i)->ValueText(),
                     c.Value() ? QString::number(c.Value()) : QString());
            // Remembers the first square that is not a given, as that is where a wrong entry can
            // be made.
            if (!c.Locked() && !empty) empty = i;
        }
        QVERIFY(empty > 0);
        QCOMPARE(grid->TestGrid(), std::int16_t{0});
        // Gives a digit other than the right one and still from 1 to 9: 3 becomes 4 and 9 becomes
        // 1. Exactly one error is therefore expected.
        Put(grid, empty, solution->Cells(empty)->Value() % 9 + 1);
        QCOMPARE(grid->TestGrid(), std::int16_t{1});
    }

    void solveGridFillsTheUnlockedSquares() {
        wGrid* grid = NewGrid();
        // Leaves open the 20 squares whose number is a multiple of four and locks the other 61 as
        // givens.
        for (int i = 1; i <= 81; ++i)
            if (i % 4 != 0) Put(grid, i, SolutionAt(i), true);
        // The solution has a 4 here, so the 9 would make the grid unsolvable if the solver took
        // the player's entries as fixed.
        Put(grid, 4, 9);  // a wrong entry is overwritten
        grid->SolveGrid();
        for (int i = 1; i <= 81; ++i)
            QCOMPARE(int(CellOf(grid, i).Value()), SolutionAt(i));
        QCOMPARE(grid->ctrlCells(4)->ValueText(), QString::number(SolutionAt(4)));
    }

    void solveGridWithoutASolutionSaysSoAndKeepsTheGivens() {
        // No repeated digit, but block 1 has no room left for a 1.
        const std::string puzzle =
            "....1...........1...2...............1...........................1................";
        // The 1s in L1C5 and L2C8 close the first two rows of block 1, and those in L5C1 and L8C2
        // close its first two columns. Only L3C3 is left for a 1, and it holds the 2. No row,
        // column or block repeats a digit, so a check for duplicates alone would miss this.
        wGrid* grid = NewGrid();
        for (int i = 1; i <= 81; ++i)
            if (puzzle[static_cast<std::size_t>(i - 1)] != '.')
                Put(grid, i, puzzle[static_cast<std::size_t>(i - 1)] - '0', true);
        Put(grid, 2, 7);  // an entry of the player goes
        // From here on, one box means that SolveGrid spoke once.
        Scripted().boxes.clear();
        grid->SolveGrid();
        for (int i = 1; i <= 81; ++i) {
            const char ch = puzzle[static_cast<std::size_t>(i - 1)];
            // Only the givens remain: the 7 in square 2 is gone, and no digits of an abandoned
            // attempt are left in the grid.
            QCOMPARE(int(CellOf(grid, i).Value()), ch == '.' ? 0 : ch - '0');
        }
        QCOMPARE(grid->ctrlCells(2)->ValueText(), QString());
        QCOMPARE(Scripted().boxes.size(), size_t(1));
        QCOMPARE(Scripted().boxes[0].text, std::string("Cette grille n'a pas de solution."));
        QCOMPARE(Scripted().boxes[0].icon, Platform::Icon::Exclamation);
        QCOMPARE(Scripted().boxes[0].buttons, Platform::Buttons::OK);
        QVERIFY(!grid->Grid().Solved());
    }

    // The copy's views show the copied squares and their candidates at once.
    void copyFromShowsTheCopiedSquares() {
        wGrid* source = NewGrid();
        Put(source, 1, 5, true);
        Put(source, 2, 7);
        // The two marks ruled out by hand must travel with the copy. With the 5 and the 7 in the
        // same row, 3, 4, 6, 8 and 9 remain as candidates.
        Put(source, 3, 0, false, {1, 2});
        wGrid* copy = NewGrid();
        copy->CopyFrom(*source);
        QCOMPARE(copy->ctrlCells(1)->ValueText(), QString("5"));
        // The colour of a given shows that the lock was copied along with the value.
        QCOMPARE(copy->ctrlCells(1)->ValueColor(), copy->ctrlCells(1)->LockedColor());
        QCOMPARE(copy->ctrlCells(2)->ValueText(), QString("7"));
        QCOMPARE(Inhibited(CellOf(copy, 3)), (std::vector<int>{1, 2}));
        QCOMPARE(ShownMasks(copy->ctrlCells(3)), (std::vector<int>{3, 4, 6, 8, 9}));
    }

    // --- Undo journal ------------------------------------------------------------------------

    void undoAndRedoInANewWindow() {
        wGrid* grid = NewGrid();
        // Undo first looks for a cell view with the focus and only beeps without one, so the
        // message would not appear if this line were left out.
        grid->ctrlCells(1)->setFocus();
        grid->Undo();
        grid->Redo();
        QCOMPARE(Boxes().size(), std::size_t{2});
        QCOMPARE(Boxes()[0].text, std::string("Rien à annuler"));
        QCOMPARE(Boxes()[1].text, std::string("Rien à rétablir"));
        for (const auto& box : Boxes()) {
            QVERIFY(box.buttons == Platform::Buttons::OK);
            QVERIFY(box.icon == Platform::Icon::Information);
        }
    }

    // Undo and redo select the square they restored; at either end of the journal they say so.
    void undoAndRedoSelectTheRestoredSquare() {
        wGrid* grid = NewGrid();
        // Put makes no journal step, so the matching record is added by hand: square 12 from empty
        // to 7.
        Put(grid, 12, 7);
        grid->RegUndo("12|0|0|0|12|7|0|0");
        grid->ctrlCells(1)->setFocus();

        grid->Undo();
        QCOMPARE(CellOf(grid, 12).Value(), std::uint8_t{0});
        QCOMPARE(grid->ctrlCells(12)->ValueText(), QString());
        QCOMPARE(main->Cell(), grid->ctrlCells(12));
        QCOMPARE(Highlighted(grid), std::vector<int>{12});
        QCOMPARE(grid->focusWidget(), grid->ctrlCells(12));
        // Square 13 is in the same row, so it gets the 7 back as a candidate once the entry is
        // undone.
        QVERIFY(ShownMasks(grid->ctrlCells(13)) == (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
        grid->Undo();
        // Moves the selection away first, so that finding square 12 selected again can only be the
        // work of Redo.
        grid->ctrlCells(40)->DoSelect();
        grid->Redo();
        QCOMPARE(grid->ctrlCells(12)->ValueText(), QString("7"));
        QCOMPARE(main->Cell(), grid->ctrlCells(12));
        QCOMPARE(Highlighted(grid), std::vector<int>{12});
        QVERIFY(!grid->ctrlCells(13)->MaskVisible(7));
        grid->Redo();
        QCOMPARE(Boxes().size(), std::size_t{2});
        QCOMPARE(Boxes()[0].text, std::string("Rien à annuler"));
        QCOMPARE(Boxes()[1].text, std::string("Rien à rétablir"));
    }

    void undoNeedsACellViewWithTheFocus() {
        wGrid* grid = NewGrid();
        Put(grid, 12, 7);
        grid->RegUndo("12|0|0|0|12|7|0|0");
        // Gives the focus to the window itself, so that no cell view has it. Undo must then stop
        // before it touches the journal or the square.
        grid->setFocus();
        const int beeps = Scripted().beeps;
        grid->Undo();
        QCOMPARE(Scripted().beeps, beeps + 1);
        QCOMPARE(grid->Document().Journal().Position(), 1);
        QCOMPARE(CellOf(grid, 12).Value(), std::uint8_t{7});
        QVERIFY(Boxes().empty());
        // Redo asks nothing of the focus: at the end of the journal it says so.
        grid->Redo();
        QCOMPARE(Boxes().size(), std::size_t{1});
    }

    void aBrokenRecordIsReportedAndMovesThePosition() {
        wGrid* grid = NewGrid();
        // The record names square 99, which does not exist, so applying it fails.
        grid->RegUndo("99|0|0|0|99|1|0|0");
        grid->ctrlCells(1)->setFocus();
        grid->Undo();
        // The position goes back although nothing could be restored. If it stayed, each further
        // undo would meet the same record and the steps before it would be out of reach.
        QCOMPARE(grid->Document().Journal().Position(), 0);
        QCOMPARE(Boxes().size(), std::size_t{1});
        QCOMPARE(Boxes()[0].text, ErrorHandling::BuildErrorMessage("wGrid.Undo", 9));
    }

    void reinitAsksFirst() {
        wGrid* grid = NewGrid();
        Put(grid, 1, 5, true);
        // Not locked, so it counts as the player's entry and is what the reset removes, while the
        // locked 5 stays.
        Put(grid, 2, 6);
        // Makes the 6 disappear from the candidates of square 3, so that its return at the end
        // shows a refresh by Reinit itself.
        grid->UpdateGrid();
        const std::string question =
            "Attention, vous allez rétablir cette grille à son état initial.\r\nÊtes-vous "
            "sûr\u202F?";

        Scripted().answers.push_back(Platform::Answer::Cancel);
        grid->Reinit();
        QCOMPARE(Boxes().size(), std::size_t{1});
        QCOMPARE(Boxes()[0].text, question);
        QVERIFY(Boxes()[0].buttons == Platform::Buttons::OKCancel);
        QVERIFY(Boxes()[0].icon == Platform::Icon::Exclamation);
        // The second button is Cancel, so Enter alone does not throw the player's entries away.
        QCOMPARE(Boxes()[0].defaultButton, 2);
        QCOMPARE(CellOf(grid, 2).Value(), std::uint8_t{6});

        Scripted().answers.push_back(Platform::Answer::OK);
        grid->Reinit();
        QCOMPARE(grid->ctrlCells(1)->ValueText(), QString("5"));
        QCOMPARE(grid->ctrlCells(2)->ValueText(), QString());
        QVERIFY(grid->ctrlCells(3)->MaskVisible(6));
    }

    // --- Grid file ---------------------------------------------------------------------------

    // A saved grid opens in another window as it was shown, its candidates recomputed.
    void saveThenLoadShowsTheGridAgain() {
        wGrid* grid = NewGrid();
        Put(grid, 10, 3, true);
        Put(grid, 11, 0, false, {1, 2, 9});
        Put(grid, 81, 9);
        const std::string file = File("grille.cv3");
        QVERIFY(grid->SaveFile(file));
        // A successful save clears the mark that makes closing ask.
        QVERIFY(!grid->Grid().Modified());
        QVERIFY(Boxes().empty());

        wGrid* loaded = NewGrid();
        // Puts a step into the journal before loading. The step belongs to the former content, so
        // loading has to drop it, and the undo at the end must find nothing.
        loaded->RegUndo("1|0|0|0|1|1|0|0");
        QVERIFY(loaded->LoadFile(file));
        QCOMPARE(loaded->ctrlCells(10)->ValueText(), QString("3"));
        // The given comes back as a given, so the lock is part of what the file stores.
        QCOMPARE(loaded->ctrlCells(10)->ValueColor(), loaded->ctrlCells(10)->LockedColor());
        QCOMPARE(loaded->ctrlCells(81)->ValueText(), QString("9"));
        // 3 stands in the row, 1 2 9 are inhibited, 9 in the column.
        QCOMPARE(ShownMasks(loaded->ctrlCells(11)), (std::vector<int>{4, 5, 6, 7, 8}));
        loaded->ctrlCells(1)->setFocus();
        loaded->Undo();
        QCOMPARE(Boxes().back().text, std::string("Rien à annuler"));
    }

    // Loading reports nothing itself: a missing file is false, a malformed one throws.
    void loadLeavesTheReportToTheCaller() {
        wGrid* grid = NewGrid();
        QVERIFY(!grid->LoadFile(File("absent.cv3")));
        const std::string file = File("bad.cv3");
        // The line for square 2 has only two fields where the one for square 1 has three, and that
        // makes the file malformed.
        WriteWholeFile(file, "[]\r\n1=5|1|0\r\n2=3|0\r\n");
        // Stays 0 if nothing is thrown, so the comparison fails in that case too.
        long thrown = 0;
        try {
            grid->LoadFile(file);
        } catch (const ErrorHandling::AppError& e) {
            thrown = e.Number();
        }
        QCOMPARE(thrown, 5L);
        QVERIFY(Boxes().empty());
    }

    // Each row makes the save fail in its own way and names the error number the message must
    // carry.
    void aFailedSaveKeepsTheOldFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("number");
        QTest::newRow("read-only folder") << "read-only" << 70;
        QTest::newRow("missing folder") << "missing" << 76;
        QTest::newRow("target is a folder") << "folder" << 75;
    }
    void aFailedSaveKeepsTheOldFile() {
        QFETCH(QString, kind);
        QFETCH(int, number);
        wGrid* grid = NewGrid();
        Put(grid, 1, 5);
        const std::string folder = File("grilles");
        std::filesystem::create_directory(folder);
        std::string target = folder + "/ancienne.cv3";
        const std::string old = "[]\r\n1=9|1|0\r\n";
        // A file that already exists stands for the player's earlier work: its content is compared
        // byte for byte after the failed save.
        WriteWholeFile(target, old);
        bool saved = true;
        if (kind == "read-only") {
            // The folder may be read and entered but not written to. This is done before the
            // rights are given up, because only the owner or root may change them.
            std::filesystem::permissions(
                folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
            // Holds only to the end of this block, so the checks after it run with the usual
            // rights again.
            Unprivileged user;
            saved = grid->SaveFile(target);
        } else {
            if (kind == "missing") target = File("absent") + "/nouvelle.cv3";
            if (kind == "folder") target = folder;
            saved = grid->SaveFile(target);
        }
        QVERIFY(!saved);
        QCOMPARE(Boxes().size(), std::size_t{1});
        QCOMPARE(Boxes()[0].text, ErrorHandling::BuildErrorMessage("wGrid.SaveFile", number));
        QVERIFY(Boxes()[0].icon == Platform::Icon::Critical);
        QCOMPARE(ReadWholeFile(folder + "/ancienne.cv3"), old);
        // The changes exist only in the window now, so closing must still ask about them.
        QVERIFY(grid->Grid().Modified());
        // Nothing is left beside the old file.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        // Counts what lies beside the old file. More than one entry would mean that the failed
        // save left a partly written file behind.
        int entries = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder))
            ++entries;
        QCOMPARE(entries, 1);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// below it, or the program would not link.
CORVANE_QTEST_MAIN(wGridTest)
#include "wGridTest.moc"
