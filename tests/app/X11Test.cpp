// SPDX-License-Identifier: GPL-3.0-or-later
// Checks against a real X server (the test runs under tests/support/with-xvfb.sh): the titles the
// window manager reads, the grid windows following the frame's size, and the help window going
// with the program.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <memory>

#include <QApplication>
#include <QLabel>
#include <QMenu>

#include "app/HintCommand.h"
#include "app/PlayAids.h"
#include "app/wHelp.h"
#include "app/wMain.h"
#include "cellview/ctrlCell.h"
#include "document/wGrid.h"
#include "model/clsCell.h"
#include "services/IniParamProcs.h"
#include "support/QtTestSupport.h"

namespace {

QString Run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The _NET_WM_NAME of every mapped top-level window of the server.
QStringList MappedTitles() {
    QStringList titles;
    const QString tree = Run("xwininfo", {"-root", "-children"});
    static const QRegularExpression idRe(R"(^\s+(0x[0-9a-f]+)\s)",
                                         QRegularExpression::MultilineOption);
    for (auto it = idRe.globalMatch(tree); it.hasNext();) {
        const QString id = it.next().captured(1);
        if (!Run("xwininfo", {"-id", id}).contains("Map State: IsViewable")) continue;
        const QString prop = Run("xprop", {"-id", id, "_NET_WM_NAME"});
        static const QRegularExpression nameRe(R"re(= "(.*)"\s*$)re");
        const auto m = nameRe.match(prop);
        if (m.hasMatch()) titles << m.captured(1);
    }
    return titles;
}

// Starts the program itself and returns the titles of its mapped windows once they are the
// expected ones, or as they are after ten seconds.
QStringList TitlesOfTheProgram(const QStringList& args, const QStringList& expected) {
    QProcess program;
    program.start(QString::fromLocal8Bit(qgetenv("CORVANE_EXE")), args);
    if (!program.waitForStarted(10000)) return {"(not started)"};
    QStringList titles;
    for (int i = 0; i < 100 && titles != expected; ++i) {
        QTest::qWait(100);
        titles = MappedTitles();
    }
    program.kill();
    program.waitForFinished(10000);
    return titles;
}

// A key as the player presses it: to the open menu, else to whatever has the focus.
void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* target = QApplication::activePopupWidget();
    if (!target) target = QApplication::focusWidget();
    if (!target) target = QApplication::activeWindow();
    QVERIFY2(target, "no window takes the keys");
    QTest::keyClick(target, Qt::Key(key), mods);
    QApplication::processEvents();
}

// The item of the Grille menu at the given place, chosen from the keyboard: Alt+G, then down.
void GridMenuItem(int downs) {
    Press(Qt::Key_G, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    for (int i = 0; i < downs; ++i)
        Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

}  // namespace

class X11Test : public QObject {
    Q_OBJECT

    std::unique_ptr<TempEnv> env;

private slots:
    void initTestCase() { QVERIFY(QGuiApplication::platformName() == "xcb"); }
    void init() {
        env = std::make_unique<TempEnv>();
        Scripted().Reset();
    }
    void cleanup() { env.reset(); }

    void windowTitlesAreTheProgramsOwn() {
        IniParamProcs::WriteSetting("Options", "NoSplash", "1");
        const QStringList main = {"Corvane 3"};
        QCOMPARE(TitlesOfTheProgram({}, main), main);
        const std::string file = env->Path("Grille du jour.cv3");
        WriteWholeFile(file, "[]\r\n1=5|1|0\r\n");
        const QStringList grid = {"Corvane - Grille du jour"};
        QCOMPARE(TitlesOfTheProgram({QString::fromStdString(file)}, grid), grid);
    }

    void gridWindowsFollowTheFrame() {
        wMain main;
        main.resize(900, 700);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.mnuFileNew_Click();
        QMdiSubWindow* sub = main.MdiArea()->subWindowList().value(0);
        QVERIFY(sub);
        for (const QSize size : {QSize(1200, 900), QSize(700, 500), QSize(1000, 800)}) {
            main.resize(size);
            QTRY_COMPARE(main.size(), size);
            QTest::qWait(50);
            QCOMPARE(sub->geometry(), QRect(QPoint(0, 0), main.MdiArea()->viewport()->size()));
        }
        Scripted().answers = {Platform::Answer::No};
    }

    // A whole game from the keyboard at the smallest screen the program is made for: generated
    // from the welcome panel, a clash shown as it is typed, a pause, hints to the end with
    // every hint whole in its strip, and Ctrl+W back to the welcome panel.
    void aWholeGameFromTheKeyboardAt1024By768() {
        IniParamProcs::WriteSetting("Options", "LevelAsk", "1");
        IniParamProcs::WriteSetting("Options", "LevelValue", "7");
        IniParamProcs::WriteSetting("Options", "NoSplash", "1");
        wMain main;
        main.resize(1024, 768);
        main.show();
        main.Startup({});
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QTRY_COMPARE(main.size(), QSize(1024, 768));
        QFrame* welcome = main.Aids()->Invitation();
        QVERIFY(welcome->isVisible());

        Press(Qt::Key_Return);  // "Générer une grille"
        wGrid* grid = main.ActiveGrid();
        QVERIFY(grid);
        QVERIFY(!welcome->isVisible());
        main.activateWindow();  // the progress window has come and gone
        QVERIFY(QTest::qWaitForWindowActive(&main));
        if (!QApplication::focusWidget()) grid->ctrlCells(1)->setFocus();

        // Help digits hidden (second item of the Grille menu): a digit its row holds goes in,
        // and both it and the digit it repeats show the clash at once.
        GridMenuItem(1);
        QVERIFY(main.mnuGridHelpNone->isChecked());
        Press(Qt::Key_Right);  // selects the square that has the focus
        QVERIFY(main.Cell());
        int square = 0, given = 0, digit = 0;
        for (int i = 1; i <= 81 && !square; ++i) {
            if (grid->Grid().Cells(i)->Value()) continue;
            for (int j = (i - 1) / 9 * 9 + 1; j <= (i - 1) / 9 * 9 + 9 && !square; ++j)
                if (const int v = grid->Grid().Cells(j)->Value()) square = i, given = j, digit = v;
        }
        QVERIFY(square);
        const int from = main.Cell()->Cell()->GridIndex();
        for (int r = (from - 1) / 9; r < (square - 1) / 9; ++r)
            Press(Qt::Key_Down);
        for (int r = (from - 1) / 9; r > (square - 1) / 9; --r)
            Press(Qt::Key_Up);
        for (int c = (from - 1) % 9; c < (square - 1) % 9; ++c)
            Press(Qt::Key_Right);
        for (int c = (from - 1) % 9; c > (square - 1) % 9; --c)
            Press(Qt::Key_Left);
        QCOMPARE(main.Cell(), grid->ctrlCells(square));
        Press(Qt::Key_0 + digit);
        QCOMPARE(int(grid->Grid().Cells(square)->Value()), digit);
        QVERIFY(grid->ctrlCells(square)->Conflict());
        QVERIFY(grid->ctrlCells(given)->Conflict());
        Press(Qt::Key_Delete);
        QVERIFY(!grid->ctrlCells(given)->Conflict());
        GridMenuItem(1);
        QVERIFY(!main.mnuGridHelpNone->isChecked());

        // Pause, and any key resumes without entering anything.
        Press(Qt::Key_Pause);
        QVERIFY(grid->Paused());
        QVERIFY(!grid->Clock().Running());
        Press(Qt::Key_1);
        QVERIFY(!grid->Paused());
        QCOMPARE(int(grid->Grid().Cells(square)->Value()), 0);

        // Hints to the end: each one whole in its strip, inside the window.
        auto* hints = main.findChild<HintCommand*>();
        auto* strip = main.findChild<QLabel*>("hint");
        int presses = 0;
        while (!grid->Grid().Verified() && presses < 400) {
            Press(Qt::Key_F2);
            ++presses;
            const QString text = hints->Text();
            QVERIFY2(!text.isEmpty(), "a hint press showed nothing");
            QVERIFY(strip->isVisible());
            QVERIFY(main.rect().contains(QRect(strip->mapTo(&main, QPoint(0, 0)), strip->size())));
            const int m = strip->margin();
            const QRect inside = strip->contentsRect().adjusted(m, m, -m, -m);
            const QRect needed = strip->fontMetrics().boundingRect(
                QRect(0, 0, inside.width(), 10000), Qt::TextWordWrap, text);
            QVERIFY2(needed.width() <= inside.width() && needed.height() <= inside.height(),
                     qPrintable(text));
        }
        QVERIFY(grid->Grid().Verified());
        QVERIFY(QString::fromStdString(Scripted().boxes.back().text)
                    .startsWith("Il n'y a aucune erreur."));

        // Ctrl+W, no saving, and the welcome panel is back with Return ready.
        Scripted().answers = {Platform::Answer::No};
        Press(Qt::Key_W, Qt::ControlModifier);
        QTRY_VERIFY(main.Grids().empty());
        QTRY_VERIFY(welcome->isVisible());
        QVERIFY(QApplication::focusWidget() &&
                QApplication::focusWidget()->objectName() == "invitationCreate");
    }

    // Quitting with the help open ends the program: the event loop returns.
    void helpWindowEndsWithTheProgram() {
        auto* main = new wMain;
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        wHelp::ShowContext(0);
        QPointer<wHelp> help = wHelp::Instance();
        QVERIFY(help && QTest::qWaitForWindowExposed(help.data()));
        bool stuck = false;
        QTimer::singleShot(0, main, [main] { main->mnuFileQuit_Click(); });
        QTimer::singleShot(5000, qApp, [&stuck] {
            stuck = true;
            qApp->exit(1);
        });
        const int rc = qApp->exec();
        QVERIFY2(!stuck, "the program kept running after Quitter");
        QCOMPARE(rc, 0);
        QVERIFY(!help || !help->isVisible());
        delete main;
        QVERIFY(!help);
    }
};

CORVANE_QTEST_MAIN(X11Test)
#include "X11Test.moc"
