// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// INI files in the layout of the classic profile functions: "[section]" header lines, then
// "key=value" lines. Sections and keys are compared without regard to ASCII letter case; key
// lines before the first header belong to the empty-named section, whose header is "[]".
// Files are UTF-8 with CR LF line ends; a reader skips a byte order mark and takes LF or CR
// alone for a line end too. Bytes that are not UTF-8 are kept as they stand; a file holding a
// NUL byte or a UTF-16 mark is no text: it reads as empty and is never rewritten, except the
// settings file, which a write first keeps beside as "<name>.illisible" (the user is told once)
// and then writes anew. Otherwise the store never fails visibly: a refused write is ignored
// and a failed read yields the default.
namespace IniParamProcs {

// Longest value a reader ever sees, in characters.
inline constexpr std::size_t MaxValueLength = 1023;

// One INI file held in memory: lines are kept as they stand, so a rewrite keeps every other
// section, key, comment and their order.
class IniDocument {
public:
    static IniDocument Parse(std::string_view text);
    // The file's document; an empty one when the file is absent or cannot be read.
    static IniDocument Load(const std::string& file);

    // The stored value, trimmed, or nothing when the section or key is absent.
    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    // False when refused: a section, key or value holding CR, LF or NUL, an empty key, a key
    // holding "=" or starting with "[" or ";", or a section holding "]".
    bool Set(std::string_view section, std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view section, std::string_view key);
    bool DeleteSection(std::string_view section);

    std::string Serialize() const;
    bool Empty() const { return lines_.empty(); }

private:
    enum class Kind { Header, Key, Other };
    struct Line {
        Kind kind;
        std::string text;   // the line as read or written, without its line end
        std::string name;   // section name for headers, key name for keys (trimmed)
        std::string value;  // trimmed value for keys
    };
    static Line ParseLine(std::string_view text);
    // Index of the key line, or -1. Scans every region of the section in file order.
    long FindKey(std::string_view section, std::string_view key) const;

    std::vector<Line> lines_;
};

// Calls visit(key, value) for every key line of the section, in file order, by the same line
// rules as IniDocument; value is trimmed but not cut (ReaderView gives what a reader sees). visit
// returns false to stop. Reads a large file in one pass without holding its lines.
void ForEachKey(std::string_view text, std::string_view section,
                const std::function<bool(std::string_view key, std::string_view value)>& visit);

// The four primitives on any INI file.
std::string GetIniValue(std::string_view section, std::string_view key,
                        std::string_view defaultValue, const std::string& file);
void SetIniValue(const std::string& section, const std::string& key, const std::string& value,
                 const std::string& file);
void DeleteIniKey(const std::string& section, const std::string& key, const std::string& file);
void DeleteIniSection(const std::string& section, const std::string& file);

// While a WriteBatch lives, the writes and deletions of the first INI file they touch are made
// in memory, and reads of that file see them; the file is rewritten once, when the outermost
// batch ends, and only if it changed. Writes to other files go through at once.
class WriteBatch {
public:
    WriteBatch();
    ~WriteBatch();
    WriteBatch(const WriteBatch&) = delete;
    WriteBatch& operator=(const WriteBatch&) = delete;
};

// While a ReadBurst lives, the settings file is the one its first read found: the environment
// and folders that decide it are not looked at again. For a run that reads settings thousands
// of times and during which nothing can move the file (an engine run).
class ReadBurst {
public:
    ReadBurst();
    ~ReadBurst();
    ReadBurst(const ReadBurst&) = delete;
    ReadBurst& operator=(const ReadBurst&) = delete;
};

// The settings file: $CORVANE_INI when set; else corvane.ini beside the executable when that
// file exists or the folder is the user's own and writable, but never in a folder under /usr;
// else $XDG_CONFIG_HOME/corvane/corvane.ini.
std::string SettingsFilePath();
// The same rule for an executable in the given folder.
std::string SettingsFilePathFor(const std::string& executableFolder);
// A setting of the program's own file. A value that is a number written with a French decimal
// comma ("30,5", as a person types it) reads with the full stop ("30.5"), so every number
// setting takes it; any other text reads as stored.
std::string ReadSetting(std::string_view section, std::string_view key,
                        std::string_view defaultValue);
void WriteSetting(const std::string& section, const std::string& key, const std::string& value);
void DeleteSetting(const std::string& section, const std::string& key);
void DeleteSettingSection(const std::string& section);

// What the store keeps between calls is one object of the process: the batch being written,
// the last file parsed and the keys asked of it, the settings path decided and the notices
// already given. Reads stay as fresh as described above: a parse answers only while its file
// is unchanged, looked at again at least every few milliseconds. ResetStore forgets it all, as
// at the start of the process; no WriteBatch or ReadBurst may be open.
void ResetStore();

// Trims blanks and cuts to MaxValueLength characters, as every reader sees a value.
std::string ReaderView(std::string_view text);

}  // namespace IniParamProcs
