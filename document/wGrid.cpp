#include "document/wGrid.h"

#include <QCloseEvent>
#include <QFrame>
#include <QPalette>
#include <QResizeEvent>
#include <cerrno>
#include <filesystem>

#include "cellview/ctrlCell.h"
#include "document/GridFileCodec.h"
#include "document/GridLayout.h"
#include "engine/wCancel.h"
#include "printing/PrintFunctions.h"
#include "services/ColorSlots.h"
#include "services/ErrorHandling.h"
#include "services/FilesPaths.h"
#include "services/IniParamProcs.h"
#include "services/Platform.h"

using ErrorHandling::Guard;

namespace {

QColor ColorOf(long number) {
    return QColor(static_cast<int>(number & 0xFF), static_cast<int>((number >> 8) & 0xFF),
                  static_cast<int>((number >> 16) & 0xFF));
}

QRect Snapped(const GridLayout::Box& box) {
    const int left = GridLayout::Snap(box.left);
    const int top = GridLayout::Snap(box.top);
    return QRect(left, top, GridLayout::Snap(box.left + box.width) - left,
                 GridLayout::Snap(box.top + box.height) - top);
}

// The error number of a failed save, from what the system said last.
long SaveFailure(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
            return ErrorHandling::errPermissionDenied;
        case ENOSPC:
        case EDQUOT:
            return ErrorHandling::errDiskFull;
        case ENOENT:
        case ENOTDIR:
            return ErrorHandling::errPathNotFound;
        default:
            return ErrorHandling::errPathFileAccess;
    }
}

void ApplySquare(ctrlCell& view, const GridFileCodec::Square& square) {
    view.SetValue(square.value);
    view.SetLocked(square.locked);
    if (clsCell* cell = view.Cell())
        for (int d = 1; d <= 9; ++d)
            cell->SetInhib(d, square.Inhib(d));
}

}  // namespace

wGrid::wGrid(GridHost* host, QWidget* parent) : QWidget(parent), mHost(host) {
    setObjectName("wGrid");
    setWindowTitle("Grille");
    Guard("wGrid.Form_Load", [&] {
        mGrid = std::make_unique<clsGrid>();
        mGrid->SetNoAutoMask(ManualHelpDigits());
        mJournal.assign(1, std::string());
        mJournalPosition = 0;
        const bool noMask = HelpDigitsHidden();
        for (int i = 1; i <= 81; ++i) {
            auto* view = new ctrlCell(this);
            mCells[static_cast<std::size_t>(i)] = view;
            view->setObjectName(QString("ctrlCells_%1").arg(i));
            view->SetIndex(i);
            view->SetCell(mGrid->Cells(i));
            view->SetParentGrid(this);
            view->show();
            view->SetValue(0);
            view->SetNoMask(noMask);
            view->ManageMasks();
            connect(view, &ctrlCell::Click, this, [this, i] { ctrlCells_Click(i); });
            connect(view, &ctrlCell::KeyDown, this,
                    [this, i](int keyCode, int shift) { ctrlCells_KeyDown(i, keyCode, shift); });
            connect(view, &ctrlCell::KeyPress, this,
                    [this, i](int keyAscii) { ctrlCells_Keypress(i, keyAscii); });
        }
        // Created after the views so that they stack above them; clicks go through to the view.
        for (std::size_t i = 0; i < picV.size(); ++i) {
            for (QFrame** bar : {&picV[i], &picH[i]}) {
                *bar = new QFrame(this);
                (*bar)->setFrameShape(QFrame::NoFrame);
                (*bar)->setAutoFillBackground(true);
                (*bar)->setAttribute(Qt::WA_TransparentForMouseEvents);
                (*bar)->setFocusPolicy(Qt::NoFocus);
            }
        }
    });
    if (!mGrid) mGrid = std::make_unique<clsGrid>();
}

wGrid::~wGrid() {
    GridHost* main = Host();
    for (std::size_t i = 1; i < mCells.size(); ++i) {
        if (main && main->Cell() && main->Cell() == mCells[i]) main->SetCell(nullptr);
        // The views go before the grid whose cells they are bound to.
        delete mCells[i];
        mCells[i] = nullptr;
    }
}

GridHost* wGrid::Host() const {
    return mHost ? mHost : GridHost::Current();
}

bool wGrid::HelpDigitsHidden() const {
    const GridHost* host = Host();
    return host && host->HelpDigitsHidden();
}

bool wGrid::ManualHelpDigits() const {
    const GridHost* host = Host();
    return host && host->ManualHelpDigits();
}

QWidget* wGrid::DialogOwner() const {
    GridHost* host = Host();
    return host ? host->DialogOwner() : nullptr;
}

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
}

void wGrid::SetBackColor(long color) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ColorOf(color));
    setPalette(palette);
    setAutoFillBackground(true);
}

void wGrid::SetLinesColor(long color) {
    QPalette palette;
    palette.setColor(QPalette::Window, ColorOf(color));
    for (std::size_t i = 0; i < picV.size(); ++i)
        for (QFrame* bar : {picV[i], picH[i]})
            if (bar) bar->setPalette(palette);
}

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
                bar->raise();
            }
        }
    });
}

void wGrid::ctrlCells_Click(int index) {
    Guard("wGrid.ctrlCells_Click", [&] {
        const long c0 = ColorSlots::Read(0);
        for (int i = 1; i <= 81; ++i)
            if (ctrlCell* view = ctrlCells(i)) view->SetBackColor(c0);
        const long c1 = ColorSlots::Read(1);
        ctrlCell* selected = ctrlCells(index);
        if (!selected) ErrorHandling::Raise(ErrorHandling::errIndexOutOfRange);
        selected->SetBackColor(c1);
        if (GridHost* main = Host()) main->SetCell(selected);
    });
}

void wGrid::ctrlCells_KeyDown(int /*index*/, int keyCode, int /*shift*/) {
    Guard("wGrid.ctrlCells_KeyDown", [&] {
        GridHost* main = Host();
        if (!main) return;
        if (keyCode == 46) {
            main->cmdValue_Click(0);
            return;
        }
        // Without a current square an arrow has nothing to move.
        ctrlCell* cur = main->Cell();
        if (!cur || !cur->Cell()) return;
        const clsCell& cell = *cur->Cell();
        const int idx = cell.GridIndex();
        int target = 0;
        if (keyCode == 39 && cell.Col() < 9) target = idx + 1;
        if (keyCode == 37 && cell.Col() > 1) target = idx - 1;
        if (keyCode == 40 && cell.Row() < 9) target = idx + 9;
        if (keyCode == 38 && cell.Row() > 1) target = idx - 9;
        ctrlCell* view = ctrlCells(target);
        if (!view) return;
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
        main->SetCell(ctrlCells(index));
        if (keyAscii >= 49 && keyAscii <= 57) main->cmdValue_Click(keyAscii - 48);
    });
}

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
        main->SetStatusPath(QString::fromStdString(mPath));
        main->SetCaption(QString(Platform::AppTitle) + " - " + Caption());
        main->SetCell(ActiveCellView());
        main->UpdateColors();
    });
}

void wGrid::Form_Deactivate() {
    Guard("wGrid.Form_Deactivate", [&] {
        GridHost* main = Host();
        if (!main) return;
        main->SetStatusPath(QString());
        main->SetCaption(Platform::AppTitle);
        main->SetCell(nullptr);
        main->UpdateColors();
    });
}

void wGrid::Form_Unload() {
    Guard("wGrid.Form_Unload", [&] { Form_Deactivate(); });
}

bool wGrid::Form_QueryUnload() {
    // A failure before the decision lets the window close.
    bool mayClose = true;
    Guard("wGrid.Form_QueryUnload", [&] {
        if (!mGrid->Modified()) return;
        const std::string caption = Caption().toStdString();
        const auto answer = Platform::MsgBox(
            "La grille " + caption + " a été modifiée.\r\nVoulez-vous la sauvegarder ?",
            Platform::Buttons::YesNoCancel, Platform::Icon::Exclamation, 3);
        if (answer == Platform::Answer::Cancel) {
            mayClose = false;
            return;
        }
        if (answer != Platform::Answer::Yes) return;
        if (mPath.empty()) {
            int filterIndex = 0;
            QWidget* owner = DialogOwner();
            const std::string chosen = FilesPaths::FileDialog(
                owner, FilesPaths::GridFilter, true, false, caption,
                IniParamProcs::ReadSetting("Files", "LastOpened", ""), "", filterIndex);
            if (chosen.empty()) {
                mayClose = false;
                return;
            }
            mPath = chosen;  // the caption stays as it is
        }
        // A failed save has been reported; closing now would lose the changes.
        if (!SaveFile(mPath)) mayClose = false;
    });
    return mayClose;
}

void wGrid::closeEvent(QCloseEvent* event) {
    if (!Form_QueryUnload()) {
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

// --- Document operations ---------------------------------------------------------------------

void wGrid::SetPath(const std::string& path) {
    Guard("wGrid.Path", [&] {
        mPath = path;
        SetCaption(
            QString::fromStdString(FilesPaths::StripExtension(FilesPaths::FileNameOf(path))));
    });
}

bool wGrid::NoAutoMask() const {
    return mGrid->NoAutoMask();
}

void wGrid::SetNoAutoMask(bool on) {
    Guard("wGrid.NoAutoMask", [&] {
        mGrid->SetNoAutoMask(on);
        UpdateGrid();
    });
}

void wGrid::UpdateGrid() {
    Guard("wGrid.UpdateGrid", [&] {
        const bool noMask = HelpDigitsHidden();
        mGrid->ManageAvails();
        for (int i = 1; i <= 81; ++i) {
            if (ctrlCell* view = ctrlCells(i)) {
                view->SetNoMask(noMask);
                view->ManageMasks();
            }
        }
    });
}

std::array<int, 81> wGrid::Givens() const {
    std::array<int, 81> givens{};
    for (int i = 1; i <= 81; ++i) {
        const clsCell& cell = *mGrid->Cells(i);
        givens[static_cast<std::size_t>(i - 1)] = cell.Locked() ? cell.Value() : -1;
    }
    return givens;
}

bool wGrid::CreateGrid() {
    bool result = false;
    Guard("wGrid.CreateGrid", [&] {
        // Built aside: a generation that fails leaves the window as it was.
        auto shown = std::make_unique<clsGrid>();
        shown->SetNoAutoMask(ManualHelpDigits());
        auto solution = std::make_unique<clsGrid>();
        if (!solution->CreateGrid()) return;
        for (int i = 1; i <= 81; ++i) {
            ctrlCell* view = ctrlCells(i);
            if (!view) continue;
            view->SetCell(shown->Cells(i));
            const clsCell& answer = *solution->Cells(i);
            if (answer.Locked()) {
                view->SetLocked(true);
                view->SetValue(answer.Value());
            }
        }
        mGrid = std::move(shown);
        mSolution = std::move(solution);
        mSolutionGivens = Givens();
        UpdateGrid();
        result = true;
    });
    return result;
}

void wGrid::SolveGrid() {
    Guard("wGrid.SolveGrid", [&] {
        wCancel progress(DialogOwner());
        progress.show();
        mGrid->SolveGrid();
        progress.close();
        UpdateGrid();
    });
}

std::int16_t wGrid::TestGrid() {
    std::int16_t result = 0;
    Guard("wGrid.TestGrid", [&] {
        // A solution made from other givens (changed in initialisation mode) is no answer key.
        const auto givens = Givens();
        if (!mSolution || !mSolution->Solved() || givens != mSolutionGivens) {
            auto solution = std::make_unique<clsGrid>();
            for (int i = 1; i <= 81; ++i) {
                solution->Cells(i)->SetValue(mGrid->Cells(i)->Value());
                solution->Cells(i)->SetLocked(mGrid->Cells(i)->Locked());
            }
            wCancel progress(DialogOwner());
            progress.show();
            solution->SolveGrid();
            progress.close();
            mSolution = std::move(solution);
            mSolutionGivens = givens;
        }
        if (!mSolution->Solved()) {
            result = -1;
            return;
        }
        std::int16_t wrong = 0;
        for (int i = 1; i <= 81; ++i) {
            const int shown = mGrid->Cells(i)->Value();
            if (shown > 0 && shown != mSolution->Cells(i)->Value()) ++wrong;
        }
        result = wrong;
    });
    return result;
}

bool wGrid::IsComplete() {
    bool result = false;
    Guard("wGrid.IsComplete", [&] {
        for (int i = 1; i <= 81; ++i)
            if (mGrid->Cells(i)->Value() == 0) return;
        result = true;
    });
    return result;
}

void wGrid::CopyFrom(wGrid& source) {
    Guard("wGrid.CopyFrom", [&] {
        for (int i = 1; i <= 81; ++i) {
            ctrlCell* to = ctrlCells(i);
            ctrlCell* from = source.ctrlCells(i);
            if (!to || !from) ErrorHandling::Raise(ErrorHandling::errMissingObject);
            to->SetValue(from->Value());
            to->SetLocked(from->Locked());
            if (to->Cell() && from->Cell())
                for (int d = 1; d <= 9; ++d)
                    to->Cell()->SetInhib(d, from->Cell()->Inhib(d));
        }
        UpdateGrid();
    });
}

void wGrid::PrintGrid() {
    Guard("wGrid.PrintGrid", [&] { PrintFunctions::DoPrint(*this); });
}

// --- Grid file -------------------------------------------------------------------------------

bool wGrid::SaveFile(const std::string& file) {
    bool result = false;
    Guard("wGrid.SaveFile", [&] {
        GridFileCodec::Squares squares;
        for (int i = 1; i <= 81; ++i) {
            ctrlCell* view = ctrlCells(i);
            if (!view || !view->Cell()) ErrorHandling::Raise(ErrorHandling::errMissingObject);
            squares[static_cast<std::size_t>(i - 1)] = GridFileCodec::SquareOf(*view->Cell());
        }
        // Written whole beside the target and renamed over it: a failure leaves the old file.
        errno = 0;
        if (!FilesPaths::WriteFileAtomic(file, GridFileCodec::FileText(squares)))
            ErrorHandling::Raise(SaveFailure(errno));
        for (int i = 1; i <= 81; ++i)
            ctrlCells(i)->Cell()->SetModified(false);
        result = true;
    });
    return result;
}

bool wGrid::LoadFile(const std::string& file) {
    bool exists = false;
    if (!Guard("wGrid.LoadFile", [&] {
            std::error_code ec;
            exists = std::filesystem::is_regular_file(file, ec);
        }))
        return false;
    if (!exists) return false;
    std::string text;
    if (!FilesPaths::ReadFileText(file, text)) return false;
    const auto entries = GridFileCodec::EntryTexts(text);
    const bool noMask = HelpDigitsHidden();
    for (int i = 1; i <= 81; ++i) {
        // A malformed entry goes to the caller, which reports it.
        const auto square = GridFileCodec::ParseEntry(entries[static_cast<std::size_t>(i - 1)]);
        ctrlCell* view = ctrlCells(i);
        if (!view || !view->Cell()) ErrorHandling::Raise(ErrorHandling::errMissingObject);
        ApplySquare(*view, square);
        view->SetNoMask(noMask);
        view->ManageMasks();
        view->Cell()->SetModified(false);
    }
    mJournal.assign(1, std::string());
    mJournalPosition = 0;
    mGrid->ManageAvails();
    UpdateGrid();
    return true;
}

// --- Undo journal ----------------------------------------------------------------------------

void wGrid::RegUndo(const std::string& record) {
    Guard("wGrid.RegUndo", [&] {
        ++mJournalPosition;
        mJournal.resize(static_cast<std::size_t>(mJournalPosition) + 1);
        mJournal[static_cast<std::size_t>(mJournalPosition)] = record;
    });
}

namespace {

// Restores one half of a journal record; the number of the restored square.
int Restore(wGrid& grid, const std::string& record, int half) {
    const auto fields = GridFileCodec::ParseRecord(record, half);
    ctrlCell* view = grid.ctrlCells(fields.index);
    if (!view || !view->Cell()) ErrorHandling::Raise(ErrorHandling::errIndexOutOfRange);
    ApplySquare(*view, fields.square);
    return view->Cell()->GridIndex();
}

}  // namespace

void wGrid::Undo() {
    Guard("wGrid.Undo", [&] {
        if (!ActiveCellView()) {
            Platform::Beep();
            return;
        }
        if (mJournalPosition < 1) {
            Platform::MsgBox("Rien à annuler", Platform::Buttons::OK, Platform::Icon::Information);
            return;
        }
        const std::string record = mJournal[static_cast<std::size_t>(mJournalPosition)];
        --mJournalPosition;
        const int index = Restore(*this, record, 0);
        UpdateGrid();
        ctrlCells(index)->setFocus();
        ctrlCells_Click(index);
    });
}

void wGrid::Redo() {
    Guard("wGrid.Redo", [&] {
        if (mJournalPosition >= static_cast<int>(mJournal.size()) - 1) {
            Platform::MsgBox("Rien à rétablir", Platform::Buttons::OK, Platform::Icon::Information);
            return;
        }
        ++mJournalPosition;
        const std::string record = mJournal[static_cast<std::size_t>(mJournalPosition)];
        const int index = Restore(*this, record, 1);
        UpdateGrid();
        ctrlCells(index)->setFocus();
        ctrlCells_Click(index);
    });
}

void wGrid::Reinit() {
    Guard("wGrid.Reinit", [&] {
        const auto answer = Platform::MsgBox(
            "Attention, vous allez rétablir cette grille à son état initial.\r\nÊtes-vous sûr ?",
            Platform::Buttons::OKCancel, Platform::Icon::Exclamation, 2);
        if (answer == Platform::Answer::Cancel) return;
        for (int i = 1; i <= 81; ++i) {
            clsCell& cell = *mGrid->Cells(i);
            if (cell.Locked()) continue;
            cell.SetValue(0);
            for (int d = 1; d <= 9; ++d)
                cell.SetInhib(d, false);
        }
        mGrid->ManageAvails();
        UpdateGrid();
    });
}
