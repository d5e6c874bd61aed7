// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTranslator>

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

private:
    QTranslator mQtTranslator;
    QtFrenchTexts mQtFrenchTexts;
    QtPlatform mPlatform;
};
