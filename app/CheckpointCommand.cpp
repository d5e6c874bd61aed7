// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CheckpointCommand.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "app/PlayAids.h"
#include "app/PlayFrame.h"
#include "cellview/ctrlCell.h"
#include "document/wGrid.h"
#include "services/ErrorHandling.h"
#include "services/Platform.h"

using ErrorHandling::Guard;

// Adds two entries to the Edit menu and carries them out on whichever grid is active at the click.
// The checkpoint itself belongs to the grid's document, so this object keeps no grid and no state
// between clicks. Going back asks the document for the squares it changed, and that list decides
// which square is selected and what the message says. Both handlers run inside Guard and answer a
// missing grid with a beep.
CheckpointCommand::CheckpointCommand(PlayFrame& frame) : QObject(&frame.Window()), mMain(frame) {
    setObjectName("CheckpointCommand");
    QMenu* edit = frame.Window().menuBar()->findChild<QMenu*>("mnuEdit");
    // Without that menu both action pointers stay null and nothing is connected.
    if (!edit) return;
    // After "Rétablir", before the preferences.
    QAction* before = nullptr;
    // If the separator is not found, before stays null and Qt appends the entries at the end of
    // the menu.
    for (QAction* a : edit->actions())
        if (a->objectName() == "mnuEditSep1") before = a;
    mnuEditCheckpointSet = new QAction("Poser un &jalon", edit);
    mnuEditCheckpointSet->setObjectName("mnuEditCheckpointSet");
    mnuEditCheckpointBack = new QAction("Re&venir au jalon", edit);
    mnuEditCheckpointBack->setObjectName("mnuEditCheckpointBack");
    QAction* separator = new QAction(edit);
    separator->setSeparator(true);
    separator->setObjectName("mnuEditSepCheckpoint");
    edit->insertActions(before, {separator, mnuEditCheckpointSet, mnuEditCheckpointBack});
    connect(mnuEditCheckpointSet, &QAction::triggered, this,
            [this] { mnuEditCheckpointSet_Click(); });
    connect(mnuEditCheckpointBack, &QAction::triggered, this,
            [this] { mnuEditCheckpointBack_Click(); });
}

void CheckpointCommand::mnuEditCheckpointSet_Click() {
    Guard("CheckpointCommand.mnuEditCheckpointSet_Click", [&] {
        wGrid* grid = mMain.ActiveGrid();
        if (!grid) {
            Platform::Beep();
            return;
        }
        grid->Document().SetCheckpoint();
        mMain.ShowMessage("Jalon posé");
    });
}

void CheckpointCommand::mnuEditCheckpointBack_Click() {
    Guard("CheckpointCommand.mnuEditCheckpointBack_Click", [&] {
        wGrid* grid = mMain.ActiveGrid();
        if (!grid) {
            Platform::Beep();
            return;
        }
        // Tested before going back, because an empty list of changes alone could not tell a
        // missing checkpoint from a grid already at it.
        if (!grid->Document().HasCheckpoint()) {
            Platform::Beep();
            mMain.ShowMessage("Aucun jalon n'est posé dans cette grille");
            return;
        }
        const std::vector<int> changed = grid->Document().ReturnToCheckpoint();
        if (changed.empty()) {
            mMain.ShowMessage("La grille est déjà au jalon");
            return;
        }
        // The first square put back becomes the current one, as after an undo.
        if (ctrlCell* view = grid->ctrlCells(changed.front())) {
            view->setFocus();
            view->DoSelect();
        }
        mMain.UpdateColors();
        // One square takes the singular, "1 case rétablie"; three give "3 cases rétablies".
        mMain.ShowMessage(
            changed.size() == 1
                ? QString("Retour au jalon\u00A0: 1 case rétablie")
                : QString("Retour au jalon\u00A0: %1 cases rétablies").arg(changed.size()));
    });
}
