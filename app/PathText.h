// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>
#include <string_view>

// File paths as the system gives them, bytes and all, held as text. Well-formed UTF-8 is
// decoded as QFile::decodeName decodes it; a byte that is not (a Latin-1 name that a file
// manager passes, say) becomes the lone surrogate U+DC00 + byte, which ToBytes turns back into
// that byte. QFile::decodeName alone would replace it, and the file could not be found again.
namespace PathText {

QString FromBytes(std::string_view bytes);
std::string ToBytes(const QString& text);

// The text after the program name, taken whole as one path.
QString CommandLine(int argc, const char* const* argv);

}  // namespace PathText
