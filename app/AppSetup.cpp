#include "app/AppSetup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>

#include "app/HelpKey.h"
#include "app/wHelp.h"
#include "resources/ImageList.h"
#include "resources/Resources.h"

AppSetup::AppSetup(QApplication& app) {
    app.setApplicationName("corvane");
    // No display name: Qt would append it to every window title ("Corvane 3 — Corvane").
    app.setApplicationVersion(
        QString("%1.%2").arg(CORVANE_VERSION_MAJOR).arg(CORVANE_VERSION_MINOR));
    // Standard buttons in French ("Oui", "Non", "Annuler") whatever the desktop's language.
    if (mQtTranslator.load(QLocale(QLocale::French), "qtbase", "_",
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&mQtTranslator);
    InitCorvaneResources();
    app.setWindowIcon(ApplicationIcon());
    mPlatform.SetHelpHandler(&wHelp::ShowContext);
    Platform::Install(&mPlatform);
    InstallHelpKey(app);
}

AppSetup::~AppSetup() {
    Platform::Install(nullptr);
}
