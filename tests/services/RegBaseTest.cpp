// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/RegBase.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/TempEnv.h"

namespace fs = std::filesystem;

namespace {

const char* const kProgram = "/opt/corvane/corvane";

// An unset variable reads as an empty string, because building a std::string from a null pointer
// is undefined. Callers that must tell unset from empty ask getenv themselves.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// A desktop entry read the way the desktop reads it: the key lines of [Desktop Entry] with their
// string escapes undone. Nothing when a line or an escape is malformed or a key repeats.
std::optional<std::map<std::string, std::string>> ReadEntry(const std::string& text) {
    // Walks the text line by line and fails on the first thing a strict reader would not accept,
    // so a test that gets a map also knows that no stray line slipped in.
    std::map<std::string, std::string> keys;
    std::size_t start = 0;
    bool inGroup = false;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        // A last line without a newline sets end to the text's size, so start moves one past it
        // and the loop ends.
        start = end + 1;
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            // Reopening the same group is allowed here; a second [Desktop Entry] is caught later,
            // when one of its keys repeats.
            inGroup = line == "[Desktop Entry]";
            continue;
        }
        const std::size_t eq = line.find('=');
        // A key line before the first group or inside another group fails the whole read, as does
        // a line with no equals sign. Text that leaks out of a value onto a line of its own
        // therefore shows up as nullopt.
        if (!inGroup || eq == std::string::npos) return std::nullopt;
        std::string value;
        for (std::size_t i = eq + 1; i < line.size(); ++i) {
            if (line[i] != '\\') {
                value += line[i];
                continue;
            }
            // Steps onto the character after the backslash; a backslash that ends the line has
            // nothing to escape. For example, the four characters a\sb decode to "a b", while a\$b
            // falls to the default branch and is refused.
            if (++i == line.size()) return std::nullopt;
            switch (line[i]) {
                case 's':
                    value += ' ';
                    break;
                case 'n':
                    value += '\n';
                    break;
                case 't':
                    value += '\t';
                    break;
                case 'r':
                    value += '\r';
                    break;
                case '\\':
                    value += '\\';
                    break;
                default:
                    return std::nullopt;
            }
        }
        // emplace does not overwrite, so its false result marks a repeated key. Only the value was
        // unescaped; the key is taken exactly as written up to the first equals sign, which leaves
        // later equals signs in the value.
        if (!keys.emplace(line.substr(0, eq), value).second) return std::nullopt;
    }
    return keys;
}

// The arguments of an Exec value by the desktop-entry quoting rules; a field code stays as
// written ("%f"), "%%" is a literal percent sign. Nothing when the value breaks the rules.
std::optional<std::vector<std::string>> ExecArguments(const std::string& exec) {
    // Expects a value whose string escapes ReadEntry has already undone. Traced on
    // "/opt/corvane/corvane" %f with its quotes: the opening quote starts an argument, the closing
    // one only ends the quoting, the space pushes the path, and %f is collected and pushed after
    // the loop.
    std::vector<std::string> args;
    std::string current;
    // Kept apart from current being empty, so that a pair of quotes with nothing between them
    // still yields an empty argument, while several spaces in a row yield none.
    bool inArg = false;
    bool quoted = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\') {
                if (++i == exec.size()) return std::nullopt;
                const char n = exec[i];
                // Inside quotes a backslash may only precede these four characters. Anything else
                // means the writer escaped something the quoting rules do not let it escape.
                if (n != '"' && n != '`' && n != '$' && n != '\\') return std::nullopt;
                current += n;
            } else if (c == '%') {
                // Field codes have no place inside quotes, so a percent sign there must be
                // doubled. A folder called 100% has to arrive as 100%% or the value is refused.
                if (++i == exec.size() || exec[i] != '%') return std::nullopt;
                current += '%';
            } else if (c == '`' || c == '$') {
                return std::nullopt;  // must be escaped even inside quotes
            } else {
                current += c;
            }
        } else if (c == ' ') {
            if (inArg) args.push_back(current);
            current.clear();
            inArg = false;
        } else if (c == '"') {
            quoted = inArg = true;
        } else if (c == '%') {
            if (++i == exec.size()) return std::nullopt;
            // Keeps the percent sign with its code, so a caller can tell the file argument "%f"
            // from plain text. A lone percent sign swallows the next character, even a space,
            // which makes an undoubled 50% visible as a wrong argument.
            current += exec[i] == '%' ? std::string("%") : std::string("%") + exec[i];
            inArg = true;
        } else if (std::string_view("\t\n'\\><~|&;$*?#()`").find(c) != std::string_view::npos) {
            return std::nullopt;  // reserved characters must be quoted
        } else {
            current += c;
            inArg = true;
        }
    }
    // An open quote at the end means the value was cut short or a quote inside it was not escaped.
    if (quoted) return std::nullopt;
    if (inArg) args.push_back(current);
    return args;
}

// Members are public: the tables of cases set the folders up through a reference.
class RegBaseTest : public testing::Test {
public:
    void SetUp() override {
        // Holds nullopt for a variable that was not set, so TearDown can unset it again instead of
        // leaving it empty.
        for (const char* name : {"PATH", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS", "XDG_CURRENT_DESKTOP"})
            saved[name] = std::getenv(name) ? std::optional<std::string>(Env(name)) : std::nullopt;
        // Both variables must already be set when the fixture starts. Every other folder is a
        // sibling of the data folder, so a test can delete the user's data without touching the
        // system folder, the tools or the log.
        data = Env("XDG_DATA_HOME");
        config = Env("XDG_CONFIG_HOME");
        const fs::path base = fs::path(data).parent_path();
        system = (base / "system").string();
        configDirs = (base / "etc-xdg").string();
        bin = (base / "bin").string();
        log = (base / "tools.log").string();
        fs::create_directories(system);
        fs::create_directories(configDirs);
        fs::create_directories(bin);
        // Stand-ins for the database tools that record how they were called.
        for (const char* tool : {"update-mime-database", "update-desktop-database"}) {
            // Each script appends its own name and its arguments as one line, so the log shows
            // which tools ran, in what order and on which folder. PATH is then reduced to this
            // folder, which keeps the real tools out of reach by name; the scripts name /bin/sh in
            // full for that reason.
            const std::string path = bin + "/" + tool;
            WriteWholeFile(path,
                           std::string("#!/bin/sh\necho \"") + tool + " $*\" >> '" + log + "'\n");
            ::chmod(path.c_str(), 0755);
        }
        ::setenv("PATH", bin.c_str(), 1);
        ::setenv("XDG_DATA_DIRS", system.c_str(), 1);
        ::setenv("XDG_CONFIG_DIRS", configDirs.c_str(), 1);
        ::unsetenv("XDG_CURRENT_DESKTOP");
    }

    void TearDown() override {
        // Puts back exactly the variables SetUp saved, including those that a case changed, such
        // as XDG_CURRENT_DESKTOP. It leaves the folders alone, so the loops that rebuild the
        // fixture delete them themselves.
        for (const auto& [name, value] : saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

    // The defaults describe one ordinary registration, so a test names only what it varies. Tests
    // that need another extension or description call RegisterFileType directly.
    bool Register(const std::string& program = kProgram, const std::string& argument = "\"%1\"") {
        return RegBase::RegisterFileType(program, "cv3", argument, "Grille de Corvane", 0);
    }

    std::string PackageFile() const { return data + "/mime/packages/corvane.xml"; }
    // A build copy's entry, and the installed program's id in the user's folder.
    std::string DesktopFile() const {
        return data + "/applications/org.corvane.Corvane.Devel.desktop";
    }
    std::string InstalledIdFile() const {
        return data + "/applications/org.corvane.Corvane.desktop";
    }
    std::string IconFile() const { return data + "/icons/hicolor/scalable/apps/corvane.svg"; }
    std::string DefaultsFile() const { return config + "/mimeapps.list"; }
    std::string ToolLog() const { return ReadWholeFile(log); }
    std::string MimeTool() const { return "update-mime-database " + data + "/mime\n"; }
    std::string DesktopTool() const {
        return "update-desktop-database " + data + "/applications\n";
    }

    // Creates the parent folders first, so a case can plant a file anywhere in a tree that was
    // just deleted. Being static, it can also be called from lambdas that have no fixture at hand.
    static void Put(const std::string& path, const std::string& text) {
        fs::create_directories(fs::path(path).parent_path());
        WriteWholeFile(path, text);
    }

    // The smallest package that gives one glob to one type, for planting claims by this program or
    // by another one.
    static std::string Package(const std::string& type, const std::string& pattern) {
        return "<?xml version=\"1.0\"?>\n<mime-info "
               "xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
               "  <mime-type type=\"" +
               type + "\">\n    <glob pattern=\"" + pattern +
               "\"/>\n  </mime-type>\n</mime-info>\n";
    }

    // Backdates a file so that any rewrite shows.
    static fs::file_time_type Backdate(const std::string& path) {
        const auto past = fs::file_time_type::clock::now() - std::chrono::hours(2);
        // Returns the time read back from the file, not the one asked for, because a file system
        // may store it with less precision and a later comparison for equality would then fail.
        fs::last_write_time(path, past);
        return fs::last_write_time(path);
    }

    std::map<std::string, std::optional<std::string>> saved;
    std::string data, config, system, configDirs, bin, log;
};

TEST_F(RegBaseTest, FreshRegistrationWritesTheTypeAndTheEntryAndUpdatesBothDatabases) {
    ASSERT_TRUE(Register());

    const std::string package = ReadWholeFile(PackageFile());
    // The package is searched for the parts that matter, while the entry below is compared as a
    // whole.
    EXPECT_NE(package.find("<mime-type type=\"application/x-corvane-grid\">"), std::string::npos);
    EXPECT_NE(package.find("<glob pattern=\"*.cv3\"/>"), std::string::npos);
    EXPECT_NE(package.find("<comment>Corvane grid</comment>"), std::string::npos);
    EXPECT_NE(package.find("<comment xml:lang=\"fr\">Grille de Corvane</comment>"),
              std::string::npos);
    EXPECT_NE(package.find("<icon name=\"corvane\"/>"), std::string::npos);
    // The backslashes are doubled for C++ only: the XML holds the escapes \r\n as text, not the
    // two control bytes.
    EXPECT_NE(package.find("<match type=\"string\" offset=\"0\" value=\"[]\\r\\n1=\"/>"),
              std::string::npos);

    const auto entry = ReadEntry(ReadWholeFile(DesktopFile()));
    ASSERT_TRUE(entry);
    // Comparing whole maps makes an extra key fail as well as a missing or changed one. The Exec
    // line shows the template "%1" turned into the field code %f, which stands outside the quotes
    // because a field code may not be inside them.
    const std::map<std::string, std::string> expected{
        {"Type", "Application"},
        {"Version", "1.4"},
        {"Name", "Corvane (build)"},
        {"Name[fr]", "Corvane (compilation)"},
        {"GenericName", "Sudoku"},
        {"Comment", "Corvane started from its build folder"},
        {"Comment[fr]", "Corvane lancé depuis son dossier de compilation"},
        {"Icon", "corvane"},
        {"TryExec", "/opt/corvane/corvane"},
        {"Exec", "\"/opt/corvane/corvane\" %f"},
        {"Terminal", "false"},
        {"StartupNotify", "true"},
        {"MimeType", "application/x-corvane-grid;"},
        {"Categories", "Game;LogicGame;"},
    };
    EXPECT_EQ(*entry, expected);
    // A build copy must not write under the installed program's id, where its file in the user's
    // folder would take precedence over a package's entry.
    EXPECT_FALSE(fs::exists(InstalledIdFile()));
    EXPECT_EQ(ReadWholeFile(IconFile()), RegBase::IconSvg);
    // The installed program first, so that a package installed later wins at once.
    EXPECT_EQ(ReadWholeFile(DefaultsFile()),
              "[Default Applications]\n"
              "application/"
              "x-corvane-grid=org.corvane.Corvane.desktop;org.corvane.Corvane.Devel.desktop;\n");
    // The log is appended to, so this also fixes the order: the type is made known before the
    // entry that refers to it.
    EXPECT_EQ(ToolLog(), MimeTool() + DesktopTool());
}

TEST_F(RegBaseTest, ASecondRunWithEverythingInPlaceWritesNothingAndRunsNoTool) {
    ASSERT_TRUE(Register());
    // All four files are moved two hours back, so even a rewrite with identical content would
    // change the time and be noticed.
    const auto packageTime = Backdate(PackageFile());
    const auto entryTime = Backdate(DesktopFile());
    const auto iconTime = Backdate(IconFile());
    const auto defaultsTime = Backdate(DefaultsFile());
    // Drops the lines of the first run. A missing log reads as an empty string, which is what the
    // check for no tool call relies on.
    fs::remove(log);

    // Still true: the association is the program's and in place.
    EXPECT_TRUE(Register());
    EXPECT_EQ(fs::last_write_time(PackageFile()), packageTime);
    EXPECT_EQ(fs::last_write_time(DesktopFile()), entryTime);
    EXPECT_EQ(fs::last_write_time(IconFile()), iconTime);
    EXPECT_EQ(fs::last_write_time(DefaultsFile()), defaultsTime);
    EXPECT_EQ(ToolLog(), "");
    // No temporary file left beside either.
    EXPECT_EQ(std::distance(fs::directory_iterator(data + "/mime/packages"), {}), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(data + "/applications"), {}), 1);
}

// The package does not contain the program's path, so a move leaves it alone and only the desktop
// database is refreshed.
TEST_F(RegBaseTest, MovedProgramRewritesOnlyTheEntry) {
    ASSERT_TRUE(Register("/old place/corvane"));
    const auto packageTime = Backdate(PackageFile());
    fs::remove(log);

    EXPECT_TRUE(Register("/new place/corvane"));
    EXPECT_EQ((*ReadEntry(ReadWholeFile(DesktopFile())))["Exec"], "\"/new place/corvane\" %f");
    EXPECT_EQ(fs::last_write_time(PackageFile()), packageTime);
    EXPECT_EQ(ToolLog(), DesktopTool());
}

TEST_F(RegBaseTest, ExecKeepsAnyProgramPathAsOneArgumentOnOneLine) {
    // Each path breaks a different rule if written raw: blanks and quotes split arguments, $ and
    // backquotes need a backslash, % starts a field code, backslashes pass through two layers, and
    // line breaks would add lines to the entry. In the path with a newline, a raw copy would
    // repeat Exec and Name, which ReadEntry refuses.
    const std::vector<std::string> paths{
        "/home/léa/Mes jeux/corvane",
        "/tmp/a \"quoted\" folder/corvane",
        "/tmp/$HOME/`id`/corvane",
        "/tmp/100% sûr/%f %u/corvane",
        "/tmp/back\\slash\\\\/corvane",
        "/tmp/semi;colon=equal/corvane",
        "/tmp/tab\there/corvane",
        "/tmp/new\nExec=/bin/evil %f\n[Desktop Entry]\nName=Evil/corvane",
        "/tmp/cr\r/corvane",
    };
    // All paths write to the same entry file, so each round also replaces the entry left by the
    // one before.
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(Register(path));
        const std::string text = ReadWholeFile(DesktopFile());
        const auto entry = ReadEntry(text);
        ASSERT_TRUE(entry);
        // Fourteen keys and one group header, each on its own line, make fifteen newlines. A path
        // that broke out of its value would change one of the two counts.
        EXPECT_EQ(entry->size(), 14u) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 15) << text;
        // A bare carriage return ends a line for some readers.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 0) << text;
        EXPECT_EQ(entry->at("Name"), "Corvane (build)");
        // TryExec carries string escapes only, so ReadEntry alone gives the path back. Exec needs
        // the second reader as well.
        EXPECT_EQ(entry->at("TryExec"), path);
        // Undoes the second layer. For $HOME in a path the file must hold \\$HOME: ReadEntry turns
        // that into \$HOME and ExecArguments into $HOME. With a single backslash in the file
        // ReadEntry would fail, and with none ExecArguments would.
        const auto args = ExecArguments(entry->at("Exec"));
        ASSERT_TRUE(args) << entry->at("Exec");
        EXPECT_EQ(*args, (std::vector<std::string>{path, "%f"}));
    }
}

TEST_F(RegBaseTest, ArgumentTemplateBecomesTheFileFieldCode) {
    // The placeholder gives the same result with or without its quotes, other words stay separate
    // arguments, and an empty template adds no field code. In --at=50% the percent sign must be
    // written doubled, otherwise it would take the following space with it and the argument would
    // differ.
    const struct {
        const char* argument;
        std::vector<std::string> args;
    } cases[] = {
        {"\"%1\"", {kProgram, "%f"}},
        {"%1", {kProgram, "%f"}},
        {"--view \"%1\"", {kProgram, "--view", "%f"}},
        {"--at=50% \"%1\"", {kProgram, "--at=50%", "%f"}},
        {"", {kProgram}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        ASSERT_TRUE(Register(kProgram, c.argument));
        const auto args = ExecArguments((*ReadEntry(ReadWholeFile(DesktopFile())))["Exec"]);
        ASSERT_TRUE(args);
        EXPECT_EQ(*args, c.args);
    }
}

TEST_F(RegBaseTest, WhatNoDesktopEntryCanCarryIsRefusedWithoutWriting) {
    // Each row spoils one value and keeps the others valid, so a refusal can only come from that
    // value. The rows cover the path, the extension and the description in turn.
    const struct {
        const char* what;
        std::string program, extension, description;
    } cases[] = {
        {"relative program path", "corvane", "cv3", "Grille de Corvane"},
        {"empty program path", "", "cv3", "Grille de Corvane"},
        {"control character in the path", "/tmp/bell\a/corvane", "cv3", "Grille de Corvane"},
        {"path that is not UTF-8", "/tmp/\xff\xfe/corvane", "cv3", "Grille de Corvane"},
        {"empty extension", kProgram, "", "Grille de Corvane"},
        {"extension with a wildcard", kProgram, "c*3", "Grille de Corvane"},
        {"extension with a blank", kProgram, "cv 3", "Grille de Corvane"},
        {"description with a line break", kProgram, "cv3", "Grille\nde Corvane"},
    };
    // No cleanup is needed between the rows: each one must leave neither file nor log behind, so a
    // file written by one row would fail that row at once.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(RegBase::RegisterFileType(c.program, c.extension, "\"%1\"", c.description, 0));
        EXPECT_FALSE(fs::exists(PackageFile()));
        EXPECT_FALSE(fs::exists(DesktopFile()));
        EXPECT_EQ(ToolLog(), "");
    }
}

TEST_F(RegBaseTest, ExtensionWithItsDotAndDescriptionWithMarkupAreWrittenSafely) {
    ASSERT_TRUE(RegBase::RegisterFileType(kProgram, ".cv3", "\"%1\"", "Grilles <Corvane> & co", 0));
    const std::string package = ReadWholeFile(PackageFile());
    // The leading dot is dropped before the pattern is built, so .cv3 gives *.cv3 and not *..cv3.
    EXPECT_NE(package.find("<glob pattern=\"*.cv3\"/>"), std::string::npos);
    EXPECT_NE(package.find("<comment xml:lang=\"fr\">Grilles &lt;Corvane&gt; &amp; co</comment>"),
              std::string::npos);
    // A quote cannot close the glob's attribute early.
    EXPECT_NE(RegBase::MimePackageText("c\"v3", "x").find("<glob pattern=\"*.c&quot;v3\"/>"),
              std::string::npos);
}

TEST_F(RegBaseTest, NeverTakesTheExtensionOrTheTypeFromAnotherProgram) {
    using Setup = std::function<void(RegBaseTest&)>;
    const struct {
        const char* what;
        Setup setup;
        // Expected result of Register and, with it, whether the package and the entry exist and
        // the tools ran. A refusal must leave none of them.
        bool registers;
    } cases[] = {
        {"another type in a system package",
         [](RegBaseTest& t) {
             Put(t.system + "/mime/packages/other.xml", Package("application/x-other", "*.cv3"));
         },
         false},
        {"another type in the user's packages, other letter case",
         [](RegBaseTest& t) {
             // Extensions are compared without regard to letter case, so *.CV3 held by another
             // type blocks *.cv3.
             Put(t.data + "/mime/packages/other.xml", Package("application/x-other", "*.CV3"));
         },
         false},
        {"single quotes, weights, a prefix and several types",
         [](RegBaseTest& t) {
             // Valid XML in a different shape from what Package writes: a namespace prefix, single
             // quotes, an attribute before the pattern, and an unrelated type first. The claim
             // must be credited to the second type, the one whose element encloses the glob.
             Put(t.system + "/mime/packages/other.xml",
                 "<?xml version='1.0'?>\n<m:mime-info xmlns:m='x'>\n"
                 "<m:mime-type type='text/x-first'><m:glob pattern='*.first'/></m:mime-type>\n"
                 "<m:mime-type type='application/x-other'>\n"
                 "  <m:comment>a &gt; b</m:comment><m:glob weight=\"60\" pattern='*.cv3'/>\n"
                 "</m:mime-type></m:mime-info>\n");
         },
         false},
        {"the program's own type in other letter case",
         [](RegBaseTest& t) {
             // A claim by the program's own type is no conflict, and the type's name is compared
             // without regard to letter case too.
             Put(t.system + "/mime/packages/corvane.xml",
                 Package("Application/X-Corvane-Grid", "*.CV3"));
         },
         true},
        {"other extensions that merely start alike",
         [](RegBaseTest& t) {
             // The pattern has to match as a whole: neither *.cv30 nor *.cv3.bak covers a file
             // that ends in .cv3.
             Put(t.system + "/mime/packages/other.xml",
                 Package("application/x-other", "*.cv30") +
                     Package("application/x-backup", "*.cv3.bak"));
         },
         true},
        {"a claim inside a comment",
         [](RegBaseTest& t) {
             // The > inside the comment would end it early for a reader that only looks for the
             // next angle bracket, and the commented glob would then count as a claim.
             Put(t.system + "/mime/packages/other.xml",
                 "<mime-info><mime-type type=\"application/x-other\">"
                 "<!-- was a > b: <glob pattern=\"*.cv3\"/> --><glob pattern=\"*.other\"/>"
                 "</mime-type></mime-info>\n");
         },
         true},
        {"the user's default application is another program",
         [](RegBaseTest& t) {
             Put(t.config + "/mimeapps.list",
                 "[Default Applications]\napplication/x-corvane-grid=other.desktop;\n");
         },
         false},
        {"the desktop's own list names another program",
         [](RegBaseTest& t) {
             ::setenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME", 1);
             // XDG_CURRENT_DESKTOP holds a colon-separated list. The file here belongs to its
             // second name, in lower case, so the search must go past "ubuntu", which has no list.
             Put(t.config + "/gnome-mimeapps.list",
                 "[Default Applications]\napplication/x-corvane-grid=other.desktop\n");
         },
         false},
        {"the desktop's own list names the program before the general list",
         [](RegBaseTest& t) {
             ::setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
             // The desktop's own list outranks the general one, so the first answer found settles
             // the matter and the other program in mimeapps.list no longer counts.
             Put(t.config + "/gnome-mimeapps.list",
                 "[Default "
                 "Applications]\napplication/x-corvane-grid=org.corvane.Corvane.desktop;\n");
             Put(t.config + "/mimeapps.list",
                 "[Default Applications]\napplication/x-corvane-grid=other.desktop;\n");
         },
         true},
        {"a system-wide default for another program",
         [](RegBaseTest& t) {
             // Also checks the reading of the line itself: other letter case in the type and
             // blanks around the equals sign still name a default.
             Put(t.configDirs + "/mimeapps.list",
                 "[Default Applications]\nApplication/X-Corvane-Grid = other.desktop\n");
         },
         false},
        {"the program listed first, another after it",
         [](RegBaseTest& t) {
             // Only the first program in the value is the default; the ones after it are
             // fallbacks.
             Put(t.config + "/mimeapps.list",
                 "[Default "
                 "Applications]\napplication/"
                 "x-corvane-grid=org.corvane.Corvane.desktop;other.desktop;\n");
         },
         true},
        {"another program only added, not default",
         [](RegBaseTest& t) {
             // An added association merely offers a program, and the default below is for another
             // type, so neither is a choice against this program.
             Put(t.config + "/mimeapps.list",
                 "[Added Associations]\napplication/x-corvane-grid=other.desktop;\n"
                 "[Default Applications]\ntext/plain=other.desktop;\n");
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The environment is restored before the folders are deleted and SetUp runs again, so each
        // case starts from empty folders and no current desktop. The setup comes last because
        // SetUp would unset the desktop name a case has chosen.
        TearDown();
        fs::remove_all(data);
        fs::remove_all(config);
        fs::remove_all(system);
        fs::remove_all(configDirs);
        fs::remove(log);
        SetUp();
        c.setup(*this);

        EXPECT_EQ(Register(), c.registers);
        EXPECT_EQ(fs::exists(PackageFile()), c.registers);
        EXPECT_EQ(fs::exists(DesktopFile()), c.registers);
        EXPECT_EQ(ToolLog(), c.registers ? MimeTool() + DesktopTool() : "");
    }
}

// A package installed the entry and the type for all users: the user's folder stays untouched,
// so nothing there shadows the package or outlives it.
TEST_F(RegBaseTest, TheSystemWideEntryOfThisProgramIsTakenAsItsRegistration) {
    using Setup = std::function<void(RegBaseTest&)>;
    // Plants an entry under the installed program's id in a given data folder. The type list can
    // be replaced, for the case in which the entry does not open grids.
    const auto systemEntry = [](const std::string& folder, const std::string& exec,
                                const std::string& types = "application/x-corvane-grid;") {
        Put(folder + "/applications/org.corvane.Corvane.desktop",
            "[Desktop Entry]\nType=Application\nName=Corvane\nExec=" + exec +
                "\nMimeType=" + types + "\n");
    };
    // The globs2 file stands for the result of update-mime-database. Leaving it out gives a system
    // whose package is present but was not built into the database.
    const auto systemPackage = [](const std::string& folder, bool database = true) {
        Put(folder + "/mime/packages/corvane.xml", Package("application/x-corvane-grid", "*.cv3"));
        if (database)
            Put(folder + "/mime/globs2",
                "50:text/plain:*.txt\n50:application/x-corvane-grid:*.cv3\n");
    };
    // Makes a bare "corvane" in an Exec line resolve to the program in the fixture's bin folder,
    // the only folder in PATH.
    const auto programOnPath = [](RegBaseTest& t) {
        Put(t.bin + "/corvane", "#!/bin/sh\n");
        ::chmod((t.bin + "/corvane").c_str(), 0755);
    };
    // Computed once before the loop. It stays right after each new SetUp, because bin is derived
    // from the same XDG_DATA_HOME every time.
    const std::string onPath = bin + "/corvane";
    const struct {
        const char* what;
        std::string program;
        Setup setup;
        // True when the system's files do not amount to a registration of this program, so the
        // user's folder needs its own entry and package. Register returns true either way.
        bool userCopies;
    } cases[] = {
        {"the entry names the program, found in PATH", onPath,
         [&](RegBaseTest& t) {
             programOnPath(t);
             systemEntry(t.system, "corvane %f");
             systemPackage(t.system);
         },
         false},
        {"the entry gives the program's path, quoted", kProgram,
         [&](RegBaseTest& t) {
             systemEntry(t.system, "\"/opt/corvane/corvane\" %f");
             systemPackage(t.system);
         },
         false},
        {"the entry's program in PATH is another one", kProgram,
         [&](RegBaseTest& t) {
             // The bare name resolves to bin/corvane, while the program that starts is the one at
             // kProgram. An equal file name is not enough; the entry has to lead to the same path.
             programOnPath(t);
             systemEntry(t.system, "corvane %f");
             systemPackage(t.system);
         },
         true},
        {"the entry does not open the type", onPath,
         [&](RegBaseTest& t) {
             programOnPath(t);
             systemEntry(t.system, "corvane %f", "text/plain;");
             systemPackage(t.system);
         },
         true},
        {"no system package gives the extension to the type", onPath,
         [&](RegBaseTest& t) {
             programOnPath(t);
             systemEntry(t.system, "corvane %f");
         },
         true},
        {"the system's MIME database was not built from the package", onPath,
         [&](RegBaseTest& t) {
             programOnPath(t);
             systemEntry(t.system, "corvane %f");
             systemPackage(t.system, false);
         },
         true},
        {"an earlier system folder holds another program's entry", onPath,
         [&](RegBaseTest& t) {
             programOnPath(t);
             // Both folders hold the same id and the earlier one in XDG_DATA_DIRS wins. Its entry
             // starts a different program and hides the fitting one behind it.
             systemEntry(t.system + "/first", "/usr/games/corvane %f");
             systemEntry(t.system, "corvane %f");
             systemPackage(t.system);
             ::setenv("XDG_DATA_DIRS", (t.system + "/first:" + t.system).c_str(), 1);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        fs::remove_all(data);
        fs::remove_all(system);
        fs::remove_all(bin);
        SetUp();
        c.setup(*this);
        fs::remove(log);

        EXPECT_TRUE(Register(c.program));
        EXPECT_EQ(fs::exists(DesktopFile()), c.userCopies);
        EXPECT_EQ(fs::exists(PackageFile()), c.userCopies);
        if (c.userCopies) {
            // The copy must start the program that registered, not the one the system's entry
            // names.
            const auto args = ExecArguments((*ReadEntry(ReadWholeFile(DesktopFile())))["Exec"]);
            ASSERT_TRUE(args);
            EXPECT_EQ(*args, (std::vector<std::string>{c.program, "%f"}));
        } else {
            // Stricter than looking for the two files: not even an empty folder may be created
            // when the system's registration is taken as it is.
            EXPECT_FALSE(fs::exists(data));
            EXPECT_EQ(ToolLog(), "");
        }
    }
}

// What cmake --install or a package put in place is the registration: an installed copy writes
// nothing into the user's folders, wherever the user's own folders are.
TEST_F(RegBaseTest, AnInstalledCopyRegistersNothingForTheUser) {
    const fs::path base = fs::path(data).parent_path();
    // The program under the prefix is not created and its prefix is not in XDG_DATA_DIRS. What
    // marks it as installed is the entry in share/applications next to its bin or games folder.
    const struct {
        const char* what;
        std::string program;
        std::string entry;  // the installed entry that goes with it, if any
    } cases[] = {
        {"the Debian package's program", "/usr/games/corvane", ""},
        {"cmake --install into a prefix", (base / "prefix/bin/corvane").string(),
         (base / "prefix/share/applications/org.corvane.Corvane.desktop").string()},
        {"cmake --install into the user's own prefix", (base / "prefix/games/corvane").string(),
         (base / "prefix/share/applications/org.corvane.Corvane.desktop").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Deleting both of the user's folders lets the checks below demand that neither comes
        // back.
        fs::remove_all(data);
        fs::remove_all(config);
        fs::remove_all(base / "prefix");
        fs::remove(log);
        if (!c.entry.empty())
            Put(c.entry,
                "[Desktop Entry]\nExec=corvane %f\nMimeType=application/x-corvane-grid;\n");

        EXPECT_TRUE(Register(c.program));
        EXPECT_FALSE(fs::exists(data));
        EXPECT_FALSE(fs::exists(config));
        EXPECT_EQ(ToolLog(), "");
    }
}

// Entries of ours left by earlier starts: those whose program is gone are removed by any copy;
// the one an earlier version of a build copy wrote under the installed program's id goes when
// that copy starts again. Entries of other programs and live ones stay.
TEST_F(RegBaseTest, EntriesOfOursWhoseProgramIsGoneAreRemovedAtStart) {
    const fs::path base = fs::path(data).parent_path();
    // A real executable file, so that entries naming it count as live, in contrast to those under
    // /gone.
    const std::string live = (base / "live/corvane").string();
    Put(live, "#!/bin/sh\n");
    ::chmod(live.c_str(), 0755);
    // Builds an entry for the type with any program. The extra text lets a row add TryExec, which
    // only the entries under the build's id carry here.
    const auto entry = [](const std::string& exec, const std::string& extra = "") {
        return "[Desktop Entry]\nType=Application\nName=Corvane\nExec=" + exec +
               "\nMimeType=application/x-corvane-grid;\n" + extra;
    };
    // An entry goes when its program is missing, or when the starting build itself is named under
    // the installed id. It stays when another existing build is named, or when it does not open
    // the type, even though its program is missing.
    const struct {
        const char* what;
        bool installedStarts;  // the Debian package's program starts, else the build at kProgram
        std::string idFile, text;
        bool kept;
    } cases[] = {
        {"a build entry whose build was deleted", true, "org.corvane.Corvane.Devel.desktop",
         entry("\"/gone/build/corvane\" %f", "TryExec=/gone/build/corvane\n"), false},
        {"a build entry whose build still exists", true, "org.corvane.Corvane.Devel.desktop",
         entry("\"" + live + "\" %f", "TryExec=" + live + "\n"), true},
        {"an older build's entry under the installed id", true, "org.corvane.Corvane.desktop",
         entry("\"/gone/build/corvane\" %f"), false},
        {"an older start of this very build under the installed id", false,
         "org.corvane.Corvane.desktop", entry("\"/opt/corvane/corvane\" %f"), false},
        {"another live build under the installed id", false, "org.corvane.Corvane.desktop",
         entry("\"" + live + "\" %f"), true},
        {"the user's own entry that opens no grid", true, "org.corvane.Corvane.desktop",
         "[Desktop Entry]\nType=Application\nName=Corvane\nExec=/gone/corvane\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(data);
        fs::remove_all(config);
        fs::remove(log);
        const std::string file = data + "/applications/" + c.idFile;
        // Planted before the start, since the removal happens as part of Register.
        Put(file, c.text);

        EXPECT_TRUE(Register(c.installedStarts ? "/usr/games/corvane" : kProgram));
        EXPECT_EQ(fs::exists(file), c.kept);
        if (c.installedStarts) {
            // Checked only for the installed program, which writes nothing of its own: the one
            // possible call is the refresh after a removal. A build would also log its own
            // registration.
            EXPECT_EQ(ToolLog(), c.kept ? "" : DesktopTool());
        }
    }
}

// Entries that earlier versions wrote under other names: a build's go, once, whichever copy
// starts; the user's own stay.
TEST_F(RegBaseTest, EntriesUnderTheOldNamesAreMovedAwayOnce) {
    const auto entry = [](const std::string& exec, const std::string& types) {
        return "[Desktop Entry]\nType=Application\nName=Corvane\nExec=" + exec +
               "\nMimeType=" + types + "\n";
    };
    const std::string grids = "application/x-corvane-grid;";
    // Three things decide: whether the entry opens the type, whether its program is a build of
    // this one, and whether that is the installed program. The path ending in corvane-editor shows
    // that a name merely starting alike does not count.
    const struct {
        const char* what;
        std::string program, oldName, text;
        bool kept;
    } cases[] = {
        {"this build's entry, at its start", kProgram, "corvane-build.desktop",
         entry("\"/opt/corvane/corvane\" %f", grids), false},
        {"a deleted build's entry, at the package's start", "/usr/games/corvane",
         "corvane-build.desktop", entry("\"/gone/build/corvane\" %f", grids), false},
        {"a build's entry under the package's old id", kProgram, "corvane.desktop",
         entry("\"/opt/corvane/corvane\" %f", grids), false},
        {"the user's copy of the package's entry", kProgram, "corvane.desktop",
         entry("/usr/games/corvane %f", grids), true},
        {"the user's own entry that opens no grid", "/usr/games/corvane", "corvane.desktop",
         entry("/opt/corvane/corvane", "text/plain;"), true},
        {"another program's entry under the name", kProgram, "corvane-build.desktop",
         entry("/opt/other/corvane-editor %f", grids), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(data);
        fs::remove_all(config);
        const std::string file = data + "/applications/" + c.oldName;
        Put(file, c.text);

        EXPECT_TRUE(Register(c.program));
        EXPECT_EQ(fs::exists(file), c.kept);
        // Only a start of the build writes the build's entry. The package's start removes the old
        // one and puts nothing in its place.
        EXPECT_EQ(fs::exists(DesktopFile()), c.program == kProgram);
    }
}

// The default choice an earlier build wrote names the new ids in its place; the next start
// finds everything in place.
TEST_F(RegBaseTest, TheOldDefaultChoiceNamesTheNewIds) {
    const std::string old = "application/x-corvane-grid=corvane.desktop;corvane-build.desktop;\n";
    // The line for the other type comes after the old choice, so the result shows that the new ids
    // are written where the old ones stood and that the rest keeps its order.
    Put(DefaultsFile(), "[Default Applications]\n" + old + "text/plain=ed.desktop;\n");
    Put(data + "/applications/corvane-build.desktop",
        "[Desktop Entry]\nType=Application\nName=Corvane (compilation)\n"
        "Exec=\"/opt/corvane/corvane\" %f\nTryExec=/opt/corvane/corvane\n"
        "MimeType=application/x-corvane-grid;\n");

    ASSERT_TRUE(Register());
    EXPECT_EQ(ReadWholeFile(DefaultsFile()),
              "[Default Applications]\napplication/x-corvane-grid=org.corvane.Corvane.desktop;"
              "org.corvane.Corvane.Devel.desktop;\ntext/plain=ed.desktop;\n");
    EXPECT_FALSE(fs::exists(data + "/applications/corvane-build.desktop"));
    EXPECT_TRUE(fs::exists(DesktopFile()));

    // The old names must be gone after one start. Were anything still converted on each start, the
    // times or the log would differ here.
    fs::remove(log);
    const auto listTime = Backdate(DefaultsFile());
    const auto entryTime = Backdate(DesktopFile());
    ASSERT_TRUE(Register());
    EXPECT_EQ(fs::last_write_time(DefaultsFile()), listTime);
    EXPECT_EQ(fs::last_write_time(DesktopFile()), entryTime);
    EXPECT_EQ(ToolLog(), "");
}

// The id the program gives its windows is the entry's that starts it.
TEST_F(RegBaseTest, TheDesktopIdIsThePackagesOnlyForTheInstalledProgram) {
    // The system's entry names a program outside /usr, so the second row can be recognised only by
    // reading this entry. The first row does not match it and is decided by its place under /usr.
    Put(system + "/applications/org.corvane.Corvane.desktop",
        "[Desktop Entry]\nType=Application\nName=Corvane\nExec=/opt/installed/corvane %f\n"
        "MimeType=application/x-corvane-grid;\n");
    const struct {
        const char* what;
        std::string program, id;
    } cases[] = {
        {"under /usr", "/usr/games/corvane", "org.corvane.Corvane"},
        {"the program the system's entry starts", "/opt/installed/corvane", "org.corvane.Corvane"},
        {"a build folder", kProgram, "org.corvane.Corvane.Devel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RegBase::DesktopId(c.program), c.id);
    }
}

// When the last entry of ours goes, the rest of what a build copy wrote goes with it; what the
// user keeps in the list of defaults stays.
TEST_F(RegBaseTest, TheLastStaleEntryTakesTheBuildsTypeIconAndDefaultWithIt) {
    Put(DefaultsFile(), "[Default Applications]\ntext/plain=ed.desktop;\n");
    // Registers a build at a path that does not exist. Registration does not ask for the program
    // to be there, which makes the entry stale as soon as it is written.
    ASSERT_TRUE(Register("/gone/build/corvane"));
    ASSERT_TRUE(fs::exists(PackageFile()) && fs::exists(IconFile()) && fs::exists(DesktopFile()));
    fs::remove(log);

    // The start of the installed program does the clearing and adds nothing itself, so what
    // remains afterwards is what the user had.
    EXPECT_TRUE(Register("/usr/games/corvane"));
    EXPECT_FALSE(fs::exists(DesktopFile()));
    EXPECT_FALSE(fs::exists(PackageFile()));
    EXPECT_FALSE(fs::exists(IconFile()));
    // The list must match the original text exactly: the line added for the type is gone and no
    // blank line or section is left behind.
    EXPECT_EQ(ReadWholeFile(DefaultsFile()), "[Default Applications]\ntext/plain=ed.desktop;\n");
    // The opposite order to a registration: the entry is removed first, and only then the type it
    // referred to.
    EXPECT_EQ(ToolLog(), DesktopTool() + MimeTool());
}

// The user's list of defaults gets the installed program first and the build second, only when
// it names no default for the type; everything else in it stays.
TEST_F(RegBaseTest, TheDefaultChoiceGoesIntoTheUsersListBesideWhatIsThere) {
    const std::string ours =
        "application/"
        "x-corvane-grid=org.corvane.Corvane.desktop;org.corvane.Corvane.Devel.desktop;\n";
    // With other sections only, the text lacks a final newline, so one is added before the blank
    // line and the new section. With defaults for other types, the line goes directly under the
    // section's header. A choice of the installed program stays as it is, without the build's id
    // being added.
    const struct {
        const char* what;
        std::optional<std::string> before;
        std::string after;
    } cases[] = {
        {"no list", std::nullopt, "[Default Applications]\n" + ours},
        {"other sections only", "[Added Associations]\ntext/plain=ed.desktop;",
         "[Added Associations]\ntext/plain=ed.desktop;\n\n[Default Applications]\n" + ours},
        {"defaults for other types",
         "[Default Applications]\ntext/plain=ed.desktop;\n[Removed Associations]\n",
         "[Default Applications]\n" + ours + "text/plain=ed.desktop;\n[Removed Associations]\n"},
        {"the installed program chosen by the user",
         "[Default Applications]\napplication/x-corvane-grid=org.corvane.Corvane.desktop;\n",
         "[Default Applications]\napplication/x-corvane-grid=org.corvane.Corvane.desktop;\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(config);
        // No value means no file at all, which is a different start from an empty list.
        if (c.before) Put(DefaultsFile(), *c.before);
        EXPECT_TRUE(Register());
        EXPECT_EQ(ReadWholeFile(DefaultsFile()), c.after);
    }
}

// The file shipped in the package is the very text a build copy writes, so neither shadows the
// other with different rules.
TEST_F(RegBaseTest, ThePackagedMimeTypeIsTheOneRegistrationWrites) {
    // Compared byte for byte, so any change to the generated text must be made in the packaged
    // file as well.
    EXPECT_EQ(ReadWholeFile(CORVANE_SOURCE_DIR "/packaging/corvane.xml"),
              RegBase::MimePackageText("cv3", "Grille de Corvane"));
}

TEST_F(RegBaseTest, AFailedWriteReportsFalseQuietly) {
    // Each row blocks a later step than the one before where it can: first the data folder itself,
    // then only the entry. The steps before the failure stay done, so the package may exist
    // although Register returns false.
    const struct {
        const char* what;
        std::function<void(RegBaseTest&)> setup;
        bool packageWritten;
        const char* tools;  // which tools ran: "m" mime, "d" desktop
    } cases[] = {
        {"the data folder is a file", [](RegBaseTest& t) { Put(t.data, "not a folder"); }, false,
         ""},
        {"the applications folder is a file",
         [](RegBaseTest& t) { Put(t.data + "/applications", "not a folder"); }, true, "m"},
        {"an earlier entry is read-only",
         [](RegBaseTest& t) {
             Put(t.DesktopFile(), "[Desktop Entry]\nExec=/old/corvane %f\n");
             ::chmod(t.DesktopFile().c_str(), 0444);
         },
         true, "m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        // Works whether the previous row left a folder or a plain file at this path, so every row
        // starts without either.
        fs::remove_all(data);
        fs::remove(log);
        SetUp();
        c.setup(*this);

        EXPECT_FALSE(Register());
        EXPECT_EQ(fs::is_regular_file(PackageFile()), c.packageWritten);
        // The desktop tool does not run in any row, because its database is refreshed only after
        // the entry was written.
        EXPECT_EQ(ToolLog(), std::string(c.tools) == "m" ? MimeTool() : "");
    }
}

TEST_F(RegBaseTest, WorksWithoutTheDatabaseTools) {
    // PATH now points to a folder that does not exist, so neither tool can be started. The files
    // are what counts: the databases are an extra step whose absence does not make the
    // registration fail.
    fs::remove_all(bin);
    EXPECT_TRUE(Register());
    EXPECT_TRUE(fs::exists(PackageFile()));
    EXPECT_TRUE(fs::exists(DesktopFile()));
}

// The entry as Debian 12's desktop-file-validate reads it, when the tool is installed.
TEST_F(RegBaseTest, TheBuildEntryPassesDesktopFileValidate) {
    const std::string tool = "/usr/bin/desktop-file-validate";
    if (!fs::exists(tool)) GTEST_SKIP() << "desktop-file-validate is not installed";
    // The second path brings together non-ASCII letters, blanks, a percent sign and quotes, so
    // that the escaping is judged by a reader other than the helpers above.
    for (const std::string& path :
         {std::string(kProgram), std::string("/home/léa/Mes jeux/100% \"sûr\"/corvane")}) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(Register(path));
        const std::string out = data + "/validate.log";
        EXPECT_EQ(std::system((tool + " '" + DesktopFile() + "' >'" + out + "' 2>&1").c_str()), 0)
            << ReadWholeFile(out);
        // The exit code alone is not enough: remarks printed beside a zero result must fail the
        // test too.
        EXPECT_EQ(ReadWholeFile(out), "");
    }
}

// The package as shared-mime-info itself reads it, when the real tool is installed.
TEST_F(RegBaseTest, TheRealMimeDatabaseMapsTheExtensionToTheType) {
    // With the system folders in PATH, Register starts the real tool, which builds its database
    // inside the temporary data folder. TearDown puts PATH back.
    const std::string tool = "/usr/bin/update-mime-database";
    if (!fs::exists(tool)) GTEST_SKIP() << "update-mime-database is not installed";
    ::setenv("PATH", "/usr/bin:/bin", 1);
    ASSERT_TRUE(Register());
    const std::string globs = ReadWholeFile(data + "/mime/globs2");
    // Lines in globs2 have the form weight:type:pattern. Starting the search at the first colon
    // leaves the weight open.
    EXPECT_NE(globs.find(":application/x-corvane-grid:*.cv3"), std::string::npos) << globs;
    // The type is also recorded as a kind of plain text, so programs that open text can be offered
    // for it.
    EXPECT_NE(
        ReadWholeFile(data + "/mime/subclasses").find("application/x-corvane-grid text/plain"),
        std::string::npos);
    EXPECT_NE(ReadWholeFile(data + "/mime/application/x-corvane-grid.xml")
                  .find("<comment xml:lang=\"fr\">Grille de Corvane</comment>"),
              std::string::npos);
    // The content rule, for copies without the extension.
    EXPECT_NE(ReadWholeFile(data + "/mime/magic").find("[50:application/x-corvane-grid]"),
              std::string::npos);
}

}  // namespace
