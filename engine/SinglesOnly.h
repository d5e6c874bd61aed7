// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "services/Squares.h"

// Whether singles alone solve a puzzle, on bare masks: the generator asks it at every square it
// digs for the singles-only levels, where building the technique solver's steps costs most of
// the time. Singles are sound, so a puzzle they solve has exactly that one solution.
namespace SinglesOnly {

enum class Outcome : std::uint8_t {
    Stuck,   // singles stop short (or meet a contradiction)
    Naked,   // solved by naked singles alone
    Hidden,  // solved by singles, and naked singles alone stop short
};

Outcome Solve(const Squares::Grid& givens);

}  // namespace SinglesOnly
