// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

#include "engine/RatedGenerator.h"

class RangeClass;

// The solving and generation engine. It keeps one engine state for the whole program, so runs
// must never overlap. It reaches the progress window only through ProgressSink, and the
// questions and the yield to the user interface only through the platform layer.
namespace ExcelProcs {

// The progress window as the engine sees it.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual bool ProgressVisible() const = 0;
    virtual void SetProgress(float percent) = 0;
};

// The progress window now shown, or nullptr (which counts as a hidden window).
void SetProgressSink(ProgressSink* sink);
ProgressSink* CurrentProgressSink();

// Told when an engine run starts and when it ends (also when it fails), so that the program
// can refuse, for the length of a run, everything that could enter the engine again or free what
// it works on: the engine yields to the user interface while it runs.
class RunObserver {
public:
    virtual ~RunObserver() = default;
    virtual void RunStarted() = 0;
    virtual void RunEnded() = 0;
};
// Installs the observer (nullptr: none). Returns the previous one.
RunObserver* SetRunObserver(RunObserver* observer);

// True while an entry runs. Runs never overlap: an entry called during a run fails with error 5
// before it touches the engine state.
bool Running();

// Solves the givens (non-empty texts) of problem into answer. False only when the user answered
// No at an attempt-limit question; read the answer range, Cancelled and NoSolution for the rest.
bool SolveSheet(RangeClass& problem, RangeClass& answer);
// Generates a puzzle: clues bold and locked in clues, the full solution in answer. True also
// when the user cancelled (read Cancelled); the exact count accepts the puzzle, so no
// attempt-limit question is asked and the result is never false. With "RatedLevels" set (or a
// band in the overrides) the level is a band of reasoning and the puzzle comes from the rated
// generator.
bool CreateSheet(RangeClass& clues, RangeClass& answer);

// The band and rating of the last puzzle CreateSheet made by its band, or nothing when the last
// one came by clue count.
struct RatedCreation {
    RatedGenerator::Band band = RatedGenerator::Band::Medium;
    Techniques::Rating rating;
};
std::optional<RatedCreation> LastRatedCreation();

// True once the last solver run found the progress window hidden.
bool Cancelled();
// True once the last solver run proved that its givens have no solution: an attempt tried every
// choice and none led to a complete board.
bool NoSolution();

// The attempt-limit question and its help topic.
extern const char* const AttemptLimitQuestion;
inline constexpr int AttemptLimitHelpContext = 240;

// The engine's source of uniform numbers in [0, 1). Reseed starts a sequence that no earlier
// reseed of the same source produced.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual float Next() = 0;
    virtual void Reseed() = 0;
};

// A permuted congruential generator. Reseeding takes a fresh stream (the reseed counter) and a
// fresh start (the base mixed with the counter), so no two reseeds replay each other even when
// the base does not change.
class StreamRandom : public RandomSource {
public:
    explicit StreamRandom(std::uint64_t base) : mBase(base) { Reseed(); }
    float Next() override;
    void Reseed() override;

protected:
    // The base of the next reseed; the engine's own generator reads the clock here.
    virtual std::uint64_t Base() { return mBase; }

private:
    std::uint64_t mBase;
    std::uint64_t mState = 0;
    std::uint64_t mStream = 1;
    std::uint64_t mCounter = 0;
};

// Installs the source of every draw (nullptr: the engine's clock-seeded generator). Returns the
// previous one. A source seeded from a fixed number makes generation reproducible.
RandomSource* SetRandomSource(RandomSource* source);
// The source installed (nullptr: the engine's own).
RandomSource* CurrentRandomSource();

// Values that stand in for the settings: the command-line tool reads its flags or the settings
// once, instead of a settings read per solve. An empty field reads the setting at its point of
// use ("LevelValue" at every clue choice, "ResolLoop" at every solver loop).
struct Overrides {
    std::optional<int> level;
    std::optional<double> resolLoop;
    std::optional<bool> ratedLevels;           // "RatedLevels"
    std::optional<RatedGenerator::Band> band;  // this band, whatever the level and setting
};
void SetOverrides(const Overrides& overrides);
const Overrides& CurrentOverrides();

// Counters since the last reset.
struct Statistics {
    long long attempts = 0;            // fills started, by the solver and by the generator
    long long questions = 0;           // attempt-limit questions asked
    long long deadEnds = 0;            // squares left without an open mark, each undone
    long long stuckFills = 0;          // guesses taken although no square had one GuessAllowed
    long long timeLimitFills = 0;      // fills stopped by their time limit
    long long noSolution = 0;          // fills that tried every choice without completing
    long long backtracks = 0;          // choices taken back to try their next candidate
    long long rejectedCandidates = 0;  // clue choices rejected: several solutions
};
const Statistics& Stats();
void ResetStats();

// The primitives the entries are built from, open to tests. They act on the one engine state.
namespace detail {

using Clock = std::chrono::steady_clock;

// Geometry.
int CellRow(int s);
int CellCol(int s);
int BlockBand(int b);
int BlockStack(int b);
int CellBlock(int s);
int BlockCell(int b, int k);

// The board as its table: Board(s, 0) is the value of s, Board(s, d) is +d while d is open in s
// and -d once closed. SetBoard writes one entry (a mark takes its sign from value).
int Board(int s, int d);
void SetBoard(int s, int d, int value);

void ResetBoard();
void PlaceValue(int s, int v);
void ExcludeInRow(int r, int d);
void ExcludeInCol(int c, int d);
void ExcludeInBlock(int b, int d);
int CandidateCount(int s);
bool HasEmptyCell();
int CountInRow(int r, int v);
int CountInCol(int c, int v);
int RandomBetween(int lo, int hi);
void Reseed();

// The ranges the entries work on.
void SetRanges(RangeClass* problem, RangeClass* answer);
void ClearProblemRange();
void ClearAnswerRange();
void ClearRanges();
bool CheckDuplicates();

// The fill.
struct DigitList {
    std::array<int, 9> digits{};
    int count = 0;
};
// A randomized depth-first search over the board. Each pass places the singles, or guesses as
// the draws say; a dead end goes back to the last guess and tries its next candidate there. A
// second board with the singles of rows and columns also placed sees dead ends sooner, and ends
// the search once the guesses fix the answer. True when the board is complete, the time limit
// passed or Cancelled is set; false once every choice is exhausted, which proves there is no
// solution.
bool FillBoard();
// The guess of a pass with no single: the square PickGuessCell draws and its candidates in the
// order they are tried, those GuessAllowed passes first. A count of 0: none passed while another
// square could, and the next pass draws again.
struct Guess {
    int square = 0;
    std::array<std::uint8_t, 9> order{};
    int count = 0;
};
Guess DrawGuess();
int FindSingle(int& digit);
int PickGuessCell();
DigitList ShuffledCandidates(int s);
bool GuessAllowed(int s, int d);
bool RowOffers(int r, int d);
bool ColOffers(int c, int d);

// The solver loop.
bool SolveLoop();
void LoadGivens();
void SetCancelled(bool cancelled);

// Clue choice and generation.
void ChooseClues();
bool MakePuzzle();
void SeedBlocks();
void FillBlockRandomly(int b);
// The band a generation is to meet: the overrides' band, else with "RatedLevels" set that of
// the level; nothing for the generation by clue count.
std::optional<RatedGenerator::Band> RatedBand();
// A puzzle of the band from the rated generator, into both ranges; between two steps the
// window is live and read, and Annuler stops as it does for the clue count.
bool MakeRatedPuzzle(RatedGenerator::Band band);

// The fill's time limit (one minute) and its clock (nullptr: the steady clock), for tests that
// must not wait for it.
void SetFillTimeLimit(Clock::duration limit);
void SetFillClock(Clock::time_point (*now)());

}  // namespace detail

}  // namespace ExcelProcs
