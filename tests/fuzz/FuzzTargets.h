// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

// The fuzzers' entry functions, shared by the libFuzzer binaries and the corpus replay test.
// Each returns 0 and aborts on a broken invariant, so both a fuzzer and the replay see it.
namespace FuzzTargets {

// The INI reader: parse, read, write and serialise arbitrary bytes.
int IniDocument(const std::uint8_t* data, std::size_t size);
// The grid file codec: the whole-file parse the program loads with, and one entry or record.
int GridFile(const std::uint8_t* data, std::size_t size);
// The command-line tool's reader of puzzle lines and grid files.
int PuzzleLines(const std::uint8_t* data, std::size_t size);
// The readers of the file-type registration: MIME package globs and desktop entries, each
// against the writer of its text.
int DesktopFiles(const std::uint8_t* data, std::size_t size);

}  // namespace FuzzTargets
