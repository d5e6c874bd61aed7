// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "services/Platform.h"

// Path splitting with "/" as the folder separator, whole-file reads and atomic writes, and the
// open and save dialogs.
namespace FilesPaths {

inline constexpr char Separator = '/';

// Text before the last separator, without it; "" when there is none.
std::string FolderOf(const std::string& path);
// Text after the last separator; the whole path when there is none.
std::string FileNameOf(const std::string& path);
// Text before the last full stop; the whole name when there is none.
std::string StripExtension(const std::string& fileName);

// The open (save false) or save dialog. filter is "Description|pattern|..."; filterIndex 0
// selects the first pair and receives the pair chosen. Returns the chosen path, or "" when
// cancelled. The save dialog asks before overwriting; the open dialog accepts existing files only.
std::string FileDialog(Platform::Owner owner, const std::string& filter, bool save, bool multiple,
                       const std::string& initialFile, const std::string& initialFolder,
                       const std::string& title, int& filterIndex);

// Which version of a file is on disk: it changes whenever the file is rewritten or replaced.
// The change time is in it because no program can put it back, as touch -r does the
// modification time.
struct FileIdentity {
    std::uint64_t device = 0, inode = 0;
    std::int64_t size = -1;
    std::int64_t mtimeSec = 0, mtimeNsec = 0;
    std::int64_t ctimeSec = 0, ctimeNsec = 0;
    bool operator==(const FileIdentity&) const = default;
};
// The identity of the file at the path now; nothing when there is none.
std::optional<FileIdentity> IdentityOf(const std::string& file);

// How a whole-file read ended.
enum class ReadStatus { Ok, Missing, NotRegular, TooLarge, Failed };
// Reads a whole regular file of at most maxSize bytes. The file is opened without blocking and
// checked to be a regular file before a byte is read, so a FIFO or a device never hangs the
// caller; a larger file is refused unread.
ReadStatus ReadRegularFile(const std::string& file, std::string& text,
                           std::size_t maxSize = SIZE_MAX, FileIdentity* identity = nullptr);
// ReadRegularFile without a limit; false when the file is absent, not a regular file or
// unreadable.
bool ReadFileText(const std::string& file, std::string& text);
// Writes a whole file beside the target and renames it over the target, so a failure never
// leaves it half written. A target that exists but is not writable is refused. False on failure.
// The temporary file is ".cv3-XXXXXX" in the target's folder, whatever the target's name; such
// files of ours older than a minute, left by a rewrite that was killed, are removed first.
// identity, when given, receives the identity of the file written.
bool WriteFileAtomic(const std::string& file, const std::string& text,
                     FileIdentity* identity = nullptr);

// The grid file filter of the open and save dialogs.
extern const char* const GridFilter;

}  // namespace FilesPaths
