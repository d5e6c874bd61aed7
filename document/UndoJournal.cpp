// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/UndoJournal.h"

#include "services/ErrorHandling.h"

// Keeps all records in one vector and moves a position through it, so undoing deletes nothing
// until the next Register.
void UndoJournal::Reset() {
    mRecords.assign(1, std::string());
    mPosition = 0;
}

void UndoJournal::Register(const std::string& record) {
    ++mPosition;
    // With five records and position 2 after three undos, the new record becomes number 3 and
    // numbers 4 and 5 go.
    mRecords.resize(static_cast<std::size_t>(mPosition) + 1);
    mRecords[static_cast<std::size_t>(mPosition)] = record;
}

const std::string& UndoJournal::StepBack() {
    if (!CanUndo()) ErrorHandling::Raise(ErrorHandling::errIndexOutOfRange);
    // The reference points into the vector, so it must be used before the next Register or Reset.
    return mRecords[static_cast<std::size_t>(mPosition--)];
}

const std::string& UndoJournal::StepForward() {
    if (!CanRedo()) ErrorHandling::Raise(ErrorHandling::errIndexOutOfRange);
    return mRecords[static_cast<std::size_t>(++mPosition)];
}
