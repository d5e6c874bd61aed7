// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineTestSupport.h"

#include <fstream>
#include <stdexcept>

// Converts between 81-character puzzle lines, ranges and the engine's board, and checks finished
// grids. Squares count row by row from 1, so character s - 1 belongs to square s: s = 11 is row 2,
// column 2. The solution check turns its line into a grid, then leaves the test of rows, columns
// and blocks to the grid check.
void LoadPuzzle(const std::string& line, RangeClass& problem, RangeClass& answer) {
    for (int s = 1; s <= 81; ++s) {
        const char ch = line.at(static_cast<std::size_t>(s - 1));
        clsXlCellClass& p = problem.Cells((s - 1) / 9 + 1, (s - 1) % 9 + 1);
        if (ch >= '1' && ch <= '9') {
            p.SetValue(std::string(1, ch));
            p.Font().SetBold(true);
            p.SetLocked(true);
        }
        answer.Cells((s - 1) / 9 + 1, (s - 1) % 9 + 1).SetValue(p.Value());
    }
}

std::string RangeLine(const RangeClass& range) {
    std::string line;
    for (int s = 1; s <= 81; ++s) {
        const std::string& t = range.Cells((s - 1) / 9 + 1, (s - 1) % 9 + 1).Value();
        line += t.empty() ? "." : t;
    }
    return line;
}

std::string BoardLine() {
    std::string line;
    for (int s = 1; s <= 81; ++s) {
        const int v = ExcelProcs::detail::Board(s, 0);
        line += v == 0 ? '.' : static_cast<char>('0' + v);
    }
    return line;
}

bool CompleteAndValid(const Squares::Grid& grid) {
    for (int u = 0; u < 9; ++u) {
        unsigned row = 0, col = 0, block = 0;
        for (int k = 0; k < 9; ++k) {
            row |= 1u << grid[static_cast<std::size_t>(u * 9 + k)];
            col |= 1u << grid[static_cast<std::size_t>(k * 9 + u)];
            // Block u, cell k: u = 4, k = 5 gives row 4, column 5, counted from 0.
            block |=
                1u << grid[static_cast<std::size_t>((u / 3 * 3 + k / 3) * 9 + u % 3 * 3 + k % 3)];
        }
        // 0x3FE is bits 1 to 9. Nine cells must set nine bits, so a repeated digit leaves one
        // clear, and a 0 sets bit 0.
        if (row != 0x3FE || col != 0x3FE || block != 0x3FE) return false;
    }
    return true;
}

bool SolvesPuzzle(const std::string& answer, const std::string& puzzle) {
    if (answer.size() != 81) return false;
    Squares::Grid grid{};
    for (std::size_t i = 0; i < 81; ++i) {
        if (answer[i] < '1' || answer[i] > '9') return false;
        if (puzzle[i] >= '1' && puzzle[i] <= '9' && puzzle[i] != answer[i]) return false;
        grid[i] = static_cast<std::uint8_t>(answer[i] - '0');
    }
    return CompleteAndValid(grid);
}

std::string PuzzleFromSet(const std::string& file, int n) {
    std::ifstream in(std::string(CORVANE_PUZZLES) + "/" + file);
    std::string line;
    for (int i = 0; i < n; ++i)
        if (!std::getline(in, line)) throw std::runtime_error("no line " + std::to_string(n));
    // The cut drops whatever follows the 81 squares, such as a carriage return; a shorter line
    // comes back whole.
    return line.substr(0, 81);
}
