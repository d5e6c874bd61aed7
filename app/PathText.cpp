// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PathText.h"

#include <QFile>

#include "services/Utf8.h"

namespace PathText {

namespace {

// Escapes for undecodable bytes start here: byte 0xE9 is held as U+DCE9.
constexpr char16_t EscapeBase = 0xDC00;

// An ASCII byte is well-formed by itself, so only bytes 0x80 to 0xFF need an escape.
bool IsEscape(char16_t u) {
    return u >= EscapeBase + 0x80 && u <= EscapeBase + 0xFF;
}

}  // namespace

// The bytes "Caf\xE9" followed by ".cv3" give "Caf", U+DCE9 and ".cv3": each run is decoded whole
// and each bad byte stands alone between runs.
QString FromBytes(std::string_view bytes) {
    QString text;
    std::size_t run = 0;  // start of the well-formed run not yet decoded
    const auto flush = [&](std::size_t end) {
        if (end > run)
            text += QFile::decodeName(
                QByteArray(bytes.data() + run, static_cast<qsizetype>(end - run)));
    };
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t n = Utf8::CharLength(bytes, i);
        if (n > 0) {
            i += n;
            continue;
        }
        flush(i);
        text += QChar(static_cast<char16_t>(EscapeBase + static_cast<unsigned char>(bytes[i])));
        // Only one byte is skipped, so the byte after a bad one is tested afresh and may start a
        // valid character.
        run = ++i;
    }
    flush(i);
    return text;
}

std::string ToBytes(const QString& text) {
    std::string bytes;
    qsizetype run = 0;
    const auto flush = [&](qsizetype end) {
        if (end > run) bytes += text.mid(run, end - run).toStdString();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // A lone low surrogate: not the second half of a pair.
        const bool lone = IsEscape(u) && (i == 0 || !text[i - 1].isHighSurrogate());
        // A low surrogate after a high one belongs to a real character, so it stays in the run.
        if (!lone) continue;
        flush(i);
        bytes += static_cast<char>(u - EscapeBase);
        run = i + 1;
    }
    flush(text.size());
    return bytes;
}

// The fully encoded path is plain ASCII, so toLatin1 loses nothing before the percent sequences
// become bytes.
QString FromLocalUrl(const QUrl& url) {
    const QByteArray bytes =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    return FromBytes(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QString CommandLine(int argc, const char* const* argv) {
    QString line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += FromBytes(argv[i]);
    }
    return line;
}

}  // namespace PathText
