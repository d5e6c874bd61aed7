// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PlayAids.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "app/ClockLabel.h"
#include "app/MostRecentFilesClass.h"
#include "app/PathText.h"
#include "app/PlayFrame.h"
#include "cellview/ctrlCell.h"
#include "document/EntryRefusal.h"
#include "document/PlayClock.h"
#include "document/wGrid.h"
#include "model/PuzzleText.h"
#include "model/clsCell.h"
#include "services/Conversions.h"
#include "services/ErrorHandling.h"
#include "services/Platform.h"
#include "services/Settings.h"
#include "services/Text.h"

using ErrorHandling::Guard;

namespace {

// How long a refusal reason stays in the status bar.
const int MessageMilliseconds = 6000;

// Squares are numbered 1 to 81 in the grid but 0 to 80 in the array: square 81 goes to element 80.
EntryRefusal::Values ValuesOf(const wGrid& grid) {
    EntryRefusal::Values values{};
    for (int i = 1; i <= 81; ++i)
        values[static_cast<std::size_t>(i - 1)] = grid.Grid().Cells(i)->Value();
    return values;
}

// The first given that repeats a digit in its row, column or block, as a reason; None if none.
EntryRefusal::Reason RepeatedGiven(const PuzzleText::Puzzle& puzzle) {
    for (int i = 1; i <= 81; ++i) {
        const int digit = puzzle[static_cast<std::size_t>(i - 1)];
        if (digit == 0) continue;
        // The square under test already holds the digit itself, so SameValue is the expected
        // answer for a given that repeats nothing. Another kind ends the search.
        const EntryRefusal::Reason reason = EntryRefusal::FindConflict(puzzle, i, digit);
        if (reason.kind != EntryRefusal::Kind::SameValue) return reason;
    }
    return {};
}

// Searches by object name and returns null when the menu bar has no such menu; BuildActions then
// leaves out the items meant for it.
QMenu* MenuNamed(PlayFrame& frame, const char* name) {
    return frame.Window().menuBar()->findChild<QMenu*>(name);
}

}  // namespace

// The window is the QObject parent, so it destroys this object with itself. The status panels are
// built before the signals are connected, because UpdateClock writes to mClock without testing it.
// From then on three sources drive the class: the signals, the two timers and the event filter,
// which watches the window, the MDI viewport and the twenty palette buttons.
PlayAids::PlayAids(PlayFrame& frame) : QObject(&frame.Window()), mMain(frame) {
    setObjectName("PlayAids");
    BuildActions();
    BuildStatusPanels();
    BuildInvitation();
    for (int i = 0; i < 10; ++i) {
        for (QPushButton* b : {frame.ValueButton(i), frame.MaskButton(i)}) {
            // Tab reaches the buttons; a click still leaves the focus in the grid.
            b->setFocusPolicy(Qt::TabFocus);
            // The filter sees a button's keys before the button does, which is how Tab, Escape and
            // the digits get their own meaning there.
            b->installEventFilter(this);
        }
    }
    frame.Window().installEventFilter(this);
    // The signal connected below reports changes only, so the starting state has to be read here.
    mBackground = QGuiApplication::applicationState() != Qt::ApplicationActive;
    connect(
        qApp, &QGuiApplication::applicationStateChanged, this,
        [this](Qt::ApplicationState state) { SetInBackground(state != Qt::ApplicationActive); });
    connect(frame.MdiArea(), &QMdiArea::subWindowActivated, this, [this] {
        UpdateInvitation();
        UpdateClock();
    });
}

// Each group of items is added only if its menu exists, so the action members of an absent menu
// are not set here. The check marks are read from the settings before the slots are connected; the
// slots listen to triggered, which setChecked does not emit, so restoring a mark never writes the
// setting back.
void PlayAids::BuildActions() {
    if (QMenu* grid = MenuNamed(mMain, "mnuGrid")) {
        mnuGridHighlight = new QAction("Surligner", grid);
        mnuGridHighlight->setObjectName("mnuGridHighlight");
        mnuGridHighlight->setCheckable(true);
        mnuGridHighlight->setChecked(Conversions::ToNumber(Settings::Read(Settings::Highlight)) !=
                                     0);
        // After the three mode items.
        QAction* before = nullptr;
        const QList<QAction*> actions = grid->actions();
        // Finds the action that follows "mnuGridNoAutoMasks". If that item is last or absent,
        // before stays null and insertAction appends at the end of the menu.
        for (qsizetype i = 0; i + 1 < actions.size(); ++i)
            if (actions[i]->objectName() == "mnuGridNoAutoMasks") before = actions[i + 1];
        grid->insertAction(before, mnuGridHighlight);
        connect(mnuGridHighlight, &QAction::triggered, this, [this] { mnuGridHighlight_Click(); });
        mnuGridConflicts = new QAction("Signaler les conflits", grid);
        mnuGridConflicts->setObjectName("mnuGridConflicts");
        mnuGridConflicts->setCheckable(true);
        mnuGridConflicts->setChecked(
            Conversions::ToNumber(Settings::Read(Settings::ShowConflicts)) != 0);
        // Inserting before the same action again puts this item after the highlight item:
        // NoAutoMasks, Highlight, Conflicts, then whatever followed.
        grid->insertAction(before, mnuGridConflicts);
        connect(mnuGridConflicts, &QAction::triggered, this, [this] { mnuGridConflicts_Click(); });
        // Last of the menu's own items, before the window list.
        grid->addSeparator()->setObjectName("mnuGridSepPause");
        mnuGridPause = grid->addAction("&Pause");
        mnuGridPause->setObjectName("mnuGridPause");
        mnuGridPause->setShortcut(QKeySequence(Qt::Key_Pause));
        connect(mnuGridPause, &QAction::triggered, this, [this] { mnuGridPause_Click(); });
    }
    if (QMenu* edit = MenuNamed(mMain, "mnuEdit")) {
        edit->addSeparator()->setObjectName("mnuEditSep2");
        mnuEditCopyGrid = edit->addAction("Copier la grille");
        mnuEditCopyGrid->setObjectName("mnuEditCopyGrid");
        mnuEditCopyGrid->setShortcut(QKeySequence("Ctrl+C"));
        mnuEditPasteGrid = edit->addAction("Coller une grille");
        mnuEditPasteGrid->setObjectName("mnuEditPasteGrid");
        mnuEditPasteGrid->setShortcut(QKeySequence("Ctrl+V"));
        connect(mnuEditCopyGrid, &QAction::triggered, this, [this] { mnuEditCopyGrid_Click(); });
        connect(mnuEditPasteGrid, &QAction::triggered, this, [this] { mnuEditPasteGrid_Click(); });
    }
}

void PlayAids::BuildStatusPanels() {
    mMessage = new QLabel(&mMain.Window());
    mMessage->setObjectName("message");
    // The time is its description to a screen reader, read when asked.
    mClock = new ClockLabel(&mMain.Window());
    mClock->setObjectName("clock");
    mClock->setAccessibleName("Temps de jeu");
    // Room for eight characters plus 12 pixels is reserved, so the panel keeps its width while the
    // digits change.
    mClock->setMinimumWidth(mClock->fontMetrics().horizontalAdvance("00:00:00") + 12);
    mClock->setAlignment(Qt::AlignCenter);
    mMain.Window().statusBar()->addPermanentWidget(mMessage);
    mMain.Window().statusBar()->addPermanentWidget(mClock);
    mMessageTimer = new QTimer(this);
    mMessageTimer->setSingleShot(true);
    connect(mMessageTimer, &QTimer::timeout, this, [this] { ShowMessage({}); });
    mClockTimer = new QTimer(this);
    // Four ticks a second keep the displayed second at most about a quarter of a second late. Each
    // tick also passes the window's state to the grids' clocks, so a grid opened since the last
    // tick is brought into line.
    mClockTimer->setInterval(250);
    connect(mClockTimer, &QTimer::timeout, this, [this] { UpdateClock(); });
    mClockTimer->start();
}

// --- Refusals and messages -------------------------------------------------------------------

void PlayAids::ShowRefusal(ctrlCell* cell, int index, Refusal refusal) {
    // Turns the refusal into a reason, then into text for the status bar. A locked given needs
    // only its kind, and an inhibited digit is named by index. For a digit that is no candidate,
    // the grid's present values are searched for the conflict, so this must run while the grid
    // still holds the values that caused the refusal. A view without a cell shows nothing.
    Guard("PlayAids.ShowRefusal", [&] {
        if (!cell || !cell->Cell()) return;
        EntryRefusal::Reason reason;
        switch (refusal) {
            case Refusal::Given:
                reason.kind = EntryRefusal::Kind::Locked;
                break;
            case Refusal::Inhibited:
                reason = {EntryRefusal::Kind::Inhibited, index, 0};
                break;
            case Refusal::NotCandidate:
                if (wGrid* grid = cell->ParentGrid())
                    reason = EntryRefusal::FindConflict(ValuesOf(*grid), cell->Cell()->GridIndex(),
                                                        index);
                break;
            default:
                break;
        }
        ShowMessage(QString::fromStdString(EntryRefusal::Text(reason)));
    });
}

// An empty text clears the panel and stops the timer, which is also how the timer's own timeout
// ends a message. Any other text restarts the full delay: a second message shown 5 seconds after
// the first stays its own 6 seconds. The accessible name follows the text so that a screen reader
// gets the same words.
void PlayAids::ShowMessage(const QString& text) {
    mMessage->setText(text);
    mMessage->setAccessibleName(text);
    if (text.isEmpty())
        mMessageTimer->stop();
    else
        mMessageTimer->start(MessageMilliseconds);
}

QString PlayAids::Message() const {
    return mMessage->text();
}

// --- Clock -----------------------------------------------------------------------------------

QString PlayAids::ClockText() const {
    return mClock->text();
}

// Passes both the minimised and the background state to every grid's clock, not just the active
// one's. One time is taken for the whole loop, so all clocks change state at the same instant.
void PlayAids::SetMinimised(bool minimised) {
    const PlayClock::Time now = PlayClock::Now();
    for (wGrid* grid : mMain.Grids()) {
        grid->Clock().SetMinimised(minimised, now);
        grid->Clock().SetInBackground(mBackground, now);
    }
}

void PlayAids::SetInBackground(bool background) {
    // Must be stored first: SetMinimised reads mBackground and hands it on to the clocks.
    mBackground = background;
    SetMinimised(mMain.Window().isMinimized());
    UpdateClock();
}

void PlayAids::mnuGridPause_Click() {
    Guard("PlayAids.mnuGridPause_Click", [&] {
        wGrid* grid = mMain.ActiveGrid();
        if (!grid) {
            Platform::Beep();
            return;
        }
        if (grid->Paused())
            grid->Resume();
        else
            grid->Pause();
        // Shows the effect at once instead of at the next tick.
        UpdateClock();
    });
}

// Runs on every timer tick, on activation of a grid window, and after a pause or a background
// change. The states are passed on before the time is read, so that the elapsed time already takes
// them into account. Without an active grid the text stays empty, which clears both the label and
// its tooltip.
void PlayAids::UpdateClock() {
    Guard("PlayAids.UpdateClock", [&] {
        SetMinimised(mMain.Window().isMinimized());
        wGrid* grid = mMain.ActiveGrid();
        QString text;
        if (grid) {
            // The cast drops the fraction: 59.9 seconds still counts as 59.
            const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(
                grid->Clock().Elapsed(PlayClock::Now()));
            // The leading :: is needed because the member ClockText, which takes no argument,
            // hides the free function here.
            text = QString::fromStdString(::ClockText(elapsed));
        }
        // Most ticks fall within the same second; comparing first avoids touching the label for
        // nothing.
        if (text != mClock->text()) {
            mClock->setText(text);
            mClock->setToolTip(text.isEmpty() ? QString() : "Temps de jeu de la grille active");
        }
    });
}

// --- Commands --------------------------------------------------------------------------------

void PlayAids::mnuGridHighlight_Click() {
    Guard("PlayAids.mnuGridHighlight_Click", [&] {
        // A checkable action has already switched when triggered arrives, so this is the new
        // state, ready to be stored.
        const bool on = mnuGridHighlight->isChecked();
        Settings::Write(Settings::Highlight, on ? "1" : "0");
        // The setting is shared by all open grids, so each one is refreshed.
        for (wGrid* grid : mMain.Grids())
            grid->RefreshAids();
    });
}

void PlayAids::mnuGridConflicts_Click() {
    Guard("PlayAids.mnuGridConflicts_Click", [&] {
        const bool on = mnuGridConflicts->isChecked();
        Settings::Write(Settings::ShowConflicts, on ? "1" : "0");
        for (wGrid* grid : mMain.Grids())
            grid->RefreshAids();
    });
}

void PlayAids::mnuEditCopyGrid_Click() {
    Guard("PlayAids.mnuEditCopyGrid_Click", [&] {
        wGrid* grid = mMain.ActiveGrid();
        if (!grid) {
            Platform::Beep();
            return;
        }
        QApplication::clipboard()->setText(QString::fromStdString(grid->PuzzleLine()));
        ShowMessage("Grille copiée");
    });
}

void PlayAids::mnuEditPasteGrid_Click() {
    Guard("PlayAids.mnuEditPasteGrid_Click", [&] { PasteGrid(QApplication::clipboard()->text()); });
}

// Opens the pasted puzzle in a new grid window and leaves the existing grids alone. Both checks,
// the parsing and the search for repeated givens, come before the window is made, so a refused
// text leaves no empty window behind. The result becomes true only as the last step, so each early
// return reports false.
bool PlayAids::PasteGrid(const QString& text) {
    bool result = false;
    Guard("PlayAids.PasteGrid", [&] {
        const PuzzleText::Result parsed = PuzzleText::Parse(text.toStdString());
        if (!parsed.Ok()) {
            Platform::MsgBox(Text::FrenchSpacing(PuzzleText::Message(parsed)),
                             Platform::Buttons::OK, Platform::Icon::Exclamation);
            return;
        }
        const EntryRefusal::Reason repeated = RepeatedGiven(parsed.puzzle);
        // RepeatedGiven returns a default Reason when nothing repeats, so this test relies on None
        // being the default kind.
        if (repeated.kind != EntryRefusal::Kind::None) {
            Platform::MsgBox(
                "La grille collée répète un chiffre\u00A0: " + EntryRefusal::Text(repeated) + ".",
                Platform::Buttons::OK, Platform::Icon::Exclamation);
            return;
        }
        Platform::Current().SetBusyCursor(true);
        wGrid* grid = mMain.NewGridWindow();
        grid->SetCaption(mMain.NextGridCaption());
        // The puzzle is loaded before the window is shown, so the grid appears already filled.
        grid->LoadPuzzle(parsed.puzzle);
        mMain.FitGrids();
        mMain.ShowGridWindow(grid);
        Platform::Current().SetBusyCursor(false);
        // Ready to play, as after a generation.
        if (mMain.InitialisationMode()) mMain.mnuGridConfig_Click();
        result = true;
    });
    return result;
}

// --- Keyboard --------------------------------------------------------------------------------

void PlayAids::MaskKey(int digit) {
    Guard("PlayAids.MaskKey", [&] {
        if (digit < 1 || digit > 9) return;
        // The buttons' enabled state is the test that follows, so it is first brought up to date
        // with the current cell.
        mMain.UpdateColors();
        if (mMain.MaskButton(digit)->isEnabled()) {
            mMain.cmdMask_Click(digit);
            return;
        }
        Platform::Beep();
        ctrlCell* cell = mMain.Cell();
        if (!cell || !cell->Cell()) return;
        if (mMain.HelpDigitsHidden()) {
            ShowMessage("chiffres d'aide masqués");
        } else if (wGrid* grid = cell->ParentGrid()) {
            ShowMessage(QString::fromStdString(EntryRefusal::Text(
                EntryRefusal::FindConflict(ValuesOf(*grid), cell->Cell()->GridIndex(), digit))));
        }
    });
}

// Gives the Tab order of the palette: the value buttons "X", 1 to 9, then the inhibition buttons
// in the same order, without the disabled or hidden ones. If only "X", 2 and 5 are enabled in both
// rows, there are six stops. The list is built anew at each call because the enabled buttons
// change with the current cell.
std::vector<QPushButton*> PlayAids::FocusStops() const {
    std::vector<QPushButton*> stops;
    for (QPushButton* (PlayFrame::*row)(int) const :
         {&PlayFrame::ValueButton, &PlayFrame::MaskButton})
        for (int digit = 0; digit < 10; ++digit)
            if (QPushButton* b = (mMain.*row)(digit); b && b->isEnabled() && b->isVisible())
                stops.push_back(b);
    return stops;
}

// Enters the palette at its first stop going forward and at its last going back. With no stop to
// go to, the focus stays where it is.
void PlayAids::FocusPalette(bool forward) {
    const std::vector<QPushButton*> stops = FocusStops();
    if (stops.empty()) return;
    (forward ? stops.front() : stops.back())->setFocus(Qt::TabFocusReason);
}

void PlayAids::FocusGrid() {
    if (ctrlCell* cell = mMain.Cell()) {
        cell->setFocus(Qt::TabFocusReason);
    } else if (wGrid* grid = mMain.ActiveGrid()) {
        // A selected index of 0 means no selection; square 1 then takes the focus.
        if (ctrlCell* view = grid->ctrlCells(grid->SelectedIndex() ? grid->SelectedIndex() : 1))
            view->setFocus(Qt::TabFocusReason);
    }
}

// Moves one stop along the palette, or to the grid when it runs off either end. With stops A, B
// and C, forward from B gives C, and forward from C or back from A gives the grid.
void PlayAids::MoveFromButton(QPushButton* button, bool forward) {
    const std::vector<QPushButton*> stops = FocusStops();
    const auto at = std::find(stops.begin(), stops.end(), button);
    // A button that was disabled or hidden while it had the focus is no longer a stop and has no
    // neighbours, so the focus returns to the grid.
    if (at == stops.end()) return FocusGrid();
    if (forward && at + 1 != stops.end()) return (*(at + 1))->setFocus(Qt::TabFocusReason);
    if (!forward && at != stops.begin()) return (*(at - 1))->setFocus(Qt::TabFocusReason);
    FocusGrid();
}

// Returning true stops the event there, false lets it go on to its target. The window's events are
// done with in the first branch. The viewport's fall through to the tests below, which turn them
// away because the viewport is not a button; what remains are the key presses of the palette
// buttons.
bool PlayAids::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &mMain.Window()) {
        // Tells the clocks at once, without waiting for the next tick.
        if (event->type() == QEvent::WindowStateChange) SetMinimised(mMain.Window().isMinimized());
        // Return that no control took, while the welcome panel shows, presses its default.
        if (event->type() == QEvent::KeyPress && mInvitation && mInvitation->isVisible()) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                mCreate->click();
                return true;
            }
        }
        return false;
    }
    if (watched == mMain.MdiArea()->viewport()) {
        if (event->type() == QEvent::Resize) PlaceInvitation();
        // A grid window closed: the panel comes back once it is gone.
        if (event->type() == QEvent::ChildRemoved)
            QTimer::singleShot(0, this, [this] { UpdateInvitation(); });
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* button = qobject_cast<QPushButton*>(watched);
    if (!button) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        // Shift+Tab usually arrives as Key_Backtab, but Key_Tab with Shift held also counts as
        // going back. Returning true keeps Qt from moving the focus a second time along its own
        // chain.
        MoveFromButton(button,
                       key->key() == Qt::Key_Tab && !key->modifiers().testFlag(Qt::ShiftModifier));
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        FocusGrid();
        return true;
    }
    // A digit goes to the current square, as one typed on the grid does.
    const QString text = key->text();
    // Only 1 to 9 pass, and '5' - '0' gives 5. Ctrl and Alt combinations are left alone so that
    // shortcuts keep working, while digits from the keypad are accepted.
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '9' &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        mMain.cmdValue_Click(text[0].unicode() - '0');
        return true;
    }
    return false;
}

// --- First-game invitation -------------------------------------------------------------------

void PlayAids::BuildInvitation() {
    QMdiArea* area = mMain.MdiArea();
    // Over the client area but not inside it: a screen reader lists only the grid windows of
    // the area, and must see the panel too.
    auto* frame = new QFrame(mMain.Window().centralWidget());
    frame->setObjectName("invitation");
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    auto* text = new QLabel(
        "Bienvenue dans Corvane\u202F!\n\nPour commencer une partie, générez une grille "
        "au niveau de votre choix, ou saisissez les chiffres d'une grille trouvée ailleurs.",
        frame);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    mCreate = new QPushButton("Générer une grille", frame);
    mCreate->setObjectName("invitationCreate");
    auto* blank = new QPushButton("Nouvelle grille", frame);
    blank->setObjectName("invitationNew");
    mResume = new QPushButton(frame);
    mResume->setObjectName("invitationResume");
    // Stays hidden until UpdateInvitation finds a recent file to offer and gives it a text.
    mResume->hide();
    // Return presses the button that has the focus, "Générer une grille" first of all, as in a
    // dialog.
    for (QPushButton* b : {mCreate, blank, mResume}) {
        b->setAutoDefault(true);
        column->addWidget(b);
    }
    mCreate->setDefault(true);
    connect(mCreate, &QPushButton::clicked, &mMain.Window(),
            [this] { mMain.mnuFileCreate_Click(); });
    connect(blank, &QPushButton::clicked, &mMain.Window(), [this] { mMain.mnuFileNew_Click(); });
    connect(mResume, &QPushButton::clicked, &mMain.Window(), [this] {
        if (QAction* first = mMain.RecentFiles().mnuFileMRU(1)) first->trigger();
        // A vanished file left the list: the next one is offered.
        UpdateInvitation();
    });
    area->viewport()->installEventFilter(this);
    // UpdateInvitation and PlaceInvitation do nothing while this is null, so it is set only when
    // the panel is complete.
    mInvitation = frame;
    UpdateInvitation();
}

// Hides the panel as soon as one grid window is not hidden, otherwise refreshes, places and shows
// it. It can be called at any time and repeatedly: it works out everything from the current
// windows and the list of recent files.
void PlayAids::UpdateInvitation() {
    Guard("PlayAids.UpdateInvitation", [&] {
        if (!mInvitation) return;
        bool gridShown = false;
        // isHidden tells whether the subwindow itself was hidden. isVisible would also be false
        // for a subwindow whose main window is not on screen yet.
        for (QMdiSubWindow* sub : mMain.MdiArea()->subWindowList())
            gridShown = gridShown || !sub->isHidden();
        if (gridShown) {
            mInvitation->hide();
            return;
        }
        const bool resume = mMain.RecentFiles().Count() > 0;
        if (resume) {
            // The caption of the grid the entry opens: its file name without extension.
            const QString entry = mMain.RecentFiles().Tag(1);
            const int sep = static_cast<int>(entry.indexOf(mMain.RecentFiles().ParamSep()));
            // An entry may carry more text after the separator, and a path may contain the
            // separator itself. The whole entry is used if such a file exists, so "/g/a,b.cv3"
            // stays whole; otherwise "/g/a.cv3,Title" is cut to "/g/a.cv3". ToBytes restores the
            // file name's own bytes for the test on disk.
            const std::string path = PathText::ToBytes(
                std::filesystem::exists(PathText::ToBytes(entry)) || sep < 0 ? entry
                                                                             : entry.left(sep));
            QString caption = PathText::FromBytes(GridDocument::CaptionOf(path));
            // A button reads a single "&" as a mnemonic, so it is doubled to be shown as it is.
            caption.replace('&', "&&");
            mResume->setText("Reprendre «\u00A0" + caption + "\u00A0»");
        }
        mResume->setVisible(resume);
        // Must be read before show() below, which would make it false.
        const bool wasHidden = mInvitation->isHidden();
        PlaceInvitation();
        mInvitation->show();
        mInvitation->raise();
        // Back from the last grid, the keys go to the panel.
        if (wasHidden || !QApplication::focusWidget()) mCreate->setFocus(Qt::OtherFocusReason);
    });
}

// Centres the panel over the MDI viewport. The panel is a child of the central widget, so the
// viewport's corner is first converted to that widget's coordinates.
void PlayAids::PlaceInvitation() {
    if (!mInvitation) return;
    QWidget* viewport = mMain.MdiArea()->viewport();
    const QSize area = viewport->size();
    const QPoint origin = viewport->mapTo(mInvitation->parentWidget(), QPoint(0, 0));
    // The width is the area's less 20, kept between 200 and 420. An area 800 wide gives 420 at
    // offset 190, and one 300 wide gives 280 at offset 10. At 150 the panel is 200 wide and the
    // offset is held at 0, so its left edge stays in view.
    const int width = std::min(420, std::max(200, area.width() - 20));
    // The wrapped text makes the height depend on the width. A negative answer means that the
    // layout has no such dependence, and the size hint serves instead.
    int height = mInvitation->layout()->totalHeightForWidth(width);
    if (height < 0) height = mInvitation->sizeHint().height();
    mInvitation->setGeometry(origin.x() + std::max(0, (area.width() - width) / 2),
                             origin.y() + std::max(0, (area.height() - height) / 2), width, height);
    mInvitation->raise();
}
