// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolBar>
#include <QUrl>
#include <functional>

#include "app/wMain.h"
#include "cellview/ctrlCell.h"
#include "document/wGrid.h"
#include "engine/ExcelProcs.h"
#include "engine/wCancel.h"
#include "model/RangeClass.h"
#include "model/clsGrid.h"
#include "services/ErrorHandling.h"
#include "services/IniParamProcs.h"
#include "support/MainWindowFixture.h"
#include "support/QtTestSupport.h"

// While the engine runs, only its progress window and message boxes take input: every command,
// key, drop and close that reaches the program from inside the engine's yield is refused.
class EngineRunGuardTest : public QObject, MainWindowFixture {
    Q_OBJECT

    wGrid* NewGrid() {
        main->mnuFileNew_Click();
        return main->ActiveGrid();
    }
    // Finds an action of the toolbar by its object name and returns the button the bar made for
    // it, so tests can send real mouse events. Null when the bar or the action is not found.
    QWidget* ToolButton(const char* key) {
        auto* bar = main->findChild<QToolBar*>("tbrTools");
        auto* action = bar ? bar->findChild<QAction*>(key) : nullptr;
        return action ? bar->widgetForAction(action) : nullptr;
    }
    // A progress window that exists but is hidden counts as none, so a null result can serve as
    // proof that the run was cancelled.
    static wCancel* ShownProgress() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* w = qobject_cast<wCancel*>(top); w && w->isVisible()) return w;
        return nullptr;
    }
    // Runs f once, at the engine's first yield.
    static void AtFirstYield(std::function<void()> f) {
        // The flag lives in the closure, so the lambda must be mutable to change it. The tests'
        // functions capture locals by reference, so the hook must not outlive the test; cleanup
        // clears it.
        Scripted().onYield = [f, done = false]() mutable {
            if (done) return;
            // Set before the call, so a yield reached while f runs does not start f again.
            done = true;
            f();
        };
    }
    static bool AnyBox(const std::string& start) {
        // rfind with position 0 can match only at the very start, which makes it a prefix test:
        // the rest of a box's text is free to vary.
        for (const auto& box : Scripted().boxes)
            if (box.text.rfind(start, 0) == 0) return true;
        return false;
    }

private slots:
    void init() {
        Start(Window::Active);
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        // Several tests expect exactly one attempt, so the engine's counters must start from zero.
        ExcelProcs::ResetStats();
    }
    void cleanup() {
        // Dropped before the window is closed, because the hook refers to locals of a test that
        // has already returned.
        Scripted().onYield = nullptr;
        Finish();
    }

    void outsideARunTheKeysAndButtonsAct() {
        // The checks below would pass on a dead shortcut: F5 and the toolbar do act here.
        IniParamProcs::WriteSetting("Options", "LevelAsk", "1");
        NewGrid();
        // Cancel declines the solve; the question having appeared is enough to show that F5 got
        // through.
        Scripted().answers = {Platform::Answer::Cancel};
        QTest::keyClick(main.get(), Qt::Key_F5);
        QVERIFY(AnyBox("Attention, vous allez résoudre la grille."));
        QVERIFY(ToolButton("mnuFileCreate"));
        QTest::mouseClick(ToolButton("mnuFileCreate"), Qt::LeftButton);
        // The grid opened above plus the generated one.
        QCOMPARE(main->Grids().size(), size_t(2));
    }

    void duringASolveEveryOtherInputIsRefused() {
        wGrid* other = NewGrid();
        wGrid* grid = NewGrid();
        // These start at values that fail the checks below, so the test cannot pass if the engine
        // never yields or the hook stops early.
        int beeps = -1;
        bool closeAccepted = true, boxClicked = false;
        // A QPointer turns null when its window is destroyed, so the later check shows that the
        // close event did not delete the grid being solved.
        QPointer<wGrid> solved(grid);
        AtFirstYield([&] {
            // A failing QVERIFY in the lambda leaves the lambda and not the test; the starting
            // values of the locals cover the rest.
            QVERIFY(ExcelProcs::Running());
            const int before = Scripted().beeps;
            QTest::keyClick(main.get(), Qt::Key_F5);                         // solve again
            QTest::mouseClick(ToolButton("mnuFileCreate"), Qt::LeftButton);  // generate
            QTest::mouseClick(ToolButton("mnuFileNew"), Qt::LeftButton);     // new grid
            QTest::keyClick(other->ctrlCells(2), Qt::Key_5);                 // a digit
            QTest::keyClick(main.get(), Qt::Key_N, Qt::ControlModifier);     // Ctrl+N
            QMimeData mime;
            mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(env->Dir() + "/x.cv3"))});
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(main.get(), &drop);
            beeps = Scripted().beeps - before;
            // A grid window's close box.
            QCloseEvent gridClose;
            // sendEvent delivers at once, so the event's accepted flag can be read on the next
            // line.
            QApplication::sendEvent(grid->parentWidget(), &gridClose);
            closeAccepted = gridClose.isAccepted();
            // A message box (the attempt-limit question is one) still takes clicks.
            QMessageBox box;
            QPushButton* ok = box.addButton(QMessageBox::Ok);
            box.show();
            // The spy counts the button's own signal, which shows that the click reached it and
            // was not swallowed as the others are.
            QSignalSpy clicked(ok, &QPushButton::clicked);
            QTest::mouseClick(ok, Qt::LeftButton);
            boxClicked = clicked.count() == 1;
        });
        Scripted().answers = {Platform::Answer::OK};  // "Attention, vous allez résoudre..."
        main->mnuHelpSolve_Click();
        // One per key or click; the drop, sent outside a drag, opens nothing and stays silent.
        QCOMPARE(beeps, 5);
        QVERIFY(!closeAccepted);
        QVERIFY(boxClicked);
        QVERIFY(solved);
        QVERIFY(grid->Grid().Solved());
        // Still empty: the 5 typed during the run was dropped, not held back until the end.
        QCOMPARE(int(other->Grid().Cells(2)->Value()), 0);
        QCOMPARE(main->Grids().size(), size_t(2));
        QCOMPARE(Scripted().boxes.size(), size_t(1));  // only the question before the solve
        // The F5 pressed during the run did not start a second solve.
        QCOMPARE(ExcelProcs::Stats().attempts, 1LL);
        QVERIFY(!ExcelProcs::Running());
        // After the run, input acts again.
        QTest::mouseClick(ToolButton("mnuFileNew"), Qt::LeftButton);
        // Two grids before the click, three after it.
        QCOMPARE(main->Grids().size(), size_t(3));
    }

    // One beep per refused action, however many events it makes: the modifier keys of a
    // shortcut, the release of a click and the shortcut the keys make beep no more.
    void eachRefusedActionBeepsOnce() {
        wGrid* grid = NewGrid();
        grid->ctrlCells(1)->DoSelect();
        // Sends Control as separate press and release events around the key, as a keyboard does,
        // so that a beep caused by the modifier alone would be counted.
        const auto withControl = [this](Qt::Key key) {
            QTest::keyPress(main.get(), Qt::Key_Control);
            QTest::keyClick(main.get(), key, Qt::ControlModifier);
            QTest::keyRelease(main.get(), Qt::Key_Control, Qt::ControlModifier);
        };
        std::vector<int> beeps;
        AtFirstYield([&] {
            // Measures each action by itself, so an extra beep in one cannot hide a missing beep
            // in another.
            const auto count = [&](const std::function<void()>& action) {
                const int before = Scripted().beeps;
                action();
                beeps.push_back(Scripted().beeps - before);
            };
            count([&] { QTest::mouseClick(main->cmdValue[3], Qt::LeftButton); });
            count([&] { withControl(Qt::Key_V); });
            count([&] { withControl(Qt::Key_N); });
            count([&] { withControl(Qt::Key_X); });
            count([&] { QTest::keyClick(main.get(), Qt::Key_F5); });
            count([&] { QTest::mouseClick(ToolButton("mnuFileNew"), Qt::LeftButton); });
        });
        Scripted().answers = {Platform::Answer::OK};
        main->mnuHelpSolve_Click();
        // One entry per action, in order. If the hook never ran, the vector would be empty and the
        // comparison would fail.
        QCOMPARE(beeps, std::vector<int>({1, 1, 1, 1, 1, 1}));
        QCOMPARE(main->Grids().size(), size_t(1));
    }

    void doubleGenerateAndF5DuringAGenerationAreRefused() {
        int beeps = -1;
        AtFirstYield([&] {
            const int before = Scripted().beeps;
            QTest::mouseClick(ToolButton("mnuFileCreate"), Qt::LeftButton);
            QTest::mouseDClick(ToolButton("mnuFileCreate"), Qt::LeftButton);
            QTest::keyClick(main.get(), Qt::Key_F5);
            beeps = Scripted().beeps - before;
        });
        // The settings must be in place before the click below, which starts the generation; the
        // hook above waits for its first yield.
        IniParamProcs::WriteSetting("Options", "LevelAsk", "1");
        IniParamProcs::WriteSetting("Options", "LevelValue", "4");
        QTest::mouseClick(ToolButton("mnuFileCreate"), Qt::LeftButton);
        // A lower bound, because the double click may count for more than one: one for the click,
        // at least one for the double click and one for F5 make 3.
        QVERIFY(beeps >= 3);  // the click, the double click's presses, F5
        QCOMPARE(main->Grids().size(), size_t(1));
        QCOMPARE(ExcelProcs::Stats().attempts, 1LL);  // one complete-grid fill: one generation
        QVERIFY(Scripted().boxes.empty());
    }

    void annulerStillCancelsAGeneration() {
        AtFirstYield([] {
            wCancel* progress = ShownProgress();
            QVERIFY(progress);
            QTest::mouseClick(progress->cmdCancel, Qt::LeftButton);
            // The window hides as soon as the button is clicked, while the engine is still inside
            // its yield.
            QVERIFY(!progress->isVisible());
        });
        // Level 1 never gives a unique puzzle: only Annuler ends this generation.
        IniParamProcs::WriteSetting("Options", "LevelAsk", "1");
        IniParamProcs::WriteSetting("Options", "LevelValue", "1");
        main->mnuFileCreate_Click();
        // A cancelled generation leaves no half-made grid behind.
        QCOMPARE(main->Grids().size(), size_t(0));
        // Annuler ends with the same message as a generation that ran out of time; quitting,
        // tested further down, does not.
        QVERIFY(AnyBox("Le temps de création est dépassé."));
    }

    void quitDuringASolveCancelsItThenAsksTheUsualQuestions() {
        NewGrid();
        bool closeAccepted = true, progressHidden = false;
        AtFirstYield([&] {
            QCloseEvent close;
            QApplication::sendEvent(main.get(), &close);
            closeAccepted = close.isAccepted();
            // The close is refused for the moment, yet it has already cancelled the run: the
            // progress window is gone before the engine gets control back.
            progressHidden = ShownProgress() == nullptr;
        });
        Scripted().answers = {Platform::Answer::OK};
        main->mnuHelpSolve_Click();
        QVERIFY(!closeAccepted);
        QVERIFY(progressHidden);
        // The window is still open when the solve returns. The postponed close goes through when
        // events are processed, which QTRY_VERIFY does below, so the next answer can be scripted
        // in between.
        QVERIFY(main->isVisible());
        // Then the close goes on: the solved grid is modified and offers to be saved.
        Scripted().boxes.clear();
        Scripted().answers = {Platform::Answer::No};
        QTRY_VERIFY(!main->isVisible());
        QCOMPARE(Scripted().boxes.size(), size_t(1));
        QCOMPARE(Scripted().boxes[0].buttons, Platform::Buttons::YesNoCancel);
        QVERIFY(main->Grids().empty());
    }

    void quitDuringAGenerationCancelsItWithoutTheTimeMessage() {
        bool closeAccepted = true;
        AtFirstYield([&] {
            QCloseEvent close;
            QApplication::sendEvent(main.get(), &close);
            closeAccepted = close.isAccepted();
        });
        IniParamProcs::WriteSetting("Options", "LevelAsk", "1");
        IniParamProcs::WriteSetting("Options", "LevelValue", "1");
        main->mnuFileCreate_Click();
        QVERIFY(!closeAccepted);
        // The player asked to leave, so the message that Annuler would bring must not appear.
        QVERIFY(!AnyBox("Le temps de création est dépassé."));
        QTRY_VERIFY(!main->isVisible());
        QVERIFY(main->Grids().empty());
    }

    void theEngineItselfRefusesASecondEntry() {
        RangeClass problem, answer;
        bool refused = false;
        AtFirstYield([&] {
            // The exception is caught inside the hook, so it does not travel up through the yield
            // into the solve already running. Only the invalid-argument number counts as a
            // refusal.
            try {
                ExcelProcs::SolveSheet(problem, answer);
            } catch (const ErrorHandling::AppError& e) {
                refused = e.Number() == ErrorHandling::errInvalidArgument;
            }
        });
        wGrid* grid = NewGrid();
        Scripted().answers = {Platform::Answer::OK};
        main->mnuHelpSolve_Click();
        QVERIFY(refused);
        // The refused second entry must not disturb the first: the outer solve still finishes its
        // grid and clears the running state.
        QVERIFY(grid->Grid().Solved());
        QVERIFY(!ExcelProcs::Running());
    }
};

CORVANE_QTEST_MAIN(EngineRunGuardTest)
#include "EngineRunGuardTest.moc"
