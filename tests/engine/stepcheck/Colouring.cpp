// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <queue>

#include "Patterns.h"

namespace StepCheck {
namespace {

using Squares::DigitBit;

// Two squares are conjugate on the digit when they are its only two places in some house.
bool Conjugate(const Candidates& g, int a, int b, int d) {
    if (!Sees(a, b) || !g.Has(a, d) || !g.Has(b, d)) return false;
    for (int h : CommonHouses({a, b}))
        if (g.CountIn(h, d) == 2) return true;
    return false;
}

// Colours 0 and 1 of the squares, alternating along conjugate links; false when the squares
// are not connected by them or a link joins two squares of one colour.
bool TwoColour(const Candidates& g, const std::vector<int>& cells, int d,
               std::vector<int>& colour) {
    colour.assign(cells.size(), -1);
    if (cells.empty()) return false;
    std::queue<std::size_t> todo;
    colour[0] = 0;
    todo.push(0);
    while (!todo.empty()) {
        const std::size_t i = todo.front();
        todo.pop();
        for (std::size_t j = 0; j < cells.size(); ++j) {
            if (j == i || !Conjugate(g, cells[i], cells[j], d)) continue;
            if (colour[j] < 0) {
                colour[j] = 1 - colour[i];
                todo.push(j);
            } else if (colour[j] == colour[i]) {
                return false;
            }
        }
    }
    return std::all_of(colour.begin(), colour.end(), [](int c) { return c >= 0; });
}

// Trap: a square outside the chain that sees both colours loses the digit. Wrap: a colour two
// of whose squares see each other is false everywhere.
Eliminations ColourEliminations(const Candidates& g, const std::vector<int>& cells, int d,
                                const std::vector<int>& colour) {
    Eliminations e{};
    for (int c = 0; c < 81; ++c) {
        if (!g.Has(c, d) || std::find(cells.begin(), cells.end(), c) != cells.end()) continue;
        bool sees[2] = {false, false};
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (Sees(c, cells[i])) sees[colour[i]] = true;
        if (sees[0] && sees[1]) e[c] = DigitBit(d);
    }
    for (int k = 0; k < 2; ++k) {
        bool clash = false;
        for (std::size_t i = 0; i < cells.size(); ++i)
            for (std::size_t j = i + 1; j < cells.size(); ++j)
                if (colour[i] == k && colour[j] == k && Sees(cells[i], cells[j])) clash = true;
        if (!clash) continue;
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (colour[i] == k) e[cells[i]] = DigitBit(d);
    }
    return e;
}

}  // namespace

Verdict CheckSimpleColouring(const Candidates& g, const Step& s) {
    if (Squares::BitCount(s.digits) != 1) return "colouring is about one digit";
    const int d = Squares::LowDigit(s.digits);
    const auto& [first, second] = s.colours;
    std::vector<int> cells = s.cells;
    if (!first.empty() || !second.empty()) {
        cells = first;
        cells.insert(cells.end(), second.begin(), second.end());
    }
    if (cells.size() < 2) return "colouring names its chain";
    for (int c : cells)
        if (!g.Has(c, d)) return SquareName(c) + " does not hold " + std::to_string(d);
    std::vector<int> colour;
    if (!TwoColour(g, cells, d, colour))
        return "the squares named are not one chain of conjugate pairs in two colours";
    // The colours given are the chain's two colours, in either order.
    for (std::size_t i = 0; i < first.size(); ++i)
        if (colour[i] != colour[0]) return "the first colour mixes both colours of the chain";
    for (std::size_t i = first.size(); i < cells.size(); ++i)
        if (colour[i] == colour[0] && !first.empty())
            return SquareName(cells[i]) + " is given the wrong colour";
    const Eliminations e = ColourEliminations(g, cells, d, colour);
    if (!Any(e)) return "the colouring rules nothing out";
    return RemovalsWithin(s, e);
}

Witness AnySimpleColouring(const Candidates& g) {
    for (int d = 1; d <= 9; ++d) {
        std::vector<bool> done(81, false);
        for (int start = 0; start < 81; ++start) {
            if (done[start] || !g.Has(start, d)) continue;
            // The whole conjugate component of the square.
            std::vector<int> cells{start};
            done[start] = true;
            for (std::size_t i = 0; i < cells.size(); ++i)
                for (int p : Squares::Peers[cells[i]])
                    if (!done[p] && Conjugate(g, cells[i], p, d)) {
                        done[p] = true;
                        cells.push_back(p);
                    }
            if (cells.size() < 2) continue;
            std::vector<int> colour;
            if (TwoColour(g, cells, d, colour) && Any(ColourEliminations(g, cells, d, colour)))
                return "colouring on " + std::to_string(d) + " from " + SquareName(start);
        }
    }
    return std::nullopt;
}

}  // namespace StepCheck
