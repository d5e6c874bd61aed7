// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/ImageList.h"

#include "resources/Resources.h"

namespace {

// Keys in toolbar order. The desktop theme's icons are never used: they do not match the
// program's own drawings, and a toolbar that mixed both would show two styles.
const char* const Images[] = {
    "mnuFileQuit",        "mnuFileNew",           "mnuFileCreate",   "mnuFileOpen",
    "mnuFileClose",       "mnuFileSave",          "mnuFilePrint",    "mnuEditUndo",
    "mnuEditRedo",        "mnuGridConfig",        "mnuGridHelpNone", "mnuGridHelpDisplay",
    "mnuGridNoAutoMasks", "mnuGridNoAutoMasksOn", "mnuHelpSolve",    "mnuHelpAsk",
};

bool Known(const QString& key) {
    for (const char* image : Images)
        if (key == QLatin1String(image)) return true;
    return false;
}

}  // namespace

QString ToolbarImagePath(const QString& key) {
    if (!Known(key)) return QString();
    InitCorvaneResources();
    return QStringLiteral(":/images/%1.svg").arg(key);
}

QIcon ToolbarImage(const QString& key) {
    if (!Known(key)) return QIcon();
    return QIcon(ToolbarImagePath(key));
}

QIcon ApplicationIcon() {
    InitCorvaneResources();
    return QIcon(QStringLiteral(":/corvane.svg"));
}

QString SplashPicturePath() {
    InitCorvaneResources();
    return QStringLiteral(":/images/splash.svg");
}
