// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "engine/ExcelProcs.h"

// What the tool did for one puzzle, in a form that crosses from a worker process to the one
// that prints: its lines for each stream, its exit status, its time and its counters.
struct PuzzleReport {
    std::string out;  // for standard output
    std::string err;  // for standard error
    int status = 0;
    double milliseconds = 0;
    ExcelProcs::Statistics stats;  // the engine's counters for this puzzle alone
    long long guesses = 0;         // the guesses of the search that counted its solutions

    std::string Encode() const;
    // Fails (error 13) on bytes that Encode did not write.
    static PuzzleReport Decode(const std::string& bytes);
};

// The engine's counters from before to after, and their sum.
ExcelProcs::Statistics Since(const ExcelProcs::Statistics& before,
                             const ExcelProcs::Statistics& after);
void AddTo(ExcelProcs::Statistics& total, const ExcelProcs::Statistics& part);
