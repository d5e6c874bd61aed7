// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <memory>

#include "app/HelpKey.h"
#include "app/QtPlatform.h"
#include "app/wHelp.h"
#include "engine/Techniques.h"
#include "support/QtTestSupport.h"

namespace {

// Drives the help window by context number, by F1 and by clicks in its contents tree, and reads
// back the page it shows; the last two tests check the help pages themselves. Helpers and tests
// share the one window behind wHelp::Instance(), so init() has to bring it into being before
// anything reads it, and then leaves it hidden on a neutral page. A press of F1 goes through the
// handling set by InstallHelpKey to the installed platform, which passes a context number to
// wHelp::ShowContext. That wiring is made once in initTestCase and undone in cleanupTestCase.
const QString ContentsTitle = QStringLiteral("Sommaire de l'aide");

// A resource that cannot be opened reads as empty text, so a caller's search in it fails and names
// the page.
QString ReadResource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

QString PageTitle() {
    return wHelp::Instance()->Browser()->documentTitle();
}

// Column 0 of an item keeps its page as a full URL under Qt::UserRole, so the match is on
// "qrc:/help/" plus the file name, not on the visible label. A page that is not listed gives
// nullptr, which callers test for.
QTreeWidgetItem* ContentsItem(const QString& page) {
    QTreeWidget* tree = wHelp::Instance()->ContentsTree();
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toUrl() == QUrl("qrc:/help/" + page)) return *it;
    return nullptr;
}

// A click through the window system, where a modal dialog would swallow it.
void ClickContentsItem(const QString& page) {
    wHelp* help = wHelp::Instance();
    QTreeWidget* tree = help->ContentsTree();
    QTreeWidgetItem* item = ContentsItem(page);
    // A missing item means no click; the caller notices because the page title has not changed.
    if (!item) return;
    // Scrolling comes first: visualItemRect is relative to the viewport, and an item scrolled out
    // of it could not be hit. The centre is then mapped to the coordinates of the whole help
    // window, since the click is sent to its QWindow and not to the tree.
    tree->scrollToItem(item);
    const QPoint at = tree->viewport()->mapTo(help, tree->visualItemRect(item).center());
    QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, at);
}

}  // namespace

class wHelpTest : public QObject {
    Q_OBJECT

    // The program's wiring: the platform's help goes to the help window, F1 to the platform.
    QtPlatform platform;

private slots:
    // The handler is in place before the platform is installed, and the platform before the key,
    // so F1 finds the whole chain ready.
    void initTestCase() {
        platform.SetHelpHandler(&wHelp::ShowContext);
        Platform::Install(&platform);
        InstallHelpKey(*qApp);
    }
    // The platform is a member of this object, so the installed pointer must not stay on it once
    // the tests are over.
    void cleanupTestCase() { Platform::Install(&Scripted()); }

    // Every test starts from a hidden help window showing a page none of them expects.
    void init() {
        // Instance() is dereferenced on the next lines, so the window has to exist by then. QtTest
        // runs init() before each data row too, which keeps the rows independent.
        wHelp::ShowContext(0);
        wHelp::Instance()->Browser()->setSource(QUrl("qrc:/help/cli.html"));
        wHelp::Instance()->hide();
    }

    void eachContextOpensItsPage_data() {
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("title");
        QTest::newRow("contents") << 0 << "index.html" << ContentsTitle;
        // The titles carry a no-break space (U+00A0) before the colon, as the pages do; with a
        // plain space the comparison would fail.
        QTest::newRow("Divers") << 210 << "pref-divers.html"
                                << "Préférences\u00A0: Divers";
        QTest::newRow("Couleurs") << 220 << "pref-couleurs.html"
                                  << "Préférences\u00A0: Couleurs";
        QTest::newRow("Impression") << 230 << "pref-impression.html"
                                    << "Préférences\u00A0: Impression";
        QTest::newRow("Niveau") << 240 << "pref-niveau.html"
                                << "Préférences\u00A0: Niveau";
        // Numbers without a page fall back to the contents: below the range (-1), between two
        // known ones (1, 200, 215), just past the last (250) and far beyond it (99999).
        for (int unknown : {-1, 1, 200, 215, 250, 99999})
            QTest::newRow(qPrintable(QString("unknown %1").arg(unknown)))
                << unknown << "index.html" << ContentsTitle;
    }
    void eachContextOpensItsPage() {
        QFETCH(int, context);
        QFETCH(QString, page);
        QFETCH(QString, title);
        wHelp* before = wHelp::Instance();
        wHelp::ShowContext(context);
        QCOMPARE(wHelp::Instance(), before);  // one window, reused
        QVERIFY(before->isVisible());
        QCOMPARE(before->Browser()->source(), QUrl("qrc:/help/" + page));
        QCOMPARE(PageTitle(), title);
        QVERIFY(before->windowTitle().endsWith(title));
        // The contents tree follows the page shown.
        QVERIFY(before->ContentsTree()->currentItem());
        QCOMPARE(before->ContentsTree()->currentItem()->data(0, Qt::UserRole).toUrl(),
                 QUrl("qrc:/help/" + page));
    }

    // Contexts are QVariants so that a row can give a number, a text or, with an invalid variant,
    // no property at all.
    void f1OpensTheContextOfItsWindow_data() {
        QTest::addColumn<QVariant>("windowContext");
        QTest::addColumn<QVariant>("panelContext");
        QTest::addColumn<QString>("title");
        QTest::newRow("window 230")
            << QVariant(230) << QVariant() << "Préférences\u00A0: Impression";
        QTest::newRow("no context") << QVariant() << QVariant() << ContentsTitle;
        QTest::newRow("nearest wins")
            << QVariant(230) << QVariant(220) << "Préférences\u00A0: Couleurs";
        // The text "240" converts to the number 240 and opens its page; "Niveau" does not convert
        // and ends at the contents, like a window without a context.
        QTest::newRow("number as text")
            << QVariant("240") << QVariant() << "Préférences\u00A0: Niveau";
        QTest::newRow("not a number") << QVariant("Niveau") << QVariant() << ContentsTitle;
    }
    // The line edit sits in a panel inside the window, and neither test context is on the edit
    // itself. F1 therefore has to look upwards from the focus: with 220 on the panel and 230 on
    // the window, the panel is met first and 220 wins.
    void f1OpensTheContextOfItsWindow() {
        QFETCH(QVariant, windowContext);
        QFETCH(QVariant, panelContext);
        QFETCH(QString, title);
        QWidget window;
        auto* panel = new QWidget(&window);
        auto* edit = new QLineEdit(panel);
        (new QVBoxLayout(panel))->addWidget(edit);
        if (windowContext.isValid()) window.setProperty("helpContext", windowContext);
        if (panelContext.isValid()) panel->setProperty("helpContext", panelContext);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        edit->setFocus();

        QTest::keyClick(edit, Qt::Key_F1);
        QVERIFY(wHelp::Instance()->isVisible());
        QCOMPARE(PageTitle(), title);
    }

    // init() left the help hidden, so its staying hidden shows that the modified key was ignored.
    void shiftF1IsNotTheHelpKey() {
        QWidget window;
        window.setProperty("helpContext", 230);
        window.show();
        QTest::keyClick(&window, Qt::Key_F1, Qt::ShiftModifier);
        QVERIFY(!wHelp::Instance()->isVisible());
    }

    // While a modal dialog waits, the help opens on its page, can still be clicked, and outlives
    // the dialog.
    void f1InAModalDialogOpensItsPageAndTheHelpStaysUsable() {
        // The dialog is on the heap so that it can be deleted before the last checks: a help
        // window parented to it would be destroyed with it.
        auto* dialog = new QDialog;
        dialog->setProperty("helpContext", 240);
        auto* edit = new QLineEdit(dialog);
        (new QVBoxLayout(dialog))->addWidget(edit);
        // Results are kept here and checked after exec(). A failing QVERIFY inside the lambda
        // would return from the lambda alone, skip accept() and leave the dialog waiting.
        QString onF1, afterClick;
        // exec() blocks, so the steps are queued beforehand and run from the dialog's own event
        // loop.
        QTimer::singleShot(0, dialog, [&] {
            QTest::keyClick(edit, Qt::Key_F1);
            wHelp* help = wHelp::Instance();
            if (help && QTest::qWaitForWindowExposed(help)) {
                onF1 = PageTitle();
                ClickContentsItem("pref-couleurs.html");
                afterClick = PageTitle();
            }
            // Outside the condition, so the dialog ends even when the help did not open.
            dialog->accept();
        });
        dialog->exec();
        delete dialog;

        QCOMPARE(onF1, QString("Préférences\u00A0: Niveau"));
        QCOMPARE(afterClick, QString("Préférences\u00A0: Couleurs"));
        QVERIFY(wHelp::Instance());
        QVERIFY(wHelp::Instance()->isVisible());
        QVERIFY(!wHelp::Instance()->parentWidget());
    }

    // The attempt-limit question of the solver: F1 opens the page that explains it, and the
    // question still gets its answer.
    void f1InTheAttemptLimitQuestionOpensTheLevelPage() {
        QString onF1;
        bool answered = false;
        // MsgBox blocks until it is answered, so the key press and the answer are queued first and
        // run while the question is on screen.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            // Without an active window there may be no focus widget; the box then receives the key
            // itself.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box,
                            Qt::Key_F1);
            onF1 = wHelp::Instance()->isVisible() ? PageTitle() : QString();
            if (QAbstractButton* no = box->button(QMessageBox::No)) {
                no->click();
                answered = true;
            }
        });
        // The final 240 is the help context of the question, the same number that opens the Niveau
        // page in the tests above.
        const Platform::Answer answer = platform.MsgBox(
            "Cette grille demande un certain temps pour être résolue. Voulez-vous continuer ?",
            Platform::Buttons::YesNo, Platform::Icon::Exclamation, 1, 240);
        QVERIFY(answered);
        QCOMPARE(answer, Platform::Answer::No);
        QCOMPARE(onF1, QString("Préférences\u00A0: Niveau"));
        QVERIFY(wHelp::Instance()->isVisible());
    }

    // The history is index, jouer, annuler: Alt+Left steps back to jouer and Alt+Right returns to
    // annuler, with the selection in the contents tree following.
    void backAndForwardRetraceThePagesRead() {
        wHelp::ShowContext(0);
        wHelp* help = wHelp::Instance();
        help->Browser()->setSource(QUrl("qrc:/help/jouer.html"));
        help->Browser()->setSource(QUrl("qrc:/help/annuler.html"));
        help->activateWindow();
        QTest::keyClick(help, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(help->Browser()->source(), QUrl("qrc:/help/jouer.html"));
        QTest::keyClick(help, Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(help->Browser()->source(), QUrl("qrc:/help/annuler.html"));
        QCOMPARE(help->ContentsTree()->currentItem(), ContentsItem("annuler.html"));
    }

    // Every page is in the contents tree and opens from it; every link, picture and style sheet
    // of every page names a resource that exists, and every anchor a name on its page.
    void everyPageIsListedAndEveryLinkResolves() {
        QStringList pages;
        for (QDirIterator it(":/help", {"*.html"}, QDir::Files); it.hasNext();)
            pages << QFileInfo(it.next()).fileName();
        // Guards against an empty list, with which the loop below would pass without checking a
        // page.
        QVERIFY(pages.contains("index.html"));
        pages.sort();

        // Captures the quoted value of an href or src attribute, spaces around the equals sign
        // allowed.
        const QRegularExpression reference("(?:href|src)\\s*=\\s*\"([^\"]*)\"");
        const QRegularExpression titleTag("<title>([^<]+)</title>");
        QSet<QString> titles;
        for (const QString& page : pages) {
            const QString html = ReadResource(":/help/" + page);
            // The French spaces stand as entities in the page and as characters on screen.
            const QString title = titleTag.match(html)
                                      .captured(1)
                                      .trimmed()
                                      .replace("&nbsp;", QChar(0x00A0))
                                      .replace("&#x202F;", QChar(0x202F));
            QVERIFY2(!title.isEmpty(), qPrintable(page));
            // Titles have to differ because the tests tell pages apart by PageTitle().
            QVERIFY2(!titles.contains(title), qPrintable(page + ": " + title));
            titles.insert(title);
            QVERIFY2(html.contains("<meta charset=\"utf-8\">"), qPrintable(page));

            for (auto m = reference.globalMatch(html); m.hasNext();) {
                const QString target = m.next().captured(1);
                const QString where = page + " -> " + target;
                QVERIFY2(!target.isEmpty(), qPrintable(where));
                // A colon would mark a scheme such as "https:" or "mailto:".
                QVERIFY2(!target.contains(':'), qPrintable(where));  // no outside address
                // For "jouer.html#debut" the file is "jouer.html" and the anchor "debut". For
                // "#debut" alone the file is empty, and the anchor is looked up on the page that
                // holds the link.
                const QString file = target.section('#', 0, 0);
                const QString anchor = target.section('#', 1);
                const QString path = ":/help/" + (file.isEmpty() ? page : file);
                QVERIFY2(QFile::exists(path), qPrintable(where));
                if (!anchor.isEmpty())
                    QVERIFY2(ReadResource(path).contains("name=\"" + anchor + "\""),
                             qPrintable(where));
            }

            // Back to the contents before each page, so that the title read below comes from
            // selecting this item.
            wHelp::ShowContext(0);
            QTreeWidgetItem* item = ContentsItem(page);
            QVERIFY2(item, qPrintable(page + " is not in the contents"));
            // The contents page is already the current item here, so selecting it again would
            // change nothing and prove nothing.
            if (page != "index.html") {
                wHelp::Instance()->ContentsTree()->setCurrentItem(item);
                QCOMPARE(PageTitle(), title);
            }
        }
    }

    // Every technique of the solver's table is explained on a page of its family, under the
    // name the hints give it.
    void everyTechniqueHasItsPage() {
        QString pages;
        for (QDirIterator it(":/help", {"techniques-*.html"}, QDir::Files); it.hasNext();)
            pages += ReadResource(it.next());
        // The name is built from its data and its size, so no terminating zero is needed. The text
        // of all technique pages is searched as one, so any of them may hold it.
        for (const Techniques::Entry& e : Techniques::Table())
            QVERIFY2(pages.contains(QString::fromUtf8(e.name.data(), qsizetype(e.name.size()))),
                     e.key.data());
    }
};

CORVANE_QTEST_MAIN(wHelpTest)
#include "wHelpTest.moc"
