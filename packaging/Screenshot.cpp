// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the picture of the main window that the AppStream data shows: the program as it starts
// with a grid file, a few squares played, grabbed without a display.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "app/AppSetup.h"
#include "app/wMain.h"
#include "cellview/ctrlCell.h"
#include "document/wGrid.h"
#include "services/Settings.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 || args[2].size() != 81) {
        std::fprintf(stderr, "usage: %s GRID.cv3 SOLUTION-LINE OUTPUT.png\n", argv[0]);
        return 2;
    }
    // A first start of its own: the user's settings and file types stay untouched.
    QTemporaryDir home;
    if (!home.isValid()) return 1;
    qputenv("CORVANE_INI", home.filePath("corvane.ini").toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
    Settings::Write(Settings::NoSplash, "1");

    const AppSetup setup(app);

    int rc = 1;
    {
        wMain window;
        window.resize(960, 680);
        window.show();
        // The status bar shows the path: a neutral one, not the build folder's.
        const QString shown = QDir::tempPath() + "/Grilles/" + QFileInfo(args[1]).fileName();
        QDir().mkpath(QFileInfo(shown).path());
        QFile::remove(shown);
        if (!QFile::copy(args[1], shown)) return 1;
        window.Startup(shown);
        wGrid* grid = window.ActiveGrid();
        if (!grid) {
            std::fprintf(stderr, "%s: the grid did not open\n", argv[0]);
        } else {
            // The first empty squares of the top rows, played right, as a game under way.
            int played = 0;
            for (int n = 1; n <= 27 && played < 6; ++n) {
                if (grid->ctrlCells(n)->Value() != 0) continue;
                window.SetCell(grid->ctrlCells(n));
                window.cmdValue_Click(args[2][n - 1].digitValue());
                ++played;
            }
            for (int n = 41; n <= 81; ++n) {
                if (grid->ctrlCells(n)->Value() != 0) continue;
                window.SetCell(grid->ctrlCells(n));
                grid->ctrlCells(n)->setFocus();
                break;
            }
            QTimer::singleShot(300, &app, [&] {
                rc = window.grab().save(args[3], "PNG") ? 0 : 1;
                // Not quit(): it closes the windows, and the played grid would ask to be saved.
                app.exit(rc);
            });
            app.exec();
        }
        QFile::remove(shown);
        QDir().rmdir(QFileInfo(shown).path());
    }
    return rc;
}
