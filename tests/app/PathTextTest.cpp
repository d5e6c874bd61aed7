// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PathText.h"

#include <QtTest>
#include <filesystem>
#include <string>
#include <vector>

#include "app/wMain.h"
#include "document/wGrid.h"
#include "model/clsCell.h"
#include "model/clsGrid.h"
#include "support/QtTestSupport.h"

// Checks that file paths pass between raw bytes and QString without losing a byte, even when they
// are not UTF-8. The first test converts byte strings there and back; the second starts the main
// window with such a path, loads the grid and saves it to the same file.
class PathTextTest : public QObject {
    Q_OBJECT

private slots:
    // Every byte string comes back as it was; well-formed UTF-8 reads as its characters.
    void bytesSurviveTheRoundTrip() {
        // In the last path the lone byte E9 and the two-byte é both suggest U+00E9, so the
        // conversion has to keep them apart to restore each.
        const std::vector<std::string> paths = {
            "",
            "/home/léa/Grilles/Difficile.cv3",
            "/tmp/gr\xE9ille.cv3",
            "\xFF\xFE\x80",
            "/\xC3",
            "/\xC3(\xE2\x82\xAC\xF0\x9F\x98\x80\xED\xA0\x80",  // cut, €, emoji, an encoded
                                                               // surrogate
            std::string("a\xE9", 2) + "é",
        };
        for (const std::string& path : paths)
            QCOMPARE(PathText::ToBytes(PathText::FromBytes(path)), path);
        QCOMPARE(PathText::FromBytes("/home/léa/€.cv3"), QString::fromUtf8("/home/léa/€.cv3"));
        QCOMPARE(PathText::ToBytes(QString::fromUtf8("\xF0\x9F\x98\x80")),
                 std::string("\xF0\x9F\x98\x80"));
    }

    // A Latin-1 name, as a file manager passes it on the command line, opens; saving writes
    // that very file.
    void aLatin1NameOnTheCommandLineOpensAndSaves() {
        TempEnv env;
        const std::string path = env.Path("gr\xE9ille du jour.cv3");
        WriteWholeFile(path, "[]\r\n1=5|1|0\r\n");
        const std::string program = "corvane";
        const char* argv[] = {program.c_str(), path.c_str()};
        Scripted().Reset();
        wMain main;
        main.show();
        main.Startup(PathText::CommandLine(2, argv));
        QVERIFY(Scripted().boxes.empty());
        QCOMPARE(main.Grids().size(), std::size_t{1});
        wGrid* grid = main.Grids()[0];
        QCOMPARE(grid->Path(), path);
        QCOMPARE(int(grid->Grid().Cells(1)->Value()), 5);
        QVERIFY(grid->SaveFile(grid->Path()));
        // The header, the record and their line ends make 4 + 7 + 2 = 13 bytes; whatever the save
        // writes after them is not compared.
        QCOMPARE(ReadWholeFile(path).substr(0, 13), std::string("[]\r\n1=5|1|0\r\n"));
        int files = 0;
        // A save under a converted name would leave a second .cv3 file, so the count must stay at
        // one.
        for (const auto& e : std::filesystem::directory_iterator(env.Dir()))
            files += e.is_regular_file() && e.path().extension() == ".cv3";
        QCOMPARE(files, 1);
    }
};

CORVANE_QTEST_MAIN(PathTextTest)
#include "PathTextTest.moc"
