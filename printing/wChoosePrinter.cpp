// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/wChoosePrinter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "dialogs/CommandButtons.h"
#include "printing/PrintFunctions.h"
#include "services/Conversions.h"
#include "services/ErrorHandling.h"
#include "services/Settings.h"

using ErrorHandling::Guard;

// Asks which printer, orientation and colour mode to use, starting from the choices saved last
// time. The constructor builds the widgets, then Form_Load fills them from the platform's printer
// list and the settings. Every way out passes through cmdCommands_Click, which saves the choices
// on Ok, records the answer and hides the dialog, so the caller can read Ok() and the widgets
// after exec() returns.
wChoosePrinter::wChoosePrinter(QWidget* owner) : QDialog(owner) {
    setObjectName("wChoosePrinter");
    setWindowTitle("Choix de l'imprimante");
    setModal(true);

    auto* column = new QVBoxLayout(this);
    // The window follows its contents and cannot be resized, so it widens by itself when long
    // printer names are added.
    column->setSizeConstraint(QLayout::SetFixedSize);

    auto* printerRow = new QHBoxLayout;
    lblDeviceName = new QLabel("Imprimante\u00A0:", this);
    lblDeviceName->setObjectName("lblDeviceName");
    cboDeviceName = new QComboBox(this);
    cboDeviceName->setObjectName("cboDeviceName");
    cboDeviceName->setEditable(false);
    cboDeviceName->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cboDeviceName->setMinimumContentsLength(24);
    lblDeviceName->setBuddy(cboDeviceName);
    printerRow->addWidget(lblDeviceName);
    printerRow->addWidget(cboDeviceName, 1);
    column->addLayout(printerRow);

    chkBlack = new QCheckBox("Imprimer en noir et blanc", this);
    chkBlack->setObjectName("chkBlack");
    column->addWidget(chkBlack);

    frmOrientation = new QGroupBox("Orientation", this);
    frmOrientation->setObjectName("frmOrientation");
    auto* orientationRow = new QHBoxLayout(frmOrientation);
    optOrientation[0] = new QRadioButton("Portrait", frmOrientation);
    optOrientation[1] = new QRadioButton("Paysage", frmOrientation);
    for (std::size_t i = 0; i < optOrientation.size(); ++i) {
        optOrientation[i]->setObjectName(QString("optOrientation%1").arg(i));
        orientationRow->addWidget(optOrientation[i]);
    }
    orientationRow->addStretch();
    // One orientation is chosen from the start, so there is still an answer if Form_Load fails
    // before reaching the settings.
    optOrientation[0]->setChecked(true);
    column->addWidget(frmOrientation);

    lblNote = new QLabel(
        QString::fromUtf8("Rappel\u00A0: la mise en page est définie dans les préférences"), this);
    lblNote->setObjectName("lblNote");
    column->addWidget(lblNote);

    cmdCommands = AddCommandButtons(this, column, [this](int index) { cmdCommands_Click(index); });

    // Comes last because it fills widgets created above.
    Form_Load();
}

void wChoosePrinter::Form_Load() {
    Guard("wChoosePrinter.Form_Load", [&] {
        const QStringList installed = PrintFunctions::InstalledPrinters();
        const QString pdfEntry = PrintFunctions::PdfEntryName(installed);
        // Without a default printer (no print queue at all, say) the PDF file is proposed.
        QString fallback = PrintFunctions::DefaultPrinterName();
        if (fallback.isEmpty()) fallback = pdfEntry;
        const QString saved =
            QString::fromStdString(Settings::Read(Settings::Printer, fallback.toStdString()));

        // Stays -1 when the saved printer is no longer installed.
        int selected = -1;
        for (const QString& name : installed + QStringList{pdfEntry}) {
            cboDeviceName->addItem(name);
            if (name == saved) selected = cboDeviceName->count() - 1;
        }
        // Needed even for -1: a combo box selects its first item by itself when filled, which
        // would quietly propose a printer the user never chose.
        cboDeviceName->setCurrentIndex(selected);

        // Both converted before either is shown, so a bad one leaves both as created.
        const bool black = Conversions::ToInteger(Settings::Read(Settings::BlackAndWhite)) != 0;
        const bool landscape = Conversions::ToBoolean(Settings::Read(Settings::Orientation));
        chkBlack->setChecked(black);
        // The two buttons share a parent and exclude each other, so checking one clears the other.
        optOrientation[landscape ? 1 : 0]->setChecked(true);
    });
}

void wChoosePrinter::cmdCommands_Click(int index) {
    Guard("wChoosePrinter.cmdCommands_Click", [&] {
        if (index == 1) {
            // The choices are saved before mOk is set: if a write throws, mOk keeps its earlier
            // value and the dialog is not hidden.
            Settings::Write(Settings::Printer, cboDeviceName->currentText().toStdString());
            Settings::Write(Settings::Orientation,
                            Conversions::BoolText(optOrientation[1]->isChecked()));
            Settings::Write(Settings::BlackAndWhite, Conversions::BoolText(chkBlack->isChecked()));
            mOk = true;
        } else {
            mOk = false;
        }
        // Hidden, not destroyed: the printing still reads the choices.
        setResult(index == 1 ? QDialog::Accepted : QDialog::Rejected);
        // Hiding a dialog also ends its exec() loop, so this is what hands control back to the
        // caller.
        hide();
    });
}

void wChoosePrinter::reject() {
    // Takes the cancel path in place of QDialog::reject(), so mOk is cleared and no setting is
    // written; the handler sets the result and hides the window itself.
    cmdCommands_Click(0);
}
