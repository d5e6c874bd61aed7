// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// The undo journal of one grid: records "before|after" (two cell snapshots) at indexes 1..n,
// index 0 unused, and the position of the record the next undo takes back (0 = nothing to
// undo). It stores the records as text and never looks into them.
class UndoJournal {
public:
    // Only the unused element 0, position 0.
    void Reset();
    // Appends a record above the position; the records that were undone are dropped.
    void Register(const std::string& record);

    bool CanUndo() const { return mPosition >= 1; }
    bool CanRedo() const { return mPosition < static_cast<int>(mRecords.size()) - 1; }
    // The record at the position, after which the position is one lower. Only when CanUndo.
    const std::string& StepBack();
    // The record just above the position, which becomes the position. Only when CanRedo.
    const std::string& StepForward();

    const std::vector<std::string>& Records() const { return mRecords; }
    int Position() const { return mPosition; }

private:
    std::vector<std::string> mRecords{std::string()};
    int mPosition = 0;
};
