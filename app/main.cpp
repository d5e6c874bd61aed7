#include <QApplication>
#include <QStringList>

#include "app/AppSetup.h"
#include "app/wMain.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const AppSetup setup(app);

    // The text that follows the program name, taken whole as one path.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    wMain window;
    window.show();
    window.Startup(args.join(' '));
    return app.exec();
}
