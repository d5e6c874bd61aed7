// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>

// The toolbar's images, keyed like the toolbar buttons, plus the two alternates that the
// help-digit toggles show while their mode is on ("mnuGridHelpDisplay", "mnuGridNoAutoMasksOn").

// The bundled SVG of a key, empty for an unknown key.
QString ToolbarImagePath(const QString& key);

// The bundled SVG of a key as an icon, whatever the desktop's icon theme; a null icon for an
// unknown key.
QIcon ToolbarImage(const QString& key);

// The program's own icon (scalable).
QIcon ApplicationIcon();

// The 508 x 325 picture of the splash and about window.
QString SplashPicturePath();
