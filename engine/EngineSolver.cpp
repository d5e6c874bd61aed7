// SPDX-License-Identifier: GPL-3.0-or-later
// The solver loop: fill attempts from the givens, the progress window and the attempt limit.
#include "engine/EngineState.h"
#include "services/Conversions.h"
#include "services/Platform.h"
#include "services/Settings.h"

namespace ExcelProcs {

const char* const AttemptLimitQuestion =
    "Cette grille demande un certain temps pour être résolue. Voulez-vous continuer ?\r\r"
    "Pour plus d'informations, voir le menu Édition/Préférences, onglet Niveau\r"
    "et l'aide associée (appuyez sur F1 lorsque la boite de dialogue est affichée).";

namespace {

using namespace internal;

long long MaxAttempts() {
    double setting = gEngine.overrides.resolLoop
                         ? *gEngine.overrides.resolLoop
                         : Conversions::LeadingNumber(Settings::Read(Settings::ResolLoop));
    // Below the first choice of the preferences counts as the first choice.
    if (!(setting >= 0)) setting = 0;
    const double attempts = Conversions::RoundHalfEven((setting + 1) * 20);
    return attempts > 2147483647.0 ? 2147483647LL : static_cast<long long>(attempts);
}

// The texts of a solve are one digit or empty. Those are compared and written here, in the
// loop; any other text goes through SetText and SetNumberText.
void CopyText(clsXlCellClass& to, const std::string& text) {
    const std::string& now = to.Value();
    if (text.size() > 1) return SetText(to, text);
    if (text.empty()) {
        if (!now.empty()) to.SetValue(std::string());
    } else if (now.size() != 1 || now[0] != text[0]) {
        to.SetCharValue(text[0]);
    }
}

void PutDigit(clsXlCellClass& cell, char digit) {
    const std::string& now = cell.Value();
    if (now.size() == 1 && now[0] == digit) return;
    cell.SetCharValue(digit);
}

int GivenValue(const std::string& text) {
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') return text[0] - '0';
    return IntegerValue(text);
}

// LoadGivens: PlaceValue for each given; the marks of all of them are closed together at the end,
// which leaves the same board as closing them one square at a time. The same pass looks for what
// CheckDuplicates looks for first, a digit twice in a unit or a value beyond 9: false when it
// found one, and only then has CheckDuplicates anything to report.
bool LoadGivensFrom(const Sheet& answer) {
    // The row, column and block of each square as bits of one word: a digit's word gathers the
    // units it was seen in.
    static constexpr auto units = [] {
        std::array<std::uint32_t, 82> bits{};
        for (int s = 1; s <= 81; ++s)
            bits[static_cast<std::size_t>(s)] =
                1u << (G.row[s] - 1) | 1u << (G.col[s] + 9) | 1u << (G.block[s] + 19);
        return bits;
    }();
    Bits128 rows, blocks;
    std::array<std::uint32_t, 10> seen{};
    bool clean = true;
    for (int s = 1; s <= 81; ++s) {
        const clsXlCellClass& cell = *answer[s];
        if (cell.Value().empty() || !cell.Font().Bold()) continue;
        const int v = GivenValue(cell.Value());
        SetValueOf(s, v);
        rows.w[L.rowWord[s]] |= std::uint64_t{1} << L.rowBit[s];
        blocks.w[L.blockWord[s]] |= std::uint64_t{1} << L.blockBit[s];
        if (v <= 0) continue;
        if (v > 9) {
            clean = false;
            continue;
        }
        std::uint32_t& word = seen[static_cast<std::size_t>(v)];
        if (word & units[static_cast<std::size_t>(s)]) clean = false;
        word |= units[static_cast<std::size_t>(s)];
    }
    for (int d = 1; d <= 9; ++d)
        Exclude(d, rows, blocks);
    return clean;
}

}  // namespace

namespace detail {

using namespace internal;

void LoadGivens() {
    LoadGivensFrom(AnswerCells());
}

void SetCancelled(bool cancelled) {
    gEngine.cancelled = cancelled;
}

bool SolveLoop() {
    // Clearing the answer range and then marking the givens, in one pass.
    const Sheet& problem = ProblemCells();
    const Sheet& answer = AnswerCells();
    for (int s = 1; s <= 81; ++s) {
        clsXlCellClass& p = *problem[s];
        clsXlCellClass& a = *answer[s];
        const bool given = !p.Value().empty();
        p.Font().SetBold(given);
        a.Font().SetBold(given);
        a.SetLocked(false);
        CopyText(a, p.Value());
    }
    gEngine.cancelled = false;
    gEngine.noSolution = false;
    const long long maxAttempts = MaxAttempts();
    long long counter = 0;
    // The givens never change during the loop: every attempt after the first starts from the
    // board the first one loaded and checked.
    bool loaded = false;
    for (;;) {
        ProgressSink* sink = gEngine.sink;
        if (sink)
            sink->SetProgress(static_cast<float>(counter) / static_cast<float>(maxAttempts) *
                              100.0f);
        if (!sink || !sink->ProgressVisible()) {
            gEngine.cancelled = true;
            return true;
        }
        if (++counter > maxAttempts) {
            ++gEngine.stats.questions;
            if (Platform::MsgBox(AttemptLimitQuestion, Platform::Buttons::YesNo,
                                 Platform::Icon::Exclamation, 1,
                                 AttemptLimitHelpContext) == Platform::Answer::No)
                return false;
            counter = 1;
        }
        if (loaded) {
            Reseed();
            WorkBoard() = gEngine.givensBoard;
        } else {
            ResetBoard();
            Reseed();
            if (!LoadGivensFrom(answer) && !CheckDuplicates()) return true;
            gEngine.givensBoard = WorkBoard();
            loaded = true;
        }
        if (!FillBoard()) {
            // Every choice was tried: the givens have no solution, and no attempt can find one.
            gEngine.noSolution = true;
            return true;
        }
        if (WorkBoard().empty == 0) {
            // The answer texts, then the problem takes them: in one pass.
            for (int s = 1; s <= 81; ++s) {
                const int v = WorkBoard().value[s];
                clsXlCellClass& a = *answer[s];
                clsXlCellClass& p = *problem[s];
                if (v >= 1 && v <= 9) {
                    const char digit = static_cast<char>('0' + v);
                    PutDigit(a, digit);
                    PutDigit(p, digit);
                } else {
                    if (v != 0) SetNumberText(a, v);
                    CopyText(p, a.Value());
                }
            }
            return true;
        }
        // Stopped by the time limit, or by a cancel that the next pass of the loop reads: a new
        // attempt draws afresh.
    }
}

}  // namespace detail

}  // namespace ExcelProcs
