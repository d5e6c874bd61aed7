// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include "engine/ExcelProcs.h"

class QProgressBar;
class QPushButton;

// The small modeless window shown while the engine works. Its one button only hides it: the
// engine reads the hidden window as a cancellation at the start of its next attempt, and the
// caller reads it after a creation. While it exists it is the engine's progress sink.
class wCancel : public QDialog, public ExcelProcs::ProgressSink {
    Q_OBJECT

public:
    explicit wCancel(QWidget* owner = nullptr);
    ~wCancel() override;

    QProgressBar* pbProgress = nullptr;
    QPushButton* cmdCancel = nullptr;

    bool ProgressVisible() const override;
    // Shown when events are next processed (the engine's yield).
    void SetProgress(float percent) override;

public slots:
    void cmdCancel_Click();
    // Escape lands here: hide, never end the dialog.
    void reject() override;

private:
    ExcelProcs::ProgressSink* mPrevious = nullptr;
    int mPending = 0;
    bool mScheduled = false;
};
