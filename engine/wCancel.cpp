// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/wCancel.h"

#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "services/Conversions.h"

// Builds a fixed-size progress dialog that registers itself as the progress sink until it is
// destroyed. Reported percentages are kept in mPending, and a queued call copies the latest to the
// bar. The button and Escape both just hide the window, which ProgressVisible then reports as
// false.
wCancel::wCancel(QWidget* owner) : QDialog(owner) {
    setObjectName("wCancel");
    setWindowTitle(QStringLiteral("Calcul en cours..."));
    setModal(false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName("pbProgress");
    pbProgress->setRange(0, 100);
    pbProgress->setValue(0);
    pbProgress->setTextVisible(false);
    pbProgress->setMinimumWidth(260);

    cmdCancel = new QPushButton(QStringLiteral("Annuler"), this);
    cmdCancel->setObjectName("cmdCancel");
    cmdCancel->setDefault(true);
    cmdCancel->setAutoDefault(true);
    connect(cmdCancel, &QPushButton::clicked, this, &wCancel::cmdCancel_Click);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(12);
    layout->addWidget(pbProgress);
    layout->addWidget(cmdCancel, 0, Qt::AlignHCenter);
    setFixedSize(sizeHint());

    mPrevious = ExcelProcs::CurrentProgressSink();
    ExcelProcs::SetProgressSink(this);
}

wCancel::~wCancel() {
    // Puts the earlier sink back only while this window is still current, so a sink installed
    // later is kept.
    if (ExcelProcs::CurrentProgressSink() == this) ExcelProcs::SetProgressSink(mPrevious);
}

bool wCancel::ProgressVisible() const {
    return isVisible();
}

void wCancel::SetProgress(float percent) {
    // Negated because NaN fails every comparison: percent < 0 would let it through to the integer
    // cast.
    if (!(percent >= 0)) percent = 0;  // NaN too
    if (percent > 100) percent = 100;
    mPending = static_cast<int>(Conversions::RoundHalfEven(percent));
    // The bar repaints at once on every new value, which costs more than an attempt: the value
    // goes to it when the engine next lets events through, the latest one only.
    if (mScheduled) return;
    // One call is queued at a time: if 10, 11 and 12 arrive before it runs, the bar goes straight
    // to 12.
    mScheduled = true;
    // With this as context, Qt drops the call if the window is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            mScheduled = false;
            pbProgress->setValue(mPending);
        },
        Qt::QueuedConnection);
}

void wCancel::cmdCancel_Click() {
    hide();
}

void wCancel::reject() {
    hide();
}
