#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStringList>
#include <QTranslator>

#include "app/HelpKey.h"
#include "app/QtPlatform.h"
#include "app/wHelp.h"
#include "app/wMain.h"
#include "resources/ImageList.h"
#include "resources/Resources.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName("corvane");
    // No display name: Qt would append it to every window title ("Corvane 3 — Corvane").
    app.setApplicationVersion(
        QString("%1.%2").arg(CORVANE_VERSION_MAJOR).arg(CORVANE_VERSION_MINOR));
    QTranslator qtTranslator;
    // Standard buttons in French ("Oui", "Non", "Annuler") whatever the desktop's language.
    if (qtTranslator.load(QLocale(QLocale::French), "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTranslator);
    InitCorvaneResources();
    app.setWindowIcon(ApplicationIcon());
    QtPlatform platform;
    platform.SetHelpHandler(&wHelp::ShowContext);
    Platform::Install(&platform);
    InstallHelpKey(app);

    // The text that follows the program name, taken whole as one path.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    int rc = 0;
    {
        wMain window;
        window.show();
        window.Startup(args.join(' '));
        rc = app.exec();
    }
    Platform::Install(nullptr);
    return rc;
}
