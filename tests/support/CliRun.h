// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs corvane-cli's commands in the test process, and reads the puzzle sets.

#include <sstream>
#include <string>
#include <vector>

#include "cli/CliCommands.h"
#include "support/TempEnv.h"

namespace CliRun {

// Calls the command-line entry point with string streams, so a test gets the status and both
// outputs as values. Lines splits such text for comparison, and SetPath builds a path under
// CORVANE_PUZZLES.
struct Result {
    int status;
    std::string out, err;
};

inline Result RunCli(const std::vector<std::string>& args, const std::string& input = {}) {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = CliCommands::Run(args, in, out, err);
    return {status, out.str(), err.str()};
}

// A final newline adds no empty line: "a\nb\n" and "a\nb" both give a and b, while "a\n\nb" keeps
// its empty middle line.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

inline std::string SetPath(const std::string& name) {
    return std::string(CORVANE_PUZZLES) + "/" + name;
}

}  // namespace CliRun
