#include "engine/wCancel.h"

#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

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
    if (ExcelProcs::CurrentProgressSink() == this) ExcelProcs::SetProgressSink(mPrevious);
}

bool wCancel::ProgressVisible() const {
    return isVisible();
}

void wCancel::SetProgress(float percent) {
    if (!(percent >= 0)) percent = 0;  // NaN too
    if (percent > 100) percent = 100;
    pbProgress->setValue(static_cast<int>(std::lround(percent)));
}

void wCancel::cmdCancel_Click() {
    hide();
}

void wCancel::reject() {
    hide();
}
