// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/UndoJournal.h"
#include "model/PuzzleText.h"
#include "model/clsGrid.h"
#include "services/FilesPaths.h"

// The modes a value entry obeys, as the frame's check marks stand at the moment of the entry.
struct PlayModes {
    bool initialisation = false;    // entered digits become givens
    bool helpDigitsHidden = false;  // the candidate and inhibition tests are skipped
};

// Why an entry was refused; None when it went in.
enum class Refusal {
    None,
    NoSquare,      // the square number is not 1..81
    Given,         // a locked square outside initialisation mode
    NotCandidate,  // the candidate rule excludes the digit (EntryRefusal::FindConflict says where)
    Inhibited,     // the player ruled the digit out in this square
};

// What an entry did.
struct EntryResult {
    Refusal refusal = Refusal::None;
    // The journal record registered for it ("before|after"); "" when refused.
    std::string record;
    // Every square holds a value after the entry.
    bool complete = false;

    bool Applied() const { return refusal == Refusal::None; }
};

// The four directions of the arrow keys.
enum class Direction { Left, Right, Up, Down };

// Hears what changes in a document, to show it. Calls come synchronously, after the change.
class GridDocumentListener {
public:
    // The value, lock or inhibitions of one square changed (the cell's own Change event has
    // already run for a value write).
    virtual void SquareChanged(int /*index*/) {}
    // The candidates were recomputed: any square's small digits may differ.
    virtual void CandidatesChanged() {}
    // The shown grid is a new object: every cell reference taken before is gone.
    virtual void GridReplaced() {}

protected:
    ~GridDocumentListener() = default;
};

// One open grid without its window: the shown grid, the solution grid that answers are checked
// against, the file path and the undo journal, with the rules of play on them. Standard C++
// only. Failures throw ErrorHandling::AppError; the window's handlers report them.
class GridDocument {
public:
    // A new empty grid; manualHelpDigits switches the automatic candidates off.
    explicit GridDocument(bool manualHelpDigits = false);

    clsGrid& Grid() { return *mGrid; }
    const clsGrid& Grid() const { return *mGrid; }
    // nullptr until a solution was generated or computed.
    const clsGrid* SolutionGrid() const { return mSolution.get(); }

    const std::string& Path() const { return mPath; }
    void SetPath(const std::string& path) { mPath = path; }
    // The file name of a path without its last extension: the window caption for that path.
    static std::string CaptionOf(const std::string& path);

    void AddListener(GridDocumentListener* listener);
    void RemoveListener(GridDocumentListener* listener);

    // --- Entry ---------------------------------------------------------------------------------

    // Why EnterValue would refuse the digit (0 clears) in the square; None when it would not.
    Refusal ValueRefusal(int square, int digit, const PlayModes& modes) const;
    // The value entry: refuses as ValueRefusal says; otherwise writes the digit, locks the
    // square in initialisation mode (a cleared square is never locked), recomputes the
    // candidates and registers the journal record.
    EntryResult EnterValue(int square, int digit, const PlayModes& modes);
    // The inhibition entry: 1..9 inverts that digit's inhibition, 0 clears them all. Checks
    // neither the lock nor the modes, and always registers its record.
    EntryResult ToggleMask(int square, int digit);

    // The journal snapshot of a square: "index|value|locked|mask".
    std::string Snapshot(int square) const;

    // --- Journal -------------------------------------------------------------------------------

    const UndoJournal& Journal() const { return mJournal; }
    // Appends a record made by the caller (RegUndo); not looked into until undone.
    void RegUndo(const std::string& record);
    // Takes back the record at the journal position (lowered first) and recomputes the
    // candidates; the restored square's number (the first one of a record of several squares).
    // Only when Journal().CanUndo().
    int Undo();
    // Applies again the record above the position (raised first); the restored square's number.
    // Only when Journal().CanRedo().
    int Redo();
    // Empties every unlocked square and clears its inhibitions; the journal stays as it is.
    void Reinit();

    // --- Checkpoint (jalon) --------------------------------------------------------------------

    // Keeps the squares as they stand (values, locks, inhibitions) as the grid's one checkpoint,
    // replacing any earlier one.
    void SetCheckpoint();
    bool HasCheckpoint() const { return mCheckpoint.has_value(); }
    // Puts back every square that differs from the checkpoint, as one journal record that Undo
    // takes back whole (the squares' records joined by ';'). The squares put back, in index
    // order; none changes nothing and records nothing. Only when HasCheckpoint().
    std::vector<int> ReturnToCheckpoint();
    // Puts a puzzle's digits in as givens (locked) and empties and unlocks the other squares;
    // inhibitions and the journal stay as they are.
    void LoadGivens(const PuzzleText::Puzzle& puzzle);

    // --- Candidates and whole-grid operations ---------------------------------------------------

    bool NoAutoMask() const { return mGrid->NoAutoMask(); }
    // Switches the automatic candidates off (true) or on, then recomputes them.
    void SetNoAutoMask(bool on);
    // Recomputes the candidates and tells the listeners.
    void ManageAvails();
    // Every square holds a value.
    bool IsComplete() const;
    // Replaces the grid by a generated puzzle (clues locked) and keeps its solution as the answer
    // key. False when the generation was abandoned: the document is left as it was.
    bool CreateGrid(bool manualHelpDigits);
    // The level a generated puzzle was made at and its rating ("Difficile – 4,2 XY-Wing"); empty
    // for any other grid.
    const std::string& GenerationLabel() const { return mGenerationLabel; }
    // Fills the unlocked squares with the solution of the locked ones (through the engine).
    void SolveGrid();
    // Values, locks and inhibitions of the other document's squares; nothing else.
    void CopyFrom(const GridDocument& source);

    // --- Answer key -----------------------------------------------------------------------------

    // A solved answer key made from the givens as they stand now (and from the entries, when the
    // givens leave more than one solution).
    bool AnswerKeyReady() const;
    // Solves the givens into a new answer key (through the engine). When they leave several
    // solutions, one that agrees with the entries is taken if there is one.
    void ComputeAnswerKey();
    // -1 while the answer key is unsolved, else the number of filled squares that differ from it.
    int WrongEntries() const;
    // Those squares in index order; none while the answer key is unsolved.
    std::vector<int> WrongSquares() const;

    // --- File ----------------------------------------------------------------------------------

    // Writes the grid file atomically and marks the squares saved. When the file is the one read
    // or written last and another version took its place since, asks first; false when the
    // player keeps that version (the squares stay modified). A failed write throws the error
    // number of its cause (70, 61, 76 or 75) and leaves the squares modified and the earlier
    // file as it was.
    bool SaveFile(const std::string& file);
    // Reads a grid file into the squares, marks them saved and resets the journal; false when the
    // file is missing or unreadable. A file that is no grid (a FIFO or a folder, over 1 MiB, not
    // text, no entry of a square) is refused with a message and changes nothing. A malformed
    // entry throws, with the squares before it read.
    bool LoadFile(const std::string& file);

    // --- Navigation ----------------------------------------------------------------------------

    // The square an arrow moves to from a square; 0 at the edge of the grid (no wrap-around).
    static int Neighbour(int square, Direction direction);

private:
    clsCell& CellAt(int square);
    const clsCell& CellAt(int square) const;
    // Restores one half of a journal record; the restored square's number.
    int Restore(const std::string& record, int half);
    // The givens as they stand: -1 for an unlocked square, else its value.
    std::array<int, 81> Givens() const;
    // Every square's value, 0 for an empty one.
    std::array<int, 81> Values() const;
    // A copy of the shown grid solved by the engine from its givens, and from its entries too
    // when withEntries is set.
    std::unique_ptr<clsGrid> SolvedFrom(bool withEntries) const;
    void NotifySquare(int index);
    void NotifyCandidates();
    void NotifyReplaced();

    std::unique_ptr<clsGrid> mGrid;
    std::unique_ptr<clsGrid> mSolution;
    // The givens the answer key was made from; it is reused only while they hold.
    std::array<int, 81> mSolutionGivens{};
    // The key was chosen among several solutions of the givens to agree with these values; it
    // holds only while they do.
    bool mKeyFollowsEntries = false;
    std::array<int, 81> mSolutionValues{};
    std::string mPath;
    std::optional<std::array<std::string, 81>> mCheckpoint;
    std::string mGenerationLabel;
    // The file read or written last, and which version of it that was.
    std::string mSeenPath;
    std::optional<FilesPaths::FileIdentity> mSeen;
    UndoJournal mJournal;
    std::vector<GridDocumentListener*> mListeners;
};
