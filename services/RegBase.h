// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Associates the grid files with the program on the desktop, the freedesktop way: a
// shared-mime-info package that names the type of "*.<extension>" files (and of files that open
// like a grid), a desktop entry that opens them and the program's icon, all in the user's data
// folder ($XDG_DATA_HOME, by default ~/.local/share), followed by update-mime-database and
// update-desktop-database when they are installed.
//
// Only a copy run from where it was built registers per user, and under an id of its own: the
// installed program's entry and type come from its package, which a user copy would shadow and
// outlive.
namespace RegBase {

// The type given to grid files, and the names of the files written.
inline constexpr const char* GridMimeType = "application/x-corvane-grid";
inline constexpr const char* MimePackageName = "corvane.xml";
// The installed program's entry (its package writes it), named after its AppStream id, and a
// build copy's, under an id of its own.
inline constexpr const char* DesktopFileName = "org.corvane.Corvane.desktop";
inline constexpr const char* BuildDesktopFileName = "org.corvane.Corvane.Devel.desktop";
// The names earlier versions gave both entries in the user's folder; registration removes ours.
inline constexpr const char* LegacyDesktopFileNames[] = {"corvane.desktop",
                                                         "corvane-build.desktop"};
// The type's comment in English, the base text beside the description's French.
inline constexpr const char* GridTypeComment = "Corvane grid";
inline constexpr const char* IconName = "corvane";
// The program's scalable icon (resources/corvane.svg).
extern const char* const IconSvg;

// Registers the extension (without its dot) for the program at programPath, an absolute path.
// argumentTemplate is the open command's argument, in which "%1" (quoted or not) stands for the
// file's path. description becomes the type's comment. The desktop names icons instead of
// indexing them, so iconIndex is not used: the type and the entry always show the program's icon.
//
// First, an entry of ours in the user's folder whose program no longer exists is removed, and so
// is an entry under the installed program's id that an earlier start of this very copy wrote.
// Entries of ours under the names of earlier versions go too, with the default choice that
// named them, which then names the present ids.
// An installed copy (under /usr, or in a prefix whose share/applications holds the program's
// entry, or the program the system-wide entry starts) then writes nothing: its package did.
// A build copy writes its package, its icon and its own entry, and, when no default
// application is set for the type, makes the installed program the default and itself the next
// choice, so that a package installed later wins without this copy starting again.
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

// The desktop entry id (the entry's file name without ".desktop") of the program at
// programPath: the installed program's when this copy is the installed one (as
// RegisterFileType judges it), else a build copy's.
std::string DesktopId(const std::string& programPath);

// The texts registration writes and the readers of what it finds, on their own so that they can
// be tested against each other.

// The Exec value of a desktop entry that starts programPath with the argument template, or
// nothing when the path holds what no desktop entry can carry.
std::optional<std::string> ExecValue(const std::string& programPath,
                                     const std::string& argumentTemplate);
// The program an Exec value starts: its first argument, with the escapes and quoting undone.
std::string ExecProgram(std::string_view exec);
// The shared-mime-info package that gives "*.<extension>" to the grid type, and files whose
// first lines are "[]" and "1=..." (a grid saved without its extension). Its comment is
// GridTypeComment, and the description for French.
std::string MimePackageText(const std::string& extension, const std::string& description);
// Calls found(type, pattern) for every glob of a shared-mime-info package.
void ForEachGlob(
    std::string_view xml,
    const std::function<void(const std::string& type, const std::string& pattern)>& found);

}  // namespace RegBase
