// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/EntryRefusal.h"

namespace EntryRefusal {

namespace {

// Squares count along the rows from 1, so the helpers shift to zero base before dividing: 27 gives
// 26 / 9 + 1 = row 3, 28 starts row 4.
int RowOf(int index) {
    return (index - 1) / 9 + 1;
}
int ColOf(int index) {
    return (index - 1) % 9 + 1;
}
int BlockOf(int index) {
    // Blocks count left to right, then down: square 34 is row 4, column 7, giving 3 * 1 + 2 + 1 =
    // block 6.
    return 3 * ((RowOf(index) - 1) / 3) + (ColOf(index) - 1) / 3 + 1;
}

}  // namespace

Reason FindConflict(const Values& values, int index, int digit) {
    // Digit 0 must stop here, or it would match empty squares as duplicates.
    if (index < 1 || index > 81 || digit < 1 || digit > 9) return {};
    struct Unit {
        Kind kind;
        int (*of)(int);
    };
    // Array order sets precedence: a digit present in both the row and the block is reported for
    // the row.
    const Unit units[] = {{Kind::Row, RowOf}, {Kind::Column, ColOf}, {Kind::Block, BlockOf}};
    for (const Unit& unit : units) {
        const int number = unit.of(index);
        for (int other = 1; other <= 81; ++other) {
            if (other == index || unit.of(other) != number) continue;
            if (values[static_cast<std::size_t>(other - 1)] == digit)
                return {unit.kind, digit, number};
        }
    }
    // Reached only once no other square conflicts; unit stays 0 because Text names no unit for
    // this kind.
    if (values[static_cast<std::size_t>(index - 1)] == digit) return {Kind::SameValue, digit, 0};
    return {};
}

std::string Text(const Reason& reason) {
    const std::string d = std::to_string(reason.digit);
    const std::string n = std::to_string(reason.unit);
    switch (reason.kind) {
        case Kind::None:
            return {};
        case Kind::Locked:
            return "case verrouillée";
        case Kind::Row:
            return d + " est déjà dans la ligne " + n;
        case Kind::Column:
            return d + " est déjà dans la colonne " + n;
        case Kind::Block:
            return d + " est déjà dans le bloc " + n;
        case Kind::Inhibited:
            return d + " est inhibé dans cette case";
        case Kind::SameValue:
            return d + " est déjà dans cette case";
    }
    return {};
}

}  // namespace EntryRefusal
