// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PuzzleReport.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "services/ErrorHandling.h"

namespace {

// The fixed part, copied as it lies: both ends are the same program.
struct Head {
    int status;
    double milliseconds;
    ExcelProcs::Statistics stats;
    long long guesses;
    // The two lengths let Decode split the joined text without a separator, so both strings may
    // hold any bytes.
    std::uint64_t outSize, errSize;
};
// Copying with memcpy needs this; a string or vector added to Statistics would stop the build
// here.
static_assert(std::is_trivially_copyable_v<Head>);

// Every counter of the statistics, in one place.
template <class F>
void EachCounter(ExcelProcs::Statistics& a, const ExcelProcs::Statistics& b, F f) {
    // A counter missing from this list would keep its "after" value in Since and would not be
    // summed in AddTo.
    f(a.attempts, b.attempts);
    f(a.questions, b.questions);
    f(a.deadEnds, b.deadEnds);
    f(a.stuckFills, b.stuckFills);
    f(a.timeLimitFills, b.timeLimitFills);
    f(a.noSolution, b.noSolution);
    f(a.backtracks, b.backtracks);
    f(a.rejectedCandidates, b.rejectedCandidates);
}

}  // namespace

std::string PuzzleReport::Encode() const {
    // The values follow the declaration order of Head; reorder both together.
    const Head head{status, milliseconds, stats, guesses, out.size(), err.size()};
    std::string bytes(sizeof head, '\0');
    std::memcpy(bytes.data(), &head, sizeof head);
    return bytes + out + err;
}

PuzzleReport PuzzleReport::Decode(const std::string& bytes) {
    Head head;
    // Comes before the subtraction below, which is unsigned and would wrap round for a shorter
    // input.
    if (bytes.size() < sizeof head) ErrorHandling::Raise(ErrorHandling::errTypeMismatch);
    std::memcpy(&head, bytes.data(), sizeof head);
    if (bytes.size() - sizeof head != head.outSize + head.errSize)
        ErrorHandling::Raise(ErrorHandling::errTypeMismatch);
    PuzzleReport r;
    r.status = head.status;
    r.milliseconds = head.milliseconds;
    r.stats = head.stats;
    r.guesses = head.guesses;
    // With outSize 10 and errSize 4, out takes the first ten bytes after the head and err the
    // remaining four.
    r.out = bytes.substr(sizeof head, head.outSize);
    r.err = bytes.substr(sizeof head + head.outSize);
    return r;
}

ExcelProcs::Statistics Since(const ExcelProcs::Statistics& before,
                             const ExcelProcs::Statistics& after) {
    ExcelProcs::Statistics d = after;
    EachCounter(d, before, [](long long& x, long long y) { x -= y; });
    return d;
}

void AddTo(ExcelProcs::Statistics& total, const ExcelProcs::Statistics& part) {
    EachCounter(total, part, [](long long& x, long long y) { x += y; });
}
