#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QTranslator>

#include "app/QtPlatform.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName("corvane");
    app.setApplicationDisplayName("Corvane");
    QTranslator qtTranslator;
    // Standard buttons in French ("Oui", "Non", "Annuler") whatever the desktop's language.
    if (qtTranslator.load(QLocale(QLocale::French), "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTranslator);
    QtPlatform platform;
    Platform::Install(&platform);

    QMainWindow window;
    window.setWindowTitle("Corvane 3");
    window.resize(900, 700);
    window.show();
    const int rc = app.exec();
    Platform::Install(nullptr);
    return rc;
}
