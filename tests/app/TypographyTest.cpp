// SPDX-License-Identifier: GPL-3.0-or-later
// French typography of what the program shows: no plain blank before ; ! ? or :, and none
// inside « ». The walk reaches the menus, the toolbar, the palette, the status bar, the hint
// strip, the welcome panel, the pause cover, the dialogs of the play and print commands, the
// message boxes of a game and every help page.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTreeWidget>
#include <QtTest>

#include "app/CheckpointCommand.h"
#include "app/HintCommand.h"
#include "app/PlayAids.h"
#include "app/wHelp.h"
#include "app/wMain.h"
#include "app/wSplash.h"
#include "cellview/ctrlCell.h"
#include "dialogs/wBooklet.h"
#include "dialogs/wLevel.h"
#include "dialogs/wOptions.h"
#include "document/wGrid.h"
#include "engine/wCancel.h"
#include "printing/wChoosePrinter.h"
#include "services/Text.h"
#include "support/MainWindowFixture.h"
#include "support/QtTestSupport.h"

namespace {

// The 81 squares row by row, a dot for an empty one. The tests rely on the first row, "...9...86":
// squares 1 and 2 are empty and square 4 holds a 9.
const char* const HiddenPair =
    "...9...86......5......5...1.2......47.85...9.4..36....2....3....4.69..7.67..1.4..";

// A text is right when the program's own spacing function has nothing to change in it. "Continuer
// ?" would come back with a narrow blank, so it differs and fails.
bool Typeset(const QString& text) {
    const std::string s = text.toStdString();
    return Text::FrenchSpacing(s) == s;
}

// The texts found so far that break the rule, with where they were found.
class Offences {
public:
    // Empty texts are counted too: Seen tells how many texts were looked at, not how many had
    // something to say.
    void Check(const QString& where, const QString& text) {
        ++mSeen;
        if (!text.isEmpty() && !Typeset(text)) mFound << where + ": \"" + text + "\"";
    }
    // Every text a widget and its children show or say.
    void Walk(const QString& where, QWidget* root) {
        QList<QWidget*> widgets = root->findChildren<QWidget*>();
        // findChildren gives only descendants, so the root is added by hand.
        widgets.prepend(root);
        for (QWidget* w : widgets) {
            // Names the place for the report, by the object name or, failing that, the class.
            const QString at = where + "/" +
                               (w->objectName().isEmpty() ? QString(w->metaObject()->className())
                                                          : w->objectName());
            Check(at + " title", w->windowTitle());
            Check(at + " tip", w->toolTip());
            Check(at + " name", w->accessibleName());
            Check(at + " description", w->accessibleDescription());
            // The checks from here on depend on the kind of widget; a cast that does not fit gives
            // null and is passed over.
            if (auto* l = qobject_cast<QLabel*>(w)) Check(at, l->text());
            if (auto* b = qobject_cast<QAbstractButton*>(w)) Check(at, b->text());
            if (auto* g = qobject_cast<QGroupBox*>(w)) Check(at, g->title());
            if (auto* c = qobject_cast<QComboBox*>(w))
                for (int i = 0; i < c->count(); ++i)
                    Check(at + " item", c->itemText(i));
            if (auto* t = qobject_cast<QTreeWidget*>(w))
                for (QTreeWidgetItemIterator it(t); *it; ++it)
                    Check(at + " item", (*it)->text(0));
            if (auto* m = qobject_cast<QMenu*>(w)) Check(at, m->title());
            // Actions are no widgets, so they are reached through the widgets that carry them. An
            // action on both a menu and a toolbar is checked in both places.
            for (QAction* a : w->actions()) {
                Check(at + "/" + a->objectName(), a->text());
                Check(at + "/" + a->objectName() + " tip", a->toolTip());
                Check(at + "/" + a->objectName() + " status", a->statusTip());
            }
        }
    }
    int Seen() const { return mSeen; }
    QString Report() const { return mFound.join("\n"); }
    bool None() const { return mFound.isEmpty(); }

private:
    QStringList mFound;
    int mSeen = 0;
};

}  // namespace

// QObject has to be the first base for moc. The fixture supplies the main window and the temporary
// folder that the tests use. Each test gathers its offences and checks them once at the end, so a
// single run reports them all and does not stop at the first.
class TypographyTest : public QObject, MainWindowFixture {
    Q_OBJECT

private slots:
    void init() { Start(Window::Active); }
    void cleanup() { Finish(); }

    // The check itself: it flags each of the five faults and passes the right forms.
    void theRuleFlagsEachPlainBlank() {
        // The last two strings each have one right blank and one plain one, so both the opening
        // and the closing guillemet are tried.
        const QStringList wrong = {"Continuer ?", "Bravo !",    "a ; b",
                                   "Temps : 3 s", "« a\u00A0»", "«\u00A0a »"};
        for (const QString& s : wrong)
            QVERIFY2(!Typeset(s), qPrintable(s));
        // A narrow blank goes before the question mark, a full no-break space before the colon and
        // inside the guillemets. "00:12" shows that a colon without a blank is left alone.
        const QStringList right = {
            "Continuer\u202F?", "Temps\u00A0: 3 s", "«\u00A0a\u00A0»", "00:12", "L3C3", ""};
        for (const QString& s : right)
            QVERIFY2(Typeset(s), qPrintable(s));
    }

    void theMainWindowInPlay() {
        Offences offences;
        // Walked before a grid is pasted, while the window still shows its welcome panel.
        offences.Walk("welcome", main.get());
        main->Aids()->PasteGrid(HiddenPair);
        wGrid* grid = main->ActiveGrid();
        QVERIFY(grid);
        // A refusal, a clash, hints shown and applied, a checkpoint, a pause.
        grid->ctrlCells(1)->DoSelect();
        // Row 1 already has its 9 in square 4, so a 9 in square 1 cannot stand.
        main->cmdValue_Click(9);
        offences.Check("refusal", main->Aids()->Message());
        HintCommand* hints = main->findChild<HintCommand*>();
        // Each round clicks twice: the first click shows a hint, the second applies it, and the
        // two texts differ. Thirty rounds bring up a range of hints.
        for (int n = 0; n < 30; ++n) {
            main->mnuHelpHint_Click();
            offences.Check("hint", hints->Text());
            main->mnuHelpHint_Click();
            offences.Check("applied", hints->Text());
        }
        auto* checkpoint = main->findChild<CheckpointCommand*>();
        checkpoint->mnuEditCheckpointSet_Click();
        offences.Check("checkpoint", main->Aids()->Message());
        checkpoint->mnuEditCheckpointBack_Click();
        offences.Check("checkpoint back", main->Aids()->Message());
        main->mnuGridHelpNone_Click();
        grid->ctrlCells(2)->DoSelect();
        main->cmdValue_Click(9);  // repeats the 9 of square 4
        // Called directly, so the walk reads a clock text that has just been written.
        main->Aids()->UpdateClock();
        offences.Walk("playing", main.get());
        main->Aids()->mnuGridPause_Click();
        offences.Walk("paused", main.get());
        // The same command pauses and resumes; the paused state had to be walked in between.
        main->Aids()->mnuGridPause_Click();
        // The menus' own texts, the window list included.
        for (QMenu* menu : main->menuBar()->findChildren<QMenu*>()) {
            // Sent by hand so that a menu filled only on opening has its entries, without being
            // opened.
            emit menu->aboutToShow();
            offences.Walk("menu", menu);
        }
        QVERIFY2(offences.None(), qPrintable(offences.Report()));
        // A floor on the number of texts, so that a walk that reached almost nothing cannot pass
        // as faultless.
        QVERIFY(offences.Seen() > 1000);
    }

    void theMessagesOfAGame() {
        main->Aids()->PasteGrid(HiddenPair);
        wGrid* grid = main->ActiveGrid();
        grid->ctrlCells(1)->setFocus();
        grid->ctrlCells(1)->DoSelect();
        // Drops the boxes recorded so far, leaving only those of the steps below.
        Scripted().boxes.clear();
        main->mnuEditUndo_Click();  // "Rien à annuler"
        main->mnuEditRedo_Click();
        main->mnuHelpAsk_Click();
        main->cmdValue_Click(5);
        main->mnuHelpAsk_Click();
        // The scripted platform takes its answers from this list, so each one is set before the
        // command that asks. Cancel leaves the game as it is for the next step.
        Scripted().answers = {Platform::Answer::Cancel};
        main->mnuHelpSolve_Click();
        Scripted().answers = {Platform::Answer::Cancel};
        grid->Reinit();
        const std::string file = env->Path("partie.cv3");
        // The grid is saved and then given the path, so that opening the same file below meets a
        // grid that already has it.
        QVERIFY(grid->SaveFile(file));
        grid->SetPath(file);
        Scripted().answers = {Platform::Answer::Cancel};
        main->OpenGridFile(QString::fromStdString(file));  // already open
        // A change after the save, so that closing the grid has something to ask about.
        main->cmdValue_Click(0);
        Scripted().answers = {Platform::Answer::Cancel};
        main->CloseGridWindow(grid);  // modified
        main->Aids()->PasteGrid("12");
        // Two 1s and 79 dots make a full 81 squares, but with the same digit twice in the first
        // row. The paste before it fails on length instead.
        main->Aids()->PasteGrid("11" + QString(79, '.'));
        Scripted().answers = {Platform::Answer::OK};
        main->mnuHelpSolve_Click();
        main->mnuHelpAsk_Click();
        Offences offences;
        for (const ScriptedPlatform::Box& box : Scripted().boxes)
            offences.Check("box", QString::fromStdString(box.text));
        QVERIFY2(offences.None(), qPrintable(offences.Report()));
        // Each box is one Check, so this asks for at least ten boxes; fewer would mean that some
        // steps showed nothing.
        QVERIFY(offences.Seen() >= 10);
    }

    void theDialogs() {
        Offences offences;
        // The dialogs are built but not shown, as their texts can be read without that. Being
        // locals, they are gone before the main window that is their parent.
        wLevel level(main.get());
        offences.Walk("wLevel", &level);
        wOptions options(main.get());
        offences.Walk("wOptions", &options);
        wBooklet booklet(2, main.get());
        offences.Walk("wBooklet", &booklet);
        wChoosePrinter printer(main.get());
        offences.Walk("wChoosePrinter", &printer);
        wCancel progress(main.get());
        offences.Walk("wCancel", &progress);
        auto* about = new wSplash(main.get());
        offences.Walk("wSplash", about);
        delete about;
        QVERIFY2(offences.None(), qPrintable(offences.Report()));
    }

    // Every page as the help window shows it, its title and the contents tree.
    void everyHelpPage() {
        Offences offences;
        QStringList pages;
        for (QDirIterator it(":/help", {"*.html"}); it.hasNext();)
            pages << it.next();
        // Without this floor, help pages missing from the resources would leave an empty list and
        // a test that passes.
        QVERIFY(pages.size() >= 17);
        // Opens the help window, whose single instance is then used for all the pages.
        wHelp::ShowContext(0);
        QTextBrowser* browser = wHelp::Instance()->Browser();
        for (const QString& page : pages) {
            // The iterator gives ":/help/x.html"; with "qrc" in front it becomes the address
            // "qrc:/help/x.html" that the browser loads.
            browser->setSource(QUrl("qrc" + page));
            const QTextDocument& doc = *browser->document();
            // A page that could not be loaded leaves the document empty and would otherwise count
            // as faultless.
            QVERIFY2(!doc.isEmpty(), qPrintable(page));
            offences.Check(page + " title", doc.metaInformation(QTextDocument::DocumentTitle));
            // Block by block, the text comes without its markup, as the reader sees it, and an
            // offence is reported with its paragraph alone.
            for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
                offences.Check(page, block.text());
            // With this variable set to a folder, a picture of each page is saved there: x.html
            // gives help-x.png.
            if (const char* dir = std::getenv("CORVANE_SHOTS"))
                wHelp::Instance()->grab().save(
                    QString("%1/help-%2.png").arg(dir, QFileInfo(page).baseName()));
        }
        offences.Walk("wHelp", wHelp::Instance());
        wHelp::Instance()->close();
        QVERIFY2(offences.None(), qPrintable(offences.Report()));
    }
};

CORVANE_QTEST_MAIN(TypographyTest)
#include "TypographyTest.moc"
