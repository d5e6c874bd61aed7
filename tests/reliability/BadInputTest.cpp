// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/stat.h>

#include <QAction>
#include <QElapsedTimer>
#include <QMdiArea>
#include <filesystem>
#include <map>
#include <memory>
#include <random>

#include "app/MostRecentFilesClass.h"
#include "app/wMain.h"
#include "cellview/ctrlCell.h"
#include "document/GridFileCodec.h"
#include "document/wGrid.h"
#include "model/clsCell.h"
#include "services/ColorSlots.h"
#include "services/ErrorHandling.h"
#include "services/IniParamProcs.h"
#include "support/MainWindowFixture.h"
#include "support/QtTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Gives the main window damaged or unusual input, namely settings files, grid files and file
// names, and checks that it copes or refuses with one message and leaves nothing behind. The
// fixture starts without a window, so a test can prepare the settings file before StartMain()
// creates one. Messages land in the scripted platform's boxes, which tests clear between steps so
// that each count covers only the step just made. Window counts and the folder's contents then
// show whether a failed or odd case left traces.
std::string Garbage(std::size_t size, unsigned seed) {
    // A fixed seed gives the same bytes on each run, so a failure can be repeated. The mask lets
    // through all byte values, NUL included.
    std::mt19937 random(seed);
    std::string text(size, '\0');
    for (char& c : text)
        c = static_cast<char>(random() & 0xFF);
    return text;
}

// Every file below the folder with its contents.
std::map<std::string, std::string> Tree(const std::string& folder) {
    // Sorted by path and limited to regular files, so a test that expects one file can take
    // begin() as that file, and a stray temporary file shows up in the size.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files[e.path().string()] = ReadWholeFile(e.path().string());
    return files;
}

}  // namespace

// Files that come from anywhere: settings edited by hand, grid files from friends, odd names.
class BadInputTest : public QObject, MainWindowFixture {
    Q_OBJECT

    void StartMain() {
        main = std::make_unique<wMain>();
        main->resize(900, 700);
        main->show();
        // The empty argument stands for a start without a file; oddFileNamesRoundTrip passes a
        // path here instead.
        main->Startup("");
    }
    std::vector<ScriptedPlatform::Box>& Boxes() { return Scripted().boxes; }
    // Joins all messages so that a failed "no box" check prints what the program said.
    QString ErrorTexts() const {
        QString all;
        for (const auto& b : Scripted().boxes)
            all += QString::fromStdString(b.text) + "\n";
        return all;
    }
    // Grid windows in the main window, shown or not.
    int GridWindows() const { return static_cast<int>(main->MdiArea()->subWindowList().size()); }

private slots:
    void init() { Start(Window::None); }
    void cleanup() { Finish(); }

    // --- Settings file -----------------------------------------------------------------------

    void badSettingsFileLeavesTheDefaults_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("read-only") << "read-only";
        QTest::newRow("binary garbage") << "garbage";
        QTest::newRow("10 MB") << "long";
        QTest::newRow("key of 5000 characters") << "long key";
    }
    void badSettingsFileLeavesTheDefaults() {
        QFETCH(QString, kind);
        const std::string ini = env->IniPath();
        std::string text;
        if (kind == "read-only") text = "; kept as it is\r\n[Options]\r\nNoSplash=1\r\n";
        if (kind == "garbage") text = Garbage(64 * 1024, 7);
        // A line takes 101 bytes with its break, so the loop stops after 99,010 lines, at
        // 10,000,010 bytes.
        if (kind == "long") {
            // Ten megabytes of lines that are neither headers nor keys, then a real section.
            while (text.size() < 10'000'000)
                text += std::string(99, 'x') + "\r\n";
            // The listed file does not exist; start-up must still pass without a message.
            text += "[MRU]\r\n1=" + env->Path("absent.cv3") + "\r\n";
        }
        if (kind == "long key")
            text = "[Options]\r\n" + std::string(5000, 'K') + "=1\r\nNoSplash=1\r\n";
        WriteWholeFile(ini, text);
        if (kind == "read-only") ::chmod(ini.c_str(), 0444);

        QElapsedTimer clock;
        clock.start();
        StartMain();
        // The time is only logged; no limit is checked here.
        qInfo("start-up took %lld ms", clock.elapsed());
        if (kind == "garbage") {
            // Not text: kept beside as it was, the user told, and a new file written.
            QCOMPARE(ReadWholeFile(ini + ".illisible"), text);
            QCOMPARE(Boxes().size(), std::size_t{1});
            QVERIFY(Boxes()[0].text.find("ne peut pas être lu comme du texte") !=
                    std::string::npos);
            // The fallback is empty, so a non-empty result proves that the new file really holds
            // the colour key.
            QVERIFY(!IniParamProcs::ReadSetting("Options", "Color_0", "").empty());
        } else {
            QVERIFY2(Boxes().empty(), qPrintable(ErrorTexts()));
        }
        for (int i = 0; i < 7; ++i)
            QCOMPARE(ColorSlots::Colors[static_cast<std::size_t>(i)],
                     ColorSlots::Defaults[static_cast<std::size_t>(i)]);
        // Mode 0444 does not prevent replacing the file by a rename; comparing the contents would
        // reveal that too if the text changed.
        if (kind == "read-only") QCOMPARE(ReadWholeFile(ini), text);

        // And the program works: a new grid takes a digit.
        Boxes().clear();
        // The boxes were cleared just before, so the notice about the garbage file does not count
        // in the last check.
        main->mnuFileNew_Click();
        wGrid* grid = main->ActiveGrid();
        QVERIFY(grid);
        // The digit goes to the selected square, so square 1 has to be selected before the palette
        // click.
        grid->ctrlCells(1)->DoSelect();
        main->cmdValue_Click(4);
        QCOMPARE(grid->Grid().Cells(1)->Value(), std::uint8_t{4});
        QVERIFY(Boxes().empty());
    }

    // --- Grid files through the opening routine ----------------------------------------------

    void hostileGridFileLoadsOrFailsQuickly_data() {
        QTest::addColumn<QByteArray>("content");
        // A positive number is the program error expected in the message box.
        QTest::addColumn<int>("error");    // 0: loads; -1: refused, it is no grid
        QTest::addColumn<int>("square1");  // value of square 1 once loaded
        const QByteArray entries = "[]\r\n1=5|1|0\r\n81=9|0|144\r\n";
        QByteArray padding;
        while (padding.size() < 10'000'000)
            padding += "; " + QByteArray(97, '-') + "\r\n";
        // The same entries load in other rows, and so does a comment; it is the bulk in front that
        // gets this file refused.
        QTest::newRow("10 MB of comments, then the entries") << padding + entries << -1 << 0;
        QTest::newRow("10 MB value") << "[]\r\n1=" + QByteArray(10'000'000, '7') + "|1|0\r\n"
                                     << -1 << 0;
        QTest::newRow("10 MB line without a break") << QByteArray(10'000'000, '=') << -1 << 0;
        // The length is given because a QByteArray built from a bare pointer ends at the first
        // NUL, which would cut off the part under test.
        QTest::newRow("NUL between the lines")
            << QByteArray("[]\r\n\0\0\r\n1=5|1|0\r\n", 18) << -1 << 0;
        QTest::newRow("NUL in a value") << QByteArray("[]\r\n1=5\0|1|0\r\n", 14) << -1 << 0;
        QTest::newRow("NUL in a key") << QByteArray("[]\r\n1\0=5|1|0\r\n", 14) << -1 << 0;
        QTest::newRow("a PNG picture")
            << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << -1 << 0;
        // The literal is split before each digit that follows a NUL; written together, "\01" would
        // be read as one octal escape.
        QTest::newRow("UTF-16 with its BOM") << QByteArray(
                                                    "\xff\xfe[\0]\0\r\0\n\0"
                                                    "1\0=\0"
                                                    "5\0|\0"
                                                    "1\0|\0"
                                                    "0\0",
                                                    22)
                                             << -1 << 0;
        QTest::newRow("UTF-8 BOM before the entries") << "\xef\xbb\xbf" + entries << 0 << 5;
        QTest::newRow("CR-only line ends") << QByteArray("[]\r1=5|1|0\r81=9|0|144\r") << 0 << 5;
        QTest::newRow("empty file") << QByteArray() << 0 << 0;
        // Valid INI text is still refused as no grid, while the empty file in the row above loads
        // with square 1 at 0.
        QTest::newRow("a settings file") << QByteArray("[Options]\r\nColor_0=255\r\n") << -1 << 0;
        // Starts with the same two bytes as the UTF-16 row and yet loads, so those bytes alone
        // must not cause a refusal.
        QTest::newRow("invalid UTF-8 in a comment") << "\xff\xfe;\xc3\x28\r\n" + entries << 0 << 5;
        // The bytes that pass in a comment end in error 13 when they stand in a value.
        QTest::newRow("invalid UTF-8 in a value")
            << QByteArray("[]\r\n1=\xc3\x28|1|0\r\n") << 13 << 0;
        QByteArray repeated = "[]\r\n";
        // Nine bytes an entry make about 729 kB, which is still accepted. Only the first entry is
        // valid: the expected 5 shows that the first one counts and that the repeats are not
        // converted, since an x would fail.
        for (int i = 0; i < 81000; ++i)
            repeated += i == 0 ? "1=5|1|0\r\n" : "1=x|x|x\r\n";
        QTest::newRow("key 1 repeated 81000 times") << repeated << 0 << 5;
        QByteArray malformedLast = repeated;
        // One field instead of three, at the very end: the reading has to get past all repeats and
        // still report it, here as error 5.
        malformedLast += "81=1\r\n";
        QTest::newRow("81000 repeats then a malformed entry") << malformedLast << 5 << 0;
    }
    void hostileGridFileLoadsOrFailsQuickly() {
        QFETCH(QByteArray, content);
        QFETCH(int, error);
        QFETCH(int, square1);
        StartMain();
        // Drops whatever start-up reported, so the counts below concern only the opening.
        Scripted().Reset();
        const std::string file = env->Path("hostile.cv3");
        WriteWholeFile(file, content.toStdString());

        QElapsedTimer clock;
        clock.start();
        const bool opened = main->OpenGridFile(QString::fromStdString(file));
        // Only the opening is timed; the file was written before the clock started.
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(opened, error == 0);
        if (error == 0) {
            QVERIFY2(Boxes().empty(), qPrintable(ErrorTexts()));
            QCOMPARE(GridWindows(), 1);
            QCOMPARE(main->Grids()[0]->Grid().Cells(1)->Value(), std::uint8_t(square1));
            // Loading must not count as a change to the grid.
            QVERIFY(!main->Grids()[0]->Grid().Modified());
        } else if (error < 0) {
            QCOMPARE(Boxes().size(), std::size_t{1});
            // The spaces inside the quotation marks are non-breaking ones and belong to the
            // compared text.
            QCOMPARE(Boxes()[0].text,
                     "Le fichier «\u00A0" + file + "\u00A0» n'est pas une grille Corvane.");
            QCOMPARE(GridWindows(), 0);
        } else {
            QCOMPARE(Boxes().size(), std::size_t{1});
            QCOMPARE(Boxes()[0].text,
                     ErrorHandling::BuildErrorMessage("wMain.OpenGridFile", error));
            QVERIFY(Boxes()[0].icon == Platform::Icon::Critical);
            // Counts the windows in the main area as well as the list of grids, so a window
            // created before the failure and left behind would be found.
            QCOMPARE(GridWindows(), 0);
            QVERIFY(main->Grids().empty());
        }
    }

    // --- File names --------------------------------------------------------------------------

    // Saved under the name, listed as a recent file, reopened from the list and from a command
    // line as the desktop entry passes it; nothing else is written anywhere.
    void oddFileNamesRoundTrip_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("listed");  // a line break cannot be kept in the settings file
        QTest::newRow("line break") << "deux\nlignes.cv3" << false;
        QTest::newRow("CR LF and a fake key") << "a\r\n[MRU]\r\n1=x.cv3" << false;
        QTest::newRow("double quotes") << "\"entre guillemets\".cv3" << true;
        QTest::newRow("single quote") << "l'autre grille.cv3" << true;
        QTest::newRow("percent codes") << "100% %f %u %%.cv3" << true;
        QTest::newRow("INI syntax") << "[MRU] 2=; x.cv3" << true;
    }
    void oddFileNamesRoundTrip() {
        QFETCH(QString, name);
        QFETCH(bool, listed);
        const std::string folder = env->Path("grilles");
        fs::create_directory(folder);
        const std::string path = folder + "/" + name.toStdString();
        StartMain();
        // An earlier entry stays listed whatever happens to the new one.
        const std::string other = folder + "/autre.cv3";
        // This path is only listed, never created, so the folder still holds a single file after
        // the save.
        main->RecentFiles().Add(QString::fromStdString(other));

        main->mnuFileNew_Click();
        wGrid* grid = main->ActiveGrid();
        grid->ctrlCells(10)->DoSelect();
        main->cmdValue_Click(3);
        Scripted().Reset();
        // The new grid has no path, so saving asks for one; the answer must be queued after
        // Reset() and before the save.
        Scripted().fileAnswers.push_back(path);
        main->mnuFileSave_Click();
        QVERIFY2(Boxes().empty(), qPrintable(ErrorTexts()));
        QCOMPARE(grid->Path(), path);
        QVERIFY(!grid->Grid().Modified());
        // The one file in the folder is the grid, under its name.
        const auto files = Tree(folder);
        QCOMPARE(files.size(), std::size_t{1});
        QCOMPARE(files.begin()->first, path);
        QVERIFY(files.begin()->second.find("\r\n10=3|") != std::string::npos);

        main->close();  // writes the recent files
        main.reset();
        // A name that cannot be stored leaves its place empty; no line of it gets in.
        const auto doc = IniParamProcs::IniDocument::Parse(ReadWholeFile(env->IniPath()));
        // With an unstorable name, place 1 stays absent and the other path keeps place 2. For the
        // name with the fake key this also proves that its "1=x.cv3" line was not taken as an
        // entry.
        QCOMPARE(doc.Get("MRU", "1"), listed ? std::optional<std::string>(path) : std::nullopt);
        QCOMPARE(doc.Get("MRU", "2").value_or(""), other);
        QVERIFY(!doc.Get("MRU", "3"));
        QCOMPARE(Tree(folder).size(), std::size_t{1});

        StartMain();
        // The gap closes on reading: place 1 empty and place 2 filled gives a count of 1.
        QCOMPARE(main->RecentFiles().Count(), listed ? 2 : 1);
        if (listed) {
            QCOMPARE(main->RecentFiles().Tag(1).toStdString(), path);
            main->RecentFiles().mnuFileMRU(1)->trigger();
            QVERIFY2(Boxes().empty(), qPrintable(ErrorTexts()));
            QCOMPARE(main->Grids().size(), std::size_t{1});
            QCOMPARE(main->Grids()[0]->Path(), path);
            QCOMPARE(main->Grids()[0]->Grid().Cells(10)->Value(), std::uint8_t{3});
            // Closed so that the single window counted after the next Startup() is the one opened
            // from the command line path.
            main->CloseGridWindow(main->Grids()[0]);
        }
        // The desktop entry hands the path over as one argument, which the program takes whole.
        main->Startup(QString::fromStdString(path));
        QVERIFY2(Boxes().empty(), qPrintable(ErrorTexts()));
        QCOMPARE(main->Grids().size(), std::size_t{1});
        QCOMPARE(main->Grids()[0]->Path(), path);
        QCOMPARE(main->Grids()[0]->Grid().Cells(10)->Value(), std::uint8_t{3});
        QCOMPARE(Tree(folder).size(), std::size_t{1});
    }
};

// The .moc include below is needed because the Q_OBJECT class is declared in a .cpp file.
CORVANE_QTEST_MAIN(BadInputTest)
#include "BadInputTest.moc"
