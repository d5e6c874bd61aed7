#pragma once

#include <string>

#include "services/Platform.h"

// Path splitting with "/" as the folder separator, and the open and save dialogs.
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

// The grid file filter of the open and save dialogs.
extern const char* const GridFilter;

}  // namespace FilesPaths
