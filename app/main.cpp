// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>

#include "app/AppSetup.h"
#include "app/PathText.h"
#include "app/wMain.h"

// Shows the main window before Startup handles the command line, then runs the event loop until
// exit.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const AppSetup setup(app);

    wMain window;
    window.show();
    window.Startup(PathText::CommandLine(argc, argv));
    return app.exec();
}
