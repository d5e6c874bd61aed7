// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The printer, orientation and colour choice asked before each printing. It stores the
// choices in section "Impression" and hides itself; the caller reads it, then destroys it.
class wChoosePrinter : public QDialog {
    Q_OBJECT
public:
    explicit wChoosePrinter(QWidget* owner = nullptr);

    bool Ok() const { return mOk; }

    QLabel* lblDeviceName = nullptr;
    // The installed printers' device names, then the PDF file entry; "" when none is selected.
    QComboBox* cboDeviceName = nullptr;
    QCheckBox* chkBlack = nullptr;
    QGroupBox* frmOrientation = nullptr;
    // 0 "Portrait", 1 "Paysage".
    std::array<QRadioButton*, 2> optOrientation{};
    QLabel* lblNote = nullptr;
    // 1 "Ok", 0 "Annuler".
    std::array<QPushButton*, 2> cmdCommands{};

public slots:
    void cmdCommands_Click(int index);
    // Escape and the frame's close button answer like "Annuler".
    void reject() override;

private:
    void Form_Load();
    bool mOk = false;
};
