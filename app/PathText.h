// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>
#include <string>
#include <string_view>

// File paths as the system gives them, bytes and all, held as text. Well-formed UTF-8 is
// decoded as QFile::decodeName decodes it; a byte that is not (a Latin-1 name that a file
// manager passes, say) becomes the lone surrogate U+DC00 + byte, which ToBytes turns back into
// that byte. QFile::decodeName alone would replace it, and the file could not be found again.
namespace PathText {

QString FromBytes(std::string_view bytes);
std::string ToBytes(const QString& text);

// The local file of a file URL, its percent-encoded bytes decoded as the system's bytes: a
// name that is not UTF-8 (a Latin-1 name a file manager sends as %E9) is found again.
// QUrl::toLocalFile would decode it as UTF-8 and replace such a byte.
QString FromLocalUrl(const QUrl& url);

// The text after the program name, taken whole as one path.
QString CommandLine(int argc, const char* const* argv);

}  // namespace PathText
