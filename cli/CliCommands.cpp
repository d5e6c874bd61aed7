// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliCommands.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>

#include "cli/CliExplain.h"
#include "cli/CliPlatform.h"
#include "cli/CliRating.h"
#include "cli/InputFile.h"
#include "cli/PuzzleReader.h"
#include "cli/PuzzleReport.h"
#include "cli/WorkerPool.h"
#include "document/GridFileCodec.h"
#include "engine/ExcelProcs.h"
#include "engine/RatedGenerator.h"
#include "engine/Search.h"
#include "model/EngineHandOver.h"
#include "services/Conversions.h"
#include "services/ErrorHandling.h"
#include "services/FilesPaths.h"
#include "services/Settings.h"

namespace CliCommands {

namespace {

// The limits and defaults named in this text are plain words, repeated from Options, ParseOptions,
// MaxJobs and MinRatingTries; changing one of those means changing the text as well. The marker
// @TECHNIQUES@ stands alone on its line and is filled in by HelpText.
const char* const HelpTemplate =
    R"(Usage: corvane-cli COMMAND [OPTIONS] [FILE|-]

Solves, checks and generates Sudoku puzzles with the engine of Corvane.

Commands:
  generate   Generates puzzles and prints each as one line of 81 characters, row by
             row: digits for the givens, '.' for empty squares.
  solve      Reads puzzles and prints one answer line per puzzle ('.' where the
             engine left a square empty). A puzzle with one solution gets it
             from the exact search; one with several, one drawn by the
             engine's randomized solver.
  check      Reads puzzles and prints one word per puzzle from an exact solution
             count: unique, multiple, none, or invalid (a given repeats in a row,
             column or block).
  rate       Reads puzzles and prints one line per puzzle: the hardest technique a
             player needs and its rating, the puzzle's rating, from 1.0 (a single)
             to about 11 (long forcing chains; 12.0 when only a guess goes on), as
             in "aic 6.6"; "none" for a puzzle without solution, "invalid" for
             repeated givens. Uniqueness techniques count only for a puzzle with
             one solution.
  explain    Reads puzzles and prints the solution path of each, one step per
             line, in the French of the hints ("12. Chaîne XY L3C4=5 - ... :
             on retire 5 de L5C4"); squares are named LrCc (row r, column c).
             A blank line separates puzzles; "none" and "invalid" as for rate.

Input (solve, check, rate, explain): FILE, or standard input when FILE is '-' or
missing. Either puzzle lines (81 characters, '1'-'9' for givens, '.' or '0' for
empty squares; blank lines and lines starting with '#' are skipped), blocks of
nine lines of nine such characters (blanks allowed between them), or one Corvane
grid file (.cv3), whose locked squares are the givens. Pipes, FIFOs and /dev/fd/N
are read as streams; input larger than 256 MiB, input without a puzzle and a grid
file that Corvane would not open are refused.

Options:
  --level L          generate: difficulty 7 (Débutant), 6 (Facile), 5 (Moyen) or
                     4 (Difficile). Default: the setting LevelValue.
  --count N          generate: the number of puzzles (default 1).
  --seed S           generate, solve: draw from a generator seeded with S (an
                     unsigned integer), so a run can be repeated exactly; puzzle
                     i (from 0) draws from S + i.
  --cv3 FILE         generate: writes the one puzzle as a grid file, givens
                     locked, instead of printing it (only with --count 1).
  --min-rating T     generate: keeps generating at the level until a puzzle needs
                     technique T or a harder one (but no guessing, unless T is
                     guess), at most 100000 tries per puzzle. T is one of
@TECHNIQUES@
  --rating A-B       generate: puzzles whose rating (as rate gives it) lies from A
                     to B, both from 1.0 to 12.0, as in 4.0-5.5: a complete grid
                     is dug square by square while the solution stays unique and
                     the rating stays at most B, and kept once it reaches A.
  --technique T      generate: puzzles whose hardest step is technique T (one of
                     the keys above).
  --rated            generate: the level is a band of techniques instead of a
                     clue count: 7 singles only, 32 givens or more; 6 singles
                     only, 31 givens or fewer; 5 an intersection or a pair or
                     triple and nothing harder; 4 a fish, wing, single-digit
                     pattern, colouring, uniqueness step or chain, and no
                     forcing chain or guess (the setting RatedLevels in Corvane).
  --minimal          generate, with --rating or --technique: only puzzles from
                     which no given can be taken without a second solution.
  --max-seconds S    generate, with --rating, --technique or --rated: give a
                     puzzle up after S seconds (default 60), say so on standard
                     error and go on with the next.
  --max-questions K  generate, solve: the engine asks whether to go on after a
                     series of failed attempts; answer yes K times per puzzle
                     (default 100), then no, which ends that puzzle.
  --resol-loop R     generate, solve: the attempts per series are (R + 1) x 20.
                     Default: the setting ResolLoop.
  --stats            generate, solve, check: at the end, write one JSON object
                     to standard error: count, median_ms, p90_ms, max_ms (time
                     of all the command does for one puzzle), attempts (fills
                     started), questions, dead_ends (dead ends met and undone),
                     stuck_fills (guesses taken although the fill's rule
                     allowed none), time_limit_fills, no_solution (fills that
                     proved a puzzle has no solution), backtracks (guesses taken
                     back), rejected_candidates (clue choices with several
                     solutions) and guesses (guesses of the exact count).
                     With --min-rating the time per puzzle counts every try.
                     rate: the distribution as one JSON object on standard error:
                     count, total_ms, unrated, bands (puzzles per rating band,
                     "6.0-6.9" and so on, "guess" apart), hardest (puzzles per
                     hardest technique), median_rating and max_rating.
  --jobs N           generate, solve, check: spread the puzzles over N worker
                     processes (default 1, at most 256). The output keeps the
                     input order, and with --seed it does not depend on N.
  --json             explain: one JSON object per puzzle and line instead, its
                     "steps" each with technique, rating, text, squares, digits,
                     houses, placement, removals, nodes (digit, squares, on),
                     links (from, to, kind strong or weak), colours, fins, sets.
  -h, --help         Shows this text.

The settings LevelValue and ResolLoop are read once, from the settings file of
Corvane ($CORVANE_INI when set), unless --level or --resol-loop is given.
solve says on standard error, one line each naming the input line, what happened
to a puzzle that did not get its one answer: "no solution" (the line is printed
with its givens only), "several solutions: one of them printed", or "not solved"
with the reason; duplicate givens give the engine's message instead.

Exit status:
  0  every puzzle was solved (one with several solutions too), generated,
     rated or explained, or (check) is unique
  1  a puzzle stayed unsolved, invalid or without solution, a generation was
     abandoned (one line on standard error each), (check) a puzzle is not
     unique, or (rate, explain) a puzzle has no solution
  2  bad usage, unreadable or refused input, or unwritable output (with a
     message on standard error)
)";

// The technique keys, wrapped under the option's description.
std::string TechniqueLines() {
    // Twenty blanks here, plus the blank that opens each word, put the keys in the same column as
    // the other option descriptions.
    std::string out, line = "                    ";
    for (const Techniques::Entry& e : Techniques::Table()) {
        const std::string word =
            " " + std::string(e.key) + (e.id == Techniques::Technique::Guess ? "." : ",");
        // The word's length already includes its leading blank and its comma, so a line holds at
        // most 80 characters. At 75 characters " aic," still fits exactly, and a longer word
        // starts a new line.
        if (line.size() + word.size() > 80) {
            out += line + "\n";
            line = "                    ";
        }
        line += word;
    }
    // The last line goes back without a line break because the template has one right after the
    // marker.
    return out + line;
}

}  // namespace

std::string HelpText() {
    std::string text = HelpTemplate;
    const std::string mark = "@TECHNIQUES@";
    // The marker has to be present in the template: without it find returns npos and replace
    // throws std::out_of_range.
    text.replace(text.find(mark), mark.size(), TechniqueLines());
    return text;
}

namespace {

constexpr int MaxJobs = 256;

// Not derived from std::exception, so Run can tell a usage mistake from an engine or system error.
// It gives the message with a pointer to --help and the status ExitUsage. ApplySettings throws it
// too, for a bad level in the settings.
struct UsageError {
    std::string message;
};

// An empty optional means that the option was not given, which the checks in ParseOptions rely on.
// The plain numbers carry their defaults instead, so those checks can only see whether a value
// differs from its default.
struct Options {
    std::string command;
    std::optional<int> level;
    long count = 1;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> cv3;
    std::optional<Techniques::Technique> minRating;
    std::optional<std::pair<int, int>> rating;  // tenths
    std::optional<Techniques::Technique> technique;
    bool rated = false;
    bool minimal = false;
    long maxSeconds = 60;
    bool stats = false;
    bool json = false;
    long maxQuestions = 100;
    std::optional<double> resolLoop;
    int jobs = 1;
    std::optional<std::string> file;
    bool help = false;
};

// The whole text must be the number: "7x", an empty text, a leading blank or plus sign and a value
// too large for T are all refused. For the unsigned seed a minus sign is refused as well, so -1
// does not wrap round to a huge number.
template <class T>
T ParseInteger(const std::string& option, const std::string& text, T lowest, T highest) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < lowest || value > highest)
        throw UsageError{option + " needs an integer from " + std::to_string(lowest) + " to " +
                         std::to_string(highest) + ", not '" + text + "'"};
    return value;
}

Techniques::Technique ParseMinRating(const std::string& text) {
    if (const auto t = CliRating::ParseMinRating(text)) return *t;
    throw UsageError{"--min-rating needs a technique (" + CliRating::KeyList() + "), not '" + text +
                     "'"};
}

// "4.0-5.5" (or with commas) in tenths, from 1.0 to 12.0.
std::pair<int, int> ParseRatingRange(const std::string& text) {
    // Works in whole tenths, which keeps later comparisons exact. "5,5" becomes "5.5" and then 55,
    // and "4" gives 40. "4." and "4.25" are refused because exactly one digit must follow a point.
    const auto tenths = [&](std::string part) -> std::optional<int> {
        std::replace(part.begin(), part.end(), ',', '.');
        const std::size_t dot = part.find('.');
        // Without a point dot is npos, and substr then returns the entire part.
        const std::string whole = part.substr(0, dot);
        const std::string tenth = dot == part.npos ? "0" : part.substr(dot + 1);
        if (whole.empty() || whole.size() > 2 || tenth.size() != 1) return std::nullopt;
        if (!std::all_of(whole.begin(), whole.end(), ::isdigit) || !::isdigit(tenth[0]))
            return std::nullopt;
        return std::stoi(whole) * 10 + (tenth[0] - '0');
    };
    // The first dash divides the range, so "4.0-5.5" gives 40 and 55. A text without a dash, or
    // with nothing on one side of it, leaves a bound empty and ends in the error below.
    const std::size_t dash = text.find('-');
    const auto low = dash == text.npos ? std::nullopt : tenths(text.substr(0, dash));
    const auto high = dash == text.npos ? std::nullopt : tenths(text.substr(dash + 1));
    if (!low || !high || *low < 10 || *high > 120 || *low > *high)
        throw UsageError{
            "--rating needs a range A-B of ratings from 1.0 to 12.0, A not above "
            "B, as in 4.0-5.5, not '" +
            text + "'"};
    return {*low, *high};
}

Techniques::Technique ParseTechnique(const std::string& text) {
    if (const auto t = Techniques::FromKey(text)) return *t;
    throw UsageError{"--technique needs a technique (" + CliRating::KeyList() + "), not '" + text +
                     "'"};
}

// Works in two passes: the loop reads each argument by itself, and the checks after it look at
// combinations. The order of the options on the command line therefore does not matter, and of a
// repeated option the last value counts.
Options ParseOptions(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        if (arg == "-h" || arg == "--help") {
            o.help = true;
            continue;
        }
        // A bare "--" is too short for this branch and is refused further down as an unknown
        // option.
        if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            std::string name = arg;
            std::optional<std::string> value;
            // Splits at the first equals sign, so "--level=5" gives "--level" and "5", and a file
            // name after --cv3= may itself contain one.
            if (const std::size_t eq = arg.find('='); eq != arg.npos) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
            }
            if (name == "--json") {
                if (value) throw UsageError{"--json takes no value"};
                o.json = true;
                continue;
            }
            if (name == "--stats" || name == "--rated" || name == "--minimal") {
                if (value) throw UsageError{name + " takes no value"};
                (name == "--stats" ? o.stats : name == "--rated" ? o.rated : o.minimal) = true;
                continue;
            }
            // This list and the chain of tests below must name the same options. The chain's final
            // else takes whatever is left, which is --resol-loop; a name added here without a
            // branch of its own would be stored as resolLoop.
            static const char* const valued[] = {"--level",       "--count",         "--seed",
                                                 "--cv3",         "--max-questions", "--resol-loop",
                                                 "--jobs",        "--rating",        "--technique",
                                                 "--max-seconds", "--min-rating"};
            if (std::find(std::begin(valued), std::end(valued), name) == std::end(valued))
                throw UsageError{"unknown option " + name};
            if (!value) {
                if (i + 1 >= args.size()) throw UsageError{name + " needs a value"};
                // The next argument is taken as it stands, even if it begins with a dash, and the
                // loop then passes over it.
                value = args[++i];
            }
            if (name == "--level")
                o.level = ParseInteger<int>(name, *value, 4, 7);
            else if (name == "--count")
                o.count = ParseInteger<long>(name, *value, 1, 100000000);
            else if (name == "--seed")
                o.seed = ParseInteger<std::uint64_t>(name, *value, 0, UINT64_MAX);
            else if (name == "--cv3")
                o.cv3 = *value;
            else if (name == "--min-rating")
                o.minRating = ParseMinRating(*value);
            else if (name == "--jobs")
                o.jobs = ParseInteger<int>(name, *value, 1, MaxJobs);
            else if (name == "--rating")
                o.rating = ParseRatingRange(*value);
            else if (name == "--technique")
                o.technique = ParseTechnique(*value);
            else if (name == "--max-seconds")
                o.maxSeconds = ParseInteger<long>(name, *value, 1, 86400);
            else if (name == "--max-questions")
                o.maxQuestions = ParseInteger<long>(name, *value, 0, 1000000000);
            else
                o.resolLoop = ParseInteger<int>(name, *value, 0, 1000);
            continue;
        }
        // A single "-" is let through, since it stands for standard input and is stored as the
        // file name below.
        if (arg.size() > 1 && arg[0] == '-') throw UsageError{"unknown option " + arg};
        // Position alone decides: the first plain word is the command and the second the input
        // file. Whether the command exists is checked after the loop.
        if (o.command.empty()) {
            o.command = arg;
        } else if (!o.file) {
            o.file = arg;
        } else {
            throw UsageError{"more than one input file"};
        }
    }
    // Returns before the combination checks, so --help works without a command. An unknown or
    // malformed option has already thrown by this point.
    if (o.help) return o;
    if (o.command.empty()) throw UsageError{"no command"};
    if (o.command != "generate" && o.command != "solve" && o.command != "check" &&
        o.command != "rate" && o.command != "explain")
        throw UsageError{"unknown command '" + o.command + "'"};
    const bool generate = o.command == "generate";
    const bool check = o.command == "check";
    if (generate && o.file) throw UsageError{"generate reads no input"};
    // For count and maxSeconds only a departure from the default is visible, so "solve --count 1"
    // passes while "solve --count 2" is refused.
    if (!generate && (o.level || o.count != 1 || o.cv3 || o.minRating || o.rating || o.technique ||
                      o.rated || o.minimal || o.maxSeconds != 60))
        throw UsageError{
            "--level, --count, --cv3, --min-rating, --rating, --technique, --rated, "
            "--minimal and --max-seconds belong to generate"};
    // Counts how many of the four ways to choose a puzzle were given. Generate and TargetText
    // depend on there being at most one.
    if ((o.rating ? 1 : 0) + (o.technique ? 1 : 0) + (o.rated ? 1 : 0) + (o.minRating ? 1 : 0) > 1)
        throw UsageError{"--rating, --technique, --rated and --min-rating exclude each other"};
    if (o.minimal && !o.rating && !o.technique)
        throw UsageError{"--minimal goes with --rating or --technique"};
    // Both go to GenerateByRating, which does not use a level. --rated is missing here because it
    // reads the level as a band of techniques.
    if ((o.rating || o.technique) && o.level)
        throw UsageError{"--rating and --technique need no --level"};
    if (o.command == "rate" && (o.seed || o.resolLoop || o.maxQuestions != 100 || o.jobs != 1))
        throw UsageError{"rate takes no option besides --stats and its input"};
    if (o.json && o.command != "explain") throw UsageError{"--json belongs to explain"};
    if (o.command == "explain" &&
        (o.seed || o.stats || o.resolLoop || o.maxQuestions != 100 || o.jobs != 1))
        throw UsageError{"explain takes no option besides --json and its input"};
    if (check && (o.seed || o.resolLoop || o.maxQuestions != 100))
        throw UsageError{"check takes no option besides --stats, --jobs and its input"};
    // One grid file holds one puzzle, and with a larger count each puzzle would overwrite the one
    // before.
    if (o.cv3 && o.count != 1) throw UsageError{"--cv3 writes one puzzle: --count must be 1"};
    return o;
}

// A missing file name and "-" both mean the given stream. The same size limit applies to either
// source, and on failure the message is left in error for Run to print.
bool ReadInput(const Options& o, std::istream& in, std::string& text, std::string& error) {
    if (!o.file || *o.file == "-")
        return InputFile::ReadStream(in, InputFile::MaxInputSize, text, error);
    return InputFile::ReadPath(*o.file, InputFile::MaxInputSize, text, error);
}

// The puzzles of the input, or false with the message: the input must hold at least one, and a
// grid file must be one the program would open.
bool InputPuzzles(const Options& o, const std::string& text,
                  std::vector<PuzzleReader::Puzzle>& puzzles, std::string& error,
                  std::vector<long>* lines = nullptr) {
    const std::string name = o.file && *o.file != "-" ? *o.file : "input";
    if (PuzzleReader::LooksLikeGridFile(text)) {
        // Tested before the puzzles are read, so a damaged grid file is refused with the codec's
        // reason and not with a reader's message about puzzle lines.
        if (const auto reason = GridFileCodec::NotAGridReason(text)) {
            error = name + " is not a Corvane grid file: " + *reason;
            return false;
        }
    }
    if (!PuzzleReader::ReadPuzzles(text, puzzles, error, lines)) {
        error = name + ", " + error;
        return false;
    }
    if (puzzles.empty()) {
        error = name + " holds no puzzle";
        return false;
    }
    return true;
}

// A progress window that is always shown: nobody cancels a command-line run.
using Clock = std::chrono::steady_clock;

// Shown until the puzzle's time is up (never, unless a limit was set).
class ShownProgress final : public ExcelProcs::ProgressSink {
public:
    // The engine takes a window that is no longer visible for a cancelled run, and a time limit
    // makes use of that. At the deadline itself the answer is already false; without a deadline it
    // stays true.
    bool ProgressVisible() const override { return !mDeadline || Clock::now() < *mDeadline; }
    void SetProgress(float) override {}
    void SetDeadline(std::optional<Clock::time_point> deadline) { mDeadline = deadline; }

private:
    std::optional<Clock::time_point> mDeadline;
};

// Installs the tool's platform, progress, random source and settings for one run, and puts
// back what was there before. With a seed, puzzle i draws from a generator seeded with seed + i,
// so a puzzle's draws never depend on the puzzles before it nor on which worker makes it.
class EngineSession {
public:
    EngineSession(CliPlatform& platform, const Options& o) : mPlatform(platform) {
        mPrevious = Platform::Install(&platform);
        // Each previous value is fetched before its replacement goes in, because the destructor
        // puts these saved values back.
        mSink = ExcelProcs::CurrentProgressSink();
        ExcelProcs::SetProgressSink(&mProgress);
        mOverrides = ExcelProcs::CurrentOverrides();
        mRandom = ExcelProcs::CurrentRandomSource();
        mSeed = o.seed;
        // --max-seconds takes effect in these three modes alone. Otherwise mLimit stays empty, no
        // deadline is set and TimeUp stays false.
        if (o.rated || o.rating || o.technique) mLimit = std::chrono::seconds(o.maxSeconds);
        // Workers without a seed still draw apart: one seed from the clock, shared out.
        if (!mSeed && o.jobs > 1)
            mSeed = static_cast<std::uint64_t>(Clock::now().time_since_epoch().count());
        ExcelProcs::ResetStats();
    }
    ~EngineSession() {
        // The engine holds pointers to mSeeded and mProgress, which are members of this session.
        // They are replaced here, in the destructor's body, while those members still exist.
        ExcelProcs::SetRandomSource(mRandom);
        ExcelProcs::SetOverrides(mOverrides);
        ExcelProcs::SetProgressSink(mSink);
        Platform::Install(mPrevious);
    }
    // A copy would put the earlier state back a second time, and the engine would go on pointing
    // at the first session's members.
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;

    // Starts puzzle i (from 0): its draws, its questions, and a stream for its messages.
    std::ostream& StartPuzzle(long i) {
        // The one stream is reused for all puzzles, so Messages() has to be read before the next
        // puzzle starts, as Reported does.
        mMessages.str(std::string());
        mPlatform.NewPuzzle(mMessages);
        if (mSeed) {
            // The generator is built anew for each puzzle: with seed 100, puzzle 3 draws from a
            // generator seeded with 103. The unsigned sum wraps round at its upper end. Without a
            // seed the random source that was installed before stays in use.
            mSeeded.emplace(*mSeed + static_cast<std::uint64_t>(i));
            ExcelProcs::SetRandomSource(&*mSeeded);
        }
        // The deadline counts from this puzzle's own start, so a slow puzzle takes no time from
        // the next.
        if (mLimit) mProgress.SetDeadline(Clock::now() + *mLimit);
        return mMessages;
    }
    // True once the puzzle's time is up.
    bool TimeUp() const { return !mProgress.ProgressVisible(); }
    // What the engine said during the puzzle.
    std::string Messages() const { return mMessages.str(); }

private:
    CliPlatform& mPlatform;
    Platform::IPlatform* mPrevious = nullptr;
    ExcelProcs::ProgressSink* mSink = nullptr;
    ShownProgress mProgress;
    std::optional<Clock::duration> mLimit;
    ExcelProcs::Overrides mOverrides;
    std::optional<std::uint64_t> mSeed;
    std::optional<ExcelProcs::StreamRandom> mSeeded;
    ExcelProcs::RandomSource* mRandom = nullptr;
    std::ostringstream mMessages;
};

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

std::string Number(double v) {
    char buffer[32];
    // snprintf writes at most 31 characters and a terminator, so an enormous value is cut off and
    // does not run past the buffer.
    std::snprintf(buffer, sizeof buffer, "%.6f", v);
    return buffer;
}

// The figures of a run, gathered from its puzzles' reports in input order.
struct RunFigures {
    std::vector<double> times;
    ExcelProcs::Statistics stats;
    long long guesses = 0;

    void Add(const PuzzleReport& r) {
        times.push_back(r.milliseconds);
        AddTo(stats, r.stats);
        guesses += r.guesses;
    }
};

// Takes the figures by value because it sorts the times, and the caller's order stays as it was. A
// run without puzzles reports zeros for all three times.
void WriteStats(std::ostream& err, RunFigures figures) {
    std::vector<double>& times = figures.times;
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    double median = 0, p90 = 0, max = 0;
    if (n > 0) {
        // With an even count the two middle times are averaged: 1, 2, 3 and 10 ms give 2.5.
        median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
        // Nearest rank.
        const auto rank = static_cast<std::size_t>(std::ceil(0.9 * static_cast<double>(n)));
        // Ranks count from 1 and the vector from 0. For four times the rank is ceil(3.6) = 4,
        // which picks the last one; for a single time it is 1. The lower limit of 1 keeps the
        // index from wrapping below zero.
        p90 = times[std::max<std::size_t>(rank, 1) - 1];
        max = times.back();
    }
    const ExcelProcs::Statistics& s = figures.stats;
    err << "{\"count\":" << n << ",\"median_ms\":" << Number(median)
        << ",\"p90_ms\":" << Number(p90) << ",\"max_ms\":" << Number(max)
        << ",\"attempts\":" << s.attempts << ",\"questions\":" << s.questions
        << ",\"dead_ends\":" << s.deadEnds << ",\"stuck_fills\":" << s.stuckFills
        << ",\"time_limit_fills\":" << s.timeLimitFills << ",\"no_solution\":" << s.noSolution
        << ",\"backtracks\":" << s.backtracks << ",\"rejected_candidates\":" << s.rejectedCandidates
        << ",\"guesses\":" << figures.guesses << "}\n";
}

// The settings the engine would read, read once (unless a flag gives them).
void ApplySettings(const Options& o, bool needLevel) {
    ExcelProcs::Overrides overrides;
    // Only generate needs a level. Solve passes false, so a bad level in the settings does not
    // stop it.
    if (needLevel) {
        if (o.level) {
            overrides.level = o.level;
        } else {
            const Settings::Setting& setting = Settings::LevelValue;
            const std::string text = Settings::Read(setting);
            int level = 0;
            try {
                level = Conversions::ToInteger(text);
            } catch (const std::exception&) {
                // Text that does not convert becomes level 0 and goes on to the range check, so
                // the user gets the message that names the setting and quotes its text instead of
                // a bare conversion error.
                level = 0;
            }
            // The range comes from the setting itself, and the message is built from the same two
            // numbers, so they cannot drift apart.
            if (level < setting.range.min || level > setting.range.max)
                throw UsageError{"the setting " + std::string(setting.key) + " \"" + text +
                                 "\" is no level from " +
                                 std::to_string(static_cast<int>(setting.range.min)) + " to " +
                                 std::to_string(static_cast<int>(setting.range.max)) +
                                 "; give --level"};
            overrides.level = level;
        }
    }
    // Bands only when asked for: the same seed gives the same puzzle whatever the settings say.
    overrides.ratedLevels = o.rated;
    overrides.resolLoop = o.resolLoop
                              ? static_cast<double>(*o.resolLoop)
                              : Conversions::LeadingNumber(Settings::Read(Settings::ResolLoop));
    // Set once for the whole run, so a change to the settings file during a long run does not
    // affect later puzzles.
    ExcelProcs::SetOverrides(overrides);
}

// A complete answer that keeps every given and repeats no digit.
bool SolvedConsistently(const PuzzleReader::Puzzle& givens, const PuzzleReader::Puzzle& answer) {
    for (std::size_t i = 0; i < 81; ++i)
        if (answer[i] == 0 || (givens[i] != 0 && givens[i] != answer[i])) return false;
    return Search::Consistent(answer);
}

// The limit counts puzzles, including the one that GenerateRated is handed at the start.
constexpr long MinRatingTries = 100000;

// Abandoned means the engine delivered no further puzzle, OutOfTries that it delivered enough but
// none was hard enough. Generate needs the difference to word its message.
enum class Rated { Reached, Abandoned, OutOfTries };

// The clues of a generated puzzle.
PuzzleReader::Puzzle CluesOf(const EngineHandOver::Creation& creation) {
    // Starts with all squares at 0, so a square that is not a clue reads as empty and its solution
    // digit does not get out.
    PuzzleReader::Puzzle puzzle{};
    for (std::size_t s = 0; s < puzzle.size(); ++s)
        if (creation.clues[s]) puzzle[s] = creation.values[s];
    return puzzle;
}

// Generates again while the puzzle is rated below the technique.
Rated GenerateRated(Techniques::Technique least, EngineHandOver::Creation& creation) {
    // Counting starts at 1 because creation already holds the first puzzle. Each puzzle is rated
    // before the limit is looked at, so number 100000 still gets its chance. On return creation
    // holds the last attempt, which the caller prints or asks why it ended.
    for (long tries = 1; !CliRating::Reaches(CluesOf(creation), least); ++tries) {
        if (tries >= MinRatingTries) return Rated::OutOfTries;
        creation = EngineHandOver::Create();
        if (!creation.created) return Rated::Abandoned;
    }
    return Rated::Reached;
}

// Runs one puzzle's work, timed whole, with the engine's counters and the messages of that
// puzzle alone.
template <class F>
PuzzleReport Reported(EngineSession& session, long i, F work) {
    // The clock starts before StartPuzzle and stops after the messages are gathered, so the time
    // covers the preparation of the puzzle too.
    const Clock::time_point start = Clock::now();
    PuzzleReport report;
    std::ostream& messages = session.StartPuzzle(i);
    // The engine's counters run on through the whole session, so a puzzle's share is the
    // difference between this snapshot and the state after the work.
    const ExcelProcs::Statistics before = ExcelProcs::Stats();
    work(report, messages);
    // The work may have put counts of its own into the report, as GenerateByRating does with
    // rejected candidates. They are set aside here because the next line overwrites report.stats,
    // and are added back after it.
    const ExcelProcs::Statistics own = report.stats;
    report.stats = Since(before, ExcelProcs::Stats());
    AddTo(report.stats, own);
    // The engine's messages come first, followed by anything the work wrote into report.err
    // itself.
    report.err = session.Messages() + report.err;
    report.milliseconds = Milliseconds(Clock::now() - start);
    return report;
}

using PuzzleWork = std::function<PuzzleReport(long)>;

// Spreads the puzzles over the workers; prints each puzzle's lines in input order and, with
// --stats, the figures of the whole run. The status is the worst of the puzzles'. print may
// take a report's standard output instead (true).
int RunPuzzles(const Options& o, long count, const PuzzleWork& work, std::ostream& out,
               std::ostream& err, const std::function<bool(const PuzzleReport&)>& print = {}) {
    RunFigures figures;
    int status = ExitOk;
    // Both ways of running below hand their reports to this one function, so printing, status and
    // figures come out alike for one job and for many.
    const auto take = [&](const PuzzleReport& r) {
        if (!print || !print(r)) out << r.out;
        err << r.err;
        // Taking the larger number as the worse result relies on the exit codes rising with
        // severity: 0, then 1, then 2.
        status = std::max(status, r.status);
        figures.Add(r);
    };
    std::string error;
    bool finished = true;
    if (o.jobs <= 1) {
        for (long i = 0; i < count; ++i)
            take(work(i));
    } else {
        // A worker is a separate process, so the encoded report is all that comes back from it.
        // Anything a puzzle must pass on has to be a field of PuzzleReport; a variable changed
        // inside the work would stay in the worker.
        finished = WorkerPool::RunInOrder(
            count, o.jobs, [&](long i) { return work(i).Encode(); },
            [&](long, const std::string& bytes) { take(PuzzleReport::Decode(bytes)); }, error);
    }
    // The answers are pushed out before the closing error line and the figures, which keeps them
    // in that order when both streams end up in one place.
    out.flush();
    if (!finished) {
        err << "corvane-cli: " << error << '\n';
        // Reports taken before the pool failed are already printed and counted, so the figures may
        // cover just part of the run. A worse status from a puzzle is kept.
        status = std::max(status, ExitUnsolved);
    }
    if (o.stats) WriteStats(err, figures);
    return status;
}

// --cv3: the one puzzle goes to the file instead of the output.
struct Cv3Writer {
    const Options& o;
    std::ostream& err;
    // Set by the function that Print returns and read after RunPuzzles, where it turns the result
    // into ExitUsage.
    bool failed = false;

    Cv3Writer(const Options& options, std::ostream& errors) : o(options), err(errors) {}
    std::function<bool(const PuzzleReport&)> Print() {
        // Captures this writer by pointer, so the writer must outlive the run. Both generating
        // functions keep it as a local variable across their call of RunPuzzles.
        return [this](const PuzzleReport& r) {
            // Without --cv3 the report is declined and RunPuzzles prints its line as usual.
            if (!o.cv3) return false;
            // An abandoned puzzle has no line. Returning true writes nothing, and an existing file
            // keeps its content.
            if (r.out.empty()) return true;
            std::string error;
            std::vector<PuzzleReader::Puzzle> read;
            // The digits are read back from the printed line because the report carries no puzzle
            // of its own, and this function sees nothing but the report.
            if (!PuzzleReader::ReadPuzzles(r.out, read, error) || read.size() != 1) return true;
            const PuzzleReader::Puzzle& puzzle = read[0];
            GridFileCodec::Squares squares{};
            for (std::size_t s = 0; s < squares.size(); ++s) {
                squares[s].value = puzzle[s];
                // The line holds just the givens, so each digit found becomes a locked square and
                // each empty one stays open to the player.
                squares[s].locked = puzzle[s] != 0;
            }
            if (!FilesPaths::WriteFileAtomic(*o.cv3, GridFileCodec::FileText(squares))) {
                err << "corvane-cli: cannot write " << *o.cv3 << '\n';
                failed = true;
            }
            return true;
        };
    }
};

// The rated generator's draws, from the engine's source (seeded per puzzle with --seed), until
// the puzzle's time is up.
class SessionDraws final : public RatedGenerator::Draws {
public:
    explicit SessionDraws(const EngineSession& session) : mSession(session) {}
    // The upper end belongs to the range drawn, hence n - 1: Below(9) gives 0 to 8.
    int Below(int n) override { return ExcelProcs::detail::RandomBetween(0, n - 1); }
    // Passes the session's deadline on to the generator, which stops without a puzzle once this
    // turns true.
    bool Stop() override { return mSession.TimeUp(); }

private:
    const EngineSession& mSession;
};

RatedGenerator::Target TargetOf(const Options& o) {
    // One of the two options must be set, because without a rating the technique is read
    // unchecked. Generate comes here only when that holds.
    RatedGenerator::Target t = o.rating
                                   ? RatedGenerator::ForRating(o.rating->first, o.rating->second)
                                   : RatedGenerator::ForTechnique(*o.technique);
    t.minimal = o.minimal;
    return t;
}

std::string TargetText(const Options& o) {
    // Names the goal for the message about a puzzle that was given up. With neither a technique
    // nor a rating, what remains is --rated and its band.
    if (o.technique)
        return "no puzzle whose hardest step is " + std::string(Techniques::Key(*o.technique));
    if (o.rating)
        return "no puzzle rated " + Techniques::RatingNumber(o.rating->first, '.') + "-" +
               Techniques::RatingNumber(o.rating->second, '.');
    return "no puzzle in the band of the level";
}

// --rating and --technique: puzzles of the rated generator alone.
int GenerateByRating(const Options& o, std::ostream& out, std::ostream& err) {
    // ApplySettings is not called on this path: the target comes entirely from --rating or
    // --technique, so a bad level in the settings does not matter here.
    CliPlatform platform(err, o.maxQuestions);
    EngineSession session(platform, o);
    const RatedGenerator::Target target = TargetOf(o);
    const auto work = [&](long i) {
        return Reported(session, i, [&](PuzzleReport& r, std::ostream& messages) {
            SessionDraws draws(session);
            const auto puzzle = RatedGenerator::Generate(target, draws);
            if (!puzzle) {
                // Written to the puzzle's own stream and not to err, so that with several workers
                // the line travels in the report and appears at this puzzle's place.
                messages << "corvane-cli: puzzle " << i + 1 << " abandoned after " << o.maxSeconds
                         << " s: " << TargetText(o) << '\n';
                r.status = ExitUnsolved;
                return;
            }
            // The last candidate is the one that was kept, so 5 candidates mean 4 rejected.
            // Reported adds this to the engine's own counts.
            r.stats.rejectedCandidates = puzzle->candidates - 1;
            r.out = PuzzleReader::PuzzleLine(puzzle->givens) + '\n';
        });
    };
    Cv3Writer cv3(o, err);
    const int status = RunPuzzles(o, o.count, work, out, err, cv3.Print());
    // A file that could not be written outranks the status of the puzzles, even if the puzzle
    // itself was generated.
    return cv3.failed ? ExitUsage : status;
}

int Generate(const Options& o, std::ostream& out, std::ostream& err) {
    // Branches off before the settings are read, as the rated generator needs none of them.
    if (o.rating || o.technique) return GenerateByRating(o, out, err);
    ApplySettings(o, true);
    CliPlatform platform(err, o.maxQuestions);
    EngineSession session(platform, o);
    const auto work = [&](long i) {
        return Reported(session, i, [&](PuzzleReport& r, std::ostream& messages) {
            EngineHandOver::Creation creation = EngineHandOver::Create();
            // A creation that ran out of time counts as failed even if the engine marked it as
            // created.
            bool created = creation.created && !creation.cancelled;
            bool outOfTries = false;
            if (created && o.minRating) {
                // May replace creation several times, so the tests below speak about the last
                // attempt and not the first.
                const Rated rated = GenerateRated(*o.minRating, creation);
                created = rated == Rated::Reached;
                outOfTries = rated == Rated::OutOfTries;
            }
            if (!created) {
                // The order of the reasons matters. A cancelled creation means the time ran out;
                // next comes the limit on tries; what is left is an engine that received a no to
                // its question whether to go on.
                if (creation.cancelled)
                    messages << "corvane-cli: puzzle " << i + 1 << " abandoned after "
                             << o.maxSeconds << " s: " << TargetText(o) << '\n';
                else if (outOfTries)
                    messages << "corvane-cli: puzzle " << i + 1 << " abandoned: no puzzle of "
                             << MinRatingTries << " tries needed " << Techniques::Key(*o.minRating)
                             << '\n';
                else
                    messages << "corvane-cli: puzzle " << i + 1
                             << " abandoned: the engine was told to stop after " << o.maxQuestions
                             << " attempt-limit questions\n";
                r.status = ExitUnsolved;
                return;
            }
            // Just the clues are printed, although creation holds the digits of the whole grid.
            r.out = PuzzleReader::PuzzleLine(CluesOf(creation)) + '\n';
        });
    };
    Cv3Writer cv3(o, err);
    const int status = RunPuzzles(o, o.count, work, out, err, cv3.Print());
    return cv3.failed ? ExitUsage : status;
}

// Where a puzzle came from, for the messages: its line, or the grid file.
std::string PuzzlePlace(const Options& o, long line) {
    const std::string name = o.file && *o.file != "-" ? *o.file : "input";
    return line > 0 ? name + ", line " + std::to_string(line) : name;
}

int Solve(const Options& o, const std::vector<PuzzleReader::Puzzle>& puzzles,
          const std::vector<long>& lines, std::ostream& out, std::ostream& err) {
    // Has to come before the first puzzle, since the engine takes its number of attempts per
    // series from these overrides. The level is left out because solving uses none.
    ApplySettings(o, false);
    CliPlatform platform(err, o.maxQuestions);
    EngineSession session(platform, o);
    const auto work = [&](long i) {
        return Reported(session, i, [&](PuzzleReport& r, std::ostream& messages) {
            const auto at = static_cast<std::size_t>(i);
            const PuzzleReader::Puzzle& givens = puzzles[at];
            const EngineHandOver::Solution solution = EngineHandOver::Solve(givens);
            r.guesses = solution.guesses;
            const PuzzleReader::Puzzle& result = solution.values;
            // Set before the result is judged, so each puzzle that is worked on gives one output
            // line, solved or not, and answers stay aligned with the input.
            r.out = PuzzleReader::PuzzleLine(result) + '\n';
            // One line on standard error for every puzzle that did not get its one answer;
            // repeated givens have had the engine's own message.
            const std::string place =
                "corvane-cli: " + PuzzlePlace(o, at < lines.size() ? lines[at] : 0);
            // The search's one solution needs no second look.
            if (solution.solutions == 1 || SolvedConsistently(givens, result)) {
                // Several solutions still count as solved: the message is a remark, and the status
                // stays at ExitOk.
                if (solution.solutions > 1)
                    messages << place << ": several solutions: one of them printed\n";
                return;
            }
            r.status = ExitUnsolved;
            // Repeated givens end here, after the status is set, so that the engine's message is
            // not followed by a second one.
            if (!Search::Consistent(givens)) return;
            // A proof that no solution exists comes first, then a run stopped by the answer no. If
            // neither holds, what remains is that the fills ran out of time.
            if (solution.noSolution)
                messages << place << ": no solution\n";
            else if (solution.declined)
                messages << place << ": not solved: stopped after " << o.maxQuestions
                         << " attempt-limit questions\n";
            else
                messages << place << ": not solved: the time limit ended every attempt\n";
        });
    };
    return RunPuzzles(o, static_cast<long>(puzzles.size()), work, out, err);
}

int Check(const Options& o, const std::vector<PuzzleReader::Puzzle>& puzzles, std::ostream& out,
          std::ostream& err) {
    // No engine run and no draw: the session only keeps each puzzle's messages apart.
    CliPlatform platform(err, o.maxQuestions);
    EngineSession session(platform, o);
    const auto work = [&](long i) {
        return Reported(session, i, [&](PuzzleReport& r, std::ostream&) {
            const PuzzleReader::Puzzle& givens = puzzles[static_cast<std::size_t>(i)];
            // The search may stop at the second solution, since telling one from several needs no
            // full count.
            const Search::Outcome found = Search::Run(givens, 2);
            r.guesses = found.guesses;
            // Zero solutions covers two cases. Givens that contradict each other directly are
            // "invalid"; givens that fit together but lead nowhere are "none".
            const char* word = found.solutions == 1         ? "unique"
                               : found.solutions > 1        ? "multiple"
                               : Search::Consistent(givens) ? "none"
                                                            : "invalid";
            r.out = std::string(word) + '\n';
            // Several solutions count as a failure here, unlike in Solve, because this command
            // asks about uniqueness.
            if (found.solutions != 1) r.status = ExitUnsolved;
        });
    };
    return RunPuzzles(o, static_cast<long>(puzzles.size()), work, out, err);
}

}  // namespace

int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err) {
    try {
        const Options o = ParseOptions(args);
        if (o.help) {
            out << HelpText();
            return ExitOk;
        }
        // Handled before any reading, so generate does not wait for standard input.
        if (o.command == "generate") return Generate(o, out, err);
        std::string text, error;
        if (!ReadInput(o, in, text, error)) {
            err << "corvane-cli: " << error << '\n';
            // Unreadable input and input without a puzzle both end with status 2, before any
            // puzzle is worked on and with nothing on standard output.
            return ExitUsage;
        }
        std::vector<PuzzleReader::Puzzle> puzzles;
        std::vector<long> lines;
        if (!InputPuzzles(o, text, puzzles, error, &lines)) {
            err << "corvane-cli: " << error << '\n';
            return ExitUsage;
        }
        if (o.command == "check") return Check(o, puzzles, out, err);
        // rate and explain do without EngineSession and RunPuzzles; a single true or false from
        // each decides the status.
        if (o.command == "rate")
            return CliRating::RateAll(puzzles, o.stats, out, err) ? ExitOk : ExitUnsolved;
        if (o.command == "explain")
            return CliExplain::ExplainAll(puzzles, o.json, out) ? ExitOk : ExitUnsolved;
        return Solve(o, puzzles, lines, out, err);
    } catch (const UsageError& e) {
        // Mistakes in the arguments arrive here, and so does an unusable level in the settings,
        // which generate finds out after the arguments have been accepted.
        err << "corvane-cli: " << e.message << "\nTry 'corvane-cli --help'.\n";
        return ExitUsage;
    } catch (const std::exception& e) {
        // Any other failure derived from std::exception ends the run with status 1 and its error
        // number. Lines printed before it remain in the output.
        err << "corvane-cli: error " << ErrorHandling::NumberOf(e) << ": " << e.what() << '\n';
        return ExitUnsolved;
    }
}

}  // namespace CliCommands
