// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/inotify.h>
#include <unistd.h>
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/MostRecentFilesClass.h"
#include "app/PathText.h"
#include "app/wMain.h"
#include "cellview/ctrlCell.h"
#include "document/GridFileCodec.h"
#include "document/wGrid.h"
#include "engine/ExcelProcs.h"
#include "engine/wCancel.h"
#include "model/clsCell.h"
#include "model/clsGrid.h"
#include "services/IniParamProcs.h"
#include "support/MainWindowFixture.h"
#include "support/QtTestSupport.h"

namespace {

// Runs the real main window inside the test process: commands go in through its click methods,
// menu items and file routines, and results are read from the grid windows, the palette, the
// journal, the settings file and the message boxes. The fixture supplies main and env, set up by
// Start() and ended by Finish() around each test. Questions are answered by Scripted(), whose
// queue of answers must be filled before the command that asks. Settings meant for the start-up
// have to be written before Startup() is called. Colours are compared as numbers with red in the
// low byte, the order ButtonColor returns.
const long Grey = 0x888888;

// Turns the "rrggbb" of the style sheet into a number with red in the low byte. The text searched
// for is 19 characters long, so the digits start at at + 19. For "#cc0000" rgb is 0xCC0000: the
// high byte moves to the bottom, green stays, blue moves up, and the result is 0x0000CC. Grey and
// pure green read the same either way.
long ButtonColor(QPushButton* b) {
    // The palette buttons carry their colour as a style sheet "background-color: #rrggbb".
    const QString css = b->styleSheet();
    const int at = css.indexOf("background-color: #");
    const QString hex = css.mid(at + 19, 6);
    const long rgb = hex.toLong(nullptr, 16);
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// Counts the renames inside a folder, as each atomic rewrite puts a file in place. (inotify
// merges repeated identical events, so the renames are told apart by their temporary names.)
class RenamesIn {
public:
    // Non-blocking, so that Count() ends when no event is left instead of waiting for the next
    // one. IN_MOVED_FROM reports the source side of a rename alone, which gives one event per
    // rename and not two.
    explicit RenamesIn(const std::string& folder) : fd(::inotify_init1(IN_NONBLOCK)) {
        ::inotify_add_watch(fd, folder.c_str(), IN_MOVED_FROM);
    }
    ~RenamesIn() { ::close(fd); }
    // Reading consumes the events, so a second call counts what has happened since the first.
    int Count() {
        int n = 0;
        alignas(inotify_event) char buffer[65536];
        for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
            // One read can return several events of unequal length: a fixed header followed by len
            // bytes of file name. The step therefore has to be worked out for each event.
            for (char* p = buffer; p < buffer + got;) {
                ++n;
                p += sizeof(inotify_event) + reinterpret_cast<const inotify_event*>(p)->len;
            }
        }
        return n;
    }

private:
    int fd;
};

// Builds the text of a grid file: the "[]" section line, then the entries. An entry such as
// "1=5|1|0" gives square 1 the digit 5 and locks it; with "5|0|0" the digit is not locked.
std::string GridFile(const std::string& entries) {
    return "[]\r\n" + entries;
}

}  // namespace

// QObject has to be the first base for moc to accept the class. Slots ending in _data supply the
// rows of the test they are named after, and init() and cleanup() surround each row, so every row
// gets a fresh start.
class wMainTest : public QObject, MainWindowFixture {
    Q_OBJECT

    wGrid* NewGrid() {
        // A new grid becomes the active one, which is why it can be fetched straight after the
        // command.
        main->mnuFileNew_Click();
        return main->ActiveGrid();
    }
    // The palette commands act on the active cell, so a test selects a square (1 to 81) before
    // using them.
    void Select(wGrid* grid, int index) { grid->ctrlCells(index)->DoSelect(); }
    // Menu commands that are private to the main window are reached through their menu item.
    void Trigger(const char* name) {
        // A menu item and a toolbar button can share one object name. The first object an action
        // is associated with tells them apart: the menu item has a QMenu there. QFAIL returns from
        // this helper alone, so the calling test goes on after it but is marked as failed.
        for (QAction* a : main->findChildren<QAction*>(name)) {
            if (!a->associatedObjects().isEmpty() &&
                qobject_cast<QMenu*>(a->associatedObjects()[0])) {
                a->trigger();
                return;
            }
        }
        QFAIL(name);
    }

private slots:
    void init() { Start(); }
    void cleanup() { Finish(); }

    void noActiveCellGreysAndDisablesThePalette() {
        main->UpdateColors();
        // Ten buttons of each kind: 1 to 9 for the digits, and 0, which empties the square or
        // clears its inhibitions.
        for (int i = 0; i < 10; ++i) {
            QVERIFY(!main->cmdValue[i]->isEnabled());
            QVERIFY(!main->cmdMask[i]->isEnabled());
            QCOMPARE(ButtonColor(main->cmdValue[i]), Grey);
        }
        QCOMPARE(main->cmdValue[3]->toolTip(),
                 QString("Affectation de la valeur 3 à la cellule active"));
        QCOMPARE(main->cmdMask[3]->toolTip(),
                 QString("Inhibition de la valeur 3 pour la cellule active"));
    }

    void paletteFollowsCandidatesAndInhibitions() {
        wGrid* grid = NewGrid();
        main->mnuGridConfig_Click();  // leave initialisation mode: entries are plain digits
        QVERIFY(!main->mnuGridConfig->isChecked());
        // Row 1 holds 1, 3, 4, 6, 8, 9 elsewhere: square 1 keeps 2, 5, 7.
        const int digits[][2] = {{2, 1}, {3, 3}, {4, 4}, {5, 6}, {6, 8}, {7, 9}};
        for (const auto& [square, digit] : digits) {
            Select(grid, square);
            main->cmdValue_Click(digit);
        }
        Select(grid, 1);
        for (int d = 1; d <= 9; ++d) {
            const bool candidate = d == 2 || d == 5 || d == 7;
            QCOMPARE(main->cmdValue[d]->isEnabled(), candidate);
            QCOMPARE(main->cmdMask[d]->isEnabled(), candidate);
            QCOMPARE(ButtonColor(main->cmdMask[d]), candidate ? 0x00CC00L : Grey);
        }
        // Button 0 does not depend on the candidates, so it stays usable here.
        QVERIFY(main->cmdValue[0]->isEnabled());
        QVERIFY(main->cmdMask[0]->isEnabled());

        main->cmdMask_Click(5);
        QCOMPARE(ButtonColor(main->cmdMask[5]), 0x0000CCL);
        QVERIFY(!main->cmdValue[5]->isEnabled());
        // A record holds the square before and after the change, each half as square, digit, lock
        // and inhibitions. Inhibiting digit 5 sets bit 5, so the last field goes from 0 to 32 (1
        // << 5). Clearing the inhibitions below records the same two states the other way round.
        QCOMPARE(grid->Document().Journal().Records().back(), std::string("1|0|0|0|1|0|0|32"));
        main->cmdMask_Click(0);
        QCOMPARE(grid->Document().Journal().Records().back(), std::string("1|0|0|32|1|0|0|0"));
    }

    void valueEntryRecordsAndRefuses() {
        wGrid* grid = NewGrid();
        main->mnuGridConfig_Click();
        Select(grid, 12);
        main->cmdValue_Click(7);
        // Square 12 goes from empty to 7. The lock field stays 0 because initialisation mode was
        // left first.
        QCOMPARE(grid->Document().Journal().Records().back(), std::string("12|0|0|0|12|7|0|0"));

        // A digit already in the row is refused while help digits show...
        Select(grid, 13);
        // Beeps are compared with this starting count, so that earlier ones do not matter. Row 2
        // runs from square 10 to 18, so square 13 sees the 7 already in square 12.
        const int beeps = Scripted().beeps;
        main->cmdValue_Click(7);
        QCOMPARE(Scripted().beeps, beeps + 1);
        QCOMPARE(int(grid->ctrlCells(13)->Value()), 0);
        // ...and so is an inhibited one.
        main->cmdMask_Click(4);
        // The 4 is in no other square, so the inhibition set just before is the sole reason for
        // the refusal.
        main->cmdValue_Click(4);
        QCOMPARE(Scripted().beeps, beeps + 2);
        QCOMPARE(int(grid->ctrlCells(13)->Value()), 0);
        // With help digits hidden, any digit goes in.
        main->mnuGridHelpNone_Click();
        main->cmdValue_Click(7);
        QCOMPARE(int(grid->ctrlCells(13)->Value()), 7);
        main->mnuGridHelpNone_Click();
    }

    void givensAreLockedInInitialisationModeOnly() {
        wGrid* grid = NewGrid();
        QVERIFY(main->mnuGridConfig->isChecked());  // a new grid starts in it
        Select(grid, 81);
        main->cmdValue_Click(9);
        QVERIFY(grid->ctrlCells(81)->Locked());
        // The lock field of the second half is 1 here: in initialisation mode an entered digit
        // becomes a given.
        QCOMPARE(grid->Document().Journal().Records().back(), std::string("81|0|0|0|81|9|1|0"));
        main->mnuGridConfig_Click();
        const int beeps = Scripted().beeps;
        main->cmdValue_Click(0);  // "X" on a given outside initialisation mode
        QCOMPARE(Scripted().beeps, beeps + 1);
        QCOMPARE(int(grid->ctrlCells(81)->Value()), 9);
        main->mnuGridConfig_Click();
        main->cmdValue_Click(0);  // in initialisation mode it empties and unlocks
        QCOMPARE(int(grid->ctrlCells(81)->Value()), 0);
        QVERIFY(!grid->ctrlCells(81)->Locked());
    }

    void inhibitingDigitOneOfSquare81() {
        wGrid* grid = NewGrid();
        Select(grid, 81);
        main->cmdMask_Click(1);
        // Digit d is bit d of the field, so digit 1 gives 2 (1 << 1) and not 1.
        QCOMPARE(grid->Document().Journal().Records().back(), std::string("81|0|0|0|81|0|0|2"));
    }

    void completingTheGridRunsTheAnswerCheck() {
        // A solved grid with square 81 missing; its givens are locked.
        const char* solution =
            "534678912672195348198342567859761423426853791713924856961537284287419635345286179";
        std::string entries;
        // Squares count from 1 and the string from 0, hence i - 1. Square 81 is written empty and
        // unlocked so that a digit can go in outside initialisation mode, the mode a file opens
        // in.
        for (int i = 1; i <= 81; ++i)
            entries += std::to_string(i) + "=" +
                       (i == 81 ? "0|0|0" : std::string(1, solution[i - 1]) + "|1|0") + "\r\n";
        const std::string file = env->Path("almost.cv3");
        WriteWholeFile(file, GridFile(entries));
        QVERIFY(main->OpenGridFile(QString::fromStdString(file)));
        wGrid* grid = main->ActiveGrid();
        Select(grid, 81);
        // Cleared so that the count below covers the answer check alone.
        Scripted().boxes.clear();
        main->cmdValue_Click(9);
        QCOMPARE(Scripted().boxes.size(), size_t(1));
        // With the time it took (the grid was opened a moment ago).
        const QString text = QString::fromStdString(Scripted().boxes[0].text);
        // The whole text is matched, with the time as a number of seconds, since its value depends
        // on the speed of the run.
        QVERIFY2(QRegularExpression("^Il n'y a aucune erreur\\.\r\nTemps\u00A0: [0-9]+ s$")
                     .match(text)
                     .hasMatch(),
                 qPrintable(text));
        QCOMPARE(Scripted().boxes[0].icon, Platform::Icon::Information);
        // Asked on a grid that is not full: the message alone.
        main->cmdValue_Click(0);
        main->mnuHelpAsk_Click();
        QCOMPARE(Scripted().boxes.back().text, std::string("Il n'y a aucune erreur."));
    }

    // The command line is taken as one path after a surrounding pair of quotes is removed, so the
    // blanks in "Grille du jour" do not split it.
    void commandLineQuoteRule() {
        const std::string file = env->Path("Grille du jour.cv3");
        WriteWholeFile(file, GridFile("1=5|1|0\r\n"));
        const QString path = QString::fromStdString(file);
        main->Startup("\"" + path + "\"");
        QCOMPARE(main->Grids().size(), size_t(1));
        QCOMPARE(main->Grids()[0]->Caption(), QString("Grille du jour"));
        QVERIFY(main->Grids()[0]->ctrlCells(1)->Locked());

        // Two paths are one path, which does not load.
        main.reset();
        // The old window has been destroyed on the line before; assigning straight away would
        // build the new one while the old one was still alive.
        main = std::make_unique<wMain>();
        main->Startup(path + " " + path);
        QCOMPARE(main->Grids().size(), size_t(0));
        // A single double quote is not stripped.
        main->Startup("\"");
        QCOMPARE(main->Grids().size(), size_t(0));
    }

    void reloadQuestion() {
        const std::string file = env->Path("a.cv3");
        WriteWholeFile(file, GridFile("1=5|0|0\r\n"));
        const QString path = QString::fromStdString(file);
        QVERIFY(main->OpenGridFile(path));
        wGrid* first = main->ActiveGrid();

        // Annuler must leave everything as it was: the call returns false and the same window
        // object stays in the list.
        Scripted().answers = {Platform::Answer::Cancel};
        QVERIFY(!main->OpenGridFile(path));
        QCOMPARE(main->Grids().size(), size_t(1));
        QCOMPARE(main->Grids()[0], first);
        const auto& box = Scripted().boxes.back();
        QCOMPARE(box.text, std::string("Ce fichier est déjà ouvert.\r\nVoulez-vous le recharger "
                                       "\r\net perdre toutes les modifications\u202F?"));
        // The second button of OK and Cancel is the default, so pressing Return by habit does not
        // lose the changes.
        QCOMPARE(box.defaultButton, 2);
        QCOMPARE(box.buttons, Platform::Buttons::OKCancel);

        Scripted().answers = {Platform::Answer::OK};
        // With OK the old window is replaced, so the number of grids stays at one.
        QVERIFY(main->OpenGridFile(path));
        QCOMPARE(main->Grids().size(), size_t(1));
        QVERIFY(main->Grids()[0] != first);
    }

    void openingAFileLeavesInitialisationMode() {
        const std::string file = env->Path("b.cv3");
        WriteWholeFile(file, GridFile(""));
        // Turns the mode on first; without that, the check after opening would hold even if
        // opening did nothing to it.
        main->mnuGridConfig_Click();
        QVERIFY(main->mnuGridConfig->isChecked());
        QVERIFY(main->OpenGridFile(QString::fromStdString(file)));
        QVERIFY(!main->mnuGridConfig->isChecked());
        // "c.cv3" was not written, so this opening fails, and a failure must not turn the mode
        // back on.
        QVERIFY(main->OpenGridFile(QString::fromStdString(env->Path("c.cv3"))) == false);
        QVERIFY(!main->mnuGridConfig->isChecked());
    }

    void droppedFilesOpenInOrderAndFailuresLeaveNoWindow() {
        const std::string good = env->Path("good.cv3");
        const std::string bad = env->Path("bad.cv3");
        WriteWholeFile(good, GridFile("1=5|1|0\r\n"));
        // Two fields after the equals sign where the other files have three.
        WriteWholeFile(bad, GridFile("1=5|1\r\n"));  // a malformed entry
        QMimeData data;
        // The bad file comes first, so a drop that stopped at the first failure would open
        // nothing.
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(bad)),
                      QUrl::fromLocalFile(QString::fromStdString(good))});
        main->OpenDroppedFiles(data);
        QCOMPARE(main->Grids().size(), size_t(1));
        QCOMPARE(main->Grids()[0]->Path(), good);
        // The malformed entry was reported by the opening routine.
        bool reported = false;
        // Other boxes are allowed; one critical box naming the opening routine is enough.
        for (const auto& box : Scripted().boxes)
            reported |= box.icon == Platform::Icon::Critical &&
                        box.text.find("wMain\r\nFunction : OpenGridFile") != std::string::npos;
        QVERIFY(reported);
    }

    void newGridsAreNumbered() {
        NewGrid();
        wGrid* second = NewGrid();
        NewGrid();
        QStringList captions;
        for (wGrid* g : main->Grids())
            captions << g->Caption();
        QCOMPARE(captions, QStringList({"Grille1", "Grille2", "Grille3"}));
        main->CloseGridWindow(second);
        // Numbers are not reused: after closing the second of three grids two are left, yet the
        // next one is Grille4 and not Grille3.
        QCOMPARE(NewGrid()->Caption(), QString("Grille4"));
    }

    void duplicateCaptions() {
        // A copy takes the first free number after the base name. Copying Grille1 twice gives (1),
        // then (2), and copying "Grille1 (2)" gives "Grille1 (3)", not "Grille1 (2) (1)".
        wGrid* g1 = NewGrid();
        Trigger("mnGridCopy");
        QCOMPARE(main->ActiveGrid()->Caption(), QString("Grille1 (1)"));
        main->ShowGridWindow(g1);
        Trigger("mnGridCopy");
        QCOMPARE(main->ActiveGrid()->Caption(), QString("Grille1 (2)"));
        Trigger("mnGridCopy");  // from "Grille1 (2)": the base name is still Grille1
        QCOMPARE(main->ActiveGrid()->Caption(), QString("Grille1 (3)"));
    }

    void commandsWithoutAGrid() {
        Scripted().beeps = 0;
        // Closing with nothing open is silent, unlike the commands that follow.
        main->mnuFileClose_Click();
        QCOMPARE(Scripted().beeps, 0);
        for (auto command :
             {&wMain::mnuFileSave_Click, &wMain::mnuFilePrint_Click, &wMain::mnuEditUndo_Click,
              &wMain::mnuEditRedo_Click, &wMain::mnuHelpAsk_Click, &wMain::mnuHelpSolve_Click})
            (main.get()->*command)();
        // These three are reached by name through Trigger. With the six called above, they make
        // the nine beeps expected, one for each command.
        for (const char* item : {"mnuFileSaveAs", "mnGridCopy", "mnuGridReinit"})
            Trigger(item);
        QCOMPARE(Scripted().beeps, 9);
        QVERIFY(Scripted().boxes.empty());
    }

    void toolbarDispatchesByName() {
        auto* action = main->findChild<QAction*>("mnuGridConfig", Qt::FindChildrenRecursively);
        QVERIFY(action);
        // The toolbar button is the action of the toolbar with that key.
        QAction* button = nullptr;
        // Both actions have the same object name; the one that is not the menu's own is the
        // toolbar button.
        for (QAction* a : main->findChildren<QAction*>("mnuGridConfig"))
            if (a != main->mnuGridConfig) button = a;
        QVERIFY(button);
        // Pressing the button must run the menu command, and the two check marks must agree after
        // each press.
        button->trigger();
        QVERIFY(main->mnuGridConfig->isChecked());
        QCOMPARE(button->isChecked(), main->mnuGridConfig->isChecked());
        button->trigger();
        QVERIFY(!main->mnuGridConfig->isChecked());
        QCOMPARE(button->isChecked(), false);
    }

    void storedModesApplyAtStartup() {
        // Both spellings of a true value are covered, "1" and "True". They are stored before
        // Startup() because that is where they are read.
        IniParamProcs::WriteSetting("Options", "NoAutoMasks", "1");
        IniParamProcs::WriteSetting("Options", "GridHelpNone", "True");
        main->Startup("");
        QVERIFY(main->mnuGridNoAutoMasks->isChecked());
        QVERIFY(main->mnuGridHelpNone->isChecked());
        wGrid* grid = NewGrid();
        // A grid made after the start takes over the mode that was stored.
        QVERIFY(grid->NoAutoMask());
    }

    // The first start writes every default, in one rewrite of the settings file whatever its
    // size, and keeps what else it holds.
    void firstStartWritesEveryDefaultInOneRewrite() {
        const std::string ini = env->IniPath();
        std::string notes = "[Notes]\r\n";
        // About 970 000 bytes of foreign entries: large enough to show that the number of rewrites
        // does not grow with the file.
        for (int i = 0; i < 20000; ++i)
            notes.append("n").append(std::to_string(i)).append("=").append(40, 'x').append("\r\n");
        WriteWholeFile(ini, notes + "[Options]\r\nNoSplash=1\r\n");
        // The watch starts after the test has written its own file, so what is counted comes from
        // Startup().
        RenamesIn renames(env->Dir());
        main->Startup("");
        QCOMPARE(renames.Count(), 1);
        const std::string text = ReadWholeFile(ini);
        // The foreign section must come through byte for byte and in its old place at the head of
        // the file.
        QCOMPARE(text.substr(0, notes.size()), notes);
        for (const char* key : {"Color_0", "Color_6", "GridSize", "MarginLeft", "LevelValue",
                                "ResolLoop", "NoSplash"})
            QVERIFY2(!IniParamProcs::ReadSetting("Options", key, "").empty(), key);
        QCOMPARE(IniParamProcs::ReadSetting("Options", "Color_3", ""), std::string("255"));
    }

    // A first start with one bad value: one report, by the start, whether the start reads the
    // key itself or only the dialog that writes the defaults does.
    void firstStartReportsABadValueOnce_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("error");
        // The expected text ends in a blank so that "Nr 9 " cannot match a longer number such as
        // "Nr 91". Text where a truth value or a number is needed gives 13, and a level beyond the
        // range gives 9.
        QTest::newRow("read by the start and the dialog") << "NoSplash=vrai"
                                                          << "Nr 13 ";
        QTest::newRow("read by the dialog only") << "LevelValue=moyen"
                                                 << "Nr 13 ";
        QTest::newRow("level out of range") << "LevelValue=9"
                                            << "Nr 9 ";
    }
    void firstStartReportsABadValueOnce() {
        QFETCH(QString, line);
        QFETCH(QString, error);
        WriteWholeFile(env->IniPath(), "[Options]\r\n" + line.toStdString() + "\r\n");
        Scripted().Reset();
        main->Startup("");
        // Exactly one box: if both the start and the dialog reported the value, there would be
        // two.
        QCOMPARE(Scripted().boxes.size(), std::size_t{1});
        const std::string& text = Scripted().boxes[0].text;
        QVERIFY2(text.find(error.toStdString()) != std::string::npos, text.c_str());
        QVERIFY2(
            text.find("Module : wMain\r\nObject : MDIForm\r\nEvent : Load") != std::string::npos,
            text.c_str());
        // The bad value must not keep the other defaults from being written.
        QVERIFY(!IniParamProcs::ReadSetting("Options", "Color_0", "").empty());
    }

    // A print number out of range, already stored, is kept as it is for printing to report; the
    // first start still writes every default, and asks nothing.
    void firstStartKeepsAPrintNumberOutOfRange() {
        const std::string ini = env->IniPath();
        // The value is compared as text afterwards, so even rewriting it as 1000000 would fail the
        // test.
        WriteWholeFile(ini, "[Options]\r\nNoSplash=1\r\nMarginTop=1e6\r\n");
        Scripted().Reset();
        main->Startup("");
        QVERIFY(Scripted().boxes.empty());
        QCOMPARE(IniParamProcs::ReadSetting("Options", "MarginTop", ""), std::string("1e6"));
        QCOMPARE(IniParamProcs::ReadSetting("Options", "Color_3", ""), std::string("255"));
        QVERIFY(!IniParamProcs::ReadSetting("Options", "LevelValue", "").empty());
    }

    // A grid rewritten by another program while it is open: Enregistrer asks before replacing
    // it, and Non keeps the other version on disk and the window modified, also on closing.
    void saveAsksBeforeReplacingAnOutsideVersion() {
        const std::string file = env->Path("grille.cv3");
        WriteWholeFile(file, GridFile("81=9|1|0\r\n"));
        QVERIFY(main->OpenGridFile(QString::fromStdString(file)));
        wGrid* grid = main->ActiveGrid();
        // An edit of its own makes the window modified, so both sides now have changes to lose.
        Select(grid, 1);
        main->cmdValue_Click(4);
        const std::string outside = GridFile("81=9|1|0\r\n2=3|0|0\r\n");
        WriteWholeFile(file, outside);
        // The quotation marks have no-break spaces inside them and the question mark has a narrow
        // one before it; the box must match to the character.
        const std::string question =
            "Le fichier «\u00A0" + file +
            "\u00A0» a été modifié en dehors de Corvane. Voulez-vous le remplacer\u202F?";

        Scripted().Reset();
        // One answer for one question. Afterwards the file must hold the outside text and the grid
        // must still count as modified, or the entry could be lost on closing without a word.
        Scripted().answers = {Platform::Answer::No};
        main->mnuFileSave_Click();
        QCOMPARE(Scripted().boxes.size(), std::size_t{1});
        QCOMPARE(Scripted().boxes[0].text, question);
        QCOMPARE(ReadWholeFile(file), outside);
        QVERIFY(grid->Grid().Modified());

        // Closing: Oui to saving, then Non to replacing: the window stays.
        Scripted().Reset();
        // Answers are used in the order the questions come: Yes to saving the grid, then No to
        // replacing the file. A refused save has to stop the close as well, so CloseGridWindow
        // returns false.
        Scripted().answers = {Platform::Answer::Yes, Platform::Answer::No};
        QVERIFY(!main->CloseGridWindow(grid));
        QCOMPARE(Scripted().boxes.size(), std::size_t{2});
        QCOMPARE(Scripted().boxes[1].text, question);
        QCOMPARE(main->Grids().size(), std::size_t{1});
        QCOMPARE(ReadWholeFile(file), outside);

        Scripted().Reset();
        Scripted().answers = {Platform::Answer::Yes};
        main->mnuFileSave_Click();
        QVERIFY(!grid->Grid().Modified());
        // The parsed squares count from 0, so element 0 is square 1, which holds the 4 entered
        // above.
        QCOMPARE(GridFileCodec::ParseFile(ReadWholeFile(file))[0].value, std::uint8_t{4});
        Scripted().Reset();
        // The file on disk is now the one this window wrote, so saving again has nothing to ask
        // about.
        main->mnuFileSave_Click();
        QVERIFY(Scripted().boxes.empty());
    }

    // One bad colour setting: one box per start, naming the key, the value and the settings
    // file, however many grid windows and squares draw with it; the default stands in.
    void aBadColourIsReportedOncePerStart() {
        IniParamProcs::WriteSetting("Options", "Color_0", "16777215");
        IniParamProcs::WriteSetting("Options", "Color_3", "rouge");
        IniParamProcs::WriteSetting("Options", "NoSplash", "1");
        Scripted().Reset();
        main->Startup("");
        // Three windows with an entry in each make many squares draw with the bad colour, yet the
        // count of boxes below must stay at one.
        for (int i = 0; i < 3; ++i) {
            wGrid* grid = NewGrid();
            Select(grid, 1 + i);
            main->cmdValue_Click(5);
        }
        QCOMPARE(Scripted().boxes.size(), std::size_t{1});
        QVERIFY(Scripted().boxes[0].text.find("«\u00A0Color_3\u00A0»") != std::string::npos);
        QVERIFY(Scripted().boxes[0].text.find("«\u00A0rouge\u00A0»") != std::string::npos);
        QVERIFY(Scripted().boxes[0].text.find(env->IniPath()) != std::string::npos);
        // 255 is the default of Color_3, here standing in for "rouge".
        QCOMPARE(main->Grids()[0]->ctrlCells(1)->LockedColor(), 255L);
    }

    // Every slot bad: the start names them all in one notice, and a new grid still opens, drawn
    // in the defaults, without a notice of its own.
    void badColoursShareOneNoticeAndNeverStopANewGrid() {
        // All seven slots, Color_0 to Color_6. The first and the last are looked up in the notice
        // to show that the list is complete at both ends.
        for (int i = 0; i < 7; ++i)
            IniParamProcs::WriteSetting("Options", "Color_" + std::to_string(i), "rouge");
        IniParamProcs::WriteSetting("Options", "NoSplash", "1");
        Scripted().Reset();
        main->Startup("");
        QCOMPARE(Scripted().boxes.size(), std::size_t{1});
        // This refers into the list of boxes, which may move when a box is added, so it is read
        // before the new grid is made.
        const std::string& text = Scripted().boxes[0].text;
        for (const char* key : {"«\u00A0Color_0\u00A0» vaut «\u00A0rouge\u00A0»",
                                "«\u00A0Color_6\u00A0» vaut «\u00A0rouge\u00A0»"})
            QVERIFY2(text.find(key) != std::string::npos, text.c_str());
        wGrid* grid = NewGrid();
        QVERIFY(grid != nullptr);
        QCOMPARE(main->Grids().size(), std::size_t{1});
        QCOMPARE(Scripted().boxes.size(), std::size_t{1});
        QCOMPARE(grid->ctrlCells(1)->LockedColor(), 255L);
        QCOMPARE(grid->ctrlCells(1)->BackColor(), 16777215L);
        QCOMPARE(grid->ctrlCells(1)->MaskColor(), 0L);
    }

    void activationDrivesCaptionAndStatusBar() {
        const std::string file = env->Path("d.cv3");
        WriteWholeFile(file, GridFile(""));
        QVERIFY(main->OpenGridFile(QString::fromStdString(file)));
        QCOMPARE(main->windowTitle(), QString("Corvane - d"));
        QCOMPARE(main->StatusPath(), QString::fromStdString(file));
        main->mnuFileClose_Click();
        // After the last grid closes, the title, the path and the active cell must go back to
        // their empty state.
        QCOMPARE(main->windowTitle(), QString("Corvane"));
        QCOMPARE(main->StatusPath(), QString());
        QVERIFY(main->Cell() == nullptr);
    }

    // Names with blanks at their ends, stored in quotes at shutdown, reopen from the menu after
    // the next start.
    void aRecentNameWithBlankEndsReopens_data() {
        QTest::addColumn<QString>("name");
        // Blanks, a tab, a comma and quotes are characters that a settings line could trim or
        // split on when it is read back.
        QTest::newRow("both ends and a comma") << " blanc devant, blanc final.cv3 ";
        QTest::newRow("tab at the end") << "tabulation.cv3\t";
        QTest::newRow("in quotes") << "\"entre guillemets\".cv3";
    }
    void aRecentNameWithBlankEndsReopens() {
        QFETCH(QString, name);
        const std::string file = env->Path(name.toStdString());
        IniParamProcs::WriteSetting("Options", "NoSplash", "1");
        main->Startup("");
        Select(NewGrid(), 1);
        main->cmdValue_Click(5);
        // Queued before the save: the grid has no path yet, so saving opens the file dialog, and
        // this is its answer.
        Scripted().fileAnswers = {file};
        main->mnuFileSave_Click();
        QCOMPARE(main->ActiveGrid()->Path(), file);
        // Closing writes the recent list to the settings file; the second window can know the name
        // from there alone.
        QVERIFY(main->close());
        Scripted().Reset();
        main = std::make_unique<wMain>();
        main->show();
        main->Startup("");
        QCOMPARE(main->RecentFiles().Count(), 1);
        QCOMPARE(main->RecentFiles().Tag(1).toStdString(), file);
        QAction* entry = nullptr;
        // The entry is looked up among the actions of the File menu itself, as the player would
        // find it.
        for (QAction* a : main->findChild<QMenu*>("mnuFile")->actions())
            if (a->objectName() == "mnuFileMRU1") entry = a;
        QVERIFY(entry);
        entry->trigger();
        QCOMPARE(main->Grids().size(), std::size_t{1});
        QCOMPARE(main->Grids()[0]->Path(), file);
        QVERIFY(Scripted().boxes.empty());
    }

    void gridMenuListsTheWindowsWithTheActiveOneChecked() {
        NewGrid();
        wGrid* second = NewGrid();
        QMenu* menu = main->findChild<QMenu*>("mnuGrid");
        QVERIFY(menu);
        // The window list is built when the menu is about to show. Emitting the signal does that
        // without opening the menu, which would wait for input.
        QMetaObject::invokeMethod(menu, "aboutToShow");
        QStringList listed;
        QAction* first = nullptr;
        for (QAction* a : menu->actions()) {
            // The windowList property marks the entries that stand for grid windows; the menu's
            // other commands are passed over.
            if (!a->property("windowList").toBool() || a->isSeparator()) continue;
            listed << a->text() + (a->isChecked() ? " *" : "");
            if (!first) first = a;
        }
        // The ampersand makes the number the key of the entry, and the star is added above to show
        // the check mark.
        QCOMPARE(listed, QStringList({"&1 Grille1", "&2 Grille2 *"}));
        first->trigger();
        QVERIFY(main->ActiveGrid() != second);
        QCOMPARE(main->ActiveGrid()->Caption(), QString("Grille1"));
    }

    void generateWithoutThePromptAndLeavingInitialisationMode() {
        IniParamProcs::WriteSetting("Options", "LevelAsk", "1");
        IniParamProcs::WriteSetting("Options", "LevelValue", "7");
        // Turned on beforehand so that the check at the end shows that generating turned it off.
        main->mnuGridConfig_Click();
        main->mnuFileCreate_Click();
        QCOMPARE(main->Grids().size(), size_t(1));
        wGrid* grid = main->Grids()[0];
        QCOMPARE(grid->Caption(), QString("Grille"));
        int givens = 0;
        for (int i = 1; i <= 81; ++i)
            givens += grid->ctrlCells(i)->Locked();
        // The givens are counted by their locks; level 7 is expected to leave between 46 and 54.
        QVERIFY2(givens >= 46 && givens <= 54, qPrintable(QString::number(givens)));
        QVERIFY(!main->mnuGridConfig->isChecked());
        QCOMPARE(grid->TestGrid(), std::int16_t(0));
    }

    void cancelledGenerationLeavesNoWindow() {
        IniParamProcs::WriteSetting("Options", "LevelAsk", "1");
        // Generation runs inside the menu command and yields from time to time. The callback uses
        // such a moment to press Cancel on the progress window, found among the visible top-level
        // widgets.
        Scripted().onYield = [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* progress = qobject_cast<wCancel*>(w); progress && progress->isVisible())
                    progress->cmdCancel_Click();
        };
        main->mnuFileCreate_Click();
        // Removed at once so that the callback does not run during later work.
        Scripted().onYield = nullptr;
        QCOMPARE(main->Grids().size(), size_t(0));
        QCOMPARE(Scripted().boxes.size(), size_t(1));
        // The two lines are separated by a carriage return alone, and cancelling gives the same
        // message as running out of time.
        QCOMPARE(Scripted().boxes[0].text,
                 std::string("Le temps de création est dépassé.\rTentez une nouvelle génération."));
        QCOMPARE(Scripted().boxes[0].icon, Platform::Icon::Critical);
    }

    // A cancelled generation leaves the caption, the status bar and the palette as after a
    // close. When the progress window goes, the frame activates the hidden window made for the
    // generation (the window system's focus returns to it); it must not outlive its window.
    void cancelledGenerationLeavesNoStaleCaption() {
        IniParamProcs::WriteSetting("Options", "LevelAsk", "1");
        IniParamProcs::WriteSetting("Options", "LevelValue", "1");  // never yields a puzzle
        QMdiArea* area = main->MdiArea();
        // The area is captured by value because the callback runs later, from inside the
        // generation. The last subwindow in the list is the newest, hence the hidden one made for
        // this generation.
        Scripted().onYield = [area] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* progress = qobject_cast<wCancel*>(w); progress && progress->isVisible()) {
                    progress->cmdCancel_Click();
                    // What the area reports when the window system hands it the focus back.
                    emit area->subWindowActivated(area->subWindowList().back());
                }
        };
        main->mnuFileCreate_Click();
        QCOMPARE(main->Grids().size(), size_t(0));
        QCOMPARE(main->windowTitle(), QString("Corvane"));
        QCOMPARE(main->StatusPath(), QString());
        // A cell left here would belong to the window that has just gone, so the active cell has
        // to be null and the palette disabled.
        QVERIFY(main->Cell() == nullptr);
        QVERIFY(!main->cmdValue[1]->isEnabled());

        // With a grid open, that grid is the active one again.
        wGrid* first = NewGrid();
        // The callback is still in place, so this second generation is cancelled in the same way,
        // now with another grid to fall back on.
        main->mnuFileCreate_Click();
        Scripted().onYield = nullptr;
        QCOMPARE(main->Grids().size(), size_t(1));
        QCOMPARE(main->ActiveGrid(), first);
        QCOMPARE(main->windowTitle(), QString("Corvane - Grille1"));
    }

    // The palette shows the square's digit as a disabled green value button after every entry,
    // undo and redo, with no new selection needed.
    void paletteFollowsEntryUndoAndRedo() {
        wGrid* grid = NewGrid();
        main->mnuGridConfig_Click();  // plain entries
        Select(grid, 1);
        // Compares the value buttons with one digit: the held digit must be green and disabled,
        // and no other may be green. For digit 0 none is green and all nine must be enabled.
        auto shows = [this](int digit) {
            for (int d = 1; d <= 9; ++d) {
                const bool held = d == digit;
                if ((ButtonColor(main->cmdValue[d]) == 0x00CC00L) != held) return false;
                if (held && main->cmdValue[d]->isEnabled()) return false;
            }
            // An empty square of an empty grid: every value button usable.
            if (digit == 0)
                for (int d = 1; d <= 9; ++d)
                    if (!main->cmdValue[d]->isEnabled()) return false;
            return true;
        };
        QVERIFY(shows(0));
        main->cmdValue_Click(5);
        QVERIFY(shows(5));
        // Neither undo nor redo is followed by a call to Select, so the palette has to refresh
        // itself.
        main->mnuEditUndo_Click();
        QCOMPARE(int(grid->ctrlCells(1)->Value()), 0);
        QVERIFY(shows(0));
        main->mnuEditRedo_Click();
        QCOMPARE(int(grid->ctrlCells(1)->Value()), 5);
        QVERIFY(shows(5));
        main->cmdValue_Click(0);
        QVERIFY(shows(0));
    }

    void generationAtDifficileAsksNothing() {
        // The exact count accepts a puzzle without solver runs: no attempt-limit question.
        IniParamProcs::WriteSetting("Options", "LevelAsk", "1");
        IniParamProcs::WriteSetting("Options", "LevelValue", "4");
        // Fixed seeds make the five puzzles the same on each run.
        for (std::uint64_t seed = 1; seed <= 5; ++seed) {
            ExcelProcs::StreamRandom random(seed);
            ExcelProcs::SetRandomSource(&random);
            main->mnuFileCreate_Click();
            // The random source is local to the loop, so the pointer to it must be withdrawn
            // before it goes out of scope.
            ExcelProcs::SetRandomSource(nullptr);
        }
        QCOMPARE(main->Grids().size(), size_t(5));
        QVERIFY(Scripted().boxes.empty());
        // Counts the questions in the engine itself, beside the boxes seen by the platform.
        QCOMPARE(ExcelProcs::Stats().questions, 0LL);
    }

    void saveWithoutAPathAndTheDialogCancelled() {
        wGrid* grid = NewGrid();
        Select(grid, 1);
        main->cmdValue_Click(5);
        Scripted().boxes.clear();
        main->mnuFileSave_Click();  // no queued file answer: the dialog is cancelled
        QCOMPARE(Scripted().fileRequests.size(), size_t(1));
        QVERIFY(Scripted().fileRequests[0].save);
        QVERIFY(grid->Path().empty());
        QCOMPARE(main->RecentFiles().Count(), 0);
        QVERIFY(Scripted().boxes.empty());
        // Nothing may have been written under the home folder by a save that was cancelled.
        QVERIFY(std::filesystem::is_empty(env->Dir() + "/home"));
    }

    void modeTogglesKeepMenuAndToolbarEqual() {
        QAction* button = nullptr;
        // The toolbar button shares its name with the menu action, so it is found as the one that
        // differs from it.
        for (QAction* a : main->findChildren<QAction*>("mnuGridHelpNone"))
            if (a != main->mnuGridHelpNone) button = a;
        QVERIFY(button);
        main->mnuGridHelpNone->trigger();  // from the menu
        QVERIFY(main->mnuGridHelpNone->isChecked());
        QVERIFY(button->isChecked());
        // The mode is stored at each change, whichever side made it: "1" after the menu, "0" after
        // the toolbar.
        QCOMPARE(IniParamProcs::ReadSetting("Options", "GridHelpNone", ""), std::string("1"));
        button->trigger();  // from the toolbar
        QVERIFY(!main->mnuGridHelpNone->isChecked());
        QVERIFY(!button->isChecked());
        QCOMPARE(IniParamProcs::ReadSetting("Options", "GridHelpNone", ""), std::string("0"));
    }

    void recentEntryInAFolderWithACommaReopens() {
        std::filesystem::create_directories(env->Path("Sudoku, niveau 2"));
        const std::string file = env->Path("Sudoku, niveau 2/g.cv3");
        WriteWholeFile(file, GridFile("1=5|1|0\r\n"));
        // Added to the list directly, so that the grid is not open yet and the menu entry really
        // has to load it.
        main->RecentFiles().Add(QString::fromStdString(file));
        QVERIFY(main->RecentFiles().Caption(1).contains("Sudoku, niveau 2"));
        Scripted().boxes.clear();
        Trigger("mnuFileMRU1");
        QVERIFY(Scripted().boxes.empty());  // not reported as vanished
        QCOMPARE(main->Grids().size(), size_t(1));
        QCOMPARE(main->Grids()[0]->Path(), file);
        QCOMPARE(main->RecentFiles().Count(), 1);
    }

    // Every grid window fills the client area after each change of the frame's size, the new
    // size and not the one before it.
    void gridWindowsFitEachResize() {
        NewGrid();
        NewGrid();
        // One window starts minimised, so the resizing also has to bring it back to the plain
        // state that fills the area.
        main->MdiArea()->subWindowList()[0]->showMinimized();
        // True when each subwindow covers the viewport from its top left corner and is neither
        // minimised nor maximised. A maximised one could cover the area as well, which is why the
        // state is tested too.
        auto fitted = [this] {
            const QRect area(QPoint(0, 0), main->MdiArea()->viewport()->size());
            for (QMdiSubWindow* sub : main->MdiArea()->subWindowList())
                if (sub->geometry() != area ||
                    (sub->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
                    return false;
            return true;
        };
        const struct {
            const char* name;
            std::function<void()> change;
        } steps[] = {
            {"grow", [this] { main->resize(1200, 900); }},
            {"shrink", [this] { main->resize(700, 500); }},
            {"maximise", [this] { main->showMaximized(); }},
            {"restore", [this] { main->showNormal(); }},
        };
        // Remembered so that each step can be seen to arrive: a maximise or a restore may take
        // effect after the call has returned.
        QSize before = main->MdiArea()->viewport()->size();
        for (const auto& step : steps) {
            step.change();
            QTRY_VERIFY2(main->MdiArea()->viewport()->size() != before, step.name);
            // Lets pending events run, so that the subwindows have had their chance to follow the
            // area before they are measured.
            QCoreApplication::processEvents();
            QVERIFY2(fitted(), step.name);
            before = main->MdiArea()->viewport()->size();
        }
    }

    // One bad start-up setting is reported and the other steps still run; the recent list
    // read at start survives the next quit.
    void aBadStartupSettingSkipsNoOtherStep() {
        const std::string file = env->Path("g.cv3");
        WriteWholeFile(file, GridFile("1=5|1|0\r\n"));
        const std::string ini = IniParamProcs::SettingsFilePath();
        IniParamProcs::WriteSetting("Options", "NoSplash", "vrai");
        IniParamProcs::WriteSetting("Options", "GridHelpNone", "1");
        // Stored for Startup() to read; if the bad NoSplash value stopped the start early, the
        // list would stay empty and the count below would be 0.
        IniParamProcs::SetIniValue("MRU", "1", file, ini);
        Scripted().boxes.clear();
        main->Startup("");
        // The start-up reports it once.
        int reports = 0;
        // Each comparison adds 1 when the box has both the error number and the module name, so
        // other boxes do not count.
        for (const auto& box : Scripted().boxes)
            reports += box.text.find("Nr 13") != std::string::npos &&
                       box.text.find("Module : wMain") != std::string::npos;
        QCOMPARE(reports, 1);
        QVERIFY(main->mnuGridHelpNone->isChecked());
        QVERIFY(!IniParamProcs::ReadSetting("Options", "Color_0", "").empty());
        QCOMPARE(main->RecentFiles().Count(), 1);
        // Quitting writes the list back, so a list that had not been read would show here as a
        // lost entry.
        QVERIFY(main->close());
        QCOMPARE(IniParamProcs::GetIniValue("MRU", "1", "", ini), file);
    }

    // A list that was never loaded is never written over the stored one.
    void shutdownKeepsAStoredListThatWasNotLoaded() {
        const std::string ini = IniParamProcs::SettingsFilePath();
        IniParamProcs::SetIniValue("MRU", "1", "/g/A.cv3", ini);
        IniParamProcs::SetIniValue("MRU", "2", "/g/B.cv3", ini);
        // Startup() is not called, so the list in memory is empty; writing it would erase both
        // stored entries.
        QVERIFY(main->close());
        QCOMPARE(IniParamProcs::GetIniValue("MRU", "1", "", ini), std::string("/g/A.cv3"));
        QCOMPARE(IniParamProcs::GetIniValue("MRU", "2", "", ini), std::string("/g/B.cv3"));
    }

    // The reload question answered Annuler keeps the recent entry of a file that exists.
    void cancelledReloadOfARecentEntryKeepsIt() {
        const std::string file = env->Path("r.cv3");
        WriteWholeFile(file, GridFile("1=5|1|0\r\n"));
        QVERIFY(main->OpenGridFile(QString::fromStdString(file)));
        main->RecentFiles().Add(QString::fromStdString(file));
        Scripted().boxes.clear();
        // OpenGridFile returns false for a refused reload as well as for a failed one. The menu
        // entry must not take that as a sign that the file has gone.
        Scripted().answers = {Platform::Answer::Cancel};
        Trigger("mnuFileMRU1");
        QCOMPARE(Scripted().boxes.size(), size_t(1));  // the reload question only
        QVERIFY(Scripted().boxes[0].text.find("déjà ouvert") != std::string::npos);
        QCOMPARE(main->RecentFiles().Count(), 1);
        QCOMPARE(main->RecentFiles().Tag(1), QString::fromStdString(file));
        QCOMPARE(main->Grids().size(), size_t(1));
    }

    // OK to the reload, then Annuler when the modified window asks to be saved: nothing opens.
    void annulerAtTheSaveQuestionCancelsTheReload() {
        const std::string file = env->Path("m.cv3");
        WriteWholeFile(file, GridFile("1=5|1|0\r\n"));
        QVERIFY(main->OpenGridFile(QString::fromStdString(file)));
        wGrid* first = main->ActiveGrid();
        Select(first, 2);
        main->cmdValue_Click(3);
        QVERIFY(first->Grid().Modified());
        Scripted().boxes.clear();
        // The first answer accepts the reload, the second stops the save question that follows.
        // The old window must survive with its entry, the 3 in square 2.
        Scripted().answers = {Platform::Answer::OK, Platform::Answer::Cancel};
        QVERIFY(!main->OpenGridFile(QString::fromStdString(file)));
        QCOMPARE(Scripted().boxes.size(), size_t(2));
        QCOMPARE(main->Grids().size(), size_t(1));
        QCOMPARE(main->Grids()[0], first);
        QCOMPARE(int(first->ctrlCells(2)->Value()), 3);
        // The grid is still modified, so closing it will ask about saving once more; this answer
        // waits for that question.
        Scripted().answers = {Platform::Answer::No};
    }

    // Grids opened from the command line (a file manager's open) or a drop are recent files.
    void commandLineAndDroppedGridsReachTheRecentList() {
        const std::string a = env->Path("a.cv3"), b = env->Path("b.cv3"), c = env->Path("c.cv3");
        for (const std::string& f : {a, b, c})
            WriteWholeFile(f, GridFile("1=5|1|0\r\n"));
        // One entry is stored in advance, to show that the file from the command line joins the
        // stored list and does not replace it.
        IniParamProcs::SetIniValue("MRU", "1", c, IniParamProcs::SettingsFilePath());
        IniParamProcs::WriteSetting("Options", "NoSplash", "1");
        main->Startup(QString::fromStdString(a));
        // The order is now a, c: the stored list was loaded first and the opened file put ahead of
        // it.
        QCOMPARE(main->RecentFiles().Count(), 2);
        QCOMPARE(main->RecentFiles().Tag(1), QString::fromStdString(a));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(b)),
                      QUrl::fromLocalFile(QString::fromStdString(env->Path("absent.cv3")))});
        main->OpenDroppedFiles(data);
        // The list is b, a, c. The absent file did not open and so must not appear; with it there
        // would be four entries.
        QCOMPARE(main->RecentFiles().Count(), 3);
        QCOMPARE(main->RecentFiles().Tag(1), QString::fromStdString(b));
        QCOMPARE(main->RecentFiles().Tag(3), QString::fromStdString(c));
    }

    // Dropped names as a file manager sends them, percent-encoded: one that is not UTF-8 (a
    // Latin-1 name) opens as it does from the command line, and so do the others.
    void droppedNamesOpenWhateverTheirBytes_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("encoded");
        // The byte E9 is a letter in Latin-1 but is not valid UTF-8 here, so a plain conversion to
        // QString and back would change the name.
        QTest::newRow("latin-1") << QByteArray("caf\xE9 d\xE9j\xE0.cv3")
                                 << QByteArray("caf%E9%20d%E9j%E0.cv3");
        QTest::newRow("utf-8") << QByteArray("caf\xC3\xA9.cv3") << QByteArray("caf%C3%A9.cv3");
        // Left as it is, the hash would start the fragment of the URL and cut the name short, and
        // the percent sign would start an escape.
        QTest::newRow("percent and hash")
            << QByteArray("100% #1.cv3") << QByteArray("100%25%20%231.cv3");
    }
    void droppedNamesOpenWhateverTheirBytes() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, encoded);
        const std::string file = env->Path(name.toStdString());
        WriteWholeFile(file, GridFile("1=5|1|0\r\n"));
        QMimeData data;
        // The URL is put together from encoded bytes, because fromLocalFile starts from a QString,
        // which cannot be relied on to carry the stray byte. The slash is exempt from encoding so
        // that the folders of the path stay separate.
        data.setUrls({QUrl::fromEncoded(
            "file://" + QUrl::toPercentEncoding(QString::fromStdString(env->Dir()), "/") + "/" +
            encoded)});
        main->OpenDroppedFiles(data);
        QCOMPARE(main->Grids().size(), std::size_t{1});
        // Compared as bytes, so that a character replaced on the way cannot pass as equal.
        QCOMPARE(QByteArray::fromStdString(main->Grids()[0]->Path()),
                 QByteArray::fromStdString(file));
        QCOMPARE(PathText::ToBytes(main->RecentFiles().Tag(1)), file);
    }

    // A recent entry whose file is gone is reported and removed; the last one hides the
    // separator.
    void recentEntryWhoseFileVanishedIsRemoved() {
        const std::string kept = env->Path("kept.cv3"), gone = env->Path("gone.cv3");
        for (const std::string& f : {kept, gone})
            WriteWholeFile(f, GridFile("1=5|1|0\r\n"));
        main->RecentFiles().Add(QString::fromStdString(kept));
        // The newest name goes to the top, so the file about to vanish is entry 1, the one
        // triggered below.
        main->RecentFiles().Add(QString::fromStdString(gone));
        std::filesystem::remove(gone);
        Scripted().boxes.clear();
        Trigger("mnuFileMRU1");
        QCOMPARE(Scripted().boxes.size(), size_t(1));
        QCOMPARE(Scripted().boxes[0].text,
                 "Le fichier \"" + gone + "\" n'existe plus ou a été déplacé");
        QVERIFY(main->Grids().empty());
        QCOMPARE(main->RecentFiles().Count(), 1);
        QCOMPARE(main->RecentFiles().Tag(1), QString::fromStdString(kept));

        std::filesystem::remove(kept);
        // The file that was kept has moved up to entry 1, so the same menu item now removes the
        // last name.
        Trigger("mnuFileMRU1");
        QCOMPARE(main->RecentFiles().Count(), 0);
        QVERIFY(!main->RecentFiles().mnuFileSepMRU()->isVisible());
    }

    // Save As opens in the folder of the last Save As, then names the window after the file,
    // shows the path, lists it first and remembers its folder; a cancelled dialog changes none.
    void saveAsSetsThePathAndRemembersItsFolder() {
        std::filesystem::create_directories(env->Path("avant"));
        std::filesystem::create_directories(env->Path("grilles"));
        // Stands for an earlier Save As, so that the dialog has a folder to start from.
        IniParamProcs::WriteSetting("Files", "LastSaved", env->Path("avant"));
        wGrid* grid = NewGrid();
        Select(grid, 1);
        main->cmdValue_Click(5);
        const std::string file = env->Path("grilles/Lundi.cv3");
        Scripted().fileRequests.clear();
        Scripted().fileAnswers = {file};
        // One accepted dialog must change the path, caption, title, status bar, recent list and
        // stored folder together; each is checked in turn below.
        Trigger("mnuFileSaveAs");
        QCOMPARE(Scripted().fileRequests.size(), size_t(1));
        QVERIFY(Scripted().fileRequests[0].save);
        QCOMPARE(Scripted().fileRequests[0].initialFolder, env->Path("avant"));
        QCOMPARE(grid->Path(), file);
        QCOMPARE(grid->Caption(), QString("Lundi"));
        QCOMPARE(main->StatusPath(), QString::fromStdString(file));
        QCOMPARE(main->windowTitle(), QString("Corvane - Lundi"));
        QCOMPARE(main->RecentFiles().Tag(1), QString::fromStdString(file));
        QCOMPARE(IniParamProcs::ReadSetting("Files", "LastSaved", ""), env->Path("grilles"));
        QVERIFY(std::filesystem::is_regular_file(file));
        QVERIFY(!grid->Grid().Modified());

        Scripted().fileAnswers = {""};
        Trigger("mnuFileSaveAs");
        QCOMPARE(Scripted().fileRequests.size(), size_t(2));
        // The second dialog starts in the folder that the first save has just stored.
        QCOMPARE(Scripted().fileRequests[1].initialFolder, env->Path("grilles"));
        QCOMPARE(IniParamProcs::ReadSetting("Files", "LastSaved", ""), env->Path("grilles"));
        QCOMPARE(grid->Path(), file);
    }

    // The recent list the player built is what the settings file holds after quitting.
    void shutdownSavesTheRecentList() {
        const std::string ini = IniParamProcs::SettingsFilePath();
        IniParamProcs::SetIniValue("MRU", "1", "/g/old.cv3", ini);
        IniParamProcs::SetIniValue("MRU", "2", "/g/older.cv3", ini);
        IniParamProcs::WriteSetting("Options", "NoSplash", "1");
        main->Startup("");
        QCOMPARE(main->RecentFiles().Count(), 2);
        // The new name pushes the stored two down: new, old, older.
        main->RecentFiles().Add("/g/new.cv3");
        QVERIFY(main->close());
        QCOMPARE(IniParamProcs::GetIniValue("MRU", "1", "", ini), std::string("/g/new.cv3"));
        QCOMPARE(IniParamProcs::GetIniValue("MRU", "2", "", ini), std::string("/g/old.cv3"));
        QCOMPARE(IniParamProcs::GetIniValue("MRU", "3", "", ini), std::string("/g/older.cv3"));
        // "absent" is the default handed back for a missing key, so this shows that no fourth
        // entry was written.
        QCOMPARE(IniParamProcs::GetIniValue("MRU", "4", "absent", ini), std::string("absent"));
    }

    // A key bound twice reaches neither command (Qt calls it ambiguous).
    // The grid windows' own menus included.
    void everyShortcutIsBoundOnce() {
        NewGrid();
        // Maps the text of each key to the name of the action that has it, so a clash can name
        // both. Actions that double a menu command, such as toolbar buttons, must therefore go
        // without a shortcut of their own.
        QMap<QString, QString> owner;
        for (QAction* a : main->findChildren<QAction*>()) {
            for (const QKeySequence& key : a->shortcuts()) {
                const QString text = key.toString();
                QVERIFY2(!owner.contains(text),
                         qPrintable(text + ": " + owner.value(text) + ", " + a->objectName()));
                owner.insert(text, a->objectName());
            }
        }
        QCOMPARE(owner.value("F3"), QString("mnuHelpAsk"));
        QCOMPARE(owner.value("F2"), QString("mnuHelpHint"));
        QCOMPARE(owner.value("Ctrl+W"), QString("mnuFileClose"));
    }

    void quittingAsksEveryModifiedGrid() {
        wGrid* grid = NewGrid();
        Select(grid, 1);
        main->cmdValue_Click(5);
        Scripted().answers = {Platform::Answer::Cancel};
        // Annuler at the save question has to stop the quit, with the grid still open. Non lets it
        // go on without saving, which is why the second close succeeds and empties the list.
        QVERIFY(!main->close());
        QCOMPARE(main->Grids().size(), size_t(1));
        Scripted().answers = {Platform::Answer::No};
        QVERIFY(main->close());
        QCOMPARE(main->Grids().size(), size_t(0));
    }
};

CORVANE_QTEST_MAIN(wMainTest)
#include "wMainTest.moc"
