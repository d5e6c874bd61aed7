// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <functional>

// What a paused grid shows instead of its squares: "Pause" on a plain background. Any key but a
// lone modifier, and any click, ends the pause through the given call.
class PauseCover : public QWidget {
public:
    PauseCover(QWidget* parent, std::function<void()> resume);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    std::function<void()> mResume;
};
