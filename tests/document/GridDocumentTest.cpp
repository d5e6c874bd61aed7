// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/GridDocument.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "document/GridFileCodec.h"
#include "engine/ExcelProcs.h"
#include "engine/Techniques.h"
#include "services/ErrorHandling.h"
#include "services/IniParamProcs.h"
#include "support/TempEnv.h"

namespace {

// A valid solved grid: digit of square 1..81.
int SolutionAt(int index) {
    // Each row shifts the digits by three and each band of three rows by one more, so rows,
    // columns and blocks hold nine different digits. Square 1 gives 1, square 10 gives 3 % 9 + 1 =
    // 4, square 28 gives (9 + 1) % 9 + 1 = 2, and square 81 gives (24 + 2 + 8) % 9 + 1 = 8.
    const int r = (index - 1) / 9, c = (index - 1) % 9;
    return (r * 3 + r / 3 + c) % 9 + 1;
}

// The state a test gives to one square. A mask of 16 inhibits the digit 4, and 518 = 512 + 4 + 2
// inhibits 9, 2 and 1.
struct Given {
    int index;
    int value;
    bool locked;
    int mask;  // sum of 2^d over the inhibited digits d
};

// Writes to the cell itself, past EnterValue: no rule is applied and nothing goes into the
// journal. Tests that look at candidates afterwards call ManageAvails first. The nine inhibitions
// are set or cleared one by one, so a mask of 0 also wipes older ones.
void Put(GridDocument& doc, const Given& g) {
    clsCell& cell = *doc.Grid().Cells(g.index);
    cell.SetValue(g.value);
    cell.SetLocked(g.locked);
    for (int d = 1; d <= 9; ++d)
        cell.SetInhib(d, (g.mask & (1 << d)) != 0);
}

// Every square of the valid grid locked, except the ones listed (left empty and unlocked).
void FillAllBut(GridDocument& doc, std::initializer_list<int> open) {
    for (int i = 1; i <= 81; ++i) {
        bool skip = false;
        for (int o : open)
            skip = skip || o == i;
        if (!skip) Put(doc, {i, SolutionAt(i), true, 0});
    }
}

// A progress window that stays open, so the solver runs its attempts.
class OpenProgress final : public ExcelProcs::ProgressSink {
public:
    // Installs itself for the length of a scope and puts the former sink back at the end. A copy
    // would restore that sink a second time, hence the deleted copy operations.
    OpenProgress() : mPrevious(ExcelProcs::CurrentProgressSink()) {
        ExcelProcs::SetProgressSink(this);
    }
    ~OpenProgress() override { ExcelProcs::SetProgressSink(mPrevious); }
    OpenProgress(const OpenProgress&) = delete;
    OpenProgress& operator=(const OpenProgress&) = delete;
    bool ProgressVisible() const override { return true; }
    void SetProgress(float) override {}

private:
    ExcelProcs::ProgressSink* mPrevious;
};

// What a document told its listener, in order.
struct Recorder : GridDocumentListener {
    // The strings keep the order of the calls, so a test can compare both what was told and in
    // which sequence.
    std::vector<std::string> heard;
    void SquareChanged(int index) override { heard.push_back("square " + std::to_string(index)); }
    void CandidatesChanged() override { heard.push_back("candidates"); }
    void GridReplaced() override { heard.push_back("replaced"); }
};

// One row of the table below: the squares set up, one entry, and what must come of it. The fields
// are filled by position, so the order here is the order in each row.
struct EntryCase {
    const char* name;
    std::vector<Given> setup;
    bool manualHelpDigits;
    PlayModes modes;
    int square;
    int digit;
    Refusal refusal;
    const char* record;  // "" when refused
    GridFileCodec::Square after;
};

// The first flag is initialisation mode, where entries become givens; the second hides the help
// digits, which lifts the refusals based on candidates and inhibitions.
const PlayModes Play{false, false};
const PlayModes Init{true, false};
const PlayModes Hidden{false, true};

// A record joins the square before and after as index|value|locked|mask, twice. So
// "5|3|1|0|5|4|1|0" turns the given 3 in square 5 into a given 4. For the refusals, squares 12 and
// 13 share row 2, and squares 1 and 21 share the first block but neither row nor column.
const EntryCase EntryCases[] = {
    {"empty square takes a candidate",
     {},
     false,
     Play,
     12,
     7,
     Refusal::None,
     "12|0|0|0|12|7|0|0",
     {7, false, 0}},
    {"a given is refused outside initialisation mode",
     {{5, 3, true, 0}},
     false,
     Play,
     5,
     4,
     Refusal::Given,
     "",
     {3, true, 0}},
    {"clearing a given is refused outside initialisation mode",
     {{81, 9, true, 0}},
     false,
     Play,
     81,
     0,
     Refusal::Given,
     "",
     {9, true, 0}},
    {"a given changes in initialisation mode and stays locked",
     {{5, 3, true, 0}},
     false,
     Init,
     5,
     4,
     Refusal::None,
     "5|3|1|0|5|4|1|0",
     {4, true, 0}},
    {"an entry in initialisation mode becomes a given",
     {},
     false,
     Init,
     81,
     9,
     Refusal::None,
     "81|0|0|0|81|9|1|0",
     {9, true, 0}},
    {"clearing in initialisation mode empties and unlocks",
     {{81, 9, true, 0}},
     false,
     Init,
     81,
     0,
     Refusal::None,
     "81|9|1|0|81|0|0|0",
     {0, false, 0}},
    {"a digit the row holds is refused",
     {{12, 7, false, 0}},
     false,
     Play,
     13,
     7,
     Refusal::NotCandidate,
     "",
     {0, false, 0}},
    {"a digit the block holds is refused",
     {{1, 4, true, 0}},
     false,
     Play,
     21,
     4,
     Refusal::NotCandidate,
     "",
     {0, false, 0}},
    {"an inhibited digit is refused",
     {{13, 0, false, 16}},
     false,
     Play,
     13,
     4,
     Refusal::Inhibited,
     "",
     {0, false, 16}},
    {"with help digits hidden a conflicting digit goes in",
     {{12, 7, false, 0}},
     false,
     Hidden,
     13,
     7,
     Refusal::None,
     "13|0|0|0|13|7|0|0",
     {7, false, 0}},
    {"with help digits hidden an inhibited digit goes in",
     {{13, 0, false, 16}},
     false,
     Hidden,
     13,
     4,
     Refusal::None,
     "13|0|0|16|13|4|0|16",
     {4, false, 16}},
    {"manual help digits let a conflicting digit in",
     {{12, 7, false, 0}},
     true,
     Play,
     13,
     7,
     Refusal::None,
     "13|0|0|0|13|7|0|0",
     {7, false, 0}},
    {"manual help digits still refuse an inhibited one",
     {{13, 0, false, 16}},
     true,
     Play,
     13,
     4,
     Refusal::Inhibited,
     "",
     {0, false, 16}},
    {"clearing is never a candidate question",
     {{12, 7, false, 0}},
     false,
     Play,
     12,
     0,
     Refusal::None,
     "12|7|0|0|12|0|0|0",
     {0, false, 0}},
};

class EntryRule : public testing::TestWithParam<EntryCase> {};

// Runs one row of the table twice over: ValueRefusal is asked first, then EnterValue must answer
// the same. That also shows that asking leaves the document as it was.
TEST_P(EntryRule, RefusesOrEntersAndRecords) {
    const EntryCase& c = GetParam();
    GridDocument doc(c.manualHelpDigits);
    for (const Given& g : c.setup)
        Put(doc, g);
    // Put doesn't work out the candidates, and without them a digit already in the row or block
    // would not be refused as NotCandidate.
    doc.ManageAvails();
    const std::string before = doc.Snapshot(c.square);

    EXPECT_EQ(doc.ValueRefusal(c.square, c.digit, c.modes), c.refusal);
    const EntryResult result = doc.EnterValue(c.square, c.digit, c.modes);
    EXPECT_EQ(result.refusal, c.refusal);
    EXPECT_EQ(result.Applied(), c.refusal == Refusal::None);
    EXPECT_EQ(result.record, c.record);
    EXPECT_EQ(GridFileCodec::SquareOf(*doc.Grid().Cells(c.square)), c.after);
    if (result.Applied()) {
        ASSERT_EQ(doc.Journal().Position(), 1);
        // Records begin at index 1, since index 0 holds an empty string.
        EXPECT_EQ(doc.Journal().Records()[1], c.record);
        // The first half of the record must equal the earlier snapshot. The separator is compared
        // too, so a longer number in the mask field can't pass as a match.
        EXPECT_EQ(std::string(c.record).substr(0, before.size() + 1), before + "|");
    } else {
        // A refused entry changes nothing and records nothing.
        EXPECT_EQ(doc.Snapshot(c.square), before);
        EXPECT_EQ(doc.Journal().Position(), 0);
        // The one element is the empty string at index 0, so the journal holds no record.
        EXPECT_EQ(doc.Journal().Records().size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(GridDocument, EntryRule, testing::ValuesIn(EntryCases),
                         [](const testing::TestParamInfo<EntryCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so other characters become underscores. The cast matters
                             // because isalnum is undefined for negative char values.
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(GridDocument, EntryOutsideTheGridIsRefusedWithoutThrowing) {
    GridDocument doc;
    // The values just below and just above 1 to 81, and a negative one. Both kinds of change must
    // check the range before they reach for a cell.
    for (int square : {0, 82, -1}) {
        EXPECT_EQ(doc.EnterValue(square, 5, Play).refusal, Refusal::NoSquare);
        EXPECT_EQ(doc.ToggleMask(square, 5).refusal, Refusal::NoSquare);
    }
    EXPECT_EQ(doc.Journal().Position(), 0);
}

TEST(GridDocument, TheLastDigitCompletesTheGridAndRecomputesCandidates) {
    GridDocument doc;
    // Two squares stay open, so filling 40 leaves the grid incomplete and filling 81 completes it.
    FillAllBut(doc, {40, 81});
    doc.ManageAvails();
    EXPECT_EQ(doc.Grid().Cells(81)->Avail(SolutionAt(81)), true);
    EntryResult first = doc.EnterValue(40, SolutionAt(40), Play);
    ASSERT_TRUE(first.Applied());
    EXPECT_FALSE(first.complete);
    // A full grid with a wrong digit is complete all the same; correctness is the answer check's.
    GridDocument wrong(true);
    FillAllBut(wrong, {81});
    // 8 % 9 + 1 puts a 9 where 8 belongs. That digit is already in the row, so the document was
    // built with manual help digits to let it in.
    const EntryResult last = wrong.EnterValue(81, SolutionAt(81) % 9 + 1, Play);
    ASSERT_TRUE(last.Applied());
    EXPECT_TRUE(last.complete);
    EXPECT_TRUE(wrong.IsComplete());

    const EntryResult right = doc.EnterValue(81, SolutionAt(81), Play);
    ASSERT_TRUE(right.Applied());
    EXPECT_TRUE(right.complete);
    // Its value is no candidate of its row any more.
    EXPECT_FALSE(doc.Grid().Cells(73)->Avail(SolutionAt(81)));
}

TEST(GridDocument, MaskToggleRecordsAndIgnoresLockAndModes) {
    GridDocument doc;
    // The digit d adds or removes 2^d. Digit 1 gives 2, digit 5 then makes 2 + 32 = 34, digit 1
    // again leaves 32, and digit 0 clears the whole mask.
    EntryResult r = doc.ToggleMask(81, 1);
    EXPECT_EQ(r.record, "81|0|0|0|81|0|0|2");
    r = doc.ToggleMask(81, 5);
    EXPECT_EQ(r.record, "81|0|0|2|81|0|0|34");
    r = doc.ToggleMask(81, 1);
    EXPECT_EQ(r.record, "81|0|0|34|81|0|0|32");
    r = doc.ToggleMask(81, 0);
    EXPECT_EQ(r.record, "81|0|0|32|81|0|0|0");
    // On a given too.
    Put(doc, {40, 5, true, 0});
    r = doc.ToggleMask(40, 3);
    EXPECT_TRUE(r.Applied());
    // The given keeps its value and its lock; just the last field changes, to 2^3 = 8.
    EXPECT_EQ(r.record, "40|5|1|0|40|5|1|8");
    EXPECT_EQ(doc.Journal().Position(), 5);
}

TEST(GridDocument, UndoAndRedoWalkTheJournal) {
    GridDocument doc;
    ASSERT_TRUE(doc.EnterValue(12, 7, Play).Applied());
    ASSERT_TRUE(doc.ToggleMask(40, 3).Applied());
    EXPECT_FALSE(doc.Journal().CanRedo());

    // Undo and Redo return the square they changed. The latest change, the inhibition in square
    // 40, comes back first.
    EXPECT_EQ(doc.Undo(), 40);
    EXPECT_FALSE(doc.Grid().Cells(40)->Inhib(3));
    EXPECT_EQ(doc.Undo(), 12);
    EXPECT_EQ(doc.Grid().Cells(12)->Value(), 0);
    EXPECT_FALSE(doc.Journal().CanUndo());
    // The 7 is a candidate of its row again once undone.
    EXPECT_TRUE(doc.Grid().Cells(13)->Avail(7));

    EXPECT_EQ(doc.Redo(), 12);
    EXPECT_EQ(doc.Grid().Cells(12)->Value(), 7);
    EXPECT_FALSE(doc.Grid().Cells(13)->Avail(7));

    // A new change drops the undone record.
    ASSERT_TRUE(doc.EnterValue(1, 1, Play).Applied());
    EXPECT_FALSE(doc.Journal().CanRedo());
    // The record of square 40 had been undone twice over in the walk and redone not at all, so the
    // new entry takes its place in the list. The leading empty string stays.
    EXPECT_EQ(doc.Journal().Records(),
              (std::vector<std::string>{"", "12|0|0|0|12|7|0|0", "1|0|0|0|1|1|0|0"}));
    EXPECT_EQ(doc.Undo(), 1);
    EXPECT_EQ(doc.Undo(), 12);
}

TEST(GridDocument, UndoOfAnInitialisationEntryUnlocksTheSquare) {
    GridDocument doc;
    ASSERT_TRUE(doc.EnterValue(30, 6, Init).Applied());
    ASSERT_TRUE(doc.Grid().Cells(30)->Locked());
    doc.Undo();
    // The lock is part of the record, so undoing it brings back an empty, unlocked square and not
    // just an empty one.
    EXPECT_EQ(GridFileCodec::SquareOf(*doc.Grid().Cells(30)), GridFileCodec::Square{});
}

TEST(GridDocument, ABrokenRecordThrowsAfterThePositionMoved) {
    GridDocument doc;
    // RegUndo takes the text without reading it, so the bad square number, 99, comes to light when
    // the record is applied.
    doc.RegUndo("99|0|0|0|99|1|0|0");
    try {
        doc.Undo();
        FAIL() << "no failure";
    } catch (const ErrorHandling::AppError& e) {
        EXPECT_EQ(e.Number(), ErrorHandling::errIndexOutOfRange);
    }
    // The position steps back before the record is applied and isn't restored by the failure, so
    // the journal now offers the broken record as a redo.
    EXPECT_EQ(doc.Journal().Position(), 0);
    EXPECT_TRUE(doc.Journal().CanRedo());
}

TEST(GridDocument, ReinitKeepsGivensAndTheJournal) {
    GridDocument doc;
    Put(doc, {1, 5, true, 4});
    Put(doc, {2, 6, false, 16});
    doc.RegUndo("2|3|0|0|2|6|0|16");
    doc.Reinit();
    // A given keeps its inhibitions as well as its digit; the mask of 4 is still there. The
    // player's square loses digit and mask alike.
    EXPECT_EQ(GridFileCodec::SquareOf(*doc.Grid().Cells(1)), (GridFileCodec::Square{5, true, 4}));
    EXPECT_EQ(GridFileCodec::SquareOf(*doc.Grid().Cells(2)), GridFileCodec::Square{});
    EXPECT_EQ(doc.Journal().Position(), 1);
    // The journal was left alone, so its record still applies: its first half puts a 3 in a square
    // that Reinit had emptied.
    doc.Undo();
    EXPECT_EQ(doc.Grid().Cells(2)->Value(), 3);
}

TEST(GridDocument, ReturnToTheCheckpointIsOneRecordUndoneWhole) {
    GridDocument doc;
    EXPECT_FALSE(doc.HasCheckpoint());
    ASSERT_TRUE(doc.EnterValue(1, 5, Init).Applied());  // a given before the checkpoint
    ASSERT_TRUE(doc.EnterValue(12, 7, Play).Applied());
    doc.SetCheckpoint();
    ASSERT_TRUE(doc.HasCheckpoint());
    // After it: a new digit, a changed one, an inhibition, and a given changed in
    // initialisation mode.
    ASSERT_TRUE(doc.EnterValue(13, 2, Play).Applied());
    // Square 12 changes twice after the checkpoint, which makes two journal records but must give
    // a single part in the return's record.
    ASSERT_TRUE(doc.EnterValue(12, 0, Play).Applied());
    ASSERT_TRUE(doc.EnterValue(12, 8, Play).Applied());
    ASSERT_TRUE(doc.ToggleMask(40, 3).Applied());
    ASSERT_TRUE(doc.EnterValue(1, 6, Init).Applied());
    const int position = doc.Journal().Position();

    // The result lists the squares that differ from the checkpoint, in grid order and once each,
    // however they were changed.
    EXPECT_EQ(doc.ReturnToCheckpoint(), (std::vector<int>{1, 12, 13, 40}));
    EXPECT_EQ(GridFileCodec::SquareOf(*doc.Grid().Cells(1)), (GridFileCodec::Square{5, true, 0}));
    EXPECT_EQ(doc.Grid().Cells(12)->Value(), 7);
    EXPECT_EQ(doc.Grid().Cells(13)->Value(), 0);
    EXPECT_FALSE(doc.Grid().Cells(40)->Inhib(3));
    // The candidates follow the restored digits: 2 is back in row 2, 8 no longer excluded.
    EXPECT_TRUE(doc.Grid().Cells(14)->Avail(2));
    EXPECT_TRUE(doc.Grid().Cells(14)->Avail(8));
    EXPECT_FALSE(doc.Grid().Cells(14)->Avail(7));
    EXPECT_EQ(doc.Journal().Position(), position + 1);
    // The parts are joined by semicolons, one per square. Square 12 goes straight from 8 to 7; its
    // passage through empty doesn't appear.
    EXPECT_EQ(doc.Journal().Records().back(),
              "1|6|1|0|1|5|1|0;12|8|0|0|12|7|0|0;13|2|0|0|13|0|0|0;40|0|0|8|40|0|0|0");

    // One undo takes the whole return back; one redo makes it again.
    EXPECT_EQ(doc.Undo(), 1);
    EXPECT_EQ(doc.Grid().Cells(1)->Value(), 6);
    EXPECT_EQ(doc.Grid().Cells(12)->Value(), 8);
    EXPECT_EQ(doc.Grid().Cells(13)->Value(), 2);
    EXPECT_TRUE(doc.Grid().Cells(40)->Inhib(3));
    EXPECT_EQ(doc.Redo(), 1);
    EXPECT_EQ(doc.Grid().Cells(12)->Value(), 7);
    EXPECT_EQ(doc.Grid().Cells(13)->Value(), 0);

    // At the checkpoint already: nothing to put back, nothing recorded.
    EXPECT_TRUE(doc.ReturnToCheckpoint().empty());
    // A return that changes nothing must not add an empty step, or the next undo would seem to do
    // nothing.
    EXPECT_EQ(doc.Journal().Position(), position + 1);
    // The checkpoint stays for another return, until a new one replaces it.
    ASSERT_TRUE(doc.EnterValue(13, 2, Play).Applied());
    doc.SetCheckpoint();
    ASSERT_TRUE(doc.EnterValue(14, 3, Play).Applied());
    // Square 13 was filled before the new checkpoint, so just 14 differs from it and the 2 in
    // square 13 survives.
    EXPECT_EQ(doc.ReturnToCheckpoint(), std::vector<int>{14});
    EXPECT_EQ(doc.Grid().Cells(13)->Value(), 2);
}

TEST(GridDocument, LoadGivensLocksTheDigitsAndEmptiesTheRest) {
    GridDocument doc;
    Put(doc, {1, 9, false, 4});
    Put(doc, {2, 3, true, 0});
    doc.RegUndo("1|0|0|0|1|9|0|0");
    PuzzleText::Puzzle puzzle{};
    // The puzzle counts from 0 and the squares from 1, so index 0 fills square 1 and index 80
    // fills square 81.
    puzzle[0] = 5;
    puzzle[80] = 7;
    doc.LoadGivens(puzzle);
    // The digit and the lock are replaced, but the inhibition set earlier, mask 4, stays in place.
    // The old journal record is kept too.
    EXPECT_EQ(GridFileCodec::SquareOf(*doc.Grid().Cells(1)), (GridFileCodec::Square{5, true, 4}));
    EXPECT_EQ(GridFileCodec::SquareOf(*doc.Grid().Cells(2)), GridFileCodec::Square{});
    EXPECT_EQ(GridFileCodec::SquareOf(*doc.Grid().Cells(81)), (GridFileCodec::Square{7, true, 0}));
    EXPECT_FALSE(doc.Grid().Cells(9)->Avail(5));
    EXPECT_EQ(doc.Journal().Position(), 1);
}

TEST(GridDocument, ListenersHearEachChangeAfterItHappened) {
    GridDocument doc;
    Recorder recorder;
    doc.AddListener(&recorder);
    doc.AddListener(&recorder);  // once only
    doc.EnterValue(12, 7, Play);
    // The square is announced before the candidates, so a listener is told of the digit first.
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"square 12", "candidates"}));
    recorder.heard.clear();
    doc.EnterValue(13, 7, Play);  // refused: nothing to show
    EXPECT_TRUE(recorder.heard.empty());
    doc.ToggleMask(13, 2);
    // A mask alone doesn't change which digits the row, column and block exclude, so no candidate
    // message follows. Undo below sends both whatever the record held.
    EXPECT_EQ(recorder.heard, std::vector<std::string>{"square 13"});
    recorder.heard.clear();
    doc.Undo();
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"square 13", "candidates"}));
    doc.RemoveListener(&recorder);
    recorder.heard.clear();
    doc.Undo();
    EXPECT_TRUE(recorder.heard.empty());
}

TEST(GridDocument, TheAnswerKeyIsReusedWhileTheGivensHold) {
    // Has to exist before the answer key is computed: the solver asks the sink whether its window
    // is visible and makes its attempts when it is.
    const OpenProgress progress;
    GridDocument doc;
    EXPECT_FALSE(doc.AnswerKeyReady());
    // -1 stands for having no key to compare with, which a caller must keep apart from 0 wrong
    // entries.
    EXPECT_EQ(doc.WrongEntries(), -1);
    FillAllBut(doc, {5, 50});
    doc.ComputeAnswerKey();
    ASSERT_TRUE(doc.AnswerKeyReady());
    const clsGrid* key = doc.SolutionGrid();
    EXPECT_EQ(doc.WrongEntries(), 0);
    // A wrong player's digit counts, an empty square never does.
    ASSERT_TRUE(doc.EnterValue(5, SolutionAt(5) % 9 + 1, Hidden).Applied());
    EXPECT_EQ(doc.WrongEntries(), 1);
    EXPECT_EQ(doc.WrongSquares(), std::vector<int>{5});
    EXPECT_TRUE(doc.AnswerKeyReady());
    // The same pointer shows that the key wasn't built anew: a player's digit leaves the givens,
    // and so the key, as they were.
    EXPECT_EQ(doc.SolutionGrid(), key);
    // A given changed in initialisation mode makes the key stale.
    ASSERT_TRUE(doc.EnterValue(50, SolutionAt(50), Init).Applied());
    EXPECT_FALSE(doc.AnswerKeyReady());

    // Givens without a solution: -1, and the key stays unready.
    GridDocument clash;
    Put(clash, {1, 5, true, 0});
    Put(clash, {2, 5, true, 0});
    clash.ComputeAnswerKey();
    EXPECT_FALSE(clash.AnswerKeyReady());
    EXPECT_EQ(clash.WrongEntries(), -1);
}

// Givens that leave several solutions: correct entries are compared with a solution that
// agrees with them, not with whichever one the engine happens to find.
TEST(GridDocument, EntriesAreCheckedAgainstASolutionThatAgreesWithThem) {
    const OpenProgress progress;
    // Exchanging two digits over a whole grid keeps rows, columns and blocks valid, so this is a
    // second solution wherever the givens hold neither 1 nor 2.
    const auto swapped = [](int index) {  // the same grid with digits 1 and 2 exchanged
        const int d = SolutionAt(index);
        return d == 1 ? 2 : d == 2 ? 1 : d;
    };
    // Each case describes a grid by two functions of the square: whether it is a given, and
    // otherwise which digit the player entered there.
    const struct {
        const char* name;
        std::function<bool(int)> given;  // the square is a given (of the valid grid)
        std::function<int(int)> entry;   // the player's digit there, 0 for none
        int wrong;                       // -2: at least one
    } cases[] = {
        {"no givens, a whole correct grid", [](int) { return false; }, SolutionAt, 0},
        {"no givens, three correct rows", [](int) { return false; },
         [](int i) { return i <= 27 ? SolutionAt(i) : 0; }, 0},
        {"no givens, the swapped grid", [](int) { return false; }, swapped, 0},
        // Without the squares of 1 and 2 the givens admit the grid and its swap.
        {"two solutions, entries of the first", [](int i) { return SolutionAt(i) > 2; },
         [](int i) { return SolutionAt(i) <= 2 ? SolutionAt(i) : 0; }, 0},
        {"two solutions, entries of the second", [](int i) { return SolutionAt(i) > 2; },
         [&swapped](int i) { return SolutionAt(i) <= 2 ? swapped(i) : 0; }, 0},
        // Entries that no solution agrees with are compared with a solution of the givens.
        {"no givens, two 5s in a row", [](int) { return false; },
         [](int i) { return i <= 2 ? 5 : 0; }, -2},
        // A unique solution is the key whatever the entries: exactly one wrong digit here.
        {"one solution, one wrong entry", [](int i) { return i != 5 && i != 50; },
         [](int i) { return i == 5 ? SolutionAt(5) % 9 + 1 : 0; }, 1},
    };
    for (const auto& c : cases) {
        GridDocument doc;
        for (int i = 1; i <= 81; ++i) {
            if (c.given(i))
                Put(doc, {i, SolutionAt(i), true, 0});
            else if (c.entry(i))
                Put(doc, {i, c.entry(i), false, 0});
        }
        doc.ComputeAnswerKey();
        // A key must be found in every case, even the one with two 5s in a row: those are entries,
        // not givens, so they can't make the puzzle unsolvable.
        ASSERT_TRUE(doc.AnswerKeyReady()) << c.name;
        // When no solution agrees with the entries, the count depends on which solution of the
        // givens the engine finds, so just a lower bound can be stated.
        if (c.wrong == -2)
            EXPECT_GE(doc.WrongEntries(), 1) << c.name;
        else
            EXPECT_EQ(doc.WrongEntries(), c.wrong) << c.name;
    }

    // A key chosen to agree with the entries is made again once they change.
    GridDocument doc;
    for (int i = 1; i <= 9; ++i)
        Put(doc, {i, SolutionAt(i), false, 0});
    doc.ComputeAnswerKey();
    // The first row is correct but unlocked. With no givens the key has to be a solution that
    // starts with these nine digits, hence 0.
    EXPECT_EQ(doc.WrongEntries(), 0);
    // Puts a 1 in square 10, right under the 1 of square 1. Hidden help digits let the conflict
    // in.
    ASSERT_TRUE(doc.EnterValue(10, SolutionAt(1), Hidden).Applied());  // same column as 1
    EXPECT_FALSE(doc.AnswerKeyReady());
    doc.ComputeAnswerKey();
    EXPECT_GE(doc.WrongEntries(), 1);
}

TEST(GridDocument, CopyFromTakesSquaresButNotPathJournalOrKey) {
    GridDocument source;
    source.SetPath("/tmp/a.cv3");
    Put(source, {2, 7, false, 8});
    Put(source, {3, 4, true, 0});
    source.RegUndo("2|0|0|0|2|7|0|0");
    GridDocument copy;
    // The source has a path, a journal record and filled squares; the checks below separate what
    // is taken over from what stays behind.
    copy.CopyFrom(source);
    for (int i = 1; i <= 81; ++i)
        EXPECT_EQ(GridFileCodec::SquareOf(*copy.Grid().Cells(i)),
                  GridFileCodec::SquareOf(*source.Grid().Cells(i)));
    EXPECT_TRUE(copy.Path().empty());
    EXPECT_EQ(copy.Journal().Position(), 0);
    EXPECT_EQ(copy.SolutionGrid(), nullptr);
    // Its candidates follow at once.
    EXPECT_FALSE(copy.Grid().Cells(1)->Avail(7));
}

TEST(GridDocument, SaveThenLoadRoundTripsAndResetsTheJournal) {
    TempEnv env;
    GridDocument doc;
    Put(doc, {10, 3, true, 0});
    Put(doc, {11, 0, false, 518});
    ASSERT_TRUE(doc.EnterValue(81, 9, Play).Applied());
    const std::string file = env.Path("g.cv3");
    doc.SaveFile(file);
    EXPECT_FALSE(doc.Grid().Modified());

    GridDocument loaded;
    // A leftover record that LoadFile must drop: it refers to squares of the former grid and would
    // spoil the new one when undone.
    loaded.RegUndo("1|0|0|0|1|1|0|0");
    ASSERT_TRUE(loaded.LoadFile(file));
    for (int i = 1; i <= 81; ++i)
        EXPECT_EQ(GridFileCodec::SquareOf(*loaded.Grid().Cells(i)),
                  GridFileCodec::SquareOf(*doc.Grid().Cells(i)));
    EXPECT_FALSE(loaded.Grid().Modified());
    EXPECT_EQ(loaded.Journal().Position(), 0);
    EXPECT_EQ(loaded.Journal().Records().size(), 1u);
    // Square 12 shares its row with the 3 in square 10, so the candidates were worked out as part
    // of the load.
    EXPECT_FALSE(loaded.Grid().Cells(12)->Avail(3));

    // A missing file is an ordinary false when loading, while a save into a missing folder throws.
    EXPECT_FALSE(loaded.LoadFile(env.Path("absent.cv3")));
    try {
        doc.SaveFile(env.Path("no/such/folder/g.cv3"));
        FAIL() << "no failure";
    } catch (const ErrorHandling::AppError& e) {
        EXPECT_EQ(e.Number(), ErrorHandling::errPathNotFound);
    }
}

TEST(GridDocument, IsCompleteLooksOnlyAtEmptySquares) {
    GridDocument doc(true);
    // A grid full of 1s breaks the rules all over, yet the one empty square, 40, is what keeps it
    // from being complete.
    for (int i = 1; i <= 81; ++i)
        Put(doc, {i, i == 40 ? 0 : 1, false, 0});
    EXPECT_FALSE(doc.IsComplete());
    Put(doc, {40, 1, false, 0});
    EXPECT_TRUE(doc.IsComplete());
}

// The key follows the givens however they change, and counts every wrong entry.
TEST(GridDocument, TheAnswerKeyFollowsTheGivens) {
    const OpenProgress progress;
    GridDocument doc;
    // Computes the key again only when the document calls it stale, so the counts below also test
    // that the staleness is noticed.
    const auto wrong = [&doc] {
        if (!doc.AnswerKeyReady()) doc.ComputeAnswerKey();
        return doc.WrongEntries();
    };
    FillAllBut(doc, {1, 11, 41, 71, 81});
    EXPECT_EQ(wrong(), 0);
    Put(doc, {1, SolutionAt(1) % 9 + 1, false, 0});  // wrong
    Put(doc, {11, SolutionAt(11), false, 0});        // right
    EXPECT_EQ(wrong(), 1);
    Put(doc, {81, SolutionAt(81) % 9 + 1, false, 0});
    EXPECT_EQ(wrong(), 2);
    // Emptying the wrong square takes it out of the count; what remains is the wrong digit in
    // square 81.
    Put(doc, {1, 0, false, 0});
    EXPECT_EQ(wrong(), 1);

    // New givens: the same grid with 1 and 2 swapped.
    for (int i = 1; i <= 81; ++i) {
        const int d = SolutionAt(i);
        // All 81 squares become givens here, which replaces the player's entries and leaves
        // nothing to count as wrong.
        Put(doc, {i, d == 1 ? 2 : d == 2 ? 1 : d, true, 0});
    }
    EXPECT_EQ(wrong(), 0);
    // Unlocking a given also counts as a change of the givens.
    Put(doc, {5, doc.Grid().Cells(5)->Value() % 9 + 1, false, 0});
    // Square 5 now holds a 6 as a player's digit. The other eighty givens still force the 5, so
    // exactly one entry is wrong.
    EXPECT_EQ(wrong(), 1);

    // Givens without a solution give -1 until they admit one again.
    GridDocument clash;
    Put(clash, {1, 5, true, 0});
    Put(clash, {2, 5, true, 0});
    clash.ComputeAnswerKey();
    EXPECT_EQ(clash.WrongEntries(), -1);
    Put(clash, {2, 0, false, 0});
    // Taking away the second 5 makes the givens solvable, but the key isn't ready until it is
    // asked for again.
    EXPECT_FALSE(clash.AnswerKeyReady());
    clash.ComputeAnswerKey();
    EXPECT_EQ(clash.WrongEntries(), 0);
}

TEST(GridDocument, CreateGridLocksTheCluesOfItsAnswerKey) {
    const OpenProgress progress;
    GridDocument doc;
    ASSERT_TRUE(doc.CreateGrid(false));
    const clsGrid* key = doc.SolutionGrid();
    // ASSERT stops the test here if there is no key, as the loop below reads through the pointer.
    ASSERT_TRUE(key && key->Solved());
    ASSERT_TRUE(doc.AnswerKeyReady());
    int clues = 0, empty = 0;
    for (int i = 1; i <= 81; ++i) {
        const clsCell& c = *doc.Grid().Cells(i);
        if (c.Locked()) {
            ++clues;
            EXPECT_EQ(c.Value(), key->Cells(i)->Value()) << i;
        } else {
            EXPECT_EQ(c.Value(), 0) << i;
            // Remembers the first empty square, where a wrong digit is put later on.
            if (!empty) empty = i;
        }
    }
    EXPECT_TRUE(clues > 0 && empty > 0);
    EXPECT_TRUE(doc.Grid().Modified());
    EXPECT_EQ(doc.WrongEntries(), 0);
    // The digit after the right one, with 9 wrapping to 1, is wrong whatever the generated grid
    // holds there.
    Put(doc, {empty, key->Cells(empty)->Value() % 9 + 1, false, 0});
    EXPECT_EQ(doc.WrongEntries(), 1);
    // The same pointer again: an unlocked digit in a generated grid doesn't make its key stale.
    EXPECT_EQ(doc.SolutionGrid(), key);
}

TEST(GridDocument, AGeneratedGridNamesItsLevelAndRating) {
    struct Case {
        const char* rated;
        const char* level;
        const char* prefix;
        int fewestGivens;
    };
    // The first column is the RatedLevels setting, the second LevelValue. Level 6 carries the name
    // "Facile" with ratings on or off, and the last column is the least number of givens accepted.
    const Case cases[] = {
        {"0", "6", "Facile \u2013 ", 37},
        {"1", "6", "Facile \u2013 ", 17},
        {"1", "4", "Difficile \u2013 ", 17},
    };
    const OpenProgress progress;
    for (const Case& c : cases) {
        IniParamProcs::WriteSetting("Options", "RatedLevels", c.rated);
        IniParamProcs::WriteSetting("Options", "LevelValue", c.level);
        GridDocument doc;
        ASSERT_TRUE(doc.CreateGrid(false));
        Techniques::Grid givens{};
        int count = 0;
        for (int i = 1; i <= 81; ++i)
            if (doc.Grid().Cells(i)->Locked()) {
                // Techniques counts squares from 0, the document from 1. Just the locked squares
                // are copied, and the others keep the 0 of an empty one.
                givens[static_cast<std::size_t>(i - 1)] =
                    static_cast<std::uint8_t>(doc.Grid().Cells(i)->Value());
                ++count;
            }
        EXPECT_GE(count, c.fewestGivens);
        // Rates the givens afresh, so the label is compared with a value worked out from the grid
        // itself and not with one the generator kept.
        const Techniques::Rating r = Techniques::Rate(givens);
        EXPECT_EQ(doc.GenerationLabel(), std::string(c.prefix) +
                                             Techniques::RatingNumber(r.value, ',') + " " +
                                             std::string(Techniques::Name(r.hardest)))
            << c.rated << " " << c.level;
        // The rating is bound to the level when ratings are on: 32 to 110 for level 4 and 10 to 12
        // for level 6. With ratings off the label still shows it, but no range applies.
        if (c.rated[0] == '1') {
            EXPECT_GE(r.value, c.level[0] == '4' ? 32 : 10);
            EXPECT_LE(r.value, c.level[0] == '4' ? 110 : 12);
        }
        // An opened puzzle is no generated one.
        doc.LoadGivens(PuzzleText::Puzzle{});
        EXPECT_EQ(doc.GenerationLabel(), "");
    }
    // This test makes no environment of its own, so the setting is put back by hand.
    IniParamProcs::WriteSetting("Options", "RatedLevels", "0");
}

TEST(GridDocument, CopyFromMarksOnlyTheSquaresItChanged) {
    GridDocument source;
    Put(source, {3, 0, false, 6});
    GridDocument copy;
    copy.CopyFrom(source);
    // Square 3 took over a mask of 6, a real change. Square 4 was the same in both grids, so
    // copying it doesn't count as one.
    EXPECT_TRUE(copy.Grid().Cells(3)->Modified());
    EXPECT_FALSE(copy.Grid().Cells(4)->Modified());
}

// Each kind of record: undo puts the square back as it was before, redo as after, and the
// square to its left (same row) follows with its candidates.
TEST(GridDocument, UndoAndRedoRestoreEachKindOfRecord) {
    const struct {
        const char* name;
        const char* record;
        int square;
    } cases[] = {
        {"digit entered", "12|0|0|0|12|7|0|0", 12},
        {"inhibition added", "40|0|0|32|40|0|0|40", 40},
        {"given entered in initialisation mode", "30|0|0|0|30|4|1|0", 30},
        {"given cleared", "81|6|1|4|81|0|0|0", 81},
        {"digit 1 inhibited", "81|0|0|0|81|0|0|2", 81},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // ParseRecord picks a half of the record by its second argument: 0 for the square before
        // the change, 1 for the square after it.
        const auto before = GridFileCodec::ParseRecord(c.record, 0).square;
        const auto after = GridFileCodec::ParseRecord(c.record, 1).square;
        GridDocument doc;
        // Starts from the state after the change and then registers the record, as if the change
        // had just been made, so Undo has something true to take back.
        Put(doc, {c.square, after.value, after.locked, after.mask});
        doc.ManageAvails();
        doc.RegUndo(c.record);
        // Looks at the left neighbour, square - 1. That works because none of the squares in the
        // table begins a row. A value of 0 means no digit and can't rule anything out.
        const auto ruledOut = [&](int v) {
            return v > 0 && !doc.Grid().Cells(c.square - 1)->Avail(v);
        };

        EXPECT_EQ(doc.Undo(), c.square);
        EXPECT_EQ(GridFileCodec::SquareOf(*doc.Grid().Cells(c.square)), before);
        EXPECT_EQ(ruledOut(before.value), before.value > 0);
        // With an inhibition alone both values are equal, and there is no old or new digit whose
        // return could be checked.
        if (after.value != before.value) {
            EXPECT_FALSE(ruledOut(after.value));
        }
        EXPECT_EQ(doc.Redo(), c.square);
        EXPECT_EQ(GridFileCodec::SquareOf(*doc.Grid().Cells(c.square)), after);
        EXPECT_EQ(ruledOut(after.value), after.value > 0);
        if (after.value != before.value) {
            EXPECT_FALSE(ruledOut(before.value));
        }
        EXPECT_EQ(doc.Journal().Position(), 1);
    }
}

TEST(GridDocument, ReinitMakesTheClearedDigitsCandidatesAgain) {
    GridDocument doc;
    Put(doc, {2, 6, false, 0});
    // 128 is 2^7, an inhibited 7 in a square without a digit. Reinit has to clear that as well,
    // which the last check of this test shows.
    Put(doc, {3, 0, false, 128});
    doc.ManageAvails();
    ASSERT_FALSE(doc.Grid().Cells(3)->Avail(6));
    doc.Reinit();
    EXPECT_TRUE(doc.Grid().Cells(3)->Avail(6));
    EXPECT_EQ(GridFileCodec::SquareOf(*doc.Grid().Cells(3)), GridFileCodec::Square{});
}

// The file holds the grid section alone, every square in order, whatever stood there before.
TEST(GridDocument, SaveWritesEverySquareOverTheOldFile) {
    TempEnv env;
    const std::string file = env.Path("grille.cv3");
    GridDocument empty;
    ASSERT_TRUE(empty.SaveFile(file));
    // The section name is empty and lines end in CR LF. Empty squares are written out too, so the
    // file has 81 entries whatever the grid holds.
    std::string everyKey = "[]\r\n";
    for (int i = 1; i <= 81; ++i)
        everyKey += std::to_string(i) + "=0|0|0\r\n";
    EXPECT_EQ(ReadWholeFile(file), everyKey);

    // The old file has another section and an entry for square 1. Neither may survive, so the save
    // must replace the file and not merge into it.
    WriteWholeFile(file, "[Autre]\r\nclef=1\r\n[]\r\n1=9|1|0\r\n");
    GridDocument doc;
    Put(doc, {10, 3, true, 0});
    Put(doc, {11, 0, false, 518});
    ASSERT_TRUE(doc.EnterValue(81, 9, Play).Applied());
    ASSERT_TRUE(doc.SaveFile(file));
    const std::string text = ReadWholeFile(file);
    // rfind from position 0 can match only at the very start, so this tests that the text begins
    // with the section and an empty square 1.
    EXPECT_EQ(text.rfind("[]\r\n1=0|0|0\r\n", 0), 0u);
    EXPECT_NE(text.find("\r\n10=3|1|0\r\n11=0|0|518\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n81=9|0|0\r\n"), std::string::npos);
    EXPECT_EQ(text.find("Autre"), std::string::npos);
    EXPECT_TRUE(doc.Path().empty());  // the caller sets it
    // An undo after the save marks the square modified again.
    doc.Undo();
    EXPECT_TRUE(doc.Grid().Cells(81)->Modified());
}

TEST(GridDocument, LoadReadsEveryLayout) {
    // An entry is value|locked|mask. Bit 0 of a mask is dropped as it stands for no digit, and
    // 1022 is the sum of 2^1 to 2^9. A missing header is accepted, a fourth field is ignored, and
    // a value of 12 leaves the square empty.
    const struct {
        const char* name;
        std::string text;
        int square;
        GridFileCodec::Square expected;
    } cases[] = {
        {"header only", "[]\r\n", 40, {}},
        {"no line at all", "", 1, {}},
        {"no header", "5=4|1|0\n6=1|0|0", 5, {4, true, 0}},
        {"key 5 missing", "[]\r\n4=1|0|0\r\n6=2|0|0\r\n", 5, {}},
        {"bit 0 only", "[]\r\n1=0|0|1\r\n", 1, {}},
        {"digit 1", "[]\r\n1=0|0|2\r\n", 1, {0, false, 2}},
        {"all digits", "[]\r\n1=0|0|1022\r\n", 1, {0, false, 1022}},
        {"fourth field", "[]\r\n7=8|1|4|junk\r\n", 7, {8, true, 4}},
        {"value above 9", "[]\r\n7=12|0|0\r\n", 7, {}},
        {"other section", "[x]\r\n3=5|0|0\r\n", 3, {}},
    };
    TempEnv env;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = env.Path("g.cv3");
        WriteWholeFile(file, c.text);
        GridDocument doc;
        ASSERT_TRUE(doc.LoadFile(file));
        EXPECT_EQ(GridFileCodec::SquareOf(*doc.Grid().Cells(c.square)), c.expected);
        // Filling the cells from a file must not leave them marked as modified, or a grid just
        // opened would look changed.
        EXPECT_FALSE(doc.Grid().Modified());
    }
}

TEST(GridDocument, LoadWithoutAFileChangesNothing) {
    TempEnv env;
    GridDocument doc;
    Put(doc, {1, 4, false, 0});
    // A directory exists under its path but can't be read as a grid, so it has to be treated like
    // the absent file.
    std::filesystem::create_directory(env.Path("folder.cv3"));
    for (const std::string& path : {env.Path("absent.cv3"), env.Path("folder.cv3")}) {
        EXPECT_FALSE(doc.LoadFile(path)) << path;
        EXPECT_EQ(doc.Grid().Cells(1)->Value(), 4) << path;
    }
}

// A malformed entry stops the load with its error: the squares before it are read, the others
// and the journal stay.
TEST(GridDocument, LoadStopsAtAMalformedEntry) {
    // Too few fields give error 5, a word where a number belongs gives 13, and the value 300 gives
    // 6. The value 12 is milder: LoadReadsEveryLayout has it load as an empty square.
    const struct {
        const char* entry;
        long number;
    } cases[] = {
        {"3|0", 5}, {"3", 5}, {"a|0|0", 13}, {"300|0|0", 6}, {"3|oui|0", 13},
    };
    TempEnv env;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const std::string file = env.Path("bad.cv3");
        WriteWholeFile(file, std::string("[]\r\n1=5|1|0\r\n2=") + c.entry + "\r\n3=4|0|0\r\n");
        GridDocument doc;
        doc.RegUndo("9|0|0|0|9|1|0|0");
        // Stays 0 if nothing is thrown, so a load that wrongly succeeds fails the comparison with
        // the expected number.
        long thrown = 0;
        try {
            doc.LoadFile(file);
        } catch (const ErrorHandling::AppError& e) {
            thrown = e.Number();
        }
        EXPECT_EQ(thrown, c.number);
        EXPECT_EQ(doc.Grid().Cells(1)->Value(), 5);
        EXPECT_EQ(doc.Grid().Cells(3)->Value(), 0);
        // The journal is reset after the squares have been read, so a load that breaks off leaves
        // the old record in place.
        EXPECT_EQ(doc.Journal().Position(), 1);
    }
}

TEST(GridDocument, ArrowsStopAtTheEdges) {
    // 0 means there is no neighbour. Right of 9 is 0 and not 10, since moves don't wrap to the
    // next row, and starting squares outside 1 to 81 give 0 as well.
    const struct {
        int from;
        Direction direction;
        int to;
    } cases[] = {
        {5, Direction::Down, 14},  {5, Direction::Up, 0},     {9, Direction::Right, 0},
        {81, Direction::Down, 0},  {81, Direction::Right, 0}, {10, Direction::Left, 0},
        {11, Direction::Left, 10}, {40, Direction::Up, 31},   {40, Direction::Right, 41},
        {1, Direction::Left, 0},   {0, Direction::Right, 0},  {82, Direction::Up, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GridDocument::Neighbour(c.from, c.direction), c.to)
            << c.from << " " << static_cast<int>(c.direction);
}

TEST(GridDocument, CaptionIsTheFileNameWithoutItsExtension) {
    EXPECT_EQ(GridDocument::CaptionOf("/home/a/Grille du jour.cv3"), "Grille du jour");
    EXPECT_EQ(GridDocument::CaptionOf("/home/a/grille"), "grille");
    // Just the last dot starts the extension; the earlier ones belong to the name.
    EXPECT_EQ(GridDocument::CaptionOf("grille.du.jour.cv3"), "grille.du.jour");
}

}  // namespace
