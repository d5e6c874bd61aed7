// SPDX-License-Identifier: GPL-3.0-or-later
// Resident memory of the program with 20 open grid windows, and after opening and closing them
// 100 times. Prints the figures; scripts/soak.sh runs it. Not a test: memory targets are
// measured, and leaks are caught by the sanitizer build of the suite.
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "app/wMain.h"
#include "document/wGrid.h"
#include "model/clsGrid.h"
#include "support/ScriptedPlatform.h"
#include "support/TempEnv.h"

namespace {

// Opens the same grid files again and again in one wMain and prints the resident memory at each
// stage, read from Linux's /proc. The exit code turns to 1 when a file does not open, a window
// stays behind or a message box appears; the memory figures never change it. Settle runs before
// each reading, so that windows whose deletion Qt has put off no longer count.
double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

// processEvents alone does not deliver deferred deletions outside a running event loop, hence the
// explicit call. Several rounds catch deletions that an earlier round has posted.
void Settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const int windows = 20;
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 100;
    TempEnv env;
    QApplication app(argc, argv);
    Platform::Install(&Scripted());
    int rc = 0;
    {
        // Lives in a block of its own so that the window is destroyed while the scripted platform
        // is still installed.
        wMain main;
        main.resize(1200, 900);
        main.show();
        Settle();
        std::printf("start: %.1f MiB\n", ResidentMiB());

        // A grid file with givens, entries and inhibitions, opened under 20 names.
        std::string text = "[]\r\n";
        // For i = 9 the line is "9=9|1|54"; for i = 10 it is "10=0|0|60", a square without a
        // value.
        for (int i = 1; i <= 81; ++i)
            text += std::to_string(i) + "=" + std::to_string(i % 10) + "|" + (i % 3 ? "0" : "1") +
                    "|" + std::to_string((i * 6) & 0x3FE) + "\r\n";
        for (int w = 0; w < windows; ++w)
            WriteWholeFile(env.Path(std::string("g").append(std::to_string(w)).append(".cv3")),
                           text);

        auto openAll = [&] {
            for (int w = 0; w < windows; ++w)
                if (!main.OpenGridFile(QString::fromStdString(
                        env.Path(std::string("g").append(std::to_string(w)).append(".cv3")))))
                    rc = 1;
        };
        auto closeAll = [&] {
            for (wGrid* grid : main.Grids())
                main.CloseGridWindow(grid);
            Settle();
        };
        openAll();
        Settle();
        const double open20 = ResidentMiB();
        std::printf("%d windows open: %.1f MiB\n", windows, open20);
        closeAll();
        const double closed1 = ResidentMiB();
        std::printf("closed: %.1f MiB\n", closed1);
        // The baseline is taken after cycle 1, so memory that is allocated once and then kept does
        // not count as growth.
        double afterFirst = 0;
        for (int c = 1; c <= cycles; ++c) {
            openAll();
            Settle();
            const double open = ResidentMiB();
            closeAll();
            // The boxes are never cleared, so one raised by the very first opening is noticed here
            // too.
            if (main.Grids().size() != 0 || !Scripted().boxes.empty()) rc = 1;
            if (c == 1) afterFirst = ResidentMiB();
            if (c == 1 || c == 10 || c == 50 || c == cycles)
                std::printf("cycle %d: %.1f MiB with %d windows, %.1f MiB closed\n", c, open,
                            windows, ResidentMiB());
        }
        std::printf("growth over %d cycles after the first: %.2f MiB (%s)\n", cycles,
                    ResidentMiB() - afterFirst, rc == 0 ? "no failure" : "FAILURES");
    }
    Platform::Install(nullptr);
    return rc;
}
