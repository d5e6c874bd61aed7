// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HintCommand.h"

#include <QLabel>
#include <QMainWindow>

#include "app/HintOverlay.h"
#include "app/PlayFrame.h"
#include "cellview/ctrlCell.h"
#include "document/wGrid.h"
#include "services/Platform.h"

namespace {

// The givens as text: the cache key of a rating.
std::string GivensKey(const GridDocument& doc) {
    // One character per square, row of 81: a locked 5 in square 1 gives '5' in front. A value in
    // an unlocked square stays '.', so the player's moves leave the key, and the cached rating,
    // unchanged.
    std::string key(81, '.');
    for (int i = 1; i <= 81; ++i) {
        const clsCell& c = *doc.Grid().Cells(i);
        if (c.Locked() && c.Value()) key[static_cast<std::size_t>(i - 1)] = char('0' + c.Value());
    }
    return key;
}

}  // namespace

HintCommand::HintCommand(PlayFrame& frame, QLabel& hintLabel, QLabel& ratingLabel)
    : QObject(&frame.Window()), mMain(frame), mHintLabel(hintLabel), mRatingLabel(ratingLabel) {}

HintCommand::~HintCommand() {
    if (mFollowed) mFollowed->Document().RemoveListener(this);
    // The overlay is a child of the grid, not of this command, so it needs its own delete; the
    // QPointer is null if the grid destroyed it first.
    delete mOverlay;
}

void HintCommand::Run(wGrid* grid) {
    if (!grid) {
        Platform::Beep();
        return;
    }
    // A hint is about squares the player must see.
    if (grid->Paused()) grid->Resume();
    if (mPendingGrid == grid && mPendingKey == GridHint::StateKey(grid->Document())) {
        Apply(*grid);
        return;
    }
    DropHint();
    mHint = GridHint::FindHint(grid->Document());
    ShowHint(*grid);
}

void HintCommand::SetText(const QString& text) {
    mHintLabel.setText(text);
    mHintLabel.setAccessibleName(text.isEmpty() ? QString() : QStringLiteral("Indice"));
    mHintLabel.setAccessibleDescription(text);
    mHintLabel.setVisible(!text.isEmpty());
}

QString HintCommand::Text() const {
    return mHintLabel.isHidden() ? QString() : mHintLabel.text();
}

void HintCommand::ShowHint(wGrid& grid) {
    SetText(QString::fromStdString(mHint.text));
    const bool applicable = mHint.valueSquare || !mHint.toggles.empty();
    if (!applicable) return;
    mPendingGrid = &grid;
    mPendingKey = GridHint::StateKey(grid.Document());
    mOverlay = new HintOverlay(grid, mHint);
}

void HintCommand::Apply(wGrid& grid) {
    const GridHint::Hint hint = mHint;
    DropHint();
    mApplying = true;
    // The value and inhibition entries of the palette, on the hinted squares.
    if (hint.valueSquare) {
        mMain.SetCell(grid.ctrlCells(hint.valueSquare));
        mMain.cmdValue_Click(hint.value);
    }
    for (const Techniques::Removal& r : hint.toggles) {
        mMain.SetCell(grid.ctrlCells(r.cell));
        mMain.cmdMask_Click(r.digit);
    }
    mApplying = false;
    // The square the hint changed is the current one, highlighted, and the palette shows it.
    const int square = hint.valueSquare       ? hint.valueSquare
                       : hint.targets.empty() ? 0
                                              : hint.targets.front();
    if (ctrlCell* view = grid.ctrlCells(square)) {
        view->setFocus(Qt::OtherFocusReason);
        view->DoSelect();
    }
    SetText(QString::fromStdString(GridHint::AppliedText(hint)));
    UpdateRating();
}

void HintCommand::Drop() {
    DropHint();
    SetText({});
}

void HintCommand::DropHint() {
    delete mOverlay;
    mPendingGrid = nullptr;
    mPendingKey.clear();
}

void HintCommand::Follow(wGrid* grid) {
    if (mFollowed == grid) return;
    DropHint();
    if (mFollowed) mFollowed->Document().RemoveListener(this);
    mFollowed = grid;
    if (grid) {
        grid->Document().AddListener(this);
        connect(grid, &QObject::destroyed, this, [this] {
            // The document went with its window; nothing to remove it from.
            mFollowed = nullptr;
            mRatingLabel.clear();
            SetText({});
        });
    }
    SetText({});
    UpdateRating();
}

QString HintCommand::RatingText(const wGrid& grid) {
    const GridDocument& doc = grid.Document();
    const std::string key = GivensKey(doc);
    const QVariant cachedKey = grid.property("ratingKey");
    // The cache lives in properties of the grid and disappears with it. The key decides whether it
    // is valid, so an empty rating is remembered as well.
    if (cachedKey.isValid() && cachedKey.toString().toStdString() == key)
        return grid.property("ratingText").toString();
    const QString text = QString::fromStdString(GridHint::RatingText(doc));
    auto& mutableGrid = const_cast<wGrid&>(grid);
    mutableGrid.setProperty("ratingKey", QString::fromStdString(key));
    mutableGrid.setProperty("ratingText", text);
    return text;
}

void HintCommand::UpdateRating() {
    if (!mFollowed) {
        mRatingLabel.clear();
        return;
    }
    const QString text = RatingText(*mFollowed);
    mRatingLabel.setText(text);
}

void HintCommand::SquareChanged(int) {
    Changed();
}

void HintCommand::GridReplaced() {
    Changed();
}

void HintCommand::CandidatesChanged() {
    // Also what a switch between automatic and manual help digits does.
    if (!mApplying) Drop();
}

void HintCommand::Changed() {
    // A change by the player makes the shown hint, or the note of the one applied, stale; the
    // rating follows the givens.
    if (!mApplying) Drop();
    UpdateRating();
}
