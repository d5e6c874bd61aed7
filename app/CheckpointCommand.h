// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QAction;
class PlayFrame;

// "Poser un jalon" and "Revenir au jalon" of the Edit menu: a checkpoint per grid for trial and
// error. Going back is one journal record, so "Annuler" takes it back whole.
class CheckpointCommand : public QObject {
    Q_OBJECT
public:
    explicit CheckpointCommand(PlayFrame& frame);

    QAction* mnuEditCheckpointSet = nullptr;
    QAction* mnuEditCheckpointBack = nullptr;

    void mnuEditCheckpointSet_Click();
    void mnuEditCheckpointBack_Click();

private:
    PlayFrame& mMain;
};
