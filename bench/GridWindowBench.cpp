// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the grid window: refresh, opening a file, a typed digit, resizing ten windows, and
// loading a 10 MB file. Runs offscreen with its own settings file.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "app/wMain.h"
#include "cellview/ctrlCell.h"
#include "document/GridFileCodec.h"
#include "document/wGrid.h"
#include "services/FilesPaths.h"
#include "services/Settings.h"

namespace {

// Times each call of `body` by itself and sorts the results. The median is the element at size /
// 2, so 30 runs give index 15, the upper of the two middle ones. Only the median decides between
// ok and SLOW; the maximum is just printed. `runs` must be at least 1, or there is no element to
// read.
void Report(const char* what, int runs, const std::function<void()>& body, double targetMs) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        body();
        ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-40s median %8.3f ms  max %8.3f ms  target %5.1f ms  %s\n", what,
                ms[ms.size() / 2], ms.back(), targetMs,
                ms[ms.size() / 2] < targetMs ? "ok" : "SLOW");
}

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform when QApplication is constructed, so this has to come first. The final
    // 0 leaves a value already set in the environment alone.
    if (!std::getenv("DISPLAY")) ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Holds the settings file and all grid files, and is removed with its contents when main ends.
    // Declared before the application and the window, it is destroyed after them.
    QTemporaryDir dir;
    ::setenv("CORVANE_INI", (dir.path() + "/corvane.ini").toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);

    // A settings file as the program has it after its first start.
    for (const Settings::Setting& slot : Settings::ColorSlots)
        Settings::Write(slot, std::string(slot.fallback));

    wMain main;
    main.resize(1200, 900);
    main.show();

    GridFileCodec::Squares squares{};
    // Fills every third square, 27 in all, and i % 9 + 1 gives 1, 4, 7 over and over.
    for (int i = 0; i < 81; i += 3)
        squares[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i % 9 + 1), true, 0};
    const std::string file = (dir.path() + "/bench.cv3").toStdString();
    FilesPaths::WriteFileAtomic(file, GridFileCodec::FileText(squares));

    // A new path each time, so no reload question comes.
    int n = 0;
    for (int i = 0; i < 40; ++i)
        FilesPaths::WriteFileAtomic(file + std::to_string(i), GridFileCodec::FileText(squares));
    Report(
        "open a grid file into a shown window", 30,
        [&] {
            const std::string copy = file + std::to_string(n++);
            // Writing the copy is part of the measured time, as are the events handled after
            // opening, so the figure covers more than the parsing.
            FilesPaths::WriteFileAtomic(copy, GridFileCodec::FileText(squares));
            main.OpenGridFile(QString::fromStdString(copy));
            QApplication::processEvents();
        },
        20);
    // Closes the windows of the first measurement, so that the next ones run with a single grid
    // open.
    for (wGrid* g : main.Grids())
        main.CloseGridWindow(g);
    QApplication::processEvents();

    main.OpenGridFile(QString::fromStdString(file));
    wGrid* grid = main.ActiveGrid();
    Report(
        "UpdateGrid", 200, [&] { grid->UpdateGrid(); }, 1);

    ctrlCell* view = grid->ctrlCells(2);
    view->DoSelect();
    view->setFocus();
    int digit = 0;
    Report(
        "typed digit to repainted window", 100,
        [&] {
            // Alternates between typing 5 and deleting it, so each key press has something to
            // change.
            const int d = digit++ % 2 == 0 ? 5 : 0;
            QKeyEvent press(QEvent::KeyPress, d ? Qt::Key_5 : Qt::Key_Delete, Qt::NoModifier,
                            d ? QString("5") : QString());
            // sendEvent returns only after the key has been handled, and repaint draws at once
            // instead of queueing, so both fall inside the timing.
            QApplication::sendEvent(view, &press);
            grid->repaint();
        },
        5);

    // Nine more windows join the one already open, which makes the ten that are resized.
    for (int i = 0; i < 9; ++i)
        main.OpenGridFile(QString::fromStdString(file + std::to_string(i)));
    int step = 0;
    Report(
        "ten grid windows resized together", 30,
        [&] {
            // Switches between 1200 by 900 and 1100 by 820, because resizing to the size already
            // in place would leave little to measure.
            main.resize(1200 - (step % 2) * 100, 900 - (step % 2) * 80);
            ++step;
            QApplication::processEvents();
            main.FitGrids();
            for (wGrid* g : main.Grids())
                g->repaint();
        },
        16);

    std::string big = "[]\r\n";
    // Filler lines of 12 bytes bring the text up to just under the size limit, and the 20 bytes
    // held back leave space for the entry below.
    while (big.size() < GridFileCodec::MaxFileSize - 20)
        big += "junk=0|0|0\r\n";
    // The one entry for a square stands last, after all the filler.
    big += "81=9|1|0\r\n";
    const std::string bigFile = (dir.path() + "/big.cv3").toStdString();
    FilesPaths::WriteFileAtomic(bigFile, big);
    Report(
        "LoadFile of a 1 MiB file (the largest taken)", 10,
        [&] {
            // A new window for each run, so its construction and destruction count towards the
            // time too.
            wGrid window;
            window.LoadFile(bigFile);
        },
        100);

    // The typed digits were edits, so the modified mark is cleared on each open grid before the
    // main window is destroyed.
    for (wGrid* g : main.Grids())
        g->Grid().SetModified(false);
    return 0;
}
