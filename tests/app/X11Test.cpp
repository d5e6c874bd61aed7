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

#include "app/wHelp.h"
#include "app/wMain.h"
#include "document/wGrid.h"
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
