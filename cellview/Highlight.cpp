// SPDX-License-Identifier: GPL-3.0-or-later
#include "cellview/Highlight.h"

#include <cmath>

namespace Highlight {

namespace {

// Works out, from the background colour, the colours that mark squares and hints on the grid, and
// which squares get a tint or an error mark. Colours travel as packed numbers: Split opens one
// into channels held as doubles, so that Mix can blend and Brightness and Distance can measure,
// and Join packs a blend again. TintColor, ErrorColor and HintColorsFor share one pattern: a
// brightness below 128 selects the light hues, then distance from the background decides which hue
// is kept. TintOf and Conflicts look only at digits, and no state is kept between calls.
struct Rgb {
    double r, g, b;
};

// Masks each byte, so bits above the low 24 never reach a channel and every channel lies in
// 0..255.
Rgb Split(long color) {
    return {static_cast<double>(color & 0xFF), static_cast<double>((color >> 8) & 0xFF),
            static_cast<double>((color >> 16) & 0xFF)};
}

long Join(const Rgb& c) {
    auto channel = [](double v) {
        // Rounding and clamping keep a channel within its own byte; a value over 255 would
        // otherwise spill into the next colour when shifted.
        const long n = std::lround(v);
        return n < 0 ? 0L : n > 255 ? 255L : n;
    };
    return channel(c.r) | (channel(c.g) << 8) | (channel(c.b) << 16);
}

// A share of 0 gives `from` and 1 gives `to`. White mixed 0.15 towards (40, 110, 220) has red 255
// - 215 * 0.15 = 222.75, which Join rounds to 223.
long Mix(long from, long to, double share) {
    const Rgb a = Split(from);
    const Rgb b = Split(to);
    return Join({a.r + (b.r - a.r) * share, a.g + (b.g - a.g) * share, a.b + (b.b - a.b) * share});
}

long Rgb24(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}

}  // namespace

// The weights add up to 1, so a grey keeps its own level and white gives 255.
double Brightness(long color) {
    const Rgb c = Split(color);
    return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}

double Distance(long a, long b) {
    const Rgb x = Split(a);
    const Rgb y = Split(b);
    return std::sqrt((x.r - y.r) * (x.r - y.r) + (x.g - y.g) * (x.g - y.g) +
                     (x.b - y.b) * (x.b - y.b));
}

Tint TintOf(int square, int selected, const Values& values) {
    // Both numbers become indexes less one below, so anything outside 1..81 has to leave here
    // first.
    if (selected < 1 || selected > 81 || square < 1 || square > 81 || square == selected)
        return Tint::None;
    const int digit = values[static_cast<std::size_t>(selected - 1)];
    // Without the zero test an empty selected square would match every other empty one. Tested
    // before the unit, so a peer holding the same digit gets SameDigit rather than Unit.
    if (digit != 0 && values[static_cast<std::size_t>(square - 1)] == digit) return Tint::SameDigit;
    if (Squares::SameUnit(square - 1, selected - 1)) return Tint::Unit;
    return Tint::None;
}

std::array<bool, 81> Conflicts(const Values& values) {
    std::array<bool, 81> clash{};
    for (int s = 0; s < 81; ++s) {
        const int digit = values[static_cast<std::size_t>(s)];
        if (digit == 0) continue;
        // A square marks only itself; the other half of a pair is marked when the outer loop
        // reaches it.
        for (const int peer : Squares::Peers[s])
            if (values[static_cast<std::size_t>(peer)] == digit) {
                clash[static_cast<std::size_t>(s)] = true;
                break;
            }
    }
    return clash;
}

long TintColor(Tint tint, long background) {
    if (tint == Tint::None) return background;
    const bool dark = Brightness(background) < 128;
    const long blue = dark ? Rgb24(150, 200, 255) : Rgb24(40, 110, 220);
    // A background of (100, 150, 230) has brightness 144, so the deep hues apply; it lies about 73
    // from the deep blue, and amber is taken.
    const long amber = dark ? Rgb24(255, 210, 120) : Rgb24(230, 150, 20);
    // Far enough from blue for a blue tint to show; else amber.
    const long accent = Distance(background, blue) >= 120 ? blue : amber;
    return Mix(background, accent, tint == Tint::Unit ? 0.15 : 0.38);
}

long ErrorColor(long background, long lockedColor, long activeColor) {
    const bool dark = Brightness(background) < 128;
    const long candidates[] = {
        dark ? Rgb24(255, 105, 200) : Rgb24(200, 0, 150),  // magenta
        dark ? Rgb24(255, 170, 60) : Rgb24(210, 100, 0),   // orange
        dark ? Rgb24(120, 230, 255) : Rgb24(0, 110, 170),  // teal
        dark ? Rgb24(190, 160, 255) : Rgb24(110, 0, 200),  // violet
    };
    long best = candidates[0];
    double bestScore = -1;
    for (const long c : candidates) {
        // The nearest of the three colours it must stand apart from.
        const double score = std::fmin(
            Distance(c, background), std::fmin(Distance(c, lockedColor), Distance(c, activeColor)));
        // The order of the list is the order of preference: the first colour at least 120 from all
        // three wins, even if a later one lies farther away. The running best matters only when
        // none gets that far.
        if (score >= 120) return c;
        if (score > bestScore) {
            bestScore = score;
            best = c;
        }
    }
    return best;
}

namespace {

// The first of the choices that stands out from the background, else the one that stands out
// most.
template <std::size_t N>
long Readable(long background, const long (&choices)[N]) {
    long best = choices[0];
    double bestDistance = -1;
    for (const long c : choices) {
        const double d = Distance(c, background);
        if (d >= 120) return c;
        if (d > bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

}  // namespace

HintColors HintColorsFor(long background) {
    const bool dark = Brightness(background) < 128;
    // Each role has a hue of its own, deep on a light background and light on a dark one, with
    // a second hue for a background of the first one's colour.
    auto pick = [&](long deep, long light, long deepOther, long lightOther) {
        // Black or white closes the list as a sure choice: with brightness on the other side of
        // 128, some channel differs by more than 120, so Readable always finds a colour past its
        // threshold.
        const long choices[] = {dark ? light : deep, dark ? lightOther : deepOther,
                                dark ? Rgb24(255, 255, 255) : Rgb24(0, 0, 0)};
        return Readable(background, choices);
    };
    HintColors c;
    c.link =
        pick(Rgb24(20, 60, 160), Rgb24(150, 190, 255), Rgb24(60, 60, 60), Rgb24(230, 230, 230));
    c.on = pick(Rgb24(0, 140, 60), Rgb24(100, 230, 140), Rgb24(0, 110, 110), Rgb24(120, 240, 240));
    c.off =
        pick(Rgb24(190, 30, 170), Rgb24(255, 140, 235), Rgb24(120, 40, 200), Rgb24(200, 170, 255));
    c.removal = pick(Rgb24(215, 0, 0), Rgb24(255, 110, 100), Rgb24(120, 0, 0), Rgb24(255, 200, 60));
    c.pattern =
        pick(Rgb24(30, 90, 200), Rgb24(120, 170, 255), Rgb24(0, 0, 120), Rgb24(200, 220, 255));
    c.target =
        pick(Rgb24(230, 120, 0), Rgb24(255, 170, 60), Rgb24(150, 60, 0), Rgb24(255, 220, 150));
    // The first four tint hues that stand out from the background, in this order.
    const long deepTints[] = {Rgb24(240, 150, 0), Rgb24(0, 160, 170),  Rgb24(150, 90, 230),
                              Rgb24(120, 170, 0), Rgb24(230, 60, 120), Rgb24(60, 120, 230)};
    const long lightTints[] = {Rgb24(255, 190, 80), Rgb24(90, 220, 230),  Rgb24(190, 160, 255),
                               Rgb24(190, 230, 90), Rgb24(255, 140, 180), Rgb24(140, 180, 255)};
    // Those too near the background come last, if ever.
    bool taken[std::size(deepTints)] = {};
    // Counts the tints filled so far. The second pass, with a least distance of 0, accepts
    // whatever the first left out, so all four places get a colour from the six hues.
    std::size_t n = 0;
    for (const double least : {100.0, 0.0})
        for (std::size_t i = 0; i < std::size(deepTints) && n < c.tints.size(); ++i) {
            const long tint = dark ? lightTints[i] : deepTints[i];
            // `taken` stops the second pass from repeating a hue. On a background of (240, 150, 0)
            // the first hue is at distance 0 and skipped, and the next four fill the array.
            if (taken[i] || Distance(tint, background) < least) continue;
            taken[i] = true;
            c.tints[n++] = tint;
        }
    return c;
}

}  // namespace Highlight
