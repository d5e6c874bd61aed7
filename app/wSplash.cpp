// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/wSplash.h"

#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <QTimer>

#include "resources/ImageList.h"
#include "services/ErrorHandling.h"

using ErrorHandling::Guard;

namespace {

// The window's geometry is kept in twips, as designed, and converted here.
constexpr int TwipsPerPixel = 15;
constexpr int Px(int twips) {
    return twips / TwipsPerPixel;
}

constexpr int KeyEscape = 27;

}  // namespace

wSplash::wSplash(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName("wSplash");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Corvane");
    setFixedSize(Px(7620), Px(4875));
    mPicture = new QSvgRenderer(SplashPicturePath(), this);

    lblVersion = new QLabel("(Version)", this);
    lblVersion->setObjectName("lblVersion");
    lblVersion->setGeometry(Px(1500), Px(3585), Px(780), Px(225));
    QFont font("Times New Roman");
    font.setPixelSize(13);
    lblVersion->setFont(font);
    lblVersion->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The picture is dark under the label whatever the desktop's colours.
    QPalette labelColors = lblVersion->palette();
    labelColors.setColor(QPalette::WindowText, QColor(0xf4, 0xf8, 0xfc));
    lblVersion->setPalette(labelColors);
    // A click on the label is the label's own and must not reach the window.
    lblVersion->setAttribute(Qt::WA_NoMousePropagation);

    tmrClose = new QTimer(this);
    tmrClose->setObjectName("tmrClose");
    tmrClose->setSingleShot(true);
    tmrClose->setInterval(2000);
    connect(tmrClose, &QTimer::timeout, this, &wSplash::tmrClose_Timer);
    tmrClose->start();

    Form_Load();
}

wSplash* wSplash::ShowSplash(QWidget* owner) {
    auto* window = new wSplash(owner);
    window->CentreOnScreenOf(owner);
    window->show();
    return window;
}

void wSplash::ShowAbout(QWidget* owner) {
    auto* window = new wSplash(owner);
    window->tmrClose->stop();
    window->CentreOnScreenOf(owner);
    window->exec();  // deletes the window once it has closed
}

void wSplash::CentreOnScreenOf(QWidget* owner) {
    // Placed before it shows: a dialog left unplaced goes over its owner, which at start-up may
    // not have its final place yet.
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = rect();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void wSplash::Form_Load() {
    Guard("wSplash.Form_Load", [&] {
        lblVersion->setText(QString("%1.%2").arg(CORVANE_VERSION_MAJOR).arg(CORVANE_VERSION_MINOR));
    });
}

void wSplash::tmrClose_Timer() {
    Guard("wSplash.tmrClose_Timer", [&] { close(); });
}

void wSplash::Form_Click() {
    Guard("wSplash.Form_Click", [&] {
        if (!tmrClose->isActive()) close();
    });
}

void wSplash::Form_KeyDown(int keyCode) {
    Guard("wSplash.Form_KeyDown", [&] {
        if (keyCode == KeyEscape && !tmrClose->isActive()) close();
    });
}

void wSplash::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (mPicture->isValid())
        mPicture->render(&painter, QRectF(rect()));
    else
        painter.fillRect(rect(), QColor(0x1d, 0x3b, 0x61));
}

void wSplash::mousePressEvent(QMouseEvent* event) {
    mPressed = event->button() == Qt::LeftButton;
    event->accept();
}

// A click is a press and a release of the left button, both over the window.
void wSplash::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = mPressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    mPressed = false;
    event->accept();
    if (click) Form_Click();
}

void wSplash::keyPressEvent(QKeyEvent* event) {
    // Only Escape matters here; it is handed over under its desktop key code. Nothing reaches
    // QDialog's own handler, which would close on Escape in the splash role too.
    event->accept();
    Form_KeyDown(event->key() == Qt::Key_Escape ? KeyEscape : event->key());
}
