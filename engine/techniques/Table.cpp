// SPDX-License-Identifier: GPL-3.0-or-later
// The table of techniques: what every caller (search, rating, texts, command line, help) reads.
#include <array>

#include "engine/techniques/Finders.h"

namespace Techniques {

namespace {

using T = Technique;
using F = Family;

// Search order; ratings in tenths, never lower than the row before.
constexpr std::array<Entry, TechniqueCount> Rows = {{
    {T::NakedSingle, "Seul candidat", "naked-single", 10, F::Singles, FindNakedSingle,
     DescribeNakedSingle},
    {T::HiddenSingle, "Seule place", "hidden-single", 12, F::Singles, FindHiddenSingle,
     DescribeHiddenSingle},
    {T::Pointing, "Candidats pointants", "pointing", 26, F::Intersections, FindPointing,
     DescribePointing},
    {T::Claiming, "Candidats revendiqués", "claiming", 28, F::Intersections, FindClaiming,
     DescribeClaiming},
    {T::NakedPair, "Paire nue", "naked-pair", 30, F::Subsets, FindNakedPair, DescribeNakedSubset},
    {T::XWing, "X-Wing", "x-wing", 32, F::Fish, FindXWing, DescribeFish},
    {T::HiddenPair, "Paire cachée", "hidden-pair", 34, F::Subsets, FindHiddenPair,
     DescribeHiddenSubset},
    {T::NakedTriple, "Triplet nu", "naked-triple", 36, F::Subsets, FindNakedTriple,
     DescribeNakedSubset},
    {T::Swordfish, "Swordfish", "swordfish", 38, F::Fish, FindSwordfish, DescribeFish},
    {T::HiddenTriple, "Triplet caché", "hidden-triple", 40, F::Subsets, FindHiddenTriple,
     DescribeHiddenSubset},
    {T::Skyscraper, "Gratte-ciel", "skyscraper", 40, F::SingleDigit, FindSkyscraper,
     DescribeSingleDigit},
    {T::TwoStringKite, "Cerf-volant", "2-string-kite", 41, F::SingleDigit, FindTwoStringKite,
     DescribeSingleDigit},
    {T::XYWing, "XY-Wing", "xy-wing", 42, F::Wings, FindXYWing, DescribeXYWing},
    {T::TurbotFish, "Turbot", "turbot-fish", 42, F::SingleDigit, FindTurbotFish,
     DescribeSingleDigit},
    {T::EmptyRectangle, "Rectangle vide", "empty-rectangle", 43, F::SingleDigit, FindEmptyRectangle,
     DescribeSingleDigit},
    {T::XYZWing, "XYZ-Wing", "xyz-wing", 44, F::Wings, FindXYZWing, DescribeXYZWing},
    {T::WWing, "W-Wing", "w-wing", 44, F::Wings, FindWWing, DescribeWWing},
    {T::SimpleColouring, "Coloriage simple", "simple-colouring", 45, F::Colouring,
     FindSimpleColouring, DescribeSimpleColouring},
    {T::UniqueRectangle1, "Rectangle unique", "unique-rectangle", 45, F::Uniqueness,
     FindUniqueRectangle1, DescribeUniqueRectangle},
    {T::UniqueRectangle2, "Rectangle unique type 2", "unique-rectangle-2", 46, F::Uniqueness,
     FindUniqueRectangle2, DescribeUniqueRectangle},
    {T::UniqueRectangle4, "Rectangle unique type 4", "unique-rectangle-4", 46, F::Uniqueness,
     FindUniqueRectangle4, DescribeUniqueRectangle},
    {T::FinnedXWing, "X-Wing à nageoire", "finned-x-wing", 47, F::Fish, FindFinnedXWing,
     DescribeFish},
    {T::NakedQuad, "Quadruplet nu", "naked-quad", 50, F::Subsets, FindNakedQuad,
     DescribeNakedSubset},
    {T::FinnedSwordfish, "Swordfish à nageoire", "finned-swordfish", 51, F::Fish,
     FindFinnedSwordfish, DescribeFish},
    {T::Jellyfish, "Jellyfish", "jellyfish", 52, F::Fish, FindJellyfish, DescribeFish},
    {T::HiddenQuad, "Quadruplet caché", "hidden-quad", 54, F::Subsets, FindHiddenQuad,
     DescribeHiddenSubset},
    {T::FinnedJellyfish, "Jellyfish à nageoire", "finned-jellyfish", 55, F::Fish,
     FindFinnedJellyfish, DescribeFish},
    {T::BugPlusOne, "BUG+1", "bug-plus-one", 56, F::Uniqueness, FindBugPlusOne, DescribeBugPlusOne},
    {T::XChain, "Chaîne X", "x-chain", 60, F::Chains, FindXChain, DescribeChain},
    {T::XYChain, "Chaîne XY", "xy-chain", 62, F::Chains, FindXYChain, DescribeChain},
    {T::NiceLoop, "Boucle continue", "nice-loop", 65, F::Chains, FindNiceLoop, DescribeChain},
    {T::Aic, "Chaîne AIC", "aic", 65, F::Chains, FindAic, DescribeChain},
    {T::AlsXz, "ALS-XZ", "als-xz", 70, F::Als, FindAlsXz, DescribeAlsXz},
    {T::AlsXyWing, "ALS-XY-Wing", "als-xy-wing", 72, F::Als, FindAlsXyWing, DescribeAlsXyWing},
    {T::CellForcing, "Chaînes forcées depuis une case", "cell-forcing", 75, F::Forcing,
     FindCellForcing, DescribeForcing},
    {T::UnitForcing, "Chaînes forcées depuis une unité", "unit-forcing", 78, F::Forcing,
     FindUnitForcing, DescribeForcing},
    {T::ContradictionForcing, "Chaîne forcée par contradiction", "contradiction-forcing", 80,
     F::Forcing, FindContradictionForcing, DescribeContradiction},
    {T::Guess, "Supposition", "guess", 120, F::Guess, FindGuess, DescribeGuess},
}};

// Runs at compile time over the whole table and checks the two properties the rest of the code
// leans on: the row at index i has identifier i, and no rating is below the one before it.
constexpr bool InOrder() {
    for (int i = 0; i < TechniqueCount; ++i) {
        // EntryOf uses the identifier as an index, so a row out of place would give one technique
        // the name, key and finder of another. Inserting or dropping a row in the middle shifts
        // the later ones and is caught here.
        if (static_cast<int>(Rows[i].id) != i) return false;
        // Equal ratings pass, as with the hidden triple and the skyscraper, both at 40. The test
        // on i keeps the first row from being compared with one before the array.
        if (i && Rows[i].rating < Rows[i - 1].rating) return false;
    }
    return true;
}
// A new technique therefore has to be added at the same position in the enumeration and in Rows,
// with a rating between those of its neighbours, or the build stops.
static_assert(InOrder(), "the table follows the identifiers and its ratings never fall");

// Read by the numeric value of Family, so the names must stay in the order of its enumerators.
// InOrder checks only Rows: after a change to Family, compare this list by hand.
constexpr std::array<std::string_view, 12> FamilyNames = {
    "Singletons",
    "Intersections",
    "Sous-ensembles",
    "Poissons",
    "Motifs d'un seul chiffre",
    "Ailes",
    "Unicité",
    "Coloriage",
    "Chaînes",
    "Ensembles presque verrouillés",
    "Chaînes forcées",
    "Supposition",
};

}  // namespace

// Gives a view of the constant rows, not a copy. The view stays valid for the whole run, and
// walking it from the front visits the techniques in search order, from the lowest rating to the
// highest.
std::span<const Entry> Table() {
    return Rows;
}

// A direct index and not a search, which is correct only because InOrder holds. The value is not
// range-checked, so t must be a real technique and not a number cast from outside. The reference
// stays valid for the whole run.
const Entry& EntryOf(Technique t) {
    return Rows[static_cast<int>(t)];
}

// The French display name, which the Describe functions put at the head of their sentences. Code
// that needs to find a technique again should go through Key, since FromKey does not look at
// names.
std::string_view Name(Technique t) {
    return EntryOf(t).name;
}

// The ASCII identifier of the row, and the form that FromKey turns back into the technique.
std::string_view Key(Technique t) {
    return EntryOf(t).key;
}

// Compares the whole key exactly, case included: "x-wing" gives XWing, while "X-Wing" or an empty
// text gives nothing. The scan returns the first match, so two rows must not share a key, which
// the compile-time check does not cover.
std::optional<Technique> FromKey(std::string_view key) {
    for (const Entry& e : Rows)
        if (e.key == key) return e.id;
    return std::nullopt;
}

// Like EntryOf, this indexes without a range check, so f must be one of the twelve families.
std::string_view FamilyName(Family f) {
    return FamilyNames[static_cast<int>(f)];
}

}  // namespace Techniques
