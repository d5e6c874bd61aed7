// SPDX-License-Identifier: GPL-3.0-or-later
// The play aids of a grid window: highlights, marked mistakes, keyboard notes and puzzle text.
#include <algorithm>
#include <array>

#include "cellview/Highlight.h"
#include "cellview/KeyMapping.h"
#include "cellview/ctrlCell.h"
#include "document/PauseCover.h"
#include "document/wGrid.h"
#include "services/ColorSlots.h"
#include "services/Conversions.h"
#include "services/ErrorHandling.h"
#include "services/Settings.h"

using ErrorHandling::Guard;

namespace {

// The setting is read again on each call, so a changed preference shows at the next RefreshAids;
// any non-zero number means on.
bool HighlightOn() {
    return Conversions::ToNumber(Settings::Read(Settings::Highlight)) != 0;
}

bool ConflictsOn() {
    return Conversions::ToNumber(Settings::Read(Settings::ShowConflicts)) != 0;
}

}  // namespace

// Recomputes the aids of the whole board from the current values and pushes them to every view,
// including the "off" states, so a mark that no longer applies is removed without tracking what
// was shown before.
void wGrid::RefreshAids() {
    Guard("wGrid.RefreshAids", [&] {
        Highlight::Values values{};
        // Squares count from 1 but the Highlight arrays from 0: square 81 is values[80].
        for (int i = 1; i <= 81; ++i)
            values[static_cast<std::size_t>(i - 1)] = Grid().Cells(i)->Value();
        const bool on = HighlightOn();
        // Stays all false when the setting is off, and the loop below then clears conflicts shown
        // earlier.
        std::array<bool, 81> conflicts{};
        if (ConflictsOn()) conflicts = Highlight::Conflicts(values);
        const long background = ColorSlots::Read(0);
        const long error =
            Highlight::ErrorColor(background, ColorSlots::Read(3), ColorSlots::Read(4));
        for (int i = 1; i <= 81; ++i) {
            ctrlCell* view = ctrlCells(i);
            if (!view) continue;
            const Highlight::Tint tint =
                on ? Highlight::TintOf(i, mSelected, values) : Highlight::Tint::None;
            // -1 stands for no tint; the second argument is true only for squares tinted as the
            // same digit.
            view->SetTint(
                tint == Highlight::Tint::None ? -1 : Highlight::TintColor(tint, background),
                tint == Highlight::Tint::SameDigit);
            view->SetMistake(Mistake(i), error);
            view->SetConflict(conflicts[static_cast<std::size_t>(i - 1)], error);
        }
        mClock.SetFinished(Grid().Verified(), PlayClock::Now());
    });
}

void wGrid::MarkMistakes() {
    Guard("wGrid.MarkMistakes", [&] {
        // Marks of an earlier check must go first, since the loop only sets flags and never clears
        // one.
        mMistakes.fill(false);
        for (const int square : mDocument->WrongSquares())
            mMistakes[static_cast<std::size_t>(square)] = true;
        RefreshAids();
    });
}

void wGrid::ClearMistakes() {
    // With no mark set, the refresh of all 81 views is skipped.
    if (std::find(mMistakes.begin(), mMistakes.end(), true) == mMistakes.end()) return;
    mMistakes.fill(false);
    RefreshAids();
}

// A flagged square that has since been emptied does not count as a mistake, even while its flag is
// still set.
bool wGrid::Mistake(int index) const {
    if (index < 1 || index > 81) return false;
    return mMistakes[static_cast<std::size_t>(index)] && Grid().Cells(index)->Value() != 0;
}

std::string wGrid::PuzzleLine() const {
    PuzzleText::Puzzle puzzle{};
    for (int i = 1; i <= 81; ++i)
        puzzle[static_cast<std::size_t>(i - 1)] = Grid().Cells(i)->Value();
    return PuzzleText::Format(puzzle);
}

void wGrid::LoadPuzzle(const PuzzleText::Puzzle& puzzle) {
    Guard("wGrid.LoadPuzzle", [&] { mDocument->LoadGivens(puzzle); });
}

bool wGrid::HandleAidKey(int index, int keyCode, int shift) {
    GridHost* main = Host();
    if (!main) return false;
    // The range test takes every code from Left to Down as an arrow. Once the host has a current
    // cell, arrows are not handled here and the result is false.
    if (keyCode >= KeyMapping::Code::Left && keyCode <= KeyMapping::Code::Down && !main->Cell()) {
        if (ctrlCell* view = ctrlCells(index)) view->DoSelect();
        return true;
    }
    // Tab and Backtab, as the cell views report them.
    if (keyCode == KeyMapping::Code::Tab && (shift & ~KeyMapping::Mod::Shift) == 0) {
        main->FocusPalette((shift & KeyMapping::Mod::Shift) == 0);
        return true;
    }
    // Ctrl+1..9 on the main keys or the keypad.
    if ((shift & KeyMapping::Mod::Ctrl) == 0) return false;
    using namespace KeyMapping;
    // Zero means no digit key: Digit4 - Digit0 gives 4, while Ctrl+0 leaves 0 and is not consumed.
    int digit = 0;
    if (keyCode >= Code::Digit1 && keyCode <= Code::Digit9) digit = keyCode - Code::Digit0;
    if (keyCode >= Code::Numpad1 && keyCode <= Code::Numpad9) digit = keyCode - Code::Numpad0;
    if (digit == 0) return false;
    mSkipKeypress = true;
    main->MaskKey(digit);
    return true;
}

void wGrid::Pause() {
    Guard("wGrid.Pause", [&] {
        if (Paused()) return;
        if (!mCover) mCover = new PauseCover(this, [this] { Resume(); });
        // The cover is kept between pauses, so it is fitted to the window's present size each
        // time.
        mCover->setGeometry(rect());
        mCover->show();
        mCover->raise();
        mCover->setFocus(Qt::OtherFocusReason);
        mClock.SetPaused(true, PlayClock::Now());
        // The palette must not write into squares the player cannot see.
        GridHost* main = Host();
        // Only a current cell of this window is released; a selection in another grid stays.
        if (main && main->Cell() && main->Cell()->ParentGrid() == this) main->SetCell(nullptr);
    });
}

void wGrid::Resume() {
    Guard("wGrid.Resume", [&] {
        if (!Paused()) return;
        // Paused() is false from here on, so a nested Resume during the steps below returns at
        // once.
        mClock.SetPaused(false, PlayClock::Now());
        if (mCover) mCover->hide();
        // With nothing selected before, square 1 receives the focus but is not selected.
        ctrlCell* view = ctrlCells(mSelected ? mSelected : 1);
        if (!view) return;
        view->setFocus(Qt::OtherFocusReason);
        if (mSelected) view->DoSelect();
    });
}
