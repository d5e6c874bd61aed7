// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTranslator>

// The few texts of Qt's standard dialogs that Qt's own French catalogue lacks (the file
// dialog's type column: "Folder", "Drive"...). Installed after that catalogue; it answers only
// for these and leaves every other text to it.
class QtFrenchTexts : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override;
    bool isEmpty() const override { return false; }
};
