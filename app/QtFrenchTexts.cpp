// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/QtFrenchTexts.h"

#include <cstring>

namespace {

struct Text {
    const char* context;
    const char* source;
    const char* french;
};

// Context and source must match Qt's own strings exactly, including case, or the entry is never
// found.
const Text Texts[] = {
    {"QAbstractFileIconProvider", "Folder", "Dossier"},
    {"QAbstractFileIconProvider", "Drive", "Lecteur"},
    {"QAbstractFileIconProvider", "Shortcut", "Raccourci"},
    {"QAbstractFileIconProvider", "Unknown", "Inconnu"},
};

}  // namespace

// A null QString tells Qt to ask the next translator. Both keys are compared, so "Folder" under
// another context is left alone.
QString QtFrenchTexts::translate(const char* context, const char* sourceText,
                                 const char* /*disambiguation*/, int /*n*/) const {
    // strcmp must not be given a null pointer.
    if (!context || !sourceText) return QString();
    for (const Text& t : Texts)
        if (std::strcmp(context, t.context) == 0 && std::strcmp(sourceText, t.source) == 0)
            return QString::fromUtf8(t.french);
    return QString();
}
