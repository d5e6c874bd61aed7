// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <random>

#include "app/wMain.h"
#include "cellview/ctrlCell.h"
#include "document/GridFileCodec.h"
#include "document/wGrid.h"
#include "model/clsCell.h"
#include "services/ErrorHandling.h"
#include "services/IniParamProcs.h"
#include "support/MainWindowFixture.h"
#include "support/QtTestSupport.h"

// Random user actions in the program, offscreen: keys, palette buttons, modes, undo and redo,
// duplicate, save and reopen, close with each answer. No action may end in an error box, nor
// let an exception out, and every saved file must read back as the window it came from.
// CORVANE_SOAK_ACTIONS and CORVANE_SOAK_SEED make the long run; the suite runs a short one.
class SoakTest : public QObject, MainWindowFixture {
    Q_OBJECT

    std::mt19937 random;
    std::deque<std::string> recent;  // the last actions, shown when one fails
    // Each count must end above zero, so a run whose draws reached no checked save, no reopen or
    // no close fails instead of passing without having tested them.
    long saves = 0, reopened = 0, closes = 0;

    // Gives 0 to n - 1; n must be positive, as a remainder by zero is undefined. The random
    // choices here go through this one generator, so the seed fixes them. Adding, removing or
    // moving a call shifts the later draws, and a seed noted earlier then plays other actions.
    int Draw(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }
    // Looks for an action of that object name whose first associated object is a menu, and passes
    // over one of the same name that is attached elsewhere first. The result is null when none
    // fits, and callers trigger it directly, so the name must belong to a menu entry.
    QAction* MenuItem(const char* name) {
        for (QAction* a : main->findChildren<QAction*>(name))
            if (!a->associatedObjects().isEmpty() &&
                qobject_cast<QMenu*>(a->associatedObjects()[0]))
                return a;
        return nullptr;
    }
    // Lists the actions from oldest to newest. Act records a name after its action has run, so a
    // message built during an action shows the ones that came before it.
    std::string Where() const {
        std::string all;
        for (const auto& a : recent)
            all += a + "; ";
        return all;
    }
    // The answer is drawn without regard to the question, so OK may also come back where Yes or No
    // was asked. The bound of Draw must stay equal to the length of the table.
    Platform::Answer AnyAnswer() {
        static const Platform::Answer all[] = {Platform::Answer::Yes, Platform::Answer::No,
                                               Platform::Answer::Cancel, Platform::Answer::OK};
        return all[Draw(4)];
    }
    // Six names, soak0.cv3 to soak5.cv3, are shared by the whole run, so later saves land on files
    // already there and a reopen has a fair chance of finding one.
    std::string NewPath() { return env->Path("soak" + std::to_string(Draw(6)) + ".cv3"); }

    // The file holds exactly what the window shows.
    void CheckSaved(wGrid* grid, const std::string& file) {
        // The parsed squares count from 0 and the grid's cells from 1, so cell 81 is compared with
        // squares[80]. QFAIL leaves just this function; the loop in randomActionsNeverFail notices
        // the failure and stops.
        const auto squares = GridFileCodec::ParseFile(ReadWholeFile(file));
        for (int i = 1; i <= 81; ++i)
            if (!(squares[static_cast<std::size_t>(i - 1)] ==
                  GridFileCodec::SquareOf(*grid->Grid().Cells(i))))
                QFAIL(qPrintable(
                    QString("square %1 of %2 differs; after %3")
                        .arg(i)
                        .arg(QString::fromStdString(file), QString::fromStdString(Where()))));
    }

    // One draw of 0 to 99 picks the action, and the width of each range is its weight: undo takes
    // 62 to 69, so 8 in 100. A draw below 4 with twelve windows open falls through to the
    // selection of a square. Answers are queued before the call that may ask for them, because the
    // call runs to its end before returning.
    void Act() {
        wGrid* grid = main->ActiveGrid();
        const int kind = Draw(100);
        std::string name;
        // Windows come and go; a dozen at most keeps a long run as fast as a short one.
        if (!grid || (kind < 4 && main->Grids().size() < 12)) {
            name = "new";
            main->mnuFileNew_Click();
        } else if (kind < 20) {
            const int i = 1 + Draw(81);
            name = "select " + std::to_string(i);
            grid->ctrlCells(i)->DoSelect();
        } else if (kind < 36) {
            const int d = Draw(10);
            name = "palette value " + std::to_string(d);
            if (auto* b = main->findChild<QPushButton*>(QString("cmdValue%1").arg(d))) b->click();
        } else if (kind < 44) {
            const int d = 1 + Draw(9);
            name = "palette mask " + std::to_string(d);
            if (auto* b = main->findChild<QPushButton*>(QString("cmdMask%1").arg(d))) b->click();
        } else if (kind < 56) {
            static const int keys[] = {Qt::Key_1,      Qt::Key_5,    Qt::Key_9,     Qt::Key_0,
                                       Qt::Key_Delete, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,
                                       Qt::Key_Down,   Qt::Key_A};
            const int key = keys[Draw(10)];
            name = "key " + std::to_string(key);
            // With no current cell the key goes to a random square of the active grid.
            ctrlCell* view = main->Cell() ? main->Cell() : grid->ctrlCells(1 + Draw(81));
            QTest::keyClick(view, static_cast<Qt::Key>(key));
        } else if (kind < 62) {
            const int m = Draw(3);
            name = "mode " + std::to_string(m);
            if (m == 0) main->mnuGridConfig_Click();
            if (m == 1) main->mnuGridHelpNone_Click();
            if (m == 2) main->mnuGridNoAutoMasks_Click();
        } else if (kind < 70) {
            name = "undo";
            main->mnuEditUndo_Click();
        } else if (kind < 76) {
            name = "redo";
            main->mnuEditRedo_Click();
        } else if (kind < 79) {
            name = "duplicate";
            // Copies stop at eight windows, while new grids may bring the number to twelve. Above
            // the limit the action is still recorded but does nothing.
            if (main->Grids().size() < 8) MenuItem("mnGridCopy")->trigger();
        } else if (kind < 81) {
            name = "reinit";
            Scripted().answers.push_back(AnyAnswer());
            MenuItem("mnuGridReinit")->trigger();
        } else if (kind < 89) {
            const std::string path = NewPath();
            // A grid without a path has to be saved under a new one; a grid with a path takes that
            // way one time in three.
            const bool as = grid->Path().empty() || Draw(3) == 0;
            name = std::string(as ? "save as " : "save ") + (as ? path : grid->Path());
            if (as) {
                Scripted().fileAnswers.push_back(path);
                MenuItem("mnuFileSaveAs")->trigger();
            } else {
                main->mnuFileSave_Click();
            }
            // The save counts when it leaves the grid unmodified and with a path, and that path is
            // the file compared.
            if (!grid->Grid().Modified() && !grid->Path().empty()) {
                ++saves;
                CheckSaved(grid, grid->Path());
            }
        } else if (kind < 94) {
            const std::string path = grid->Path().empty() ? NewPath() : grid->Path();
            name = "reopen " + path;
            // A path drawn before anything was saved there is passed over, so no reopen is counted
            // for it.
            if (std::filesystem::exists(path)) {
                Scripted().answers.push_back(AnyAnswer());
                if (main->OpenGridFile(QString::fromStdString(path))) {
                    ++reopened;
                    // The active grid is asked for again, since `grid` is the window that was
                    // active before the file was opened.
                    CheckSaved(main->ActiveGrid(), path);
                }
            }
        } else {
            const Platform::Answer answer = AnyAnswer();
            name = "close, answer " + std::to_string(static_cast<int>(answer));
            // Read before the call, because the grid may be gone once its window has closed.
            const bool wasModified = grid->Grid().Modified();
            Scripted().answers.push_back(answer);
            // An untitled grid needs a file name if the answer leads to a save.
            if (grid->Path().empty()) Scripted().fileAnswers.push_back(NewPath());
            const std::string path = grid->Path();
            const bool closed = main->CloseGridWindow(grid);
            ++closes;
            // A Yes that saved wrote what the window showed; a Cancel keeps the window.
            if (wasModified && answer == Platform::Answer::Cancel)
                QVERIFY2(!closed, Where().c_str());
            // With nothing to save, even a queued Cancel must not hold the window open.
            if (!wasModified) QVERIFY2(closed, Where().c_str());
        }
        // An action may ask fewer questions than it queued answers for. What is left has to go, or
        // the next action would take it as its own answer.
        Scripted().answers.clear();
        Scripted().fileAnswers.clear();
        recent.push_back(name);
        if (recent.size() > 12) recent.pop_front();
    }

private slots:
    void init() { Start(); }
    void cleanup() { Finish(); }

    void randomActionsNeverFail() {
        const long actions = FromEnv("CORVANE_SOAK_ACTIONS", 400);
        const long seed = FromEnv("CORVANE_SOAK_SEED", 20261218);
        random.seed(static_cast<unsigned>(seed));
        for (long n = 0; n < actions; ++n) {
            // Boxes from this index on belong to the current action, including those raised while
            // its posted events run.
            const std::size_t before = Scripted().boxes.size();
            try {
                Act();
            } catch (const std::exception& e) {
                QFAIL(qPrintable(QString("exception %1 after %2")
                                     .arg(e.what(), QString::fromStdString(Where()))));
            }
            // QFAIL and QVERIFY2 inside Act return from Act alone, so without this line the loop
            // would go on after a failure.
            if (QTest::currentTestFailed()) return;
            // As between two clicks of a user: closed windows go, posted events run.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // processEvents does not deliver deferred deletions by itself, hence the separate call
            // before it.
            QCoreApplication::processEvents();
            // Questions and information are expected; an error box is not.
            for (std::size_t b = before; b < Scripted().boxes.size(); ++b)
                QVERIFY2(Scripted().boxes[b].icon != Platform::Icon::Critical,
                         qPrintable(QString::fromStdString(Scripted().boxes[b].text + " after " +
                                                           Where())));
            // Clearing is harmless here, at the end of a turn, because `before` is taken afresh at
            // the start of the next one.
            if (Scripted().boxes.size() > 1000) Scripted().boxes.clear();
        }
        qInfo("%ld actions, seed %ld: %ld checked saves, %ld reopened files, %ld closes", actions,
              seed, saves, reopened, closes);
        // With 400 actions about 32 draws fall on save, 20 on reopen and 24 on close. A much
        // shorter run can miss one of them and fail here without any fault in the program.
        QVERIFY(saves > 0 && reopened > 0 && closes > 0);
    }
};

CORVANE_QTEST_MAIN(SoakTest)
#include "SoakTest.moc"
