// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <array>

#include "engine/RatedGenerator.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The choices of a booklet: where its puzzles come from, how many a page and how many pages.
// It stores nothing; the caller reads it once it is hidden.
class wBooklet : public QDialog {
    Q_OBJECT
public:
    // openGrids: the number of open grid windows (taking them is offered only when there are).
    wBooklet(int openGrids, QWidget* owner = nullptr);

    bool Ok() const { return mOk; }
    // 0 generated, 1 the open grids.
    std::array<QRadioButton*, 2> optSource{};
    // "Débutant", "Facile", "Moyen", "Difficile", then the bands "Expert" and "Diabolique";
    // the stored level is proposed.
    QComboBox* cboLevel = nullptr;
    // 1, 2, 4, 6.
    QComboBox* cboPerPage = nullptr;
    QSpinBox* txtPages = nullptr;
    QLabel* lblCount = nullptr;
    // 1 "Ok", 0 "Annuler".
    std::array<QPushButton*, 2> cmdCommands{};

    // The chosen entry: Beginner .. Hard are the program's levels, Expert and Diabolical bands.
    RatedGenerator::Band Band() const;
    int PerPage() const;
    // The puzzles the booklet will hold.
    int Count() const;
    bool FromOpenGrids() const;

public slots:
    void cmdCommands_Click(int index);

private:
    void UpdateCount();
    int mOpenGrids = 0;
    bool mOk = false;
};
