// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <istream>

namespace InputFile {

namespace {

// Reads a whole file, pipe or standard input into a string, up to a size limit. ReadPath opens the
// path, lets only regular files and streams through and leaves the reading to ReadAll; ReadStream
// does the same job on a C++ stream. When ReadPath or ReadStream fails, the text is emptied and
// the error set, so no partial input is left for the caller.
std::string SizeText(std::size_t bytes) {
    return std::to_string(bytes >> 20) + " MiB";
}

// Reads fd to its end. False with the reason when a read fails or the text passes maxSize.
bool ReadAll(int fd, std::size_t maxSize, std::string& text, std::string& reason) {
    text.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A signal interrupted the read before any data came; it is simply repeated.
            if (errno == EINTR) continue;
            reason = std::strerror(errno);
            return false;
        }
        if (n == 0) return true;
        // The text never exceeds maxSize, so this subtraction cannot wrap, whereas adding the
        // sizes could.
        if (static_cast<std::size_t>(n) > maxSize - text.size()) {
            reason = "it is larger than " + SizeText(maxSize);
            return false;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

bool ReadPath(const std::string& path, std::size_t maxSize, std::string& text, std::string& error) {
    const std::string failed = "cannot read " + path;
    // Without O_NONBLOCK, opening a FIFO would hang until a writer appears, before its type could
    // be checked.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno == ENOENT ? failed : failed + ": " + std::strerror(errno);
        return false;
    }
    std::string reason;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        reason = std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        reason = "it is a folder";
    } else if (S_ISREG(st.st_mode)) {
        // Refuses a large file without reading it; ReadAll still counts, as the file may grow.
        if (static_cast<std::uintmax_t>(st.st_size) > maxSize)
            reason = "it is larger than " + SizeText(maxSize);
    } else if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || S_ISCHR(st.st_mode)) {
        // A stream on purpose: from here on, wait for what its writer sends.
        const int flags = ::fcntl(fd, F_GETFL);
        // Clears only O_NONBLOCK; with it set, an empty pipe would make read fail instead of wait.
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0)
            reason = std::strerror(errno);
    } else {
        reason = "it is neither a file nor a stream";
    }
    const bool ok = reason.empty() && ReadAll(fd, maxSize, text, reason);
    ::close(fd);
    if (!ok) {
        text.clear();
        error = failed + ": " + reason;
    }
    return ok;
}

bool ReadStream(std::istream& in, std::size_t maxSize, std::string& text, std::string& error) {
    text.clear();
    char buffer[65536];
    while (in) {
        in.read(buffer, sizeof buffer);
        // The last block is usually short and sets the fail bit, so the count decides what is
        // kept.
        const auto n = static_cast<std::size_t>(in.gcount());
        if (n > maxSize - text.size()) {
            text.clear();
            error = "standard input is larger than " + SizeText(maxSize);
            return false;
        }
        text.append(buffer, n);
    }
    // Only bad means a real read error; eof and fail are the normal end.
    if (in.bad()) {
        text.clear();
        error = "cannot read standard input";
        return false;
    }
    return true;
}

}  // namespace InputFile
