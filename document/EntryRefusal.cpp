// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/EntryRefusal.h"

namespace EntryRefusal {

// Finds why a digit cannot go into a cell of a 9 by 9 grid and words the reason in French.
// FindConflict takes a cell index from 1 but works with squares from 0, and yields an empty Reason
// for an index or digit out of range. Text turns a Reason into a phrase.
Reason FindConflict(const Values& values, int index, int digit) {
    if (index < 1 || index > 81 || digit < 1 || digit > 9) return {};
    const int square = index - 1;
    const struct {
        Kind kind;
        int house;
    } units[] = {{Kind::Row, Squares::RowHouse(square)},
                 {Kind::Column, Squares::ColHouse(square)},
                 {Kind::Block, Squares::BlockHouse(square)}};
    // The first clash wins: a digit present in both row and block is reported for the row. Units
    // are numbered from 1.
    for (const auto& unit : units)
        for (const int other : Squares::Houses[static_cast<std::size_t>(unit.house)])
            if (other != square && values[other] == digit)
                return {unit.kind, digit, Squares::IndexInKind(unit.house) + 1};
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
    // Reached only when kind holds a value without a case above.
    return {};
}

}  // namespace EntryRefusal
