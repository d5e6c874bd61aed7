// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDropEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "app/wMain.h"
#include "cellview/ctrlCell.h"
#include "document/GridDocument.h"
#include "document/GridFileCodec.h"
#include "document/wGrid.h"
#include "engine/ExcelProcs.h"
#include "model/clsCell.h"
#include "services/IniParamProcs.h"
#include "support/MainWindowFixture.h"
#include "support/QtTestSupport.h"

// Random user events sent the way the system sends them: keys to the focused control, mouse
// clicks on squares, palette buttons and toolbar buttons, menu items, saves and reopenings of the
// grid files, answers to every question and dialog at random, files dropped on the main window,
// close boxes; some of them while the
// engine runs (the progress window's yield lets them through). No event may end in an error box
// from the program's own code or let an exception out, and every saved file must reopen equal to
// the window that saved it. A close box keeps a modified window whose question was cancelled,
// and closes an unmodified one without a question. CORVANE_FUZZ_EVENTS and CORVANE_FUZZ_SEED
// make the long run.
class GuiEventFuzzTest : public QObject, MainWindowFixture {
    Q_OBJECT

    std::mt19937 random;
    // The dialogs' answers draw apart, so the events do not depend on how often the watch ran.
    std::mt19937 dialogRandom;
    long seed = 0;
    std::deque<std::string> recent;  // the last events, shown when one fails
    long sent = 0, duringRuns = 0, saves = 0, dialogs = 0, closes = 0;
    bool inRun = false;
    QTimer* modalWatch = nullptr;

    int Draw(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }
    int DrawDialog(int n) { return static_cast<int>(dialogRandom() % static_cast<unsigned>(n)); }
    void Note(const std::string& what) {
        recent.push_back(what);
        if (recent.size() > 16) recent.pop_front();
    }
    QString Where() const {
        QString all = QString("seed %1, event %2: ").arg(seed).arg(sent);
        for (const auto& a : recent)
            all += QString::fromStdString(a) + "; ";
        return all;
    }
    std::string SomePath() { return env->Path("fuzz" + std::to_string(Draw(5)) + ".cv3"); }

    Platform::Answer AnyAnswer() {
        static const Platform::Answer all[] = {Platform::Answer::Yes, Platform::Answer::No,
                                               Platform::Answer::Cancel, Platform::Answer::OK};
        return all[Draw(4)];
    }
    // Answers for whatever the next event asks through the platform.
    void QueueAnswers() {
        Scripted().answers.clear();
        Scripted().fileAnswers.clear();
        for (int i = 0; i < 3; ++i) {
            Scripted().answers.push_back(AnyAnswer());
            Scripted().fileAnswers.push_back(Draw(4) == 0 ? std::string() : SomePath());
        }
    }

    // Real dialogs (preferences, difficulty, printer choice) get random clicks on their buttons,
    // Escape or Return; a dialog still open after a few is closed.
    void WatchModals() {
        modalWatch = new QTimer(this);
        modalWatch->setInterval(2);
        connect(modalWatch, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            ++dialogs;
            const auto buttons = dialog->findChildren<QPushButton*>();
            const int pick = DrawDialog(8);
            if (pick < 4 && !buttons.isEmpty()) {
                QPushButton* b = buttons[DrawDialog(static_cast<int>(buttons.size()))];
                Note("dialog click " + b->text().toStdString());
                if (b->isVisible() && b->isEnabled()) QTest::mouseClick(b, Qt::LeftButton);
            } else if (pick < 6) {
                Note("dialog Escape");
                QTest::keyClick(dialog, Qt::Key_Escape);
            } else if (pick < 7) {
                Note("dialog Return");
                QTest::keyClick(dialog, Qt::Key_Return);
            } else {
                Note("dialog closed");
                dialog->reject();
            }
        });
        modalWatch->start();
    }

    QList<QAction*> MenuItems() const {
        QList<QAction*> items;
        for (QMenu* menu : main->menuBar()->findChildren<QMenu*>())
            for (QAction* a : menu->actions()) {
                const QString name = a->objectName();
                // Quitting ends the run, printing goes to a printer.
                if (a->isSeparator() || !a->isVisible() || name == "mnuFileQuit" ||
                    name.startsWith("mnuFilePrint") || name == "mnuFileBooklet")
                    continue;
                items << a;
            }
        return items;
    }

    QAction* MenuItem(const QString& name) const {
        for (QAction* a : MenuItems())
            if (a->objectName() == name) return a;
        return nullptr;
    }

    // One user event. Menu items and close boxes are left out while the engine runs: they are
    // no input events there (a menu cannot open), the input filter refuses the rest.
    void SendEvent() {
        ++sent;
        QueueAnswers();
        QWidget* focus = QApplication::focusWidget();
        wGrid* grid = main->ActiveGrid();
        const int kind = Draw(100);
        if (kind < 22) {
            static const Qt::Key keys[] = {
                Qt::Key_1,         Qt::Key_4,    Qt::Key_9,      Qt::Key_0,      Qt::Key_Delete,
                Qt::Key_Backspace, Qt::Key_Left, Qt::Key_Right,  Qt::Key_Up,     Qt::Key_Down,
                Qt::Key_Space,     Qt::Key_A,    Qt::Key_Escape, Qt::Key_Return, Qt::Key_Tab,
                Qt::Key_F2,        Qt::Key_Home, Qt::Key_End};
            const Qt::Key key = keys[Draw(std::size(keys))];
            const Qt::KeyboardModifiers mods =
                Draw(6) == 0 ? Qt::ShiftModifier
                             : (Draw(8) == 0 ? Qt::ControlModifier : Qt::NoModifier);
            Note("key " + QKeySequence(key | mods).toString().toStdString());
            QTest::keyClick(focus ? focus : main.get(), key, mods);
        } else if (kind < 40) {
            if (!grid) return;
            const int i = 1 + Draw(81);
            ctrlCell* view = grid->ctrlCells(i);
            Note("click square " + std::to_string(i));
            if (view && view->isVisible())
                QTest::mouseClick(
                    view, Draw(5) == 0 ? Qt::RightButton : Qt::LeftButton, {},
                    QPoint(Draw(std::max(1, view->width())), Draw(std::max(1, view->height()))));
        } else if (kind < 54) {
            const auto buttons = main->findChildren<QPushButton*>();
            if (buttons.isEmpty()) return;
            QPushButton* b = buttons[Draw(static_cast<int>(buttons.size()))];
            Note("palette " + b->objectName().toStdString());
            if (b->isVisible() && b->isEnabled()) QTest::mouseClick(b, Qt::LeftButton);
        } else if (kind < 63) {
            const auto buttons = main->findChildren<QToolButton*>();
            if (buttons.isEmpty()) return;
            QToolButton* b = buttons[Draw(static_cast<int>(buttons.size()))];
            Note("toolbar " + b->toolTip().toStdString());
            if (b->isVisible() && b->isEnabled()) QTest::mouseClick(b, Qt::LeftButton);
        } else if (kind < 79) {
            if (inRun) return;
            const auto items = MenuItems();
            QAction* a = items[Draw(static_cast<int>(items.size()))];
            Note("menu " + a->objectName().toStdString());
            a->trigger();
        } else if (kind < 85) {
            // Saves come often enough that every run checks some files; with no window to
            // save, a new one comes instead.
            if (inRun) return;
            if (!grid) {
                Note("new");
                if (QAction* a = MenuItem("mnuFileNew")) a->trigger();
                return;
            }
            const bool as = grid->Path().empty() || Draw(3) == 0;
            Note(as ? "save as" : "save");
            if (QAction* a = MenuItem(as ? "mnuFileSaveAs" : "mnuFileSave")) a->trigger();
        } else if (kind < 89) {
            if (inRun) return;
            const std::string path = SomePath();
            if (!std::filesystem::exists(path)) return;
            Note("reopen " + path);
            main->OpenGridFile(QString::fromStdString(path));
        } else if (kind < 93) {
            if (inRun) return;
            Drop();
        } else {
            if (inRun) return;
            const auto subs = main->findChildren<QMdiSubWindow*>();
            if (subs.isEmpty()) return;
            QMdiSubWindow* sub = subs[Draw(static_cast<int>(subs.size()))];
            Note("close box");
            auto* closing = qobject_cast<wGrid*>(sub->widget());
            const bool wasModified = closing && closing->Grid().Modified();
            // The question, if any, takes the first queued answer.
            const Platform::Answer answer = Scripted().answers.front();
            QPointer<wGrid> alive(closing);
            sub->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (!closing) return;
            ++closes;
            const auto grids = main->Grids();
            const bool stays = !alive.isNull() &&
                               std::find(grids.begin(), grids.end(), alive.data()) != grids.end();
            if (!wasModified)
                QVERIFY2(!stays, qPrintable("an unmodified window stayed open; " + Where()));
            if (wasModified && answer == Platform::Answer::Cancel)
                QVERIFY2(stays, qPrintable("a cancelled close closed the window; " + Where()));
        }
    }

    void Drop() {
        QMimeData data;
        QList<QUrl> urls;
        const int n = 1 + Draw(2);
        for (int i = 0; i < n; ++i) {
            const int what = Draw(3);
            std::string path = SomePath();
            if (what == 1) {
                path = env->Path("photo.cv3");
                WriteWholeFile(path, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
            }
            if (what == 2) path = env->Path("absent.cv3");
            urls << QUrl::fromLocalFile(QString::fromStdString(path));
        }
        data.setUrls(urls);
        Note("drop " + std::to_string(n));
        const QPoint at(main->width() / 2, main->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(main.get(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(main.get(), &drop);
    }

    // The windows and whether they were modified, before the last event.
    std::vector<std::pair<QPointer<wGrid>, bool>> before;
    void Remember() {
        before.clear();
        for (wGrid* grid : main->Grids())
            before.emplace_back(grid, grid->Grid().Modified());
    }
    // A window that has just been saved, or just opened, shows what its file holds, and the file
    // read again gives the same squares. (A window whose file another one saved over later is
    // not looked at again: saving it would ask first.)
    void CheckSavedWindows() {
        for (wGrid* grid : main->Grids()) {
            if (grid->Path().empty() || grid->Grid().Modified()) continue;
            const auto was = std::find_if(before.begin(), before.end(),
                                          [&](const auto& p) { return p.first == grid; });
            if (was != before.end() && !was->second) continue;  // neither saved nor new
            const auto squares = GridFileCodec::ParseFile(ReadWholeFile(grid->Path()));
            GridDocument reopened;
            QVERIFY2(reopened.LoadFile(grid->Path()), qPrintable(Where()));
            ++saves;
            for (int i = 1; i <= 81; ++i) {
                const auto shown = GridFileCodec::SquareOf(*grid->Grid().Cells(i));
                QVERIFY2(squares[static_cast<std::size_t>(i - 1)] == shown &&
                             GridFileCodec::SquareOf(*reopened.Grid().Cells(i)) == shown,
                         qPrintable(QString("square %1 of %2 differs from its window; %3")
                                        .arg(i)
                                        .arg(QString::fromStdString(grid->Path()), Where())));
            }
        }
    }

private slots:
    void init() { Start(Window::Active); }
    void cleanup() {
        delete modalWatch;
        modalWatch = nullptr;
        Scripted().onYield = nullptr;
        Finish();
    }

    void randomEventsNeverFail() {
        const long events = FromEnv("CORVANE_FUZZ_EVENTS", 600);
        seed = FromEnv("CORVANE_FUZZ_SEED", 20261218);
        random.seed(static_cast<unsigned>(seed));
        dialogRandom.seed(static_cast<unsigned>(seed) + 1);
        IniParamProcs::WriteSetting("Options", "NoSplash", "1");
        main->Startup("");
        WatchModals();
        // A share of the events comes while the engine runs, at its yields.
        Scripted().onYield = [this] {
            if (inRun || Draw(40) != 0) return;
            inRun = true;
            ++duringRuns;
            SendEvent();
            inRun = false;
        };
        for (long n = 0; n < events; ++n) {
            Remember();
            const std::size_t boxes = Scripted().boxes.size();
            try {
                SendEvent();
            } catch (const std::exception& e) {
                QFAIL(qPrintable(QString("exception %1; %2").arg(e.what(), Where())));
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            // Questions, information and the critical notices the program gives by design
            // (a vanished recent file, a cancelled generation) are expected; a report of a
            // failure in its own code is not.
            for (std::size_t b = boxes; b < Scripted().boxes.size(); ++b)
                QVERIFY2(
                    Scripted().boxes[b].text.rfind("Error Nr", 0) != 0,
                    qPrintable(QString::fromStdString(Scripted().boxes[b].text) + "; " + Where()));
            if (Scripted().boxes.size() > 1000) Scripted().boxes.clear();
            CheckSavedWindows();
            if (QTest::currentTestFailed()) return;
        }
        qInfo(
            "%ld events, seed %ld: %ld during engine runs, %ld dialog answers, %ld saved "
            "windows checked, %ld closes",
            sent, seed, duringRuns, dialogs, saves, closes);
        // The run reached what it checks.
        QVERIFY(saves > 0 && closes > 0);
    }
};

CORVANE_QTEST_MAIN(GuiEventFuzzTest)
#include "GuiEventFuzzTest.moc"
