// SPDX-License-Identifier: GPL-3.0-or-later
// Simple colouring: the conjugate pairs of a digit join squares in two colours, one of which
// holds the digit.
#include "engine/techniques/Finders.h"
#include "engine/techniques/Wording.h"

namespace Techniques {

using namespace Wording;

namespace {

// One connected group of conjugate pairs for a single digit. A square in cells has colour 0 or 1,
// and the rest of the board keeps -1, which is how the walk that builds the cluster recognises a
// square it has not reached.
struct Cluster {
    std::vector<int> cells;  // ascending
    std::array<int, 81> colour;
};

// Wrap: two squares of one colour see each other, so that colour is false. Trap: a square off
// the cluster that sees both colours loses the digit.
std::optional<Step> ColouringStep(const Search& s, const Cluster& k, int d) {
    Step step = Make(Technique::SimpleColouring);
    step.cells = k.cells;
    step.digits = Bit(d);
    // The colour serves directly as an index here, so no square of the cluster may still hold -1.
    for (int c : k.cells)
        step.colours[k.colour[c]].push_back(c);
    for (int col = 0; col < 2; ++col)
        for (std::size_t i = 0; i < step.colours[col].size(); ++i)
            for (std::size_t j = i + 1; j < step.colours[col].size(); ++j) {
                // One pair that clashes is enough to settle the step: the whole colour goes, not
                // just the two squares. The removals need no candidate check, since a cluster
                // square is by construction one of the two places of the digit in some house.
                if (!Sees(step.colours[col][i], step.colours[col][j])) continue;
                for (int c : step.colours[col])
                    step.removals.push_back({c, d});
                return step;
            }
    // No clash, so look for traps: gather what each colour sees as a whole, then keep the overlap.
    // The two squares that rule out a target may lie far apart in the cluster.
    CellSet sees[2];
    for (int col = 0; col < 2; ++col)
        for (int c : step.colours[col])
            sees[col] = sees[col] | PeerSet(c);
    CellSet cluster;
    for (int c : k.cells)
        cluster.Add(c);
    AddRemovals(step.removals, s, (sees[0] & sees[1]).Minus(cluster), d);
    if (step.removals.empty()) return std::nullopt;
    return step;
}

}  // namespace

// For each digit, lists its conjugate pairs as links between squares, then grows a cluster from
// each linked square not yet visited. The first cluster that removes something ends the search, so
// low digits and low squares come first.
std::optional<Step> FindSimpleColouring(const Search& s) {
    for (int d = 1; d <= 9; ++d) {
        // Three slots per square are enough: a square lies in one row, one column and one block,
        // and each house gives it at most one partner.
        std::array<std::array<int, 3>, 81> links{};
        std::array<int, 81> nLinks{};
        for (int h = 0; h < 27; ++h) {
            const unsigned pos = s.Pos(h, d);
            if (Squares::BitCount(pos) != 2) continue;
            const int p = Squares::Houses[h][Squares::LowBit(pos)];
            // With exactly two bits set, the lowest and the highest are the pair. For places 1 and
            // 5 the mask is 34, countl_zero gives 26, and 31 - 26 = 5.
            const int q = Squares::Houses[h][31 - std::countl_zero(pos)];
            auto add = [&](int from, int to) {
                // Two squares that share both a line and a block can be a pair in each. Storing
                // that link twice could overrun the three slots.
                for (int i = 0; i < nLinks[from]; ++i)
                    if (links[from][i] == to) return;
                links[from][nLinks[from]++] = to;
            };
            add(p, q);
            add(q, p);
        }
        std::array<bool, 81> done{};
        for (int start = 0; start < 81; ++start) {
            if (!nLinks[start] || done[start]) continue;
            Cluster k;
            k.colour.fill(-1);
            k.cells = {start};
            k.colour[start] = 0;
            // The list is also the queue: it grows while being walked, hence the index and the
            // size read afresh on each turn.
            for (std::size_t i = 0; i < k.cells.size(); ++i) {
                const int at = k.cells[i];
                done[at] = true;
                for (int j = 0; j < nLinks[at]; ++j)
                    if (const int next = links[at][j]; k.colour[next] < 0) {
                        // A square already coloured keeps its colour. If links closed an odd ring,
                        // two linked squares would share a colour, and since they share a house
                        // the wrap test would catch them.
                        k.colour[next] = 1 - k.colour[at];
                        k.cells.push_back(next);
                    }
            }
            // A lone pair has one square of each colour, so it cannot wrap, and it could trap
            // something only where the pair shares both a line and a block.
            if (k.cells.size() < 3) continue;
            std::sort(k.cells.begin(), k.cells.end());
            if (auto step = ColouringStep(s, k, d)) return step;
        }
    }
    return std::nullopt;
}

std::string DescribeSimpleColouring(const Step& s) {
    const int d = Squares::LowDigit(s.digits);
    // A trap leaves out the cluster's own squares, so a removal inside the cluster can only come
    // from a wrap. The first removal is enough to tell.
    const bool wrap = !s.removals.empty() && Contains(s.cells, s.removals[0].cell);
    const std::string head = std::string(Name(s.technique)) + " sur " + TheDigit(d) +
                             " : les paires conjuguées donnent deux couleurs, " +
                             SquareList(s.colours[0]) + " d'un côté, " + SquareList(s.colours[1]) +
                             " de l'autre, et l'une d'elles porte " + TheDigit(d) + " ; ";
    if (wrap)
        return head + "deux cases d'une même couleur se voient, donc cette couleur perd " +
               TheDigit(d) + RemovalText(s.removals);
    return head + "les cases qui voient les deux couleurs perdent " + TheDigit(d) +
           RemovalText(s.removals);
}

}  // namespace Techniques
