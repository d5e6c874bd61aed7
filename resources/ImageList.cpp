#include "resources/ImageList.h"

#include "resources/Resources.h"

namespace {

struct ImageEntry {
    const char* key;
    const char* themeName;  // "" when the theme has nothing that fits
};

const ImageEntry Images[] = {
    {"mnuFileQuit", "application-exit"},
    {"mnuFileNew", "document-new"},
    {"mnuFileCreate", ""},
    {"mnuFileOpen", "document-open"},
    {"mnuFileClose", "window-close"},
    {"mnuFileSave", "document-save"},
    {"mnuFilePrint", "document-print"},
    {"mnuEditUndo", "edit-undo"},
    {"mnuEditRedo", "edit-redo"},
    {"mnuGridConfig", ""},
    {"mnuGridHelpNone", ""},
    {"mnuGridHelpDisplay", ""},
    {"mnuGridNoAutoMasks", ""},
    {"mnuGridNoAutoMasksOn", ""},
    {"mnuHelpSolve", ""},
    {"mnuHelpAsk", ""},
};

const ImageEntry* Find(const QString& key) {
    for (const ImageEntry& entry : Images)
        if (key == QLatin1String(entry.key)) return &entry;
    return nullptr;
}

}  // namespace

QStringList ToolbarImageKeys() {
    QStringList keys;
    for (const ImageEntry& entry : Images)
        keys << QString::fromLatin1(entry.key);
    return keys;
}

QString ToolbarThemeName(const QString& key) {
    const ImageEntry* entry = Find(key);
    return entry ? QString::fromLatin1(entry->themeName) : QString();
}

QString ToolbarImagePath(const QString& key) {
    if (!Find(key)) return QString();
    InitCorvaneResources();
    return QStringLiteral(":/images/%1.svg").arg(key);
}

QIcon ToolbarImage(const QString& key) {
    const ImageEntry* entry = Find(key);
    if (!entry) return QIcon();
    InitCorvaneResources();
    QIcon bundled(ToolbarImagePath(key));
    if (!*entry->themeName) return bundled;
    return QIcon::fromTheme(QString::fromLatin1(entry->themeName), bundled);
}

QIcon ApplicationIcon() {
    InitCorvaneResources();
    return QIcon(QStringLiteral(":/corvane.svg"));
}

QString SplashPicturePath() {
    InitCorvaneResources();
    return QStringLiteral(":/images/splash.svg");
}
