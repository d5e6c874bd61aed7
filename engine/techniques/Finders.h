// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "engine/techniques/Search.h"

// The finders and describers the table of techniques lists, by family. Internal.
namespace Techniques {

// Singles.cpp
std::optional<Step> FindNakedSingle(const Search& s);
std::optional<Step> FindHiddenSingle(const Search& s);
std::optional<Step> FindGuess(const Search& s);
std::string DescribeNakedSingle(const Step& s);
std::string DescribeHiddenSingle(const Step& s);
std::string DescribeGuess(const Step& s);

// Intersections.cpp
std::optional<Step> FindPointing(const Search& s);
std::optional<Step> FindClaiming(const Search& s);
std::string DescribePointing(const Step& s);
std::string DescribeClaiming(const Step& s);

// Subsets.cpp
std::optional<Step> FindNakedPair(const Search& s);
std::optional<Step> FindNakedTriple(const Search& s);
std::optional<Step> FindNakedQuad(const Search& s);
std::optional<Step> FindHiddenPair(const Search& s);
std::optional<Step> FindHiddenTriple(const Search& s);
std::optional<Step> FindHiddenQuad(const Search& s);
std::string DescribeNakedSubset(const Step& s);
std::string DescribeHiddenSubset(const Step& s);

// Fish.cpp
std::optional<Step> FindXWing(const Search& s);
std::optional<Step> FindSwordfish(const Search& s);
std::optional<Step> FindJellyfish(const Search& s);
// The finned finders ask for more crossing lines than base lines, so a plain fish of the same
// lines is not reported by them.
std::optional<Step> FindFinnedXWing(const Search& s);
std::optional<Step> FindFinnedSwordfish(const Search& s);
std::optional<Step> FindFinnedJellyfish(const Search& s);
// Serves plain and finned fish alike: the fins in the step decide whether the extra clause is
// added.
std::string DescribeFish(const Step& s);

// Wings.cpp
std::optional<Step> FindXYWing(const Search& s);
std::optional<Step> FindXYZWing(const Search& s);
std::optional<Step> FindWWing(const Search& s);
std::string DescribeXYWing(const Step& s);
std::string DescribeXYZWing(const Step& s);
std::string DescribeWWing(const Step& s);

// Colouring.cpp
std::optional<Step> FindSimpleColouring(const Search& s);
// Works out from the removals which of the two rules fired, as the step carries no flag for it.
std::string DescribeSimpleColouring(const Step& s);

// Uniqueness.cpp
std::optional<Step> FindUniqueRectangle1(const Search& s);
std::optional<Step> FindUniqueRectangle2(const Search& s);
std::optional<Step> FindUniqueRectangle4(const Search& s);
std::optional<Step> FindBugPlusOne(const Search& s);
std::string DescribeUniqueRectangle(const Step& s);
std::string DescribeBugPlusOne(const Step& s);

// Chains.cpp
std::optional<Step> FindSkyscraper(const Search& s);
// The finders from the skyscraper to the empty rectangle share one pass: the first call fills a
// slot for each shape in the cache of the search, empty slots included, and later calls just read
// theirs.
std::optional<Step> FindTwoStringKite(const Search& s);
std::optional<Step> FindTurbotFish(const Search& s);
// When the shared pass finds no chain of this shape, a second scan tries blocks whose row and
// column cross on a place of the digit.
std::optional<Step> FindEmptyRectangle(const Search& s);
// Runs digit by digit, at most 16 nodes. Once a digit yields a chain, later digits must beat its
// length, so a tie goes to the lower digit.
std::optional<Step> FindXChain(const Search& s);
std::optional<Step> FindXYChain(const Search& s);
// Shares a single cached search with FindAic; whichever is called first pays for both. Loops stop
// at 16 nodes, chains at 20.
std::optional<Step> FindNiceLoop(const Search& s);
std::optional<Step> FindAic(const Search& s);
// Needs four nodes and two houses in the step, one house for each strong link. The four-node
// finders fill these in; the longer chains carry no houses and belong to DescribeChain.
std::string DescribeSingleDigit(const Step& s);
std::string DescribeChain(const Step& s);

// Als.cpp
std::optional<Step> FindAlsXz(const Search& s);
std::optional<Step> FindAlsXyWing(const Search& s);
std::string DescribeAlsXz(const Step& s);
std::string DescribeAlsXyWing(const Step& s);

// Forcing.cpp
std::optional<Step> FindCellForcing(const Search& s);
std::optional<Step> FindUnitForcing(const Search& s);
std::optional<Step> FindContradictionForcing(const Search& s);
std::string DescribeForcing(const Step& s);
std::string DescribeContradiction(const Step& s);

}  // namespace Techniques
