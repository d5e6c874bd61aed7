// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QDate>
#include <QFileSystemModel>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <memory>

#include "app/AppSetup.h"
#include "support/TempEnv.h"

// The program's set-up under an English or C locale: what the user sees stays French.
class AppSetupTest : public QObject {
    Q_OBJECT

private slots:
    void datesAndNumbersAreFrench() {
        const QLocale locale;
        QCOMPARE(locale.language(), QLocale::French);
        QCOMPARE(locale.toString(QDate(2026, 12, 18), "d MMMM yyyy"), QString("18 décembre 2026"));
        QCOMPARE(locale.toString(2.5, 'f', 1), QString("2,5"));
        QCOMPARE(locale.dayName(1), QString("lundi"));
    }

    // The file dialog's list names a folder's type through Qt's own translations.
    void standardDialogTextsAreFrench() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkdir("grilles"));
        QFileSystemModel model;
        model.setRootPath(dir.path());
        const QModelIndex index = model.index(dir.filePath("grilles"));
        QVERIFY(index.isValid());
        QCOMPARE(model.type(index), QString("Dossier"));
    }

    // This copy runs from its build folder: its windows belong to the build's entry, not to
    // the package's.
    void windowsNameTheBuildsDesktopEntry() {
        QCOMPARE(QGuiApplication::desktopFileName(), QString("org.corvane.Corvane.Devel"));
    }
};

int main(int argc, char** argv) {
    // What a desktop without French settings gives the program.
    ::setenv("LANG", "C", 1);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    ::unsetenv("LANGUAGE");
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    auto env = std::make_unique<TempEnv>();
    QApplication app(argc, argv);
    const AppSetup setup(app);
    AppSetupTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "AppSetupTest.moc"
