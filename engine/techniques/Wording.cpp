// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/techniques/Wording.h"

#include <algorithm>

#include "services/Squares.h"

namespace Techniques::Wording {

using Squares::ColOf;
using Squares::RowOf;

std::string Num(int n) {
    return std::to_string(n);
}

std::string Square(int cell) {
    // RowOf and ColOf count from 0 while the text counts from 1, so row 3, column 8 reads "L4C9".
    return "L" + Num(RowOf(cell) + 1) + "C" + Num(ColOf(cell) + 1);
}

std::string Enumerate(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The last item is joined by " et " and the earlier ones by commas; two items give "a et
        // b", one stands alone and an empty list gives an empty text.
        if (i) out += i + 1 == items.size() ? " et " : ", ";
        out += items[i];
    }
    return out;
}

std::string SquareList(const std::vector<int>& cells) {
    std::vector<std::string> names;
    for (int c : cells)
        names.push_back(Square(c));
    return Enumerate(names);
}

// Needs at least one cell, since the first is the reference for the row and column tests. Numbers
// appear in the order the cells are given, unsorted.
std::string Group(const std::vector<int>& cells) {
    if (cells.size() == 1) return Square(cells[0]);
    bool oneRow = true, oneCol = true;
    for (int c : cells) {
        oneRow = oneRow && RowOf(c) == RowOf(cells[0]);
        oneCol = oneCol && ColOf(c) == ColOf(cells[0]);
    }
    std::string out;
    if (oneRow) {
        out = "L" + Num(RowOf(cells[0]) + 1) + "C";
        for (int c : cells)
            out += Num(ColOf(c) + 1);
        return out;
    }
    if (oneCol) {
        out = "L";
        for (int c : cells)
            out += Num(RowOf(c) + 1);
        return out + "C" + Num(ColOf(cells[0]) + 1);
    }
    // Cells sharing neither a row nor a column are written in full, joined by a bare comma:
    // "L1C1,L2C5".
    for (int c : cells)
        out += (out.empty() ? "" : ",") + Square(c);
    return out;
}

std::string DigitList(Mask m) {
    std::string out;
    Squares::ForEachDigit(m, [&](int d) {
        if (!out.empty()) out += "–";
        out += Num(d);
    });
    return out;
}

std::string DigitWords(Mask m) {
    std::vector<std::string> digits;
    Squares::ForEachDigit(m, [&](int d) { digits.push_back(Num(d)); });
    return Enumerate(digits);
}

std::string House(int h) {
    static const char* const word[] = {"ligne ", "colonne ", "bloc "};
    // Houses run from 0 to 26, nine of each kind: 22 / 9 = 2 picks "bloc " and 22 % 9 + 1 = 5
    // numbers it, giving "bloc 5".
    return word[h / 9] + Num(h % 9 + 1);
}

std::string InHouse(int h) {
    // Houses below 18 are rows and columns, feminine in French; blocks take the masculine "le".
    return (h < 18 ? "dans la " : "dans le ") + House(h);
}

std::string OfHouseKind(int h) {
    static const char* const of[] = {"de la ligne", "de la colonne", "du bloc"};
    return of[h / 9];
}

std::string TheDigit(int d) {
    return "le " + Num(d);
}

std::string NodeText(const Node& n, bool on) {
    return Group(n.cells) + (on ? "=" : "≠") + Num(n.digit);
}

std::string RemovalText(const std::vector<Removal>& removals) {
    std::vector<int> cells;
    for (const Removal& r : removals)
        if (std::find(cells.begin(), cells.end(), r.cell) == cells.end()) cells.push_back(r.cell);
    // With a single square, its digits are gathered in a mask, so a repeated removal is named
    // once.
    if (cells.size() == 1) {
        Mask digits = 0;
        for (const Removal& r : removals)
            digits = static_cast<Mask>(digits | Bit(r.digit));
        return " : on retire " + DigitWords(digits) + " de " + Square(cells[0]);
    }
    // Grouped by digit, in the order the digits first appear.
    std::vector<int> order;
    for (const Removal& r : removals)
        if (std::find(order.begin(), order.end(), r.digit) == order.end()) order.push_back(r.digit);
    std::string out;
    // Removals of 5 from L5C4, 8 from L1C1 and 5 from L6C4 read "5 de L5C4 et L6C4, 8 de L1C1".
    for (int d : order) {
        std::vector<int> where;
        for (const Removal& r : removals)
            if (r.digit == d) where.push_back(r.cell);
        out += (out.empty() ? "" : ", ") + Num(d) + " de " + SquareList(where);
    }
    return " : on retire " + out;
}

std::string ChainText(const Step& s) {
    std::string out;
    // Passing true writes every node with "=", whatever its place in the chain.
    for (std::size_t i = 0; i < s.nodes.size(); ++i)
        out += (i ? " – " : "") + NodeText(s.nodes[i], true);
    return out;
}

std::string LowerName(Technique t) {
    std::string name(Name(t));
    // A capital followed by a lower-case letter marks an ordinary word: "Paire" becomes "paire",
    // while "XY" stays. Only unaccented letters match, so a name starting with "É" is unchanged.
    if (name.size() > 1 && name[0] >= 'A' && name[0] <= 'Z' && name[1] >= 'a' && name[1] <= 'z')
        name[0] = static_cast<char>(name[0] - 'A' + 'a');
    return name;
}

}  // namespace Techniques::Wording
