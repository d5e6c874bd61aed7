// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The difficulty prompt before a grid is generated. It stores the chosen level itself; the
// engine reads it from the settings.
class wLevel : public QDialog {
    Q_OBJECT
public:
    explicit wLevel(QWidget* owner = nullptr);

    bool Ok() const { return mOk; }

    // Elements 4 "Difficile" .. 7 "Débutant"; 0..3 unused.
    std::array<QRadioButton*, 8> optLevelValue{};
    QCheckBox* chkLevelAsk = nullptr;
    // 1 "Ok", 0 "Annuler".
    std::array<QPushButton*, 2> cmdCommands{};

public slots:
    void cmdCommands_Click(int index);

private:
    void Form_Load();
    bool mOk = false;
};
