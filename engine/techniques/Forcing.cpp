// SPDX-License-Identifier: GPL-3.0-or-later
// Forcing chains: suppose a candidate true (or false), follow the singles it forces, and see a
// contradiction, or the same conclusion from every candidate of a square or every place of a
// digit in a house.
#include "engine/techniques/Finders.h"
#include "engine/techniques/Wording.h"

namespace Techniques {

using namespace Wording;
using Squares::BitCount;

namespace {

// Singles followed from a supposition, with the moment each candidate went.
struct Propagation {
    std::array<Mask, 81> cand{};
    std::array<std::uint8_t, 81> value{};
    std::array<std::int16_t, 729> gone{};  // the singles placed when it went; -1 still there
    std::array<std::int16_t, 81> placedAt{};
    // Why: the square whose placement struck a candidate (-1: the supposition), and how a square
    // was filled (Supposed, Naked, or the house of a hidden single).
    std::array<std::int8_t, 729> struckBy{};
    std::array<std::int8_t, 81> how{};
    static constexpr std::int8_t Supposed = -2, Naked = -1;
    // Where the board broke: a square left without candidates, or a house without a digit.
    int emptied = -1, lackingHouse = -1, lackingDigit = 0;
    int placed = 0;
    bool broken = false;
    int by = -1;  // the square being filled while its strikes are made

    explicit Propagation(const Board& b) {
        cand = b.candidates;
        value = b.values;
        gone.fill(-1);
        placedAt.fill(-1);
    }

    void Strike(int c, int d) {
        if (!(cand[c] & Bit(d))) return;
        cand[c] = static_cast<Mask>(cand[c] & ~Bit(d));
        gone[c * 9 + d - 1] = static_cast<std::int16_t>(placed);
        struckBy[c * 9 + d - 1] = static_cast<std::int8_t>(by);
        if (!cand[c] && !value[c]) {
            if (!broken) emptied = c;
            broken = true;
        }
    }

    void Place(int c, int d, std::int8_t why) {
        if (value[c]) {
            if (value[c] != d) broken = true;
            return;
        }
        if (!(cand[c] & Bit(d))) {
            broken = true;
            return;
        }
        ++placed;
        value[c] = static_cast<std::uint8_t>(d);
        placedAt[c] = static_cast<std::int16_t>(placed);
        how[c] = why;
        by = c;
        Squares::ForEachDigit(static_cast<Mask>(cand[c] & ~Bit(d)), [&](int e) { Strike(c, e); });
        cand[c] = 0;
        for (int p : Squares::Peers[c])
            Strike(p, d);
        by = -1;
    }

    // Singles until none is left, a contradiction, or the bound.
    void Run(int bound) {
        for (bool progress = true; progress && !broken && placed < bound;) {
            progress = false;
            for (int c = 0; c < 81 && !broken; ++c)
                if (!value[c] && BitCount(cand[c]) == 1) {
                    Place(c, Squares::LowDigit(cand[c]), Naked);
                    progress = true;
                }
            for (int h = 0; h < 27 && !broken; ++h) {
                Mask once = 0, twice = 0, have = 0;
                for (int c : Squares::Houses[h]) {
                    if (value[c]) have = static_cast<Mask>(have | Bit(value[c]));
                    twice = static_cast<Mask>(twice | (once & cand[c]));
                    once = static_cast<Mask>(once | cand[c]);
                }
                if ((once | have) != AllDigits) {
                    lackingHouse = h;
                    lackingDigit = Squares::LowDigit(static_cast<Mask>(AllDigits & ~(once | have)));
                    broken = true;
                    break;
                }
                Squares::ForEachDigit(static_cast<Mask>(once & ~twice & ~have), [&](int d) {
                    for (int c : Squares::Houses[h])
                        if (cand[c] & Bit(d)) {
                            Place(c, d, static_cast<std::int8_t>(h));
                            progress = true;
                            return;
                        }
                });
            }
        }
    }
};

// How far singles are followed from a supposition.
constexpr int Bound = 60;

Propagation Suppose(const Board& b, int c, int d, bool holds) {
    Propagation p(b);
    if (holds)
        p.Place(c, d, Propagation::Supposed);
    else
        p.Strike(c, d);
    p.Run(Bound);
    return p;
}

Node CandidateNode(int c, int d, bool on) {
    return Node{d, {c}, on};
}

// The implications of one branch as nodes and links of the step: each candidate placed or struck
// that a conclusion rests on, back to the supposition. A placement strikes (weak link from the
// placed candidate); the struck candidates of a square, or of a digit in a house, place the last
// one (strong links into it).
class Trace {
public:
    Trace(const Board& b, const Propagation& p, Step& step, int root)
        : b_(b), p_(p), step_(step), root_(root) {
        memo_.fill(-1);
    }

    // The node of the candidate placed in c; `as` names an existing node for it.
    int Placed(int c, int as = -1) {
        const int d = p_.value[c];
        int& known = memo_[(c * 9 + d - 1) * 2 + 1];
        if (known >= 0) return known;
        if (p_.how[c] == Propagation::Supposed) return known = as >= 0 ? as : root_;
        std::vector<int> causes;
        if (p_.how[c] == Propagation::Naked)
            Squares::ForEachDigit(static_cast<Mask>(b_.candidates[c] & ~Bit(d)),
                                  [&](int e) { causes.push_back(Struck(c, e)); });
        else
            for (int q : Squares::Houses[p_.how[c]])
                if (q != c && (b_.candidates[q] & Bit(d))) causes.push_back(Struck(q, d));
        known = as >= 0 ? as : NewNode(c, d, true);
        for (int from : causes)
            step_.links.push_back({from, known, LinkKind::Strong});
        return known;
    }

    // The node of the candidate d of c, struck in the branch.
    int Struck(int c, int d, int as = -1) {
        int& known = memo_[(c * 9 + d - 1) * 2];
        if (known >= 0) return known;
        const int by = p_.struckBy[c * 9 + d - 1];
        if (by < 0) return known = as >= 0 ? as : root_;
        const int from = Placed(by);
        known = as >= 0 ? as : NewNode(c, d, false);
        step_.links.push_back({from, known, LinkKind::Weak});
        return known;
    }

    // What broke the board: every candidate of the square left empty, or every place of the
    // digit the house lost.
    void Contradiction() {
        if (p_.emptied >= 0)
            Squares::ForEachDigit(b_.candidates[p_.emptied], [&](int e) { Struck(p_.emptied, e); });
        else if (p_.lackingHouse >= 0)
            for (int q : Squares::Houses[p_.lackingHouse])
                if (b_.candidates[q] & Bit(p_.lackingDigit)) Struck(q, p_.lackingDigit);
    }

private:
    int NewNode(int c, int d, bool on) {
        step_.nodes.push_back(CandidateNode(c, d, on));
        return static_cast<int>(step_.nodes.size()) - 1;
    }

    const Board& b_;
    const Propagation& p_;
    Step& step_;
    int root_;
    std::array<int, 729 * 2> memo_{};
};

// The conclusions all branches share: a square they all fill alike, else the candidates they
// all strike. One of the branches holds; one that breaks the board cannot, and is left out.
std::optional<Step> Common(const Search& s, Technique t, std::vector<Candidate> branches) {
    const std::vector<Candidate> all = branches;
    std::vector<Propagation> props;
    std::vector<Candidate> kept;
    for (const Candidate& x : branches) {
        Propagation p = Suppose(s.b, x.cell, x.digit, true);
        if (p.broken) continue;
        props.push_back(std::move(p));
        kept.push_back(x);
    }
    // A single branch left is a contradiction of the others: that technique says it.
    if (props.size() < 2) return std::nullopt;
    branches = std::move(kept);
    Step step = Make(t);
    int best = 0;
    for (int c = 0; c < 81; ++c) {
        if (s.b.values[c]) continue;
        const int d = props[0].value[c];
        bool all = d != 0;
        int length = 0;
        for (const Propagation& p : props) {
            all = all && p.value[c] == d;
            length += p.placedAt[c];
        }
        if (all && (!best || length < best)) {
            best = length;
            step.placeCell = c;
            step.placeDigit = d;
        }
    }
    if (step.placeCell < 0)
        for (int c = 0; c < 81; ++c)
            Squares::ForEachDigit(s.Cand(c), [&](int d) {
                // A branch that broke is a contradiction's to strike, not this technique's.
                if (std::find(all.begin(), all.end(), Candidate{c, d}) != all.end()) return;
                int length = 0;
                for (const Propagation& p : props) {
                    if (p.gone[c * 9 + d - 1] < 0) return;
                    length += p.gone[c * 9 + d - 1] + 1;
                }
                step.removals.push_back({c, d});
                best = std::max(best, length);
            });
    if (step.placeCell < 0 && step.removals.empty()) return std::nullopt;
    for (const Candidate& x : branches)
        step.nodes.push_back(CandidateNode(x.cell, x.digit, true));
    if (step.placeCell >= 0)
        step.nodes.push_back(CandidateNode(step.placeCell, step.placeDigit, true));
    else
        step.nodes.push_back(CandidateNode(step.removals[0].cell, step.removals[0].digit, false));
    for (const Candidate& x : branches) {
        step.cells.push_back(x.cell);
        step.digits = static_cast<Mask>(step.digits | Bit(x.digit));
    }
    std::sort(step.cells.begin(), step.cells.end());
    step.cells.erase(std::unique(step.cells.begin(), step.cells.end()), step.cells.end());
    SetLength(step, best);
    return step;
}

// The implications of every branch, for the one step kept: its nodes are the branches, then the
// conclusion.
std::optional<Step> WithImplications(const Search& s, std::optional<Step> step) {
    if (!step) return step;
    const int conclusion = static_cast<int>(step->nodes.size()) - 1;
    for (int i = 0; i < conclusion; ++i) {
        const Node branch = step->nodes[i];
        const Propagation p = Suppose(s.b, branch.cells[0], branch.digit, true);
        Trace trace(s.b, p, *step, i);
        if (step->placeCell >= 0) {
            trace.Placed(step->placeCell, conclusion);
            continue;
        }
        for (std::size_t r = 0; r < step->removals.size(); ++r)
            trace.Struck(step->removals[r].cell, step->removals[r].digit, r ? -1 : conclusion);
    }
    return step;
}

template <class F>
std::optional<Step> Shortest(F&& each) {
    std::optional<Step> best;
    each([&](std::optional<Step> step) {
        if (step && (!best || step->length < best->length)) best = std::move(step);
    });
    return best;
}

}  // namespace

std::optional<Step> FindCellForcing(const Search& s) {
    return WithImplications(
        s, Shortest([&](auto offer) {
            for (int c = 0; c < 81; ++c) {
                const int n = BitCount(s.Cand(c));
                if (n < 2) continue;
                std::vector<Candidate> branches;
                Squares::ForEachDigit(s.Cand(c), [&](int d) { branches.push_back({c, d}); });
                offer(Common(s, Technique::CellForcing, branches));
            }
        }));
}

std::optional<Step> FindUnitForcing(const Search& s) {
    return WithImplications(s, Shortest([&](auto offer) {
                                for (int h = 0; h < 27; ++h)
                                    for (int d = 1; d <= 9; ++d) {
                                        const unsigned pos = s.Pos(h, d);
                                        if (BitCount(pos) < 2) continue;
                                        std::vector<Candidate> branches;
                                        Squares::ForEachBit(pos, [&](int j) {
                                            branches.push_back({Squares::Houses[h][j], d});
                                        });
                                        auto step = Common(s, Technique::UnitForcing, branches);
                                        if (step) step->houses = {h};
                                        offer(std::move(step));
                                    }
                            }));
}

// A supposition that breaks the board is false: a candidate that leads to it goes, and a
// candidate whose absence leads to it is placed.
std::optional<Step> FindContradictionForcing(const Search& s) {
    auto best = Shortest([&](auto offer) {
        for (int c = 0; c < 81; ++c)
            Squares::ForEachDigit(s.Cand(c), [&](int d) {
                for (bool holds : {true, false}) {
                    const Propagation p = Suppose(s.b, c, d, holds);
                    if (!p.broken) continue;
                    Step step = Make(Technique::ContradictionForcing);
                    step.cells = {c};
                    step.digits = Bit(d);
                    step.nodes = {CandidateNode(c, d, holds)};
                    if (holds)
                        step.removals = {{c, d}};
                    else {
                        step.placeCell = c;
                        step.placeDigit = d;
                    }
                    SetLength(step, p.placed + 1);
                    offer(std::optional<Step>(std::move(step)));
                }
            });
    });
    // The implications, for the one step kept.
    if (best) {
        const Node n = best->nodes[0];
        Trace(s.b, Suppose(s.b, n.cells[0], n.digit, n.on), *best, 0).Contradiction();
    }
    return best;
}

std::string DescribeForcing(const Step& s) {
    const std::string conclusion =
        s.placeCell >= 0
            ? Square(s.placeCell) + " porte " + TheDigit(s.placeDigit)
            : "on retire" + RemovalText(s.removals).substr(std::string(" : on retire").size());
    // One branch per candidate of the square, or per place of the digit in the house.
    const std::size_t branches = s.technique == Technique::CellForcing
                                     ? static_cast<std::size_t>(BitCount(s.digits))
                                     : s.cells.size();
    std::vector<std::string> starts;
    for (std::size_t i = 0; i < branches; ++i)
        starts.push_back(s.technique == Technique::CellForcing ? Num(s.nodes[i].digit)
                                                               : Square(s.nodes[i].cells[0]));
    std::string list = Enumerate(starts);
    if (const auto at = list.rfind(" et "); at != std::string::npos) list.replace(at, 4, " ou ");
    const std::string head =
        std::string(Name(s.technique)) + " (" + Num(s.length) + " déductions) : ";
    const std::string tail =
        ", les seuls candidats qui en découlent mènent au même point : " + conclusion;
    if (s.technique == Technique::CellForcing)
        return head + "que " + Square(s.nodes[0].cells[0]) + " porte " + list + tail;
    return head + "que " + TheDigit(s.nodes[0].digit) + " " + InHouse(s.houses[0]) + " soit en " +
           list + tail;
}

std::string DescribeContradiction(const Step& s) {
    const Node& n = s.nodes[0];
    const std::string head =
        std::string(Name(s.technique)) + " (" + Num(s.length) + " déductions) : ";
    if (n.on)
        return head + "si " + Square(n.cells[0]) + " portait " + TheDigit(n.digit) +
               ", les seuls candidats qui en découlent mèneraient à une impasse" +
               RemovalText(s.removals);
    return head + "si " + Square(n.cells[0]) + " ne portait pas " + TheDigit(n.digit) +
           ", les seuls candidats qui en découlent mèneraient à une impasse ; " +
           Square(s.placeCell) + " porte donc " + TheDigit(s.placeDigit);
}

}  // namespace Techniques
