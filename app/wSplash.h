// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QSvgRenderer;
class QTimer;

// The program's picture with its version number, in two roles: the splash window of start-up,
// which closes by itself after two seconds, and the about window, which stays until a click or
// Escape. Whether the close timer runs is what tells the two apart. Deletes itself on closing.
class wSplash : public QDialog {
    Q_OBJECT
public:
    explicit wSplash(QWidget* owner = nullptr);

    // Shows the splash without blocking, owned by `owner`, its timer running.
    static wSplash* ShowSplash(QWidget* owner);
    // Shows the about window modally, owned by `owner`; returns once it is dismissed.
    static void ShowAbout(QWidget* owner);

    QLabel* lblVersion = nullptr;
    QTimer* tmrClose = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // In the middle of the screen that holds the owner (the main screen without one).
    void CentreOnScreenOf(QWidget* owner);
    void Form_Load();
    void tmrClose_Timer();
    void Form_Click();
    void Form_KeyDown(int keyCode);

    QSvgRenderer* mPicture = nullptr;
    bool mPressed = false;
};
