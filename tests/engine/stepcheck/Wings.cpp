// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include "Patterns.h"

namespace StepCheck {
namespace {

using Squares::BitCount;
using Squares::DigitBit;

bool Bivalue(const Candidates& g, int c) {
    return g.Value(c) == 0 && BitCount(g.Of(c)) == 2;
}

// The digit leaves every square outside `pattern` that sees all of `seen`.
Eliminations SeenByAll(const Candidates& g, const std::vector<int>& seen,
                       const std::vector<int>& pattern, int d) {
    // `seen` and `pattern` are separate because they can differ: in an XY-Wing a target must see
    // the two pincers, while the pivot is merely kept from being a target itself.
    Eliminations e{};
    for (int c = 0; c < 81; ++c)
        if (g.Has(c, d) && std::find(pattern.begin(), pattern.end(), c) == pattern.end() &&
            std::all_of(seen.begin(), seen.end(), [&](int s) { return Sees(s, c); }))
            e[c] = DigitBit(d);
    return e;
}

// Pivot xy, pincers xz and yz that see it: z leaves what sees both pincers. 0 when not a wing.
int XYWingDigit(const Candidates& g, int pivot, int a, int b) {
    if (!Bivalue(g, pivot) || !Bivalue(g, a) || !Bivalue(g, b) || !Sees(pivot, a) ||
        !Sees(pivot, b) || a == b)
        return 0;
    const Mask p = g.Of(pivot), ma = g.Of(a), mb = g.Of(b);
    const Mask z = static_cast<Mask>(ma & mb);
    // For pivot 12 with pincers 13 and 23, the pincers share just 3 and the pivot lacks it, so z
    // is 3.
    if (BitCount(z) != 1 || (z & p) != 0) return 0;
    // Each pincer must take a different digit of the pivot. Then whichever digit the pivot gets,
    // one pincer loses it and becomes z; if both held the same one, the pivot's other digit would
    // force neither.
    if (BitCount(ma & p) != 1 || BitCount(mb & p) != 1 || (ma & p) == (mb & p)) return 0;
    return Squares::LowDigit(z);
}

// Pivot xyz, pincers xz and yz inside it that see it: z leaves what sees all three.
int XYZWingDigit(const Candidates& g, int pivot, int a, int b) {
    if (g.Value(pivot) != 0 || BitCount(g.Of(pivot)) != 3 || !Bivalue(g, a) || !Bivalue(g, b) ||
        !Sees(pivot, a) || !Sees(pivot, b) || a == b)
        return 0;
    const Mask p = g.Of(pivot), ma = g.Of(a), mb = g.Of(b);
    // The pincers must be different pairs within the pivot's three digits and cover them together.
    // Two such pairs share exactly one digit, which is the one returned: 123 with 13 and 23 gives
    // 3.
    if ((ma | p) != p || (mb | p) != p || ma == mb || (ma | mb) != p) return 0;
    return Squares::LowDigit(static_cast<Mask>(ma & mb));
}

// Two squares holding the same pair, and a house where the digit x has exactly two places, one
// seeing each: one of the squares is the other digit, which leaves what sees both.
Eliminations WWingEliminations(const Candidates& g, int a, int b, int x, int house) {
    Eliminations none{};
    if (!Bivalue(g, a) || !Bivalue(g, b) || a == b || g.Of(a) != g.Of(b) || !g.Has(a, x))
        return none;
    const auto link = g.CellsWith(house, x);
    if (link.size() != 2) return none;
    const int l1 = link[0], l2 = link[1];
    // The link's ends have to be squares other than the pair, since the argument is that a and b
    // both being x would leave the house no place for x.
    if (l1 == a || l1 == b || l2 == a || l2 == b) return none;
    // The ends may face the two squares either way round, but one end seeing both while the other
    // sees neither is not enough.
    if (!((Sees(l1, a) && Sees(l2, b)) || (Sees(l1, b) && Sees(l2, a)))) return none;
    // With the pair 12 linked on 1, one of the two squares must be 2, so 2 is the digit that goes.
    const int y = Squares::LowDigit(static_cast<Mask>(g.Of(a) & ~DigitBit(x)));
    return SeenByAll(g, {a, b}, {a, b}, y);
}

}  // namespace

Verdict CheckXYWing(const Candidates& g, const Step& s) {
    if (s.cells.size() != 3) return "an XY-Wing names its pivot and two pincers";
    // The pivot must be named first; the two pincers may come in either order, since the wing test
    // treats them alike.
    const int z = XYWingDigit(g, s.cells[0], s.cells[1], s.cells[2]);
    if (z == 0) return "the three squares are not a pivot and its pincers";
    const Eliminations e = SeenByAll(g, {s.cells[1], s.cells[2]}, s.cells, z);
    if (!Any(e)) return "the wing rules nothing out";
    return RemovalsWithin(s, e);
}

Verdict CheckXYZWing(const Candidates& g, const Step& s) {
    if (s.cells.size() != 3) return "an XYZ-Wing names its pivot and two pincers";
    const int z = XYZWingDigit(g, s.cells[0], s.cells[1], s.cells[2]);
    if (z == 0) return "the three squares are not a pivot and its pincers";
    // The pivot can be z here as well, so a target has to see all three squares, not just the
    // pincers as in the XY-Wing.
    const Eliminations e = SeenByAll(g, s.cells, s.cells, z);
    if (!Any(e)) return "the wing rules nothing out";
    return RemovalsWithin(s, e);
}

Verdict CheckWWing(const Candidates& g, const Step& s) {
    if (s.cells.size() != 4 || s.houses.size() != 1)
        return "a W-Wing names its two squares, the two ends of its link and the link's house";
    Eliminations e{};
    // The step does not say which digit of the pair its link is on, so both are tried, and one
    // counts only if its places in the named house are exactly the two link ends named.
    Squares::ForEachDigit(g.Of(s.cells[0]), [&](int x) {
        const auto link = g.CellsWith(s.houses.front(), x);
        auto named = std::vector<int>{s.cells[2], s.cells[3]};
        // The ends may be named in either order, so they are sorted before the comparison.
        std::sort(named.begin(), named.end());
        if (link != named) return;
        const Eliminations w = WWingEliminations(g, s.cells[0], s.cells[1], x, s.houses.front());
        for (int c = 0; c < 81; ++c)
            e[c] |= w[c];
    });
    if (!Any(e)) return "the squares are not a W-Wing that rules something out";
    return RemovalsWithin(s, e);
}

Witness AnyXYWing(const Candidates& g) {
    for (int p = 0; p < 81; ++p) {
        if (!Bivalue(g, p)) continue;
        for (int a : Squares::Peers[p])
            for (int b : Squares::Peers[p]) {
                // Swapping the pincers gives the same wing, so each pair of peers is tried once.
                if (b <= a) continue;
                const int z = XYWingDigit(g, p, a, b);
                if (z != 0 && Any(SeenByAll(g, {a, b}, {p, a, b}, z)))
                    return "XY-Wing with pivot " + SquareName(p);
            }
    }
    return std::nullopt;
}

Witness AnyXYZWing(const Candidates& g) {
    for (int p = 0; p < 81; ++p) {
        // The wing test repeats this condition; asking it here spares the whole double loop over
        // the peers for most pivots that cannot work.
        if (g.Value(p) != 0 || BitCount(g.Of(p)) != 3) continue;
        for (int a : Squares::Peers[p])
            for (int b : Squares::Peers[p]) {
                if (b <= a) continue;
                const int z = XYZWingDigit(g, p, a, b);
                if (z != 0 && Any(SeenByAll(g, {p, a, b}, {p, a, b}, z)))
                    return "XYZ-Wing with pivot " + SquareName(p);
            }
    }
    return std::nullopt;
}

Witness AnyWWing(const Candidates& g) {
    for (int a = 0; a < 81; ++a) {
        if (!Bivalue(g, a)) continue;
        for (int b = a + 1; b < 81; ++b) {
            // Both squares must hold the same two candidates, which is cheap to test before going
            // through every house and digit for a link.
            if (!Bivalue(g, b) || g.Of(a) != g.Of(b)) continue;
            for (int h = 0; h < Squares::HouseCount; ++h)
                for (int x = 1; x <= 9; ++x)
                    if (g.Has(a, x) && Any(WWingEliminations(g, a, b, x, h)))
                        return "W-Wing on " + SquareName(a) + " and " + SquareName(b);
        }
    }
    return std::nullopt;
}

}  // namespace StepCheck
