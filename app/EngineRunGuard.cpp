// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/EngineRunGuard.h"

#include <QApplication>
#include <QEvent>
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
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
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
    if (beeps) Platform::Beep();
    return true;
}
