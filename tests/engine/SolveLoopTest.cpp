// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/ExcelProcs.h"
#include "services/ErrorHandling.h"
#include "services/IniParamProcs.h"
#include "support/ScriptedPlatform.h"

using namespace ExcelProcs::detail;

namespace {

// Compared as a whole with the text of the box, so accents and the \r line breaks have to match
// exactly.
const char* const Question =
    "Cette grille demande un certain temps pour être résolue. Voulez-vous continuer ?\r\r"
    "Pour plus d'informations, voir le menu Édition/Préférences, onglet Niveau\r"
    "et l'aide associée (appuyez sur F1 lorsque la boite de dialogue est affichée).";

// The givens of a puzzle line, '.' elsewhere.
std::string Givens(const std::string& puzzle) {
    // Empty squares may be written as '0' in a puzzle line; turning them into '.' makes the line
    // comparable with RangeLine.
    std::string line = puzzle;
    std::replace(line.begin(), line.end(), '0', '.');
    return line;
}

// A clock an hour later at every read: every fill attempt is over its minute at its first look,
// before it places anything.
int lateReads = 0;
Clock::time_point EveryAttemptOverItsMinute() {
    // Fixed at the first call, so successive reads give start + 1 h, start + 2 h and so on. Only
    // the distance between reads matters, so the counter can run on from test to test.
    static const Clock::time_point start = Clock::now();
    return start + std::chrono::hours(++lateReads);
}

class SolveLoopTest : public testing::Test {
protected:
    // Runs before every test and sets the state shared by the whole process; TearDown has to undo
    // what is changed here or in a test.
    void SetUp() override {
        ExcelProcs::ResetStats();
        // No fill here takes a millisecond; a short limit keeps a fill that spins from
        // holding the run for a minute.
        SetFillTimeLimit(std::chrono::seconds(5));
        easy = PuzzleFromSet("easy.txt", 1);
        unsolvable = PuzzleFromSet("unsolvable.txt", 1);
    }
    // The time limit, clock and ranges live outside the fixture. The ranges must be detached here
    // because they point to members that are destroyed right after.
    void TearDown() override {
        SetFillTimeLimit(std::chrono::minutes(1));
        SetFillClock(nullptr);
        SetRanges(nullptr, nullptr);
    }
    // Loads the puzzle and runs the loop on it.
    bool Solve(const std::string& puzzle) {
        // Both ranges start afresh, so no text, bold or lock of an earlier call in the same test
        // carries over. SetRanges must come before SolveLoop, which takes no arguments and works
        // on the ranges set.
        problem = RangeClass();
        answer = RangeClass();
        LoadPuzzle(puzzle, problem, answer);
        SetRanges(&problem, &answer);
        // True does not mean solved: the tests below also get true after a cancel, for duplicate
        // givens and for a puzzle without a solution. False is the result when the question is
        // answered No.
        return SolveLoop();
    }
    long Questions() const {
        // The help context tells the attempt-limit question apart from other boxes, such as the
        // one for duplicate givens.
        return std::count_if(Scripted().boxes.begin(), Scripted().boxes.end(),
                             [](const auto& b) { return b.helpContext == 240; });
    }

    std::string easy, unsolvable;
    RangeClass problem, answer;
    FakeProgress progress;
};

TEST_F(SolveLoopTest, SolvesAUniquePuzzleIntoBothRanges) {
    EXPECT_TRUE(Solve(easy));
    const std::string solved = RangeLine(answer);
    EXPECT_TRUE(SolvesPuzzle(solved, easy)) << solved;
    EXPECT_EQ(RangeLine(problem), solved);
    for (int s = 1; s <= 81; ++s) {
        const bool given = easy[static_cast<std::size_t>(s - 1)] != '.';
        // Square s turns into row and column counted from 1: s = 12 gives 11 / 9 + 1 = 2 and 11 %
        // 9 + 1 = 3. Bold must mark the givens alone, in both ranges.
        EXPECT_EQ(answer.Cells((s - 1) / 9 + 1, (s - 1) % 9 + 1).Font().Bold(), given) << s;
        EXPECT_EQ(problem.Cells((s - 1) / 9 + 1, (s - 1) % 9 + 1).Font().Bold(), given) << s;
    }
    EXPECT_FALSE(ExcelProcs::Cancelled());
    EXPECT_TRUE(Scripted().boxes.empty());
}

TEST_F(SolveLoopTest, AttemptLimitYesStartsANewSeriesNoGivesUp) {
    SetFillClock(&EveryAttemptOverItsMinute);
    // One answer per series: Yes after the first 20 attempts, No after the next 20. That makes the
    // 40 attempts, 40 time-limit stops and 2 questions expected below.
    Scripted().answers = {Platform::Answer::Yes, Platform::Answer::No};
    EXPECT_FALSE(Solve(easy));
    ASSERT_EQ(Scripted().boxes.size(), 2u);
    for (const ScriptedPlatform::Box& box : Scripted().boxes) {
        EXPECT_EQ(box.text, Question);
        EXPECT_EQ(box.buttons, Platform::Buttons::YesNo);
        EXPECT_EQ(box.icon, Platform::Icon::Exclamation);
        EXPECT_EQ(box.helpContext, 240);
    }
    EXPECT_EQ(ExcelProcs::Stats().attempts, 40);
    EXPECT_EQ(ExcelProcs::Stats().timeLimitFills, 40);
    EXPECT_EQ(ExcelProcs::Stats().questions, 2);
    // Giving up leaves the givens only, with no digit from a stopped attempt.
    EXPECT_EQ(RangeLine(answer), Givens(easy));
    EXPECT_FALSE(ExcelProcs::NoSolution());
    // 0, 5, .., 100 over the first series; after Yes the count starts again at 1.
    ASSERT_EQ(progress.values.size(), 41u);
    // The 0 reported at the start plus 20 attempts at 5 percent each: index 20 holds 100.
    for (int i = 0; i <= 20; ++i)
        EXPECT_FLOAT_EQ(progress.values[static_cast<std::size_t>(i)], 5.0f * i);
    // The second series reports no 0: index 21 holds 5 again and index 40 holds 100.
    for (int i = 21; i <= 40; ++i)
        EXPECT_FLOAT_EQ(progress.values[static_cast<std::size_t>(i)], 5.0f * (i - 20));
}

TEST_F(SolveLoopTest, ResolLoopSetsTheSeriesLength) {
    struct Case {
        std::optional<std::string> setting;
        std::optional<double> override;
        long attempts;
    };
    // The expected length is 20 + 20 * value: 8 gives 180 and 0.5 gives 30. Of "2 tries" the
    // leading number counts, giving 60, while text without a number and negative values fall back
    // to 20. In the last row the override of 1 wins over the stored 8, giving 40.
    const Case cases[] = {
        {std::nullopt, std::nullopt, 20},
        {"8", std::nullopt, 180},
        {"abc", std::nullopt, 20},
        {"2 tries", std::nullopt, 60},
        {"0.5", std::nullopt, 30},
        {"-3", std::nullopt, 20},
        {"8", 1.0, 40},
    };
    SetFillClock(&EveryAttemptOverItsMinute);
    for (const Case& c : cases) {
        ExcelProcs::ResetStats();
        // Has to come before the answers are set, and it clears the boxes so that one question per
        // case can be expected.
        Scripted().Reset();
        Scripted().answers = {Platform::Answer::No};
        // A row without a setting must delete it, or the value written by an earlier row would
        // still apply.
        if (c.setting)
            IniParamProcs::WriteSetting("Options", "ResolLoop", *c.setting);
        else
            IniParamProcs::DeleteSetting("Options", "ResolLoop");
        ExcelProcs::Overrides overrides;
        // An empty optional leaves the override unset, so the stored setting decides.
        overrides.resolLoop = c.override;
        UseOverrides use(overrides);
        EXPECT_FALSE(Solve(easy));
        EXPECT_EQ(ExcelProcs::Stats().attempts, c.attempts) << c.setting.value_or("(none)");
        EXPECT_EQ(Questions(), 1);
    }
}

TEST_F(SolveLoopTest, EveryAttemptReseeds) {
    SetFillClock(&EveryAttemptOverItsMinute);
    ScriptedRandom random(3);
    UseRandom use(random);
    Scripted().answers = {Platform::Answer::No};
    EXPECT_FALSE(Solve(easy));
    // The default series has 20 attempts, so this is one reseed for each.
    EXPECT_EQ(random.reseeds, 20);
}

TEST_F(SolveLoopTest, HardPuzzlesAreSolvedInOneAttemptWithoutAQuestion) {
    // The sets that made the loop ask most often while every dead end meant a new attempt.
    for (const char* set : {"clue17.txt", "top1465.txt", "expert.txt"})
        for (int line : {1, 2, 77, 500, 1000}) {
            // Reset for every puzzle, as the attempt count checked below is that of a single run.
            ExcelProcs::ResetStats();
            const std::string puzzle = PuzzleFromSet(set, line);
            EXPECT_TRUE(Solve(puzzle));
            EXPECT_TRUE(SolvesPuzzle(RangeLine(answer), puzzle)) << set << " " << line;
            EXPECT_EQ(ExcelProcs::Stats().attempts, 1) << set << " " << line;
        }
    // The boxes are not cleared inside the loops, so this covers all the puzzles at once.
    EXPECT_EQ(Questions(), 0);
}

TEST_F(SolveLoopTest, NoSolutionIsTheVerdictOfTheFirstAttempt) {
    for (int line = 1; line <= 50; ++line) {
        ExcelProcs::ResetStats();
        const std::string puzzle = PuzzleFromSet("unsolvable.txt", line);
        // An unsolvable puzzle is a regular end of the loop: it returns true, and NoSolution
        // carries the verdict.
        EXPECT_TRUE(Solve(puzzle));
        EXPECT_TRUE(ExcelProcs::NoSolution()) << line;
        EXPECT_FALSE(ExcelProcs::Cancelled());
        EXPECT_EQ(ExcelProcs::Stats().attempts, 1) << line;
        // Neither range may keep a digit that was tried on the way to the verdict.
        EXPECT_EQ(RangeLine(answer), Givens(puzzle)) << line;
        EXPECT_EQ(RangeLine(problem), Givens(puzzle)) << line;
    }
    EXPECT_TRUE(Scripted().boxes.empty());
    // The verdict lasts until the next run.
    EXPECT_TRUE(Solve(easy));
    // The easy puzzle solved just before has to clear the flag left by the last unsolvable one.
    EXPECT_FALSE(ExcelProcs::NoSolution());
}

TEST_F(SolveLoopTest, SeveralSolutionsGiveARandomOneOfThem) {
    const std::string puzzle = PuzzleFromSet("two_solutions.txt", 1);
    std::set<std::string> answers;
    // Each seed gets its own generator, in use only within this pass of the loop.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        ExcelProcs::StreamRandom random(seed);
        UseRandom use(random);
        EXPECT_TRUE(Solve(puzzle));
        EXPECT_TRUE(SolvesPuzzle(RangeLine(answer), puzzle));
        answers.insert(RangeLine(answer));
    }
    // The set drops repeated answers, so a size of 2 means that each solution turned up at least
    // once in the 40 runs. A solver that favoured one search order would leave it at 1.
    EXPECT_EQ(answers.size(), 2u);
}

// Whatever the answer range held before is gone: its texts, bold and locked marks start again
// from the problem's givens, and a solve writes over it as over an empty range.
TEST_F(SolveLoopTest, AStaleAnswerRangeStartsFromTheGivens) {
    // With the window hidden the run is cancelled before any attempt, which shows the answer range
    // as it is prepared; with it visible the same preparation is followed by a solve.
    for (bool shown : {false, true}) {
        problem = RangeClass();
        answer = RangeClass();
        // The steps of Solve are repeated by hand because the stale marks have to go in between
        // loading and running.
        LoadPuzzle(easy, problem, answer);
        const char* const stale[] = {"7", "12", "", "x", "05"};
        for (int s = 1; s <= 81; ++s) {
            clsXlCellClass& a = answer.Cells((s - 1) / 9 + 1, (s - 1) % 9 + 1);
            // The five texts alternate over the squares: s = 1 gets "12", s = 5 gets "7". Valid
            // digits, text and numbers out of range all have to vanish.
            a.SetValue(stale[s % 5]);
            a.Font().SetBold(true);
            a.SetLocked(true);
        }
        progress.visible = shown;
        SetRanges(&problem, &answer);
        EXPECT_TRUE(SolveLoop());
        if (shown)
            EXPECT_TRUE(SolvesPuzzle(RangeLine(answer), easy)) << RangeLine(answer);
        else
            EXPECT_EQ(RangeLine(answer), easy);
        EXPECT_EQ(RangeLine(problem), shown ? RangeLine(answer) : easy);
        for (int s = 1; s <= 81; ++s) {
            const bool given = easy[static_cast<std::size_t>(s - 1)] != '.';
            const clsXlCellClass& a = answer.Cells((s - 1) / 9 + 1, (s - 1) % 9 + 1);
            EXPECT_EQ(a.Font().Bold(), given) << s;
            // Locks belong to the problem range; in the answer even the givens end up unlocked.
            EXPECT_FALSE(a.Locked()) << s;
            EXPECT_EQ(problem.Cells((s - 1) / 9 + 1, (s - 1) % 9 + 1).Locked(), given) << s;
        }
    }
}

TEST_F(SolveLoopTest, DuplicateGivensStopBeforeAnyAttempt) {
    std::string puzzle(81, '.');
    puzzle[0] = '5';
    puzzle[8] = '5';
    // A harmless third given, there to show that the answer range receives all givens even when
    // the loop stops on a repeat.
    puzzle[40] = '3';
    EXPECT_TRUE(Solve(puzzle));
    ASSERT_EQ(Scripted().boxes.size(), 1u);
    EXPECT_EQ(Scripted().boxes[0].text, "Duplicate entry of Value 5 in Row 1, Column 1");
    // The check for repeats comes before the attempts, so not even one is counted.
    EXPECT_EQ(ExcelProcs::Stats().attempts, 0);
    EXPECT_EQ(RangeLine(answer), puzzle);
}

// A repeat in any kind of unit stops the loop, reported at its first square in scan order; the
// same digit in different units is no repeat.
TEST_F(SolveLoopTest, RepeatsInEveryKindOfUnitStopBeforeAnyAttempt) {
    // Squares 20 and 26 are columns 2 and 8 of row 3; 34 and 70 are rows 4 and 8 of column 7.
    // Squares 31 and 42 share only the middle block, being row 4, column 4 and row 5, column 6.
    // The four of the last case have no row, column or block in common.
    const struct {
        const char* name;
        std::vector<int> squares;  // 1..81
        char digit;
        const char* message;  // nullptr: solved without a message
    } cases[] = {
        {"row", {20, 26}, '9', "Duplicate entry of Value 9 in Row 3, Column 2"},
        {"column", {34, 70}, '4', "Duplicate entry of Value 4 in Row 4, Column 7"},
        {"block", {31, 42}, '2', "Duplicate entry of Value 2 in Row 4, Column 4"},
        {"apart", {1, 13, 25, 29}, '7', nullptr},
    };
    for (const auto& c : cases) {
        // Boxes and statistics are cleared per case, since the checks below expect those of one
        // run.
        Scripted().boxes.clear();
        ExcelProcs::ResetStats();
        std::string puzzle(81, '.');
        for (int s : c.squares)
            puzzle[static_cast<std::size_t>(s - 1)] = c.digit;
        // A repeat that slipped through would start attempts: each one ends at once, and the
        // question after them is answered No.
        SetFillClock(c.message ? &EveryAttemptOverItsMinute : nullptr);
        Scripted().answers = {Platform::Answer::No};
        EXPECT_TRUE(Solve(puzzle)) << c.name;
        if (c.message) {
            ASSERT_EQ(Scripted().boxes.size(), 1u) << c.name;
            EXPECT_EQ(Scripted().boxes[0].text, c.message) << c.name;
            EXPECT_EQ(ExcelProcs::Stats().attempts, 0) << c.name;
            EXPECT_EQ(RangeLine(answer), puzzle) << c.name;
        } else {
            EXPECT_TRUE(Scripted().boxes.empty()) << c.name;
            EXPECT_TRUE(SolvesPuzzle(RangeLine(answer), puzzle)) << c.name;
        }
    }
}

TEST_F(SolveLoopTest, AHiddenOrMissingWindowCancelsBeforeTheFirstAttempt) {
    // A hidden window is how the loop learns of a cancel; it still returns true.
    progress.visible = false;
    EXPECT_TRUE(Solve(easy));
    EXPECT_TRUE(ExcelProcs::Cancelled());
    EXPECT_EQ(RangeLine(answer), easy);

    // Having no window at all has to count as a cancel too.
    ExcelProcs::SetProgressSink(nullptr);
    EXPECT_TRUE(Solve(easy));
    EXPECT_TRUE(ExcelProcs::Cancelled());
    EXPECT_EQ(RangeLine(answer), easy);
    // Nothing resets the statistics between the two runs, so the 0 holds for both.
    EXPECT_EQ(ExcelProcs::Stats().attempts, 0);
    // Puts the fixture's window back, as the sink is shared state that the test had taken away.
    ExcelProcs::SetProgressSink(&progress);
}

TEST_F(SolveLoopTest, CancelDuringAnAttemptStopsAtTheNext) {
    SetFillClock(&EveryAttemptOverItsMinute);
    // Hides the window while the first attempt is running. The late clock ends that attempt
    // without a result, and the loop notices the cancel before starting the second.
    Scripted().onYield = [this] { progress.visible = false; };
    EXPECT_TRUE(Solve(easy));
    EXPECT_TRUE(ExcelProcs::Cancelled());
    EXPECT_EQ(ExcelProcs::Stats().attempts, 1);
    EXPECT_EQ(Questions(), 0);
    EXPECT_EQ(RangeLine(answer), Givens(easy));
}

TEST_F(SolveLoopTest, AnAttemptThatCompletesAfterTheCancelStillAnswers) {
    // Here the normal clock lets the attempt finish although the window is already hidden; the
    // solution found is kept and the run does not count as cancelled.
    Scripted().onYield = [this] { progress.visible = false; };
    EXPECT_TRUE(Solve(easy));
    EXPECT_TRUE(SolvesPuzzle(RangeLine(answer), easy));
    EXPECT_FALSE(ExcelProcs::Cancelled());
}

TEST_F(SolveLoopTest, EmptyProblemGivesACompleteGrid) {
    // Without givens there is nothing to match, so any complete valid grid passes.
    EXPECT_TRUE(Solve(std::string(81, '.')));
    EXPECT_TRUE(SolvesPuzzle(RangeLine(answer), std::string(81, '.'))) << RangeLine(answer);
}

TEST_F(SolveLoopTest, ANonNumericGivenFails) {
    problem = RangeClass();
    answer = RangeClass();
    // Written straight into the range, as Solve would load a puzzle line over it.
    problem.Cells(3, 3).SetValue("x");
    SetRanges(&problem, &answer);
    try {
        SolveLoop();
        // Reached only if the loop returns; the type mismatch is expected as an exception, not as
        // a message box.
        FAIL() << "no failure";
    } catch (const ErrorHandling::AppError& e) {
        EXPECT_EQ(e.Number(), ErrorHandling::errTypeMismatch);
    }
}

TEST_F(SolveLoopTest, AnAttemptOverItsMinuteIsFollowedByAnother) {
    // The first attempt stops on its time limit; the second one has all the time it needs.
    lateReads = 0;
    SetFillClock([]() -> Clock::time_point {
        static const Clock::time_point start = Clock::now();
        // Reads 1 and 2 give start + 1 h and start + 2 h, an hour apart, so the first attempt is
        // over its limit. From read 3 on the clock stands still at start and no time passes for
        // the second attempt.
        return lateReads++ < 2 ? start + std::chrono::hours(lateReads) : start;
    });
    EXPECT_TRUE(Solve(std::string(81, '.')));
    EXPECT_TRUE(SolvesPuzzle(RangeLine(answer), std::string(81, '.'))) << RangeLine(answer);
    EXPECT_EQ(RangeLine(problem), RangeLine(answer));
    EXPECT_EQ(ExcelProcs::Stats().timeLimitFills, 1);
    EXPECT_EQ(ExcelProcs::Stats().attempts, 2);
}

}  // namespace
