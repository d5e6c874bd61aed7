// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppSetup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>

#include "app/HelpKey.h"
#include "app/wHelp.h"
#include "resources/ImageList.h"
#include "resources/Resources.h"
#include "services/RegBase.h"

AppSetup::AppSetup(QApplication& app) {
    // A French program: dates, numbers and the standard dialogs are French whatever LANG says.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    app.setApplicationName("corvane");
    // No display name: Qt would append it to every window title ("Corvane 3 — Corvane").
    app.setApplicationVersion(
        QString("%1.%2").arg(CORVANE_VERSION_MAJOR).arg(CORVANE_VERSION_MINOR));
    // The desktop matches the windows to the entry of this copy: the package's, or a build's.
    app.setDesktopFileName(QString::fromStdString(
        RegBase::DesktopId(QCoreApplication::applicationFilePath().toStdString())));
    // Standard buttons in French ("Oui", "Non", "Annuler") whatever the desktop's language.
    if (mQtTranslator.load(QLocale(QLocale::French), "qtbase", "_",
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&mQtTranslator);
    app.installTranslator(&mQtFrenchTexts);
    // The desktop's own file dialogs follow LANG, not the program's language.
    app.setAttribute(Qt::AA_DontUseNativeDialogs);
    InitCorvaneResources();
    app.setWindowIcon(ApplicationIcon());
    mPlatform.SetHelpHandler(&wHelp::ShowContext);
    Platform::Install(&mPlatform);
    InstallHelpKey(app);
}

AppSetup::~AppSetup() {
    Platform::Install(nullptr);
}
