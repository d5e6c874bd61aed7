// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include "services/Squares.h"

// The on-screen tints around the selected square and the colour of a marked mistake. Colours
// are 0xBBGGRR numbers, derived from the window's background so that any palette stays readable.
namespace Highlight {

enum class Tint { None, Unit, SameDigit };

// The values of squares 1..81 at indexes 0..80 (0 empty).
using Values = Squares::Grid;

// The tint of square `square` (1..81) while `selected` (1..81, 0 for none) is selected: the
// selected square itself keeps its own colour; a square holding the selected square's digit gets
// SameDigit; the rest of its row, column and block gets Unit.
Tint TintOf(int square, int selected, const Values& values);

// The squares (1..81 at indexes 0..80) whose digit repeats a digit of their row, column or
// block: each of a clashing pair is marked.
std::array<bool, 81> Conflicts(const Values& values);

// The background of a tinted square: the background moved towards an accent colour, lightly for
// Unit and more for SameDigit; the background itself for None. The accent is blue, or amber when
// the background is itself blue-ish; on a dark background it is a light one, so the tint keeps the
// background's side of middle brightness and the digits drawn on it stay readable.
long TintColor(Tint tint, long background);

// The colour of a wrong entry's digit: one that stands out from the background and differs from
// both digit colours (given and entry).
long ErrorColor(long background, long lockedColor, long activeColor);

// The colours of a hint drawn over the grid, each chosen to stand out from the background.
struct HintColors {
    long link = 0;  // the lines of a chain: solid for a strong link, dashed for a weak one
    // Rings of the candidates a chain makes true and false; the two colours of a colouring. The
    // ring of a placed digit is `on`.
    long on = 0, off = 0;
    long removal = 0;              // the cross over a candidate ruled out
    long pattern = 0, target = 0;  // frames: the pattern's squares, the squares that change
    // Painted lightly over whole squares: the fins, then each almost locked set in turn.
    std::array<long, 4> tints{};
};
HintColors HintColorsFor(long background);

// Perceived brightness 0..255 of a colour, and the distance between two colours (0..~442).
double Brightness(long color);
double Distance(long a, long b);

}  // namespace Highlight
