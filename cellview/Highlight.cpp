// SPDX-License-Identifier: GPL-3.0-or-later
#include "cellview/Highlight.h"

#include <cmath>

namespace Highlight {

namespace {

struct Rgb {
    double r, g, b;
};

Rgb Split(long color) {
    return {static_cast<double>(color & 0xFF), static_cast<double>((color >> 8) & 0xFF),
            static_cast<double>((color >> 16) & 0xFF)};
}

long Join(const Rgb& c) {
    auto channel = [](double v) {
        const long n = std::lround(v);
        return n < 0 ? 0L : n > 255 ? 255L : n;
    };
    return channel(c.r) | (channel(c.g) << 8) | (channel(c.b) << 16);
}

long Mix(long from, long to, double share) {
    const Rgb a = Split(from);
    const Rgb b = Split(to);
    return Join({a.r + (b.r - a.r) * share, a.g + (b.g - a.g) * share, a.b + (b.b - a.b) * share});
}

long Rgb24(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}

}  // namespace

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
    if (selected < 1 || selected > 81 || square < 1 || square > 81 || square == selected)
        return Tint::None;
    const int digit = values[static_cast<std::size_t>(selected - 1)];
    if (digit != 0 && values[static_cast<std::size_t>(square - 1)] == digit) return Tint::SameDigit;
    if (Squares::SameUnit(square - 1, selected - 1)) return Tint::Unit;
    return Tint::None;
}

std::array<bool, 81> Conflicts(const Values& values) {
    std::array<bool, 81> clash{};
    for (int s = 0; s < 81; ++s) {
        const int digit = values[static_cast<std::size_t>(s)];
        if (digit == 0) continue;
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
        if (score >= 120) return c;
        if (score > bestScore) {
            bestScore = score;
            best = c;
        }
    }
    return best;
}

}  // namespace Highlight
