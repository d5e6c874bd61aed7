// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/PauseCover.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

// The resume call may be empty; both input handlers test it before calling.
PauseCover::PauseCover(QWidget* parent, std::function<void()> resume)
    : QWidget(parent), mResume(std::move(resume)) {
    setObjectName("pauseCover");
    // Lets the cover take the keyboard focus by Tab or click; without focus it would get no keys.
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background first, so paintEvent must fill the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName("Pause");
    setAccessibleDescription("Appuyez sur une touche ou cliquez pour reprendre la partie");
    setToolTip("Appuyez sur une touche ou cliquez pour reprendre");
}

void PauseCover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    QFont big = font();
    big.setBold(true);
    big.setPixelSize(std::max(12, height() / 8));
    painter.setFont(big);
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect upper(0, 0, width(), height() / 2 + height() / 16);
    painter.drawText(upper, Qt::AlignHCenter | Qt::AlignBottom, "Pause");
    QFont small = font();
    small.setPixelSize(std::max(10, height() / 30));
    painter.setFont(small);
    const QRect lower(8, height() / 2 + height() / 12, width() - 16, height() / 4);
    painter.drawText(lower, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     "Appuyez sur une touche ou cliquez pour reprendre");
}

// The event is accepted before the key is looked at, so even a lone modifier does not travel on to
// the parent grid.
void PauseCover::keyPressEvent(QKeyEvent* event) {
    event->accept();
    switch (event->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
            return;  // the start of a shortcut, not a wish to play on
        default:
            if (mResume) mResume();
    }
}

void PauseCover::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (mResume) mResume();
}

bool PauseCover::event(QEvent* event) {
    // Tab and Backtab resume too, instead of moving the focus out of the covered grid.
    if (event->type() == QEvent::KeyPress) {
        // QWidget::event would handle Tab as a focus change, so key presses go straight to the
        // handler.
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QWidget::event(event);
}
