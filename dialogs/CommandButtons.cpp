// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/CommandButtons.h"

#include <QBoxLayout>
#include <QHBoxLayout>

// Builds the two buttons as children of the dialog, which deletes them, and appends their row to
// the column. Each connection keeps its own copy of click.
std::array<QPushButton*, 2> AddCommandButtons(QWidget* dialog, QBoxLayout* column,
                                              std::function<void(int)> click) {
    std::array<QPushButton*, 2> buttons{new QPushButton("Annuler", dialog),
                                        new QPushButton("Ok", dialog)};
    auto* row = new QHBoxLayout;
    row->addStretch();
    // Ok is added first and so stands before Annuler, the reverse of the array order.
    for (int index : {1, 0}) {
        QPushButton* button = buttons[static_cast<std::size_t>(index)];
        button->setObjectName(QString("cmdCommands%1").arg(index));
        row->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, dialog, [click, index] { click(index); });
    }
    buttons[1]->setDefault(true);
    buttons[0]->setAutoDefault(false);
    column->addLayout(row);
    return buttons;
}
