// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/wGrid.h"

#include <QCloseEvent>
#include <QFrame>
#include <QPalette>
#include <QResizeEvent>

#include "cellview/BgrColor.h"
#include "cellview/KeyMapping.h"
#include "cellview/ctrlCell.h"
#include "document/GridLayout.h"
#include "document/PauseCover.h"
#include "engine/wCancel.h"
#include "services/ColorSlots.h"
#include "services/ErrorHandling.h"
#include "services/FilesPaths.h"
#include "services/Platform.h"
#include "services/Settings.h"

using ErrorHandling::Guard;

namespace {

// The size comes from the snapped edges, not from rounding the width itself, so neighbours meet
// without a gap or an overlap. In a window 100 wide, column 5 runs from 44.44 to 55.56, which
// snaps to 44 and 56: 12 pixels, while column 2 gets 11.
QRect Snapped(const GridLayout::Box& box) {
    const int left = GridLayout::Snap(box.left);
    const int top = GridLayout::Snap(box.top);
    return QRect(left, top, GridLayout::Snap(box.left + box.width) - left,
                 GridLayout::Snap(box.top + box.height) - top);
}

}  // namespace

// Builds the document first, then the 81 views bound to its cells, then the bars. The document
// starts in the help-digit mode the host reports, or in automatic mode without a host.
wGrid::wGrid(GridHost* host, QWidget* parent) : QWidget(parent), mHost(host) {
    setObjectName("wGrid");
    setWindowTitle("Grille");
    Guard("wGrid.Form_Load", [&] {
        mDocument = std::make_unique<GridDocument>(ManualHelpDigits());
        const bool noMask = HelpDigitsHidden();
        // The 81 views read their colours from one reading of the settings.
        const ColorSlots::Pass colors;
        for (int i = 1; i <= 81; ++i) {
            auto* view = new ctrlCell(this);
            mCells[static_cast<std::size_t>(i)] = view;
            view->setObjectName(QString("ctrlCells_%1").arg(i));
            // The view is tied to a cell the document owns, so it must be bound before it shows
            // anything and must not outlive the document.
            view->SetCell(mDocument->Grid().Cells(i));
            view->SetParentGrid(this);
            view->show();
            view->SetValue(0);
            view->SetNoMask(noMask);
            view->ManageMasks();
            // i is captured by value, so each view reports its own number long after the loop has
            // ended.
            connect(view, &ctrlCell::Click, this, [this, i] { ctrlCells_Click(i); });
            connect(view, &ctrlCell::KeyDown, this,
                    [this, i](int keyCode, int shift) { ctrlCells_KeyDown(i, keyCode, shift); });
            connect(view, &ctrlCell::KeyPress, this,
                    [this, i](int keyAscii) { ctrlCells_Keypress(i, keyAscii); });
        }
        // Created after the views so that they stack above them; clicks go through to the view.
        for (std::size_t i = 0; i < picV.size(); ++i) {
            // Pointers to the array elements, so that the new frames are stored in picV and picH
            // themselves.
            for (QFrame** bar : {&picV[i], &picH[i]}) {
                *bar = new QFrame(this);
                (*bar)->setFrameShape(QFrame::NoFrame);
                (*bar)->setAutoFillBackground(true);
                (*bar)->setAttribute(Qt::WA_TransparentForMouseEvents);
                (*bar)->setFocusPolicy(Qt::NoFocus);
            }
        }
    });
    // If the guarded part failed before making the document, an empty one takes its place, since
    // the other methods use mDocument without testing it. The listener is added last, so no
    // notification arrives while the views are being built.
    if (!mDocument) mDocument = std::make_unique<GridDocument>();
    mDocument->AddListener(this);
}

wGrid::~wGrid() {
    GridHost* main = Host();
    for (std::size_t i = 1; i < mCells.size(); ++i) {
        // The host must forget a view before it is deleted, or its current cell would point to
        // freed memory.
        if (main && main->Cell() && main->Cell() == mCells[i]) main->SetCell(nullptr);
        // The views go before the grid whose cells they are bound to.
        delete mCells[i];
        mCells[i] = nullptr;
    }
}

// The host given at construction wins; otherwise the registered one is looked up at each call, so
// a host that comes or goes later is taken into account. The result may be null.
GridHost* wGrid::Host() const {
    return mHost ? mHost : GridHost::Current();
}

// Without a host the help digits count as shown.
bool wGrid::HelpDigitsHidden() const {
    const GridHost* host = Host();
    return host && host->HelpDigitsHidden();
}

// Without a host the mode counts as automatic.
bool wGrid::ManualHelpDigits() const {
    const GridHost* host = Host();
    return host && host->ManualHelpDigits();
}

QWidget* wGrid::DialogOwner() const {
    GridHost* host = Host();
    return host ? host->DialogOwner() : nullptr;
}

// Gives null outside 1..81, element 0 included, and also for a view that was never made. Callers
// test the result, which lets an arrow key leave the grid without harm.
ctrlCell* wGrid::ctrlCells(int index) const {
    if (index < 1 || index > 81) return nullptr;
    return mCells[static_cast<std::size_t>(index)];
}

QFrame* wGrid::picVBar(int index) const {
    return index >= 0 && index <= 9 ? picV[static_cast<std::size_t>(index)] : nullptr;
}

QFrame* wGrid::picHBar(int index) const {
    return index >= 0 && index <= 9 ? picH[static_cast<std::size_t>(index)] : nullptr;
}

// --- Layout, selection and keys ---------------------------------------------------------------

void wGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
    // Above the squares, the lines and any hint frames.
    if (mCover && mCover->isVisible()) {
        // Comes after Form_Resize, which raises every bar and would leave them above the cover.
        mCover->setGeometry(rect());
        mCover->raise();
    }
}

void wGrid::SetBackColor(long color) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, BgrColor::ToQColor(color));
    setPalette(palette);
    // Without this a child widget does not paint its palette's window colour.
    setAutoFillBackground(true);
}

void wGrid::SetLinesColor(long color) {
    QPalette palette;
    palette.setColor(QPalette::Window, BgrColor::ToQColor(color));
    for (std::size_t i = 0; i < picV.size(); ++i)
        for (QFrame* bar : {picV[i], picH[i]})
            if (bar) bar->setPalette(palette);
}

// Places the views first and the bars afterwards, using the same snapping for both so that lines
// and squares stay aligned at any size. The line colour is read again each time, so a resize also
// picks up a changed setting.
void wGrid::Form_Resize() {
    Guard("wGrid.Form_Resize", [&] {
        // The window's units are pixels.
        const auto layout = GridLayout::Compute(width(), height(), 1.0, 1.0);
        for (int i = 1; i <= 81; ++i)
            if (ctrlCell* view = ctrlCells(i))
                view->setGeometry(Snapped(layout.cells[static_cast<std::size_t>(i)]));
        SetLinesColor(ColorSlots::Read(2));
        for (std::size_t i = 0; i < picV.size(); ++i) {
            const std::pair<QFrame*, GridLayout::Box> bars[] = {{picV[i], layout.picV[i]},
                                                                {picH[i], layout.picH[i]}};
            for (const auto& [bar, box] : bars) {
                if (!bar) continue;
                bar->setGeometry(Snapped(box));
                bar->show();
                // Keeps the bars above the views, whose edges they cover by half their thickness.
                bar->raise();
            }
        }
    });
}

// Makes a square the selected one. All views get the plain colour before one gets the selection
// colour, so the previously selected square need not be known. Mouse clicks, arrow keys and undo
// all come through here.
void wGrid::ctrlCells_Click(int index) {
    Guard("wGrid.ctrlCells_Click", [&] {
        const long c0 = ColorSlots::Read(0);
        for (int i = 1; i <= 81; ++i)
            if (ctrlCell* view = ctrlCells(i)) view->SetBackColor(c0);
        const long c1 = ColorSlots::Read(1);
        ctrlCell* selected = ctrlCells(index);
        // Stops here on an index without a view, before the pointer is used or mSelected is
        // changed.
        if (!selected) ErrorHandling::Raise(ErrorHandling::errIndexOutOfRange);
        selected->SetBackColor(c1);
        mSelected = index;
        if (GridHost* main = Host()) main->SetCell(selected);
        // Runs last, once mSelected and the host's current cell both name the new square.
        RefreshAids();
    });
}

// Handles the keys in order of priority: aid keys, Delete, then arrows. Anything else, digits
// included, is left to ctrlCells_Keypress, which gets the character that follows.
void wGrid::ctrlCells_KeyDown(int index, int keyCode, int shift) {
    Guard("wGrid.ctrlCells_KeyDown", [&] {
        // Every character comes right after its own key: a skip left by an earlier key expires.
        mSkipKeypress = false;
        GridHost* main = Host();
        if (!main) return;
        // A key taken as an aid key goes no further, so it can neither clear a value nor move the
        // selection.
        if (HandleAidKey(index, keyCode, shift)) return;
        if (keyCode == KeyMapping::Code::Delete) {
            main->cmdValue_Click(0);
            return;
        }
        Direction direction;
        switch (keyCode) {
            case KeyMapping::Code::Right:
                direction = Direction::Right;
                break;
            case KeyMapping::Code::Left:
                direction = Direction::Left;
                break;
            case KeyMapping::Code::Down:
                direction = Direction::Down;
                break;
            case KeyMapping::Code::Up:
                direction = Direction::Up;
                break;
            default:
                return;
        }
        // The square that moves is the current cell, whichever view reported the key; without
        // one an arrow has nothing to move.
        ctrlCell* cur = main->Cell();
        if (!cur || !cur->Cell()) return;
        const int target = GridDocument::Neighbour(cur->Cell()->GridIndex(), direction);
        ctrlCell* view = ctrlCells(target);
        // No view at the target means there is nowhere to go, and the selection stays.
        if (!view) return;
        // The focus moves along with the selection, so that the next key is reported by the new
        // square.
        view->setFocus();
        view->DoSelect();
        main->SetCell(view);
        ctrlCells_Click(target);
    });
}

void wGrid::ctrlCells_Keypress(int index, int keyAscii) {
    Guard("wGrid.ctrlCells_Keypress", [&] {
        GridHost* main = Host();
        if (!main) return;
        // Swallows one character only: the flag is cleared as it is used.
        if (mSkipKeypress) {
            mSkipKeypress = false;
            return;
        }
        // Must precede the value entry, which acts on the host's current cell and is not told a
        // square.
        main->SetCell(ctrlCells(index));
        // The character code less that of "0" is the digit: "5" gives 5. Zero is not accepted
        // here; clearing goes through Delete.
        if (keyAscii >= KeyMapping::Code::Digit1 && keyAscii <= KeyMapping::Code::Digit9)
            main->cmdValue_Click(keyAscii - KeyMapping::Code::Digit0);
    });
}

// focusWidget() remembers the child that last had the focus even while the window is inactive, so
// the square can be found again on activation. The result is null when that child is something
// else, such as the pause cover.
ctrlCell* wGrid::ActiveCellView() const {
    auto* view = qobject_cast<ctrlCell*>(focusWidget());
    if (!view || view->parentWidget() != this) return nullptr;
    return view;
}

// --- Activation and closing ------------------------------------------------------------------

void wGrid::Form_Activate() {
    Guard("wGrid.Form_Activate", [&] {
        GridHost* main = Host();
        if (!main) return;
        // A generated grid not saved yet names its level and rating instead of a path.
        main->SetStatusPath(
            QString::fromStdString(Path().empty() ? mDocument->GenerationLabel() : Path()));
        main->SetCaption(QString(Platform::AppTitle) + " - " + Caption());
        // Null when no square has the focus, which leaves the host without a current cell.
        // UpdateColors reads that cell, so it has to come after.
        main->SetCell(ActiveCellView());
        main->UpdateColors();
        // Playing time counts from here; without a host the method has already returned and the
        // clock is not started.
        mClock.SetActive(true, PlayClock::Now());
    });
}

// Undoes what Form_Activate set in the host, so the frame no longer shows this grid's path and
// name or keeps one of its views as the current cell, and stops the playing time.
void wGrid::Form_Deactivate() {
    Guard("wGrid.Form_Deactivate", [&] {
        GridHost* main = Host();
        if (!main) return;
        main->SetStatusPath(QString());
        main->SetCaption(Platform::AppTitle);
        main->SetCell(nullptr);
        main->UpdateColors();
        mClock.SetActive(false, PlayClock::Now());
    });
}

void wGrid::Form_Unload() {
    Guard("wGrid.Form_Unload", [&] { Form_Deactivate(); });
}

// Decides whether the window may close. An unmodified grid closes without a question; otherwise
// "No" closes without saving, "Cancel" keeps the window, and "Yes" closes only after a successful
// save.
bool wGrid::Form_QueryUnload() {
    // A failure before the decision lets the window close.
    bool mayClose = true;
    Guard("wGrid.Form_QueryUnload", [&] {
        if (!Grid().Modified()) return;
        const std::string caption = Caption().toStdString();
        const auto answer = Platform::MsgBox(
            "La grille " + caption + " a été modifiée.\r\nVoulez-vous la sauvegarder\u202F?",
            Platform::Buttons::YesNoCancel, Platform::Icon::Exclamation, 3);
        if (answer == Platform::Answer::Cancel) {
            mayClose = false;
            return;
        }
        if (answer != Platform::Answer::Yes) return;
        // A grid without a path needs a file name first, proposed from the caption. Leaving that
        // dialog without a choice counts as cancelling the close.
        if (Path().empty()) {
            int filterIndex = 0;
            QWidget* owner = DialogOwner();
            const std::string chosen =
                FilesPaths::FileDialog(owner, FilesPaths::GridFilter, true, false, caption,
                                       Settings::Read(Settings::LastOpened), "", filterIndex);
            if (chosen.empty()) {
                mayClose = false;
                return;
            }
            mDocument->SetPath(chosen);  // the caption stays as it is
        }
        // A failed save has been reported; closing now would lose the changes.
        if (!SaveFile(Path())) mayClose = false;
    });
    return mayClose;
}

void wGrid::closeEvent(QCloseEvent* event) {
    // An ignored close event keeps the window open. Form_Unload waits for the decision, so a
    // cancelled close leaves the host and the clock as they were.
    if (!Form_QueryUnload()) {
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

// --- What the document tells the window -----------------------------------------------------

void wGrid::SquareChanged(int index) {
    // A command that changes a covered grid shows it again.
    if (Paused()) Resume();
    // Any change ends the marks of the last check.
    ClearMistakes();
    if (ctrlCell* view = ctrlCells(index)) view->ShowCell();
}

// The display mode is read once from the host and set on each view before its masks are worked
// out, because they depend on it. The aids are refreshed last, over views that are up to date.
void wGrid::CandidatesChanged() {
    const bool noMask = HelpDigitsHidden();
    for (int i = 1; i <= 81; ++i) {
        if (ctrlCell* view = ctrlCells(i)) {
            view->SetNoMask(noMask);
            view->ManageMasks();
        }
    }
    RefreshAids();
}

void wGrid::GridReplaced() {
    for (int i = 1; i <= 81; ++i) {
        if (ctrlCell* view = ctrlCells(i)) {
            // Each view is bound again to the cell now at its number before it is redrawn;
            // redrawing first would show the former binding.
            view->SetCell(Grid().Cells(i));
            view->ShowCell();
        }
    }
}

// --- Document operations ---------------------------------------------------------------------

void wGrid::SetPath(const std::string& path) {
    Guard("wGrid.Path", [&] {
        mDocument->SetPath(path);
        // The caption is derived from the path, whereas Form_QueryUnload sets the document's path
        // directly and so leaves the caption alone.
        SetCaption(QString::fromStdString(GridDocument::CaptionOf(path)));
    });
}

bool wGrid::NoAutoMask() const {
    return mDocument->NoAutoMask();
}

void wGrid::SetNoAutoMask(bool on) {
    Guard("wGrid.NoAutoMask", [&] { mDocument->SetNoAutoMask(on); });
}

void wGrid::UpdateGrid() {
    Guard("wGrid.UpdateGrid", [&] { mDocument->ManageAvails(); });
}

// The tooltip changes only when a grid was really made, so a failed attempt leaves the former
// label. The result stays false if the guarded work fails.
bool wGrid::CreateGrid() {
    bool result = false;
    Guard("wGrid.CreateGrid", [&] {
        result = mDocument->CreateGrid(ManualHelpDigits());
        if (result) setToolTip(QString::fromStdString(mDocument->GenerationLabel()));
    });
    return result;
}

void wGrid::SolveGrid() {
    Guard("wGrid.SolveGrid", [&] {
        // Shown for the length of the search and closed before the message box, so the two are
        // never on screen together.
        wCancel progress(DialogOwner());
        progress.show();
        mDocument->SolveGrid();
        progress.close();
        // A solved grid must not keep the marks of an earlier check.
        ClearMistakes();
        if (mDocument->Grid().NoSolution())
            Platform::MsgBox("Cette grille n'a pas de solution.", Platform::Buttons::OK,
                             Platform::Icon::Exclamation);
    });
}

std::int16_t wGrid::TestGrid() {
    std::int16_t result = 0;
    Guard("wGrid.TestGrid", [&] {
        // The answer key is computed on the first check and used again while the document reports
        // it ready, so the progress window appears only when there is work to wait for.
        if (!mDocument->AnswerKeyReady()) {
            wCancel progress(DialogOwner());
            progress.show();
            mDocument->ComputeAnswerKey();
            progress.close();
        }
        // The number of wrong entries, not a yes or no: 0 means none was found.
        result = static_cast<std::int16_t>(mDocument->WrongEntries());
    });
    return result;
}

bool wGrid::IsComplete() {
    bool result = false;
    Guard("wGrid.IsComplete", [&] { result = mDocument->IsComplete(); });
    return result;
}

// Copies from document to document; this window's clock is not touched here.
void wGrid::CopyFrom(wGrid& source) {
    Guard("wGrid.CopyFrom", [&] { mDocument->CopyFrom(source.Document()); });
}

void wGrid::PrintGrid() {
    Guard("wGrid.PrintGrid", [&] {
        // Printing sits above the grid window: the host runs it with this window.
        if (GridHost* host = Host()) host->PrintGrid(*this);
    });
}

// --- Grid file -------------------------------------------------------------------------------

bool wGrid::SaveFile(const std::string& file) {
    // Stays false if saving fails inside the guard; Form_QueryUnload relies on this to keep the
    // window open.
    bool result = false;
    Guard("wGrid.SaveFile", [&] { result = mDocument->SaveFile(file); });
    return result;
}

bool wGrid::LoadFile(const std::string& file) {
    // Unguarded: a malformed entry goes to the caller, which reports it.
    return mDocument->LoadFile(file);
}

// --- Undo journal ----------------------------------------------------------------------------

void wGrid::RegUndo(const std::string& record) {
    Guard("wGrid.RegUndo", [&] { mDocument->RegUndo(record); });
}

// Shows the player which square an undo or redo changed. The focus matters as much as the colour:
// Undo refuses to run without a focused square, so this lets several undos follow each other.
void wGrid::SelectRestored(int index) {
    if (ctrlCell* view = ctrlCells(index)) view->setFocus();
    ctrlCells_Click(index);
}

void wGrid::Undo() {
    Guard("wGrid.Undo", [&] {
        // Undo needs a square with the focus and only beeps without one; Redo has no such
        // condition.
        if (!ActiveCellView()) {
            Platform::Beep();
            return;
        }
        // The journal may be stepped back only when it has a record to take back, so this is asked
        // first and an empty journal gives a message.
        if (!mDocument->Journal().CanUndo()) {
            Platform::MsgBox("Rien à annuler", Platform::Buttons::OK, Platform::Icon::Information);
            return;
        }
        // The document applies the record and returns the number of the square it restored.
        SelectRestored(mDocument->Undo());
    });
}

void wGrid::Redo() {
    Guard("wGrid.Redo", [&] {
        // Only undone records can be redone, and registering a new one drops them, so this fails
        // after any fresh entry.
        if (!mDocument->Journal().CanRedo()) {
            Platform::MsgBox("Rien à rétablir", Platform::Buttons::OK, Platform::Icon::Information);
            return;
        }
        SelectRestored(mDocument->Redo());
    });
}

// Restores the starting state after a confirmation. Cancelling leaves both the time and the grid
// as they are.
void wGrid::Reinit() {
    Guard("wGrid.Reinit", [&] {
        const auto answer = Platform::MsgBox(
            "Attention, vous allez rétablir cette grille à son état initial.\r\nÊtes-vous "
            "sûr\u202F?",
            Platform::Buttons::OKCancel, Platform::Icon::Exclamation, 2);
        if (answer == Platform::Answer::Cancel) return;
        // Only the elapsed time goes back to zero; the conditions are kept, so an active window
        // goes on counting.
        mClock.Reset(PlayClock::Now());
        mDocument->Reinit();
    });
}
