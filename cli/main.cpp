// SPDX-License-Identifier: GPL-3.0-or-later
#include <iostream>
#include <string>
#include <vector>

#include "cli/CliCommands.h"

// Hands the arguments after the program name and the standard streams to CliCommands::Run, whose
// result becomes the exit status.
int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return CliCommands::Run(args, std::cin, std::cout, std::cerr);
}
