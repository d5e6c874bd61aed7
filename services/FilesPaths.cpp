// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/FilesPaths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string_view>

namespace FilesPaths {

namespace fs = std::filesystem;

const char* const GridFilter = "Grilles Corvane 3|*.cv3|Tous les fichiers|*.*";

std::string FolderOf(const std::string& path) {
    const auto p = path.rfind(Separator);
    return p == std::string::npos ? std::string() : path.substr(0, p);
}

std::string FileNameOf(const std::string& path) {
    const auto p = path.rfind(Separator);
    return p == std::string::npos ? path : path.substr(p + 1);
}

// Expects a file name, not a path: a full stop in a folder name would be cut at too. "a.b.cv3"
// gives "a.b", and ".cv3" gives "".
std::string StripExtension(const std::string& fileName) {
    const auto p = fileName.rfind('.');
    return p == std::string::npos ? fileName : fileName.substr(0, p);
}

std::string FileDialog(Platform::Owner owner, const std::string& filter, bool save, bool multiple,
                       const std::string& initialFile, const std::string& initialFolder,
                       const std::string& title, int& filterIndex) {
    Platform::FileDialogRequest request;
    request.owner = owner;
    request.filter = filter;
    request.save = save;
    request.multiple = multiple;
    request.initialFile = initialFile;
    request.initialFolder = initialFolder;
    request.title = title;
    request.filterIndex = filterIndex;
    std::string chosen = Platform::Current().FileDialog(request);
    // A cancelled dialog leaves the caller's filter choice as it was.
    if (!chosen.empty()) filterIndex = request.filterIndex;
    return chosen;
}

namespace {

FileIdentity IdentityFrom(const struct stat& st) {
    return FileIdentity{
        static_cast<std::uint64_t>(st.st_dev),         static_cast<std::uint64_t>(st.st_ino),
        static_cast<std::int64_t>(st.st_size),         static_cast<std::int64_t>(st.st_mtim.tv_sec),
        static_cast<std::int64_t>(st.st_mtim.tv_nsec), static_cast<std::int64_t>(st.st_ctim.tv_sec),
        static_cast<std::int64_t>(st.st_ctim.tv_nsec)};
}

}  // namespace

// stat follows symbolic links, so the identity is that of the file linked to. Any failure of stat
// gives nothing, not only a missing file.
std::optional<FileIdentity> IdentityOf(const std::string& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return std::nullopt;
    return IdentityFrom(st);
}

ReadStatus ReadRegularFile(const std::string& file, std::string& text, std::size_t maxSize,
                           FileIdentity* identity) {
    text.clear();
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // Missing means that the path leads to nothing; a file that exists but may not be opened is
    // Failed, so callers can tell the two apart.
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
    struct stat st {};
    ReadStatus status = ReadStatus::Ok;
    // Asks about the open descriptor, not the path, so the file checked is the one read even if
    // the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0)
        status = ReadStatus::Failed;
    else if (!S_ISREG(st.st_mode))
        status = ReadStatus::NotRegular;
    else if (static_cast<std::uintmax_t>(st.st_size) > maxSize)
        status = ReadStatus::TooLarge;
    // Taken before the content: if the file changes during the read, its later identity differs
    // from this one. It may be filled although the read then fails, so the status must be looked
    // at first.
    if (identity && status == ReadStatus::Ok) *identity = IdentityFrom(st);
    char buffer[65536];
    while (status == ReadStatus::Ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // An interrupted read leaves the status at Ok and is tried again; any other error ends
            // the loop through its condition.
            if (errno != EINTR) status = ReadStatus::Failed;
            continue;
        }
        // Zero bytes means the end of the file. Text never exceeds maxSize, so the subtraction
        // below cannot wrap: with a limit of 100000 and 65536 bytes held, 34464 more are accepted.
        if (n == 0) break;
        // The file may grow while it is read.
        if (static_cast<std::size_t>(n) > maxSize - text.size())
            status = ReadStatus::TooLarge;
        else
            text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // No partial content is handed out.
    if (status != ReadStatus::Ok) text.clear();
    return status;
}

bool ReadFileText(const std::string& file, std::string& text) {
    return ReadRegularFile(file, text) == ReadStatus::Ok;
}

namespace {

// The temporary files of a rewrite: TempPrefix and six characters from mkstemp.
constexpr std::string_view TempPrefix = ".cv3-";

// For the target "g.cv3" both ".cv3-a1B2c3" and ".g.cv3.a1B2c3" match. The size test comes before
// the indexing, which it keeps within the name.
bool IsTempName(const std::string& name, const std::string& targetName) {
    const auto sixChars = [&](std::size_t from) {
        return name.size() == from + 6 && name.find_first_of("/.", from) == std::string::npos;
    };
    // The short form, and the long one older versions wrote: ".<target>.XXXXXX".
    return (name.compare(0, TempPrefix.size(), TempPrefix) == 0 && sixChars(TempPrefix.size())) ||
           (name.size() == targetName.size() + 8 && name[0] == '.' &&
            name.compare(1, targetName.size(), targetName) == 0 &&
            name[targetName.size() + 1] == '.' && sixChars(targetName.size() + 2));
}

// Temporary files that a rewrite killed on the way left behind: ours by name and owner, and old
// enough (a minute) that no rewrite running now can still be writing them.
void RemoveLeftovers(const fs::path& folder, const std::string& targetName) {
    // Errors only end the clean-up; they do not stop the write that follows.
    std::error_code ec;
    const auto now = std::chrono::system_clock::now();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsTempName(name, targetName)) continue;
        struct stat st {};
        // lstat does not follow links, so a symbolic link with a matching name is left alone.
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid())
            continue;
        const auto modified = std::chrono::system_clock::from_time_t(st.st_mtime);
        if (now - modified > std::chrono::minutes(1)) ::unlink(it->path().c_str());
    }
}

}  // namespace

bool WriteFileAtomic(const std::string& file, const std::string& text, FileIdentity* identity) {
    std::error_code ec;
    fs::path target(file);
    if (fs::is_symlink(target, ec)) {
        const fs::path resolved = fs::weakly_canonical(target, ec);
        if (ec) return false;
        target = resolved;
    }
    mode_t mode = 0666;
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        // Without any write bit the file is read-only, also for root, whom access() lets by.
        if (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)
            return false;
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    RemoveLeftovers(folder, target.filename().string());
    // A short name: the target's own name may be as long as the system allows.
    std::string pattern = (folder / (std::string(TempPrefix) + "XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, mode) == 0;
    std::size_t done = 0;
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ok && ::rename(pattern.c_str(), target.c_str()) == 0;
    // Taken through the descriptor after the rename, which sets the change time: the identity
    // of the inode now at the target, whoever renames over it next.
    struct stat written {};
    const bool known = ok && ::fstat(fd, &written) == 0;
    ::close(fd);
    if (!ok) {
        ::unlink(pattern.c_str());
        return false;
    }
    if (identity) *identity = known ? IdentityFrom(written) : FileIdentity{};
    const int dirfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd >= 0) {
        ::fsync(dirfd);
        ::close(dirfd);
    }
    return true;
}

}  // namespace FilesPaths
