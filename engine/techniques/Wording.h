// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "engine/Techniques.h"

// The French pieces the texts of the techniques are made of. Squares are always "L4C9".
namespace Techniques::Wording {

std::string Num(int n);
// "L4C9"
std::string Square(int cell);
// "L4C9, L5C1 et L6C2"
std::string SquareList(const std::vector<int>& cells);
// "L4C9, L4C8" grouped as "L4C89" when they share a row ("L4C89"), a column ("L45C9").
std::string Group(const std::vector<int>& cells);
// "4–9"
std::string DigitList(Mask m);
// "1, 4 et 9"
std::string DigitWords(Mask m);
// "2, 4 et 8"
std::string Enumerate(const std::vector<std::string>& items);
// "ligne 4", "colonne 2", "bloc 5"
std::string House(int h);
// "dans la ligne 4", "dans le bloc 5"
std::string InHouse(int h);
// "de la ligne", "du bloc"
std::string OfHouseKind(int h);
// "le 5"
std::string TheDigit(int d);
// "L4C9=5", "L4C89=5" for a group; "L4C9≠5" for a node that is off
std::string NodeText(const Node& n, bool on);
// " : on retire 5 de L5C4, 5 de L6C4" / " : on retire 5 de L5C4 et L6C4"
std::string RemovalText(const std::vector<Removal>& removals);
// The chain: "L3C4=5 – L3C8=5 – …" naming every node as its reasoning sees it.
std::string ChainText(const Step& s);
// The French name, first letter in lower case unless the name starts with an acronym.
std::string LowerName(Technique t);

}  // namespace Techniques::Wording
