// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/EngineRunGuard.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "services/Platform.h"

namespace {

// The input events a run refuses, and those of them that beep (one beep per user action).
bool IsInput(QEvent::Type type, bool& beeps) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Drop:
            beeps = true;
            return true;
        case QEvent::ShortcutOverride:
            beeps = true;
            return true;
        case QEvent::KeyRelease:
            beeps = true;  // ends the key's beep; a release itself never beeps
            return true;
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::InputMethod:
        case QEvent::Close:
            beeps = false;
            return true;
        default:
            return false;
    }
}

// The windows that stay live during a run.
bool TakesInputDuringARun(const QObject* receiver) {
    const QObject* object = receiver;
    // A shortcut belongs to its widget; an action's shortcut (a menu command) to none.
    while (object && !object->isWidgetType())
        object = qobject_cast<const QWindow*>(object) ? nullptr : object->parent();
    if (!object) return qobject_cast<const QWindow*>(receiver) != nullptr;
    const QWidget* window = static_cast<const QWidget*>(object)->window();
    return window->inherits("wCancel") || window->inherits("QMessageBox") ||
           window->inherits("wHelp");
}

}  // namespace

EngineRunGuard::EngineRunGuard(QWidget* mainWindow) : QObject(mainWindow), mMain(mainWindow) {
    mPrevious = ExcelProcs::SetRunObserver(this);
}

EngineRunGuard::~EngineRunGuard() {
    if (mFiltering && qApp) qApp->removeEventFilter(this);
    ExcelProcs::SetRunObserver(mPrevious);
}

void EngineRunGuard::RunStarted() {
    if (mFiltering || !qApp) return;
    qApp->installEventFilter(this);
    mFiltering = true;
}

void EngineRunGuard::RunEnded() {
    if (mFiltering && qApp) qApp->removeEventFilter(this);
    mFiltering = false;
    if (!mClosePending || !mMain) return;
    // The command that ran the engine finishes first; then the close, with its usual questions.
    QTimer::singleShot(0, mMain, [this] {
        mClosePending = false;
        if (mMain) mMain->close();
    });
}

bool EngineRunGuard::eventFilter(QObject* watched, QEvent* event) {
    bool beeps = false;
    if (!IsInput(event->type(), beeps) || TakesInputDuringARun(watched)) return false;
    if (event->type() == QEvent::Close) {
        event->ignore();
        if (watched == mMain) {
            // Cancel the run: its progress window hidden is what the engine reads.
            mClosePending = true;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->inherits("wCancel") && top->isVisible()) top->hide();
        }
        return true;
    }
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::Drop) event->ignore();
    if (beeps && OneBeepPerKey(event)) Platform::Beep();
    return true;
}

bool EngineRunGuard::OneBeepPerKey(const QEvent* event) {
    // One key makes a shortcut query, maybe a shortcut, and a press: the first of them beeps,
    // the rest until its release do not. Modifier keys alone and repeats never beep.
    const auto type = event->type();
    if (type == QEvent::KeyRelease) {
        if (static_cast<const QKeyEvent*>(event)->key() == mBeepedKey) mBeepedKey = 0;
        return false;
    }
    if (type == QEvent::Shortcut) return mBeepedKey == 0;
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return true;
    const auto* key = static_cast<const QKeyEvent*>(event);
    switch (key->key()) {
        case Qt::Key_Control:
        case Qt::Key_Shift:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
            return false;
        default:
            break;
    }
    if (key->isAutoRepeat() || key->key() == mBeepedKey) return false;
    mBeepedKey = key->key();
    return true;
}
