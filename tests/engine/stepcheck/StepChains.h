// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Als.h"
#include "Chains.h"

// The checks of the techniques whose steps carry nodes and links, colours, fins or sets.
namespace StepCheck {

Chain ChainOf(const Step& s);

// Skyscraper, 2-String Kite and Turbot Fish: four squares of one digit, strong, weak, strong.
enum class TwoLinkShape { Skyscraper, Kite, Turbot };
Verdict CheckTwoLinks(const Candidates& g, const Step& s, TwoLinkShape shape);
Verdict CheckEmptyRectangle(const Candidates& g, const Step& s);
Verdict CheckXChain(const Candidates& g, const Step& s);
Verdict CheckXYChain(const Candidates& g, const Step& s);
Verdict CheckAic(const Candidates& g, const Step& s);
Verdict CheckNiceLoop(const Candidates& g, const Step& s);
// A wing's own check, and its chain's links when it gives one.
Verdict WithChain(const Candidates& g, const Step& s, Verdict own);

}  // namespace StepCheck
