// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QStringList>
#include <algorithm>
#include <memory>

#include "app/MostRecentFilesClass.h"
#include "app/PathText.h"
#include "services/ErrorHandling.h"
#include "services/IniParamProcs.h"
#include "support/QtTestSupport.h"

// Checks the list of recent files against a small menu and a temporary settings file. init()
// builds the end of a File menu with a hidden template item and separators, and the list places
// its entries between them. The tests feed it through Add or Load, then read it back three ways:
// the stored entries (Tags), the shortened captions, and the texts in the menu itself. Entries are
// numbered from 1 at the top, and each added entry goes on top, so a list comes out in the reverse
// of the order it was added.
class MostRecentFilesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempEnv> env;
    std::unique_ptr<QMenu> menu;
    // Declared after the menu so that it is destroyed first: it is built on a plain pointer to
    // that menu.
    std::unique_ptr<MostRecentFilesClass> mru;

    // The menu texts between the template item and the closing separator, in menu order.
    QStringList MenuCaptions() const {
        // The template is skipped by the continue, so its "(Vide)" does not show up in the result.
        // The scan ends at mnuFileSep2, which keeps "&Quitter" out.
        QStringList shown;
        bool inList = false;
        for (QAction* a : menu->actions()) {
            if (a->objectName() == "mnuFileMRU") {
                inList = true;
                continue;
            }
            if (a->objectName() == "mnuFileSep2") break;
            if (inList) shown << a->text();
        }
        return shown;
    }
    QStringList Tags() const {
        QStringList tags;
        // Index 0 is the template item, so the entries run from 1 up to and including Count().
        for (int i = 1; i <= mru->Count(); ++i)
            tags << mru->Tag(i);
        return tags;
    }
    QAction* Separator() const { return mru->mnuFileSepMRU(); }
    std::string Ini() const { return env->IniPath(); }
    QString IniQ() const { return QString::fromStdString(Ini()); }
    // The last entry given ends up on top of the list.
    void AddAll(const QStringList& entries) {
        for (const QString& e : entries)
            mru->Add(e);
    }

private slots:
    void init() {
        // The list goes before the menu it points to. Starting with these resets also allows a
        // second call within a test, as entriesSurviveSaveAndLoadExactly makes.
        mru.reset();
        menu.reset();
        env = std::make_unique<TempEnv>();
        Scripted().Reset();
        // The File menu's tail as the main window builds it.
        menu = std::make_unique<QMenu>();
        menu->addAction("&Imprimer la grille")->setObjectName("mnuFilePrint");
        QAction* sep = menu->addSeparator();
        sep->setObjectName("mnuFileSepMRU");
        // The separator starts hidden, since with an empty list it would stand directly beside
        // mnuFileSep2. The list shows it with the first entry.
        sep->setVisible(false);
        QAction* empty = menu->addAction("(Vide)");
        empty->setObjectName("mnuFileMRU");
        empty->setVisible(false);
        menu->addSeparator()->setObjectName("mnuFileSep2");
        menu->addAction("&Quitter")->setObjectName("mnuFileQuit");
        // Built last, since the template and the separators have to be in the menu by then, under
        // the object names given above.
        mru = std::make_unique<MostRecentFilesClass>(menu.get());
    }
    void cleanup() {
        mru.reset();
        menu.reset();
    }

    void startsEmptyWithItsFields() {
        QCOMPARE(mru->MaxRecent(), std::int16_t{5});
        QCOMPARE(mru->ParamSep(), QString(","));
        QCOMPARE(mru->ErrorMsg(), QString("Le fichier \"*\" n'existe plus ou a été déplacé"));
        QCOMPARE(mru->Count(), 0);
        // The template stays reachable as item 0 but is not shown, even while the list is empty.
        QVERIFY(mru->mnuFileMRU(0) && !mru->mnuFileMRU(0)->isVisible());
        QVERIFY(Separator() && !Separator()->isVisible());
    }

    void addPutsTheNewestOnTopBetweenTheSeparators() {
        AddAll({"/g/a.cv3", "/g/b.cv3", "/g/c.cv3"});
        QCOMPARE(mru->Count(), 3);
        QCOMPARE(MenuCaptions(), QStringList({"/g/c.cv3", "/g/b.cv3", "/g/a.cv3"}));
        QVERIFY(Separator()->isVisible());
        for (int i = 1; i <= 3; ++i) {
            QAction* item = mru->mnuFileMRU(i);
            QCOMPARE(item->objectName(), QString("mnuFileMRU%1").arg(i));
            QVERIFY(item->isVisible());
        }
        QVERIFY(!mru->mnuFileMRU(0)->isVisible());
        // An index past the last entry gives null, not an error; Delete is stricter and throws.
        QCOMPARE(mru->mnuFileMRU(4), nullptr);
    }

    void addOfAListedPathMovesItUpWithItsCaptionAndCaseCounts() {
        AddAll({"/home/ana/A.cv3", "/home/ana/B.cv3", "/home/ana/C.cv3"});
        mru->Add("/home/ana/A.cv3");
        // Adding a listed path again moves it instead of adding a second copy, so the count stays
        // at 3.
        QCOMPARE(mru->Count(), 3);
        QCOMPARE(Tags(), QStringList({"/home/ana/A.cv3", "/home/ana/C.cv3", "/home/ana/B.cv3"}));
        QCOMPARE(mru->Caption(1), QString("/home/ana/A.cv3"));
        QCOMPARE(mru->Caption(2), QString("/home/ana/C.cv3"));
        // The entry at the bottom moving up leaves the others in order below it.
        mru->Add("/home/ana/B.cv3");
        QCOMPARE(Tags(), QStringList({"/home/ana/B.cv3", "/home/ana/A.cv3", "/home/ana/C.cv3"}));
        // Paths that differ only in letter case name two files: two entries, two captions.
        mru->Add("/home/ana/a.cv3");
        QCOMPARE(mru->Count(), 4);
        QCOMPARE(Tags(), QStringList({"/home/ana/a.cv3", "/home/ana/B.cv3", "/home/ana/A.cv3",
                                      "/home/ana/C.cv3"}));
        QCOMPARE(mru->Caption(1), QString("/home/ana/a.cv3"));
        QCOMPARE(mru->Caption(3), QString("/home/ana/A.cv3"));
    }

    void aFullListDropsItsOldestEntry() {
        // The default maximum is 5, which would drop entries before the list could reach nine.
        mru->SetMaxRecent(9);
        QStringList files;
        for (int i = 1; i <= 10; ++i)
            files << QString("/g/%1.cv3").arg(i);
        // The first nine files fill the list exactly. The tenth goes on top and pushes out the
        // first, so /g/2.cv3 is the new bottom entry.
        AddAll(files.mid(0, 9));
        QCOMPARE(mru->Count(), 9);
        mru->Add(files[9]);
        QCOMPARE(mru->Count(), 9);
        QCOMPARE(mru->Tag(1), QString("/g/10.cv3"));
        QCOMPARE(mru->Tag(9), QString("/g/2.cv3"));
        QVERIFY(!Tags().contains("/g/1.cv3"));
        QCOMPARE(mru->mnuFileMRU(10), nullptr);
    }

    void captionIsTheTextAfterTheParameterSeparator_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("caption");
        QTest::newRow("plain") << "/g/grille.cv3"
                               << "/g/grille.cv3";
        QTest::newRow("one display text") << "/g/grille.cv3,Ma grille"
                                          << "Ma grille";
        // The caption starts after the first comma and stops before the second, so "autre" is not
        // shown. The tag still holds the entry in full.
        QTest::newRow("up to the next separator") << "/g/grille.cv3,Ma grille,autre"
                                                  << "Ma grille";
        QTest::newRow("a comma in a folder") << "/home/ana/Grilles, été/x.cv3"
                                             << " été/x.cv3";
        // Caption gives back the single ampersand, although Qt reads one in a menu text as the
        // mark of a shortcut letter.
        QTest::newRow("ampersand shown as it is") << "/g/Tom & Jerry.cv3"
                                                  << "/g/Tom & Jerry.cv3";
    }
    void captionIsTheTextAfterTheParameterSeparator() {
        QFETCH(QString, entry);
        QFETCH(QString, caption);
        mru->Add(entry);
        QCOMPARE(mru->Caption(1), caption);
        // Only the caption is cut. The tag must stay the whole entry, because it is what gets
        // saved and what names the file.
        QCOMPARE(mru->Tag(1), entry);
    }

    void captionOfALongPathIsShortened() {
        mru->Add("/home/ana/Sudoku/Grilles difficiles/Grille 1.cv3");
        // The name with its "/" has 13 characters, too few for the tail, so the folder above joins
        // it and makes 32. "ana" and "Sudoku" give way to the dots.
        QCOMPARE(mru->Caption(1), QString("/home/.../Grilles difficiles/Grille 1.cv3"));
        QCOMPARE(mru->Tag(1), QString("/home/ana/Sudoku/Grilles difficiles/Grille 1.cv3"));
    }

    void shortenMenuPath_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        QTest::newRow("long") << "/home/ana/Sudoku/Grilles difficiles/Grille 1.cv3"
                              << "/home/.../Grilles difficiles/Grille 1.cv3";
        // A blank in the part that is cut must make no difference: the result is the same as for
        // the path above.
        QTest::newRow("long, blank in the first folder")
            << "/home/Mes documents/Sudoku/Grilles difficiles/Grille 1.cv3"
            << "/home/.../Grilles difficiles/Grille 1.cv3";
        // The tail grows from 11 characters to 18 and then 26, by which time it is the whole path
        // and nothing is left to cut.
        QTest::newRow("short") << "/Grilles/Facile/grille.cv3"
                               << "/Grilles/Facile/grille.cv3";
        // The tail "/Grilles/Facile/grille.cv3" starts right after "/home", so there is no folder
        // between them for the dots to replace.
        QTest::newRow("tail reaches the first folder") << "/home/Grilles/Facile/grille.cv3"
                                                       << "/home/Grilles/Facile/grille.cv3";
        // A name of 21 characters makes a tail of 22 with its "/": it is enough alone.
        QTest::newRow("name of 21") << "/home/ana/Sudoku/abcdefghijklmnopq.cv3"
                                    << "/home/.../abcdefghijklmnopq.cv3";
        // One character less and the tail must take the folder above it.
        QTest::newRow("name of 20") << "/home/ana/Sudoku/abcdefghijklmnop.cv3"
                                    << "/home/.../Sudoku/abcdefghijklmnop.cv3";
        // A name is never cut, however long: without a folder above it the path is shown in full.
        QTest::newRow("no folder") << "/une-tres-longue-grille-sans-dossier.cv3"
                                   << "/une-tres-longue-grille-sans-dossier.cv3";
        // Without a leading "/" the first folder is kept as it stands, and the dots follow it in
        // the same way.
        QTest::newRow("relative") << "Grilles/2024/Sudoku/Grilles difficiles/Grille 1.cv3"
                                  << "Grilles/.../Grilles difficiles/Grille 1.cv3";
        QTest::newRow("empty") << ""
                               << "";
    }
    void shortenMenuPath() {
        QFETCH(QString, path);
        QFETCH(QString, shown);
        QCOMPARE(MostRecentFilesClass::ShortenMenuPath(path), shown);
    }

    void loadPutsKeyOneOnTopAndSaveWritesTheSameKeys() {
        // Key 1 is the top entry, so Load keeps the order of the keys, unlike AddAll, which leaves
        // its last entry on top.
        for (const auto& [key, value] :
             {std::pair{"1", "/g/A.cv3"}, {"2", "/g/B.cv3"}, {"3", "/g/C.cv3"}})
            IniParamProcs::SetIniValue("MRU", key, value, Ini());
        mru->SetMaxRecent(9);
        mru->Load(IniQ());
        QCOMPARE(Tags(), QStringList({"/g/A.cv3", "/g/B.cv3", "/g/C.cv3"}));
        QVERIFY(Separator()->isVisible());

        const std::string before = ReadWholeFile(Ini());
        mru->Save(IniQ());
        // The comparison covers the whole file, so saving a list that was just loaded must not
        // change a single byte.
        QCOMPARE(ReadWholeFile(Ini()), before);
    }

    // Entries come back exactly as they were added: blanks at either end, double quotes around
    // the whole name, and bytes that are no UTF-8 (a Latin-1 name).
    void entriesSurviveSaveAndLoadExactly() {
        const QStringList entries = {" /g/devant.cv3",    "/g/derrière.cv3 ",
                                     "\t/g/tab.cv3\t",    "\"/g/guillemets.cv3\"",
                                     "/g/\"mi\"lieu.cv3", PathText::FromBytes("/g/gr\xE9ille.cv3")};
        // There are six entries, one more than the default maximum of 5, so without this the
        // oldest would be lost before the save.
        mru->SetMaxRecent(9);
        AddAll(entries);
        mru->Save(IniQ());
        // Read before cleanup() and init(), because init() sets up a new environment with its own
        // settings file; the text is then written into that one.
        const std::string saved = ReadWholeFile(Ini());
        // A new start: a fresh menu and list, the same settings.
        cleanup();
        init();
        // The bytes go back unchanged, so the Latin-1 name reaches Load just as Save wrote it.
        WriteWholeFile(Ini(), saved);
        mru->SetMaxRecent(9);
        mru->Load(IniQ());
        QStringList expected = entries;
        // Adding puts each entry on top, so the saved list is the reverse of the order above, and
        // the Latin-1 name, added last, is entry 1.
        std::reverse(expected.begin(), expected.end());
        QCOMPARE(Tags(), expected);
        // The byte E9 alone is no valid UTF-8. Comparing bytes shows that the name survived the
        // trip through QString and would still open the same file.
        QCOMPARE(PathText::ToBytes(mru->Tag(1)), std::string("/g/gr\xE9ille.cv3"));
        QVERIFY(ReadWholeFile(Ini()).find("/g/gr\xE9ille.cv3") != std::string::npos);
    }

    void loadIgnoresGapsAndKeysAboveTheMaximum() {
        IniParamProcs::SetIniValue("MRU", "5", "/g/E.cv3", Ini());
        // Key 10 lies just above the maximum of 9 set below, so it is not read. Key 5 is read
        // although keys 1 to 4 are missing.
        IniParamProcs::SetIniValue("MRU", "10", "/g/J.cv3", Ini());
        IniParamProcs::SetIniValue("Options", "NoSplash", "1", Ini());
        mru->SetMaxRecent(9);
        mru->Load(IniQ());
        QCOMPARE(Tags(), QStringList({"/g/E.cv3"}));

        mru->Save(IniQ());
        // Save numbers the entries afresh from 1, so the one entry moves from key 5 to key 1.
        QCOMPARE(IniParamProcs::GetIniValue("MRU", "1", "", Ini()), std::string("/g/E.cv3"));
        // The section is replaced as a whole: the old key 5 would otherwise list the file twice,
        // and key 10 would stay behind unread. Other sections are kept, as the check on Options
        // shows.
        for (const char* gone : {"5", "10"})
            QCOMPARE(IniParamProcs::GetIniValue("MRU", gone, "absent", Ini()),
                     std::string("absent"));
        QCOMPARE(IniParamProcs::GetIniValue("Options", "NoSplash", "", Ini()), std::string("1"));
    }

    void saveOfAnEmptyListRemovesTheSection() {
        // The entry is written to the file but not loaded, so the list is still empty when it is
        // saved.
        IniParamProcs::SetIniValue("MRU", "1", "/g/A.cv3", Ini());
        mru->Save(IniQ());
        QVERIFY(!QString::fromStdString(ReadWholeFile(Ini())).contains("[MRU]"));
    }

    void deleteTellsTheUserAndRemovesTheEntry() {
        // From the top the list now reads a, b, c, so entry 2 is b.
        AddAll({"/g/c.cv3", "/g/b.cv3", "/g/a.cv3"});
        mru->Delete(2);
        QCOMPARE(Scripted().boxes.size(), std::size_t{1});
        const ScriptedPlatform::Box& box = Scripted().boxes[0];
        // The "*" of the default message is replaced by the entry, and the quotes around it come
        // from the message.
        QCOMPARE(QString::fromStdString(box.text),
                 QString("Le fichier \"/g/b.cv3\" n'existe plus ou a été déplacé"));
        QCOMPARE(box.icon, Platform::Icon::Critical);
        QCOMPARE(box.buttons, Platform::Buttons::OK);
        QCOMPARE(Tags(), QStringList({"/g/a.cv3", "/g/c.cv3"}));
        QCOMPARE(MenuCaptions(), QStringList({"/g/a.cv3", "/g/c.cv3"}));
        QVERIFY(Separator()->isVisible());

        // Entries below a deleted one move up, so the two that remain are deleted from the bottom:
        // first 2, then 1.
        mru->Delete(2);
        mru->Delete(1);
        QCOMPARE(mru->Count(), 0);
        QVERIFY(MenuCaptions().isEmpty());
        QVERIFY(!Separator()->isVisible());
        // Delete leaves the settings alone; the next Save stores the shorter list.
        QVERIFY(!QFile::exists(IniQ()));
    }

    void deleteNamesTheWholeEntryForEveryStar() {
        // Two stars, to see that both are filled in. The text put there is the whole entry with
        // its parameter, not the caption "Grille X".
        mru->SetErrorMsg("* manque (*)");
        mru->Add("/g/x.cv3,Grille X");
        mru->Delete(1);
        QCOMPARE(Scripted().boxes.back().text,
                 std::string("/g/x.cv3,Grille X manque (/g/x.cv3,Grille X)"));
    }

    void deleteOfAMissingEntryFailsWithoutAMessage() {
        AddAll({"/g/a.cv3"});
        bool failed = false;
        try {
            // With one entry, index 2 is out of range. The error comes before the message box, so
            // the user is not told about a file that was never listed.
            mru->Delete(2);
        } catch (const ErrorHandling::AppError& e) {
            failed = e.Number() == ErrorHandling::errIndexOutOfRange;
        }
        QVERIFY(failed);
        QVERIFY(Scripted().boxes.empty());
        QCOMPARE(mru->Count(), 1);
    }

    void choosingAnEntryReportsItsIndex() {
        AddAll({"/g/a.cv3", "/g/b.cv3", "/g/c.cv3"});
        QSignalSpy spy(mru.get(), &MostRecentFilesClass::EntryTriggered);
        mru->mnuFileMRU(2)->trigger();
        QCOMPARE(spy.size(), 1);
        // The index counts from 1 at the top, as for Tag and Delete, so a handler can pass it on
        // unchanged.
        QCOMPARE(spy[0][0].toInt(), 2);
    }

    void anEntryMayRemoveItselfWhenChosen() {
        // What the main window does for a vanished file: the chosen item is the last one.
        AddAll({"/g/a.cv3", "/g/b.cv3"});
        // The entry is deleted while its own menu item is still sending the signal, so the item
        // must live until that call has returned.
        connect(mru.get(), &MostRecentFilesClass::EntryTriggered, mru.get(),
                [this](int index) { mru->Delete(index); });
        mru->mnuFileMRU(2)->trigger();
        // Carries out deletions queued with deleteLater, which would otherwise wait for the event
        // loop. The Add below then works on a menu from which the old item is really gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(Tags(), QStringList({"/g/b.cv3"}));
        QCOMPARE(Scripted().boxes.size(), std::size_t{1});
        mru->Add("/g/c.cv3");
        // Entry 2 was a, so b stays and c goes above it; a leftover item would show up here as a
        // third caption.
        QCOMPARE(MenuCaptions(), QStringList({"/g/c.cv3", "/g/b.cv3"}));
    }
};

CORVANE_QTEST_MAIN(MostRecentFilesTest)
#include "MostRecentFilesTest.moc"
