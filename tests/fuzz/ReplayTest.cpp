// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/wMain.h"
#include "document/GridFileCodec.h"
#include "document/wGrid.h"
#include "model/clsGrid.h"
#include "services/ErrorHandling.h"
#include "support/QtTestSupport.h"
#include "tests/fuzz/FuzzTargets.h"

namespace fs = std::filesystem;

namespace {

// Replays the stored corpus without a fuzzer, in two ways. Each file's bytes go to the entry
// function picked by its corpus directory, and the grid files are also opened through a real main
// window, whose outcome must match what the codec makes of the same bytes. QtTest runs init before
// each test function and each data row, so every target starts in a new TempEnv.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Directory iteration has no specified order, so the sort makes runs repeatable. Subdirectories
// are skipped, and a target directory that does not exist throws.
std::vector<fs::path> CorpusFiles(const std::string& target) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(CORVANE_FUZZ_CORPUS) / target))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

class FuzzCorpusReplay : public QObject {
    Q_OBJECT

private slots:
    void init() { mEnv = std::make_unique<TempEnv>(); }

    // A broken invariant aborts inside the entry function, so a failing file stops the test
    // with its name printed just before.
    void replay_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("ini") << "ini";
        QTest::newRow("grid") << "grid";
        QTest::newRow("puzzle") << "puzzle";
        QTest::newRow("desktop") << "desktop";
    }
    void replay() {
        QFETCH(QString, target);
        using Entry = int (*)(const std::uint8_t*, std::size_t);
        // Any name but the first three falls through to DesktopFiles, so a new row in replay_data
        // needs its own branch here.
        const Entry entry = target == "ini"      ? FuzzTargets::IniDocument
                            : target == "grid"   ? FuzzTargets::GridFile
                            : target == "puzzle" ? FuzzTargets::PuzzleLines
                                                 : FuzzTargets::DesktopFiles;
        const auto files = CorpusFiles(target.toStdString());
        // Without this an empty directory would pass with nothing replayed.
        QVERIFY(!files.empty());
        for (const auto& file : files) {
            qInfo("%s", file.filename().c_str());
            const std::string bytes = ReadAll(file);
            QCOMPARE(entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
        }
    }

    // The grid corpus through the program's own opening routine: a file loads into a window
    // holding what the codec read, or fails with the codec's error in one box and no window.
    void gridFilesThroughAWindow() {
        wMain main;
        main.show();
        for (const auto& file : CorpusFiles("grid")) {
            qInfo("%s", file.filename().c_str());
            // The box counts below are per file, so boxes recorded for the previous file must go
            // first.
            Scripted().Reset();
            long error = 0;
            GridFileCodec::Squares squares{};
            const std::string bytes = ReadAll(file);
            const bool refused = GridFileCodec::NotAGridReason(bytes).has_value();
            try {
                squares = GridFileCodec::ParseFile(bytes);
            } catch (const ErrorHandling::AppError& e) {
                error = e.Number();
            }
            const bool opened = main.OpenGridFile(QString::fromStdString(file.string()));
            QCOMPARE(opened, !refused && error == 0);
            // Refusal is tested before the parse error because a refused text may fail to parse as
            // well, and the window then reports the refusal.
            if (refused) {
                // What is no grid opens no window, so it can never be saved over.
                QCOMPARE(Scripted().boxes.size(), std::size_t{1});
                QCOMPARE(Scripted().boxes[0].text, "Le fichier «\u00A0" + file.string() +
                                                       "\u00A0» n'est pas une grille Corvane.");
                QVERIFY(main.Grids().empty());
                continue;
            }
            if (!opened) {
                QCOMPARE(Scripted().boxes.size(), std::size_t{1});
                QCOMPARE(Scripted().boxes[0].text,
                         ErrorHandling::BuildErrorMessage("wMain.OpenGridFile", error));
                QVERIFY(main.Grids().empty());
                continue;
            }
            QVERIFY(Scripted().boxes.empty());
            QCOMPARE(main.Grids().size(), std::size_t{1});
            wGrid* grid = main.Grids()[0];
            for (int i = 1; i <= 81; ++i) {
                // Cells count from 1 and squares from 0: cell 81 is compared with squares[80].
                GridFileCodec::Square expected = squares[static_cast<std::size_t>(i - 1)];
                // A cell keeps digits only, and only the inhibition bits of digits 1..9.
                if (expected.value > 9) expected.value = 0;
                // Digit d owns bit d, so 0x3FE keeps bits 1 to 9 (2 + 4 + ... + 512 = 1022). A
                // stored mask of 0x403 is expected back as 2.
                expected.mask &= 0x3FE;
                QCOMPARE(GridFileCodec::SquareOf(*grid->Grid().Cells(i)), expected);
            }
            // The next file expects no window or exactly one, so this one has to be closed first.
            QVERIFY(main.CloseGridWindow(grid));
        }
    }

private:
    std::unique_ptr<TempEnv> mEnv;
};

CORVANE_QTEST_MAIN(FuzzCorpusReplay)
#include "ReplayTest.moc"
