// SPDX-License-Identifier: GPL-3.0-or-later
#include "SingleDigit.h"

#include <algorithm>

namespace StepCheck {
namespace {

using Squares::ColOf;
using Squares::DigitBit;
using Squares::HouseKind;
using Squares::KindOf;
using Squares::RowOf;

bool InBlock(int block, int cell) {
    return Squares::BlockOf(cell) == block;
}

}  // namespace

// Walks the houses, not the squares, so two squares that are the only places in both a row and a
// block come out twice, once per house. Callers that care about the kind of line rely on `house`
// for this.
std::vector<Conjugate> ConjugatesOf(const Candidates& g, int digit) {
    std::vector<Conjugate> out;
    for (int h = 0; h < Squares::HouseCount; ++h) {
        const auto cells = g.CellsWith(h, digit);
        if (cells.size() == 2) out.push_back({cells[0], cells[1], h});
    }
    return out;
}

// The joined ends see each other, so at most one is true. The other's partner must then be true,
// which puts the digit in topA or topB. That the pairs are conjugate is not tested here: the
// finders in this file pass ends taken from ConjugatesOf.
Eliminations TwoLinkEliminations(const Candidates& g, int digit, int baseA, int topA, int baseB,
                                 int topB) {
    Eliminations e{};
    const int four[] = {baseA, topA, baseB, topB};
    // The four squares must differ. This also drops the same pair met through two houses, and two
    // pairs that share a square.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (four[i] == four[j]) return e;
    // Without this weak link both bases could hold the digit, and neither top would have to.
    if (!Sees(baseA, baseB)) return e;
    // The pattern's own squares are left out, since a base may see both tops. An empty result
    // therefore means either no pattern or nothing to strike.
    for (int c = 0; c < 81; ++c)
        if (g.Has(c, digit) && std::find(std::begin(four), std::end(four), c) == std::end(four) &&
            Sees(c, topA) && Sees(c, topB))
            e[c] = DigitBit(digit);
    return e;
}

// Calls f(baseA, topA, baseB, topB) for every way to join two distinct pairs end to end.
template <class F>
static void ForEachJoin(const Conjugate& p, const Conjugate& q, F&& f) {
    // Each pair is listed in both directions, base first and top second, which makes four calls.
    // The callback cannot stop the walk, so callers test `!found` to keep their first hit.
    const int pe[2][2] = {{p.a, p.b}, {p.b, p.a}};
    const int qe[2][2] = {{q.a, q.b}, {q.b, q.a}};
    for (const auto& x : pe)
        for (const auto& y : qe)
            f(x[0], x[1], y[0], y[1]);
}

// Two pairs in parallel lines, joined across a shared crossing line. With a digit's places in row
// 2 at c1 and c5 and in row 7 at c1 and c6, the bases are r2c1 and r7c1, the tops r2c5 and r7c6.
// The digit then leaves r1c6, r3c6, r8c5 and r9c5 where it is a candidate.
Witness AnySkyscraper(const Candidates& g) {
    for (int d = 1; d <= 9; ++d) {
        const auto pairs = ConjugatesOf(g, d);
        for (std::size_t i = 0; i < pairs.size(); ++i)
            for (std::size_t j = i + 1; j < pairs.size(); ++j) {
                const auto& p = pairs[i];
                const auto& q = pairs[j];
                const HouseKind kind = KindOf(p.house);
                // Both pairs must come from rows or both from columns. Block pairs are passed
                // over, though the same two squares may appear again under their line.
                if (kind == HouseKind::Block || KindOf(q.house) != kind) continue;
                Witness found;
                ForEachJoin(p, q, [&](int ba, int ta, int bb, int tb) {
                    // The bases share the crossing line, the tops do not.
                    const bool rows = kind == HouseKind::Row;
                    const bool basesLined = rows ? ColOf(ba) == ColOf(bb) : RowOf(ba) == RowOf(bb);
                    // If the tops lined up as well, the four squares would form a rectangle, which
                    // is an X-wing and not this pattern.
                    const bool topsLined = rows ? ColOf(ta) == ColOf(tb) : RowOf(ta) == RowOf(tb);
                    if (!found && basesLined && !topsLined &&
                        Any(TwoLinkEliminations(g, d, ba, ta, bb, tb)))
                        found = "skyscraper on " + std::to_string(d) + " at " + SquareName(ta) +
                                " and " + SquareName(tb);
                });
                if (found) return found;
            }
    }
    return std::nullopt;
}

Witness AnyTwoStringKite(const Candidates& g) {
    for (int d = 1; d <= 9; ++d) {
        const auto pairs = ConjugatesOf(g, d);
        // The walk covers ordered pairs, unlike the i < j loops elsewhere, because p has to be the
        // row and q the column. Each such couple is met in that order once.
        for (const auto& p : pairs)
            for (const auto& q : pairs) {
                if (KindOf(p.house) != HouseKind::Row || KindOf(q.house) != HouseKind::Column)
                    continue;
                Witness found;
                ForEachJoin(p, q, [&](int ba, int ta, int bb, int tb) {
                    // Sharing a block makes the bases see each other. If the row and the column
                    // meet in one square that serves as both bases, TwoLinkEliminations rejects it
                    // as a repeat.
                    if (!found && Squares::BlockOf(ba) == Squares::BlockOf(bb) &&
                        Any(TwoLinkEliminations(g, d, ba, ta, bb, tb)))
                        found = "2-string kite on " + std::to_string(d) + " at " + SquareName(ta) +
                                " and " + SquareName(tb);
                });
                if (found) return found;
            }
    }
    return std::nullopt;
}

// Puts no demand on the kind of house or on how the ends line up; the join itself is tested in
// TwoLinkEliminations. Skyscrapers and kites therefore count here too, as do joins that use a pair
// in a block.
Witness AnyTurbotFish(const Candidates& g) {
    for (int d = 1; d <= 9; ++d) {
        const auto pairs = ConjugatesOf(g, d);
        for (std::size_t i = 0; i < pairs.size(); ++i)
            for (std::size_t j = i + 1; j < pairs.size(); ++j) {
                Witness found;
                ForEachJoin(pairs[i], pairs[j], [&](int ba, int ta, int bb, int tb) {
                    if (!found && Any(TwoLinkEliminations(g, d, ba, ta, bb, tb)))
                        found = "turbot fish on " + std::to_string(d) + " at " + SquareName(ta) +
                                " and " + SquareName(tb);
                });
                if (found) return found;
            }
    }
    return std::nullopt;
}

Witness AnyEmptyRectangle(const Candidates& g) {
    for (int d = 1; d <= 9; ++d) {
        const auto pairs = ConjugatesOf(g, d);
        for (int b = 0; b < 9; ++b) {
            // Blocks are houses 18 to 26, after the rows and columns.
            const auto inBlock = g.CellsWith(18 + b, d);
            if (inBlock.size() < 2) continue;
            // Every square of the block is tried as the crossing. It need not hold the digit
            // itself, and the message says when it does.
            for (int centre : Squares::Houses[18 + b]) {
                const int r = RowOf(centre), c = ColOf(centre);
                bool fits = true, offRow = false, offCol = false;
                for (int x : inBlock) {
                    // All places must lie on the crossing's row or column, with at least one off
                    // the row and one off the column. Otherwise the digit would sit in a single
                    // line of the block and there would be no second arm to force it into.
                    fits = fits && (RowOf(x) == r || ColOf(x) == c);
                    offRow = offRow || RowOf(x) != r;
                    offCol = offCol || ColOf(x) != c;
                }
                if (!fits || !offRow || !offCol) continue;
                // A pair in a line crossing the block's row (or column) outside the block: its
                // far end or the block's column part (row part) holds the digit.
                for (const auto& p : pairs) {
                    if (KindOf(p.house) == HouseKind::Block) continue;
                    for (auto [near, far] : {std::pair{p.a, p.b}, std::pair{p.b, p.a}}) {
                        // Both ends must be outside the block, so that the near end strikes a
                        // whole arm of it from outside.
                        if (InBlock(b, near) || InBlock(b, far)) continue;
                        int target = -1;
                        // With the crossing at r5c5 and a column pair r5c8 (near) and r1c8 (far),
                        // the target is r1c5. If r1c8 holds the digit, the target loses it along
                        // row 1. If not, r5c8 does, which empties row 5 of the block, so the
                        // block's digit lies in column 5 and strikes r1c5. The row case mirrors
                        // this.
                        if (KindOf(p.house) == HouseKind::Column && RowOf(near) == r)
                            target = Squares::At(RowOf(far), c);
                        if (KindOf(p.house) == HouseKind::Row && ColOf(near) == c)
                            target = Squares::At(r, ColOf(far));
                        // A far end level with the block puts the target inside it, where the
                        // target could itself be the square that holds the digit.
                        if (target < 0 || InBlock(b, target) || target == far || !g.Has(target, d))
                            continue;
                        return "empty rectangle on " + std::to_string(d) + " in block " +
                               std::to_string(b + 1) + " strikes " + SquareName(target) +
                               (g.Has(centre, d) ? ", its crossing square " + SquareName(centre) +
                                                       " holding the digit"
                                                 : "");
                    }
                }
            }
        }
    }
    return std::nullopt;
}

// Searches breadth first from each place of the digit, taking that place as false. Strong links
// turn false into true and weak links turn true into false, so a square reached as true proves
// that it or the start holds the digit.
Witness AnyXChain(const Candidates& g, int maxNodes) {
    for (int d = 1; d <= 9; ++d) {
        const auto pairs = ConjugatesOf(g, d);
        // A pair known from two houses yields its partner twice; the `onAt` test below drops the
        // repeat.
        auto strongFrom = [&](int cell) {
            std::vector<int> out;
            for (const auto& p : pairs) {
                if (p.a == cell) out.push_back(p.b);
                if (p.b == cell) out.push_back(p.a);
            }
            return out;
        };
        for (int start = 0; start < 81; ++start) {
            if (!g.Has(start, d)) continue;
            // Squares reached true (after a strong link) and false (after a weak one), with the
            // number of nodes of the shortest chain that reaches them.
            std::array<int, 81> onAt{}, offAt{};
            offAt[start] = 1;
            std::vector<int> frontier{start};
            // Each round adds a strong link and then a weak one, so `nodes` is odd: 1, 3, 5.
            // Chains end on a true square and have nodes + 1 nodes. With maxNodes = 4 the rounds
            // at 1 and 3 run, testing chains of 2 and 4 nodes.
            for (int nodes = 1; nodes < maxNodes && !frontier.empty(); nodes += 2) {
                std::vector<int> ons;
                for (int x : frontier)
                    for (int y : strongFrom(x))
                        if (onAt[y] == 0 && y != start) {
                            onAt[y] = nodes + 1;
                            ons.push_back(y);
                        }
                // Ends are tested before the search goes on, so the shortest chains from this
                // start are tried first. In the first round the end is the start's own partner,
                // which strikes something when the two share a second house.
                for (int end : ons)
                    for (int c = 0; c < 81; ++c)
                        if (g.Has(c, d) && c != start && c != end && Sees(c, start) && Sees(c, end))
                            return "x-chain on " + std::to_string(d) + " of " +
                                   std::to_string(nodes + 1) + " nodes from " + SquareName(start) +
                                   " to " + SquareName(end) + " strikes " + SquareName(c);
                std::vector<int> next;
                for (int x : ons)
                    for (int y = 0; y < 81; ++y)
                        if (g.Has(y, d) && Sees(x, y) && offAt[y] == 0) {
                            offAt[y] = nodes + 2;
                            next.push_back(y);
                        }
                frontier = std::move(next);
            }
        }
    }
    return std::nullopt;
}

// Takes digit x as false in the start square, so its other digit is true, and passes that on from
// one two-candidate square to the next. Both digits of the start are tried as x.
Witness AnyXYChain(const Candidates& g, int maxCells) {
    auto bivalue = [&](int c) { return g.Value(c) == 0 && Squares::BitCount(g.Of(c)) == 2; };
    for (int start = 0; start < 81; ++start) {
        if (!bivalue(start)) continue;
        for (int x = 1; x <= 9; ++x) {
            if (!g.Has(start, x)) continue;
            // (square, digit that comes out true there), reached by chains of n squares.
            std::array<Mask, 81> seen{};
            std::vector<std::pair<int, int>> frontier{
                {start, Squares::LowDigit(static_cast<Mask>(g.Of(start) & ~DigitBit(x)))}};
            seen[start] = DigitBit(frontier[0].second);
            for (int cells = 1; cells <= maxCells && !frontier.empty(); ++cells) {
                std::vector<std::pair<int, int>> next;
                for (auto [cell, on] : frontier) {
                    // Either the start holds x, or the chain runs and this square does, so x
                    // leaves whatever sees both. Starting from {1,2} with x = 1, the chain {2,3},
                    // {3,1} makes 2, 3 and 1 true in turn: three squares, with 1 at both ends.
                    if (cells >= 2 && on == x && cell != start)
                        for (int c = 0; c < 81; ++c)
                            if (g.Has(c, x) && c != start && c != cell && Sees(c, start) &&
                                Sees(c, cell))
                                return "xy-chain of " + std::to_string(cells) + " squares from " +
                                       SquareName(start) + " to " + SquareName(cell) + " strikes " +
                                       std::to_string(x) + " from " + SquareName(c);
                    for (int y : Squares::Peers[cell]) {
                        // The neighbour sees the true digit and loses it, so its other candidate
                        // becomes true.
                        if (!bivalue(y) || !g.Has(y, on)) continue;
                        const int out =
                            Squares::LowDigit(static_cast<Mask>(g.Of(y) & ~DigitBit(on)));
                        if (seen[y] & DigitBit(out)) continue;
                        seen[y] |= DigitBit(out);
                        next.emplace_back(y, out);
                    }
                }
                frontier = std::move(next);
            }
        }
    }
    return std::nullopt;
}

}  // namespace StepCheck
