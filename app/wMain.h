// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <array>
#include <string>
#include <vector>

#include "app/PlayFrame.h"
#include "dialogs/OptionsHost.h"

class clsCell;
class EngineRunGuard;
class GridDocument;
class HintCommand;
struct PlayModes;
class ctrlCell;
class wGrid;
class MostRecentFilesClass;
class PlayAids;
class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QMdiArea;
class QMenu;
class QMimeData;
class QMdiSubWindow;
class QPushButton;
class QToolBar;
class QToolButton;

// The program's one main window: a multiple-document frame holding the grid windows, with the
// menus, the toolbar, the input palette and the status bar. Grid windows reach it as their
// GridHost, the commands and aids beside it as their PlayFrame.
class wMain : public QMainWindow, public PlayFrame, public OptionsHost {
    Q_OBJECT
public:
    explicit wMain(QWidget* parent = nullptr);
    ~wMain() override;

    // The active cell the palette acts on; writing it refreshes the palette.
    ctrlCell* Cell() const override { return mCell; }
    void SetCell(ctrlCell* cell) override;
    void UpdateColors() override;

    // The three mode check marks; every reader asks these actions.
    QAction* mnuGridConfig = nullptr;
    QAction* mnuGridHelpNone = nullptr;
    QAction* mnuGridNoAutoMasks = nullptr;

    // Status bar panel "path".
    QString StatusPath() const;
    void SetStatusPath(const QString& path) override;
    // The main window's caption.
    void SetCaption(const QString& caption) override { setWindowTitle(caption); }

    // What the grid windows ask of their frame.
    bool HelpDigitsHidden() const override;
    bool ManualHelpDigits() const override;
    QWidget* DialogOwner() override { return this; }
    void PrintGrid(wGrid& grid) override;
    // Every grid window in the colour table ColorSlots::Colors, the current cell highlighted.
    void RepaintGrids() override;

    // What the commands beside the frame ask of it.
    QMainWindow& Window() override { return *this; }
    // The active child window when it is a grid window, else nullptr.
    wGrid* ActiveGrid() const override;
    std::vector<wGrid*> Grids() const override;
    QMdiArea* MdiArea() const override { return mMdi; }
    // A new grid window inside its sub-window, created and loaded but not shown.
    wGrid* NewGridWindow() override;
    // The caption of the next grid made from nothing (new or pasted): "Grille" and the count.
    QString NextGridCaption() override;
    // Shows a grid window made by NewGridWindow and makes it the active one.
    void ShowGridWindow(wGrid* grid) override;
    // Closes a grid window through its own closing rules; true when it closed.
    bool CloseGridWindow(wGrid* grid);
    // Every grid window normal and filling the client area.
    void FitGrids() override;
    // The same for a client area of the given size.
    void FitGrids(const QSize& area);

    // Palette controls (element 0 exists from the start; 1..9 are made at start-up).
    std::array<QPushButton*, 10> cmdValue{};
    std::array<QPushButton*, 10> cmdMask{};
    QPushButton* ValueButton(int digit) const override;
    QPushButton* MaskButton(int digit) const override;
    bool InitialisationMode() const override;
    void ShowMessage(const QString& text) override;

    // Runs the start-up sequence with the given command-line text.
    void Startup(const QString& commandLine);

    // Opens every file of dropped data, in the order the data gives them.
    void OpenDroppedFiles(const QMimeData& data);

    // The play aids beside the frame's own commands.
    PlayAids* Aids() const { return mAids; }
    void FocusPalette(bool forward) override;
    void MaskKey(int digit) override;

    // The recent-files list (created on first use).
    MostRecentFilesClass& RecentFiles() override;

public slots:
    void cmdValue_Click(int index) override;
    void cmdMask_Click(int index) override;
    bool OpenGridFile(const QString& path);

    void mnuEditRedo_Click();
    void mnuEditUndo_Click();
    void mnuFileClose_Click();
    void mnuFileCreate_Click() override;
    void mnuFileNew_Click() override;
    void mnuFileOpen_Click();
    void mnuFilePrint_Click();
    void mnuFileQuit_Click();
    void mnuFileSave_Click();
    void mnuGridConfig_Click() override;
    void mnuGridHelpNone_Click();
    void mnuGridNoAutoMasks_Click();
    void mnuHelpAsk_Click();
    void mnuHelpSolve_Click();
    void mnuHelpHint_Click();
    void mnuFileBooklet_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void BuildToolbar();
    void ListGridWindows(QMenu* menu);
    void BuildPalette();
    void picPalette_Resize();
    void tbrTools_ButtonClick(const QString& key);
    void OnSubWindowActivated(QMdiSubWindow* window);
    void mnuFileSaveAs_Click();
    void mnGridCopy_Click();
    void mnuHelpAbout_Click();
    void mnuEditOptions_Click();
    void mnuFileMRU_Click(int index);
    void mnuHelpHelp_Click();
    void mnuGridReinit_Click();
    QString DuplicateCaption(const QString& caption) const;
    // Deletes a grid window without asking (one the player never saw, or already agreed).
    void DiscardGridWindow(wGrid* grid);
    // The entry modes as the check marks stand.
    PlayModes Modes() const;
    // The document of the grid window a view belongs to; a view without one is a failure (91).
    static GridDocument& DocumentOf(ctrlCell* cell);
    // The view's model cell; a view without one is a failure (91).
    static clsCell* BoundCell(ctrlCell* cell);
    // The active grid window, or a beep and nullptr when there is none.
    wGrid* ActiveGridOrBeep() const;
    // The focus-or-refresh step after each palette entry.
    void AfterPaletteEntry();

    ctrlCell* mCell = nullptr;
    QMdiArea* mMdi = nullptr;
    QToolBar* tbrTools = nullptr;
    QWidget* picPalette = nullptr;
    QGroupBox* frmValue = nullptr;
    QGroupBox* frmMask = nullptr;
    QLabel* mStatusPath = nullptr;
    HintCommand* mHints = nullptr;
    EngineRunGuard* mRunGuard = nullptr;
    QPointer<wGrid> mActiveGrid;
    QPointer<QWidget> mSplash;
    MostRecentFilesClass* mRecentFiles = nullptr;
    // The recent list was read from the settings at start-up; only then is it stored at shutdown.
    bool mRecentLoaded = false;
    PlayAids* mAids = nullptr;
    QMenu* mnuFile = nullptr;
    int mNewGridCounter = 0;
};
