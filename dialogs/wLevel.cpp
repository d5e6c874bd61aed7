// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/wLevel.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "dialogs/CommandButtons.h"
#include "services/Conversions.h"
#include "services/ErrorHandling.h"
#include "services/Settings.h"

using ErrorHandling::Guard;

// Builds a small modal prompt from a column of radio buttons, a check box and two command buttons,
// then lets Form_Load replace the preset choices with the stored ones. Each radio button sits in
// optLevelValue at the index equal to its level number, so loading and saving use that number
// directly. Confirming writes both settings and sets mOk before the dialog hides, and the caller
// then reads Ok() from the hidden object.
wLevel::wLevel(QWidget* owner) : QDialog(owner) {
    setObjectName("wLevel");
    setWindowTitle("Nouvelle grille");
    setModal(true);
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel("Niveau de difficulté\u00A0:", this));
    const std::pair<int, const char*> levels[] = {
        {7, "Débutant"}, {6, "Facile"}, {5, "Moyen"}, {4, "Difficile"}};
    for (const auto& [value, caption] : levels) {
        auto* option = new QRadioButton(QString::fromUtf8(caption), this);
        option->setObjectName(QString("optLevelValue%1").arg(value));
        optLevelValue[static_cast<std::size_t>(value)] = option;
        column->addWidget(option);
    }
    // "Moyen" stays checked if Form_Load stops before it reaches a usable level.
    optLevelValue[5]->setChecked(true);
    chkLevelAsk = new QCheckBox("Ne plus demander", this);
    chkLevelAsk->setObjectName("chkLevelAsk");
    column->addWidget(chkLevelAsk);
    cmdCommands = AddCommandButtons(this, column, [this](int index) { cmdCommands_Click(index); });
    // Wide enough for the whole title beside the window manager's icon and buttons.
    QFont bold = QApplication::font();
    bold.setBold(true);
    setMinimumWidth(QFontMetrics(bold).horizontalAdvance(windowTitle()) + 160);
    Form_Load();
}

void wLevel::Form_Load() {
    Guard("wLevel.Form_Load", [&] {
        chkLevelAsk->setChecked(Conversions::ToInteger(Settings::Read(Settings::LevelAsk)) != 0);
        const int level = Conversions::ToInteger(Settings::Read(Settings::LevelValue));
        // The range is tested before the value serves as an index: elements 0 to 3 are null and
        // the array ends at 7, so a stored 9 would read past it.
        if (level < Settings::LevelValue.range.min || level > Settings::LevelValue.range.max)
            ErrorHandling::Raise(ErrorHandling::errIndexOutOfRange);
        optLevelValue[static_cast<std::size_t>(level)]->setChecked(true);
    });
}

void wLevel::cmdCommands_Click(int index) {
    Guard("wLevel.cmdCommands_Click", [&] {
        if (index == 1) {
            Settings::Write(Settings::LevelAsk, Conversions::BoolText(chkLevelAsk->isChecked()));
            // The radio buttons share one parent, so Qt keeps them exclusive and only the checked
            // level is written.
            for (int level = 4; level <= 7; ++level)
                if (optLevelValue[static_cast<std::size_t>(level)]->isChecked())
                    Settings::Write(Settings::LevelValue, std::to_string(level));
            mOk = true;
        }
        // Hidden, not destroyed: the caller still reads Ok.
        hide();
        setResult(index == 1 ? QDialog::Accepted : QDialog::Rejected);
    });
}
