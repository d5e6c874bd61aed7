// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/GridDocument.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "document/GridFileCodec.h"
#include "engine/ExcelProcs.h"
#include "engine/RatedGenerator.h"
#include "engine/SolutionCount.h"
#include "engine/Techniques.h"
#include "services/Conversions.h"
#include "services/ErrorHandling.h"
#include "services/FilesPaths.h"
#include "services/Platform.h"
#include "services/Settings.h"

namespace {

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

void Apply(clsCell& cell, const GridFileCodec::Square& square) {
    cell.SetValue(square.value);
    cell.SetLocked(square.locked);
    for (int d = 1; d <= 9; ++d)
        cell.SetInhib(d, square.Inhib(d));
}

}  // namespace

GridDocument::GridDocument(bool manualHelpDigits) : mGrid(std::make_unique<clsGrid>()) {
    mGrid->SetNoAutoMask(manualHelpDigits);
}

std::string GridDocument::CaptionOf(const std::string& path) {
    return FilesPaths::StripExtension(FilesPaths::FileNameOf(path));
}

void GridDocument::AddListener(GridDocumentListener* listener) {
    if (listener && std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end())
        mListeners.push_back(listener);
}

void GridDocument::RemoveListener(GridDocumentListener* listener) {
    std::erase(mListeners, listener);
}

void GridDocument::NotifySquare(int index) {
    for (GridDocumentListener* listener : std::vector(mListeners))
        listener->SquareChanged(index);
}

void GridDocument::NotifyCandidates() {
    for (GridDocumentListener* listener : std::vector(mListeners))
        listener->CandidatesChanged();
}

void GridDocument::NotifyReplaced() {
    for (GridDocumentListener* listener : std::vector(mListeners))
        listener->GridReplaced();
}

clsCell& GridDocument::CellAt(int square) {
    clsCell* cell = mGrid->Cells(square);
    if (!cell) ErrorHandling::Raise(ErrorHandling::errIndexOutOfRange);
    return *cell;
}

const clsCell& GridDocument::CellAt(int square) const {
    const clsCell* cell = mGrid->Cells(square);
    if (!cell) ErrorHandling::Raise(ErrorHandling::errIndexOutOfRange);
    return *cell;
}

// --- Entry -------------------------------------------------------------------------------------

Refusal GridDocument::ValueRefusal(int square, int digit, const PlayModes& modes) const {
    const clsCell* cell = mGrid->Cells(square);
    if (!cell) return Refusal::NoSquare;
    if (cell->Locked() && !modes.initialisation) return Refusal::Given;
    // With help digits hidden the player may enter anything, even a digit the row holds.
    if (modes.helpDigitsHidden || digit < 1) return Refusal::None;
    if (!cell->Avail(digit)) return Refusal::NotCandidate;
    if (cell->Inhib(digit)) return Refusal::Inhibited;
    return Refusal::None;
}

EntryResult GridDocument::EnterValue(int square, int digit, const PlayModes& modes) {
    EntryResult result;
    result.refusal = ValueRefusal(square, digit, modes);
    if (!result.Applied()) return result;
    clsCell& cell = CellAt(square);
    const std::string before = Snapshot(square);
    cell.SetValue(digit);
    // In initialisation mode an entered digit becomes a given; a cleared square never is one.
    // Both writes happen, as either may mark the square modified.
    cell.SetLocked(modes.initialisation);
    if (digit == 0) cell.SetLocked(false);
    NotifySquare(square);
    result.record = before + "|" + Snapshot(square);
    ManageAvails();
    RegUndo(result.record);
    result.complete = IsComplete();
    return result;
}

EntryResult GridDocument::ToggleMask(int square, int digit) {
    EntryResult result;
    if (!mGrid->Cells(square)) {
        result.refusal = Refusal::NoSquare;
        return result;
    }
    clsCell& cell = CellAt(square);
    const std::string before = Snapshot(square);
    if (digit >= 1 && digit <= 9) {
        cell.SetInhib(digit, !cell.Inhib(digit));
    } else if (digit == 0) {
        for (int d = 1; d <= 9; ++d)
            cell.SetInhib(d, false);
    }
    result.record = before + "|" + Snapshot(square);
    RegUndo(result.record);
    NotifySquare(square);
    result.complete = IsComplete();
    return result;
}

std::string GridDocument::Snapshot(int square) const {
    const clsCell& cell = CellAt(square);
    return GridFileCodec::Snapshot(cell.GridIndex(), GridFileCodec::SquareOf(cell));
}

// --- Journal -----------------------------------------------------------------------------------

void GridDocument::RegUndo(const std::string& record) {
    mJournal.Register(record);
}

int GridDocument::Restore(const std::string& record, int half) {
    const auto fields = GridFileCodec::ParseRecord(record, half);
    clsCell& cell = CellAt(fields.index);
    Apply(cell, fields.square);
    NotifySquare(cell.GridIndex());
    return cell.GridIndex();
}

namespace {

// The squares' records of a journal record: one, or several joined by ';'.
std::vector<std::string> Parts(const std::string& record) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = record.find(';', from)) != std::string::npos; from = at + 1)
        parts.push_back(record.substr(from, at - from));
    parts.push_back(record.substr(from));
    return parts;
}

}  // namespace

int GridDocument::Undo() {
    // The position moves first: a record that fails to apply is still stepped over.
    const std::vector<std::string> parts = Parts(mJournal.StepBack());
    int index = 0;
    for (auto part = parts.rbegin(); part != parts.rend(); ++part)
        index = Restore(*part, 0);
    ManageAvails();
    return index;
}

int GridDocument::Redo() {
    const std::vector<std::string> parts = Parts(mJournal.StepForward());
    int index = 0;
    for (const std::string& part : parts) {
        const int restored = Restore(part, 1);
        if (index == 0) index = restored;
    }
    ManageAvails();
    return index;
}

void GridDocument::SetCheckpoint() {
    std::array<std::string, 81> squares;
    for (int i = 1; i <= 81; ++i)
        squares[static_cast<std::size_t>(i - 1)] = Snapshot(i);
    mCheckpoint = std::move(squares);
}

std::vector<int> GridDocument::ReturnToCheckpoint() {
    if (!mCheckpoint) ErrorHandling::Raise(ErrorHandling::errMissingObject);
    std::vector<int> changed;
    std::string record;
    for (int i = 1; i <= 81; ++i) {
        const std::string& kept = (*mCheckpoint)[static_cast<std::size_t>(i - 1)];
        const std::string now = Snapshot(i);
        if (now == kept) continue;
        Restore(now + "|" + kept, 1);
        if (!record.empty()) record += ';';
        record += now + "|" + kept;
        changed.push_back(i);
    }
    if (changed.empty()) return changed;
    ManageAvails();
    RegUndo(record);
    return changed;
}

void GridDocument::Reinit() {
    for (int i = 1; i <= 81; ++i) {
        clsCell& cell = CellAt(i);
        if (cell.Locked()) continue;
        cell.SetValue(0);
        for (int d = 1; d <= 9; ++d)
            cell.SetInhib(d, false);
        NotifySquare(i);
    }
    ManageAvails();
}

void GridDocument::LoadGivens(const PuzzleText::Puzzle& puzzle) {
    mGenerationLabel.clear();
    for (int i = 1; i <= 81; ++i) {
        clsCell& cell = CellAt(i);
        const int value = puzzle[static_cast<std::size_t>(i - 1)];
        cell.SetValue(value);
        cell.SetLocked(value != 0);
        NotifySquare(i);
    }
    ManageAvails();
}

// --- Candidates and whole-grid operations ------------------------------------------------------

void GridDocument::SetNoAutoMask(bool on) {
    mGrid->SetNoAutoMask(on);
    ManageAvails();
}

void GridDocument::ManageAvails() {
    mGrid->ManageAvails();
    NotifyCandidates();
}

bool GridDocument::IsComplete() const {
    for (int i = 1; i <= 81; ++i)
        if (CellAt(i).Value() == 0) return false;
    return true;
}

std::array<int, 81> GridDocument::Givens() const {
    std::array<int, 81> givens{};
    for (int i = 1; i <= 81; ++i) {
        const clsCell& cell = CellAt(i);
        givens[static_cast<std::size_t>(i - 1)] = cell.Locked() ? cell.Value() : -1;
    }
    return givens;
}

namespace {

// The level the engine generated at: the band it met, else the stored level (or the one a
// caller set instead), with the rating of the givens.
std::string LabelOfCreation(const Techniques::Grid& givens) {
    if (const auto rated = ExcelProcs::LastRatedCreation())
        return RatedGenerator::Label(RatedGenerator::BandName(rated->band), rated->rating);
    const std::optional<int> override = ExcelProcs::CurrentOverrides().level;
    int level = 0;
    try {
        level = override ? *override : Conversions::ToInteger(Settings::Read(Settings::LevelValue));
    } catch (const std::exception&) {
        return "";
    }
    const auto band = RatedGenerator::BandOfLevel(level);
    const Techniques::Rating rating = Techniques::Rate(givens);
    if (!band || !rating.solved) return "";
    return RatedGenerator::Label(RatedGenerator::BandName(*band), rating);
}

}  // namespace

bool GridDocument::CreateGrid(bool manualHelpDigits) {
    // Built aside: a generation that fails leaves the document as it was.
    auto shown = std::make_unique<clsGrid>();
    shown->SetNoAutoMask(manualHelpDigits);
    auto solution = std::make_unique<clsGrid>();
    if (!solution->CreateGrid()) return false;
    for (int i = 1; i <= 81; ++i) {
        const clsCell& answer = *solution->Cells(i);
        if (!answer.Locked()) continue;
        clsCell& clue = *shown->Cells(i);
        clue.SetLocked(true);
        clue.SetValue(answer.Value());
    }
    mGrid = std::move(shown);
    mSolution = std::move(solution);
    mSolutionGivens = Givens();
    mKeyFollowsEntries = false;  // a generated puzzle has one solution
    Techniques::Grid givens{};
    for (int i = 1; i <= 81; ++i)
        if (mGrid->Cells(i)->Locked())
            givens[static_cast<std::size_t>(i - 1)] =
                static_cast<std::uint8_t>(mGrid->Cells(i)->Value());
    mGenerationLabel = LabelOfCreation(givens);
    NotifyReplaced();
    ManageAvails();
    return true;
}

void GridDocument::SolveGrid() {
    mGrid->SolveGrid();
    ManageAvails();
}

void GridDocument::CopyFrom(const GridDocument& source) {
    for (int i = 1; i <= 81; ++i) {
        const clsCell& from = source.CellAt(i);
        clsCell& to = CellAt(i);
        to.SetValue(from.Value());
        to.SetLocked(from.Locked());
        for (int d = 1; d <= 9; ++d)
            to.SetInhib(d, from.Inhib(d));
        NotifySquare(i);
    }
    ManageAvails();
}

// --- Answer key --------------------------------------------------------------------------------

bool GridDocument::AnswerKeyReady() const {
    // A solution made from other givens (changed in initialisation mode) is no answer key, nor
    // is one chosen to agree with entries that have changed since.
    return mSolution && mSolution->Solved() && Givens() == mSolutionGivens &&
           (!mKeyFollowsEntries || Values() == mSolutionValues);
}

void GridDocument::ComputeAnswerKey() {
    mSolutionGivens = Givens();
    mSolutionValues = Values();
    SolutionCount::Grid givens{};
    SolutionCount::Grid filled{};
    for (int i = 0; i < 81; ++i) {
        givens[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(std::max(0, mSolutionGivens[static_cast<std::size_t>(i)]));
        filled[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(mSolutionValues[static_cast<std::size_t>(i)]);
    }
    // Givens that fix one solution: that solution is the key. Givens that leave several (no
    // givens at all, say) would otherwise compare correct entries with an arbitrary one: a
    // solution that agrees with the entries, when one exists, is the key instead.
    mKeyFollowsEntries = SolutionCount::Count(givens, 2) >= 2;
    if (mKeyFollowsEntries && SolutionCount::Count(filled, 1) >= 1) {
        mSolution = SolvedFrom(true);
        if (mSolution->Solved()) return;
    }
    mSolution = SolvedFrom(false);
}

std::unique_ptr<clsGrid> GridDocument::SolvedFrom(bool withEntries) const {
    auto solution = std::make_unique<clsGrid>();
    for (int i = 1; i <= 81; ++i) {
        const clsCell& shown = CellAt(i);
        solution->Cells(i)->SetValue(shown.Value());
        solution->Cells(i)->SetLocked(shown.Locked() || (withEntries && shown.Value() > 0));
    }
    solution->SolveGrid();
    return solution;
}

std::array<int, 81> GridDocument::Values() const {
    std::array<int, 81> values{};
    for (int i = 1; i <= 81; ++i)
        values[static_cast<std::size_t>(i - 1)] = CellAt(i).Value();
    return values;
}

int GridDocument::WrongEntries() const {
    if (!mSolution || !mSolution->Solved()) return -1;
    return static_cast<int>(WrongSquares().size());
}

std::vector<int> GridDocument::WrongSquares() const {
    std::vector<int> wrong;
    if (!mSolution || !mSolution->Solved()) return wrong;
    for (int i = 1; i <= 81; ++i) {
        const int shown = CellAt(i).Value();
        if (shown > 0 && shown != mSolution->Cells(i)->Value()) wrong.push_back(i);
    }
    return wrong;
}

// --- File --------------------------------------------------------------------------------------

bool GridDocument::SaveFile(const std::string& file) {
    // Another program, or another Corvane, rewrote the file since it was read or written here:
    // saving now would lose that version unasked.
    if (mSeen && file == mSeenPath) {
        const auto now = FilesPaths::IdentityOf(file);
        if (now && *now != *mSeen &&
            Platform::MsgBox(
                "Le fichier «\u00A0" + file +
                    "\u00A0» a été modifié en dehors de Corvane. Voulez-vous le remplacer\u202F?",
                Platform::Buttons::YesNo, Platform::Icon::Exclamation, 2) != Platform::Answer::Yes)
            return false;
    }
    GridFileCodec::Squares squares;
    for (int i = 1; i <= 81; ++i)
        squares[static_cast<std::size_t>(i - 1)] = GridFileCodec::SquareOf(CellAt(i));
    // Written whole beside the target and renamed over it: a failure leaves the old file.
    errno = 0;
    FilesPaths::FileIdentity written;
    if (!FilesPaths::WriteFileAtomic(file, GridFileCodec::FileText(squares), &written))
        ErrorHandling::Raise(SaveFailure(errno));
    mSeenPath = file;
    mSeen = written;
    mGrid->SetModified(false);
    return true;
}

bool GridDocument::LoadFile(const std::string& file) {
    mGenerationLabel.clear();
    std::string text;
    FilesPaths::FileIdentity identity;
    const auto status =
        FilesPaths::ReadRegularFile(file, text, GridFileCodec::MaxFileSize, &identity);
    std::error_code ec;
    // A folder is no file: false without a message, as for a missing one.
    if (status == FilesPaths::ReadStatus::Missing || status == FilesPaths::ReadStatus::Failed ||
        std::filesystem::is_directory(file, ec))
        return false;
    // A FIFO, a folder, a file too large to be a grid, or what is no grid text is refused before
    // it fills the squares, so that saving can never replace it by a grid.
    if (status != FilesPaths::ReadStatus::Ok || GridFileCodec::NotAGridReason(text)) {
        Platform::MsgBox("Le fichier «\u00A0" + file + "\u00A0» n'est pas une grille Corvane.",
                         Platform::Buttons::OK, Platform::Icon::Exclamation);
        return false;
    }
    const auto entries = GridFileCodec::EntryTexts(text);
    for (int i = 1; i <= 81; ++i) {
        // A malformed entry goes to the caller, which reports it.
        const auto square = GridFileCodec::ParseEntry(entries[static_cast<std::size_t>(i - 1)]);
        clsCell& cell = CellAt(i);
        Apply(cell, square);
        cell.SetModified(false);
        NotifySquare(i);
    }
    mSeenPath = file;
    mSeen = identity;
    mJournal.Reset();
    ManageAvails();
    return true;
}

// --- Navigation --------------------------------------------------------------------------------

int GridDocument::Neighbour(int square, Direction direction) {
    if (square < 1 || square > 81) return 0;
    const int row = (square - 1) / 9 + 1;
    const int col = (square - 1) % 9 + 1;
    switch (direction) {
        case Direction::Right:
            return col < 9 ? square + 1 : 0;
        case Direction::Left:
            return col > 1 ? square - 1 : 0;
        case Direction::Down:
            return row < 9 ? square + 9 : 0;
        case Direction::Up:
            return row > 1 ? square - 9 : 0;
    }
    return 0;
}
