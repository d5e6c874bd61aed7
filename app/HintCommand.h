// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <string>

#include "document/GridDocument.h"
#include "document/GridHint.h"

class HintOverlay;
class QLabel;
class wGrid;
class PlayFrame;

// "Indice" and the ratings shown for the active grid. The first press on a grid shows the hint
// (frames and the strip under the grids, which wraps); a second press on the same, unchanged
// grid applies it through the player's own value and inhibition entries, so it can be undone,
// and says what it did. Any other change, and a switch of mode, drops a hint shown before it.
class HintCommand : public QObject, private GridDocumentListener {
    Q_OBJECT
public:
    HintCommand(PlayFrame& frame, QLabel& hintLabel, QLabel& ratingLabel);
    ~HintCommand() override;

    void Run(wGrid* grid);
    // Forgets the hint shown and clears the strip (a mode changed).
    void Drop();
    // The strip's text, "" while it is hidden.
    QString Text() const;
    // The grid whose rating the status line shows; nullptr clears it.
    void Follow(wGrid* grid);
    // "Difficulté : 6,6 (chaîne AIC)", or "" without a single solution; kept while the givens
    // hold.
    QString RatingText(const wGrid& grid);

    // The hint waiting for its second press, for tests.
    bool Pending() const { return mPendingGrid != nullptr; }
    const GridHint::Hint& PendingHint() const { return mHint; }

private:
    void Apply(wGrid& grid);
    void ShowHint(wGrid& grid);
    void DropHint();
    void UpdateRating();
    // The followed document changed.
    void SquareChanged(int index) override;
    void CandidatesChanged() override;
    void GridReplaced() override;
    void Changed();
    void SetText(const QString& text);

    PlayFrame& mMain;
    QLabel& mHintLabel;
    QLabel& mRatingLabel;
    QPointer<wGrid> mFollowed;
    QPointer<wGrid> mPendingGrid;
    QPointer<HintOverlay> mOverlay;
    GridHint::Hint mHint;
    std::string mPendingKey;
    bool mApplying = false;
};
