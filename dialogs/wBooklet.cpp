// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/wBooklet.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "dialogs/CommandButtons.h"
#include "services/Conversions.h"
#include "services/Settings.h"

namespace {

// The entry of the stored level ("Moyen" when it is none of 4..7).
int StoredLevelIndex() {
    // Stays in force when the stored text cannot be converted; the exception is swallowed so that
    // a bad setting does not keep the dialog from opening.
    int level = 5;
    try {
        level = Conversions::ToInteger(Settings::Read(Settings::LevelValue));
    } catch (const std::exception&) {
    }
    const auto band = RatedGenerator::BandOfLevel(level);
    return static_cast<int>(band ? *band : RatedGenerator::Band::Medium);
}

}  // namespace

wBooklet::wBooklet(int openGrids, QWidget* owner) : QDialog(owner), mOpenGrids(openGrids) {
    setObjectName("wBooklet");
    setWindowTitle("Imprimer un carnet");
    setModal(true);
    auto* column = new QVBoxLayout(this);
    optSource[0] = new QRadioButton("Générer des grilles au niveau\u00A0:", this);
    optSource[0]->setObjectName("optSource0");
    cboLevel = new QComboBox(this);
    cboLevel->setObjectName("cboLevel");
    for (int b = 0; b < RatedGenerator::BandCount; ++b)
        cboLevel->addItem(QString::fromUtf8(
            RatedGenerator::BandName(static_cast<RatedGenerator::Band>(b)).data()));
    // The entries were added in the order of the enum, so an index is a band's number. Band()
    // relies on this as well; sorting the list would break both.
    cboLevel->setCurrentIndex(StoredLevelIndex());
    auto* generated = new QHBoxLayout;
    generated->addWidget(optSource[0]);
    generated->addWidget(cboLevel);
    generated->addStretch();
    column->addLayout(generated);
    // Both buttons have the dialog as parent, and Qt makes such radio buttons exclusive, although
    // they sit in different layouts.
    optSource[1] =
        new QRadioButton(QString("Prendre les grilles ouvertes (%1)").arg(openGrids), this);
    optSource[1]->setObjectName("optSource1");
    // Without open grids this source cannot be picked, so the count stays above zero.
    optSource[1]->setEnabled(openGrids > 0);
    column->addWidget(optSource[1]);
    optSource[0]->setChecked(true);

    auto* form = new QFormLayout;
    cboPerPage = new QComboBox(this);
    cboPerPage->setObjectName("cboPerPage");
    cboPerPage->addItems({"1", "2", "4", "6"});
    // Index 2 is the entry "4", not two grids per page.
    cboPerPage->setCurrentIndex(2);
    form->addRow("Grilles par page\u00A0:", cboPerPage);
    txtPages = new QSpinBox(this);
    txtPages->setObjectName("txtPages");
    txtPages->setRange(1, 20);
    txtPages->setValue(2);
    form->addRow("Nombre de pages\u00A0:", txtPages);
    column->addLayout(form);
    lblCount = new QLabel(this);
    lblCount->setObjectName("lblCount");
    column->addWidget(lblCount);

    // Switching the source toggles both buttons, so UpdateCount runs twice; it only recomputes
    // from the widgets, so the repeat changes nothing.
    for (QRadioButton* o : optSource)
        connect(o, &QRadioButton::toggled, this, [this] { UpdateCount(); });
    connect(cboPerPage, &QComboBox::currentIndexChanged, this, [this] { UpdateCount(); });
    connect(txtPages, &QSpinBox::valueChanged, this, [this] { UpdateCount(); });
    cmdCommands = AddCommandButtons(this, column, [this](int index) { cmdCommands_Click(index); });
    // The starting values were set before the signals were connected, so the label is still empty
    // until this call.
    UpdateCount();
}

RatedGenerator::Band wBooklet::Band() const {
    return static_cast<RatedGenerator::Band>(cboLevel->currentIndex());
}

int wBooklet::PerPage() const {
    // Reads the entry's text, not its index. Entries must remain plain positive numbers: toInt
    // gives 0 for anything else, and UpdateCount divides by the result.
    return cboPerPage->currentText().toInt();
}

bool wBooklet::FromOpenGrids() const {
    return optSource[1]->isChecked();
}

int wBooklet::Count() const {
    // The starting values give 4 * 2 = 8 grids.
    return FromOpenGrids() ? mOpenGrids : PerPage() * txtPages->value();
}

void wBooklet::UpdateCount() {
    // The open grids decide the count; the page count follows from them.
    txtPages->setEnabled(!FromOpenGrids());
    cboLevel->setEnabled(!FromOpenGrids());
    // Rounds up, so that a partly filled page counts: 5 open grids at 4 per page give (5 + 3) / 4
    // = 2 pages.
    const int pages = (Count() + PerPage() - 1) / PerPage();
    lblCount->setText(QString("%1 grille%2 sur %3 page%4, puis les solutions")
                          .arg(Count())
                          .arg(Count() > 1 ? "s" : "")
                          .arg(pages)
                          .arg(pages > 1 ? "s" : ""));
}

void wBooklet::cmdCommands_Click(int index) {
    mOk = index == 1;
    // Hidden, not destroyed: the caller still reads the choices.
    hide();
    // Setting the result after hiding is still in time for exec(), which reads it only once
    // control has returned to it.
    setResult(mOk ? QDialog::Accepted : QDialog::Rejected);
}
