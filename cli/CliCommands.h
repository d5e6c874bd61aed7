// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The commands of corvane-cli, run on the engine the program uses, through the same ranges.
namespace CliCommands {

// Exit statuses.
inline constexpr int ExitOk = 0;
inline constexpr int ExitUnsolved = 1;  // a puzzle stayed unsolved, invalid or not generated
inline constexpr int ExitUsage = 2;     // bad usage, unreadable or refused input, unwritable output

// Runs one command line (without the program name) and returns the exit status.
int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err);

// What --help prints; the technique keys come from the table of techniques.
std::string HelpText();

}  // namespace CliCommands
