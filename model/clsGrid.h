// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include "model/clsCell.h"

// One 9x9 grid: 81 numbered cells, the candidate rule, the state queries and the gateway to
// the engine. Every operation reports its own failures and then returns its default.
class clsGrid {
public:
    clsGrid();
    clsGrid(const clsGrid&) = delete;
    clsGrid& operator=(const clsGrid&) = delete;

    bool NoAutoMask() const;
    // Stores the flag, then recomputes the candidates.
    void SetNoAutoMask(bool on);
    // The cell at 1..81; nullptr for any other index. References stay valid for the grid's life.
    clsCell* Cells(int index);
    const clsCell* Cells(int index) const;
    bool Modified() const;
    void SetModified(bool modified);
    // Solved, or every square filled.
    bool Complete() const;
    // Every square filled and no digit repeated in a row, column or block.
    bool Verified() const;
    bool Solved() const;
    // Solves from the locked squares through the engine; read Solved afterwards.
    void SolveGrid();
    // True when the last SolveGrid proved that the givens have no solution (only they are left).
    bool NoSolution() const { return mNoSolution; }
    // Replaces the content by a generated puzzle with its solution (clues locked). False when
    // the generation was abandoned, in which case the grid is left as it was.
    bool CreateGrid();
    // Recomputes every Avail flag from the values (all true while NoAutoMask is set).
    void ManageAvails();
    // Value, Locked, Modified, then Inhib of every square; then the candidates.
    void CopyFrom(const clsGrid& source);

private:
    bool VerifiedSlowly() const;

    std::array<clsCell, 81> mCells;
    bool mSolved = false;
    bool mNoSolution = false;
    bool mNoAutoMask = false;
};
