#pragma once

#include <string>

// Associates the grid files with the program on the desktop, the freedesktop way: a
// shared-mime-info package that names the type of "*.<extension>" files, and a desktop entry
// that opens them, both in the user's data folder ($XDG_DATA_HOME, by default ~/.local/share),
// followed by update-mime-database and update-desktop-database when they are installed.
namespace RegBase {

// The type given to grid files, and the names of the two files written.
inline constexpr const char* GridMimeType = "application/x-corvane-grid";
inline constexpr const char* MimePackageName = "corvane.xml";
inline constexpr const char* DesktopFileName = "corvane.desktop";
inline constexpr const char* IconName = "corvane";

// Registers the extension (without its dot) for the program at programPath, an absolute path.
// argumentTemplate is the open command's argument, in which "%1" (quoted or not) stands for the
// file's path. description becomes the type's comment. The desktop names icons instead of
// indexing them, so iconIndex is not used: the type and the entry always show the program's icon.
//
// Nothing is taken from another program: when a MIME package in the user's or the system's data
// folders gives the extension to another type, or when the user's default application for the
// type is another program, nothing is written. Files already identical are not rewritten and no
// tool is run for them, so the call costs almost nothing at every start.
//
// True when the association is the program's and in place afterwards, whether written now or
// already there. False when another program holds it, when the path cannot be written into a
// desktop entry, or when a write failed. Never shows a message.
bool RegisterFileType(const std::string& programPath, const std::string& extension,
                      const std::string& argumentTemplate, const std::string& description,
                      int iconIndex);

}  // namespace RegBase
