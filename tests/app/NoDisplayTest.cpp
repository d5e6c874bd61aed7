// SPDX-License-Identifier: GPL-3.0-or-later
// The program itself started where no display can be had: one French line on standard error
// saying what is missing, and status 1, never Qt's abort.
#include <QProcess>
#include <QTest>

namespace {

// Starts the real program as a child process in an environment without a usable display and checks
// how it ends. Each data row gives at most one variable to set and the text expected on standard
// error. RunWithout builds the environment, runs the child and packs the result into an Outcome,
// which the test compares member by member. The program's path is read from CORVANE_EXE, so that
// variable must be set for the child to start.
struct Outcome {
    QProcess::ExitStatus how;
    int status;
    QString err;
};

// Runs the program with the desktop's variables removed, then those given set.
Outcome RunWithout(const QList<QPair<QString, QString>>& set) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    for (const auto& [name, value] : set)
        env.insert(name, value);
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QString::fromLocal8Bit(qgetenv("CORVANE_EXE")), {});
    // False after twenty seconds, and also when the child could not be started. Both give
    // CrashExit, so the test fails at its first comparison instead of hanging.
    if (!program.waitForFinished(20000)) {
        program.kill();
        program.waitForFinished();
        return {QProcess::CrashExit, -1, "(still running)"};
    }
    return {program.exitStatus(), program.exitCode(),
            QString::fromUtf8(program.readAllStandardError())};
}

}  // namespace

class NoDisplayTest : public QObject {
    Q_OBJECT

private slots:
    void saysWhatIsMissingAndEndsWithStatusOne_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("line");
        // No-break space before the colon, narrow no-break space before the semicolon.
        const QString tail = QString::fromUtf8(
            "\u202F; lancez Corvane dans une session graphique, ou corvane-cli dans un "
            "terminal.\n");
        // An empty name tells the test to set nothing.
        QTest::newRow("no display at all")
            << QString() << QString()
            << QString::fromUtf8(
                   "corvane\u00A0: aucun affichage graphique (ni DISPLAY ni "
                   "WAYLAND_DISPLAY n’est défini)") +
                   tail;
        QTest::newRow("an X display without a server")
            << "DISPLAY"
            << ":64999"
            << QString::fromUtf8(
                   "corvane\u00A0: impossible d’ouvrir l’affichage graphique "
                   "«\u00A0:64999\u00A0»") +
                   tail;
        // Only the opening of the message and the tail are expected here, with no display quoted
        // as in the row above.
        QTest::newRow("a platform that is not there")
            << "QT_QPA_PLATFORM"
            << "no-such-platform"
            << QString::fromUtf8("corvane\u00A0: impossible d’ouvrir l’affichage graphique") + tail;
    }
    void saysWhatIsMissingAndEndsWithStatusOne() {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, line);
        QList<QPair<QString, QString>> set;
        if (!name.isEmpty()) set.append({name, value});
        const Outcome o = RunWithout(set);
        // Compared first, because an exit code has meaning only after a normal exit.
        QCOMPARE(o.how, QProcess::NormalExit);
        QCOMPARE(o.status, 1);
        QCOMPARE(o.err, line);
    }
};

// The test itself needs no display: it runs without a GUI application object.
QTEST_GUILESS_MAIN(NoDisplayTest)
#include "NoDisplayTest.moc"
