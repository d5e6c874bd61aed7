// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

// The input of corvane-cli: a regular file read whole, or a stream (standard input, a pipe, a
// FIFO, /dev/fd/N from a shell's <(...), a terminal) read to its end, never more than a cap.
namespace InputFile {

// Far above any puzzle collection (three million lines), far below what would exhaust memory.
inline constexpr std::size_t MaxInputSize = std::size_t{256} << 20;

// Reads the file at path. It is opened without blocking, so a FIFO that nobody writes to reads as
// empty instead of hanging; a regular file over maxSize is refused unread. False with a message
// ("cannot read PATH", followed by the reason when it is not a plain absence).
bool ReadPath(const std::string& path, std::size_t maxSize, std::string& text, std::string& error);

// Reads a stream to its end; false with a message when it fails or passes maxSize.
bool ReadStream(std::istream& in, std::size_t maxSize, std::string& text, std::string& error);

}  // namespace InputFile
