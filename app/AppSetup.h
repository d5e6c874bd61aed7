// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTranslator>
#include <optional>
#include <string>

#include "app/QtFrenchTexts.h"
#include "app/QtPlatform.h"

class QApplication;

// What the program and its screenshot tool set up before the main window: the application's
// name, version and desktop entry id, Qt's French translations, the resources and window icon,
// and the Qt platform layer with its help window and F1 key. Lives as long as the windows; the
// platform is withdrawn when it goes.
class AppSetup {
public:
    explicit AppSetup(QApplication& app);
    ~AppSetup();
    AppSetup(const AppSetup&) = delete;
    AppSetup& operator=(const AppSetup&) = delete;

    // Before the QApplication exists: the one French line that says no display is set, or
    // nothing when one is, or when a platform was chosen (QT_QPA_PLATFORM).
    static std::optional<std::string> MissingDisplay();
    // The line for a display that is set but cannot be opened.
    static std::string UnreachableDisplay();

    // Held for the QApplication's construction: Qt's messages wait, and when no display can be
    // opened the program prints UnreachableDisplay() and ends with status 1 instead of Qt's
    // abort. Once released, the messages held go to the handler that was in place before.
    class DisplayGuard {
    public:
        DisplayGuard();
        ~DisplayGuard();
        DisplayGuard(const DisplayGuard&) = delete;
        DisplayGuard& operator=(const DisplayGuard&) = delete;
    };

private:
    QTranslator mQtTranslator;
    QtFrenchTexts mQtFrenchTexts;
    QtPlatform mPlatform;
};
