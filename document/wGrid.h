// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/GridDocument.h"
#include "document/GridHost.h"
#include "document/PlayClock.h"
#include "model/PuzzleText.h"

class ctrlCell;
class PauseCover;
class QFrame;

// The window of one open grid: 81 cell views under 20 line bars over a GridDocument, which holds
// the grids, the path, the journal and the rules of play. The window translates the views'
// events into calls on the document and its host, and repaints from the document's changes.
// Lives inside a QMdiSubWindow of the main window.
class wGrid : public QWidget, private GridDocumentListener {
    Q_OBJECT
public:
    // Form_Load. The host is the frame that holds the window; without one the window asks
    // GridHost::Current().
    explicit wGrid(GridHost* host = nullptr, QWidget* parent = nullptr);
    ~wGrid() override;

    GridDocument& Document() { return *mDocument; }
    const GridDocument& Document() const { return *mDocument; }
    clsGrid& Grid() { return mDocument->Grid(); }
    const clsGrid& Grid() const { return mDocument->Grid(); }
    std::string Path() const { return mDocument->Path(); }
    // Stores the path and sets the caption to its file name without extension.
    void SetPath(const std::string& path);
    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }

    // The window's own background and the fill of its line bars (0xBBGGRR), set by the
    // preferences; the bars take the stored line colour again at the next layout.
    void SetBackColor(long color);
    void SetLinesColor(long color);

    bool NoAutoMask() const;
    void SetNoAutoMask(bool on);
    void UpdateGrid();
    bool CreateGrid();
    void SolveGrid();
    std::int16_t TestGrid();
    bool IsComplete();
    void CopyFrom(wGrid& source);
    void PrintGrid();

    // Writes the whole file beside the target and renames it over the target: false after a
    // reported failure, with the earlier file as it was and the squares still modified.
    bool SaveFile(const std::string& file);
    // False when the file is missing or unreadable. A malformed entry throws AppError, which the
    // caller reports.
    bool LoadFile(const std::string& file);

    void RegUndo(const std::string& record);
    void Undo();
    void Redo();
    void Reinit();

    // The frame the window reports to; nullptr when there is none.
    GridHost* Host() const;
    // The host's help-digit modes (false without a host) and its dialog owner.
    bool HelpDigitsHidden() const;
    bool ManualHelpDigits() const;
    QWidget* DialogOwner() const;

    // Cell view 1..81; nullptr for any other index.
    ctrlCell* ctrlCells(int index) const;
    // Line bar 0..9 of each direction; nullptr for any other index.
    QFrame* picVBar(int index) const;
    QFrame* picHBar(int index) const;
    // The grid the entries are checked against; nullptr until one was generated or computed.
    const clsGrid* SolutionGrid() const { return mDocument->SolutionGrid(); }

    // Play aids, on screen only (wGridAids.cpp). The tints around the selected square (setting
    // "Highlight" of "Options") and the marks of wrong entries, pushed to the views.
    void RefreshAids();
    // Marks the entries that differ from the answer key of the last check, until the next change.
    void MarkMistakes();
    void ClearMistakes();
    bool Mistake(int index) const;
    // The square last selected in this window, 0 before any.
    int SelectedIndex() const { return mSelected; }
    PlayClock& Clock() { return mClock; }
    // The givens and entries as one line of 81, '.' for an empty square.
    std::string PuzzleLine() const;
    // Givens of a fresh window from a puzzle, locked as if typed in initialisation mode.
    void LoadPuzzle(const PuzzleText::Puzzle& puzzle);
    // "Pause": the squares covered, the clock stopped and the palette let go; any key or click
    // on the cover, or any change to the grid, resumes with the square selected before.
    void Pause();
    void Resume();
    bool Paused() const { return mClock.Paused(); }

public slots:
    void Form_Activate();
    void Form_Deactivate();
    // True when the window may close (the save question of a modified grid); false also when
    // the save the player asked for failed, so the changes are not lost.
    bool Form_QueryUnload();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Resize();
    void Form_Unload();
    void ctrlCells_Click(int index);
    void ctrlCells_KeyDown(int index, int keyCode, int shift);
    void ctrlCells_Keypress(int index, int keyAscii);
    // The window's active control when it is one of its own cell views, else nullptr.
    ctrlCell* ActiveCellView() const;
    // Gives the restored square the focus and the selection after an undo or a redo.
    void SelectRestored(int index);

    // What the document tells the window.
    void SquareChanged(int index) override;
    void CandidatesChanged() override;
    void GridReplaced() override;

    // Keyboard play: Ctrl+digit toggles an inhibition (the character it may also produce is no
    // value entry), Tab goes to the palette, and an arrow with no current square selects the
    // square that has the focus. True when the key was one of these.
    bool HandleAidKey(int index, int keyCode, int shift);

    GridHost* mHost = nullptr;
    std::unique_ptr<GridDocument> mDocument;
    int mSelected = 0;
    std::array<bool, 82> mMistakes{};
    PlayClock mClock;
    PauseCover* mCover = nullptr;
    bool mSkipKeypress = false;
    std::array<ctrlCell*, 82> mCells{};
    std::array<QFrame*, 10> picV{};
    std::array<QFrame*, 10> picH{};
};
