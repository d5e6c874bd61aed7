// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/RegBase.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "services/FilesPaths.h"
#include "services/IniParamProcs.h"
#include "services/Text.h"
#include "services/Utf8.h"

extern char** environ;

namespace RegBase {

namespace {

namespace fs = std::filesystem;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// A base directory variable; relative values are to be ignored.
std::string BaseDir(const char* name, const char* underHome) {
    const std::string value = Env(name);
    if (!value.empty() && value.front() == '/') return value;
    return Env("HOME") + underHome;
}

std::vector<std::string> DirList(const char* name, const char* fallback) {
    std::string value = Env(name);
    if (value.empty()) value = fallback;
    std::vector<std::string> dirs;
    std::size_t start = 0;
    while (start <= value.size()) {
        const std::size_t end = std::min(value.find(':', start), value.size());
        const std::string dir = value.substr(start, end - start);
        if (!dir.empty() && dir.front() == '/') dirs.push_back(dir);
        start = end + 1;
    }
    return dirs;
}

using Text::ContainsIgnoringCase;
using Text::SameIgnoringCase;
using Text::Trim;

bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

// A character and what stands for it in an escaped text.
struct Escape {
    char ch;
    std::string_view as;
};

// Inside the double quotes of an Exec argument: ", `, $ and \ take a backslash, and % is
// doubled so that it is never read as a field code.
constexpr Escape ArgumentEscapes[] = {
    {'"', "\\\""}, {'`', "\\`"}, {'$', "\\$"}, {'\\', "\\\\"}, {'%', "%%"},
};
// A desktop entry's string values, over the quoting: a line break in a path becomes "\n" and
// cannot start a new key.
constexpr Escape ValueEscapes[] = {
    {'\\', "\\\\"},
    {'\n', "\\n"},
    {'\t', "\\t"},
    {'\r', "\\r"},
};
// Text and attribute values of the MIME package's XML.
constexpr Escape XmlEscapes[] = {
    {'&', "&amp;"},
    {'<', "&lt;"},
    {'>', "&gt;"},
    {'"', "&quot;"},
};

// The text with every character the table lists replaced by its escape.
std::string Escaped(std::string_view s, std::span<const Escape> table) {
    std::string out;
    out.reserve(s.size());
    for (const char ch : s) {
        const auto hit =
            std::find_if(table.begin(), table.end(), [ch](const Escape& e) { return e.ch == ch; });
        if (hit != table.end())
            out += hit->as;
        else
            out += ch;
    }
    return out;
}

// One argument of an Exec line, in double quotes. Nothing when the text holds a control
// character that no desktop entry can carry (tab and line ends are escaped in the value).
std::optional<std::string> QuoteArgument(std::string_view arg) {
    for (const char ch : arg)
        if (IsControl(static_cast<unsigned char>(ch)) && ch != '\t' && ch != '\n' && ch != '\r')
            return std::nullopt;
    return '"' + Escaped(arg, ArgumentEscapes) + '"';
}

}  // namespace

// "%1" of the open command is the file's path: the field code %f, which must stand unquoted.
// Other words of the template are passed as literal arguments.
std::optional<std::string> ExecValue(const std::string& program, const std::string& argTemplate) {
    std::optional<std::string> line = QuoteArgument(program);
    if (!line) return std::nullopt;
    std::size_t i = 0;
    while (i < argTemplate.size()) {
        if (argTemplate[i] == ' ' || argTemplate[i] == '\t') {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < argTemplate.size() && argTemplate[end] != ' ' && argTemplate[end] != '\t')
            ++end;
        std::string_view word(argTemplate.data() + i, end - i);
        i = end;
        if (word.size() >= 2 && word.front() == '"' && word.back() == '"')
            word = word.substr(1, word.size() - 2);
        if (word == "%1" || word == "%L" || word == "%l") {
            *line += " %f";
        } else {
            const std::optional<std::string> literal = QuoteArgument(word);
            if (!literal) return std::nullopt;
            *line += ' ' + *literal;
        }
    }
    return Escaped(*line, ValueEscapes);
}

std::string MimePackageText(const std::string& extension, const std::string& description) {
    return std::string(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<mime-info xmlns=\"http://www.freedesktop.org/standards/"
               "shared-mime-info\">\n"
               "  <mime-type type=\"") +
           GridMimeType + "\">\n    <comment>" + GridTypeComment +
           "</comment>\n    <comment xml:lang=\"fr\">" + Escaped(description, XmlEscapes) +
           "</comment>\n"
           // Grid files are plain text: editors stay among the programs offered.
           "    <sub-class-of type=\"text/plain\"/>\n"
           "    <icon name=\"" +
           IconName + "\"/>\n    <glob pattern=\"*." + Escaped(extension, XmlEscapes) +
           "\"/>\n"
           // A grid opens with the empty section's header and square 1: copies without their
           // extension are known by that (written with CR LF, read with either line end).
           "    <magic priority=\"50\">\n"
           "      <match type=\"string\" offset=\"0\" value=\"[]\\r\\n1=\"/>\n"
           "      <match type=\"string\" offset=\"0\" value=\"[]\\n1=\"/>\n"
           "    </magic>\n"
           "  </mime-type>\n</mime-info>\n";
}

namespace {

// A build copy's entry: its name says so, and TryExec hides it once the build is gone.
std::string DesktopEntryText(const std::string& program, const std::string& exec) {
    return std::string(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Version=1.4\n"
               "Name=Corvane (build)\n"
               "Name[fr]=Corvane (compilation)\n"
               "GenericName=Sudoku\n"
               "Comment=Corvane started from its build folder\n"
               "Comment[fr]=Corvane lancé depuis son dossier de compilation\n"
               "Icon=") +
           IconName + "\nTryExec=" + Escaped(program, ValueEscapes) + "\nExec=" + exec +
           "\nTerminal=false\n"
           "StartupNotify=true\n"
           "MimeType=" +
           GridMimeType +
           ";\n"
           "Categories=Game;LogicGame;\n";
}

// --- Who holds the extension and the type -----------------------------------------------------

std::string DecodeEntities(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        const std::size_t semi = s.find(';', i);
        if (semi == std::string_view::npos) {
            out += s.substr(i);
            break;
        }
        const std::string_view name = s.substr(i + 1, semi - i - 1);
        if (name == "amp")
            out += '&';
        else if (name == "lt")
            out += '<';
        else if (name == "gt")
            out += '>';
        else if (name == "quot")
            out += '"';
        else if (name == "apos")
            out += '\'';
        else if (name.size() > 1 && name[0] == '#') {
            // Only ASCII matters for globs and type names.
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const unsigned long code =
                std::strtoul(std::string(name.substr(hex ? 2 : 1)).c_str(), nullptr, hex ? 16 : 10);
            out += code > 0 && code < 0x80 ? static_cast<char>(code) : '?';
        } else {
            out += s.substr(i, semi - i + 1);
        }
        i = semi;
    }
    return out;
}

std::optional<std::string> Attribute(std::string_view tag, std::string_view name) {
    std::size_t i = 0;
    while (i < tag.size()) {
        const std::size_t eq = tag.find('=', i);
        if (eq == std::string_view::npos) return std::nullopt;
        std::size_t nameEnd = eq;
        while (nameEnd > i && (tag[nameEnd - 1] == ' ' || tag[nameEnd - 1] == '\t' ||
                               tag[nameEnd - 1] == '\n' || tag[nameEnd - 1] == '\r'))
            --nameEnd;
        std::size_t nameStart = nameEnd;
        while (nameStart > i && tag[nameStart - 1] != ' ' && tag[nameStart - 1] != '\t' &&
               tag[nameStart - 1] != '\n' && tag[nameStart - 1] != '\r')
            --nameStart;
        std::size_t q = eq + 1;
        while (q < tag.size() &&
               (tag[q] == ' ' || tag[q] == '\t' || tag[q] == '\n' || tag[q] == '\r'))
            ++q;
        if (q >= tag.size() || (tag[q] != '"' && tag[q] != '\'')) return std::nullopt;
        const std::size_t close = tag.find(tag[q], q + 1);
        if (close == std::string_view::npos) return std::nullopt;
        if (tag.substr(nameStart, nameEnd - nameStart) == name)
            return DecodeEntities(tag.substr(q + 1, close - q - 1));
        i = close + 1;
    }
    return std::nullopt;
}

}  // namespace

// Calls found(type, pattern) for every glob of a shared-mime-info package.
void ForEachGlob(std::string_view xml,
                 const std::function<void(const std::string&, const std::string&)>& found) {
    std::string type;
    std::size_t i = 0;
    while ((i = xml.find('<', i)) != std::string_view::npos) {
        if (xml.substr(i, 4) == "<!--") {
            const std::size_t end = xml.find("-->", i + 4);
            if (end == std::string_view::npos) return;
            i = end + 3;
            continue;
        }
        if (xml.substr(i, 9) == "<![CDATA[") {
            const std::size_t end = xml.find("]]>", i + 9);
            if (end == std::string_view::npos) return;
            i = end + 3;
            continue;
        }
        // The tag ends at the first '>' outside quotes.
        std::size_t end = i + 1;
        char quote = 0;
        while (end < xml.size() && (quote || xml[end] != '>')) {
            if (quote && xml[end] == quote)
                quote = 0;
            else if (!quote && (xml[end] == '"' || xml[end] == '\''))
                quote = xml[end];
            ++end;
        }
        if (end >= xml.size()) return;
        std::string_view tag = xml.substr(i + 1, end - i - 1);
        i = end + 1;
        if (tag.empty() || tag[0] == '?' || tag[0] == '!') continue;
        const bool closing = tag[0] == '/';
        if (closing) tag.remove_prefix(1);
        const bool selfClosing = !tag.empty() && tag.back() == '/';
        std::size_t nameEnd = 0;
        while (nameEnd < tag.size() && tag[nameEnd] != ' ' && tag[nameEnd] != '\t' &&
               tag[nameEnd] != '\n' && tag[nameEnd] != '\r' && tag[nameEnd] != '/')
            ++nameEnd;
        std::string_view name = tag.substr(0, nameEnd);
        if (const std::size_t colon = name.find(':'); colon != std::string_view::npos)
            name.remove_prefix(colon + 1);
        if (name == "mime-type") {
            type = closing || selfClosing ? std::string() : Attribute(tag, "type").value_or("");
        } else if (name == "glob" && !closing && !type.empty()) {
            if (const auto pattern = Attribute(tag, "pattern")) found(type, *pattern);
        }
    }
}

namespace {

// A package of the user's or the system's data folders that gives "*.<ext>" to another type.
// Our own package is left out: it is rewritten anyway.
bool ExtensionHeldByOther(const std::string& extension, const std::string& dataHome,
                          const std::vector<std::string>& dataDirs) {
    const std::string pattern = "*." + extension;
    const fs::path ownPackage = fs::path(dataHome) / "mime" / "packages" / MimePackageName;
    std::vector<std::string> dirs{dataHome};
    dirs.insert(dirs.end(), dataDirs.begin(), dataDirs.end());
    for (const std::string& dir : dirs) {
        std::error_code ec;
        for (fs::directory_iterator it(fs::path(dir) / "mime" / "packages", ec), end;
             !ec && it != end; it.increment(ec)) {
            const fs::path file = it->path();
            if (file.extension() != ".xml" || file == ownPackage) continue;
            std::string xml;
            // The system's catalogue is large: read the globs only where the extension occurs.
            if (!FilesPaths::ReadFileText(file.string(), xml) ||
                !ContainsIgnoringCase(xml, extension))
                continue;
            bool other = false;
            ForEachGlob(xml, [&](const std::string& type, const std::string& glob) {
                if (SameIgnoringCase(glob, pattern) && !SameIgnoringCase(type, GridMimeType))
                    other = true;
            });
            if (other) return true;
        }
    }
    return false;
}

enum class Holder { Nobody, Us, Other };

bool OurId(std::string_view id) {
    if (id == DesktopFileName || id == BuildDesktopFileName) return true;
    for (const char* legacy : LegacyDesktopFileNames)
        if (id == legacy) return true;
    return false;
}

// The lists of default applications, in the order the desktop reads them; the first that names
// a default for the type decides.
Holder DefaultHolder(const std::string& configHome, const std::string& dataHome,
                     const std::vector<std::string>& dataDirs) {
    std::vector<std::string> desktops;
    const std::string current = Env("XDG_CURRENT_DESKTOP");
    for (std::size_t start = 0; start <= current.size();) {
        const std::size_t end = std::min(current.find(':', start), current.size());
        std::string name = current.substr(start, end - start);
        for (char& c : name)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (!name.empty()) desktops.push_back(name);
        start = end + 1;
    }
    std::vector<std::string> folders{configHome};
    for (const std::string& d : DirList("XDG_CONFIG_DIRS", "/etc/xdg"))
        folders.push_back(d);
    folders.push_back(dataHome + "/applications");
    for (const std::string& d : dataDirs)
        folders.push_back(d + "/applications");
    for (const std::string& folder : folders) {
        std::vector<std::string> files;
        for (const std::string& desktop : desktops)
            files.push_back(folder + "/" + desktop + "-mimeapps.list");
        files.push_back(folder + "/mimeapps.list");
        for (const std::string& file : files) {
            const auto doc = IniParamProcs::IniDocument::Load(file);
            const auto value = doc.Get("Default Applications", GridMimeType);
            if (!value) continue;
            std::string_view ids(*value);
            while (!ids.empty()) {
                const std::size_t semi = std::min(ids.find(';'), ids.size());
                const std::string_view id = Trim(ids.substr(0, semi));
                if (!id.empty()) return OurId(id) ? Holder::Us : Holder::Other;
                ids.remove_prefix(std::min(semi + 1, ids.size()));
            }
        }
    }
    return Holder::Nobody;
}

// --- A system-wide installation ---------------------------------------------------------------

}  // namespace

// The program that an Exec value starts: its first argument, with the string escapes and the
// quoting undone.
std::string ExecProgram(std::string_view exec) {
    std::string value;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        if (exec[i] == '\\' && i + 1 < exec.size()) {
            const char next = exec[++i];
            value += next == 's'   ? ' '
                     : next == 't' ? '\t'
                     : next == 'n' ? '\n'
                     : next == 'r' ? '\r'
                                   : next;
        } else {
            value += exec[i];
        }
    }
    std::string quoted;
    if (!value.empty() && value.front() == '"') {
        for (std::size_t i = 1; i < value.size() && value[i] != '"'; ++i) {
            if (value[i] == '\\' && i + 1 < value.size()) ++i;
            quoted += value[i];
        }
    } else {
        quoted = value.substr(0, value.find(' '));
    }
    // "%%" is a literal percent sign, quoted or not.
    std::string program;
    for (std::size_t i = 0; i < quoted.size(); ++i) {
        program += quoted[i];
        if (quoted[i] == '%' && i + 1 < quoted.size() && quoted[i + 1] == '%') ++i;
    }
    return program;
}

namespace {

bool SameProgram(const std::string& a, const std::string& b) {
    std::error_code ec;
    return a == b || fs::equivalent(a, b, ec);
}

// Whether the Exec program, a bare name looked up in PATH or a path, is programPath.
bool StartsProgram(const std::string& execProgram, const std::string& programPath) {
    if (execProgram.empty()) return false;
    if (execProgram.find('/') != std::string::npos) return SameProgram(execProgram, programPath);
    for (const std::string& dir :
         DirList("PATH", "/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games")) {
        const std::string candidate = dir + "/" + execProgram;
        if (::access(candidate.c_str(), X_OK) == 0) return SameProgram(candidate, programPath);
    }
    return false;
}

// The desktop uses the first system-wide entry under the installed program's id it finds: it
// opens the type with this very program.
bool SystemEntryStartsProgram(const std::string& programPath,
                              const std::vector<std::string>& dataDirs) {
    for (const std::string& dir : dataDirs) {
        const std::string entry = dir + "/applications/" + DesktopFileName;
        std::error_code ec;
        if (!fs::is_regular_file(entry, ec)) continue;
        const auto doc = IniParamProcs::IniDocument::Load(entry);
        const std::string types = doc.Get("Desktop Entry", "MimeType").value_or("");
        return StartsProgram(ExecProgram(doc.Get("Desktop Entry", "Exec").value_or("")),
                             programPath) &&
               (";" + types + ";").find(std::string(";") + GridMimeType + ";") != std::string::npos;
    }
    return false;
}

// A package (cmake --install, the Debian package) put the type and the entry in the system's
// data folders: the entry is ours, and a system package gives the extension to the type in a
// MIME database that was built from it (a bare cmake --install does not build one).
bool SystemWideRegistration(const std::string& programPath, const std::string& extension,
                            const std::vector<std::string>& dataDirs) {
    if (!SystemEntryStartsProgram(programPath, dataDirs)) return false;
    const std::string pattern = "*." + extension;
    for (const std::string& packageDir : dataDirs) {
        std::string xml;
        if (!FilesPaths::ReadFileText(packageDir + "/mime/packages/" + MimePackageName, xml))
            continue;
        bool ours = false;
        ForEachGlob(xml, [&](const std::string& type, const std::string& glob) {
            if (SameIgnoringCase(glob, pattern) && SameIgnoringCase(type, GridMimeType))
                ours = true;
        });
        std::string globs;
        if (ours && FilesPaths::ReadFileText(packageDir + "/mime/globs2", globs) &&
            ContainsIgnoringCase(globs, std::string(":") + GridMimeType + ":" + pattern))
            return true;
    }
    return false;
}

// --- Writing ----------------------------------------------------------------------------------

bool AlreadyWritten(const std::string& file, const std::string& text) {
    std::string current;
    return FilesPaths::ReadFileText(file, current) && current == text;
}

bool WriteInto(const std::string& folder, const std::string& file, const std::string& text) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) return false;
    return FilesPaths::WriteFileAtomic(file, text);
}

// Runs a database tool on one folder and waits for it; a tool that is not installed is skipped.
void RunTool(const char* tool, const std::string& folder) {
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return;
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string name = tool;
    std::string arg = folder;
    char* argv[] = {name.data(), arg.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, tool, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

bool ValidExtension(std::string_view ext) {
    if (ext.empty()) return false;
    for (const char c : ext)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-' || c == '+' || c == '.'))
            return false;
    return true;
}

bool ValidText(std::string_view s) {
    if (!Utf8::Valid(s)) return false;
    for (const char c : s)
        if (IsControl(static_cast<unsigned char>(c))) return false;
    return true;
}

// --- The user's entries of earlier starts -----------------------------------------------------

bool OpensGrids(const IniParamProcs::IniDocument& entry) {
    const std::string types = entry.Get("Desktop Entry", "MimeType").value_or("");
    return (";" + types + ";").find(std::string(";") + GridMimeType + ";") != std::string::npos;
}

// The program an entry starts: its TryExec, else the first word of its Exec.
std::string EntryProgram(const IniParamProcs::IniDocument& entry) {
    if (const auto tryExec = entry.Get("Desktop Entry", "TryExec"); tryExec && !tryExec->empty())
        return ExecProgram(*tryExec);
    return ExecProgram(entry.Get("Desktop Entry", "Exec").value_or(""));
}

bool ProgramExists(const std::string& program) {
    if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0;
    for (const std::string& dir :
         DirList("PATH", "/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games"))
        if (::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

// Removes the user's entries of ours that start a program that is gone, and the one under the
// installed program's id that an earlier start of this copy wrote. True when one was removed.
bool RemoveOldEntries(const std::string& appsFolder, const std::string& programPath,
                      bool installed) {
    bool removed = false;
    // A build copy rewrites its own entry anyway.
    for (const char* id : {DesktopFileName, BuildDesktopFileName}) {
        if (!installed && id == std::string_view(BuildDesktopFileName)) continue;
        const std::string file = appsFolder + "/" + id;
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) continue;
        const auto entry = IniParamProcs::IniDocument::Load(file);
        const std::string program = EntryProgram(entry);
        if (!OpensGrids(entry) || program.empty()) continue;
        // The running program exists, whatever access() says of its path.
        const bool self = SameProgram(program, programPath);
        const bool gone = !self && !ProgramExists(program);
        const bool superseded = !installed && self && id == std::string_view(DesktopFileName);
        if ((gone || superseded) && fs::remove(file, ec)) removed = true;
    }
    return removed;
}

std::string DefaultChoiceLine() {
    return std::string(GridMimeType) + "=" + DesktopFileName + ";" + BuildDesktopFileName + ";\n";
}

// What earlier versions wrote as the default choice.
std::string LegacyDefaultChoiceLine() {
    return std::string(GridMimeType) + "=" + LegacyDesktopFileNames[0] + ";" +
           LegacyDesktopFileNames[1] + ";\n";
}

// Entries of ours under the names of earlier versions. Only build copies wrote them in the
// user's folder, so they open grids with a program called corvane outside /usr; a user's own
// copy of a package's entry stays. True when one was removed.
bool RemoveLegacyEntries(const std::string& appsFolder) {
    bool removed = false;
    for (const char* id : LegacyDesktopFileNames) {
        const std::string file = appsFolder + "/" + id;
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) continue;
        const auto entry = IniParamProcs::IniDocument::Load(file);
        const std::string program = EntryProgram(entry);
        if (!OpensGrids(entry) || fs::path(program).filename() != "corvane" ||
            program.rfind("/usr/", 0) == 0)
            continue;
        if (fs::remove(file, ec)) removed = true;
    }
    return removed;
}

// The default choice an earlier version wrote names the present ids instead, in its place.
void RenameDefaultChoice(const std::string& configHome) {
    const std::string list = configHome + "/mimeapps.list";
    std::string text;
    if (!FilesPaths::ReadFileText(list, text)) return;
    const std::string old = LegacyDefaultChoiceLine();
    const std::size_t at = text.find(old);
    if (at == std::string::npos || (at != 0 && text[at - 1] != '\n')) return;
    text.replace(at, old.size(), DefaultChoiceLine());
    FilesPaths::WriteFileAtomic(list, text);
}

// Once no entry of ours is left in the user's folder, the type, the icon and the default choice
// a build copy wrote there go too: they would outlive every copy of the program.
void RemoveUserRegistration(const std::string& dataHome, const std::string& configHome) {
    std::error_code ec;
    const std::string apps = dataHome + "/applications/";
    if (fs::exists(apps + DesktopFileName, ec) || fs::exists(apps + BuildDesktopFileName, ec))
        return;
    if (fs::remove(dataHome + "/mime/packages/" + MimePackageName, ec))
        RunTool("update-mime-database", dataHome + "/mime");
    const std::string icon = dataHome + "/icons/hicolor/scalable/apps/" + IconName + ".svg";
    if (AlreadyWritten(icon, IconSvg)) fs::remove(icon, ec);
    const std::string list = configHome + "/mimeapps.list";
    std::string text;
    if (FilesPaths::ReadFileText(list, text)) {
        const std::size_t at = text.find(DefaultChoiceLine());
        if (at != std::string::npos && (at == 0 || text[at - 1] == '\n')) {
            text.erase(at, DefaultChoiceLine().size());
            FilesPaths::WriteFileAtomic(list, text);
        }
    }
}

// --- Where this copy stands -------------------------------------------------------------------

// A package manager's copy (under /usr), or one that cmake --install put into a prefix together
// with its entry.
bool InstalledCopy(const std::string& programPath) {
    if (programPath.rfind("/usr/", 0) == 0) return true;
    const fs::path prefix = fs::path(programPath).parent_path().parent_path();
    std::error_code ec;
    return fs::is_regular_file(prefix / "share" / "applications" / DesktopFileName, ec);
}

// Makes the installed program the default for the type and this build copy the next choice, in
// the user's list of default applications; the other lines of the list stay as they are.
bool WriteDefaultChoice(const std::string& configHome) {
    const std::string file = configHome + "/mimeapps.list";
    std::string text;
    std::error_code ec;
    if (fs::exists(file, ec) && !FilesPaths::ReadFileText(file, text)) return false;
    const std::string line = DefaultChoiceLine();
    if (!text.empty() && text.back() != '\n') text += '\n';
    const std::string header = "[Default Applications]";
    std::size_t at = std::string::npos;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (Trim(std::string_view(text).substr(start, end - start)) == header) {
            at = end + 1;
            break;
        }
        start = end + 1;
    }
    if (at == std::string::npos)
        text += (text.empty() ? "" : "\n") + header + "\n" + line;
    else
        text.insert(std::min(at, text.size()), line);
    return WriteInto(configHome, file, text);
}

}  // namespace

std::string DesktopId(const std::string& programPath) {
    bool installed = false;
    try {
        installed = InstalledCopy(programPath) ||
                    SystemEntryStartsProgram(
                        programPath, DirList("XDG_DATA_DIRS", "/usr/local/share:/usr/share"));
    } catch (...) {
        // An unreadable entry: a build copy's id, as registration would take it.
    }
    const std::string file = installed ? DesktopFileName : BuildDesktopFileName;
    return file.substr(0, file.size() - std::string_view(".desktop").size());
}

bool RegisterFileType(const std::string& programPath, const std::string& extension,
                      const std::string& argumentTemplate, const std::string& description,
                      int /*iconIndex*/) {
    try {
        // A relative path would be resolved against the file manager's folder.
        if (programPath.empty() || programPath.front() != '/' || !Utf8::Valid(programPath))
            return false;
        const std::string ext =
            !extension.empty() && extension.front() == '.' ? extension.substr(1) : extension;
        if (!ValidExtension(ext) || !ValidText(description) || !Utf8::Valid(argumentTemplate))
            return false;
        const std::optional<std::string> exec = ExecValue(programPath, argumentTemplate);
        if (!exec) return false;

        const std::string dataHome = BaseDir("XDG_DATA_HOME", "/.local/share");
        const std::string configHome = BaseDir("XDG_CONFIG_HOME", "/.config");
        const std::vector<std::string> dataDirs =
            DirList("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
        const std::string appsFolder = dataHome + "/applications";

        const bool installed =
            InstalledCopy(programPath) || SystemWideRegistration(programPath, ext, dataDirs);
        const bool legacy = RemoveLegacyEntries(appsFolder);
        if (legacy) RenameDefaultChoice(configHome);
        const bool stale = RemoveOldEntries(appsFolder, programPath, installed);
        if (legacy || stale) {
            RunTool("update-desktop-database", appsFolder);
            if (installed) RemoveUserRegistration(dataHome, configHome);
        }
        // Copies in the user's folder would shadow the package's files and outlive it.
        if (installed) return true;

        if (ExtensionHeldByOther(ext, dataHome, dataDirs)) return false;
        const Holder holder = DefaultHolder(configHome, dataHome, dataDirs);
        if (holder == Holder::Other) return false;

        const std::string mimeFolder = dataHome + "/mime";
        const std::string packageFolder = mimeFolder + "/packages";
        const std::string packageFile = packageFolder + "/" + MimePackageName;
        const std::string iconFolder = dataHome + "/icons/hicolor/scalable/apps";
        const std::string iconFile = iconFolder + "/" + IconName + ".svg";
        const std::string desktopFile = appsFolder + "/" + BuildDesktopFileName;
        const std::string package = MimePackageText(ext, description);
        const std::string entry = DesktopEntryText(programPath, *exec);

        const bool packageNew = !AlreadyWritten(packageFile, package);
        const bool entryNew = !AlreadyWritten(desktopFile, entry);
        if (packageNew && !WriteInto(packageFolder, packageFile, package)) return false;
        // The database follows a package that was written, even when the entry then fails:
        // an unchanged package would not bring the tool back at the next start.
        bool ok = true;
        if (!AlreadyWritten(iconFile, IconSvg)) ok = WriteInto(iconFolder, iconFile, IconSvg);
        const bool entryWritten = entryNew && WriteInto(appsFolder, desktopFile, entry);
        ok = ok && (!entryNew || entryWritten);
        if (ok && holder == Holder::Nobody) ok = WriteDefaultChoice(configHome);
        if (packageNew) RunTool("update-mime-database", mimeFolder);
        if (entryWritten) RunTool("update-desktop-database", appsFolder);
        return ok;
    } catch (...) {
        // No message ever: the association is a convenience, the program works without it.
        return false;
    }
}

}  // namespace RegBase
