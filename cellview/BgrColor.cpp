// SPDX-License-Identifier: GPL-3.0-or-later
#include "cellview/BgrColor.h"

namespace BgrColor {

// Bits above the low 24 are ignored. 65535 (0x00FFFF) gives red 255, green 255 and blue 0, which
// is yellow.
QColor ToQColor(long bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

long FromQColor(const QColor& color) {
    return static_cast<long>(color.red()) | (static_cast<long>(color.green()) << 8) |
           (static_cast<long>(color.blue()) << 16);
}

}  // namespace BgrColor
