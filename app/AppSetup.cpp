// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppSetup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/HelpKey.h"
#include "app/wHelp.h"
#include "resources/ImageList.h"
#include "resources/Resources.h"
#include "services/RegBase.h"
#include "services/Text.h"

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// One message Qt gave while the application was being made, copied: its context's texts need
// not outlive the call.
struct HeldMessage {
    QtMsgType type;
    std::string file, function, category;
    int line;
    QString text;
};

QtMessageHandler gPreviousHandler = nullptr;
std::vector<HeldMessage>* gHeld = nullptr;

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // The platform plugin found no display: Qt would abort and tell the user to reinstall.
        std::fprintf(stderr, "%s\n", AppSetup::UnreachableDisplay().c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    gHeld->push_back({type, context.file ? context.file : "",
                      context.function ? context.function : "",
                      context.category ? context.category : "", context.line, text});
}

}  // namespace

std::optional<std::string> AppSetup::MissingDisplay() {
    if (!Env("QT_QPA_PLATFORM").empty() || !Env("DISPLAY").empty() ||
        !Env("WAYLAND_DISPLAY").empty())
        return std::nullopt;
    return Text::FrenchSpacing(
        "corvane : aucun affichage graphique (ni DISPLAY ni WAYLAND_DISPLAY n’est défini) ; "
        "lancez Corvane dans une session graphique, ou corvane-cli dans un terminal.");
}

std::string AppSetup::UnreachableDisplay() {
    std::string display = Env("DISPLAY");
    if (display.empty()) display = Env("WAYLAND_DISPLAY");
    const std::string named = display.empty() ? std::string() : " « " + display + " »";
    return Text::FrenchSpacing("corvane : impossible d’ouvrir l’affichage graphique" + named +
                               " ; lancez Corvane dans une session graphique, ou corvane-cli "
                               "dans un terminal.");
}

AppSetup::DisplayGuard::DisplayGuard() {
    gHeld = new std::vector<HeldMessage>;
    gPreviousHandler = qInstallMessageHandler(HoldMessage);
}

AppSetup::DisplayGuard::~DisplayGuard() {
    qInstallMessageHandler(gPreviousHandler);
    std::vector<HeldMessage>* held = gHeld;
    gHeld = nullptr;
    for (const HeldMessage& m : *held) {
        const QMessageLogContext context(m.file.c_str(), m.line, m.function.c_str(),
                                         m.category.c_str());
        qt_message_output(m.type, context, m.text);
    }
    delete held;
}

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
