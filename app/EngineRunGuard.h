// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

#include "engine/ExcelProcs.h"

class QWidget;

// While the engine runs it lets window events through, so that its progress window stays live.
// For the length of a run this filter refuses every other input: keys, shortcuts, clicks, wheel,
// drops and closes go only to the progress window, to message boxes (the attempt-limit question)
// and to the help window; everything else is refused, with one beep per key or click (not
// per event: a modifier alone, a repeat, a release and the shortcut a key makes stay silent).
// Closing the main window cancels the run, and the close is made again once the run has ended.
class EngineRunGuard final : public QObject, public ExcelProcs::RunObserver {
public:
    // A child of the main window.
    explicit EngineRunGuard(QWidget* mainWindow);
    ~EngineRunGuard() override;
    EngineRunGuard(const EngineRunGuard&) = delete;
    EngineRunGuard& operator=(const EngineRunGuard&) = delete;

    void RunStarted() override;
    void RunEnded() override;

    // True from a close of the main window during a run until that close is made again.
    bool ClosePending() const { return mClosePending; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether a refused event that may beep does: once per key or click.
    bool OneBeepPerKey(const QEvent* event);

    QPointer<QWidget> mMain;
    int mBeepedKey = 0;  // the key that beeped, until its release
    ExcelProcs::RunObserver* mPrevious = nullptr;
    bool mFiltering = false;
    bool mClosePending = false;
};
