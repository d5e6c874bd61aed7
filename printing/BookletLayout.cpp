// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/BookletLayout.h"

#include <algorithm>
#include <cmath>

namespace BookletLayout {

namespace {

constexpr double Margin = 1440 * 0.6;  // twips: 0.6 inch all round
constexpr double Gap = 1440 * 0.3;
constexpr double TitleBand = 1440 * 0.35;  // the "Solutions" title

// Square grids in a columns x rows table over the area below the title line, each with a caption
// band of the given share of its size, centred in its cell.
std::vector<Box> Table(double width, double height, int columns, int rows, int count,
                       double captionShare) {
    std::vector<Box> boxes;
    const double top = Margin;
    const double cellW = (width - 2 * Margin - (columns - 1) * Gap) / columns;
    const double cellH = (height - top - Margin - (rows - 1) * Gap) / rows;
    const double size = std::max(0.0, std::min(cellW, cellH / (1 + captionShare)));
    for (int i = 0; i < count; ++i) {
        const int c = i % columns, r = i / columns;
        Box b;
        b.size = size;
        b.x = Margin + c * (cellW + Gap) + (cellW - size) / 2;
        b.y = top + r * (cellH + Gap) + (cellH - size * (1 + captionShare)) / 2;
        b.captionY = b.y + size;
        b.captionHeight = size * captionShare;
        boxes.push_back(b);
    }
    return boxes;
}

// Columns and rows of a page holding 1, 2, 4 or 6 puzzles: 1x1, 1x2, 2x2, 2x3.
struct Arrangement {
    int columns = 1, rows = 1;
};

Arrangement ArrangementFor(int perPage) {
    switch (perPage) {
        case 2:
            return {1, 2};
        case 4:
            return {2, 2};
        case 6:
            return {2, 3};
        default:
            return {1, 1};
    }
}

}  // namespace

std::vector<Box> PuzzleBoxes(double width, double height, int perPage) {
    const Arrangement a = ArrangementFor(perPage);
    return Table(width, height, a.columns, a.rows, a.columns * a.rows, 0.12);
}

std::vector<Box> SolutionBoxes(double width, double height, int count) {
    if (count <= 0) return {};
    constexpr double Caption = 0.15;
    const double top = Margin + TitleBand;
    // The largest size at which every grid fits, and no more than a fifth of the page: small
    // print, packed from the top.
    double size = 0;
    for (int columns = 1; columns <= count; ++columns) {
        const int rows = (count + columns - 1) / columns;
        const double w = (width - 2 * Margin - (columns - 1) * Gap) / columns;
        const double h = (height - top - Margin - (rows - 1) * Gap) / rows / (1 + Caption);
        size = std::max(size, std::min(w, h));
    }
    size = std::min(size, (width - 2 * Margin - 4 * Gap) / 5);
    const int columns = std::max(1, static_cast<int>((width - 2 * Margin + Gap) / (size + Gap)));
    const int used = std::min(columns, count);
    const double left = (width - used * size - (used - 1) * Gap) / 2;
    std::vector<Box> boxes;
    for (int i = 0; i < count; ++i) {
        Box b;
        b.size = size;
        b.x = left + (i % columns) * (size + Gap);
        b.y = top + (i / columns) * (size * (1 + Caption) + Gap);
        b.captionY = b.y + size;
        b.captionHeight = size * Caption;
        boxes.push_back(b);
    }
    return boxes;
}

int PuzzlePages(int puzzles, int perPage) {
    const int n = std::max(1, perPage);
    return (std::max(0, puzzles) + n - 1) / n;
}

}  // namespace BookletLayout
