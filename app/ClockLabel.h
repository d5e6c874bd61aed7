// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// The play clock's label. To a screen reader its name is its accessible name ("Temps de jeu")
// and its description the time it shows, read when asked: the time can be read without an
// announcement at every tick.
class ClockLabel final : public QLabel {
    Q_OBJECT
public:
    explicit ClockLabel(QWidget* parent = nullptr);
};
