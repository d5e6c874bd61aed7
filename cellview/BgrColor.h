// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

// The program's colour numbers (0xBBGGRR: red in the low byte, blue in the high byte) as the
// toolkit's colours and back. The one place that knows the byte order.
namespace BgrColor {

QColor ToQColor(long bgr);
// Alpha is dropped.
long FromQColor(const QColor& color);

}  // namespace BgrColor
