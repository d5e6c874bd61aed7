// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/AppSetup.h"
#include "app/PathText.h"
#include "app/wMain.h"

int main(int argc, char** argv) {
    // Without a display Qt aborts with advice to reinstall: say what is missing instead.
    if (const std::optional<std::string> missing = AppSetup::MissingDisplay()) {
        std::fprintf(stderr, "%s\n", missing->c_str());
        return 1;
    }
    auto guard = std::make_unique<AppSetup::DisplayGuard>();
    QApplication app(argc, argv);
    guard.reset();
    const AppSetup setup(app);

    wMain window;
    window.show();
    window.Startup(PathText::CommandLine(argc, argv));
    return app.exec();
}
