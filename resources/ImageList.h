#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

// The toolbar's images, keyed like the toolbar buttons, plus the two alternates that the
// help-digit toggles show while their mode is on ("mnuGridHelpDisplay", "mnuGridNoAutoMasksOn").

// Every image key, in toolbar order with each alternate after its button's key.
QStringList ToolbarImageKeys();

// The desktop icon theme's name for a key's image, empty when the key has none.
QString ToolbarThemeName(const QString& key);

// The bundled SVG of a key, empty for an unknown key.
QString ToolbarImagePath(const QString& key);

// The theme's icon when the desktop theme has one for the key, else the bundled SVG; a null icon
// for an unknown key.
QIcon ToolbarImage(const QString& key);

// The program's own icon (scalable).
QIcon ApplicationIcon();

// The 508 x 325 picture of the splash and about window.
QString SplashPicturePath();
