// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/QtPlatform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "services/ErrorHandling.h"
#include "support/QtTestSupport.h"

// Drives the Qt platform layer through real modal widgets and checks both what they show and what
// the calls give back. MsgBox and FileDialog do not return until their dialog closes, so each test
// first queues a callback with WhenModal and only then makes the call. The callback runs in the
// dialog's own event loop, copies what it sees into the test's locals and ends the dialog; the
// comparisons come after the call has returned. Those locals may be captured by reference because
// the test is still waiting in the call. The three enums are declared as metatypes so that they
// can be columns of test data.
Q_DECLARE_METATYPE(Platform::Buttons)
Q_DECLARE_METATYPE(Platform::Icon)
Q_DECLARE_METATYPE(Platform::Answer)

namespace {

// Runs act on the next modal widget, from inside its event loop. A widget that act leaves open
// is closed after a few seconds, so a failing test cannot block the run.
void WhenModal(std::function<void(QWidget*)> act) {
    // Without a parent, the timer outlives this function, which returns before any dialog exists;
    // it deletes itself once it has found its widget.
    auto* timer = new QTimer;
    // The dialog is only created by the call that follows, so its arrival is polled for, every 5
    // ms.
    timer->setInterval(5);
    // Both captures are copies, as the first tick comes after this function has returned.
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget* modal = QApplication::activeModalWidget();
        // A modal widget that is not on screen yet is left for a later tick.
        if (!modal || !modal->isVisible()) return;
        // Stopped before act runs, since act may spin an event loop of its own, as ListedFiles
        // does, and another tick there would start act a second time.
        timer->stop();
        // Not a plain delete, because this very code is being run by the timer's signal.
        timer->deleteLater();
        // The modal widget is the context object: if it is destroyed within the 3 seconds, Qt
        // drops the call and the captured pointer is not used.
        QTimer::singleShot(3000, modal, [modal] {
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        });
        modal->activateWindow();
        act(modal);
    });
    timer->start();
}

// Where a real key press goes: the focused control, which passes on what it does not use.
void PressKey(QWidget* window, Qt::Key key) {
    // A window in which no control has the focus gets the key itself.
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, key);
}

// Takes out the mnemonic marks, so "&Oui" compares equal to "Oui". The text comes by value, so the
// caller's string keeps its marks.
QString Plain(QString text) {
    return text.remove('&');
}

// The file names a file dialog lists under a name filter. The folder is read and filtered in
// the background, so this waits up to a second for the expected names and returns what it saw.
QStringList ListedFiles(QFileDialog* dialog, const QString& filter, const QStringList& expected) {
    dialog->selectNameFilter(filter);
    // This is the object name inside Qt's own file dialog. If it is not found, the text returned
    // in place of names turns up in the caller's failed comparison.
    auto* view = dialog->findChild<QListView*>("listView");
    if (!view) return {"no list view"};
    QStringList names;
    // The result of the wait is dropped on purpose: on a timeout the caller compares the names and
    // so reports what was listed, not just that something was wrong.
    static_cast<void>(QTest::qWaitFor(
        [&] {
            // Each poll starts from an empty list, or names from an earlier poll would pile up.
            names.clear();
            const QModelIndex root = view->rootIndex();
            for (int r = 0; r < view->model()->rowCount(root); ++r)
                names << view->model()->index(r, 0, root).data().toString();
            // Sorting makes the comparison independent of the order in the view; the expected list
            // must therefore be given in sorted order.
            names.sort();
            return names == expected;
        },
        1000));
    return names;
}

}  // namespace

// Smoke tests of the Qt platform layer: real message boxes and file dialogs, answered by timers.
class QtPlatformTest : public QObject {
    Q_OBJECT

private:
    // One object serves all the tests, so a test that sets a handler or a switch on it has to put
    // it back.
    QtPlatform platform;
    // Replaced before each test function, and before each row of a data-driven one.
    std::unique_ptr<TempEnv> env;

private slots:
    // A native dialog is no Qt widget tree: activeModalWidget could not find it, nor findChild its
    // controls.
    void initTestCase() { QApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }
    void init() { env = std::make_unique<TempEnv>(); }
    // Runs after a failed test too. A failing QCOMPARE returns from the test at once, so global
    // state is put back here and not at the end of each test.
    void cleanup() {
        Platform::Install(&Scripted());
        Scripted().Reset();
        // Override cursors form a stack and each restore takes off one, hence the loop.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    void messageBoxReturnsThePressedAnswer_data() {
        QTest::addColumn<Platform::Buttons>("buttons");
        // The position of the default button counted from 1: in YesNoCancel, 1 is Yes, 2 is No and
        // 3 is Cancel; in OKCancel, 2 is Cancel.
        QTest::addColumn<int>("defaultButton");
        // This button and the expected default travel as plain ints and are cast back to
        // StandardButton in the test.
        QTest::addColumn<int>("press");
        QTest::addColumn<int>("expectedDefault");
        QTest::addColumn<Platform::Answer>("answer");
        using B = Platform::Buttons;
        using A = Platform::Answer;
        QTest::newRow("yes, default yes")
            << B::YesNoCancel << 1 << int(QMessageBox::Yes) << int(QMessageBox::Yes) << A::Yes;
        QTest::newRow("no, default no")
            << B::YesNoCancel << 2 << int(QMessageBox::No) << int(QMessageBox::No) << A::No;
        QTest::newRow("cancel, default cancel") << B::YesNoCancel << 3 << int(QMessageBox::Cancel)
                                                << int(QMessageBox::Cancel) << A::Cancel;
        // Here the pressed button is not the default one, which tells an answer taken from the
        // click from one that merely repeats the default.
        QTest::newRow("no, default cancel")
            << B::YesNoCancel << 3 << int(QMessageBox::No) << int(QMessageBox::Cancel) << A::No;
        QTest::newRow("yes/no: no")
            << B::YesNo << 1 << int(QMessageBox::No) << int(QMessageBox::Yes) << A::No;
        QTest::newRow("ok/cancel: ok")
            << B::OKCancel << 2 << int(QMessageBox::Ok) << int(QMessageBox::Cancel) << A::OK;
        QTest::newRow("ok") << B::OK << 1 << int(QMessageBox::Ok) << int(QMessageBox::Ok) << A::OK;
    }
    void messageBoxReturnsThePressedAnswer() {
        QFETCH(Platform::Buttons, buttons);
        QFETCH(int, defaultButton);
        QFETCH(int, press);
        QFETCH(int, expectedDefault);
        QFETCH(Platform::Answer, answer);
        QString title, text;
        QMessageBox::StandardButtons shown;
        // Both addresses are taken while the box is open, so that they can be compared after the
        // call without asking the box again.
        QAbstractButton* defaultSeen = nullptr;
        QAbstractButton* defaultWanted = nullptr;
        WhenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            // Returning without an answer leaves the widget to the closing timer of WhenModal; the
            // values still unset then fail the comparisons.
            if (!box) return;
            title = box->windowTitle();
            text = box->text();
            shown = box->standardButtons();
            defaultSeen = box->defaultButton();
            defaultWanted = box->button(QMessageBox::StandardButton(expectedDefault));
            box->button(QMessageBox::StandardButton(press))->click();
        });
        // A text built at run time with a plain blank before "?" is shown with the narrow one.
        const Platform::Answer got = platform.MsgBox("Enregistrer les modifications ?", buttons,
                                                     Platform::Icon::Question, defaultButton, 0);
        QCOMPARE(got, answer);
        QCOMPARE(title, QString("Corvane"));
        QCOMPARE(text, QString("Enregistrer les modifications\u202F?"));
        // Checked first, because a missing button and a missing default would both be null and
        // would compare equal.
        QVERIFY(defaultWanted != nullptr);
        QCOMPARE(defaultSeen, defaultWanted);
        // The whole set of buttons is compared, so one button too many fails just as one too few
        // does.
        const QMessageBox::StandardButtons expected =
            buttons == Platform::Buttons::OK         ? QMessageBox::StandardButtons(QMessageBox::Ok)
            : buttons == Platform::Buttons::OKCancel ? QMessageBox::Ok | QMessageBox::Cancel
            : buttons == Platform::Buttons::YesNo
                ? QMessageBox::Yes | QMessageBox::No
                : QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        QCOMPARE(shown, expected);
    }

    void messageBoxShowsItsIcon_data() {
        QTest::addColumn<Platform::Icon>("icon");
        QTest::addColumn<int>("expected");
        QTest::newRow("critical") << Platform::Icon::Critical << int(QMessageBox::Critical);
        QTest::newRow("question") << Platform::Icon::Question << int(QMessageBox::Question);
        // The one icon whose name differs on the two sides: Exclamation is Qt's Warning.
        QTest::newRow("exclamation") << Platform::Icon::Exclamation << int(QMessageBox::Warning);
        QTest::newRow("information")
            << Platform::Icon::Information << int(QMessageBox::Information);
        QTest::newRow("none") << Platform::Icon::None << int(QMessageBox::NoIcon);
    }
    void messageBoxShowsItsIcon() {
        QFETCH(Platform::Icon, icon);
        QFETCH(int, expected);
        // No icon has the value -1, whereas NoIcon is 0; a callback that never ran therefore fails
        // even the row for no icon.
        int seen = -1;
        WhenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box) return;
            seen = box->icon();
            box->button(QMessageBox::Ok)->click();
        });
        platform.MsgBox("x", Platform::Buttons::OK, icon, 1, 0);
        QCOMPARE(seen, expected);
    }

    void messageTextIsPlainText() {
        // A file name may hold what looks like markup; it must show as it stands.
        int format = -1;
        WhenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box) return;
            // Qt's default for a message box is to guess the format from the text, and the <b>
            // pair below would then be taken for bold type.
            format = box->textFormat();
            box->button(QMessageBox::Ok)->click();
        });
        platform.MsgBox("Le fichier <b>grille</b>.cv3 est introuvable.", Platform::Buttons::OK,
                        Platform::Icon::Exclamation, 1, 0);
        QCOMPARE(format, int(Qt::PlainText));
    }

    void standardButtonsReadInFrench() {
        QTranslator translator;
        // Loads Qt's own French texts, the qtbase file from its translations folder; without that
        // file the test fails here.
        QVERIFY(translator.load(QLocale(QLocale::French), "qtbase", "_",
                                QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
        // Must come before the box is made, as its buttons take their text when they are created.
        QApplication::installTranslator(&translator);
        QStringList texts;
        WhenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box) return;
            // The texts are copied while the box is open, so removing the translator later does
            // not change them.
            for (auto b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
                texts << Plain(box->button(b)->text());
            box->button(QMessageBox::Cancel)->click();
        });
        const auto answer = platform.MsgBox("Fermer ?", Platform::Buttons::YesNoCancel,
                                            Platform::Icon::Question, 3, 0);
        QApplication::removeTranslator(&translator);
        QCOMPARE(answer, Platform::Answer::Cancel);
        QCOMPARE(texts, QStringList({"Oui", "Non", "Annuler"}));
    }

    // Escape stands for Cancel where there is one. A yes/no box has none and answers No, and a box
    // with OK alone can only answer OK.
    void escapeGivesTheCancellingAnswer_data() {
        QTest::addColumn<Platform::Buttons>("buttons");
        QTest::addColumn<Platform::Answer>("answer");
        QTest::newRow("ok/cancel") << Platform::Buttons::OKCancel << Platform::Answer::Cancel;
        QTest::newRow("yes/no/cancel")
            << Platform::Buttons::YesNoCancel << Platform::Answer::Cancel;
        QTest::newRow("yes/no") << Platform::Buttons::YesNo << Platform::Answer::No;
        QTest::newRow("ok") << Platform::Buttons::OK << Platform::Answer::OK;
    }
    void escapeGivesTheCancellingAnswer() {
        QFETCH(Platform::Buttons, buttons);
        QFETCH(Platform::Answer, answer);
        WhenModal([](QWidget* w) { PressKey(w, Qt::Key_Escape); });
        // The default button is the first one, Yes or OK, so in the rows with several buttons an
        // Escape that merely took the default would fail.
        QCOMPARE(platform.MsgBox("x", buttons, Platform::Icon::Question, 1, 0), answer);
    }

    void f1OpensTheBoxHelpContext() {
        std::vector<int> contexts;
        // Records each help context asked for, so the test can see both the number and how many
        // times the handler was called.
        platform.SetHelpHandler([&](int context) { contexts.push_back(context); });
        bool stillOpen = false;
        WhenModal([&](QWidget* w) {
            PressKey(w, Qt::Key_F1);
            // Read after F1 and before the click: asking for help must not close the box or answer
            // it.
            stillOpen = w->isVisible();
            qobject_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click();
        });
        // The last argument is the help context: 230 has to reach the handler unchanged.
        QCOMPARE(
            platform.MsgBox("x", Platform::Buttons::OKCancel, Platform::Icon::Question, 1, 230),
            Platform::Answer::OK);
        QVERIFY(stillOpen);
        QCOMPARE(contexts, std::vector<int>{230});

        // Without a help context F1 opens nothing.
        WhenModal([&](QWidget* w) {
            PressKey(w, Qt::Key_F1);
            qobject_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click();
        });
        platform.MsgBox("x", Platform::Buttons::OK, Platform::Icon::Information, 1, 0);
        // Still the single entry of the first box, so F1 with context 0 did not reach the handler.
        QCOMPARE(contexts, std::vector<int>{230});
        // The handler refers to the local list above, while the platform lives on into the next
        // tests.
        platform.SetHelpHandler({});
    }

    void reportErrorShowsACriticalOkBoxWithTheNormalPointer() {
        // ReportError shows its box through the installed platform. The real one is put in for
        // this test, and cleanup brings the scripted one back.
        Platform::Install(&platform);
        platform.SetBusyCursor(true);
        QVERIFY(QApplication::overrideCursor() != nullptr);
        // Starts as true, so the check below passes only if the callback ran and saw no override
        // cursor.
        bool busyWhenShown = true;
        QString text;
        int icon = -1;
        QMessageBox::StandardButtons shown;
        WhenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box) return;
            busyWhenShown = QApplication::overrideCursor() != nullptr;
            text = box->text();
            icon = box->icon();
            shown = box->standardButtons();
            box->button(QMessageBox::Ok)->click();
        });
        // The source is split at its dot into the module wGrid and the function SaveFile, and
        // error 61 reads as "Disque plein" in the text expected below.
        ErrorHandling::ReportError("wGrid.SaveFile", 61);
        QVERIFY(!busyWhenShown);
        QCOMPARE(icon, int(QMessageBox::Critical));
        QCOMPARE(shown, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(
            text,
            QString("Error Nr 61\u00A0: Disque plein\r\n\r\nModule\u00A0: wGrid\r\nFunction\u00A0: "
                    "SaveFile"));
    }

    void fileDialogShowsTheFilterPairsAndCancelGivesNothing() {
        const QString dir = QString::fromStdString(env->Dir()) + "/grilles";
        QDir().mkpath(dir);
        // Three empty files tell the filters apart: one grid, one name without an extension and
        // one with another extension.
        for (const char* name : {"facile.cv3", "grille", "notes.txt"})
            QFile(dir + "/" + name).open(QIODevice::WriteOnly);
        const QStringList gridExpected{"facile.cv3"};
        const QStringList allExpected{"facile.cv3", "grille", "notes.txt"};
        QStringList gridFiles, allFiles;
        QStringList filters;
        QString selectedFilter, folder, title;
        // Both flags start at the opposite of what is expected, so a callback that never ran
        // cannot pass for a right answer.
        bool save = true, confirmsOverwrite = false;
        int mode = -1;
        WhenModal([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (!dialog) return;
            filters = dialog->nameFilters();
            selectedFilter = dialog->selectedNameFilter();
            folder = dialog->directory().absolutePath();
            title = dialog->windowTitle();
            save = dialog->acceptMode() == QFileDialog::AcceptSave;
            mode = dialog->fileMode();
            // value() gives an empty string where the list is too short, so a missing filter ends
            // in a failed comparison and not in a bad index.
            allFiles = ListedFiles(dialog, filters.value(1), allExpected);
            gridFiles = ListedFiles(dialog, filters.value(0), gridExpected);
            // ListedFiles has left the grid filter selected. The filter the dialog opened with is
            // put back, so that browsing the lists has no part in the filterIndex checked after
            // the call.
            dialog->selectNameFilter(selectedFilter);
            dialog->reject();
        });
        Platform::FileDialogRequest open;
        // Labels and patterns alternate between the bars: four pieces make two filters.
        open.filter = "Grilles Corvane 3|*.cv3|Tous les fichiers|*.*";
        open.initialFolder = dir.toStdString();
        // Counted from 0, unlike the default button of a message box: 1 is "Tous les fichiers".
        open.filterIndex = 1;
        // A cancelled dialog gives an empty string, not an error.
        QCOMPARE(platform.FileDialog(open), std::string());
        QCOMPARE(open.filterIndex, 1);
        QCOMPARE(filters.size(), 2);
        QCOMPARE(filters[0], QString("Grilles Corvane 3 (*.cv3)"));
        // Only the label is compared here; which files the pattern lets through is checked by the
        // listing.
        QVERIFY(filters[1].startsWith("Tous les fichiers ("));
        QCOMPARE(selectedFilter, filters[1]);
        QCOMPARE(folder, QDir(dir).absolutePath());
        // Joined into one string, so that a failure prints both lists in full.
        QCOMPARE(gridFiles.join(","), gridExpected.join(","));
        // All files means all, also those without an extension.
        QCOMPARE(allFiles.join(","), allExpected.join(","));
        QCOMPARE(title, QString("Ouvrir"));
        QVERIFY(!save);
        QCOMPARE(mode, int(QFileDialog::ExistingFile));

        // The save dialog asks before overwriting and opens on the initial file name.
        QString fileName;
        WhenModal([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (!dialog) return;
            save = dialog->acceptMode() == QFileDialog::AcceptSave;
            // Qt asks before overwriting unless this option is set, hence the negation.
            confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            title = dialog->windowTitle();
            fileName = dialog->selectedFiles().value(0);
            dialog->reject();
        });
        Platform::FileDialogRequest saveAs;
        saveAs.filter = open.filter;
        saveAs.save = true;
        saveAs.initialFolder = env->Dir();
        saveAs.initialFile = "Grille 1.cv3";
        QCOMPARE(platform.FileDialog(saveAs), std::string());
        QVERIFY(save);
        QVERIFY(confirmsOverwrite);
        QCOMPARE(title, QString("Enregistrer sous"));
        // selectedFiles gives a full path, of which only the last part is compared.
        QCOMPARE(QFileInfo(fileName).fileName(), QString("Grille 1.cv3"));
    }

    // The save dialog gives back the name exactly as typed, double quotes and all, and asks
    // before it replaces that very file.
    void saveDialogReturnsTheTypedNameWithItsQuotes() {
        const QString dir = QString::fromStdString(env->Dir());
        // Quotes in the name are the hard case: Qt's file dialog reads them as marks around
        // several names and would split this one.
        const QString typed = "guillemets \"doubles\".cv3";
        Platform::FileDialogRequest save;
        save.save = true;
        save.filter = "Grilles Corvane 3|*.cv3|Tous les fichiers|*.*";
        save.initialFolder = env->Dir();
        // Shared by both rounds below: types the name and presses Return, as a user would.
        const auto typeAndAccept = [&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            auto* edit = dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
            if (!edit) return;
            edit->setFocus();
            QTest::keyClicks(edit, typed);
            QTest::keyClick(edit, Qt::Key_Return);
        };
        WhenModal(typeAndAccept);
        QCOMPARE(QString::fromStdString(platform.FileDialog(save)), dir + "/" + typed);

        // Now the file is there: the question names it, and Non keeps it.
        QFile(dir + "/" + typed).open(QIODevice::WriteOnly);
        QString question;
        WhenModal([&](QWidget* w) {
            // The overwrite question opens while typeAndAccept is still handling Return, which
            // does not come back until it is answered. Its callback must therefore be queued
            // before the typing starts.
            WhenModal([&](QWidget* box) {
                if (auto* b = qobject_cast<QMessageBox*>(box)) {
                    question = b->text();
                    b->button(QMessageBox::No)->click();
                }
            });
            typeAndAccept(w);
        });
        // Answering Non chooses no file, so the caller gets the same empty string as from a
        // cancelled dialog.
        QCOMPARE(platform.FileDialog(save), std::string());
        QVERIFY2(question.contains("«\u00A0guillemets \"doubles\".cv3\u00A0» existe déjà"),
                 qPrintable(question));
    }

    // "partie" saved under "Grilles Corvane 3" is partie.cv3; under "Tous les fichiers", or with
    // an extension of its own, a name stays as typed.
    void aTypedNameTakesTheExtensionOfTheGridFilter() {
        const QString dir = QString::fromStdString(env->Dir());
        // Each row gives the filter the dialog opens with, counted from 0, then the name typed and
        // the name expected back.
        const struct {
            int filter;
            const char* typed;
            const char* saved;
        } cases[] = {
            {0, "partie", "partie.cv3"},
            {0, "partie.txt", "partie.txt"},
            {0, "mes \"parties\"", "mes \"parties\".cv3"},  // the path that keeps quotes
            {1, "notes", "notes"},
        };
        for (const auto& c : cases) {
            Platform::FileDialogRequest save;
            save.save = true;
            save.filter = "Grilles Corvane 3|*.cv3|Tous les fichiers|*.*";
            save.initialFolder = env->Dir();
            save.filterIndex = c.filter;
            WhenModal([&](QWidget* w) {
                auto* dialog = qobject_cast<QFileDialog*>(w);
                auto* edit = dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
                if (!edit) return;
                edit->setFocus();
                QTest::keyClicks(edit, c.typed);
                QTest::keyClick(edit, Qt::Key_Return);
            });
            // Follow the rows through: "partie" under filter 0 comes back as partie.cv3,
            // "partie.txt" keeps its own extension, and "notes" under filter 1 gets none.
            QCOMPARE(QString::fromStdString(platform.FileDialog(save)), dir + "/" + c.saved);
        }
        // Switching filters in the dialog switches the extension too.
        Platform::FileDialogRequest save;
        save.save = true;
        save.filter = "Grilles Corvane 3|*.cv3|Tous les fichiers|*.*";
        save.initialFolder = env->Dir();
        WhenModal([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            auto* edit = dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
            auto* types = dialog ? dialog->findChild<QComboBox*>("fileTypeCombo") : nullptr;
            if (!edit || !types) return;
            types->setCurrentIndex(1);
            // setCurrentIndex does not send activated, which Qt keeps for a choice made by the
            // user, so the signal is sent by hand to act out that choice.
            emit types->activated(1);
            edit->setFocus();
            QTest::keyClicks(edit, "brouillon");
            QTest::keyClick(edit, Qt::Key_Return);
        });
        QCOMPARE(QString::fromStdString(platform.FileDialog(save)), dir + "/brouillon");
        // filterIndex goes both ways: it selects the filter at the start and afterwards holds the
        // one the user ended with.
        QCOMPARE(save.filterIndex, 1);
    }

    // With no folder remembered the dialogs open in the user's documents, else at home.
    void withoutAFolderTheDialogsOpenInTheDocuments() {
        const QString home = QDir::homePath();
        // The home folder may not exist yet, and the first round needs it to open there.
        QDir().mkpath(home);
        // The order matters: the first round needs Documents to be missing, the second creates it,
        // and nothing removes it afterwards.
        for (const bool documents : {false, true}) {
            if (documents) QVERIFY(QDir(home).mkpath("Documents"));
            for (const bool save : {false, true}) {
                QString folder;
                WhenModal([&](QWidget* w) {
                    if (auto* dialog = qobject_cast<QFileDialog*>(w)) {
                        folder = dialog->directory().absolutePath();
                        dialog->reject();
                    }
                });
                // initialFolder is left unset, which stands for having no folder remembered.
                Platform::FileDialogRequest request;
                request.save = save;
                request.filter = "Grilles Corvane 3|*.cv3|Tous les fichiers|*.*";
                QCOMPARE(platform.FileDialog(request), std::string());
                QCOMPARE(folder, documents ? home + "/Documents" : home);
            }
        }
    }

    void fileDialogReturnsTheChosenFileAndFilter() {
        const QString dir = QString::fromStdString(env->Dir());
        const QString chosen = dir + "/facile.cv3";
        QFile(chosen).open(QIODevice::WriteOnly);
        WhenModal([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (!dialog) return;
            // The dialog opens on filter 1 and is switched to filter 0 here, so the 0 read at the
            // end can only come from the dialog.
            dialog->selectNameFilter(dialog->nameFilters().value(0));
            dialog->selectFile(chosen);
            // QFileDialog makes accept protected, so it is called by name through the meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        Platform::FileDialogRequest open;
        open.filter = "Grilles Corvane 3|*.cv3|Tous les fichiers|*.*";
        open.initialFolder = env->Dir();
        open.filterIndex = 1;
        QCOMPARE(QString::fromStdString(platform.FileDialog(open)), chosen);
        QCOMPARE(open.filterIndex, 0);
    }

    // A screen reader asks one question at a time over its bus, each after the last answer.
    // During an engine run, one yield answers the questions that keep coming, not one alone.
    void aYieldAnswersAScreenReadersQuestionsInARow() {
        // Offscreen, Qt has no accessibility bridge to say a screen reader is there.
        platform.SetAnswerQueuedCalls(true);
        QObject receiver;  // in the main thread, as the accessibility bridge is
        // Atomic, since the client thread reads these while the main thread changes them, or the
        // other way round.
        std::atomic<int> answered{0};
        std::atomic<bool> stop{false}, gone{false};
        // Stands in for the screen reader. A blocking queued call holds this thread until the main
        // thread has run the lambda, so two questions are never waiting at once. The limit of 1000
        // ends the loop even if stop comes late.
        std::thread client([&] {
            while (!stop && answered < 1000)
                QMetaObject::invokeMethod(
                    &receiver, [&] { ++answered; }, Qt::BlockingQueuedConnection);
            gone = true;
        });
        // The client's first question is waiting before the yield.
        QVERIFY(QTest::qWaitFor([&] { return answered > 0; }, 1000));
        // A loaded machine may not run the client during a given yield: the best of several.
        int inOneYield = 0;
        for (int attempt = 0; attempt < 50 && inOneYield < 2; ++attempt) {
            // The gain of one attempt is a difference: 3 answered before and 5 after make 2, which
            // is enough to end the loop.
            const int before = answered;
            // Wherever the yield counter stands, 64 calls in a row contain exactly one that passes
            // events.
            for (int i = 0; i < 64; ++i)  // a yield passes events every 64th call
                platform.YieldToUi();
            inOneYield = std::max(inOneYield, answered - before);
        }
        stop = true;
        // Events must keep passing until the client has left its loop. A join straight away could
        // wait for ever, as the client may be blocked on a question that only this thread answers.
        QVERIFY(QTest::qWaitFor([&] { return gone.load(); }, 5000));  // its last one answered
        client.join();
        // Switched off before the last check, which returns from the test if it fails.
        platform.SetAnswerQueuedCalls(false);
        // A single pass of events answers one question at most, since the client asks the
        // next only once the last is answered.
        QVERIFY2(inOneYield >= 2, qPrintable(QString::number(inOneYield)));
    }
};

CORVANE_QTEST_MAIN(QtPlatformTest)
#include "QtPlatformTest.moc"
