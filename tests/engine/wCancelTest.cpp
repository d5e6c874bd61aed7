// SPDX-License-Identifier: GPL-3.0-or-later
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>

#include "EngineTestSupport.h"
#include "engine/ExcelProcs.h"
#include "engine/wCancel.h"
#include "support/QtTestSupport.h"

// Tests the progress dialog shown during a solve: its controls, the progress it displays, its role
// as the progress sink of ExcelProcs, and the ways to dismiss it. The dialog is the current sink
// from construction to destruction, whether or not it is visible. The last test runs a real solve
// and clicks the button from inside it, through the scripted yield hook. Qt Test calls init before
// each test function and data row, so scripted state and statistics start afresh.
class wCancelTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        env = std::make_unique<TempEnv>();
        Scripted().Reset();
        ExcelProcs::ResetStats();
    }

    void controls() {
        // Declared before w so that w is destroyed first; a parent destroyed first would try to
        // delete a child that lives on the stack.
        QWidget owner;
        wCancel w(&owner);
        QCOMPARE(w.windowTitle(), QStringLiteral("Calcul en cours..."));
        QCOMPARE(w.parentWidget(), &owner);
        QVERIFY(!w.isModal());
        QCOMPARE(w.pbProgress->minimum(), 0);
        QCOMPARE(w.pbProgress->maximum(), 100);
        QCOMPARE(w.pbProgress->value(), 0);
        QCOMPARE(w.cmdCancel->text(), QStringLiteral("Annuler"));
        QVERIFY(w.cmdCancel->isDefault());
        QVERIFY(!w.testAttribute(Qt::WA_DeleteOnClose));
    }

    void progressValues() {
        wCancel w;
        w.SetProgress(37.6f);
        QCoreApplication::processEvents();
        QCOMPARE(w.pbProgress->value(), 38);
        w.SetProgress(2.5f);  // halves go to the even neighbour
        QCoreApplication::processEvents();
        QCOMPARE(w.pbProgress->value(), 2);
        w.SetProgress(10.0f);
        // QProgressBar ignores values outside its range, so reaching 100 below means 250 was
        // brought down to the maximum before it got to the bar.
        w.SetProgress(250.0f);
        QCOMPARE(w.pbProgress->value(), 2);  // not before events are let through
        QCoreApplication::processEvents();
        QCOMPARE(w.pbProgress->value(), 100);
    }

    void installedAsTheSinkWhileItLives() {
        QCOMPARE(ExcelProcs::CurrentProgressSink(), nullptr);
        {
            auto w = std::make_unique<wCancel>();
            QCOMPARE(ExcelProcs::CurrentProgressSink(), w.get());
            QVERIFY(!w->ProgressVisible());
            w->show();
            QVERIFY(w->ProgressVisible());
        }
        QCOMPARE(ExcelProcs::CurrentProgressSink(), nullptr);
    }

    void hidesOnButtonEnterAndEscape_data() {
        QTest::addColumn<int>("key");  // 0: a click
        QTest::newRow("click") << 0;
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }

    void hidesOnButtonEnterAndEscape() {
        QFETCH(int, key);
        QWidget owner;
        // QPointer turns null if the dialog is deleted, which lets the test tell hiding from
        // deletion.
        QPointer<wCancel> w = new wCancel(&owner);
        QSignalSpy finished(w.data(), &QDialog::finished);
        w->show();
        w->activateWindow();
        QVERIFY(w->isVisible());
        if (key == 0) {
            QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
        } else {
            // Keys go to the focused child if there is one, as they would for a user, otherwise to
            // the dialog itself.
            QWidget* target = w->focusWidget() ? w->focusWidget() : w.data();
            QTest::keyClick(target, Qt::Key(key));
        }
        QVERIFY(!w.isNull());
        QVERIFY(!w->isVisible());
        // QDialog emits finished when it is accepted or rejected; none here means the dialog was
        // merely hidden.
        QCOMPARE(finished.count(), 0);
        QCOMPARE(ExcelProcs::CurrentProgressSink(), w.data());
        delete w.data();
    }

    void aClickDuringASolveCancelsIt() {
        // The attempt ends on its time limit at its first look at the clock, after the click.
        ExcelProcs::detail::SetFillClock([]() -> ExcelProcs::detail::Clock::time_point {
            // Each read is an hour after the one before: 1 h, 2 h, 3 h.
            static int reads = 0;
            return ExcelProcs::detail::Clock::time_point{} + std::chrono::hours(++reads);
        });
        const std::string puzzle = PuzzleFromSet("easy.txt", 1);
        RangeClass problem, answer;
        LoadPuzzle(puzzle, problem, answer);
        wCancel w;
        w.show();
        // SolveSheet blocks this thread, so the click has to come from within it. Once the dialog
        // is hidden, further yields do nothing.
        Scripted().onYield = [&w] {
            if (w.isVisible()) QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
        };
        ExcelProcs::SolveSheet(problem, answer);
        QVERIFY(ExcelProcs::Cancelled());
        QVERIFY(!w.isVisible());
        QCOMPARE(ExcelProcs::Stats().attempts, 1LL);
        QVERIFY(Scripted().boxes.empty());
        std::string givens = puzzle;
        // The answer still shows just the givens: a cancelled solve writes no digits it found.
        QCOMPARE(RangeLine(answer), givens);
        // The hook holds a reference to w, so it is cleared before w goes out of scope.
        Scripted().onYield = nullptr;
        ExcelProcs::detail::SetFillClock(nullptr);
    }

private:
    std::unique_ptr<TempEnv> env;
};

CORVANE_QTEST_MAIN(wCancelTest)
#include "wCancelTest.moc"
